#pragma once

// The login dialog (dialog 1000): the login name (edit 151) and the
// password (edit 152). The focus starts in the password when a login name is
// preset. OK with an empty login name says so (message 9117) and keeps the
// dialog open.

#include "platform/classlib/dialog.h"

#include <QString>

#include <memory>

namespace Ui { class LogInDialog; }

class CLogInDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 1000;
    static constexpr uint32_t IDC_LOGIN_NAME = 151;
    static constexpr uint32_t IDC_PASSWORD = 152;

    explicit CLogInDialog(QWidget* parent = nullptr);
    ~CLogInDialog() override;

    bool OnInitDialog() override;

    QString m_strLoginName;
    QString m_strPassword;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::LogInDialog> m_ui;
};
