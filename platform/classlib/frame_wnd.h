#pragma once

// The main frame: a QMainWindow whose menus, toolbars and accelerators carry
// command identifiers. A command goes to the active view (and from there to
// its document), then to the frame, then to the application. Update handlers
// along the same chain enable and check the commands' actions.

#include "platform/classlib/cmd_target.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>

class QAction;
class QMenu;
class QStackedWidget;
class QTimer;
class CDocument;
class CView;
class CToolBar;
namespace Resources { struct MenuItem; }

class CFrameWnd : public QMainWindow, public CCmdTarget
{
    Q_OBJECT
public:
    explicit CFrameWnd(QWidget* parent = nullptr);
    ~CFrameWnd() override;

    // The action of a command, created (without text) on first use; every
    // menu entry, toolbar button and accelerator of the command shares it.
    QAction* CommandAction(CommandId id);
    QAction* FindCommandAction(CommandId id) const { return m_actions.value(id); }

    // Replaces the menu bar with the menu resource.
    bool LoadMenu(uint32_t menuId);
    // A popup menu built from a menu item list (also for menu buttons).
    QMenu* BuildMenu(const QList<Resources::MenuItem>& items, QWidget* parent);
    // Gives the table's commands their shortcuts, beside those of tables
    // loaded before.
    bool LoadAccelTable(uint32_t tableId);
    // Takes away the shortcuts that accelerator tables gave (those written in
    // menu texts stay).
    void ClearAccelTables();

    // The help context of the frame is HID_BASE_RESOURCE plus this id: the
    // first menu the frame loaded unless set.
    uint32_t GetHelpId() const { return m_helpId; }
    void SetHelpId(uint32_t id) { m_helpId = id; }

    // Shows or hides the frame; before it is first shown, PreCreateWindow
    // places it. A frame it leaves unsized takes most of the screen's work
    // area, centred, and at least the width of its menu bar.
    void setVisible(bool visible) override;

    // Views live in the frame's client area; the active one is shown.
    void AddView(CView* view);
    // Puts a header widget above the view, inside the view's place in the
    // client area (a band that belongs to the view but not to its drawing area).
    void SetViewHeader(CView* view, QWidget* header);
    void SetActiveView(CView* view);
    CView* GetActiveView() const { return m_activeView; }
    CDocument* GetActiveDocument() const;

    // Runs the command along the chain when its update state allows it;
    // true when a handler took it.
    bool ExecuteCommand(CommandId id);
    // Brings every action's enabled, checked, text and visible state up to date.
    void UpdateCommandUI();
    // The state the chain gives one command.
    CCmdUI QueryCommandState(CommandId id);

    // Title: "<document> - <application>" or just the application's title.
    void SetShowDocumentName(bool show) { m_showDocumentName = show; OnUpdateFrameTitle(); }
    virtual void OnUpdateFrameTitle();

    bool OnCmdMsg(CommandId id, Route route, CCmdUI* ui) override;

protected:
    // A changed document is offered for saving; Cancel keeps the frame open.
    // The main frame's placement is stored when it closes.
    void closeEvent(QCloseEvent* event) override;
    // Runs once, before the frame is first shown: the place to size and
    // position it. The default does nothing.
    virtual void PreCreateWindow() {}
    // After LoadMenu filled the menu bar.
    virtual void OnMenuBarLoaded() {}
    // A View menu command that shows and hides a bar or a pane, ticked while
    // it is visible.
    void AddVisibilityCommand(CommandId id, QWidget* widget);

private:
    // The menu entries of one command item: the command's shared action, or
    // one per slot of the recent-file list.
    void AddCommandEntries(QMenu* menu, const Resources::MenuItem& item);
    // The client area's page that holds the view (the view itself, or the
    // widget that puts a header above it); null when it is not there.
    QWidget* PageOf(QWidget* view) const;

    QHash<CommandId, QAction*> m_actions;
    QHash<CommandId, QList<QKeySequence>> m_accelKeys;
    uint32_t m_helpId = 0;
    bool m_created = false;
    QStackedWidget* m_client = nullptr;
    CView* m_activeView = nullptr;
    QTimer* m_idleUpdate = nullptr;
    bool m_showDocumentName = true;
};

// Puts the state an update handler left into the command's action: enabled,
// checked (making it checkable), text and visibility.
void ApplyCommandState(QAction* action, const CCmdUI& ui);
