#pragma once

// A drop-down list of pen styles, each item drawn as a sample line: solid,
// dash, dot, dash-dot, dash-dot-dot, none and every other pixel (styles 0
// to 5 and 8).

#include "gridwright/drawn_combo_box.h"

#include <array>

class CLineCombo : public CDrawnComboBox
{
    Q_OBJECT
public:
    static constexpr std::array<int, 7> kStyles{0, 1, 2, 3, 4, 5, 8};

    explicit CLineCombo(QWidget* parent = nullptr);

    // Fills the seven items once; later calls keep them.
    void FillStyles();
    // Selects the item of the style (filling the list first); a style not in
    // the list leaves the selection as it was. Whether it was found.
    bool SetStyle(int style);
    // The selected item's style; false, and the style unchanged, with none
    // selected.
    bool GetStyle(int& style) const;

    // The style's sample line across the middle; a highlighted item in the
    // list is shown inverted.
    void DrawItem(QPainter& painter, const QRect& rect, int index, const ItemState& state) const override;
};
