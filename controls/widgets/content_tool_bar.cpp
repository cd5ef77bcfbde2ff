/*
 * Implements a toolbar whose actions are created on demand, one per command id, and routed to a
 * command target. The target is the owner window while it is set and alive, else the parent, cast
 * to CCmdTarget. Action states come from the target's update handlers. They are refreshed on a 250
 * ms timer while the toolbar is visible, when it is shown, before a built menu opens and just
 * after each executed command.
 */
#include "controls/widgets/content_tool_bar.h"

#include "platform/classlib/event_guard.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/menu_items.h"
#include "platform/resources/resource_data.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {
constexpr int kIdleUpdateMs = 250;
}

CContentToolBar::CContentToolBar(QWidget* parent)
    : CToolBar(nullptr, parent)
    , m_idleUpdate(new QTimer(this))
{
    m_idleUpdate->setInterval(kIdleUpdateMs);
    // A hidden toolbar skips the refresh.
    connect(m_idleUpdate, &QTimer::timeout, this, [this] {
        if (isVisible())
            UpdateCommandUI();
    });
    m_idleUpdate->start();
}

QWidget* CContentToolBar::GetCommandWindow() const
{
    // QPointer turns a destroyed owner into null, so commands fall back to the parent.
    return m_owner ? m_owner.data() : parentWidget();
}

CCmdTarget* CContentToolBar::Target() const
{
    return dynamic_cast<CCmdTarget*>(GetCommandWindow());
}

CCmdUI CContentToolBar::QueryState(CommandId id) const
{
    CCmdUI ui(id);
    if (CCmdTarget* target = Target())
        UpdateCommandState(*target, ui);
    return ui;
}

QAction* CContentToolBar::CommandAction(int command)
{
    const auto id = CommandId(command);
    // There is one action per command id, shared by buttons and menus; later calls return the same
    // action.
    if (QAction* action = m_actions.value(id))
        return action;
    auto* action = new QAction(this);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    m_actions.insert(id, action);
    return action;
}

QAction* CContentToolBar::FindCommandAction(int command) const
{
    return m_actions.value(CommandId(command));
}

QMenu* CContentToolBar::BuildMenu(const QList<Resources::MenuItem>& items, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    connect(menu, &QMenu::aboutToShow, this, &CContentToolBar::UpdateCommandUI);
    AddMenuItems(menu, items, [this](QMenu* owner, const Resources::MenuItem& item) {
        QAction* action = CommandAction(int(item.id));
        // A label is set only once, so the first text an action receives is the one it keeps.
        if (action->text().isEmpty())
            action->setText(item.label());
        owner->addAction(action);
    });
    return menu;
}

bool CContentToolBar::ExecuteCommand(CommandId id)
{
    CCmdTarget* target = Target();
    // A command with no target, or whose update state is disabled, is refused without running.
    if (!target || !QueryState(id).enabled())
        return false;
    bool handled = false;
    AfxCallGuarded([&] { handled = target->OnCmdMsg(id, CCmdTarget::Route::Execute, nullptr); });
    // The refresh is queued so that it runs after the command's handler returns, not inside it.
    QTimer::singleShot(0, this, &CContentToolBar::UpdateCommandUI);
    return handled;
}

void CContentToolBar::UpdateCommandUI()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        ApplyCommandState(it.value(), QueryState(it.key()));
}

void CContentToolBar::showEvent(QShowEvent* event)
{
    CToolBar::showEvent(event);
    UpdateCommandUI();
}
