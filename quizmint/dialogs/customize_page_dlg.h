#pragma once

// The Adapt Page dialog (3528): whether the row's page begins on a new
// printed page, and the script of its page.

#include "platform/classlib/dialog.h"

#include <QString>

#include <memory>

namespace Ui { class CustomizePageDlg; }

class CCustomizePageDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CCustomizePageDlg(QWidget* parent = nullptr);
    ~CCustomizePageDlg() override;

    bool m_bNewPage = true;
    QString m_strScript;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::CustomizePageDlg> m_ui;
};
