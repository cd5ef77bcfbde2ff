#include "reporter/the_doc.h"

#include "controls/widgets/wait_animation.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/process_start.h"
#include "model/config/config_path.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "reporter/core/result_table.h"
#include "reporter/main_frame.h"
#include "reporter/reporter_ids.h"
#include "reporter/wait_cursor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
const QString kSettings = QStringLiteral("Settings");
const QString kConfigFile = QStringLiteral("ConfigFile");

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

CTheDoc::~CTheDoc() = default;

CMainFrame* CTheDoc::frame() const
{
    return AfxGetApp() ? qobject_cast<CMainFrame*>(AfxGetApp()->GetMainWnd()) : nullptr;
}

void CTheDoc::ReportMessage(uint32_t id, const QString& text)
{
    (void)id;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool CTheDoc::OnNewDocument()
{
    DeleteContents();
    return true;
}

void CTheDoc::DeleteContents()
{
    m_selection = TreeSelection();
    CReporterData::DeleteContents();
}

bool CTheDoc::loadWithBusyDialog(const QString& path)
{
    if (path.isEmpty())
        return false;
    CWaitCursor cursor;
    CWaitAnimation busy(IDD_BUSY, 0, frame());
    QElapsedTimer sincePump;
    sincePump.start();
    // The dialog lives on this thread: it moves while the load lets events
    // run, at most every 50 ms between learners.
    return LoadConfiguration(path, [&] {
        if (sincePump.elapsed() >= 50) {
            busy.Pump();
            sincePump.restart();
        }
    });
}

bool CTheDoc::OnOpenDocument(const QString& path)
{
    SetConfigPath(path);
    m_selection = TreeSelection();
    const bool loaded = loadWithBusyDialog(path);
    if (loaded) {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(kSettings, kConfigFile, path);
    } else {
        SetConfigPath(QString());
        DeleteContents();
    }
    // A new configuration starts as the program does: with courses.
    SetCourseMode(true);
    UpdateAllViews(nullptr, HINT_RELOADED);
    if (CMainFrame* main = frame())
        main->FillContent(true);
    return loaded;
}

void CTheDoc::LoadInitialConfiguration()
{
    QString path = GetTessalyConfigPath();
    if (path.isEmpty() && AfxGetApp())
        path = AfxGetApp()->GetProfileString(kSettings, kConfigFile);
    if (loadWithBusyDialog(path)) {
        SetConfigPath(path);
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(kSettings, kConfigFile, path);
        SetPathName(path, true);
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
        m_selection.valid = true;
        m_selection.kind = item->m_kind;
        m_selection.data = item->m_data;
        if (CTouchTreeItem* parent = tree ? tree->GetParentItem(item) : nullptr)
            m_selection.parentData = parent->m_data;
    }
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
    if (CMainFrame* main = frame())
        main->SwitchView(ID_VIEW_SUMMARY_LIST);
    CWaitCursor cursor;
    UpdateAllViews(nullptr, HINT_SELECTION);
}

void CTheDoc::StartDuzedorivu()
{
    QStringList command{QCoreApplication::applicationDirPath() + QStringLiteral("/Duzedorivu")};
    if (CContent* content = GetCurrentContent()) {
        command << QStringLiteral("/lang") << QString::number(GetLangResourceManager().GetLanguage())
                << content->GetDatabasePath();
    }
    StartProcess(command, false);
}
