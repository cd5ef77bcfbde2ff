#pragma once

// The Zero Lines page of the chart's property sheet: colour and width of
// the X axis' and the Y axis' zero lines in two line-style controls, shown
// on the chart's background. The page edits its own copies; the sheet hands
// them to the chart on OK.

#include "platform/archive/windows_records.h"
#include "platform/classlib/dialog.h"

class CLineStyleCtrl;

class CZeroLinePPg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3032;
    enum ControlId : uint32_t { IdXZeroLine = 901, IdYZeroLine = 902 };

    CZeroLinePPg(const WinApi::LOGPEN& xZero, const WinApi::LOGPEN& yZero, WinApi::COLORREF background,
                 QWidget* parent = nullptr);

    const WinApi::LOGPEN& XPen() const { return m_pens[0]; }
    const WinApi::LOGPEN& YPen() const { return m_pens[1]; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    WinApi::LOGPEN m_pens[2];
    WinApi::COLORREF m_background;
    CLineStyleCtrl* m_controls[2] = {};
};
