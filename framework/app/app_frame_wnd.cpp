/*
 * Gives each main frame the suite-wide commands and keeps its menu bar in step with them. The
 * constructor registers the command handlers and watches the stored touch-mode flag.
 * OnMenuBarLoaded adds any missing View/touch and Help Topics entries and then hooks the user
 * menus. From then on, each opening of a tools or lessons popup rebuilds its entries, and
 * m_userEntries records which actions the last rebuild inserted. Setting changes, whether from the
 * watcher or from other frames through the broadcast, all pass through OnSettingChange. A
 * process-wide end hook decides how a language restart ends the process.
 */
#include "framework/app/app_frame_wnd.h"

#include "framework/app/app_ids.h"
#include "framework/app/end_process.h"
#include "framework/core/ini_info.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/system_utilities.h"
#include "framework/core/touch_mode.h"
#include "framework/widgets/ini_menu_dlg.h"
#include "framework/widgets/mfc_tools_dialog.h"
#include "framework/widgets/setting_change_event.h"
#include "framework/widgets/user_tools_manager.h"
#include "platform/classlib/document.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "platform/registry/registry_watcher.h"

#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include <cstdlib>

namespace {

// A function-local static shared by SetEndProcess and EndProcessNow. While it is empty,
// EndProcessNow uses std::_Exit.
CAppFrameWnd::EndProcess& endProcess()
{
    static CAppFrameWnd::EndProcess end;
    return end;
}

// Commands of a View menu the class library's resources use.
constexpr CommandId ID_VIEW_TOOLBAR = 59392;
constexpr CommandId ID_VIEW_STATUS_BAR = 59393;

// Searches the menu and all its submenus for an action whose data holds the command id. Separators
// are skipped so their empty data never matches.
bool MenuHolds(const QMenu* menu, CommandId id)
{
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->data().toUInt() == id)
            return true;
        if (action->menu() && MenuHolds(action->menu(), id))
            return true;
    }
    return false;
}

// The broadcast in this process: every suite frame handles the section.
bool BroadcastToFrames(const QString& section)
{
    // Only top-level widgets that are CAppFrameWnd get the call, and the result is always true.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<CAppFrameWnd*>(widget))
            frame->OnSettingChange(section);
    }
    return true;
}

} // namespace

CAppFrameWnd::CAppFrameWnd(QWidget* parent)
    : CFrameWnd(parent)
    , m_touchWatcher(new Registry::ValueWatcher(this))
{
    // Toggling touch mode in this process reaches every suite frame through this broadcast, not
    // only the frame that ran the command.
    CTouchMode::SetBroadcast(&BroadcastToFrames);
    OnCommand(ID_VIEW_TOUCH_MODE, [] { CTouchMode::Toggle(true); });
    OnUpdateCommand(ID_VIEW_TOUCH_MODE, [](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(CTouchMode::IsOn() ? 1 : 0);
    });

    // The user tools; a program without a manager has none.
    OnCommandRange(ID_TOOLS_FIRST, ID_TOOLS_LAST, [this](CommandId id) {
        if (const CUserToolsManager* manager = CUserToolsManager::Get())
            manager->InvokeTool(id, ActiveDocumentPath(), this);
    });
    OnCommand(ID_TOOLS_CUSTOMIZE, [this] { OnCustomizeTools(); });
    // The placeholder only marks where the tools go.
    OnUpdateCommand(ID_TOOLS_PLACEHOLDER, [](CCmdUI& ui) { ui.SetVisible(false); });

    OnCommand(ID_EDIT_LESSONS, [this] { OnEditLessons(); });
    OnCommandRange(ID_LESSON_FIRST, ID_LESSON_LAST,
                   [this](CommandId id) { RunLesson(int(id - ID_EDIT_LESSONS)); });

    // Another program of the suite changed the stored flag.
    for (const auto hive : {Registry::Hive::CurrentUser, Registry::Hive::LocalMachine})
        m_touchWatcher->watch(hive, CTouchMode::KeyPath(), CTouchMode::ValueName());
    connect(m_touchWatcher, &Registry::ValueWatcher::valueChanged, this,
            [this] { OnSettingChange(CTouchMode::ChangedSection()); });
}

CAppFrameWnd::~CAppFrameWnd() = default;

CAppFrameWnd::EndProcess CAppFrameWnd::SetEndProcess(EndProcess end)
{
    // Returns the hook that was installed before, so a test can put it back.
    return std::exchange(endProcess(), std::move(end));
}

void CAppFrameWnd::RestartWithLanguage()
{
    // Any answer but Yes leaves the program running.
    if (AfxMessageBox(IDS_RESTART_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Ending without clean-up would lose the user's changes.
    if (CDocument* document = GetActiveDocument(); document && !document->SaveModified())
        return;
    // The new process gets "/lang" followed by the current language as a decimal number.
    const QStringList arguments{QStringLiteral("/lang"), QString::number(GetLangResourceManager().GetLanguage())};
    if (!RunOwnExecutable(arguments, false))
        return;
    EndProcessNow(1);
}

void EndProcessNow(int exitCode)
{
    // The hook replaces the exit entirely. Without a hook, std::_Exit ends the process without
    // running atexit handlers or static destructors.
    if (endProcess())
        endProcess()(exitCode);
    else
        std::_Exit(exitCode);
}

bool CAppFrameWnd::OnSettingChange(const QString& section)
{
    // The section name is compared without regard to case.
    if (section.compare(CTouchMode::ChangedSection(), Qt::CaseInsensitive) != 0) {
        // "UserInteractionMode" and "ConvertibleSlateMode" would need the
        // system's interaction mode, which cannot be asked here: like any
        // other section, they change nothing.
        return false;
    }
    CTouchMode::Load();
    // Counted only when the section matched, which is the number GetAppliedSettingChanges reports.
    ++m_appliedChanges;
    // Descendants learn of the change first. Then the layout is invalidated and every child's
    // geometry refreshed, so size hints that depend on touch mode are read again.
    SendSettingChangeToDescendants(this, section);
    if (layout())
        layout()->invalidate();
    for (QWidget* child : findChildren<QWidget*>())
        child->updateGeometry();
    update();
    // Refreshes the check mark of the touch-mode command.
    UpdateCommandUI();
    emit settingChanged(section);
    return true;
}

void CAppFrameWnd::ConnectUserMenus()
{
    // Records of earlier rebuilds are dropped, since the menus are walked anew.
    m_userEntries.clear();
    QList<QMenu*> pending;
    for (QAction* action : menuBar()->actions()) {
        if (action->menu())
            pending << action->menu();
    }
    // A breadth-first walk: submenus are queued and checked like top-level popups. Only the popup
    // that directly holds the placeholder or the lessons editor gets the rebuild hook.
    while (!pending.isEmpty()) {
        QMenu* menu = pending.takeFirst();
        for (QAction* action : menu->actions()) {
            if (action->menu()) {
                pending << action->menu();
                continue;
            }
            const CommandId id = action->isSeparator() ? 0 : action->data().toUInt();
            if (id == ID_TOOLS_PLACEHOLDER)
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { RebuildToolsMenu(menu); });
            else if (id == ID_EDIT_LESSONS)
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { RebuildLessonsMenu(menu); });
        }
    }
}

void CAppFrameWnd::RebuildToolsMenu(QMenu* menu)
{
    // The previous rebuild's entries are taken out before anything else, even when the placeholder
    // turns out to be gone.
    for (QAction* entry : m_userEntries.take(menu))
        menu->removeAction(entry);
    QAction* placeholder = FindCommandAction(ID_TOOLS_PLACEHOLDER);
    // The rebuild only applies while this popup still holds the placeholder, which itself stays
    // hidden.
    if (!placeholder || !menu->actions().contains(placeholder))
        return;
    placeholder->setVisible(false);
    const CUserToolsManager* manager = CUserToolsManager::Get();
    if (!manager)
        return;
    const QString document = ActiveDocumentPath();
    QList<QAction*>& entries = m_userEntries[menu];
    for (const auto& tool : manager->GetUserTools()) {
        // Only tools whose command id the manager accepts as a user-tool command get an entry.
        if (!manager->IsUserToolCmd(tool->m_uiCmdId))
            continue;
        QAction* action = CommandAction(tool->m_uiCmdId);
        action->setText(tool->m_strLabel);
        action->setIcon(ToolIcon(*tool, document));
        // Each entry goes in before the placeholder, so the entries keep the manager's order.
        menu->insertAction(placeholder, action);
        entries << action;
    }
}

void CAppFrameWnd::RebuildLessonsMenu(QMenu* menu)
{
    // Everything but the last two items (the separator and the editor) goes.
    m_userEntries.remove(menu);
    QList<QAction*> actions = menu->actions();
    // Keeps the last two items. With five actions, indices 0 to 2 go and 3 and 4 remain.
    // Separators were made by this method and are deleted; command actions come from CommandAction
    // and are only removed.
    for (qsizetype i = 0; i + 2 < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        if (actions[i]->isSeparator())
            actions[i]->deleteLater();
    }
    // New entries go before the first remaining item. A menu left empty gets them appended
    // instead.
    QAction* before = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();

    const QString profileKey = AppProfileKey();
    const QString document = ActiveDocumentPath();
    QList<QAction*>& entries = m_userEntries[menu];
    // Tries at most 33 lessons (25890 − 25857).
    for (int number = 1; number <= int(ID_LESSON_LAST - ID_EDIT_LESSONS); ++number) {
        CLessonInfo lesson(profileKey);
        // The first missing entry, or an empty profile key, ends the list.
        if (profileKey.isEmpty() || !lesson.LoadEntry(number))
            break;
        QAction* action = nullptr;
        if (lesson.IsSeparator()) {
            action = new QAction(menu);
            action->setSeparator(true);
        } else {
            action = CommandAction(ID_EDIT_LESSONS + CommandId(number));
            action->setText(lesson.m_strTitle);
            // A lesson counts as open when its command, expanded for the document, names that same
            // document, compared without regard to case.
            const bool open = !document.isEmpty()
                              && lesson.ExpandedCommand(document).compare(document, Qt::CaseInsensitive) == 0;
            // Only the open lesson is checkable, so no other entry carries a mark.
            action->setCheckable(open);
            action->setChecked(open);
        }
        menu->insertAction(before, action);
        entries << action;
    }
}

bool CAppFrameWnd::RunLesson(int number)
{
    const QString profileKey = AppProfileKey();
    CLessonInfo lesson(profileKey);
    if (profileKey.isEmpty() || !lesson.LoadEntry(number))
        return false;
    // The callback opens a file through the application object. It yields false when there is none
    // or when opening fails.
    return lesson.Execute(ActiveDocumentPath(), [](const QString& path) {
        CWinApp* app = AfxGetApp();
        return app && app->OpenDocumentFile(path) != nullptr;
    });
}

void CAppFrameWnd::OnCustomizeTools()
{
    CUserToolsManager* manager = CUserToolsManager::Get();
    if (!manager)
        return;
    CMFCToolsDialog dialog(*manager, this);
    // Cancel leaves the stored list as it was.
    if (dialog.DoModal() != IDOK)
        manager->LoadState();
}

void CAppFrameWnd::OnEditLessons()
{
    CLessonDlg dialog(AppProfileKey(), this);
    dialog.DoModal();
}

void CAppFrameWnd::OnMenuBarLoaded()
{
    QMenuBar* bar = menuBar();
    QList<QMenu*> popups;
    for (QAction* action : bar->actions()) {
        if (action->menu())
            popups << action->menu();
    }
    // Checks the top-level popups, searching each one's submenus as well.
    const auto holds = [&](CommandId id) {
        return std::any_of(popups.cbegin(), popups.cend(), [id](const QMenu* m) { return MenuHolds(m, id); });
    };

    if (!holds(ID_VIEW_TOUCH_MODE)) {
        QMenu* view = nullptr;
        // The loop does not break, so the last popup holding a toolbar or status-bar command
        // becomes the View menu.
        for (QMenu* popup : std::as_const(popups)) {
            if (MenuHolds(popup, ID_VIEW_TOOLBAR) || MenuHolds(popup, ID_VIEW_STATUS_BAR))
                view = popup;
        }
        if (!view) {
            view = BuildMenu({}, bar);
            view->setTitle(LoadResourceString(IDS_VIEW_MENU, QStringLiteral("&View")));
            // Before the user's menus (Tools, Lessons), else before the Help
            // menu, which comes last.
            QAction* before = popups.isEmpty() ? nullptr : popups.constLast()->menuAction();
            for (qsizetype i = popups.size() - 2; i >= 1; --i) {
                if (MenuHolds(popups[i], ID_TOOLS_CUSTOMIZE) || MenuHolds(popups[i], ID_EDIT_LESSONS))
                    before = popups[i]->menuAction();
            }
            // With fewer than two popups, the View menu is appended at the end.
            bar->insertMenu(popups.size() >= 2 ? before : nullptr, view);
        } else {
            // A separator keeps the touch entry apart from the existing View items.
            view->addSeparator();
        }
        QAction* touch = CommandAction(ID_VIEW_TOUCH_MODE);
        touch->setText(LoadResourceString(IDS_TOUCH_MODE, QStringLiteral("&Touch Mode")));
        touch->setCheckable(true);
        view->addAction(touch);
    }

    // Help Topics goes first in the last popup. A separator follows it only when that popup
    // already had items.
    if (!holds(ID_HELP_FINDER) && !popups.isEmpty()) {
        QMenu* help = popups.constLast();
        QAction* topics = CommandAction(ID_HELP_FINDER);
        topics->setText(LoadResourceString(IDS_HELP_TOPICS, QStringLiteral("&Help Topics")));
        QAction* first = help->actions().isEmpty() ? nullptr : help->actions().constFirst();
        help->insertAction(first, topics);
        if (first)
            help->insertSeparator(first);
    }

    // Runs last, so the walk sees the menus and entries added above.
    ConnectUserMenus();
}
