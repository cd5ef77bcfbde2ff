#pragma once

// The fillings of a bar style: the 6 hatch styles when the fill is a hatch
// ("Vector"), else the 26 patterns, each item drawn as a rectangle filled
// with its hatch or pattern in black on white. In the open list the combo's
// selected item carries a check mark and the highlighted one is inverted.

#include "gridwright/drawn_combo_box.h"

class CBarCombo : public CDrawnComboBox
{
    Q_OBJECT
public:
    static constexpr int kHatchCount = 6;
    static constexpr int kPatternCount = 26;

    explicit CBarCombo(QWidget* parent = nullptr);

    // The hatches or the patterns, with `selected` selected (the first item
    // when there is no such item).
    void Fill(bool hatches, int selected);
    bool ShowsHatches() const { return m_hatches; }

    void DrawItem(QPainter& painter, const QRect& rect, int index, const ItemState& state) const override;

private:
    bool m_hatches = false;
};
