// ctest-label: designedit
#include "editor/design/element_rules.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ElementRulesTest, ContextMenuFollowsTheElementUnderTheClick)
{
    HtmlDocument doc = HtmlDocument::fromText(uR"(<html><body id="b"><p id="p">x</p>
<table id="t"><tr><td id="td">c</td><th id="th">h</th></tr></table><img id="img" src="a.png">
<script id="s">var a;</script><!--note--><span id="sp">s</span>
<object id="layout" classid="clsid:1d036673-51f3-4649-bd0e-3b0a9d81e0fd"></object>
<object id="flash" classid="CLSID:D27CDB6E-AE6D-11CF-96B8-444553540000"></object>
<object id="other" classid="clsid:0"></object><object id="none"></object>
<iframe id="ifl" class="divorived"></iframe><iframe id="ifo" class="DivorIved x"></iframe>
<embed id="emb" src="m.swf">
<form name="QA1"><p id="inform">q <img id="qimg" src="q.png"></p><table><tr><td id="qtd">x</td></tr></table></form>
<form name="qa2"><span id="lower">x</span></form>
<div id="QAdiv"><b id="indiv">b</b><iframe id="qifl" class="DivorIved"></iframe></div>
</body></html>)"_s);

    // Each case names an element id in the page above and the context menu expected for it.
    const struct
    {
        const char* id;
        uint32_t menu;
    } cases[] = {
        {"b", kMenuElement},       {"p", kMenuElement},     {"t", kMenuTable},     {"td", kMenuTableCell},
        {"th", kMenuTableCell},    {"img", kMenuImage},     {"s", kMenuScript},    {"sp", kMenuElement},
        {"layout", kMenuLayout},   {"flash", kMenuFlash},   {"other", kMenuObject}, {"none", kMenuObject},
        {"ifl", kMenuLayout},      {"ifo", kMenuElement},   {"emb", kMenuPlugin},
        // Inside a question every ordinary element gets the question menu.
        {"inform", kMenuQuestion}, {"qimg", kMenuQuestion}, {"qtd", kMenuQuestion}, {"indiv", kMenuQuestion},
        {"QAdiv", kMenuQuestion},  {"lower", kMenuElement}, {"qifl", kMenuLayout},
    };
    for (const auto& c : cases) {
        const HtmlElement element = doc.elementById(QString::fromLatin1(c.id));
        ASSERT_TRUE(element) << c.id;
        EXPECT_EQ(ContextMenuForElement(element), c.menu) << c.id;
    }

    // Comment nodes get their own menu, and a null element gets 0, no menu.
    const HtmlElementList comments = doc.body().comments();
    ASSERT_EQ(comments.size(), 1);
    EXPECT_EQ(ContextMenuForElement(comments.front()), uint32_t(kMenuComment));
    EXPECT_EQ(ContextMenuForElement(HtmlElement()), 0u);
}

TEST(ElementRulesTest, EditHtmlIsOfferedForElementsThatStandAlone)
{
    // Tags that only make sense inside a larger structure are refused, as is an empty tag. The
    // match is exact and upper case, so "td" and "BODYX" are allowed.
    for (const char* tag : {"BODY", "CAPTION", "COL", "COLGROUP", "FRAMESET", "HTML", "HEAD", "TBODY", "TD", "TFOOT",
                            "TH", "THEAD", "TR", ""})
        EXPECT_FALSE(CanEditElementHtml(QString::fromLatin1(tag))) << tag;
    for (const char* tag : {"TABLE", "P", "IMG", "DIV", "SPAN", "td", "BODYX"})
        EXPECT_TRUE(CanEditElementHtml(QString::fromLatin1(tag))) << tag;
}

TEST(ElementRulesTest, WrapMarkupEscapesValuesAndPutsClassFirst)
{
    // The attributes are written as class first, then id, each followed by a space, so the tag
    // keeps " >" even with neither. Quote, less-than and ampersand are escaped, while "%1" passes
    // through literally. The inner markup is inserted unescaped.
    EXPECT_EQ(WrapSelectionHtml(u"div"_s, u"a"_s, QString(), u"x"_s), u"<div id=\"a\" >x</div>"_s);
    EXPECT_EQ(WrapSelectionHtml(u"span"_s, QString(), QString(), u"<b>x</b>"_s), u"<span ><b>x</b></span>"_s);
    EXPECT_EQ(WrapSelectionHtml(u"div"_s, u"a\"b"_s, u"c<d&e %1"_s, u"t"_s),
              u"<div class=\"c&lt;d&amp;e %1\" id=\"a&quot;b\" >t</div>"_s);

    // The escaped markup parses back to the values typed.
    HtmlDocument doc = HtmlDocument::fromText(
        u"<html><body>"_s + WrapSelectionHtml(u"div"_s, u"a\"b"_s, u"x'<y"_s, u"t"_s) + u"</body></html>"_s);
    // Parsing the result back gives exactly the id and class that were typed, so the escaping
    // loses nothing.
    const HtmlElement div = doc.body().firstChild();
    ASSERT_TRUE(div.hasTag(u"DIV"_s));
    EXPECT_EQ(div.id(), u"a\"b"_s);
    EXPECT_EQ(div.className(), u"x'<y"_s);
    EXPECT_EQ(div.textContent(), u"t"_s);
}

TEST(ElementRulesTest, SimpleSelectorsSplitIntoFirstPartAndName)
{
    // Each case gives a selector, whether splitting succeeds, and the expected first part and
    // name.
    const struct
    {
        const char* selector;
        bool ok;
        const char* first;
        const char* second;
    } cases[] = {
        {"p.note", true, "p", "note"}, {".warn", true, ".", "warn"}, {"#main", true, "#", "main"},
        {"p.a.b", true, "p", "a"},     {"p", true, "p", ""},         {"a:hover", true, "a:hover", ""},
        {"div p", false, "", ""},      {"", false, "", ""},          {" p.x ", true, "p", "x"},
    };
    for (const auto& c : cases) {
        QString first = u"old"_s;
        QString second = u"old"_s;
        EXPECT_EQ(SplitSimpleSelector(QString::fromLatin1(c.selector), first, second), c.ok) << c.selector;
        EXPECT_EQ(first, QString::fromLatin1(c.first)) << c.selector;
        EXPECT_EQ(second, QString::fromLatin1(c.second)) << c.selector;
    }
}

TEST(ElementRulesTest, PageBreakIsTheMarkedRule)
{
    // The page break markup parses to an hr element with class PageBreak.
    HtmlDocument doc = HtmlDocument::fromText(u"<html><body>"_s + PageBreakHtml() + u"</body></html>"_s);
    const HtmlElement hr = doc.body().firstChild();
    EXPECT_TRUE(hr.hasTag(u"HR"_s));
    EXPECT_EQ(hr.className(), u"PageBreak"_s);
}

} // namespace
