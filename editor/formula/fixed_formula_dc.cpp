/*
 * Measures and draws text from the LOGFONT fields alone, so layout does not depend on installed
 * fonts. Example: lfHeight 120 with lfWidth 0 gives a height of 12 and a character width of 6, so
 * "ab" measures 12 by 12.
 */
#include "editor/formula/fixed_formula_dc.h"

#include <QPainter>

#include <algorithm>

int CFixedFormulaDC::Height(const WinApi::LOGFONT& font)
{
    return std::max(1, font.lfHeight / 10);
}

int CFixedFormulaDC::CharWidth(const WinApi::LOGFONT& font)
{
    return font.lfWidth > 0 ? font.lfWidth : std::max(1, Height(font) / 2);
}

QSize CFixedFormulaDC::TextExtent(const WinApi::LOGFONT& font, const QString& text)
{
    return {int(text.size()) * CharWidth(font), Height(font)};
}

void CFixedFormulaDC::DrawText(const WinApi::LOGFONT& font, const QString& text, const CFormulaRect& rect, int alignment)
{
    if (!Painter())
        return;
    const QSize extent = TextExtent(font, text);
    int x = rect.left;
    // With a 20-wide rect and a 12-wide text, centring shifts x by 4; right alignment puts the
    // text's end at rect.right.
    if (alignment & Qt::AlignHCenter)
        x += (rect.Width() - extent.width()) / 2;
    else if (alignment & Qt::AlignRight)
        x = rect.right - extent.width();
    int y = rect.top;
    if (alignment & Qt::AlignVCenter)
        y += (rect.Height() - extent.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        y = rect.bottom - extent.height();
    // Each character becomes a box one pixel narrower than its cell, so neighbouring characters
    // stay visibly apart.
    const int cell = CharWidth(font);
    for (qsizetype i = 0; i < text.size(); ++i)
        Painter()->fillRect(QRect(x + int(i) * cell, y, std::max(1, cell - 1), extent.height()), Color());
}
