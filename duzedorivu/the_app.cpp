#include "duzedorivu/the_app.h"

#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/forms/customize_qa.h"
#include "duzedorivu/forms/edit_qa.h"
#include "duzedorivu/main_frame.h"
#include "duzedorivu/the_doc.h"
#include "duzedorivu/tree_view_qa.h"
#include "duzedorivu/view_tab_qa.h"
#include "framework/core/command_line_info.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/message_box.h"

namespace {
const QString kSettings = QStringLiteral("Settings");
const QString kConfigFile = QStringLiteral("Duzedorivu.config");

// Duzedorivu's own switches; nothing else is a known switch.
constexpr SwitchTableRow kSwitches[] = {
    {u"nologo", SwitchId::NoLogo, false},
    {u"lang", SwitchId::Lang, true},
    {u"id", CTheApp::kSwitchId, true},
};
} // namespace

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Duzedorivu"))
{
    OnCommand(ID_OPTIONS_CUSTOMIZE, [this] { OnCustomize(); });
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

    // 2. How Copy HTML copies.
    m_copyType = GetProfileInt(kSettings, QStringLiteral("CopyType"), 0);
    // The text fields' Format and Symbol entries come from the
    // configuration once it is loaded; asking them never loads it.
    CEditQA::SetConfigSource([this] { return m_config.IsLoaded() ? XmlNode(m_config.Document()) : XmlNode(); });

    // 3./4. There is no OLE to start; the user tools are on since step 1.

    // 5. One template: the database document, the frame with its panes and
    //    the tabbed question view.
    auto docTemplate = std::make_unique<CSingleDocTemplate>(
        [this] {
            auto document = std::make_unique<CTheDoc>(m_database);
            document->SetConfigSource([this]() -> CTemplates* { return &GetDuzedorivuConfig(); });
            return document;
        },
        [this]() -> CFrameWnd* {
            auto* frame = new CMainFrame(m_database);
            if (!frame->Create([this]() -> CTemplates* { return &GetDuzedorivuConfig(); })) {
                delete frame;
                return nullptr;
            }
            return frame;
        },
        [this](CFrameWnd* owner) -> CView* {
            auto* frame = static_cast<CMainFrame*>(owner);
            auto* view = new CViewTabQA(m_database, owner);
            frame->SetMainView(view);
            return view;
        });
    docTemplate->SetFileType(CTheDoc::FileFilter(), QStringLiteral("qadb"));
    AddDocTemplate(std::move(docTemplate));

    // 6. The file type is registered by the installation (a desktop entry
    //    and a shared MIME type for ".qadb"); a second start is a second
    //    instance.

    // 7. File New once: frame, panes, views and the template database.
    if (!OpenDocumentFile({}) || !GetMainWnd())
        return false;
    GetMainWnd()->update();

    // 8. The command line with Duzedorivu's switches. An unknown switch ends
    //    the parse; what came before it still counts.
    CCommandLineInfo info{SwitchTable(kSwitches)};
    info.Parse(GetArguments());

    // 9. A named database is opened. One that cannot be opened has said why;
    //    the program goes on with an empty untitled database, as after Open.
    if (!info.m_strFileName.isEmpty())
        OpenDocumentFile(info.m_strFileName);

    // 10. The question asked for is selected; a missing one is not reported.
    if (const auto ident = info.SwitchValue(QStringLiteral("id")); ident && !ident->isEmpty()) {
        if (CMainFrame* frame = GetMainFrame())
            frame->GetTree()->SelectItemByIdent(*ident);
    }
    return true;
}

int CTheApp::ExitInstance()
{
    CEditQA::SetConfigSource({});
    m_database.document = XmlDocument();
    m_config = CTemplates();
    return CWinAppEx::ExitInstance();
}

CTemplates& CTheApp::GetDuzedorivuConfig()
{
    // Every user of the configuration asks for it: the person hears once
    // that it is missing.
    if (!m_config.IsLoaded() && !m_config.Load(kConfigFile) && !m_configMissingShown) {
        m_configMissingShown = true;
        AfxMessageBox(IDS_TEMPLATES_MISSING, MB_OK | MB_ICONEXCLAMATION);
    }
    return m_config;
}

CMainFrame* CTheApp::GetMainFrame() const
{
    return qobject_cast<CMainFrame*>(GetMainWnd());
}

CTheDoc* CTheApp::GetTheDoc() const
{
    return GetDocTemplate() ? dynamic_cast<CTheDoc*>(GetDocTemplate()->GetDocument()) : nullptr;
}

void CTheApp::OnCustomize()
{
    int copyType = m_copyType;
    if (!RunCustomizeDialog(copyType, GetMainWnd()))
        return;
    m_copyType = copyType;
    WriteProfileInt(kSettings, QStringLiteral("CopyType"), copyType);
    if (CMainFrame* frame = GetMainFrame(); frame && frame->GetMainView())
        frame->GetMainView()->ApplyGridFont();
}
