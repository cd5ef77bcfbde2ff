/*
 * The New Test dialog. It fills the question tree from the caller's database on the first init,
 * shows the format as two radio buttons, and refuses OK until a question is ticked. ReduceDatabase
 * then trims the database in memory.
 */
#include "editor/create_test_dlg.h"

#include "editor/page_file_ids.h"
#include "editor/tree_test_qa.h"
#include "platform/classlib/message_box.h"

#include "ui_create_test_dlg.h"

CCreateTestDlg::CCreateTestDlg(CDatabaseQA& database, QWidget* parent)
    : CDialog(IDD_NEW_TEST, parent)
    , m_ui(std::make_unique<Ui::CreateTestDlg>())
    , m_database(database)
{
    m_ui->setupUi(this);
    m_ui->timeLabel->setObjectName(ObjectNameOf(0xFFFF));
    // The tree is given the edit where it shows its total.
    m_ui->id480->SetTotalEdit(m_ui->id151);
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CCreateTestDlg::~CCreateTestDlg() = default;

Editor::CTreeTestQA& CCreateTestDlg::GetTree() const
{
    return *m_ui->id480;
}

bool CCreateTestDlg::OnInitDialog()
{
    // m_filled keeps a second init from filling the tree again.
    if (!m_filled) {
        m_ui->id480->Fill(m_database);
        m_filled = true;
    }
    return CDialog::OnInitDialog();
}

bool CCreateTestDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_ui->id351->setChecked(m_format == 0);
        m_ui->id352->setChecked(m_format == 1);
        return true;
    }
    if (!m_ui->id480->HasCheckedLeaf()) {
        // The dialog stays open, with the focus on the tree.
        AfxMessageBox(IDS_CHOOSE_QUESTION, MB_OK | MB_ICONEXCLAMATION);
        m_ui->id480->setFocus();
        return false;
    }
    // Any state other than the navigation button being checked counts as a single page.
    m_format = m_ui->id352->isChecked() ? 1 : 0;
    return true;
}

void CCreateTestDlg::ReduceDatabase()
{
    m_ui->id480->RemoveUncheckedItems(m_database);
}
