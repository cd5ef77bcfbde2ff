#pragma once

#include "editor/formula/formula_rect.h"
#include "platform/archive/windows_records.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

// The system colours a formula is drawn with. The caller takes them from the
// application palette, so the model reads no widgets.
struct FormulaPalette
{
    QColor window = Qt::white;
    QColor windowText = Qt::black;
    QColor highlight = QColor(0, 120, 215);
    QColor highlightText = Qt::white;
};

// What the formula layout needs of a drawing context: the extent of a text in
// a node's font, and a few drawing primitives in the current colour. Fonts are
// the nodes' logical-font records, whose height is in tenths of a point.
class IFormulaDC
{
public:
    virtual ~IFormulaDC() = default;

    // Width and height in pixels of the text in the font; the height is the
    // font's line height, also for an empty text.
    virtual QSize TextExtent(const WinApi::LOGFONT& font, const QString& text) = 0;

    // One line of text placed in the rectangle by the Qt::Alignment flags,
    // without clipping.
    virtual void DrawText(const WinApi::LOGFONT& font, const QString& text, const CFormulaRect& rect, int alignment) = 0;
    // A one-pixel line; both end points are drawn.
    virtual void DrawLine(QPoint from, QPoint to) = 0;
    virtual void FillRect(const CFormulaRect& rect, const QColor& color) = 0;
    // The rectangle outlined and filled with a backward diagonal hatch.
    virtual void HatchRect(const CFormulaRect& rect) = 0;

    // Pen and text colour of the drawing primitives.
    void SetColor(const QColor& color) { m_color = color; }
    const QColor& Color() const { return m_color; }

    // A printing context highlights nothing (pictures are drawn as one).
    bool IsPrinting() const { return m_printing; }
    void SetPrinting(bool printing) { m_printing = printing; }

    const FormulaPalette& Palette() const { return m_palette; }
    void SetPalette(const FormulaPalette& palette) { m_palette = palette; }

private:
    QColor m_color = Qt::black;
    bool m_printing = false;
    FormulaPalette m_palette;
};
