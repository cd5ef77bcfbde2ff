/*
 * Builds, archives, measures and draws a free text label. Measure and Draw both size the text with
 * the target's point font for the label's font record. Draw puts the text so that the rectangle's
 * bottom-left corner is the anchor, in one of two modes that differ in colour mapping and in the
 * filled rectangle.
 */
#include "gridwright/model/chart_label.h"

#include "framework/graphics/log_font.h"
#include "gridwright/model/chart_target.h"
#include "platform/archive/archive.h"

#include <QFontMetrics>
#include <QPainter>

CLabel::CLabel()
{
    WinApi::setFaceName(m_font, u"Arial");
    m_font.lfHeight = -10;
    m_font.lfWeight = 400;
    m_font.lfOutPrecision = 3;
    m_font.lfClipPrecision = 2;
    m_font.lfQuality = 2;
    m_font.lfPitchAndFamily = 34;
}

void CLabel::Serialize(CArchive& ar)
{
    // Fields are written and read in one fixed order with no version number, so changing the list
    // or its order changes the record layout.
    if (ar.IsStoring()) {
        ar.WriteInt32(m_bFill);
        ar.WriteDWord(m_background);
        ar.WriteDWord(m_textColor);
        ar.WriteString(m_strText);
        ar.WriteDouble(m_dRelX);
        ar.WriteDouble(m_dRelY);
        ar.WriteRect(m_rect);
        ar.WriteLogFont(m_font);
        return;
    }
    m_bFill = ar.ReadInt32();
    m_background = ar.ReadDWord();
    m_textColor = ar.ReadDWord();
    m_strText = ar.ReadString();
    m_dRelX = ar.ReadDouble();
    m_dRelY = ar.ReadDouble();
    m_rect = ar.ReadRect();
    m_font = ar.ReadLogFont();
}

QSize CLabel::Measure(const CChartTarget& target, const QPaintDevice* device) const
{
    const QFontMetrics fm(target.PointFont(m_font), device);
    return {fm.horizontalAdvance(m_strText), fm.height()};
}

void CLabel::Draw(QPainter& painter, const CChartTarget& target, bool antialiased) const
{
    painter.save();
    const QFont font = target.PointFont(m_font);
    painter.setFont(font);
    const QFontMetrics fm(font, painter.device());
    const int width = fm.horizontalAdvance(m_strText);
    const int height = fm.height();
    const int left = m_rect.left, bottom = m_rect.bottom;
    // The anti-aliased fill runs from bottom - height + 1 to bottom inclusive: with height 20 and
    // bottom 100 it covers y 81 to 100. Its right edge is left + width + 1. The baseline sits
    // ascent below that top.
    if (antialiased) {
        if (m_bFill)
            painter.fillRect(QRect(QPoint(left, bottom - height + 1), QPoint(left + width + 1, bottom)),
                             ColorRefToQColor(m_background));
        painter.setPen(ColorRefToQColor(m_textColor));
        painter.drawText(left, bottom - height + 1 + fm.ascent(), m_strText);
    } else {
        if (m_bFill)
            painter.fillRect(QRect(left, bottom - height, width, height), target.MappedColor(m_background));
        painter.setPen(target.MappedColor(m_textColor));
        painter.drawText(left, bottom - fm.descent(), m_strText);
    }
    // Restores the font and pen that were set for this label, so later drawing is not affected.
    painter.restore();
}
