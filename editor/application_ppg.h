#pragma once

// The application page of the Customize dialog (3687): what happens at the
// start (351 open the recent project, 352 show the start page) and how
// modified files are saved (353 never ask, 354 ask, 355 do not ask, 356 keep
// the unchanged version without asking).

#include "platform/classlib/dialog.h"

#include <cstdint>
#include <memory>

namespace Ui { class ApplicationPPg; }

class CApplicationPPg : public CDialog
{
    Q_OBJECT
public:
    explicit CApplicationPPg(QWidget* parent = nullptr);
    ~CApplicationPPg() override;

    int32_t m_startupMode = 1;
    int32_t m_saveOption = 1;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::ApplicationPPg> m_ui;
};
