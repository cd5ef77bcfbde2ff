/*
 * Holds the reporter's document: it opens a configuration, follows the content tree's selection
 * and reads the learners' results, at once for a small installation and otherwise through a
 * background CLearnerLoader that a timer polls. Opening runs OnOpenDocument or
 * LoadInitialConfiguration, then openWithBusyDialog, then StartReading; OnOpenDocument,
 * DeleteContents and StartReading stop any running read first. While reading, m_waitingFor lists
 * the unread learners of the shown table, which the loader reads first; PollRead moves finished
 * summaries into the document and refreshes the views, and finishRead retries a failed read or
 * ends it.
 */
#include "reporter/the_doc.h"

#include "controls/widgets/wait_animation.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/process_start.h"
#include "model/config/config_path.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "reporter/content_pane.h"
#include "reporter/core/learner_loader.h"
#include "reporter/core/result_table.h"
#include "reporter/main_frame.h"
#include "reporter/reporter_ids.h"
#include "framework/widgets/wait_cursor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kSettings = QStringLiteral("Settings");
const QString kConfigFile = QStringLiteral("ConfigFile");
// How often the read's results are taken while it runs, and how often at
// most the shown table is rebuilt for learners that came in.
constexpr int kPollMs = 100;
constexpr int kRebuildMs = 500;
// Installations up to this many learners are read before the lists show.
constexpr int kReadAtOnce = 100;

} // namespace

void RegisterReporterBusyDialog()
{
    RegisterWaitTemplate(IDD_BUSY, [](QDialog& dialog) {
        auto* layout = new QVBoxLayout(&dialog);
        auto* text = new QLabel(&dialog);
        text->setObjectName(CDialog::ObjectNameOf(0xFFFF));
        layout->addWidget(text);
        auto* progress = new QProgressBar(&dialog);
        progress->setObjectName(CDialog::ObjectNameOf(CWaitAnimation::IDC_PROGRESS));
        layout->addWidget(progress);
    });
}

// The two content-mode commands are always enabled and checked from IsCourseMode, so exactly one
// of them carries the check.
CTheDoc::CTheDoc()
{
    OnCommand(ID_SHOW_COURSES, [this] { SetContentMode(true); });
    OnCommand(ID_SHOW_EXAMS, [this] { SetContentMode(false); });
    OnUpdateCommand(ID_SHOW_COURSES, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(IsCourseMode());
    });
    OnUpdateCommand(ID_SHOW_EXAMS, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(!IsCourseMode());
    });
    OnCommand(ID_START_DUZEDORIVU, [this] { StartDuzedorivu(); });
}

CTheDoc::~CTheDoc()
{
    // The frame may be gone already: only the loader's threads are ended.
    m_loader.reset();
}

CMainFrame* CTheDoc::frame() const
{
    return AfxGetApp() ? qobject_cast<CMainFrame*>(AfxGetApp()->GetMainWnd()) : nullptr;
}

void CTheDoc::ReportMessage(uint32_t id, const QString& text)
{
    (void)id;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool CTheDoc::AskStoreRetry(const QString& text)
{
    return AfxMessageBox(text, MB_RETRYCANCEL | MB_ICONEXCLAMATION) == IDRETRY;
}

bool CTheDoc::OnNewDocument()
{
    DeleteContents();
    return true;
}

void CTheDoc::DeleteContents()
{
    // The read stops before the data is cleared, so no loader fills cleared contents.
    stopRead();
    m_selection = TreeSelection();
    CReporterData::DeleteContents();
}

bool CTheDoc::openWithBusyDialog(const QString& path)
{
    if (path.isEmpty())
        return false;
    CWaitCursor cursor;
    // The busy dialog and wait cursor are scope objects that last until OpenConfiguration returns.
    CWaitAnimation busy(IDD_BUSY, 0, frame());
    busy.Pump();
    // The learners are read afterwards, in the background (StartReading).
    return OpenConfiguration(path);
}

bool CTheDoc::OnOpenDocument(const QString& path)
{
    stopRead();
    // The path is set before loading and cleared on failure, together with the contents.
    SetConfigPath(path);
    m_selection = TreeSelection();
    const bool loaded = openWithBusyDialog(path);
    if (loaded) {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(kSettings, kConfigFile, path);
    } else {
        SetConfigPath(QString());
        DeleteContents();
    }
    // A new configuration starts as the program does: with courses.
    SetCourseMode(true);
    // Views and tree are refreshed on both outcomes, so after a failure they show the empty
    // document; the read starts only after the tree is filled.
    UpdateAllViews(nullptr, HINT_RELOADED);
    if (CMainFrame* main = frame()) {
        main->EndReadProgress();
        main->FillContent(true);
    }
    if (loaded)
        StartReading();
    return loaded;
}

void CTheDoc::LoadInitialConfiguration()
{
    // The path from GetTessalyConfigPath comes first and the one stored by an earlier open is the
    // fallback; an empty path makes openWithBusyDialog fail at once.
    QString path = GetTessalyConfigPath();
    if (path.isEmpty() && AfxGetApp())
        path = AfxGetApp()->GetProfileString(kSettings, kConfigFile);
    if (openWithBusyDialog(path)) {
        SetConfigPath(path);
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(kSettings, kConfigFile, path);
        SetPathName(path, true);
        StartReading();
    } else {
        SetConfigPath(QString());
    }
}

void CTheDoc::SetContentMode(bool courses)
{
    SetCourseMode(courses);
    if (CMainFrame* main = frame())
        main->FillContent(courses);
    UpdateAllViews(nullptr, HINT_RELOADED);
}

void CTheDoc::OnSelectionChanged(CTouchTreeModel* tree, CTouchTreeItem* item)
{
    m_selection = TreeSelection();
    if (item) {
        // The parent's data is kept because shownUsers takes a selected course's or exam's
        // learners from its parent group.
        m_selection.valid = true;
        m_selection.kind = item->m_kind;
        m_selection.data = item->m_data;
        if (CTouchTreeItem* parent = tree ? tree->GetParentItem(item) : nullptr)
            m_selection.parentData = parent->m_data;
    }
    // A null item becomes -1, so, like any kind other than user, course or exam, it clears both
    // the current user and content.
    switch (item ? item->m_kind : -1) {
    case ContentItem::User:
        SetCurrentUser(static_cast<CUser*>(item->m_data));
        break;
    case ContentItem::Course:
    case ContentItem::Exam:
        SetCurrentContent(static_cast<CContent*>(item->m_data));
        break;
    default:
        SetCurrentUser(nullptr);
        SetCurrentContent(nullptr);
        break;
    }
    if (m_loader) {
        // The learners of the new table come before the others.
        m_waitingFor = UnreadOf(shownUsers());
        m_loader->Prioritize(m_waitingFor);
    }
    // Every selection change brings the frame back to the Summary List before the views refresh.
    if (CMainFrame* main = frame())
        main->SwitchView(ID_VIEW_SUMMARY_LIST);
    CWaitCursor cursor;
    UpdateAllViews(nullptr, HINT_SELECTION);
}

QList<CUser*> CTheDoc::shownUsers() const
{
    QList<CUser*> users;
    // Without a valid selection, or for any kind not handled below, no learners are shown.
    if (!m_selection.valid)
        return users;
    switch (m_selection.kind) {
    case ContentItem::UsersHeading:
        if (const auto* group = static_cast<const CUserGroup*>(m_selection.data))
            GetGroupUsers(users, group->m_strName);
        break;
    case ContentItem::User:
        users.append(static_cast<CUser*>(m_selection.data));
        break;
    case ContentItem::Course:
    case ContentItem::Exam:
        if (const auto* group = static_cast<const CUserGroup*>(m_selection.parentData))
            GetGroupUsers(users, group->m_strName);
        break;
    default:
        break;
    }
    return users;
}

void CTheDoc::StartReading()
{
    stopRead();
    if (CMainFrame* main = frame())
        main->EndReadProgress();
    LearnerStore store;
    // An SQL store that did not open said so; its learners stay not read.
    if (!GetLearnerStore(store) || NotReadCount() == 0)
        return;
    // A few learners are read at once, before the window shows them: a
    // thread and a progress bar would take longer than the read.
    if (NotReadCount() <= kReadAtOnce) {
        CWaitCursor cursor;
        ReadLearners();
        if (CMainFrame* main = frame())
            main->GetContentPane()->UpdateUserImages(*this);
        return;
    }
    // Past kReadAtOnce unread learners the loader reads in the background, the shown table's
    // first; e.g. 250 unread of 400 users makes the bar start at 150 of 400.
    m_loader = std::make_unique<CLearnerLoader>(store, LearnerJobs());
    SetReading(true);
    m_waitingFor = UnreadOf(shownUsers());
    m_loader->Start(UnreadLearners(m_waitingFor));
    // The timer is made once and reused by later reads; with itself as the connection's context,
    // it stops calling PollRead once destroyed.
    if (!m_poll) {
        m_poll = std::make_unique<QTimer>();
        m_poll->setInterval(kPollMs);
        QObject::connect(m_poll.get(), &QTimer::timeout, m_poll.get(), [this] { PollRead(); });
    }
    m_poll->start();
    // The first refresh waits kRebuildMs from the start unless every learner waited for has
    // already come in.
    m_sinceRebuild.start();
    if (CMainFrame* main = frame())
        main->ShowReadProgress(Users().GetSize() - NotReadCount(), Users().GetSize());
}

void CTheDoc::PollRead()
{
    if (!m_loader)
        return;
    // Whether the loader was done before its last results are taken.
    const bool ended = m_loader->GetState() != CLearnerLoader::State::Running;
    bool shownCame = false;
    for (LearnerSummary& summary : m_loader->TakeRead()) {
        // A summary the shown table was waiting for leaves m_waitingFor; every summary goes into
        // the document.
        const auto it = std::find(m_waitingFor.begin(), m_waitingFor.end(), summary.index);
        if (it != m_waitingFor.end()) {
            m_waitingFor.erase(it);
            shownCame = true;
        }
        AcceptLearner(std::move(summary));
    }
    if (CMainFrame* main = frame())
        main->ShowReadProgress(Users().GetSize() - NotReadCount(), Users().GetSize());
    // Since ended was read before TakeRead, results that came in between are taken by finishRead,
    // not lost.
    if (ended) {
        finishRead();
        return;
    }
    // Views refresh only when a learner of the shown table came in: at once when the last one did,
    // else at most every kRebuildMs; e.g. arrivals at 100, 200 and 600 ms after a refresh redraw
    // only at 600.
    if (shownCame && (m_waitingFor.empty() || m_sinceRebuild.elapsed() >= kRebuildMs)) {
        m_sinceRebuild.restart();
        UpdateAllViews(nullptr, HINT_LEARNERS_READ);
    }
}

void CTheDoc::finishRead()
{
    if (m_poll)
        m_poll->stop();
    // Results that came in after PollRead's last take are accepted before the loader is dropped.
    for (LearnerSummary& summary : m_loader->TakeRead())
        AcceptLearner(std::move(summary));
    ReportStoreMessages(m_loader->TakeMessages());
    // A failed read may be retried: the same loader restarts with the shown table's learners still
    // unread, and polling resumes; otherwise the loader is released and reading ends.
    if (m_loader->GetState() == CLearnerLoader::State::Failed
        && AskStoreRetry(StoreFailureText(m_loader->Store(), m_loader->FailureReason()))) {
        m_waitingFor = UnreadOf(shownUsers());
        m_loader->Start(UnreadLearners(m_waitingFor));
        m_poll->start();
        return;
    }
    m_loader.reset();
    SetReading(false);
    if (CMainFrame* main = frame()) {
        main->EndReadProgress();
        main->GetContentPane()->UpdateUserImages(*this);
    }
    // The totals, and every learner not read marked so.
    UpdateAllViews(nullptr, HINT_LEARNERS_READ);
}

// Only signals the loader; PollRead then sees it is no longer running, and finishRead tidies up.
void CTheDoc::CancelRead()
{
    if (m_loader)
        m_loader->Cancel();
}

void CTheDoc::WaitForRead()
{
    // Runs events and polling by hand until finishRead releases the loader, sleeping 5 ms between
    // rounds; a retried read keeps the loop going.
    while (m_loader) {
        QCoreApplication::processEvents();
        PollRead();
        if (m_loader)
            QThread::msleep(5);
    }
}

void CTheDoc::stopRead()
{
    if (m_poll)
        m_poll->stop();
    // Unlike finishRead, this waits for the loader's threads and drops its results untaken, so
    // those learners stay not read.
    if (m_loader) {
        m_loader->Cancel();
        m_loader->Wait();
        m_loader.reset();
    }
    SetReading(false);
    m_waitingFor.clear();
}

void CTheDoc::StartDuzedorivu()
{
    // The program is looked for beside this executable; with a current course or exam, /lang, the
    // language number and that content's database path follow.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/Duzedorivu");
    QStringList command{program};
    if (CContent* content = GetCurrentContent()) {
        command << QStringLiteral("/lang") << QString::number(GetLangResourceManager().GetLanguage())
                << content->GetDatabasePath();
    }
    // The program path fills %1 of the message.
    if (!StartProcess(command, false)) {
        ReportMessage(IDS_NO_DUZEDORIVU,
                      LoadResourceString(IDS_NO_DUZEDORIVU,
                                         QStringLiteral("Duzedorivu could not be started: %1 is not installed."))
                          .arg(program));
    }
}
