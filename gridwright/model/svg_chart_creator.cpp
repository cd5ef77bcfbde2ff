/*
 * Writes a chart's axes, grid lines and labels as SVG through the CSvgCreator base. Each write
 * first sets font, text colour, pen and alignment on the Dc. It then registers a named class while
 * those settings are current, and emits lines or texts tagged with that class. Pixel positions
 * come from the axis, and sums are clamped to the SVG coordinate range.
 */
#include "gridwright/model/svg_chart_creator.h"

#include "gridwright/model/chart_axis.h"
#include "gridwright/model/chart_label.h"
#include "gridwright/svg/svg_coordinate.h"
#include "platform/winapi/crt_number.h"

#include <cmath>
#include <cstdlib>

namespace {

// Text alignments as the writer keeps them.
constexpr uint32_t kAlignLeft = 0;
// Alignment values combine with |, so right and bottom together give 10.
constexpr uint32_t kAlignRight = 2;
constexpr uint32_t kAlignCentre = 6;
constexpr uint32_t kAlignBottom = 8;

// The sum is taken in double so the clamp sees the true value before it becomes an int.
int ClampedSum(double a, double b)
{
    return SvgClampCoordinate(a + b);
}

} // namespace

void CSvgChartCreator::WriteAxis(const CAxis& axis, int position)
{
    const bool horizontal = axis.IsHorizontal();
    // The font height in pixels at 96 per inch, from points.
    const int f = int(std::llabs(int64_t(axis.m_font.lfHeight)) * 96 / 72);
    const int tick = axis.m_nTickLength;
    CSvgDc& dc = Dc();
    dc.SelectFont(axis.m_font, true);
    dc.m_textColor = axis.m_color;
    SelectPen({0, {0, 0}, axis.m_color});
    const QString index = QString::number(axis.m_nIndex);
    // The index tells several Y axes apart; the X axis has a single class.
    const QString lineClass = horizontal ? QStringLiteral("AX") : QStringLiteral("AY") + index;
    AddLineClass(lineClass);
    if (horizontal)
        Line(axis.m_nDevStart, position, axis.m_nDevEnd, position, lineClass);
    else
        Line(position, axis.m_nDevStart, position, axis.m_nDevEnd, lineClass);
    // An axis that cannot lay out gets its line only, with no labels.
    if (!axis.CanLayOut())
        return;

    if (axis.IsLogarithmic()) {
        const QString tenClass = horizontal ? QStringLiteral("X10") : QStringLiteral("Y10_") + index;
        const QString expClass = horizontal ? QStringLiteral("XE") : QStringLiteral("YE_") + index;
        // Each AddTextClass follows the alignment it needs. "10" is right-aligned and the exponent
        // left-aligned at the same x, so they meet side by side at the tick.
        dc.m_textAlign = horizontal ? kAlignRight : kAlignRight | kAlignBottom;
        AddTextClass(tenClass);
        dc.m_textAlign = horizontal ? kAlignLeft : kAlignLeft | kAlignBottom;
        AddTextClass(expClass);
        const QString ten = QStringLiteral("10");
        // On a logarithmic axis the label values are exponents, so the pixel position comes from
        // 10 raised to e.
        for (double e : axis.LabelValues()) {
            const int p = axis.ValueToPixel(std::pow(10.0, e));
            const QString exponent = QString::number(qint64(e));
            if (horizontal) {
                // With f = 16, tick = 5 and position = 300, "10" sits on baseline 329 and the
                // exponent 8 pixels higher at 321.
                const int baseline = ClampedSum(position + tick, f + f / 2);
                TextWithClass(p, baseline, ten, tenClass);
                TextWithClass(p, ClampedSum(baseline, -f / 2), exponent, expClass);
            } else {
                // The pair ends f pixels left of the tick. The "10" sits f/2 below the tick's
                // pixel and the exponent on it, both bottom-aligned, so the exponent stands
                // raised.
                const int right = ClampedSum(position - tick, -f);
                TextWithClass(right, ClampedSum(p, f / 2), ten, tenClass);
                TextWithClass(right, p, exponent, expClass);
            }
        }
        return;
    }
    const QString textClass = horizontal ? QStringLiteral("X") : QStringLiteral("Y") + index;
    dc.m_textAlign = horizontal ? kAlignCentre : kAlignRight | kAlignBottom;
    AddTextClass(textClass);
    // Labels are numbered from 1 for LabelText.
    int number = 1;
    for (double v : axis.LabelValues()) {
        const QString text = axis.LabelText(v, number++);
        const int p = axis.ValueToPixel(v);
        if (horizontal)
            TextWithClass(p, ClampedSum(position + tick, f), text, textClass);
        else
            TextWithClass(ClampedSum(position, -2 * tick), ClampedSum(p, f / 2), text, textClass);
    }
}

void CSvgChartCreator::WriteGrid(const CAxis& axis, const WinApi::LOGPEN& gridPen, const WinApi::LOGPEN& zeroPen,
                                 int from, int to)
{
    const bool horizontal = axis.IsHorizontal();
    auto across = [&](int p, const QString& className) {
        if (horizontal)
            Line(p, from, p, to, className);
        else
            Line(from, p, to, p, className);
    };
    // A hidden axis still gets a plain line with no class, at the plot edge: X at `to`, Y at
    // `from`.
    if (!axis.m_bVisible) {
        SelectPen({0, {0, 0}, axis.m_color});
        if (horizontal)
            Line(axis.m_nDevStart, to, axis.m_nDevEnd, to);
        else
            Line(from, axis.m_nDevStart, from, axis.m_nDevEnd);
    }
    // A grid pen of style 5 writes no grid lines.
    if (gridPen.lopnStyle != 5) {
        const QString gridClass = horizontal ? QStringLiteral("gridX") : QStringLiteral("gridY");
        SelectPen(gridPen);
        AddLineClass(gridClass);
        for (double v : axis.GridValues())
            across(axis.ValueToPixel(v), gridClass);
    }
    // The zero line appears only when the range includes zero: min -2 and max 3 give -6 <= 0. Its
    // empty class leaves the pen inline.
    if ((axis.m_nFlags & CAxis::Linear) && !axis.IsLogarithmic() && axis.CanLayOut() &&
        axis.m_dMin * axis.m_dMax <= 0) {
        SelectPen(zeroPen);
        across(axis.ValueToPixel(0), QString());
    }
}

void CSvgChartCreator::WriteLabel(const CLabel& label)
{
    CSvgDc& dc = Dc();
    dc.SelectFont(label.m_font, true);
    dc.m_textColor = label.m_textColor;
    const WinApi::RECT& r = label.m_rect;
    if (label.m_bFill)
        FillRect(r, label.m_background);
    dc.m_textAlign = kAlignBottom;
    const double height = double(r.bottom) - r.top;
    // The baseline is a quarter of the height above the bottom: top 100 and bottom 140 give y =
    // 130.
    TextOut(r.left, SvgClampCoordinate(r.bottom - height / 4), label.m_strText);
}
