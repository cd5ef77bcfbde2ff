#pragma once

// SCORM Compatibility (3677): which conversion steps run, one check box each
// (301 namespaces and schema files, 302 dependencies, 303 drop the family
// entries, 304 default organization, 305 resource types), with the steps'
// own defaults.

#include "model/course/scorm_export.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class MakeScormDlg; }

class CMakeScormDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CMakeScormDlg(QWidget* parent = nullptr);
    ~CMakeScormDlg() override;

    ScormExportSteps m_steps;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::MakeScormDlg> m_ui;
};
