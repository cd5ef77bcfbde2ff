/*
 * Dialog with one editable line of tool arguments. The constructor's text is shown in id151, and
 * on saving it is read back into m_arguments, which GetArguments returns.
 */
#include "framework/widgets/args_dlg.h"

#include "ui_args_dlg.h"

CArgsDialog::CArgsDialog(const QString& arguments, QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::ArgsDlg>())
    , m_arguments(arguments)
{
    m_ui->setupUi(this);
    // Clicking id1 runs OnOK and clicking id2 runs OnCancel.
    connect(m_ui->id1, &QPushButton::clicked, this, &CArgsDialog::OnOK);
    connect(m_ui->id2, &QPushButton::clicked, this, &CArgsDialog::OnCancel);
}

CArgsDialog::~CArgsDialog() = default;

bool CArgsDialog::DoDataExchange(bool saveAndValidate)
{
    // True reads the line into m_arguments; false writes m_arguments into it.
    if (saveAndValidate)
        m_arguments = m_ui->id151->text();
    else
        m_ui->id151->setText(m_arguments);
    return true;
}
