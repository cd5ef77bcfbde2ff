/*
 * Implements the formula drawing context with QPainter. LOGFONT records become QFonts, texts in
 * symbol faces pass through MapSymbolText before measuring or drawing, and shapes use the current
 * colour. Without a painter it only measures, on a shared 1x1 image set to kDotsPerMeter, and
 * every drawing call returns without painting.
 */
#include "editor/formula/painter_formula_dc.h"

#include "editor/formula/symbol_font_map.h"
#include "framework/graphics/log_font.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {
// A device at 96 DPI for measuring without a painter.
QPaintDevice* measuringDevice()
{
    // The image is built once on first use; font metrics depend on the device's resolution, so all
    // measuring without a painter sees the same resolution.
    static QImage image = [] {
        QImage device(1, 1, QImage::Format_RGB888);
        device.setDotsPerMeterX(CPainterFormulaDC::kDotsPerMeter);
        device.setDotsPerMeterY(CPainterFormulaDC::kDotsPerMeter);
        return device;
    }();
    return &image;
}
} // namespace

CPainterFormulaDC::CPainterFormulaDC(QPainter* painter)
    : m_painter(painter)
{
}

QPaintDevice* CPainterFormulaDC::Device() const
{
    // A painter without a device also falls back to the shared image for measuring.
    return m_painter && m_painter->device() ? m_painter->device() : measuringDevice();
}

QFont CPainterFormulaDC::MakeFont(const WinApi::LOGFONT& record) const
{
    QFont font = LogFontToQFont(record);
    const QString face = WinApi::faceName(record);
    // Symbol faces are replaced by DejaVu families, and their texts are also mapped by
    // MapSymbolText when measured and drawn.
    if (IsSymbolFace(face))
        font.setFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans")});
    // The record's height is tenths of a point; a font of 0 points does not exist.
    font.setPointSizeF(std::max(1.0, record.lfHeight / 10.0));
    font.setStyleStrategy(QFont::PreferAntialias);
    // A positive width becomes a stretch percentage of the font's natural average width: a width
    // of 6 with a natural width of 8 gives 75. The result is clamped to 1..4000.
    if (record.lfWidth > 0) {
        const int natural = QFontMetrics(font, Device()).averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(record.lfWidth * 100 / natural, 1, 4000));
    }
    return font;
}

QSize CPainterFormulaDC::TextExtent(const WinApi::LOGFONT& record, const QString& text)
{
    const QFontMetrics metrics(MakeFont(record), Device());
    const QString shown = MapSymbolText(WinApi::faceName(record), text);
    // The height is the line height rather than the text's ink, so an empty text still has height.
    return {metrics.horizontalAdvance(shown), metrics.height()};
}

void CPainterFormulaDC::DrawText(const WinApi::LOGFONT& record, const QString& text, const CFormulaRect& rect, int alignment)
{
    if (!m_painter)
        return;
    m_painter->setFont(MakeFont(record));
    m_painter->setPen(Color());
    m_painter->drawText(rect.ToQRect(), alignment | Qt::TextSingleLine | Qt::TextDontClip,
                        MapSymbolText(WinApi::faceName(record), text));
}

void CPainterFormulaDC::DrawLine(QPoint from, QPoint to)
{
    if (!m_painter)
        return;
    // Pen width 0 is Qt's cosmetic one-pixel pen, whatever the transform.
    m_painter->setPen(QPen(Color(), 0));
    m_painter->drawLine(from, to);
}

void CPainterFormulaDC::FillRect(const CFormulaRect& rect, const QColor& color)
{
    if (m_painter && !rect.IsEmpty())
        m_painter->fillRect(rect.ToQRect(), color);
}

void CPainterFormulaDC::HatchRect(const CFormulaRect& rect)
{
    if (!m_painter || rect.IsEmpty())
        return;
    m_painter->fillRect(rect.ToQRect(), QBrush(Color(), Qt::BDiagPattern));
    m_painter->setPen(QPen(Color(), 0));
    m_painter->setBrush(Qt::NoBrush);
    // A one-pixel outline from drawRect covers width + 1 pixels, so the width and height are cut
    // by one to keep the outline inside the right and bottom edges, which lie outside.
    m_painter->drawRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
}
