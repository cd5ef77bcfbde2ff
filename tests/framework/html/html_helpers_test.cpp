// ctest-label: html
#include "framework/html/html_helpers.h"

#include <gtest/gtest.h>

namespace {

// Wraps the given fragment in html and body tags, so every test page has a body element.
HtmlDocument page(const char* body)
{
    return HtmlDocument::fromText(QStringLiteral("<html><body>") + QString::fromUtf8(body) + QStringLiteral("</body></html>"));
}

HtmlElement byId(const HtmlDocument& doc, const char* id)
{
    return doc.elementById(QLatin1String(id));
}

} // namespace

TEST(HtmlHelpers, AttributesReadSetAndRemove)
{
    HtmlDocument doc = page("<p id=p width=12 title=''>x</p>");
    HtmlElement p = byId(doc, "p");
    EXPECT_EQ(HtmlGetAttribute(p, QStringLiteral("missing"), 2), QString());
    // Attribute names are matched case-insensitively, so "WIDTH" finds width=12.
    EXPECT_EQ(HtmlGetAttribute(p, QStringLiteral("WIDTH"), 2), u"12");
    EXPECT_TRUE(HtmlSetAttribute(p, QStringLiteral("align"), QStringLiteral("left")));
    EXPECT_EQ(HtmlGetAttribute(p, QStringLiteral("align")), u"left");

    // An empty text removes instead of writing an empty value.
    g_hrLastHtmlResult = HtmlHr::Fail;
    EXPECT_TRUE(HtmlSetOrRemoveAttribute(p, QStringLiteral("align"), QString()));
    EXPECT_EQ(g_hrLastHtmlResult, HtmlHr::Ok);
    EXPECT_FALSE(p.hasAttribute(QStringLiteral("align")));
    EXPECT_FALSE(HtmlSetOrRemoveAttribute(p, QStringLiteral("align"), QString())) << "nothing left to remove";
    // A non-empty text writes the value, even over an attribute that already held an empty one.
    EXPECT_TRUE(HtmlSetOrRemoveAttribute(p, QStringLiteral("title"), QStringLiteral("t")));
    EXPECT_EQ(HtmlGetAttribute(p, QStringLiteral("title")), u"t");

    EXPECT_FALSE(HtmlSetAttribute(HtmlElement(), QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_FALSE(HtmlSetOrRemoveAttribute(HtmlElement(), QStringLiteral("a"), QString()));
    // Calls on a null element fail and leave a negative result in g_hrLastHtmlResult.
    EXPECT_LT(g_hrLastHtmlResult, 0);
}

TEST(HtmlHelpers, MarkupCallsKeepTheirResult)
{
    HtmlDocument doc = page("<div id=d><span id=s>a</span></div>");
    HtmlElement span = byId(doc, "s");
    HtmlInsertAdjacentHtml(span, QStringLiteral("beforeBegin"), QStringLiteral("<b>1</b>"));
    EXPECT_EQ(g_hrLastHtmlResult, HtmlHr::Ok);
    // An unknown position name gives InvalidArg.
    HtmlInsertAdjacentHtml(span, QStringLiteral("somewhere"), QStringLiteral("<b>2</b>"));
    EXPECT_EQ(g_hrLastHtmlResult, HtmlHr::InvalidArg);
    // The span is replaced by the new markup, so the span handle no longer has a place in the
    // page.
    HtmlSetOuterHtml(span, QStringLiteral("<i>c</i>"));
    EXPECT_EQ(g_hrLastHtmlResult, HtmlHr::Ok);
    EXPECT_EQ(HtmlGetInnerHtml(byId(doc, "d")), u"<b>1</b><i>c</i>");
    EXPECT_EQ(HtmlGetOuterHtml(byId(doc, "d")), u"<div id=\"d\"><b>1</b><i>c</i></div>");
    HtmlSetOuterHtml(span, QStringLiteral("<i>again</i>"));
    EXPECT_LT(g_hrLastHtmlResult, 0) << "a removed element has no place to take markup";
    HtmlSetOuterHtml(HtmlElement(), QStringLiteral("x"));
    EXPECT_LT(g_hrLastHtmlResult, 0);
    EXPECT_EQ(HtmlGetInnerHtml(HtmlElement()), QString());
}

TEST(HtmlHelpers, AncestorsAndContainedTags)
{
    HtmlDocument doc = page("<table id=t><tr id=r><td id=c><span><div id=inner>x</div></span></td></tr></table>");
    const HtmlElement inner = byId(doc, "inner");
    // Only upper-case "TD" finds the cell's ancestor.
    EXPECT_EQ(HtmlFindAncestorByTag(inner, QStringLiteral("TD")), byId(doc, "c"));
    EXPECT_TRUE(HtmlFindAncestorByTag(inner, QStringLiteral("td")).isNull()) << "tags compare exactly";
    EXPECT_EQ(HtmlFindAncestorByTag(inner, QStringLiteral("DIV")), inner) << "the element is its own ancestor";
    EXPECT_EQ(HtmlGetParentRow(inner), byId(doc, "r"));
    EXPECT_EQ(HtmlGetParentTable(inner), byId(doc, "t"));
    // Called on the table itself, HtmlGetParentTable gives the table, and body, which has no table
    // above it, gives a null element.
    EXPECT_EQ(HtmlGetParentTable(byId(doc, "t")), byId(doc, "t"));
    EXPECT_TRUE(HtmlGetParentTable(doc.body()).isNull());

    const HtmlElement cell = byId(doc, "c");
    // Searches the descendants only. With the third argument set, lower-case "div" still matches.
    EXPECT_TRUE(HtmlContainsTag(cell, QStringLiteral("DIV"), false));
    EXPECT_TRUE(HtmlContainsTag(cell, QStringLiteral("div"), true));
    EXPECT_FALSE(HtmlContainsTag(cell, QStringLiteral("TD"), true)) << "the element itself is not tested";
    EXPECT_EQ(HtmlGetParentElement(cell), byId(doc, "r"));
    // The cell has two descendant elements, the span and the div.
    EXPECT_EQ(HtmlGetLength(HtmlGetAllElements(cell)), 2);
}

TEST(HtmlHelpers, RemovingChildrenKeepsTextAndElement)
{
    HtmlDocument doc = page("<p id=p>one <b>two</b> three <i>four <u>five</u></i></p>");
    HtmlElement p = byId(doc, "p");
    // Every child element is removed along with its contents, and text nodes are kept. "one " and
    // " three " stay side by side as "one  three ", while "four" and "five" go with the i element.
    HtmlRemoveCollection(p);
    EXPECT_EQ(p.innerHtml(), u"one  three ");
    EXPECT_TRUE(p.isAttached());

    // HtmlAppendChild returns the appended element, and its parent is p.
    HtmlElement added = HtmlAppendChild(p, doc.createElement(QStringLiteral("em")));
    EXPECT_EQ(added.parentElement(), p);
    EXPECT_TRUE(HtmlRemoveElement(added));
    EXPECT_FALSE(HtmlRemoveNode(added)) << "already out of the page";
    EXPECT_FALSE(HtmlTableRemove(HtmlElement()));
}

TEST(HtmlHelpers, CollectionsAndDocuments)
{
    HtmlDocument doc = page("<input name=a id=first><input name=a><p id=a>x</p><img id=I12>");
    // "*" gives every element in document order, so index 0 is HTML.
    const HtmlElementList all = GetElementsByTag(doc, QStringLiteral("*"));
    EXPECT_EQ(HtmlGetItem(all, 0).tagName(), u"HTML");
    // An index past the end or below zero gives a null element rather than failing.
    EXPECT_TRUE(HtmlGetItem(all, 99).isNull());
    EXPECT_TRUE(HtmlGetItem(all, -1).isNull());
    // A name or id equal to "a" matches. The matches are the two inputs, then the p, so index 2
    // (counting from 0) is the P and index 3 is past the end.
    EXPECT_EQ(HtmlGetNamedItem(all, QStringLiteral("a")), byId(doc, "first"));
    EXPECT_EQ(HtmlGetNamedItem(all, QStringLiteral("a"), 2).tagName(), u"P");
    EXPECT_TRUE(HtmlGetNamedItem(all, QStringLiteral("a"), 3).isNull());
    EXPECT_EQ(GetElementsByTag(doc, QStringLiteral("input")).size(), 2);

    // FindElement looks up by id and gives a null element when none matches.
    EXPECT_EQ(FindElement(doc, QStringLiteral("I12")).tagName(), u"IMG");
    EXPECT_TRUE(FindElement(doc, QStringLiteral("I13")).isNull());
    EXPECT_EQ(HtmlDocGetBody(doc), doc.body());
    EXPECT_EQ(g_hrLastHtmlResult, HtmlHr::Ok);
    // A null document gives no body and a negative result.
    HtmlDocGetBody(HtmlDocument());
    EXPECT_LT(g_hrLastHtmlResult, 0);
}

TEST(HtmlHelpers, ObjectParameters)
{
    HtmlDocument doc = page("<object id=o><param name=Zero value=0><param name=Half value=0.5>"
                            "<param name=One value=1><param name=Word value=false><param name=Empty value=''>"
                            "<param name=zero value=1><span><param name=Deep value=1></span></object>");
    const HtmlElement object = byId(doc, "o");
    const struct {
        const char* name;
        bool expected;
    } cases[] = {{"Zero", false}, {"half", false}, {"ONE", true}, {"Word", true},
                 {"Empty", true}, {"Missing", true}};
    // Names match case-insensitively ("half", "ONE"). Only the values "0" and "0.5" read as false
    // here; "false", an empty value and a missing parameter all read as true.
    for (const auto& c : cases)
        EXPECT_EQ(HtmlGetObjectParamBool(object, QLatin1String(c.name)), c.expected) << c.name;
    EXPECT_EQ(HtmlGetObjectParam(object, QStringLiteral("zero")), u"0") << "the first of that name";
    EXPECT_EQ(HtmlGetObjectParam(object, QStringLiteral("Deep")), QString()) << "direct children only";
    // An id that matches nothing gives a null object, and that gives an empty string.
    EXPECT_EQ(HtmlGetObjectParam(byId(doc, "nothing"), QStringLiteral("Zero")), QString());
}

TEST(HtmlHelpers, ContentEditable)
{
    HtmlDocument doc = page("<div contenteditable=true><p id=a>x</p><p id=b contenteditable=false>y</p></div>"
                            "<p id=c contenteditable>z</p><p id=d>w</p>");
    // "a" inherits the setting from its div. "b" sets false on itself, which wins. "c" has the
    // bare attribute, which counts as true. "d" has no setting anywhere above it.
    EXPECT_TRUE(HtmlIsContentEditable(byId(doc, "a")));
    EXPECT_FALSE(HtmlIsContentEditable(byId(doc, "b")));
    EXPECT_TRUE(HtmlIsContentEditable(byId(doc, "c")));
    EXPECT_FALSE(HtmlIsContentEditable(byId(doc, "d")));
    EXPECT_FALSE(HtmlIsContentEditable(HtmlElement()));
}

TEST(HtmlHelpers, SelectionTypesAndValues)
{
    // Selection names map to 0, 1 and 2 only when spelled exactly. Any other text, including lower
    // case or an empty string, gives -1.
    EXPECT_EQ(HtmlGetSelectionType(QStringLiteral("None")), 0);
    EXPECT_EQ(HtmlGetSelectionType(QStringLiteral("Text")), 1);
    EXPECT_EQ(HtmlGetSelectionType(QStringLiteral("Control")), 2);
    EXPECT_EQ(HtmlGetSelectionType(QStringLiteral("text")), -1);
    EXPECT_EQ(HtmlGetSelectionType(QString()), -1);

    EXPECT_EQ(VariantToText(QVariant(42)), u"42");
    EXPECT_EQ(VariantToText(QVariant(-7)), u"-7");
    // Booleans give -1 and 0, as VariantToString does.
    EXPECT_EQ(VariantToText(QVariant(true)), u"-1");
    EXPECT_EQ(VariantToText(QVariant(false)), u"0");
    EXPECT_EQ(VariantToText(QVariant(QStringLiteral("abc"))), u"abc");
    EXPECT_EQ(VariantToText(QVariant(QString())), QString());
    // Unlike VariantToString, a double gives an empty string here rather than "2.5".
    EXPECT_EQ(VariantToText(QVariant(2.5)), QString());
    EXPECT_EQ(VariantToText(QVariant()), QString());
}
