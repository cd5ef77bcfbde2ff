#include "platform/classlib/menu_items.h"

#include "platform/resources/resource_data.h"

#include <QMenu>

void AddMenuItems(QMenu* menu, const QList<Resources::MenuItem>& items, const MenuCommandAdder& addCommand,
                  const SubmenuFactory& newSubmenu)
{
    using Kind = Resources::MenuItem::Kind;
    for (const Resources::MenuItem& item : items) {
        switch (item.kind) {
        case Kind::Separator:
            menu->addSeparator();
            break;
        case Kind::Popup: {
            QMenu* submenu = newSubmenu ? newSubmenu(menu) : new QMenu(menu);
            submenu->setTitle(item.text);
            menu->addMenu(submenu);
            AddMenuItems(submenu, item.children, addCommand, newSubmenu);
            break;
        }
        case Kind::Command:
            addCommand(menu, item);
            break;
        }
    }
}
