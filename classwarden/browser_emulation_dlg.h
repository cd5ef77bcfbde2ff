#pragma once

// Shows and sets, for both course players at once, the document mode of
// the browser engine they show pages with and whether it renders with the
// graphics processor: values under HKLM of the program's registry.

#include "classwarden/core/settings_pages.h"
#include "platform/classlib/dialog.h"

class QButtonGroup;

class CBrowserEmulationDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 21;
    explicit CBrowserEmulationDlg(QWidget* parent = nullptr);
    ~CBrowserEmulationDlg() override;

    BrowserEmulation::State m_state;

    // Reads the first player's values.
    bool OnInitDialog() override;

protected:
    // On OK: writes the choice; every failed step is shown in one message.
    bool DoDataExchange(bool saveAndValidate) override;

private:
    QButtonGroup* m_modes;
};
