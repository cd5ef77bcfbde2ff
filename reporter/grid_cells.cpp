/*
 * Draws the statistics grid's own cells: a bar cell that paints its label and up to two
 * proportional coloured segments below it, a header cell on its format's background, and a time
 * cell that shows hours and minutes but gives whole minutes as its text. Sizes in the bar cell are
 * given as pixels at 96 DPI and scaled by the device DPI divided by the painter's transform, so a
 * cell keeps its proportions on the screen and on a printed page. Clones carry the format index
 * only.
 */
#include "reporter/grid_cells.h"

#include "framework/graphics/log_font.h"
#include "platform/winapi/crt_number.h"
#include "reporter/core/cell_texts.h"
#include "reporter/core/reporter_config.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

// The DPI of the painter's own units: a printed page maps the grid's screen
// units onto the printer's pixels, so the device's DPI is divided by that
// mapping (1 on the screen).
double scaleX(const QPainter& dc)
{
    if (!dc.device())
        return 1.0;
    // Example: a 600 DPI printer whose transform scales by 6.25 gives 600/96/6.25 = 1, and a 144
    // DPI screen without scaling gives 1.5; a zero scale is treated as 1 so the division stays
    // defined.
    const double mapped = std::abs(dc.combinedTransform().m11());
    return dc.device()->logicalDpiX() / 96.0 / (mapped > 0 ? mapped : 1.0);
}

double scaleY(const QPainter& dc)
{
    if (!dc.device())
        return 1.0;
    const double mapped = std::abs(dc.combinedTransform().m22());
    return dc.device()->logicalDpiY() / 96.0 / (mapped > 0 ? mapped : 1.0);
}

int scaled(int pixels, double scale)
{
    // Rounds to the nearest pixel, e.g. 10 at scale 1.5 gives 15.
    return int(pixels * scale + 0.5);
}

template<class Cell>
CGridCell* cloneSettings(const Cell& cell)
{
    // Only the format index is carried over; the new cell keeps its default values.
    auto* clone = new Cell;
    clone->SetFormatIndex(cell.GetFormatIndex());
    return clone;
}

} // namespace

CCellFormatBar::CCellFormatBar(const CReporterConfig& config)
    : colors(config.colors)
{
    Font.lfHeight = 14;
}

CCellFormatHeader::CCellFormatHeader()
{
    TextFlags |= CellText::SingleLine;
    BackColor = 0xC0C0C0;
    Font.lfHeight = 20;
}

// ---------------------------------------------------------------- bar

CGridCell* CGridCellBar::Clone() const
{
    return cloneSettings(*this);
}

QRect CGridCellBar::BarRect(const QRect& cell, int labelHeight, double sx, double sy)
{
    const int left = cell.left() + scaled(10, sx);
    const int right = cell.left() + cell.width() - scaled(10, sx); // exclusive
    // The bar sits below the label: a 4 pixel margin, the label, then 5 more; e.g. a 200x40 cell
    // at (0,0) with a 14 pixel label at scale 1 gives x 10..189 and y 23..34.
    const int top = cell.top() + scaled(4, sy) + labelHeight + scaled(5, sy);
    const int bottom = cell.top() + cell.height() - scaled(5, sy); // exclusive
    // QRect's corner constructor is inclusive, hence the minus one on the exclusive edges.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void CGridCellBar::Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format)
{
    (void)grid, (void)row, (void)col;
    DrawTextContent(dc, rect, format, QString()); // background, focus and selection
    const double sx = scaleX(dc);
    const double sy = scaleY(dc);
    dc.save();
    const QFont font = LogFontToQFont(format.Font);
    dc.setFont(font);
    dc.setPen(Qt::black);
    const QFontMetrics metrics(font, dc.device());
    const QRect labelRect(rect.left() + scaled(10, sx), rect.top() + scaled(4, sy),
                          std::max(0, rect.width() - scaled(20, sx)), metrics.height());
    dc.drawText(labelRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                metrics.elidedText(m_label, Qt::ElideRight, labelRect.width()));

    const QRect bar = BarRect(rect, metrics.height(), sx, sy);
    // A cell too small for a bar shows its label only.
    if (bar.width() <= 0 || bar.height() <= 0) {
        dc.restore();
        return;
    }
    dc.fillRect(bar, ColorRefToQColor(kBoxColor));
    const auto* barFormat = dynamic_cast<const CCellFormatBar*>(&format);
    // Any other format falls back to the default configuration's colours.
    const std::array<WinApi::COLORREF, 4> colors = barFormat ? barFormat->colors : CReporterConfig().colors;
    auto segment = [&](int left, uint32_t value, uint32_t maximum, WinApi::COLORREF color) {
        // A bar whose maximum is 0 has nothing to measure a segment against.
        if (maximum == 0)
            return left;
        value = std::min(value, maximum);
        const int width = WinApi::mulDiv(bar.width(), int32_t(std::min<uint32_t>(value, INT32_MAX)),
                                         int32_t(std::min<uint32_t>(maximum, INT32_MAX)));
        if (width > 0)
            dc.fillRect(QRect(left, bar.top(), width, bar.height()), ColorRefToQColor(color));
        return left + std::max(width, 0);
    };
    const BarValues& v = m_values;
    // Single takes precedence over alternative, and both take precedence over the first and second
    // pair; colours 0 and 3 belong to the former two, 1 and 2 to the pair.
    if (v.single != 0) {
        segment(bar.left(), v.single, v.maximum, colors[0]);
    } else if (v.alternative != 0) {
        segment(bar.left(), v.alternative, v.maximum, colors[3]);
    } else {
        uint32_t maximum = v.maximum;
        const uint64_t sum = uint64_t(v.first) + v.second;
        // When the two parts together exceed the maximum, it is raised to their sum so both stay
        // in proportion inside the box.
        if (sum > maximum)
            maximum = uint32_t(std::min<uint64_t>(sum, UINT32_MAX));
        int next = bar.left();
        if (v.first != 0)
            next = segment(bar.left(), v.first, maximum, colors[1]) - 1;
        if (v.second != 0)
            segment(std::max(next, bar.left()), v.second, maximum, colors[2]);
    }
    dc.restore();
}

// ---------------------------------------------------------------- header

CGridCell* CGridCellHeader::Clone() const
{
    return cloneSettings(*this);
}

void CGridCellHeader::Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col,
                           const CCellFormat& format)
{
    (void)grid, (void)row, (void)col;
    dc.save();
    dc.fillRect(rect, ColorRefToQColor(format.BackColor));
    dc.setFont(LogFontToQFont(format.Font));
    dc.setPen(Qt::black);
    // The 4 pixel indent is not DPI-scaled.
    dc.drawText(rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    dc.restore();
}

// ---------------------------------------------------------------- time

QString CGridCellTime::GetText() const
{
    return m_blank ? QString() : WorkingTimeSortText(m_seconds);
}

void CGridCellTime::SetText(const QString& text)
{
    bool ok = false;
    // The text is read as whole minutes, e.g. "000090" gives 5400 seconds; anything else makes the
    // cell blank with 0 seconds.
    const qlonglong minutes = text.trimmed().toLongLong(&ok);
    m_blank = !ok;
    m_seconds = ok ? minutes * 60 : 0;
}

CGridCell* CGridCellTime::Clone() const
{
    return cloneSettings(*this);
}

void CGridCellTime::Draw(QPainter& dc, CGridModel& grid, const QRect& rect, int row, int col, const CCellFormat& format)
{
    (void)grid, (void)row, (void)col;
    // Shows hours and minutes, while GetText gives the sortable minutes form.
    DrawTextContent(dc, rect, format, m_blank ? QString() : WorkingTimeText(m_seconds));
}
