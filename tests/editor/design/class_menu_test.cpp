// ctest-label: designedit
#include "editor/design/class_menu.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The menu as one line: "|" for a separator, "*" after a checked item.
QString MenuLine(const ClassMenu& menu)
{
    QString line;
    for (const ClassMenuItem& item : menu.items) {
        if (item.separatorBefore)
            line += u" |"_s;
        // The first item gets no leading space.
        line += (line.isEmpty() ? u""_s : u" "_s) + item.text + (item.checked ? u"*"_s : u""_s);
    }
    return line;
}

TEST(ClassMenuTest, TagClassesThenGenericClassesWithTheElementsOwnChecked)
{
    // p.note and p.box belong to the tag P, .warn is generic, and div.x and #main do not count for
    // a P. warn is checked because it is the element's own class.
    const ClassMenu menu = BuildClassMenu(u"P"_s, u"warn"_s,
                                          {u"p.note"_s, u".warn"_s, u"p.box"_s, u"div.x"_s, u"#main"_s});
    EXPECT_EQ(MenuLine(menu), u"P | box note | warn*"_s);
    EXPECT_EQ(menu.entries, (QStringList{u"P"_s, u"box"_s, u"note"_s, u"warn"_s}));
    for (qsizetype k = 0; k < menu.items.size(); ++k) {
        // Commands are numbered from kClassMenuFirstCommand in item order, so a command minus the
        // first id indexes entries.
        EXPECT_EQ(menu.items[k].command, kClassMenuFirstCommand + k);
        EXPECT_EQ(menu.entries[k], menu.items[k].text) << "each command finds its entry";
    }
}

TEST(ClassMenuTest, ListsSortWithoutRegardToCaseAndDropExactDuplicates)
{
    const ClassMenu menu = BuildClassMenu(
        u"TD"_s, u"  Zeta   b "_s,
        {u"td.b"_s, u"TD.Zeta"_s, u"td.a"_s, u"td.B"_s, u"td.b"_s, u"td"_s, u"td.c.d"_s, u"td .x"_s, u"a:hover"_s,
         u".z"_s, u".Y"_s, u".z"_s, u"td.a.b"_s, u"th.q"_s, u""_s});
    // The element's classes "  Zeta   b " split on white space. Checking is case-sensitive, so b
    // is checked and B is not. td.c.d adds only c. Exact duplicates, the bare td, "td .x",
    // a:hover, th.q and the empty selector add nothing.
    EXPECT_EQ(MenuLine(menu), u"TD | a b* B c Zeta* | Y z"_s);
}

TEST(ClassMenuTest, WithoutClassesOnlyTheTagItem)
{
    // p.x belongs to another tag and #x is no class, so no separator follows the tag item.
    const ClassMenu menu = BuildClassMenu(u"SPAN"_s, u"x"_s, {u"p.x"_s, u"#x"_s});
    EXPECT_EQ(MenuLine(menu), u"SPAN"_s);
    const ClassMenu generic = BuildClassMenu(u"SPAN"_s, u"x"_s, {u".x"_s});
    EXPECT_EQ(MenuLine(generic), u"SPAN | x*"_s);
}

} // namespace
