#pragma once

// Menus built from the items of a menu resource. The frame's menus share the
// frame's command actions; other menus make actions of their own, so the
// command entries are left to the caller.

#include <QList>

#include <functional>

class QMenu;
class QWidget;
namespace Resources { struct MenuItem; }

// Adds the entries of one command item to the menu.
using MenuCommandAdder = std::function<void(QMenu* menu, const Resources::MenuItem& command)>;
// Makes an empty submenu owned by the parent.
using SubmenuFactory = std::function<QMenu*(QWidget* parent)>;

// Appends the items to the menu in their order: a separator for each
// separator, a submenu titled with the popup's text and filled the same way
// for each popup (made by newSubmenu; a plain QMenu without one), and what
// addCommand adds for each command.
void AddMenuItems(QMenu* menu, const QList<Resources::MenuItem>& items, const MenuCommandAdder& addCommand,
                  const SubmenuFactory& newSubmenu = {});
