/*
 * Shows one view of the active document at a time, choosing it by a command in the view range
 * whose offset from ID_VIEW_FIRST is the view's index. The constructor routes the view commands to
 * SwitchView and their update state to CanSwitchView and m_shownView. SwitchView hides the old
 * view, loads the new view's menu and accelerators, calls OnViewSwitched and then activates the
 * new view. PreCreateWindow restores a stored placement through the application profile.
 */
#include "framework/app/sdi_frame_wnd.h"

#include "framework/app/win_app_ex.h"
#include "platform/classlib/document.h"
#include "platform/classlib/view.h"
#include "platform/classlib/window_placement.h"

CSdiFrameWnd::CSdiFrameWnd(QWidget* parent)
    : CAppFrameWnd(parent)
{
    if (CWinApp* app = AfxGetApp())
        setObjectName(QStringLiteral("FRM:") + app->GetAppName());
    OnCommand(ID_APP_EXIT, [this] { close(); });
    OnCommandRange(ID_VIEW_FIRST, ID_VIEW_LAST, [this](CommandId id) { SwitchView(id); });
    OnUpdateCommandRange(ID_VIEW_FIRST, ID_VIEW_LAST, [this](CCmdUI& ui) {
        ui.Enable(CanSwitchView(ui.m_nID, true));
        ui.SetCheck(ui.m_nID == m_shownView ? 1 : 0);
    });
}

QString CSdiFrameWnd::ObjectNameOfPane(uint32_t id)
{
    return QStringLiteral("id%1").arg(id);
}

bool CSdiFrameWnd::CanSwitchView(CommandId, bool)
{
    return true;
}

uint32_t CSdiFrameWnd::GetViewResourceId(CommandId viewCommand)
{
    // Maps ID_VIEW_FIRST (59648) to 1 and ID_VIEW_LAST (59903) to 256.
    return viewCommand - (ID_VIEW_FIRST - 1);
}

void CSdiFrameWnd::OnViewSwitched(uint32_t)
{
}

bool CSdiFrameWnd::SwitchView(CommandId viewCommand)
{
    if (!CanSwitchView(viewCommand, false) || viewCommand == m_shownView)
        return true;
    CDocument* document = GetActiveDocument();
    // ID_VIEW_FIRST + 2 gives index 2, the document's third view.
    const qsizetype index = qsizetype(viewCommand - ID_VIEW_FIRST);
    if (!document || index < 0 || index >= document->GetViews().size())
        return false;
    CView* view = document->GetViews().at(index);

    // Set before OnViewSwitched runs, so an override that reads GetShownView sees the new command.
    m_shownView = viewCommand;
    if (CView* old = GetActiveView(); old && old != view) {
        old->hide();
        old->setObjectName(ObjectNameOfPane(AFX_IDW_PANE_HIDDEN));
    }

    const uint32_t resourceId = GetViewResourceId(viewCommand);
    if (resourceId != 0)
        LoadMenu(resourceId); // a missing menu leaves the menu bar as it was
    // Cleared first so that no keys of the previous view stay active; a resource id of 0 or a
    // missing table falls back to table 1.
    ClearAccelTables();
    if (resourceId == 0 || !LoadAccelTable(resourceId))
        LoadAccelTable(1);
    OnViewSwitched(resourceId);

    view->setObjectName(ObjectNameOfPane(AFX_IDW_PANE_FIRST));
    SetActiveView(view);
    view->show();
    // Moves the check mark of the view commands to the new view.
    UpdateCommandUI();
    return true;
}

void CSdiFrameWnd::PreCreateWindow()
{
    // Only a CWinAppEx gives the profile read here; any other application keeps the default
    // placement.
    auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp());
    if (!app)
        return;
    QByteArray bytes;
    if (!app->GetProfileBinary(QStringLiteral("WindowPlacement"), QStringLiteral("Placement"), bytes))
        return;
    if (const auto placement = Placement::FromBytes(bytes))
        Placement::Apply(*this, *placement);
}
