#include "quizmint/the_app.h"

#include "framework/app/machine_profile.h"
#include "framework/core/command_line_info.h"
#include "framework/core/system_utilities.h"
#include "framework/xml/xml_helpers.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/message_box.h"
#include "quizmint/main_frame.h"
#include "quizmint/quizmint_ids.h"
#include "quizmint/the_doc.h"
#include "quizmint/view_list_qa.h"

namespace {
const QString kConfigFile = QStringLiteral("Duzedorivu.config");
} // namespace

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Quizmint"))
{
}

CTheApp::~CTheApp() = default;

CTheApp* GetTheApp()
{
    return dynamic_cast<CTheApp*>(AfxGetApp());
}

bool CTheApp::InitInstance()
{
    // 1. The shared start: profile, language, recent files, user tools.
    if (!CWinAppEx::InitInstance())
        return false;

    // 2. There is no OLE to start.

    // 3. The formatter of every preview and exam, from the templates folder.
    const QString templates = m_config.GetFolder();
    if (templates.isEmpty() || !m_formatter.LoadFormatFile(templates)) {
        AfxMessageBox(IDS_TEMPLATES_MISSING, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    // 4. One template: the project document, the frame with its panes and
    //    the exam list.
    auto docTemplate = std::make_unique<CSingleDocTemplate>(
        [this] {
            auto document = std::make_unique<CTheDoc>();
            document->SetPoolFolderSource([this] { return GetPoolFolder(); });
            return document;
        },
        [this]() -> CFrameWnd* {
            auto* frame = new CMainFrame;
            if (!frame->Create(m_formatter, [this] { return GetDuzedorivuConfig().Document(); })) {
                delete frame;
                return nullptr;
            }
            return frame;
        },
        [](CFrameWnd* owner) -> CView* {
            auto* view = new CViewListQA(owner);
            static_cast<CMainFrame*>(owner)->SetMainView(view);
            return view;
        });
    docTemplate->SetFileType(CTheDoc::FileFilter(), QStringLiteral("qmproj"));
    AddDocTemplate(std::move(docTemplate));

    // 5. Tool tips are the toolkit's own.

    // 6. The command line knows only the shared switches and a project.
    CCommandLineInfo info;
    info.Parse(GetArguments());
    if (!OpenDocumentFile(info.m_strFileName) || !GetMainWnd())
        return false;

    // 7. The window is shown by the template.
    GetMainWnd()->update();
    return true;
}

int CTheApp::ExitInstance()
{
    m_config = CTemplates();
    m_database.document = XmlDocument();
    return CWinAppEx::ExitInstance();
}

CTemplates& CTheApp::GetDuzedorivuConfig()
{
    if (m_config.IsLoaded())
        return m_config;
    const QString path = m_config.FindFile(kConfigFile);
    if (path.isEmpty())
        return m_config;
    if (!m_config.Load(kConfigFile)) {
        // The parser's words for what is wrong with the file.
        XmlDocument broken;
        XmlCreateDocument(broken);
        XmlLoadFile(broken, path, false);
        XmlShowParseError(broken, IDS_TEMPLATES_MISSING);
    }
    return m_config;
}

QString CTheApp::GetPoolFolder() const
{
    QString folder
        = GetProfileStringWithMachineDefault(*this, FormatWithLanguageAbbrev(QStringLiteral("Databases%s")));
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

CMainFrame* CTheApp::GetMainFrame() const
{
    return qobject_cast<CMainFrame*>(GetMainWnd());
}

CTheDoc* CTheApp::GetTheDoc() const
{
    return GetDocTemplate() ? dynamic_cast<CTheDoc*>(GetDocTemplate()->GetDocument()) : nullptr;
}
