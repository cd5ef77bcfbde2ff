#pragma once

// Pins (dialog 3049): a pins curve's colour and line width on a working copy
// of its pen that OK writes back, with a sample of three pins.

#include "gridwright/style_dialog_fields.h"
#include "platform/archive/windows_records.h"
#include "platform/classlib/dialog.h"

#include <QLine>

#include <array>

class CDrawnPreview;

class CPinsDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3049;

    CPinsDialog(WinApi::LOGPEN& pen, QWidget* parent = nullptr);

    // The three pins of a w x h sample, from the bottom edge up to two,
    // four and one fifth of the height at one, two and four fifths of the
    // width (fifths taken first, then multiplied).
    static std::array<QLine, 3> SamplePins(int w, int h);

    const WinApi::LOGPEN& WorkingPen() const { return m_pen; }
    CDrawnPreview* Preview() const { return m_preview; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void drawPreview(QPainter& painter, const QRect& rect) const;

    WinApi::LOGPEN& m_target;
    WinApi::LOGPEN m_pen;
    CPenFields m_fields;
    CDrawnPreview* m_preview = nullptr;
};
