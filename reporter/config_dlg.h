#pragma once

// The Display dialog (13): the four bar colours and which parts of a user's
// name the lists show.

#include "platform/classlib/dialog.h"
#include "reporter/core/reporter_config.h"

class CConfigDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t kColorFirst = 901; // 901 ... 904
    static constexpr uint32_t kName = 301;
    static constexpr uint32_t kFirstName = 302;
    static constexpr uint32_t kLogin = 303;

    // Works on the settings directly, as the program holds them.
    explicit CConfigDlg(CReporterConfig& config, QWidget* parent = nullptr);

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CReporterConfig& m_config;
};
