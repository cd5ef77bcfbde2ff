#pragma once

// Line Style (dialog 3036): a line curve's pen in the line-style control,
// on a working copy that OK writes back.

#include "platform/archive/windows_records.h"
#include "platform/classlib/dialog.h"

class CLineStyleCtrl;

class CLineDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3036;

    CLineDialog(WinApi::LOGPEN& pen, WinApi::COLORREF background, QWidget* parent = nullptr);

    CLineStyleCtrl* GetLineStyle() const { return m_control; }

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    WinApi::LOGPEN& m_target;
    WinApi::COLORREF m_background;
    CLineStyleCtrl* m_control = nullptr;
};
