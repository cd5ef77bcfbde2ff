/*
 * Edits the list of user tools in a dialog. In OnInitDialog the list rows get clones of the
 * manager's tools, so edits change only those copies. Selecting a row fills the edit fields and
 * the check box from its tool, and every change to those controls is written back into the
 * selected tool. On saving, DoDataExchange collects the rows in order and hands them to the
 * manager, which saves its state. New rows come from the manager, up to its maximum.
 */
#include "framework/widgets/mfc_tools_dialog.h"

#include "ui_mfc_tools_dialog.h"

#include "framework/widgets/menu_button.h"
#include "framework/widgets/user_tools_manager.h"
#include "framework/widgets/vs_list_box.h"
#include "platform/classlib/message_box.h"

namespace {

// A row of the list: the tool it shows, its text the tool's menu title.
class CToolItem : public CVSListCtrlItem
{
public:
    explicit CToolItem(std::shared_ptr<CUserTool> tool) : m_tool(std::move(tool)) {}
    QString GetText() const override { return m_tool->m_strLabel; }
    // Renaming a row writes straight into its tool's label.
    void SetText(const QString& text) override { m_tool->m_strLabel = text; }
    const std::shared_ptr<CUserTool>& Tool() const { return m_tool; }

private:
    std::shared_ptr<CUserTool> m_tool;
};

// Null for a null item or a row of another type.
CUserTool* ToolOf(CVSListCtrlItem* item)
{
    auto* row = dynamic_cast<CToolItem*>(item);
    return row ? row->Tool().get() : nullptr;
}

} // namespace

CMFCToolsDialog::CMFCToolsDialog(CUserToolsManager& manager, QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::ToolsDlg>())
    , m_manager(manager)
{
    m_ui->setupUi(this);
    for (QLabel* label : {m_ui->contentsLabel, m_ui->commandLabel, m_ui->argumentsLabel, m_ui->folderLabel})
        label->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->id901->SetStandardButtons(CVSListBox::kNew | CVSListBox::kDelete | CVSListBox::kMoveUp
                                    | CVSListBox::kMoveDown);
    // The list reports to this dialog; the destructor clears this link first.
    m_ui->id901->SetNotifier(this);

    // Browse for the command with the programs' filter; for the arguments a
    // file, quoted so that it stays one argument; for the folder a folder.
    m_ui->id205->SetMenu(IDR_MACRO_MENU, 0);
    m_ui->id205->SetFilter(IDS_TOOLS_FILTER);
    m_ui->id206->SetMenu(IDR_MACRO_MENU, 2);
    m_ui->id206->SetQuoteBrowsedPath(true);
    m_ui->id207->SetMenu(IDR_MACRO_MENU, 0);
    m_ui->id207->SetBrowseForFolder(true);
    m_ui->id205->SetBuddy(m_ui->id152);
    m_ui->id206->SetBuddy(m_ui->id153);
    m_ui->id207->SetBuddy(m_ui->id154);

    // Each edit writes back into the selected tool at once.
    for (QLineEdit* edit : {m_ui->id152, m_ui->id153, m_ui->id154})
        connect(edit, &QLineEdit::textChanged, this, &CMFCToolsDialog::TakeControls);
    connect(m_ui->id301, &QCheckBox::toggled, this, &CMFCToolsDialog::TakeControls);
    connect(m_ui->id1, &QPushButton::clicked, this, &CMFCToolsDialog::OnOK);
    connect(m_ui->id2, &QPushButton::clicked, this, &CMFCToolsDialog::OnCancel);
}

CMFCToolsDialog::~CMFCToolsDialog()
{
    // The list goes before this notifier.
    m_ui->id901->SetNotifier(nullptr);
}

CVSListBox* CMFCToolsDialog::GetListBox() const
{
    return m_ui->id901;
}

bool CMFCToolsDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The pictures are taken here, after setupUi has set the button texts, so each text stays as
    // the accessible name.
    for (CFolderButton* button : {m_ui->id205, m_ui->id206, m_ui->id207})
        button->PreSubclassWindow();
    CVSListCtrl* list = m_ui->id901->GetListCtrl();
    // A list that already has rows is not filled again, so a repeated OnInitDialog does not
    // duplicate tools.
    if (list->GetItemCount() > 0)
        return true;
    // Rows hold clones, so the manager's tools stay untouched until DoDataExchange saves.
    for (const auto& tool : UserToolStore::Clone(m_manager.GetUserTools()))
        list->AddItem(new CToolItem(tool));
    if (list->GetItemCount() > 0)
        list->SelectItem(0);
    else
        OnSelectionChanged(nullptr);
    return true;
}

UserToolList CMFCToolsDialog::GetTools() const
{
    UserToolList tools;
    const CVSListCtrl* list = m_ui->id901->GetListCtrl();
    // Row order is the order the manager receives; rows of other types are skipped.
    for (int i = 0; i < list->GetItemCount(); ++i) {
        if (auto* row = dynamic_cast<CToolItem*>(list->GetItem(i)))
            tools.push_back(row->Tool());
    }
    return tools;
}

CUserTool* CMFCToolsDialog::GetSelectedTool() const
{
    return ToolOf(m_ui->id901->GetListCtrl()->GetCurrentItem());
}

CVSListCtrlItem* CMFCToolsDialog::CreateNewItem()
{
    const UserToolList tools = GetTools();
    // At the maximum, a message shows it in place of %d and null is returned, so no row is added.
    if (int(tools.size()) >= m_manager.GetMaxTools()) {
        AfxMessageBox(LoadResourceString(IDS_TOOLS_TOO_MANY).replace(QLatin1String("%d"),
                                                                     QString::number(m_manager.GetMaxTools())),
                      MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    std::shared_ptr<CUserTool> tool = m_manager.CreateNewTool(tools);
    return tool ? new CToolItem(std::move(tool)) : nullptr;
}

void CMFCToolsDialog::OnSelectionChanged(CVSListCtrlItem* item)
{
    ShowTool(ToolOf(item));
}

void CMFCToolsDialog::ShowTool(const CUserTool* tool)
{
    // m_showing keeps TakeControls, which runs on each setText and setChecked, from writing
    // half-filled fields into the tool.
    m_showing = true;
    m_ui->id152->setText(tool ? tool->GetCommand() : QString());
    m_ui->id153->setText(tool ? tool->m_strArguments : QString());
    m_ui->id154->setText(tool ? tool->m_strInitialDirectory : QString());
    m_ui->id301->setChecked(tool && tool->m_bPromptForArguments);
    m_showing = false;
    // With no tool, every field and browse button is disabled.
    for (QWidget* control : std::initializer_list<QWidget*>{m_ui->id152, m_ui->id153, m_ui->id154, m_ui->id301,
                                                            m_ui->id205, m_ui->id206, m_ui->id207})
        control->setEnabled(tool != nullptr);
}

void CMFCToolsDialog::TakeControls()
{
    CUserTool* tool = GetSelectedTool();
    // Skipped while ShowTool fills the fields, or when no row is selected.
    if (m_showing || !tool)
        return;
    tool->SetCommand(m_ui->id152->text());
    tool->m_strArguments = m_ui->id153->text();
    tool->m_strInitialDirectory = m_ui->id154->text();
    tool->m_bPromptForArguments = m_ui->id301->isChecked();
}

bool CMFCToolsDialog::DoDataExchange(bool saveAndValidate)
{
    // Loading does nothing here; the controls are filled when the selection changes.
    if (!saveAndValidate)
        return true;
    // Takes the fields once more, then gives the rows to the manager and saves.
    TakeControls();
    m_manager.SetUserTools(GetTools());
    m_manager.SaveState();
    return true;
}
