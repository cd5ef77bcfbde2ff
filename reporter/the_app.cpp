#include "reporter/the_app.h"

#include "controls/widgets/color_control.h"
#include "gridwright/layouthtml/layout_table_source.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/message_box.h"
#include "reporter/config_dlg.h"
#include "reporter/main_frame.h"
#include "reporter/reporter_ids.h"
#include "reporter/the_doc.h"
#include "reporter/view_list.h"

namespace {
const QString kSettings = QStringLiteral("Settings");
const QString kConfigValue = QStringLiteral("Config");
} // namespace

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Ziveraro"))
{
    OnCommand(ID_DISPLAY_SETTINGS, [this] { OnDisplaySettings(); });
}

CTheApp* GetTheApp()
{
    return dynamic_cast<CTheApp*>(AfxGetApp());
}

bool CTheApp::LoadDisplaySettings()
{
    QByteArray bytes;
    if (!GetProfileBinary(kSettings, kConfigValue, bytes) || !m_config.FromBytes(bytes))
        return false;
    SetReporterNameMode(m_config.nameMode);
    return true;
}

bool CTheApp::SaveDisplaySettings()
{
    return WriteProfileBinary(kSettings, kConfigValue, m_config.ToBytes());
}

bool CTheApp::InitInstance()
{
    // 1. The shared start: profile, language, resources.
    if (!CWinAppEx::InitInstance())
        return false;
    // 2. There is no OLE to start. 3. The colour control's class.
    RegisterColorControlClass();
    RegisterReporterBusyDialog();
    // Printed pages show the layouts they name as tables.
    RegisterLayoutTableSource();
    // 4. The display settings.
    LoadDisplaySettings();
    // 5. The document, the frame and the Summary List; the command line
    //    holds nothing else for this program.
    auto docTemplate = std::make_unique<CSingleDocTemplate>(
        [] { return std::make_unique<CTheDoc>(); },
        []() -> CFrameWnd* {
            auto* frame = new CMainFrame;
            frame->Create();
            return frame;
        },
        [](CFrameWnd*) -> CView* { return new CViewList(false); });
    docTemplate->SetFileType(QStringLiteral("Configuration (*.config)"), QStringLiteral("config"));
    AddDocTemplate(std::move(docTemplate));
    if (!OpenDocumentFile({}) || !GetMainFrame())
        return false;
    CMainFrame* frame = GetMainFrame();
    frame->CreateOtherViews();
    // 6. The first configuration, with courses in the tree.
    if (CTheDoc* doc = GetTheDoc()) {
        doc->LoadInitialConfiguration();
        frame->FillContent(true);
    }
    frame->show();
    return true;
}

CMainFrame* CTheApp::GetMainFrame() const
{
    return qobject_cast<CMainFrame*>(GetMainWnd());
}

CTheDoc* CTheApp::GetTheDoc() const
{
    return GetDocTemplate() ? dynamic_cast<CTheDoc*>(GetDocTemplate()->GetDocument()) : nullptr;
}

void CTheApp::OnDisplaySettings()
{
    CConfigDlg dialog(m_config, GetMainWnd());
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog changed the settings in memory; only a stored value makes
    // the names follow.
    if (!SaveDisplaySettings())
        return;
    SetReporterNameMode(m_config.nameMode);
    if (CMainFrame* frame = GetMainFrame(); frame && GetTheDoc())
        frame->FillContent(GetTheDoc()->IsCourseMode());
}
