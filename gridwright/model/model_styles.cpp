/*
 * Style records for bars, areas and markers, with their defaults, their archive form and their
 * drawing with QPainter. Each Serialize handles both storing and loading in one method. The read
 * branch must take the fields in exactly the order the write branch puts them, because the archive
 * calls read by position. The drawing helpers turn a record into pen and brush settings or shapes.
 * DrawMarker previews a marker either as one font character or through the static DrawShape, which
 * callers can also use with their own sizes and with the anti-aliased surface form.
 */
#include "gridwright/model/model_styles.h"

#include "framework/graphics/log_font.h"
#include "gridwright/model/chart_fills.h"
#include "gridwright/model/chart_target.h"
#include "platform/archive/archive.h"

#include <QPainter>
#include <QPolygon>

CBarStyle::CBarStyle()
{
    // The brace list sets the brush record's fields in declaration order; the frame pen and the
    // other fields keep the defaults given in the header.
    m_fill = {2, 0x0000FF, 5};
}

void CBarStyle::Serialize(CArchive& ar)
{
    // Adding a field means adding it at the same position in both branches, and it changes the
    // stored form for every archive already written.
    if (ar.IsStoring()) {
        ar.WriteInt32(m_nMode);
        ar.WriteDouble(m_dWidth);
        ar.WriteLogPen(m_frame);
        ar.WriteLogBrush(m_fill);
        ar.WriteDWord(m_background);
        return;
    }
    m_nMode = ar.ReadInt32();
    m_dWidth = ar.ReadDouble();
    m_frame = ar.ReadLogPen();
    m_fill = ar.ReadLogBrush();
    m_background = ar.ReadDWord();
}

void CBarStyle::SelectPenAndBrush(QPainter& painter, const CChartTarget& target, int screenDpiX) const
{
    // Both the fill colour and the background colour go through the target's colour mapping, so
    // the hatch lines and the gaps between them change together; the frame pen is scaled against
    // the screen's horizontal resolution.
    painter.setPen(target.ScaledPen(m_frame, screenDpiX));
    painter.setBrush(CChartFills::RecordBrush(m_fill, target.MappedColor(m_fill.lbColor), target.MappedColor(m_background)));
}

CAreaStyle::CAreaStyle()
{
    m_fill = {2, 0xFFFFFF, 5};
}

void CAreaStyle::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // m_nReserved is not used in drawing; it is read and written only so the record keeps its
        // layout in the archive.
        ar.WriteInt32(m_nReserved);
        ar.WriteLogPen(m_frame);
        ar.WriteLogBrush(m_fill);
        ar.WriteDWord(m_background);
        return;
    }
    m_nReserved = ar.ReadInt32();
    m_frame = ar.ReadLogPen();
    m_fill = ar.ReadLogBrush();
    m_background = ar.ReadDWord();
}

CMarkerStyle::CMarkerStyle()
{
    // A negative lfHeight asks for a character height rather than a cell height; DrawMarker also
    // uses this value to place the baseline.
    m_font.lfHeight = -14;
    m_font.lfCharSet = 2;
    m_font.lfOutPrecision = 4;
    m_font.lfClipPrecision = 2;
    WinApi::setFaceName(m_font, u"Wingdings");
}

void CAreaStyle::DrawPolygonGdiPlus(QPainter& painter, const QPolygon& polygon) const
{
    // The save and restore pair hands the caller's pen and brush back unchanged after both passes.
    painter.save();
    painter.setPen(Qt::NoPen);
    // The polygon is drawn in two passes, a fill with no pen and then an outline with no brush,
    // both with the odd-even rule. Regions that a self-crossing polygon covers twice are therefore
    // left unfilled.
    painter.setBrush(CChartFills::HatchBrush(int(m_fill.lbHatch), ColorRefToQColor(m_fill.lbColor),
                                             ColorRefToQColor(m_background)));
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painter.setBrush(Qt::NoBrush);
    // The frame's width comes straight from lopnWidth.x here, with no resolution scaling as
    // SelectPenAndBrush applies.
    painter.setPen(CChartTarget::SurfacePen(m_frame, m_frame.lopnWidth.x));
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painter.restore();
}

void CMarkerStyle::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(m_cellBackground);
        ar.WriteInt32(m_bCharacter);
        ar.WriteLogPen(m_pen);
        ar.WriteInt32(m_nShape);
        ar.WriteInt32(m_nHalfHeight);
        ar.WriteInt32(m_nHalfWidth);
        ar.WriteByte(m_cChar);
        ar.WriteDWord(m_charColor);
        ar.WriteInt32(m_nVAlign);
        ar.WriteLogFont(m_font);
        return;
    }
    m_cellBackground = ar.ReadDWord();
    m_bCharacter = ar.ReadInt32();
    m_pen = ar.ReadLogPen();
    m_nShape = ar.ReadInt32();
    m_nHalfHeight = ar.ReadInt32();
    m_nHalfWidth = ar.ReadInt32();
    m_cChar = ar.ReadByte();
    m_charColor = ar.ReadDWord();
    m_nVAlign = ar.ReadInt32();
    m_font = ar.ReadLogFont();
}

void CMarkerStyle::DrawShape(QPainter& painter, int32_t shape, int px, int py, int t, int u, bool surface)
{
    // Shapes 0 to 4 use the painter's brush; the surface form drops the pen so only the fill
    // shows. For the other shapes the surface form draws a closed outline with no brush, while the
    // aliased form draws an open polyline. That is why the aliased cases 5 to 8 repeat their first
    // point to close the figure.
    auto polygon = [&](std::initializer_list<QPoint> points) {
        const QPolygon poly(points);
        if (IsFilledShape(shape)) {
            if (surface) {
                painter.save();
                painter.setPen(Qt::NoPen);
                painter.drawPolygon(poly);
                painter.restore();
            } else {
                painter.drawPolygon(poly);
            }
        } else if (surface) {
            painter.save();
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(poly);
            painter.restore();
        } else {
            painter.drawPolyline(poly);
        }
    };
    auto line = [&](int x1, int y1, int x2, int y2) { painter.drawLine(x1, y1, x2, y2); };
    switch (shape) {
    case 0:
        if (surface) {
            painter.save();
            painter.setPen(Qt::NoPen);
            // The surface circle uses t for both axes. The aliased ellipse uses t and u, with its
            // last corner one pixel in: for t = u = 4 at (10, 10) it spans (6, 6) to (13, 13).
            painter.drawEllipse(QRect(px - t, py - t, 2 * t, 2 * t));
            painter.restore();
        } else {
            painter.drawEllipse(QRect(QPoint(px - t, py - u), QPoint(px + t - 1, py + u - 1)));
        }
        break;
    // Screen y grows downward, so py - u is the top: case 1 is a diamond, 2 a rectangle, 3 a
    // triangle with its point up and 4 one with its point down.
    case 1: polygon({{px, py - u}, {px - t, py}, {px, py + u}, {px + t, py}}); break;
    case 2: polygon({{px - t, py - u}, {px - t, py + u}, {px + t, py + u}, {px + t, py - u}}); break;
    case 3: polygon({{px, py - u}, {px - t, py + u}, {px + t, py + u}}); break;
    case 4: polygon({{px, py + u}, {px - t, py - u}, {px + t, py - u}}); break;
    // Cases 5 to 8 are the outline forms of shapes 1 to 4 and are never filled.
    case 5:
        if (surface)
            polygon({{px, py - u}, {px - t, py}, {px, py + u}, {px + t, py}});
        else
            polygon({{px, py - u}, {px - t, py}, {px, py + u}, {px + t, py}, {px, py - u}});
        break;
    case 6:
        if (surface)
            polygon({{px - t, py - u}, {px - t, py + u}, {px + t, py + u}, {px + t, py - u}});
        else
            polygon({{px - t, py - u}, {px - t, py + u}, {px + t, py + u}, {px + t, py - u}, {px - t, py - u}});
        break;
    case 7:
        if (surface)
            polygon({{px, py - u}, {px - t, py + u}, {px + t, py + u}});
        else
            polygon({{px, py - u}, {px - t, py + u}, {px + t, py + u}, {px, py - u}});
        break;
    case 8:
        if (surface)
            polygon({{px, py + u + 1}, {px - t, py - u}, {px + t, py - u}});
        else
            polygon({{px, py + u + 1}, {px - t, py - u}, {px + t, py - u}, {px, py + u}});
        break;
    // Case 9 spans the full width, case 10 only the right half, case 11 the height; the + 1 on an
    // end point lengthens that line by one pixel.
    case 9: line(px - t, py, px + t, py); break;
    case 10: line(px, py, px + t, py); break;
    case 11: line(px, py - u, px, py + u + 1); break;
    case 12:
        line(px - t, py - u, px + t + 1, py + u + 1);
        line(px + t, py - u, px - t + 1, py + u + 1);
        break;
    case 13:
        line(px - t, py, px + t + 1, py);
        line(px, py - u, px, py + u + 1);
        break;
    case 14:
        line(px - t, py - u, px + t + 1, py + u + 1);
        line(px + t, py - u, px - t + 1, py + u + 1);
        line(px - t, py, px + t + 1, py);
        line(px, py - u, px, py + u + 1);
        break;
    case 15:
        if (surface) {
            painter.save();
            painter.setPen(Qt::NoPen);
            // The surface dot is a fixed 4-pixel circle that ignores t and u. The aliased form
            // draws one point with a cosmetic pen (width 0) in the current pen's colour.
            painter.drawEllipse(QRect(px - 2, py - 2, 4, 4));
            painter.restore();
        } else {
            painter.save();
            painter.setPen(QPen(painter.pen().color(), 0));
            painter.drawPoint(px, py);
            painter.restore();
        }
        break;
    // Shape numbers outside 0 to 15 draw nothing.
    default: break;
    }
}

void CMarkerStyle::DrawMarker(QPainter& painter, int x, int y, bool select) const
{
    painter.save();
    if (m_bCharacter) {
        painter.setFont(CChartTarget::PixelFont(m_font));
        painter.setPen(ColorRefToQColor(m_charColor));
        // The stored byte becomes the UTF-16 code unit directly, with no code-page conversion; the
        // default 49 gives U+0031.
        const QString text = QString(QChar(char16_t(m_cChar)));
        const int advance = painter.fontMetrics().horizontalAdvance(text);
        // The character is centred on x by half its advance. With lfHeight -14, y - (-14 / 2) puts
        // the baseline 7 pixels below the point.
        painter.drawText(x - advance / 2, y - m_font.lfHeight / 2, text);
    } else {
        if (select) {
            // Without select, the shape takes whatever pen and brush the painter already has. With
            // select, the pen is scaled through a default target at 96 per inch.
            painter.setPen(CChartTarget().ScaledPen(m_pen, 96));
            painter.setBrush(ColorRefToQColor(m_pen.lopnColor));
        }
        // The half width goes in as t and the half height as u.
        DrawShape(painter, m_nShape, x, y, m_nHalfWidth, m_nHalfHeight, false);
    }
    painter.restore();
}
