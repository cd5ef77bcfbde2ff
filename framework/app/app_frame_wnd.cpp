#include "framework/app/app_frame_wnd.h"

#include "framework/app/app_ids.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/system_utilities.h"
#include "framework/core/touch_mode.h"
#include "framework/widgets/setting_change_event.h"
#include "platform/classlib/document.h"
#include "platform/classlib/message_box.h"
#include "platform/registry/registry_watcher.h"

#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include <cstdlib>

namespace {

CAppFrameWnd::EndProcess& endProcess()
{
    static CAppFrameWnd::EndProcess end;
    return end;
}

// Commands of a View menu the class library's resources use.
constexpr CommandId ID_VIEW_TOOLBAR = 59392;
constexpr CommandId ID_VIEW_STATUS_BAR = 59393;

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
    CTouchMode::SetBroadcast(&BroadcastToFrames);
    OnCommand(ID_VIEW_TOUCH_MODE, [] { CTouchMode::Toggle(true); });
    OnUpdateCommand(ID_VIEW_TOUCH_MODE, [](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(CTouchMode::IsOn() ? 1 : 0);
    });

    // Another program of the suite changed the stored flag.
    for (const auto hive : {Registry::Hive::CurrentUser, Registry::Hive::LocalMachine})
        m_touchWatcher->watch(hive, CTouchMode::KeyPath(), CTouchMode::ValueName());
    connect(m_touchWatcher, &Registry::ValueWatcher::valueChanged, this,
            [this] { OnSettingChange(CTouchMode::ChangedSection()); });
}

CAppFrameWnd::~CAppFrameWnd() = default;

CAppFrameWnd::EndProcess CAppFrameWnd::SetEndProcess(EndProcess end)
{
    return std::exchange(endProcess(), std::move(end));
}

void CAppFrameWnd::RestartWithLanguage()
{
    if (AfxMessageBox(IDS_RESTART_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Ending without clean-up would lose the user's changes.
    if (CDocument* document = GetActiveDocument(); document && !document->SaveModified())
        return;
    const QStringList arguments{QStringLiteral("/lang"), QString::number(GetLangResourceManager().GetLanguage())};
    if (!RunOwnExecutable(arguments, false))
        return;
    if (endProcess())
        endProcess()(1);
    else
        std::_Exit(1);
}

bool CAppFrameWnd::OnSettingChange(const QString& section)
{
    if (section.compare(CTouchMode::ChangedSection(), Qt::CaseInsensitive) != 0) {
        // "UserInteractionMode" and "ConvertibleSlateMode" would need the
        // system's interaction mode, which cannot be asked here: like any
        // other section, they change nothing.
        return false;
    }
    CTouchMode::Load();
    ++m_appliedChanges;
    SendSettingChangeToDescendants(this, section);
    if (layout())
        layout()->invalidate();
    for (QWidget* child : findChildren<QWidget*>())
        child->updateGeometry();
    update();
    UpdateCommandUI();
    emit settingChanged(section);
    return true;
}

void CAppFrameWnd::OnMenuBarLoaded()
{
    QMenuBar* bar = menuBar();
    QList<QMenu*> popups;
    for (QAction* action : bar->actions()) {
        if (action->menu())
            popups << action->menu();
    }
    const auto holds = [&](CommandId id) {
        return std::any_of(popups.cbegin(), popups.cend(), [id](const QMenu* m) { return MenuHolds(m, id); });
    };

    if (!holds(ID_VIEW_TOUCH_MODE)) {
        QMenu* view = nullptr;
        for (QMenu* popup : std::as_const(popups)) {
            if (MenuHolds(popup, ID_VIEW_TOOLBAR) || MenuHolds(popup, ID_VIEW_STATUS_BAR))
                view = popup;
        }
        if (!view) {
            view = BuildMenu({}, bar);
            view->setTitle(LoadResourceString(IDS_VIEW_MENU, QStringLiteral("&View")));
            // Before the Help menu, which comes last.
            QAction* before = popups.isEmpty() ? nullptr : popups.constLast()->menuAction();
            bar->insertMenu(popups.size() >= 2 ? before : nullptr, view);
        } else {
            view->addSeparator();
        }
        QAction* touch = CommandAction(ID_VIEW_TOUCH_MODE);
        touch->setText(LoadResourceString(IDS_TOUCH_MODE, QStringLiteral("&Touch Mode")));
        touch->setCheckable(true);
        view->addAction(touch);
    }

    if (!holds(ID_HELP_FINDER) && !popups.isEmpty()) {
        QMenu* help = popups.constLast();
        QAction* topics = CommandAction(ID_HELP_FINDER);
        topics->setText(LoadResourceString(IDS_HELP_TOPICS, QStringLiteral("&Help Topics")));
        QAction* first = help->actions().isEmpty() ? nullptr : help->actions().constFirst();
        help->insertAction(first, topics);
        if (first)
            help->insertSeparator(first);
    }
}
