#pragma once

// Steps (dialog 3041): a steps curve's colour, line width and step mode,
// read from the model and written into it on OK, with a sample of the steps
// through three points.

#include "gridwright/style_dialog_fields.h"
#include "platform/classlib/dialog.h"

#include <QPoint>

#include <array>
#include <vector>

class CDrawnPreview;
class CModelSteps;
class QRadioButton;

class CStepDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3041;

    CStepDialog(CModelSteps& model, QWidget* parent = nullptr);

    // The sample's three points in a w x h preview, and the step line
    // through them for a step mode (0 horizontal first, 1 vertical first,
    // any other centred). Fifths and tenths of the size are taken first and
    // multiplied afterwards.
    static std::array<QPoint, 3> SamplePoints(int w, int h);
    static std::vector<QPoint> SampleLine(int mode, int w, int h);

    // The mode of the checked radio button; the model's when none is.
    int CheckedMode() const;
    CDrawnPreview* Preview() const { return m_preview; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void drawPreview(QPainter& painter, const QRect& rect) const;

    CModelSteps& m_model;
    CPenFields m_fields;
    std::array<QRadioButton*, 3> m_modes{};
    CDrawnPreview* m_preview = nullptr;
};
