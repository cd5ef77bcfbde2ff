#pragma once

// Replace Logic (dialog 3520): what applying the logic to another database
// found (questions missing there, questions that had no logic), before the
// other database is saved ("Save Database", IDOK) or left as it is (Cancel).

#include "platform/classlib/dialog.h"

class CReplaceLogicDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3520;
    static constexpr uint32_t kMessages = 151;

    explicit CReplaceLogicDlg(const QString& report, QWidget* parent = nullptr);

    QString m_strReport;

protected:
    bool DoDataExchange(bool saveAndValidate) override;
};
