#pragma once

// Bar Style (dialog 3034): frame, background and fill colours and the
// filling, a hatch ("Vector") or one of the patterns, edited on a working
// copy that OK writes back.

#include "gridwright/model/model_styles.h"
#include "gridwright/style_dialog_fields.h"
#include "platform/classlib/dialog.h"

class CBarCombo;
class CDrawnPreview;
class QCheckBox;

class CBarDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3034;
    static constexpr uint32_t kHatchFill = 2;
    static constexpr uint32_t kPatternFill = 3;
    static constexpr int kHatchCount = 6;
    static constexpr int kPatternCount = 26;

    CBarDialog(CBarStyle& style, QWidget* parent = nullptr);

    const CBarStyle& WorkingStyle() const { return m_style; }
    CDrawnPreview* Preview() const { return m_preview; }

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void storeFields();
    void drawPreview(QPainter& painter, const QRect& rect) const;

    CBarStyle& m_target;
    CBarStyle m_style;
    CFillColorFields m_colors;
    CBarCombo* m_filling = nullptr;
    CDrawnPreview* m_preview = nullptr;
    QCheckBox* m_vector = nullptr;
};
