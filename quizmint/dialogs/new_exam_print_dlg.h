#pragma once

// The printable-version dialog (3524): label, destination folder, duration
// and preview. Like the export dialog it works on a copy of the settings;
// its folder is the printable version's own, and one that holds an exported
// exam is refused.

#include "platform/classlib/dialog.h"
#include "quizmint/core/exam_project_file.h"

#include <memory>

namespace Ui { class NewExamPrintDlg; }

class CNewExamPrintDlg : public CDialog
{
    Q_OBJECT
public:
    CNewExamPrintDlg(CExamSettings& settings, QWidget* parent = nullptr);
    ~CNewExamPrintDlg() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::NewExamPrintDlg> m_ui;
    CExamSettings& m_settings;
};
