#pragma once

#include "editor/formula/painter_formula_dc.h"

// A drawing context whose text extents follow from the font record alone:
// the height is the point size in pixels (the record's height / 10, at least
// 1), each character is as wide as the record's average width, or half the
// height when it has none (at least 1). Texts are drawn as one filled box per
// character cell (its right column left free); lines and rectangles as the
// painter context draws them. Layout and pictures then depend on no
// installed font.
class CFixedFormulaDC : public CPainterFormulaDC
{
public:
    explicit CFixedFormulaDC(QPainter* painter = nullptr)
        : CPainterFormulaDC(painter)
    {
    }

    static int Height(const WinApi::LOGFONT& font);
    static int CharWidth(const WinApi::LOGFONT& font);

    QSize TextExtent(const WinApi::LOGFONT& font, const QString& text) override;
    void DrawText(const WinApi::LOGFONT& font, const QString& text, const CFormulaRect& rect, int alignment) override;
};
