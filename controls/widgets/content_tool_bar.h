#pragma once

// The toolbar of a content pane. Its buttons carry actions of its own, not
// the frame's: a button runs its command on the toolbar's owner window (its
// parent when it has no owner), and the owner's update handlers enable and
// check the buttons, whatever the frame's active view is.

#include "platform/classlib/cmd_target.h"
#include "platform/classlib/tool_bar.h"

#include <QHash>
#include <QPointer>

class QTimer;

class CContentToolBar : public CToolBar
{
    Q_OBJECT
public:
    explicit CContentToolBar(QWidget* parent = nullptr);

    void SetOwner(QWidget* owner) { m_owner = owner; }
    // The window whose commands the buttons are: the owner, else the parent.
    QWidget* GetCommandWindow() const;

    // Brings the buttons' enabled and checked states up to date from the owner.
    void UpdateCommandUI();
    // Runs the command on the owner when its update state allows it.
    bool ExecuteCommand(CommandId id);

protected:
    QAction* CommandAction(int command) override;
    QAction* FindCommandAction(int command) const override;
    QMenu* BuildMenu(const QList<Resources::MenuItem>& items, QWidget* parent) override;
    void showEvent(QShowEvent* event) override;

private:
    CCmdTarget* Target() const;
    CCmdUI QueryState(CommandId id) const;

    QPointer<QWidget> m_owner;
    QHash<CommandId, QAction*> m_actions;
    QTimer* m_idleUpdate;
};
