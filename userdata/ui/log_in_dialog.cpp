/*
 * Connects the dialog's two buttons to OK and Cancel, places the first focus, and moves the login
 * name and password between the public fields and the two edits, refusing a blank login name.
 */
#include "userdata/ui/log_in_dialog.h"

#include "ui_log_in_dialog.h"

#include "userdata/user_data_messages.h"

#include <QLineEdit>
#include <QPushButton>

CLogInDialog::CLogInDialog(QWidget* parent) : CDialog(IDD, parent), m_ui(std::make_unique<Ui::LogInDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &CLogInDialog::OnOK);
    connect(m_ui->id2, &QPushButton::clicked, this, &CLogInDialog::OnCancel);
}

CLogInDialog::~CLogInDialog() = default;

bool CLogInDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A known login name leaves only the password to type.
    if (m_strLoginName.isEmpty())
        m_ui->id151->setFocus();
    else
        m_ui->id152->setFocus();
    return false;
}

bool CLogInDialog::DoDataExchange(bool saveAndValidate)
{
    // Loading direction: the fields are copied into the edits as they are, and this direction
    // cannot fail.
    if (!saveAndValidate) {
        m_ui->id151->setText(m_strLoginName);
        m_ui->id152->setText(m_strPassword);
        return true;
    }
    // Only the login name is trimmed, so " abc " is stored as "abc"; the password is taken exactly
    // as typed, spaces included.
    const QString loginName = m_ui->id151->text().trimmed();
    if (loginName.isEmpty()) {
        AskUserDataMessage(UserDataMsg::LoginRequired, UserDataQuestion::Ok);
        m_ui->id151->setFocus();
        return false;
    }
    m_strLoginName = loginName;
    m_strPassword = m_ui->id152->text();
    return true;
}
