#include "classwarden/the_app.h"

#include "classwarden/core/classwarden_ids.h"
#include "classwarden/form_view_wc.h"
#include "classwarden/main_frame.h"
#include "classwarden/the_doc.h"
#include "classwarden/view_config.h"
#include "classwarden/view_container.h"
#include "classwarden/view_content.h"
#include "classwarden/view_groups.h"
#include "classwarden/view_users.h"
#include "classwarden/view_html_report.h"
#include "classwarden/view_rdp.h"
#include "classwarden/view_user_data.h"
#include "framework/core/command_line_info.h"
#include "framework/widgets/single_instance.h"
#include "platform/classlib/doc_template.h"
#include "userdata/ui/user_data_ui.h"

using namespace Classwarden;

namespace {
// The instance name is the main frame's object name, so a second copy
// finds the first one's window by the same name the frame carries.
QString instanceName()
{
    return QStringLiteral("FRM:Classwarden");
}
} // namespace

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Classwarden"))
{
}

CTheApp::~CTheApp() = default;

CMainFrame* CTheApp::GetMainFrame() const
{
    return qobject_cast<CMainFrame*>(GetMainWnd());
}

CTheDoc* CTheApp::GetTheDoc() const
{
    return GetDocTemplate() ? dynamic_cast<CTheDoc*>(GetDocTemplate()->GetDocument()) : nullptr;
}

CView* CTheApp::CreatePage(int index)
{
    const uint32_t title = IDS_PAGE_TITLE_FIRST + uint32_t(index);
    switch (index) {
    case PageGroups:
        return new CViewGroups;
    case PageUsers:
        return new CViewUsers;
    case PageCourses:
        return new CViewCourses;
    case PageExams:
        return new CViewExams;
    case PageConfiguration:
        return new CViewConfig;
    case PageReports:
        return new CViewHtmlReport;
    case PageDesktopSharing:
        return new CViewRdp;
    case PageUserFiles:
        return new CViewUserData;
    default:
        return new CEmptyPage(kPageForm[index], title);
    }
}

bool CTheApp::InitInstance()
{
    // 1. One copy per user: a running one is brought to the front.
    if (CSingleInstance::NotifyRunning(instanceName()))
        return false;
    m_instance = std::make_unique<CSingleInstance>(instanceName());

    // 2. The shared start: profile, language, recent files, user tools.
    if (!CWinAppEx::InitInstance())
        return false;
    // The user-data store asks and tells through message boxes.
    m_userDataHost = std::make_unique<CUserDataMessageBoxHost>();

    // 3. Nothing to start for embedded controls.

    // 4. One template: the configuration document, the frame with its
    //    navigation bar, the page container with the eight pages.
    auto docTemplate = std::make_unique<CSingleDocTemplate>(
        [] { return std::make_unique<CTheDoc>(); },
        []() -> CFrameWnd* { return new CMainFrame; },
        [this](CFrameWnd* owner) -> CView* {
            auto* frame = static_cast<CMainFrame*>(owner);
            auto* container = new CViewContainer(owner);
            CDocument* document = GetDocTemplate() ? GetDocTemplate()->GetDocument() : nullptr;
            for (int i = 0; i < kPageCount; ++i) {
                CView* page = CreatePage(i);
                container->AddPage(page);
                if (document)
                    document->AddView(page);
            }
            frame->SetContainer(container);
            return container;
        });
    docTemplate->SetFileType(QStringLiteral("Configuration (*.config)"), QStringLiteral("config"));
    AddDocTemplate(std::move(docTemplate));

    // 5. The command line: File New, or the configuration it names.
    CCommandLineInfo info;
    info.Parse(GetArguments());
    if (!OpenDocumentFile({}) || !GetMainWnd())
        return false;
    const bool named = !info.m_strFileName.isEmpty();
    if (named)
        OpenDocumentFile(info.m_strFileName);

    // 6. The user tools are on since step 2.

    // 7. The window, shown; later copies raise it.
    CMainFrame* frame = GetMainFrame();
    frame->show();
    frame->update();
    m_instance->SetWindow(frame);
    m_instance->Listen();

    // 8. The installation's configuration, unless one was named.
    if (!named) {
        if (CTheDoc* document = GetTheDoc())
            document->LoadDefaultConfig();
    }
    return true;
}

int CTheApp::ExitInstance()
{
    m_instance.reset();
    m_userDataHost.reset();
    return CWinAppEx::ExitInstance();
}
