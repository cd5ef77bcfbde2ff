// ctest-label: designedit
// The attribute grid of the property sheet on a fixture element: what it
// shows on each page and what ApplyChanges writes back.
#include "editor/html_property_grid.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lists every row as "name=value" in grid order; each item is cast to CGridItem, so the helper
// only fits pages whose items are all plain rows.
QStringList rowsOf(const CHtmlPropertyGrid& grid)
{
    QStringList rows;
    for (const CGridItemBase* base : grid.m_items)
        rows << base->m_strName + u'=' + static_cast<const CGridItem*>(base)->m_strValue;
    return rows;
}

// Returns the first row whose name matches exactly, or null; callers use the result without a
// check, so asking for a name not on the page crashes the test.
CGridItem* row(CHtmlPropertyGrid& grid, const QString& name)
{
    for (CGridItemBase* base : grid.m_items) {
        if (base->m_strName == name)
            return static_cast<CGridItem*>(base);
    }
    return nullptr;
}

TEST(HtmlPropertyGridTest, ShowsAttributesOrHandlersAndWritesOnlyChangedRows)
{
    HtmlDocument page = HtmlDocument::fromText(
        u"<html><body><img id=\"i\" onclick=\"go()\" title=\"\" SRC=\"a b.png\" class=\"c\" onload=\"\"></body></html>"_s);
    HtmlElement image = page.elementById(u"i"_s);
    ASSERT_TRUE(image);

    CHtmlPropertyGrid events;
    events.LoadAttributes(image, true);
    EXPECT_EQ(rowsOf(events), (QStringList{u"onclick=go()"_s, u"onload="_s}));

    CHtmlPropertyGrid grid;
    grid.LoadAttributes(image, false);
    // The attribute page is sorted by name rather than source order, shows SRC under its
    // lower-case name, keeps the empty title and leaves out both handlers.
    EXPECT_EQ(rowsOf(grid), (QStringList{u"class=c"_s, u"id=i"_s, u"src=a b.png"_s, u"title="_s}));
    EXPECT_FALSE(grid.HasChanges());

    // Changed meanwhile elsewhere: an unchanged row must not write it back.
    image.setAttribute(u"src"_s, u"other.png"_s);
    // A cleared, marked row is expected to remove the attribute, not to write an empty value.
    row(grid, u"class"_s)->m_strValue.clear();
    row(grid, u"class"_s)->SetModified(true);
    // The quotes must come back as plain attribute text.
    row(grid, u"title"_s)->m_strValue = u"a \"b\""_s;
    row(grid, u"title"_s)->SetModified(true);
    EXPECT_TRUE(grid.HasChanges());
    // Only the two marked rows are written, which is why src keeps the value set behind the grid's
    // back.
    grid.ApplyChanges();

    EXPECT_FALSE(image.hasAttribute(u"class"_s));
    EXPECT_EQ(image.attributeText(u"title"_s), u"a \"b\""_s);
    EXPECT_EQ(image.attributeText(u"src"_s), u"other.png"_s);
    EXPECT_EQ(image.attributeText(u"onclick"_s), u"go()"_s);
    EXPECT_FALSE(grid.HasChanges()) << "the marks are cleared";
}

} // namespace
