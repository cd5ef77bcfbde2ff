/*
 * Runs the Editor's start-up as twelve numbered steps. Each step goes on, ends the start by
 * opening a document, or fails it. Step 3 records the startup mode and the first recent entry, and
 * step 9 records the command line; steps 11 and 12 act on both. Customize edits the same options,
 * shows the source editor's page through the functions set in the constructor, and keeps the
 * options in the profile.
 */
#include "editor/the_app.h"

#include "controls/dialogs/multi_page_dlg.h"
#include "controls/widgets/color_control.h"
#include "editor/application_ppg.h"
#include "editor/course/recent_projects.h"
#include "editor/course/save_option.h"
#include "editor/css/ui/style_table.h"
#include "editor/editor_busy_dialogs.h"
#include "editor/customize_editor.h"
#include "editor/editor_ids.h"
#include "editor/main_frame.h"
#include "editor/page_views_setup.h"
#include "editor/design/ui/size_unit_control.h"
#include "editor/view_tab_html.h"
#include "editor/the_doc.h"
#include "editor/view_source.h"
#include "framework/core/command_line_info.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/recent_file_list.h"
#include "platform/classlib/view.h"

#include <QFileInfo>

#include <algorithm>

namespace {
// The profile section and keys that hold the startup mode and the save option.
const QString kSettings = QStringLiteral("Settings");
const QString kStartup = QStringLiteral("Startup");
const QString kSaveOption = QStringLiteral("SaveOption");
} // namespace

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Editor"))
{
    GetStyleTable(); // the page design's style table lives from the start
    OnCommand(ID_CUSTOMIZE, [this] { OnCustomize(); });
    // The editor page is made and filled from the source view's options, and after OK it is
    // applied back. The static_cast relies on the page being the one make built.
    SetEditorCustomizePage({[](QWidget* parent) -> std::unique_ptr<CDialog> {
                                auto page = std::make_unique<CCustomizeEditor>(parent);
                                CViewSource::FillProgramOptions(*page);
                                return page;
                            },
                            [](CDialog& page) {
                                CViewSource::ApplyProgramOptions(static_cast<CCustomizeEditor&>(page));
                            }});
}

CTheApp::~CTheApp() = default;

CTheApp* GetTheApp()
{
    // Null when there is no application object or when it is not a CTheApp.
    return dynamic_cast<CTheApp*>(AfxGetApp());
}

bool CTheApp::InitInstance()
{
    // Started ends the start with success and Failed ends it with failure. Later steps then do not
    // run.
    for (int step = 1; step <= kStartSteps; ++step) {
        switch (RunStartStep(step)) {
        case StartResult::Continue: break;
        case StartResult::Started: return true;
        case StartResult::Failed: return false;
        }
    }
    return true;
}

CTheApp::StartResult CTheApp::RunStartStep(int step)
{
    switch (step) {
    case 1: // profile, language, recent files, locale, user tools
        // Later steps read the profile and the recent list, which this base start sets up.
        return CWinAppEx::InitInstance() ? StartResult::Continue : StartResult::Failed;
    case 2: // the custom controls that dialog forms name
        RegisterColorControlClass();
        RegisterHtmlColorControlClass();
        RegisterSizeUnitControlClass();
        RegisterEditorBusyDialogs();
        return StartResult::Continue;
    case 3:
        ReadOptions();
        return StartResult::Continue;
    case 4: // there is no OLE to start
        return StartResult::Continue;
    case 5: {
        const QString folder = m_templates.GetFolder();
        // Without a templates folder or a loadable format file, the start stops after a warning.
        if (folder.isEmpty() || !m_formatter.LoadFormatFile(folder)) {
            AfxMessageBox(IDS_TEMPLATES_QA_MISSING, MB_OK | MB_ICONEXCLAMATION);
            return StartResult::Failed;
        }
        return StartResult::Continue;
    }
    case 6: // the shared start made the user-tools manager already
        EnableUserTools(12001, 12002, 12050);
        return StartResult::Continue;
    case 7: {
        // The page views take the place of the plain view.
        auto docTemplate = std::make_unique<CSingleDocTemplate>(
            [] { return std::make_unique<CTheDoc>(); }, [this] { return new CMainFrame(GetTheDoc()); },
            [this](CFrameWnd* owner) -> CView* {
                return CreatePageViews(static_cast<CMainFrame*>(owner), GetTheDoc(), m_startPagePath);
            });
        // Fields 3 and 4 of the newline-separated string give the filter and the extension, with
        // defaults for missing fields. The defaults give "Manifest-files (*.xml)" and "xml".
        const QStringList fields = LoadResourceString(IDR_EDITOR_DOCUMENT).split(QLatin1Char('\n'));
        const QString filterName = fields.value(3, QStringLiteral("Manifest-files"));
        QString extension = fields.value(4, QStringLiteral(".xml"));
        if (extension.startsWith(QLatin1Char('.')))
            extension.remove(0, 1);
        docTemplate->SetFileType(QStringLiteral("%1 (*.%2)").arg(filterName, extension), extension);
        AddDocTemplate(std::move(docTemplate));
        return StartResult::Continue;
    }
    case 8: // tool tips are the toolkit's own
        return StartResult::Continue;
    case 9: {
        CCommandLineInfo info;
        info.Parse(GetArguments());
        m_shellCommand = info.m_nShellCommand;
        m_commandLineFile = info.m_strFileName;
        return StartResult::Continue;
    }
    case 10:
        // An empty document and the main window exist before steps 11 and 12 open a project.
        return OpenDocumentFile(QString()) && GetMainWnd() ? StartResult::Continue : StartResult::Failed;
    case 11:
        return openRecentProject();
    case 12:
        return processShellCommand();
    default:
        return StartResult::Continue;
    }
}

CTheApp::StartResult CTheApp::openRecentProject()
{
    // A command-line file, or a mode other than 0, leaves the start to step 12.
    const bool fromCommandLine = !m_commandLineFile.isEmpty();
    const int32_t mode = m_startupMode;
    // Only the start reads the mode; later it stands for the start page.
    m_startupMode = 1;
    if (fromCommandLine || mode != 0)
        return StartResult::Continue;
    // The entry that was first when the program started: the start page,
    // shown meanwhile, may already have dropped it from the list.
    const QString path = m_firstRecentAtStart;
    if (path.isEmpty())
        return StartResult::Continue;
    // A recent project that opens ends the start. One that fails leaves the recent list, and step
    // 12 then opens an empty document.
    if (OpenDocumentFile(path))
        return StartResult::Started;
    if (CRecentFileList* recent = GetRecentFileList()) {
        const int index = int(recent->files().indexOf(path));
        if (index >= 0) {
            recent->Remove(index);
            recent->WriteList(*this);
        }
    }
    return StartResult::Continue;
}

CTheApp::StartResult CTheApp::processShellCommand()
{
    // Either branch ends the start: Started on a successful open, Failed otherwise.
    if (m_shellCommand == CCommandLineInfo::FileOpen && !m_commandLineFile.isEmpty())
        return OpenDocumentFile(m_commandLineFile) ? StartResult::Started : StartResult::Failed;
    return OpenDocumentFile(QString()) ? StartResult::Started : StartResult::Failed;
}

void CTheApp::ReadOptions()
{
    // Missing entries give mode 1, the start page, and SaveOptionEnquire.
    m_startupMode = GetProfileInt(kSettings, kStartup, 1);
    SetSaveOption(GetProfileInt(kSettings, kSaveOption, SaveOptionEnquire));
    m_startPagePath = m_templates.FindFile(QStringLiteral("Start.html"));
    const CRecentFileList* recent = GetRecentFileList();
    // Read now, before the start page can change the recent list; empty when there is no list or
    // no entry.
    m_firstRecentAtStart = recent && recent->count() > 0 ? (*recent)[0] : QString();
}

void CTheApp::WriteOptions(int32_t startupMode, int32_t saveOption)
{
    m_startupMode = startupMode;
    SetSaveOption(saveOption);
    WriteProfileInt(kSettings, kStartup, startupMode);
    // The profile gets whatever SetSaveOption kept, not the raw argument.
    WriteProfileInt(kSettings, kSaveOption, GetSaveOption());
}

QString CTheApp::GetStartPageUrl() const
{
    return m_startPagePath.isEmpty() ? QStringLiteral("about:blank") : m_startPagePath;
}

QStringList CTheApp::GetRecentProjects()
{
    QStringList titles;
    CRecentFileList* recent = GetRecentFileList();
    if (!recent)
        return titles;
    bool removed = false;
    // An empty entry ends the scan. A stale entry is removed without advancing i, so with entries
    // A, B and C where B is stale, the titles are A and C.
    for (int i = 0; i < recent->count();) {
        const QString entry = (*recent)[i];
        if (entry.isEmpty())
            break;
        if (const std::optional<QString> title = RecentProjectTitle(entry)) {
            titles << *title;
            ++i;
        } else {
            recent->Remove(i); // the next entry moves up and is still visited
            removed = true;
        }
    }
    if (removed)
        recent->WriteList(*this);
    return titles;
}

void CTheApp::OnCustomize()
{
    CMultiPageTreeDlg dialog(IDD_CUSTOMIZE, GetMainWnd());
    CApplicationPPg application(&dialog);
    application.m_startupMode = m_startupMode;
    application.m_saveOption = GetSaveOption();
    // Each page under a top node and a child node of its own.
    dialog.AddPage(&application, IDS_CUSTOMIZE_APPLICATION);
    dialog.AddPage(&application, IDS_CUSTOMIZE_GENERAL, &application);
    // No editor page appears when no make function is set or when it returns null.
    std::unique_ptr<CDialog> editor = m_editorPage.make ? m_editorPage.make(&dialog) : nullptr;
    if (editor) {
        dialog.AddPage(editor.get(), IDS_CUSTOMIZE_EDITOR);
        dialog.AddPage(editor.get(), IDS_CUSTOMIZE_HTML, editor.get());
    }
    // A remembered index beyond the current page count falls back to 0, as happens when the editor
    // page is absent.
    dialog.SetInitialPage(m_customizePage < dialog.GetPageCount() ? m_customizePage : 0);
    if (dialog.DoModal() != IDOK)
        return;
    WriteOptions(application.m_startupMode, application.m_saveOption);
    if (editor && m_editorPage.apply)
        m_editorPage.apply(*editor);
    // A negative current index is stored as 0.
    m_customizePage = std::max(dialog.GetCurrentIndex(), 0);
}

CTheDoc* CTheApp::GetTheDoc() const
{
    // Null before a template exists or when its document is not a CTheDoc.
    return GetDocTemplate() ? dynamic_cast<CTheDoc*>(GetDocTemplate()->GetDocument()) : nullptr;
}
