/*
 * Setup's wizard sheet on top of CWizardSheet. The constructor sets the caption, puts an Info
 * button at the front of the button row that holds Back, and routes Cancel to OnCancel instead of
 * the base handler. The page-order edits each rebuild the order with SetPageOrder and then set the
 * current index again, so the position keeps pointing at the same place. OnInitDialog applies the
 * start page before the base initialisation runs.
 */
#include "setup/my_property_sheet.h"

#include "platform/classlib/command_ids.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "setup/install_steps.h"
#include "setup/setup_ids.h"

#include <QBoxLayout>
#include <QPushButton>

CMyPropertySheet::CMyPropertySheet(uint32_t captionId, QWidget* parent)
    : CWizardSheet(parent)
{
    setWindowTitle(LoadResourceString(captionId));
    // The system menu's Info item of the original becomes a button of the
    // button row; it sends the About command.
    m_info = new QPushButton(LoadResourceString(SetupIds::IDS_INFO_BUTTON), this);
    m_info->setObjectName(ObjectNameOf(SetupIds::IDC_INFO));
    // Without this a focused Info button would become the dialog's default and take Enter.
    m_info->setAutoDefault(false);
    // The button goes into the first layout that contains Back, at index 0. If no layout holds
    // Back, the button is not placed in any layout.
    for (QBoxLayout* row : findChildren<QBoxLayout*>()) {
        if (row->indexOf(GetBackButton()) >= 0) {
            row->insertWidget(0, m_info);
            break;
        }
    }
    connect(m_info, &QPushButton::clicked, this, [] {
        if (CWinApp* app = AfxGetApp())
            app->OnCmdMsg(ID_APP_ABOUT, CCmdTarget::Route::Execute, nullptr);
    });
    // The base handler is disconnected so that only OnCancel runs. If both stayed connected, the
    // page's refusal in OnCancel could not stop the base cancel.
    disconnect(GetCancelButton(), &QPushButton::clicked, this, &CWizardSheet::PressCancel);
    connect(GetCancelButton(), &QPushButton::clicked, this, &CMyPropertySheet::OnCancel);
}

void CMyPropertySheet::RemovePageFromOrder(int32_t id)
{
    std::vector<int32_t> order;
    int current = GetCurrentIndex();
    const auto& old = GetOrder();
    for (size_t i = 0; i < old.size(); ++i) {
        // Id 0 is never removed. An entry removed before the current position shifts the position
        // down. Example: order {500,503,504} with current 2; removing 503 gives {500,504} and
        // current 1, which is still page 504.
        if (old[i] == id && id != 0) {
            if (int(i) < current)
                --current;
            continue;
        }
        order.push_back(old[i]);
    }
    SetPageOrder(order, false);
    // Set after the new order, so the index refers to the shortened list.
    SetCurrentIndex(current);
}

void CMyPropertySheet::SetOrderEntry(int position, int32_t id)
{
    std::vector<int32_t> order = GetOrder();
    // A position outside the order leaves the order unchanged.
    if (position < 0 || position >= int(order.size()))
        return;
    order[size_t(position)] = id;
    const int current = GetCurrentIndex();
    SetPageOrder(order, false);
    SetCurrentIndex(current);
}

void CMyPropertySheet::JumpToPage(int32_t id)
{
    int position = FindPosition(id);
    // An id with no entry goes to the last position, or to 0 when the order is empty.
    if (position < 0)
        position = std::max(0, int(GetOrder().size()) - 1);
    SetCurrentIndex(position);
    SetActivePageById(id);
}

bool CMyPropertySheet::OnInitDialog()
{
    // Only a start page that was set is applied, and only while no page is active yet.
    if (m_startPage != 0 && GetActiveIndex() < 0)
        SetActivePageById(m_startPage);
    return CWizardSheet::OnInitDialog();
}

void CMyPropertySheet::OnCancel()
{
    auto* page = qobject_cast<CInstallStep*>(GetActivePage());
    // With no install-step page active, Cancel ends the dialog at once; otherwise the page's
    // OnQueryCancel decides.
    if (!page || page->OnQueryCancel())
        EndDialog(IDCANCEL);
}
