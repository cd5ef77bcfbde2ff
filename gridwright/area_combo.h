#pragma once

// The 53 hatch styles of an area's fill, each item drawn as a framed
// rectangle filled with its hatch in white on black; the highlighted item in
// the open list, and the closed field while it has the focus, are inverted.

#include "gridwright/drawn_combo_box.h"

class CAreaCombo : public CDrawnComboBox
{
    Q_OBJECT
public:
    static constexpr int kHatchCount = 53;

    explicit CAreaCombo(QWidget* parent = nullptr);

    // The hatch styles with `selected` selected (the first when beyond them).
    void Fill(int selected);

    void DrawItem(QPainter& painter, const QRect& rect, int index, const ItemState& state) const override;
};
