/*
 * Fills a QToolBar with command actions that the frame, or an override, supplies, and takes their
 * icons from a strip of equal-width images. LoadToolBar turns a toolbar resource into a button
 * table ended by command 0 and passes it to LoadToolBarTable. That method adds separators, at most
 * one expanding spacer before right-aligned buttons, and the actions, then gives menu-style
 * buttons a drop-down built from a menu resource.
 */
#include "platform/classlib/tool_bar.h"

#include "platform/classlib/frame_wnd.h"
#include "platform/resources/resource_lookup.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <vector>

namespace {
// Room kept after the last right-aligned button.
constexpr int kRightMargin = 6;
}

CToolBar::CToolBar(CFrameWnd* frame, QWidget* parent)
    : QToolBar(parent ? parent : frame)
    , m_frame(frame)
{
}

QAction* CToolBar::CommandAction(int command)
{
    return m_frame ? m_frame->CommandAction(CommandId(command)) : nullptr;
}

QAction* CToolBar::FindCommandAction(int command) const
{
    return m_frame ? m_frame->FindCommandAction(CommandId(command)) : nullptr;
}

QMenu* CToolBar::BuildMenu(const QList<Resources::MenuItem>& items, QWidget* parent)
{
    return m_frame ? m_frame->BuildMenu(items, parent) : nullptr;
}

void CToolBar::SetImages(const QPixmap& strip, int width)
{
    m_strip = strip;
    // A width of zero or less falls back to 16 pixels so ImageAt never cuts zero-width images.
    m_imageWidth = width > 0 ? width : 16;
}

QIcon CToolBar::ImageAt(int index) const
{
    // A slice that would run past the strip's right edge gives no icon: with 16-pixel images and a
    // 48-pixel strip, index 2 ends at pixel 48 and fits, but index 3 does not.
    if (m_strip.isNull() || index < 0 || (index + 1) * m_imageWidth > m_strip.width())
        return {};
    return QIcon(m_strip.copy(index * m_imageWidth, 0, m_imageWidth, m_strip.height()));
}

bool CToolBar::LoadToolBar(uint32_t toolbarId)
{
    const auto& lookup = Resources::ResourceLookup::current();
    const auto resource = lookup.toolbar(toolbarId);
    if (!resource)
        return false;
    if (resource->bitmap) {
        if (const auto bytes = lookup.custom(QString::number(resource->bitmap), Resources::Type::Bitmap)) {
            QPixmap strip;
            if (strip.loadFromData(*bytes))
                SetImages(strip, resource->buttonWidth);
        }
    }
    std::vector<ToolBarEntry> table;
    int image = 0;
    // Resource zeros become separators (-1), because 0 ends the table. Only real buttons take the
    // next image, so the image numbering has no gaps at separators.
    for (uint32_t command : resource->buttons) {
        if (command == 0)
            table.push_back({-1, 0, 0});
        else
            table.push_back({int(command), TBSTYLE_BUTTON_PLAIN, image++});
    }
    table.push_back({0, 0, 0});
    LoadToolBarTable(table.data());
    return true;
}

void CToolBar::LoadToolBarTable(const ToolBarEntry* table)
{
    clear();
    bool rightAligned = false;
    for (const ToolBarEntry* entry = table; entry && entry->command != 0; ++entry) {
        if (entry->command == -1) {
            addSeparator();
            continue;
        }
        // Only the first right-aligned entry adds a spacer; the entries after it already sit to
        // its right.
        if ((entry->style & TBSTYLE_RIGHT_ALIGN) && !rightAligned) {
            // An expanding spacer places the rest at the larger of its normal
            // position and the right end.
            auto* spacer = new QWidget(this);
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            addWidget(spacer);
            rightAligned = true;
        }
        const auto command = CommandId(entry->command);
        QAction* action = CommandAction(int(command));
        if (!action)
            continue;
        // An action that already has an icon keeps it; the strip only fills in missing icons.
        if (action->icon().isNull())
            action->setIcon(ImageAt(entry->image));
        addAction(action);
        // Only the low byte holds the button kind, so TBSTYLE_RIGHT_ALIGN can be combined with a
        // menu button.
        if ((entry->style & 0xFF) == TBSTYLE_MENU_BUTTON)
            AttachMenu(action, command);
    }
    if (rightAligned) {
        auto* margin = new QWidget(this);
        margin->setFixedWidth(kRightMargin);
        addWidget(margin);
    }
}

bool CToolBar::AttachMenu(QAction* action, uint32_t menuId)
{
    const auto menu = Resources::ResourceLookup::current().menu(menuId);
    // widgetForAction returns a button only after addAction, so a menu can be attached only to an
    // action that is already on the toolbar.
    auto* button = action ? qobject_cast<QToolButton*>(widgetForAction(action)) : nullptr;
    if (!menu || !button)
        return false;
    // The menu resource's first popup, or its items when it has no popup.
    QList<Resources::MenuItem> items = menu->items;
    // A menu holding a single popup with three items yields those three items; a menu of any other
    // shape is used whole.
    if (items.size() == 1 && items.first().kind == Resources::MenuItem::Kind::Popup)
        items = items.first().children;
    QMenu* built = BuildMenu(items, button);
    if (!built)
        return false;
    button->setMenu(built);
    // MenuButtonPopup keeps the main part of the button triggering the action, while its arrow
    // opens the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return true;
}

bool CToolBar::SetButtonMenu(int command, uint32_t menuId)
{
    return AttachMenu(FindCommandAction(command), menuId);
}

QWidget* CToolBar::ButtonOf(int command) const
{
    QAction* action = FindCommandAction(command);
    return action ? widgetForAction(action) : nullptr;
}
