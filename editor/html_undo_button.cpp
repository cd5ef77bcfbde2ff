/*
 * Turns the toolbar's undo and redo buttons into split buttons. Attach creates or reuses one
 * helper per command, stores the callbacks that find the front design or source view, and hooks
 * the current button. hook gives the button a menu only so the arrow is drawn, while an event
 * filter catches presses on the arrow. Both routes lead to CreatePopupMenu, which asks the front
 * view to show its step list below the button. Because the toolbar remakes its buttons, every
 * added or removed action triggers a later rehook.
 */
#include "editor/html_undo_button.h"

#include "editor/editor_ids.h"
#include "editor/view_design.h"
#include "editor/view_source.h"
#include "platform/classlib/tool_bar.h"

#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

CHtmlUndoButton* CHtmlUndoButton::Attach(CToolBar* toolBar, CommandId id, DesignSource activeDesign,
                                         SourceViewSource activeSource)
{
    if (!toolBar)
        return nullptr;
    // The name lets a second Attach for the same command find the existing helper instead of
    // adding another one.
    const QString name = QStringLiteral("HtmlUndoButton%1").arg(id);
    auto* button = toolBar->findChild<CHtmlUndoButton*>(name, Qt::FindDirectChildrenOnly);
    if (!button) {
        button = new CHtmlUndoButton(toolBar, id);
        button->setObjectName(name);
    }
    button->m_activeDesign = std::move(activeDesign);
    button->m_activeSource = std::move(activeSource);
    button->hook();
    return button;
}

CHtmlUndoButton::CHtmlUndoButton(CToolBar* toolBar, CommandId id)
    : QObject(toolBar)
    , m_toolBar(toolBar)
    , m_id(id)
{
    // The toolbar makes its buttons anew with every change of the frame's state.
    toolBar->installEventFilter(this);
}

void CHtmlUndoButton::hook()
{
    auto* button = qobject_cast<QToolButton*>(m_toolBar->ButtonOf(int(m_id)));
    // A button that is already hooked is left alone, so repeated rehooks do not stack menus or
    // event filters.
    if (button == m_button)
        return;
    m_button = button;
    if (!button)
        return;
    // The menu only draws the arrow; the arrow opens the step list.
    auto* arrowMenu = new QMenu(button);
    // If the menu is ever about to show, it is closed and the step list opened on the next
    // event-loop pass, outside the menu's own showing.
    connect(arrowMenu, &QMenu::aboutToShow, this, [this, arrowMenu] {
        QTimer::singleShot(0, arrowMenu, &QMenu::close);
        QTimer::singleShot(0, this, [this] { CreatePopupMenu(); });
    });
    button->setMenu(arrowMenu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->installEventFilter(this);
}

bool CHtmlUndoButton::onArrow(QPoint position) const
{
    const int arrow = m_button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, m_button);
    // The arrow zone is the indicator width plus 2 pixels at the right edge. With a 12-pixel
    // indicator on a 40-pixel button, presses from x = 26 onwards count as arrow presses.
    return position.x() >= m_button->width() - arrow - 2;
}

bool CHtmlUndoButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toolBar && (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved)) {
        // This is deferred to the next event-loop pass so the toolbar has made its new button
        // before it is looked up.
        QTimer::singleShot(0, this, &CHtmlUndoButton::hook);
    } else if (watched == m_button && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && onArrow(press->position().toPoint())) {
            CreatePopupMenu();
            // The press is consumed, so the button neither clicks nor opens its menu.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

int CHtmlUndoButton::CreatePopupMenu()
{
    if (!m_button || !m_button->isEnabled() || (m_id != ID_EDIT_UNDO_DESIGN && m_id != ID_EDIT_REDO_DESIGN))
        return 0;
    const QPoint below = m_button->mapToGlobal(QPoint(0, m_button->height()));
    const bool undo = m_id == ID_EDIT_UNDO_DESIGN;
    // When both callbacks return a view, the design view is the one used.
    if (CViewDesign* design = m_activeDesign ? m_activeDesign() : nullptr)
        return design->ShowUndoHistory(below, undo);
    if (CViewSource* source = m_activeSource ? m_activeSource() : nullptr)
        return source->ShowUndoHistory(below, undo);
    return 0;
}
