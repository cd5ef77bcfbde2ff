// ctest-label: designedit
#include "editor/design/element_attribute_rows.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Joins rows as "name=value" separated by spaces, so one string comparison checks both the order
// and the values of the rows.
QString RowsLine(const QList<ElementAttributeRow>& rows)
{
    QStringList parts;
    for (const ElementAttributeRow& row : rows)
        parts << row.name + u'=' + row.value;
    return parts.join(u' ');
}

TEST(ElementAttributeRowsTest, ValuesFirstThenByExactNameAndEventsApart)
{
    HtmlDocument doc = HtmlDocument::fromText(
        uR"x(<html><body><img title="" SRC="a b.png" onclick="go()" id="i" class="pic" alt="" onload=""></body></html>)x"_s);
    const HtmlElement img = doc.body().firstChild();
    ASSERT_TRUE(img.hasTag(u"IMG"_s));
    // false asks for ordinary attributes and true for event handlers (the on… names); each list
    // excludes the other's names.
    const QList<ElementAttributeRow> attributes = ElementAttributeRows(img, false);
    const QList<ElementAttributeRow> events = ElementAttributeRows(img, true);
    // The page keeps names in lower case ("SRC" is "src").
    EXPECT_EQ(RowsLine(attributes), u"class=pic id=i src=a b.png alt= title="_s);
    EXPECT_EQ(RowsLine(events), u"onclick=go() onload="_s);
}

TEST(ElementAttributeRowsTest, AnEmptiedValueRemovesTheAttribute)
{
    HtmlDocument doc = HtmlDocument::fromText(u"<html><body><p id=\"p\" class=\"a\" title=\"t\">x</p></body></html>"_s);
    HtmlElement p = doc.elementById(u"p"_s);
    // Applying a row sets the attribute, adding it if absent (onclick), and an empty value removes
    // it (title). A value with spaces or quotes is stored unchanged.
    ApplyElementAttributeRow(p, {u"class"_s, u"b c"_s});
    ApplyElementAttributeRow(p, {u"title"_s, QString()});
    ApplyElementAttributeRow(p, {u"onclick"_s, u"x(\"1\")"_s});
    EXPECT_EQ(p.className(), u"b c"_s);
    EXPECT_FALSE(p.hasAttribute(u"title"_s));
    EXPECT_EQ(p.attributeText(u"onclick"_s), u"x(\"1\")"_s);
}

} // namespace
