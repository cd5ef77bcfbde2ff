/*
 * Pops up the submenu of a menu resource's first top-level item at a screen point, built by the
 * owner's frame window, which refreshes command states first. Nothing shows without a frame or a
 * non-empty submenu.
 */
#include "gridwright/context_menu.h"

#include "platform/classlib/frame_wnd.h"
#include "platform/resources/resource_lookup.h"

#include <QMenu>

#include <memory>

void ShowContextMenu(QWidget* owner, uint32_t menuId, QPoint globalPos)
{
    auto* frame = qobject_cast<CFrameWnd*>(owner->window());
    const auto menu = Resources::ResourceLookup::current().menu(menuId);
    if (!frame || !menu || menu->items.isEmpty() || menu->items.front().children.isEmpty())
        return;
    std::unique_ptr<QMenu> popup(frame->BuildMenu(menu->items.front().children, owner));
    frame->UpdateCommandUI();
    popup->exec(globalPos);
}
