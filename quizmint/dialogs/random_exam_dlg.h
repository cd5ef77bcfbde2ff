#pragma once

// The random exam dialog (3522): draw up to an exam duration or up to a
// number of questions, the seconds counted for a question without duration,
// and whether the drawn questions are added to the exam list's rows.

#include "platform/classlib/dialog.h"
#include "quizmint/core/random_exam_request.h"

#include <memory>

namespace Ui { class RandomExamDlg; }

class CRandomExamDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CRandomExamDlg(QWidget* parent = nullptr);
    ~CRandomExamDlg() override;

    // The presets; what OK leaves.
    RandomExamRequest m_request;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    // A click on a mode button: the add flag is taken over and the controls
    // are loaded again from the fields, so typed text since the last
    // exchange goes.
    void OnModeClicked(uint32_t id);

    std::unique_ptr<Ui::RandomExamDlg> m_ui;
};
