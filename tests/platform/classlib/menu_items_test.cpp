// ctest-label: classlib
#include "platform/classlib/menu_items.h"

#include "platform/resources/resource_data.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Kind = Resources::MenuItem::Kind;

// Builds one resource menu entry, moving the children into it; a Popup entry's children become its
// submenu.
Resources::MenuItem item(Kind kind, uint32_t id = 0, const QString& text = {}, QList<Resources::MenuItem> children = {})
{
    Resources::MenuItem entry;
    entry.kind = kind;
    entry.id = id;
    entry.text = text;
    entry.children = std::move(children);
    return entry;
}

// Each command becomes an action whose text is the command id, so the
// structure can be read back.
void addIdAction(QMenu* menu, const Resources::MenuItem& command)
{
    menu->addAction(QString::number(command.id));
}

// Entries keep their order, a popup becomes an action whose menu() is the submenu titled with the
// popup text, and popups nest.
TEST(MenuItems, BuildsSeparatorsSubmenusAndCommandsInOrder)
{
    const QList<Resources::MenuItem> items = {
        item(Kind::Command, 1),
        item(Kind::Separator),
        item(Kind::Popup, 0, u"&More"_s, {item(Kind::Command, 2), item(Kind::Popup, 0, u"Deep"_s, {item(Kind::Command, 3)})}),
        item(Kind::Command, 4),
    };
    QMenu menu;
    std::vector<QMenu*> made;
    // The factory gets the containing menu as parent and records each submenu it makes, so the
    // order of creation can be checked.
    AddMenuItems(&menu, items, addIdAction, [&made](QWidget* parent) {
        made.push_back(new QMenu(parent));
        return made.back();
    });

    const QList<QAction*> top = menu.actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->text(), u"1");
    EXPECT_TRUE(top[1]->isSeparator());
    EXPECT_EQ(top[3]->text(), u"4");

    QMenu* more = top[2]->menu();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->title(), u"&More");
    EXPECT_EQ(more->parent(), &menu);
    const QList<QAction*> second = more->actions();
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0]->text(), u"2");
    QMenu* deep = second[1]->menu();
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->title(), u"Deep");
    ASSERT_EQ(deep->actions().size(), 1);
    EXPECT_EQ(deep->actions()[0]->text(), u"3");

    // Every submenu came from the factory, outer first.
    EXPECT_EQ(made, (std::vector<QMenu*>{more, deep}));
}

// The overload without a factory still makes a QMenu for each popup.
TEST(MenuItems, SubmenusArePlainMenusWithoutAFactory)
{
    QMenu menu;
    AddMenuItems(&menu, {item(Kind::Popup, 0, u"Sub"_s, {item(Kind::Command, 7)})}, addIdAction);
    ASSERT_EQ(menu.actions().size(), 1);
    QMenu* sub = menu.actions()[0]->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->title(), u"Sub");
    ASSERT_EQ(sub->actions().size(), 1);
    EXPECT_EQ(sub->actions()[0]->text(), u"7");
}

} // namespace
