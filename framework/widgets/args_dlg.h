#pragma once

// The arguments of a user tool that asks for them (dialog 3054): one line
// holding them, OK and Cancel.

#include "platform/classlib/dialog.h"

#include <QString>

#include <memory>

namespace Ui { class ArgsDlg; }

class CArgsDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3054;
    static constexpr uint32_t IDC_ARGUMENTS = 151;

    explicit CArgsDialog(const QString& arguments, QWidget* parent = nullptr);
    ~CArgsDialog() override;

    const QString& GetArguments() const { return m_arguments; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::ArgsDlg> m_ui;
    QString m_arguments;
};
