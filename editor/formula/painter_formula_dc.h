#pragma once

#include "editor/formula/formula_dc.h"

#include <QFont>

class QPainter;
class QPaintDevice;

// The formula drawing context over a QPainter: fonts from the node records
// (face, weight and italic as the framework converts them, the size in
// tenths of a point at the device's resolution, the "Symbol" and "MT Extra"
// faces mapped to Unicode and a font that has those glyphs). Without a
// painter it only measures, at 96 DPI.
class CPainterFormulaDC : public IFormulaDC
{
public:
    static constexpr int kDotsPerMeter = 3780; // 96 DPI

    explicit CPainterFormulaDC(QPainter* painter);

    QSize TextExtent(const WinApi::LOGFONT& font, const QString& text) override;
    void DrawText(const WinApi::LOGFONT& font, const QString& text, const CFormulaRect& rect, int alignment) override;
    void DrawLine(QPoint from, QPoint to) override;
    void FillRect(const CFormulaRect& rect, const QColor& color) override;
    void HatchRect(const CFormulaRect& rect) override;

    // The Qt font of a node's font record on this context's device.
    QFont MakeFont(const WinApi::LOGFONT& font) const;

protected:
    QPainter* Painter() const { return m_painter; }
    QPaintDevice* Device() const;

private:
    QPainter* m_painter;
};
