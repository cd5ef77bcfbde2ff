// ctest-label: insertdlg
// The markup the insert commands put into a page, as a table of dialog
// values and the text expected: plain values give the plain tags, and a
// quote or "<" in a value stays inside its attribute.
#include "editor/dialogs/flash_insertion.h"
#include "editor/dialogs/image_values.h"
#include "editor/dialogs/plugin_symbol_markup.h"
#include "editor/dialogs/snippet_list.h"

#include "platform/html/html_dom.h"

#include <gtest/gtest.h>

namespace {

// One row of the markup table: a label shown on failure, the markup the builder produced, and the
// text it must equal exactly.
struct MarkupCase
{
    const char* what;
    QString html;
    const char* expected;
};

// Each listed QString member is set through its pointer-to-member and the rest keep their
// defaults, so a case names only the fields it uses.
ImageValues image(std::initializer_list<std::pair<QString ImageValues::*, const char*>> texts)
{
    ImageValues values;
    for (const auto& [member, text] : texts)
        values.*member = QString::fromUtf8(text);
    return values;
}

// Turning specifySize on makes width and height get written. Index 7 comes out as align="right" in
// the table.
ImageValues sized(ImageValues values, int alignIndex)
{
    values.specifySize = true;
    values.alignIndex = alignIndex;
    return values;
}

// Written into an attribute without escaping, this value would close the attribute, add an onerror
// attribute and open a tag.
const QString kHostile = QStringLiteral("a\" onerror=\"alert(1)\" x=\"<b>");

// Image attributes come out in the order src, title, alt, align, height, width, border, hspace,
// vspace, ending with " />". A space in src stays as it is, while quotes, "<" and ">" become
// entities.
TEST(InsertMarkup, TagsMadeOfTheDialogValues)
{
    // Without a template, flash gives a centred paragraph around an embed whose src is under
    // "images/". With a template, %%WIDTH%%, %%HEIGHT%% and %%SOURCE%% are filled in and the
    // source's "&" becomes "&amp;". Plug-ins write only the values given. Symbol text goes in as
    // given and is wrapped in a font element only when the first argument is true.
    const MarkupCase cases[] = {
        {"image with a title only", BuildImageTag(image({{&ImageValues::title, "Map"}}), QStringLiteral("images/a b.png")),
         "<img src=\"images/a b.png\" title=\"Map\" />"},
        {"image: every value, height before width",
         BuildImageTag(sized(image({{&ImageValues::title, "T"},
                                    {&ImageValues::alt, "A"},
                                    {&ImageValues::width, "50px"},
                                    {&ImageValues::height, "40px"},
                                    {&ImageValues::border, "1px"},
                                    {&ImageValues::hspace, "2px"},
                                    {&ImageValues::vspace, "3px"}}),
                             7),
                       QStringLiteral("x.png")),
         "<img src=\"x.png\" title=\"T\" alt=\"A\" align=\"right\" height=\"40px\" width=\"50px\" border=\"1px\" "
         "hspace=\"2px\" vspace=\"3px\" />"},
        {"image: size not specified is not written",
         BuildImageTag(image({{&ImageValues::width, "50px"}, {&ImageValues::height, "40px"}}), QStringLiteral("x.png")),
         "<img src=\"x.png\" />"},
        {"image: hostile values", BuildImageTag(image({{&ImageValues::title, "a\" onerror=\"alert(1)"}}),
                                                QStringLiteral("x.png\"><script>")),
         "<img src=\"x.png&quot;&gt;&lt;script&gt;\" title=\"a&quot; onerror=&quot;alert(1)\" />"},
        {"flash without a template", BuildFlashHtml(std::nullopt, QStringLiteral("intro.swf"), QStringLiteral("550"),
                                                    QStringLiteral("400")),
         "<p align=\"center\"><embed align=\"baseline\" src=\"images/intro.swf\" width=\"550\" height=\"400\" "
         "type=\"application/x-shockwave-flash\" border=\"0\"></p>"},
        {"flash template", BuildFlashHtml(QStringLiteral("<object width=\"%%WIDTH%%\" height=\"%%HEIGHT%%\">"
                                                         "<param name=\"movie\" value=\"images/%%SOURCE%%\"></object>"),
                                          QStringLiteral("a&b.swf"), QStringLiteral("680"), QStringLiteral("420")),
         "<object width=\"680\" height=\"420\"><param name=\"movie\" value=\"images/a&amp;b.swf\"></object>"},
        {"flash template without the source", BuildFlashHtml(QStringLiteral("<div w=\"%%WIDTH%%\" h=\"%%HEIGHT%%\"></div>"),
                                                             QStringLiteral("x.swf"), QStringLiteral("1"), QStringLiteral("2")),
         "<div w=\"1\" h=\"2\"></div>"},
        {"plug-in with width only", BuildEmbedHtml(QStringLiteral("images/s.wav"), QStringLiteral("320"), QString(), QString()),
         "<embed src=\"images/s.wav\" width=\"320\">"},
        {"plug-in with every value", BuildEmbedHtml(QStringLiteral("m.mid"), QStringLiteral("1"), QStringLiteral("2"),
                                                    QStringLiteral("left")),
         "<embed src=\"m.mid\" width=\"1\" height=\"2\" align=\"left\">"},
        {"plug-in hostile source", BuildEmbedHtml(QStringLiteral("\"><script>x</script>"), QString(), QString(), QString()),
         "<embed src=\"&quot;&gt;&lt;script&gt;x&lt;/script&gt;\">"},
        {"symbol alone", BuildSymbolHtml(false, QStringLiteral("Arial"), QStringLiteral("&#X00E9;")), "&#X00E9;"},
        {"symbol in its font", BuildSymbolHtml(true, QStringLiteral("Times New Roman"), QStringLiteral("&#X00E9;")),
         "<font face=\"Times New Roman\">&#X00E9;</font>"},
        {"symbol font hostile", BuildSymbolHtml(true, kHostile, QStringLiteral("x")),
         "<font face=\"a&quot; onerror=&quot;alert(1)&quot; x=&quot;&lt;b&gt;\">x</font>"},
    };
    // The texts are compared as std::string so that a failure prints both texts with the case's
    // label.
    for (const MarkupCase& c : cases)
        EXPECT_EQ(c.html.toStdString(), std::string(c.expected)) << c.what;
}

// All four builders get kHostile everywhere, and their joined output is parsed as a page. No
// element may gain onerror or be a b element.
TEST(InsertMarkup, HostileValuesAddNoAttributeToThePage)
{
    ImageValues values;
    values.title = kHostile;
    values.alt = kHostile;
    const QString html = BuildImageTag(values, kHostile) + BuildEmbedHtml(kHostile, kHostile, kHostile, kHostile)
                         + BuildFlashHtml(std::nullopt, kHostile, kHostile, kHostile)
                         + BuildSymbolHtml(true, kHostile, QStringLiteral("x"));
    const HtmlDocument page = HtmlDocument::fromText(QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"));
    int elements = 0;
    for (const HtmlElement& e : page.body().allElements()) {
        ++elements;
        EXPECT_FALSE(e.hasAttribute(QStringLiteral("onerror"))) << e.outerHtml().toStdString();
        EXPECT_FALSE(e.hasTag(QStringLiteral("B")));
    }
    EXPECT_EQ(elements, 5); // img, embed, p and embed, font
    // The title reads back as the whole kHostile text, so escaping keeps the value intact instead
    // of cutting it.
    EXPECT_EQ(page.body().elementsByTag(QStringLiteral("img")).value(0).attributeText(QStringLiteral("title")), kHostile);
}

TEST(InsertMarkup, SymbolDialogFontFamilyLosesItsQuotes)
{
    EXPECT_EQ(UnquotedFontFamily(QStringLiteral("'Times New Roman'")), QStringLiteral("Times New Roman"));
    EXPECT_EQ(UnquotedFontFamily(QStringLiteral("\"Arial\"")), QStringLiteral("Arial"));
    // A value made only of quote characters, even two different ones, gives an empty family.
    EXPECT_EQ(UnquotedFontFamily(QStringLiteral("'\"")), QString());
}

// The first snippet has descriptions, a resource identifier and two parameters, where the title's
// default value holds the body's "$B$". The second snippet has only code. The code is escaped XML
// text, so after parsing it reads as markup.
const char kTemplates[] = R"(<templates><snippets>
<snippet identifierref="RES1"><sdesc>Box</sdesc><ldesc>A box</ldesc>
<code>&lt;div id="box%%ID%%" title="$T$"&gt;$B$&lt;/div&gt;&lt;span id="s%%ID%%"/&gt;</code>
<parameters><item type="2" name="Title" id="$T$" value="first $B$"/><item type="2" name="Body" id="$B$" value="&lt;b&gt;x&lt;/b&gt;"/></parameters>
</snippet>
<snippet><code>&lt;hr id="h%%ID%%"&gt;</code></snippet>
</snippets></templates>)";

// If loadXML reports a failure, the test is failed but goes on, and the document is still
// returned.
XmlDocument templatesDocument()
{
    XmlDocument document = XmlDocument::create();
    bool parsed = false;
    document.loadXML(QString::fromUtf8(kTemplates), &parsed);
    EXPECT_TRUE(parsed);
    return document;
}

TEST(InsertMarkup, SnippetsReplaceTheirParametersInOrderAndTheIdEverywhere)
{
    const XmlDocument document = templatesDocument();
    CSnippetList snippets(document);
    ASSERT_EQ(snippets.Count(), 2);
    EXPECT_EQ(snippets.ShortDescription(0), QStringLiteral("Box"));
    EXPECT_EQ(snippets.LongDescription(0), QStringLiteral("A box"));
    // A missing sdesc reads as "unknown", a missing ldesc or identifierref reads as empty, and a
    // snippet with no parameters gives a null node.
    EXPECT_EQ(snippets.ShortDescription(1), QStringLiteral("unknown"));
    EXPECT_EQ(snippets.LongDescription(1), QString());
    EXPECT_EQ(snippets.ResourceIdentifier(0), QStringLiteral("RES1"));
    EXPECT_EQ(snippets.ResourceIdentifier(1), QString());
    EXPECT_TRUE(snippets.Parameters(1).isNull());

    // The title's value holds the body's id: the body replaces it too.
    EXPECT_EQ(snippets.ExpandedCode(0, QStringLiteral("G1")),
              QStringLiteral("<div id=\"boxG1\" title=\"first <b>x</b>\"><b>x</b></div><span id=\"sG1\"/>"));
    EXPECT_EQ(snippets.ExpandedCode(1, QStringLiteral("G2")), QStringLiteral("<hr id=\"hG2\">"));

    // Values kept for the next use, in the document in memory.
    snippets.StoreValues(0, {QStringLiteral("T2"), QStringLiteral("%%ID%%")});
    EXPECT_EQ(CSnippetList(document).ExpandedCode(0, QStringLiteral("G3")),
              QStringLiteral("<div id=\"boxG3\" title=\"T2\">G3</div><span id=\"sG3\"/>"));
    // A default XmlDocument yields no snippets.
    EXPECT_EQ(CSnippetList(XmlDocument()).Count(), 0);
}

} // namespace
