/*
 * Gives a toolbar button a drop-down menu that is filled anew from the design view each time it
 * opens. Attach connects the menu's aboutToShow signal to CreateMenu, which clears the menu and
 * asks the view for block formats or classes, depending on the flag given at construction.
 */
#include "editor/tool_bar_style_button.h"

#include "editor/view_design.h"
#include "platform/classlib/tool_bar.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>

CToolBarStyleButton::CToolBarStyleButton(bool blockFormat, uint32_t commandId, ViewSource view, QObject* parent)
    : QObject(parent)
    , m_blockFormat(blockFormat)
    , m_commandId(commandId)
    , m_view(std::move(view))
{
}

bool CToolBarStyleButton::Attach(CToolBar& toolBar)
{
    auto* button = qobject_cast<QToolButton*>(toolBar.ButtonOf(int(m_commandId)));
    if (!button)
        return false;
    // The menu's parent is the button, so the menu is destroyed with it; the QPointer lets a
    // button deleted before the menu opens count as disabled.
    auto* menu = new QMenu(button);
    QPointer<QToolButton> owner(button);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, owner] { CreateMenu(*menu, owner && owner->isEnabled()); });
    button->setMenu(menu);
    // In MenuButtonPopup mode a click on the button still runs its command, and only the arrow
    // opens the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return true;
}

bool CToolBarStyleButton::CreateMenu(QMenu& menu, bool buttonEnabled)
{
    menu.clear();
    CViewDesign* view = m_view ? m_view() : nullptr;
    if (!view || !buttonEnabled)
        return false;
    return m_blockFormat ? view->BuildBlockFormatMenu(menu) : view->BuildClassMenu(menu);
}
