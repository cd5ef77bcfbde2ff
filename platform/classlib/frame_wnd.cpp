/*
 * Implements the main frame: a QMainWindow whose central widget is a stack of view pages, with
 * menus and accelerators built from the resources as QActions keyed by command id. Each action
 * runs ExecuteCommand, which checks that the command is enabled and routes it through the active
 * view, the frame's own handlers and the application. UpdateCommandUI asks the same route for
 * every action's state before a menu shows, every 250 ms while the frame is visible, and after
 * each command. On first show the frame gets a default size unless something already placed it.
 * Closing asks the active document to save first, then stores the main window's placement.
 */
#include "platform/classlib/frame_wnd.h"

#include "platform/classlib/doc_template.h"
#include "platform/classlib/document.h"
#include "platform/classlib/event_guard.h"
#include "platform/classlib/help_context.h"
#include "platform/classlib/menu_items.h"
#include "platform/classlib/recent_file_list.h"
#include "platform/classlib/view.h"
#include "platform/classlib/win_app.h"
#include "platform/classlib/window_placement.h"
#include "platform/resources/resource_lookup.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QTimer>

namespace {
// How often toolbar buttons follow their update handlers while the frame is shown.
constexpr int kIdleUpdateMs = 250;
}

CFrameWnd::CFrameWnd(QWidget* parent)
    : QMainWindow(parent)
    , m_client(new QStackedWidget(this))
    , m_idleUpdate(new QTimer(this))
{
    setCentralWidget(m_client);
    // F1 asks for help on the frame.
    auto* help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this,
            [this] { AfxHtmlHelp(this, HID_BASE_RESOURCE + m_helpId, HELP_COMMAND_CONTEXT); });
    addAction(help);
    m_idleUpdate->setInterval(kIdleUpdateMs);
    connect(m_idleUpdate, &QTimer::timeout, this, [this] {
        // A hidden frame skips the update.
        if (isVisible())
            UpdateCommandUI();
    });
    m_idleUpdate->start();
}

CFrameWnd::~CFrameWnd()
{
    if (CWinApp* app = AfxGetApp(); app && app->GetMainWnd() == this)
        app->SetMainWnd(nullptr);
}

QAction* CFrameWnd::CommandAction(CommandId id)
{
    // One action per command id, shared by menus, accelerators and later menu loads, so shortcuts
    // and states set once apply everywhere the command appears.
    if (QAction* existing = m_actions.value(id))
        return existing;
    auto* action = new QAction(this);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    m_actions.insert(id, action);
    return action;
}

QMenu* CFrameWnd::BuildMenu(const QList<Resources::MenuItem>& items, QWidget* parent)
{
    const auto newMenu = [this](QWidget* owner) {
        auto* menu = new QMenu(owner);
        // States are refreshed just before each menu or submenu opens.
        connect(menu, &QMenu::aboutToShow, this, &CFrameWnd::UpdateCommandUI);
        return menu;
    };
    QMenu* menu = newMenu(parent);
    AddMenuItems(
        menu, items, [this](QMenu* owner, const Resources::MenuItem& item) { AddCommandEntries(owner, item); },
        newMenu);
    return menu;
}

void CFrameWnd::AddCommandEntries(QMenu* menu, const Resources::MenuItem& item)
{
    int slotCount = 1;
    // Example: a recent-file list of 4 slots gives actions ID_FILE_MRU_FILE1 to
    // ID_FILE_MRU_FILE1+3. With no list, or a size of 0, there is one entry.
    if (item.id == ID_FILE_MRU_FILE1) {
        // One entry per slot of the recent-file list; unused ones are hidden.
        CWinApp* app = AfxGetApp();
        if (app && app->GetRecentFileList())
            slotCount = std::max(1, app->GetRecentFileList()->GetSize());
    }
    for (int slot = 0; slot < slotCount; ++slot) {
        QAction* action = CommandAction(item.id + CommandId(slot));
        // Later slots keep a text already set on them; only slot 0 always takes the resource
        // label.
        if (slot == 0 || action->text().isEmpty())
            action->setText(item.label());
        const QString shortcut = item.shortcutText();
        if (!shortcut.isEmpty()) {
            const QKeySequence keys = QKeySequence::fromString(shortcut, QKeySequence::PortableText);
            // Portable text such as "Ctrl+N" parses to a known key. A shortcut is set only when
            // the action has none, so a key already bound stays.
            if (!keys.isEmpty() && keys[0].key() != Qt::Key_unknown) {
                if (action->shortcut().isEmpty())
                    action->setShortcut(keys);
            } else if (slot == 0) {
                // Keys named in the interface language ("Strg+N") are no
                // portable key text: the menu shows them as written in its
                // key column, and the accelerator table binds them.
                action->setText(item.text);
            }
        }
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (item.grayed)
            action->setEnabled(false);
        menu->addAction(action);
    }
}

bool CFrameWnd::LoadMenu(uint32_t menuId)
{
    const auto resource = Resources::ResourceLookup::current().menu(menuId);
    if (!resource)
        return false;
    // Only the first menu loaded sets the help context.
    if (m_helpId == 0)
        m_helpId = menuId;
    QMenuBar* bar = menuBar();
    // The whole bar is rebuilt, but the actions come from CommandAction, so their shortcuts and
    // states carry over.
    bar->clear();
    using Kind = Resources::MenuItem::Kind;
    // Only popups and commands are placed on the bar; other item kinds are skipped at the top
    // level.
    for (const Resources::MenuItem& item : resource->items) {
        if (item.kind == Kind::Popup) {
            QMenu* popup = BuildMenu(item.children, bar);
            popup->setTitle(item.text);
            bar->addMenu(popup);
        } else if (item.kind == Kind::Command) {
            QAction* action = CommandAction(item.id);
            action->setText(item.label());
            bar->addAction(action);
        }
    }
    OnMenuBarLoaded();
    UpdateCommandUI();
    return true;
}

bool CFrameWnd::LoadAccelTable(uint32_t tableId)
{
    const auto table = Resources::ResourceLookup::current().accelerators(tableId);
    if (!table)
        return false;
    for (const Resources::Accelerator& entry : table->entries) {
        QAction* action = CommandAction(entry.command);
        QList<QKeySequence> keys = action->shortcuts();
        const QKeySequence key = QKeySequence::fromString(entry.key, QKeySequence::PortableText);
        // An unparsable or duplicate key is skipped. Only keys this table adds are recorded in
        // m_accelKeys, so ClearAccelTables removes them and leaves shortcuts that came from menus.
        if (!key.isEmpty() && !keys.contains(key)) {
            keys.append(key);
            m_accelKeys[entry.command].append(key);
        }
        action->setShortcuts(keys);
        // Shortcuts work only for actions that belong to a shown widget.
        addAction(action);
    }
    return true;
}

void CFrameWnd::ClearAccelTables()
{
    // Removes only the recorded accelerator keys; ids that no longer have an action are skipped.
    for (auto it = m_accelKeys.cbegin(); it != m_accelKeys.cend(); ++it) {
        QAction* action = m_actions.value(it.key());
        if (!action)
            continue;
        QList<QKeySequence> keys = action->shortcuts();
        for (const QKeySequence& key : it.value())
            keys.removeAll(key);
        action->setShortcuts(keys);
    }
    m_accelKeys.clear();
}

void CFrameWnd::setVisible(bool visible)
{
    // Runs once, on the first show; PreCreateWindow can place or size the frame before the default
    // applies.
    if (visible && !m_created) {
        m_created = true;
        PreCreateWindow();
        // Nothing placed it (nothing stored, or nothing usable): it opens as
        // a desktop program's frame does, not at Qt's small default.
        if (isWindow() && !testAttribute(Qt::WA_Resized) && !testAttribute(Qt::WA_Moved)) {
            if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
                // The minimum size hint is widened to the menu bar's width so all menu titles fit.
                QSize needed = minimumSizeHint();
                if (const QWidget* bar = menuWidget())
                    needed = needed.expandedTo(QSize(bar->sizeHint().width(), 0));
                Placement::Apply(*this, {Placement::DefaultRect(screen->availableGeometry(), needed)});
            }
        }
    }
    QMainWindow::setVisible(visible);
}

void CFrameWnd::AddVisibilityCommand(CommandId id, QWidget* widget)
{
    // The update handler keeps the command enabled and its check mark in step with the widget's
    // visibility.
    OnCommand(id, [widget] { widget->setVisible(!widget->isVisible()); });
    OnUpdateCommand(id, [widget](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(widget->isVisible());
    });
}

QWidget* CFrameWnd::PageOf(QWidget* view) const
{
    // Walks up the parents to the widget directly inside the stack: the view itself or its
    // wrapper. Returns null when the view is not in the stack.
    for (QWidget* widget = view; widget; widget = widget->parentWidget()) {
        if (widget->parentWidget() == m_client)
            return m_client->indexOf(widget) >= 0 ? widget : nullptr;
    }
    return nullptr;
}

void CFrameWnd::SetViewHeader(CView* view, QWidget* header)
{
    if (!view || !header)
        return;
    QWidget* page = PageOf(view);
    // A view that is its own page, or not in the stack, is wrapped. A view already wrapped just
    // gets another header on top.
    if (!page || page == view) {
        // The view moves into a page of its own with the header above it.
        auto* wrapper = new QWidget;
        auto* layout = new QVBoxLayout(wrapper);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // Inserting at the view's index and then moving the view into the layout, which takes it
        // out of the stack, leaves the wrapper where the view was. The wrapper stays the current
        // page if the view was.
        const int index = page ? m_client->indexOf(view) : m_client->count();
        const bool current = page && m_client->currentWidget() == view;
        m_client->insertWidget(index, wrapper);
        layout->addWidget(view, 1);
        // The stack hid the view while it was not the page shown.
        view->show();
        if (current)
            m_client->setCurrentWidget(wrapper);
        page = wrapper;
    }
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // Index 0 puts the newest header above any earlier ones.
    layout->insertWidget(0, header);
    header->show();
}

void CFrameWnd::AddView(CView* view)
{
    // A view already inside a page is not added twice; the first view added becomes the active
    // one.
    if (!PageOf(view))
        m_client->addWidget(view);
    // The class library's child ids as object names: the view shown is
    // 59648, those put aside 59649.
    if (view->objectName().isEmpty())
        view->setObjectName(m_activeView ? QStringLiteral("id59649") : QStringLiteral("id59648"));
    if (!m_activeView)
        SetActiveView(view);
}

void CFrameWnd::SetActiveView(CView* view)
{
    // A null view clears the active view without changing the page shown.
    if (view && !PageOf(view))
        m_client->addWidget(view);
    m_activeView = view;
    if (view)
        m_client->setCurrentWidget(PageOf(view));
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_activeView ? m_activeView->GetDocument() : nullptr;
}

bool CFrameWnd::OnCmdMsg(CommandId id, Route route, CCmdUI* ui)
{
    // The route runs view, frame, then application, and the first that handles the command wins.
    if (m_activeView && m_activeView->OnCmdMsg(id, route, ui))
        return true;
    if (HandleOwn(id, route, ui))
        return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, route, ui);
}

CCmdUI CFrameWnd::QueryCommandState(CommandId id)
{
    CCmdUI ui(id);
    // Returns the state the update route set for this id; a command nothing enables stays
    // disabled.
    UpdateCommandState(*this, ui);
    return ui;
}

bool CFrameWnd::ExecuteCommand(CommandId id)
{
    // A disabled command is not run, so an accelerator cannot bypass a grayed menu entry.
    if (!QueryCommandState(id).enabled())
        return false;
    bool handled = false;
    // An exception from the handler is reported and the command counts as unhandled.
    AfxCallGuarded([&] { handled = OnCmdMsg(id, Route::Execute, nullptr); });
    // The command may have closed the frame; update later, if still there.
    QTimer::singleShot(0, this, &CFrameWnd::UpdateCommandUI);
    return handled;
}

void CFrameWnd::UpdateCommandUI()
{
    // Covers every action, including those reached only through accelerators.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        ApplyCommandState(it.value(), QueryCommandState(it.key()));
    }
}

void ApplyCommandState(QAction* action, const CCmdUI& ui)
{
    action->setEnabled(ui.enabled());
    // The check and text change only when a handler set them, so the resource's check and label
    // stay otherwise.
    if (ui.checkChanged()) {
        action->setCheckable(true);
        action->setChecked(ui.checked());
    }
    if (ui.textChanged())
        action->setText(ui.text());
    action->setVisible(ui.visible());
}

void CFrameWnd::OnUpdateFrameTitle()
{
    CWinApp* app = AfxGetApp();
    const QString appTitle = app ? app->GetTitle() : QString();
    CDocument* document = GetActiveDocument();
    // Example: the title "a.qadb" gives "a.qadb - " plus the application title. An empty title, or
    // m_showDocumentName false, shows the application title alone.
    if (m_showDocumentName && document && !document->GetTitle().isEmpty())
        setWindowTitle(document->GetTitle() + QStringLiteral(" - ") + appTitle);
    else
        setWindowTitle(appTitle);
}

void CFrameWnd::closeEvent(QCloseEvent* event)
{
    CDocument* document = GetActiveDocument();
    // A document that declines, for example on Cancel, keeps the frame open.
    if (document && !document->SaveModified()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    CWinApp* app = AfxGetApp();
    // The placement is stored only when the close went through and this frame is the main window.
    if (event->isAccepted() && app && app->GetMainWnd() == this)
        app->WriteProfileBinary(QStringLiteral("WindowPlacement"), QStringLiteral("Placement"),
                                WinApi::toBytes(Placement::Of(*this)));
}
