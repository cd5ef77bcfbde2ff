#pragma once

// Area Style (dialog 3042): frame, background and fill colours and one of
// the 53 hatch styles, edited on a working copy that OK writes back. The
// fill style itself is not changed here.

#include "gridwright/model/model_styles.h"
#include "gridwright/style_dialog_fields.h"
#include "platform/classlib/dialog.h"

#include <QPolygon>

class CAreaCombo;
class CDrawnPreview;

class CAreaDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3042;
    static constexpr int kHatchCount = 53;

    CAreaDialog(CAreaStyle& style, QWidget* parent = nullptr);

    // The sample's area in a rectangle: from the bottom left corner up over
    // tenths of the width to the bottom right, each step a percentage of the
    // width and height rounded to the nearest pixel.
    static QPolygon SamplePolygon(const QRect& rect);

    const CAreaStyle& WorkingStyle() const { return m_style; }
    CDrawnPreview* Preview() const { return m_preview; }

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void storeFields();
    void drawPreview(QPainter& painter, const QRect& rect) const;

    CAreaStyle& m_target;
    CAreaStyle m_style;
    CFillColorFields m_colors;
    CAreaCombo* m_filling = nullptr;
    CDrawnPreview* m_preview = nullptr;
};
