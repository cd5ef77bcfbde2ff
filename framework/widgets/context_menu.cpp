/*
 * Shows the first popup of a menu resource as a context menu and returns the chosen command.
 * Inside a class-layer frame the frame builds the menu from its shared command actions, and the
 * triggered action is mapped back to its command by searching the item tree. Elsewhere the menu
 * gets actions of its own that hold the command id in their data, and after the menu closes the
 * command is sent to the window's command routing.
 */
#include "framework/widgets/context_menu.h"

#include "platform/classlib/cmd_target.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/menu_items.h"
#include "platform/resources/resource_lookup.h"

#include <QCursor>
#include <QDialog>
#include <QMenu>

#include <memory>

namespace {

// An action of the menu's own that carries the command.
void addCommand(QMenu* menu, const Resources::MenuItem& item)
{
    QAction* action = menu->addAction(item.label());
    action->setData(item.id);
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    action->setEnabled(!item.grayed);
}

// The command whose shared frame action this is.
uint32_t commandOfFrameAction(const CFrameWnd& frame, const QList<Resources::MenuItem>& items, const QAction* action)
{
    for (const Resources::MenuItem& item : items) {
        if (item.kind == Resources::MenuItem::Kind::Command && frame.FindCommandAction(item.id) == action)
            return item.id;
        if (const uint32_t id = commandOfFrameAction(frame, item.children, action))
            return id;
    }
    return 0;
}

CFrameWnd* frameOf(QWidget* window)
{
    // Walks up from the window to the nearest frame, but not past a dialog.
    for (QWidget* w = window; w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<CFrameWnd*>(w))
            return frame;
        // A dialog's menus are its own, also when the frame owns the dialog.
        if (qobject_cast<QDialog*>(w))
            break;
    }
    return nullptr;
}

} // namespace

uint32_t ShowContextMenu(QWidget* window, QPoint point, uint32_t menuId, int defaultItem, bool rightAligned)
{
    const auto resource = Resources::ResourceLookup::current().menu(menuId);
    // Returns 0 for a missing resource, an empty one, or one whose first item is not a popup.
    if (!resource || resource->items.isEmpty() || resource->items.first().kind != Resources::MenuItem::Kind::Popup)
        return 0;
    const QList<Resources::MenuItem>& items = resource->items.first().children;
    const QPoint at = point == QPoint(-1, -1) ? QCursor::pos() : point;

    CFrameWnd* frame = frameOf(window);
    std::unique_ptr<QMenu> menu;
    if (frame) {
        // The frame's actions run their commands themselves when triggered.
        menu.reset(frame->BuildMenu(items, nullptr));
    } else {
        menu = std::make_unique<QMenu>();
        AddMenuItems(menu.get(), items, addCommand);
        if (defaultItem != -1) {
            // Only the top-level actions are compared, so a default inside a submenu is not
            // marked.
            for (QAction* action : menu->actions()) {
                if (action->data().toInt() == defaultItem)
                    menu->setDefaultAction(action);
            }
        }
    }
    uint32_t chosen = 0;
    // The lambda captures chosen and frame by reference. This holds because exec runs the menu
    // synchronously before both go out of scope, and the connection ends with the menu.
    QObject::connect(menu.get(), &QMenu::triggered, menu.get(), [&](QAction* action) {
        chosen = frame ? commandOfFrameAction(*frame, items, action) : action->data().toUInt();
    });
    // Right-aligned at (500, 300) with a hint width of 120, the menu opens at (380, 300).
    menu->exec(rightAligned ? at - QPoint(menu->sizeHint().width(), 0) : at);
    // Only the menu's own actions are dispatched here, because frame actions run their commands
    // when triggered.
    if (!frame && chosen != 0) {
        if (auto* target = dynamic_cast<CCmdTarget*>(window))
            target->OnCmdMsg(chosen, CCmdTarget::Route::Execute, nullptr);
    }
    return chosen;
}
