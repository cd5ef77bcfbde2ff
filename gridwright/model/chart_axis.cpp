/*
 * Holds one chart axis: its value range, division and unit factor, a saved copy of that range, the
 * mapping from values to pixels, and how it measures, draws and grids itself on a painter. Loading
 * reads one of two record layouts and then repairs the unit factors. SetRange, SetRangeUnrounded,
 * ApplyScale and RestoreRange change the range and mark the axis dirty. Measure then calls
 * SetPixelRange, which computes the transformed bounds, scale and origin that ValueToPixel,
 * PixelToValue and Draw rely on. LabelValues, MinorTickValues and GridValues produce the value
 * lists that Draw and DrawGrid turn into pixels, each capped at kMaxSteps entries.
 */
#include "gridwright/model/chart_axis.h"

#include "framework/core/display_metrics.h"
#include "framework/graphics/log_font.h"
#include "gridwright/model/axis_scale.h"
#include "gridwright/model/chart_target.h"
#include "gridwright/svg/svg_coordinate.h"
#include "platform/archive/archive.h"
#include "platform/winapi/crt_number.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// The resolution starts at the display's. The height is negative, which in a LOGFONT gives the
// character height rather than the cell height.
CAxis::CAxis()
{
    m_nResX = CDisplayMetrics::Get().GetHorizontalDpi();
    m_nResY = CDisplayMetrics::Get().GetVerticalDpi();
    WinApi::setFaceName(m_font, u"Arial");
    m_font.lfHeight = -8;
    m_font.lfCharSet = 1;
    m_font.lfOutPrecision = 4;
    m_font.lfClipPrecision = 2;
}

// Takes 10 to the decade exponent rounded toward zero to a multiple of 3. For example, 2500 gives
// floor(3.39) = 3, so 1000; 0.0002 gives -4 → -3, so 0.001; 0.02 gives -2 → 0, so 1. A non-finite
// or non-positive division gives 1.
double CAxis::FactorForDivision(double division)
{
    if (!std::isfinite(division) || division <= 0)
        return 1;
    const long long e = static_cast<long long>(std::floor(std::log10(division)));
    const long long e3 = e / 3 * 3; // truncation toward zero
    return std::pow(10.0, double(e3));
}

// The nearest decade exponent must be a multiple of 3, and the factor must lie within a relative
// 1e-9 of that power. So 1000 passes, 100 fails on its exponent 2, and 1001 fails on its distance
// from 1000.
bool CAxis::IsValidFactor(double factor)
{
    if (!std::isfinite(factor) || factor <= 0)
        return false;
    const long long e = std::llround(std::log10(factor));
    if (e % 3 != 0)
        return false;
    const double exact = std::pow(10.0, double(e));
    return std::fabs(factor - exact) <= exact * 1e-9;
}

// A factor read from a file divides every tick label and names the unit: one
// that is not 10 to a multiple of 3 is taken again from its division.
void CAxis::repairFactors()
{
    if (!IsValidFactor(m_dFactor))
        m_dFactor = FactorForDivision(m_dDiv);
    if (!IsValidFactor(m_dSavedFactor))
        m_dSavedFactor = FactorForDivision(m_dSavedDiv);
}

// The storing branch writes the fields in the same order that the current-version reading branch
// reads them back.
void CAxis::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(kVersion);
        ar.WriteInt32(m_bLogActive);
        for (double v : {m_dTransMin, m_dTransMax, m_dScale, m_dMin, m_dMax, m_dDiv, m_dFactor, m_dSavedMin,
                         m_dSavedMax, m_dSavedDiv, m_dSavedFactor})
            ar.WriteDouble(v);
        for (int32_t v : {m_bVisible, m_nMinorTicks, m_nTickLength, m_nNameId, m_nIndex, m_nFlags, m_nGridFlags})
            ar.WriteInt32(v);
        ar.WriteDWord(m_color);
        ar.WriteLogFont(m_font);
        ar.WriteString(m_strName);
        ar.WriteString(m_strTitle);
        return;
    }

    // Whatever was stored, a loaded axis is dirty, so the next Measure remeasures it.
    m_bDirty = 1;
    const int32_t version = ar.ReadInt32();
    // Only 1 and 2 take the old layout; any other number, including one above kVersion, is read as
    // the current layout.
    if (version == 1 || version == 2) {
        readVersion1Or2(ar, version);
    } else {
        readRange(ar);
        m_bVisible = ar.ReadInt32();
        m_nMinorTicks = ar.ReadInt32();
        m_nTickLength = ar.ReadInt32();
        m_nNameId = ar.ReadInt32();
        m_nIndex = ar.ReadInt32();
        m_nFlags = ar.ReadInt32();
        m_nGridFlags = ar.ReadInt32();
        m_color = ar.ReadDWord();
        m_font = ar.ReadLogFont();
        m_strName = ar.ReadString();
        m_strTitle = ar.ReadString();
    }
    // Older records keep the font height in pixels at 96 per inch.
    if (version < kVersion)
        m_font.lfHeight = WinApi::mulDiv(m_font.lfHeight, 72, 96);
    // The factors divide every label value, so they are checked only after every field has been
    // read.
    repairFactors();
}

// The logarithmic flag and the eleven doubles that every version begins with.
void CAxis::readRange(CArchive& ar)
{
    m_bLogActive = ar.ReadInt32();
    m_dTransMin = ar.ReadDouble();
    m_dTransMax = ar.ReadDouble();
    m_dScale = ar.ReadDouble();
    m_dMin = ar.ReadDouble();
    m_dMax = ar.ReadDouble();
    m_dDiv = ar.ReadDouble();
    m_dFactor = ar.ReadDouble();
    m_dSavedMin = ar.ReadDouble();
    m_dSavedMax = ar.ReadDouble();
    m_dSavedDiv = ar.ReadDouble();
    m_dSavedFactor = ar.ReadDouble();
}

// The old layout stores the name id and index before the visibility, and it also stores the origin
// and pixel range, which SetPixelRange later recomputes. Three words are skipped here; version 1
// has four more.
void CAxis::readVersion1Or2(CArchive& ar, int32_t version)
{
    readRange(ar);
    m_nNameId = ar.ReadInt32();
    m_nIndex = ar.ReadInt32();
    m_bVisible = ar.ReadInt32();
    m_nOrigin = ar.ReadInt32();
    ar.ReadInt32();
    ar.ReadInt32();
    ar.ReadInt32(); // the label band width of old layouts, now measured
    if (version == 1) {
        for (int i = 0; i < 4; ++i)
            ar.ReadInt32();
    }
    m_nDevStart = ar.ReadInt32();
    m_nDevEnd = ar.ReadInt32();
    m_nMinorTicks = ar.ReadInt32();
    m_nTickLength = ar.ReadInt32();
    m_nFlags = ar.ReadInt32();
    m_nGridFlags = ar.ReadInt32();
    m_color = ar.ReadDWord();
    m_font = ar.ReadLogFont();
    // Version 1 keeps the title in a fixed ANSI field of 60; version 2 keeps it as a string.
    m_strTitle = version == 1 ? ar.ReadFixedAnsi(60) : ar.ReadString();
}

// --- scale arithmetic -----------------------------------------------------

void CAxis::SetRange(double minimum, double maximum, double division)
{
    m_dMin = minimum;
    m_dMax = maximum;
    // A nonzero division is taken as given and only the factor is derived from it.
    if (division != 0) {
        m_dDiv = division;
        m_dFactor = FactorForDivision(division);
    } else if (IsLogarithmic()) {
        m_dMin = std::pow(10.0, std::floor(std::log10(minimum)));
        m_dMax = std::pow(10.0, std::ceil(std::log10(maximum)));
        m_dDiv = 1;
    } else {
        // RoundAxisRange may rewrite all three values here, unlike in SetRangeUnrounded.
        RoundAxisRange(m_dMin, m_dMax, m_dDiv, 10);
        m_dFactor = FactorForDivision(m_dDiv);
    }
    m_bDirty = 1;
}

// The bounds stay exactly as given; rounding runs on copies only to obtain a division. A
// logarithmic axis still widens to decades through SetRange.
void CAxis::SetRangeUnrounded(double minimum, double maximum, int count)
{
    if (IsLogarithmic()) {
        SetRange(minimum, maximum, 0);
        return;
    }
    m_dMin = minimum;
    m_dMax = maximum;
    double a = minimum, b = maximum;
    RoundAxisRange(a, b, m_dDiv, count);
    m_dFactor = FactorForDivision(m_dDiv);
    m_bDirty = 1;
}

void CAxis::ApplyScale(const CAxisScale& scale)
{
    // The range is set before the flags change, so SetRange decides between logarithmic and linear
    // by the axis' previous flag.
    SetRange(scale.minimum, scale.maximum, scale.division);
    m_nMinorTicks = scale.minorTicks;
    m_color = scale.color;
    m_strTitle = scale.title;
    m_bDirty = 1;
    // A category axis keeps its flags whatever the scale says.
    if (!(m_nFlags & Categories)) {
        if (scale.logarithmic)
            m_nFlags = (m_nFlags | Logarithmic) & ~Linear;
        else
            m_nFlags = (m_nFlags | Linear) & ~Logarithmic;
    }
}

// Together with RestoreRange, this keeps one earlier range for returning to. Restoring marks the
// axis dirty; saving does not.
void CAxis::SaveRange()
{
    m_dSavedMin = m_dMin;
    m_dSavedMax = m_dMax;
    m_dSavedDiv = m_dDiv;
    m_dSavedFactor = m_dFactor;
}

void CAxis::RestoreRange()
{
    m_dMin = m_dSavedMin;
    m_dMax = m_dSavedMax;
    m_dDiv = m_dSavedDiv;
    m_dFactor = m_dSavedFactor;
    m_bDirty = 1;
}

// m_dScale is pixels per transformed unit. The origin is the pixel of the minimum: start for
// horizontal axes and end for vertical ones, swapped when reversed. The scale is negated for
// vertical axes because pixel y grows downward. For example, a linear vertical axis 0..100 on
// pixels 20..220 gets scale -2 and origin 220.
void CAxis::SetPixelRange(int32_t start, int32_t end)
{
    m_nDevStart = start;
    m_nDevEnd = end;
    if (IsLogarithmic()) {
        m_dTransMin = std::log10(m_dMin);
        m_dTransMax = std::log10(m_dMax);
        m_bLogActive = 1;
    } else {
        m_dTransMin = m_dMin;
        m_dTransMax = m_dMax;
        m_bLogActive = 0;
        // The decimal count is refreshed only for non-logarithmic axes, from the label step in
        // units of the factor.
        m_nDecimals = CountDecimals(m_dDiv / m_dFactor);
    }
    m_dScale = (double(end) - double(start)) / (m_dTransMax - m_dTransMin);
    const bool reversed = (m_nFlags & Reversed) != 0;
    if (IsHorizontal()) {
        m_nOrigin = reversed ? end : start;
    } else {
        m_dScale = -m_dScale;
        m_nOrigin = reversed ? start : end;
    }
}

bool CAxis::HasPixel(double value) const
{
    if (!std::isfinite(value))
        return false;
    return !IsLogarithmic() || value > 0;
}

// The offset is truncated toward zero, and Reversed subtracts it from the origin. For example, on
// the vertical 0..100 axis at 20..220, the value 25 gives trunc(25 × -2) = -50, so pixel 170.
// Values without a pixel map to 0.
int32_t CAxis::ValueToPixel(double value) const
{
    if (!HasPixel(value))
        return 0;
    const double t = IsLogarithmic() ? std::log10(value) : value;
    const double offset = std::trunc((t - m_dTransMin) * m_dScale);
    const double pixel = (m_nFlags & Reversed) ? double(m_nOrigin) - offset : double(m_nOrigin) + offset;
    return SvgClampCoordinate(pixel);
}

// This is the inverse of ValueToPixel without the truncation, so a round trip can differ by up to
// one pixel's worth of value.
double CAxis::PixelToValue(int32_t pixel) const
{
    const double delta = (m_nFlags & Reversed) ? double(m_nOrigin) - pixel : double(pixel) - m_nOrigin;
    const double t = m_dTransMin + delta / m_dScale;
    return IsLogarithmic() ? std::pow(10.0, t) : t;
}

// Labels, ticks and grid need an ordered finite range. A logarithmic axis also needs a positive
// minimum. A linear axis needs a positive division and factor. A category axis needs nothing more.
bool CAxis::CanLayOut() const
{
    if (!std::isfinite(m_dMin) || !std::isfinite(m_dMax) || !(m_dMin < m_dMax))
        return false;
    if (IsLogarithmic())
        return m_dMin > 0;
    if (m_nFlags & Linear)
        return std::isfinite(m_dDiv) && m_dDiv > 0 && std::isfinite(m_dFactor) && m_dFactor > 0;
    return true; // categories
}

namespace {

// Values from `from` in steps of `step` while `more` holds, at most
// CAxis::kMaxSteps of them.
template <class Condition>
void WalkAxisValues(std::vector<double>& out, double from, double step, Condition more)
{
    for (int i = 0; i < CAxis::kMaxSteps; ++i) {
        const double v = from + i * step;
        if (!more(v))
            break;
        out.push_back(v);
    }
}

} // namespace

std::vector<double> CAxis::LabelValues() const
{
    std::vector<double> values;
    if (!CanLayOut())
        return values;
    // A logarithmic axis yields decade exponents, not values; Draw raises 10 to each.
    if (IsLogarithmic()) {
        const double first = std::ceil(std::log10(m_dMin));
        const double last = std::floor(std::log10(m_dMax));
        WalkAxisValues(values, first, 1, [&](double e) { return e <= last; });
    } else if (!(m_nFlags & Linear)) {
        // A category axis yields slot centres 0.5, 1.5, … up to the maximum.
        WalkAxisValues(values, 0.5, 1, [&](double v) { return v <= m_dMax; });
    } else if (m_dMin < 0 && m_dMax > 0) {
        const double d = m_dDiv;
        WalkAxisValues(values, 0, d, [&](double v) { return v < m_dMax + 0.05 * d; });
        WalkAxisValues(values, -d, -d, [&](double v) { return v > m_dMin - 0.05 * d; });
    } else {
        const double d = m_dDiv;
        WalkAxisValues(values, m_dMin, d, [&](double v) { return v < m_dMax + 0.05 * d; });
    }
    return values;
}

std::vector<double> CAxis::MinorTickValues() const
{
    std::vector<double> values;
    if (!CanLayOut() || !(m_nFlags & Linear) || IsLogarithmic() || m_nMinorTicks <= 0)
        return values;
    // The step is one division split into the minor count. For example, a division of 10 with 5
    // minor ticks gives a step of 2.
    const double q = m_dDiv / m_nMinorTicks;
    if (m_dMin < 0 && m_dMax > 0) {
        WalkAxisValues(values, 0, q, [&](double v) { return v < m_dMax + 0.05 * q; });
        WalkAxisValues(values, 0, -q, [&](double v) { return v > m_dMin - 0.05 * q; });
    } else {
        WalkAxisValues(values, m_dMin, q, [&](double v) { return v < m_dMax + 0.05 * q; });
    }
    return values;
}

std::vector<double> CAxis::GridValues() const
{
    std::vector<double> values;
    if (!CanLayOut())
        return values;
    // Lines fall at 1 to 9 times each power of ten, skipping those below the minimum and stopping
    // past the maximum in the last decade. For example, 3..450 gives 3..9, 10..90 and 100..400.
    // steps caps the candidates, not only the lines kept.
    if (IsLogarithmic()) {
        const double tMin = std::log10(m_dMin), tMax = std::log10(m_dMax);
        const double last = std::floor(tMax);
        int steps = 0;
        for (double i = std::floor(tMin); i <= last && steps < kMaxSteps; ++i) {
            for (int k = 1; k <= 9 && steps < kMaxSteps; ++k, ++steps) {
                const double t = i + std::log10(double(k));
                if (t < tMin)
                    continue;
                if (i == last && t > tMax)
                    break;
                values.push_back(std::pow(10.0, t));
            }
        }
        return values;
    }
    const double d = m_dDiv;
    // Both walks start one division away from zero, because DrawGrid draws the zero line with its
    // own pen. NoGridAtMaximum and NoGridAtMinimum pull the bound inward by 0.05 of a division,
    // dropping a line at that bound.
    if (m_dMin < 0 && m_dMax > 0) {
        const double upper = (m_nGridFlags & NoGridAtMaximum) ? m_dMax - 0.05 * d : m_dMax + 0.05 * d;
        const double lower = (m_nGridFlags & NoGridAtMinimum) ? m_dMin + 0.05 * d : m_dMin - 0.05 * d;
        WalkAxisValues(values, d, d, [&](double v) { return v < upper; });
        WalkAxisValues(values, -d, -d, [&](double v) { return v > lower; });
    } else if ((m_nGridFlags & NoGridAtMaximum) || (m_nFlags & Reversed)) {
        WalkAxisValues(values, m_dMin, d, [&](double v) { return v < m_dMax - 0.05 * d; });
    } else {
        WalkAxisValues(values, m_dMin + d, d, [&](double v) { return v < m_dMax + 0.05 * d; });
    }
    return values;
}

QString CAxis::LabelText(double value, int categoryNumber) const
{
    if (IsLogarithmic())
        return QString::number(qint64(value));
    if (!(m_nFlags & Linear))
        return QString::number(categoryNumber);
    // Labels show the value in units of the factor with the decimals from SetPixelRange. For
    // example, 2500 with factor 1000 and one decimal reads 2.5.
    return QString::number(value / m_dFactor, 'f', m_nDecimals);
}

QString CAxis::TitleText() const
{
    return FormatAxisUnit(m_strTitle, FactorExponent(m_dFactor));
}

// --- measuring and drawing -------------------------------------------------


QFont CAxis::DeviceFont(const CChartTarget& target) const
{
    return target.PointFont(m_font, 8);
}

// A clean axis returns the cached band width. Otherwise the pixel mapping is refreshed first, so
// the scale and decimal count match the current range.
int CAxis::Measure(QPainter& painter, const CChartTarget& target, bool surface)
{
    if (!m_bDirty)
        return m_nBandWidth;
    SetPixelRange(m_nDevStart, m_nDevEnd);
    const QFontMetrics fm(DeviceFont(target), painter.device());
    const int h = fm.height();
    const bool horizontal = IsHorizontal();
    const int tick = horizontal ? target.ScaleY(m_nTickLength, m_nResY) : target.ScaleX(m_nTickLength, m_nResX);
    const bool log = IsLogarithmic() && m_dMin > 0 && m_dMax > 0;
    // A factor other than 1 needs the title line to show the unit, even without a title.
    const bool titled = !m_strTitle.isEmpty() || m_dFactor != 1;
    // One character wider than the label itself, so that neighbours keep apart.
    auto boundText = [&](double bound) {
        if (log)
            return u" 10"_s + QString::number(qint64(std::floor(std::log10(bound))));
        return u"X"_s + QString::number(bound / m_dFactor, 'f', m_nDecimals);
    };
    m_extents = WinApi::RECT{};
    // The bound labels overhang the axis ends by half their width. For example, with a 5-pixel
    // tick, a 14-pixel line and a title, the band is 5 + 14 + 2 + 14 = 35.
    if (horizontal) {
        m_extents.left = fm.horizontalAdvance(boundText(m_dMin)) / 2 + 1;
        m_extents.right = fm.horizontalAdvance(boundText(m_dMax)) / 2 + 1;
        m_extents.bottom = tick + h + 2 + (log ? h / 2 : 0) + (titled ? h : 0);
        m_nBandWidth = m_extents.bottom;
    } else {
        // Only the bounds are measured on a linear axis, and every decade on a logarithmic one.
        // The top extent gives a logarithmic axis a full line for the raised exponent; the bottom
        // extent does too, except on a surface.
        int widest = 0;
        if (log) {
            const double last = std::floor(std::log10(m_dMax));
            int steps = 0;
            for (double e = std::floor(std::log10(m_dMin)); e <= last && steps < kMaxSteps; ++e, ++steps)
                widest = std::max(widest, fm.horizontalAdvance(u"X10"_s + QString::number(qint64(e))));
        } else {
            widest = std::max(fm.horizontalAdvance(boundText(m_dMin)), fm.horizontalAdvance(boundText(m_dMax)));
        }
        // The labels end two ticks left of the axis; the title stands clear of them.
        m_nBandWidth = widest + 2 * tick + (titled ? h + 2 : 0);
        m_extents.left = m_nBandWidth;
        m_extents.top = log ? h + 2 : h / 2 + 2;
        m_extents.bottom = log && !surface ? h + 2 : h / 2 + 2;
    }
    m_bDirty = 0;
    return m_nBandWidth;
}

void CAxis::Draw(QPainter& painter, const CChartTarget& target, int position, bool drawLine) const
{
    // The state is restored at the end, so the title's translate and rotate do not reach later
    // drawing.
    painter.save();
    const QFont font = DeviceFont(target);
    painter.setFont(font);
    // Width 0 gives a cosmetic one-pixel pen whatever the painter's transform.
    painter.setPen(QPen(ColorRefToQColor(target.MapPrintColor(m_color)), 0));
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics fm(font, painter.device());
    const int h = fm.height();
    const int c = position;
    const bool horizontal = IsHorizontal();
    const int tick = horizontal ? target.ScaleY(m_nTickLength, m_nResY) : target.ScaleX(m_nTickLength, m_nResX);

    if (drawLine) {
        if (horizontal)
            painter.drawLine(m_nDevStart, c, m_nDevEnd, c);
        else
            painter.drawLine(c, m_nDevStart, c, m_nDevEnd);
    }
    // Horizontal labels hang below the ticks; vertical ones stand right-aligned
    // left of them, centred on their value.
    const int labelTop = c + tick;
    const int labelRight = c - 2 * tick;
    auto drawTick = [&](int p) {
        if (horizontal)
            painter.drawLine(p, c, p, c + tick);
        else
            painter.drawLine(c - tick, p, c, p);
    };
    auto drawLabel = [&](const QString& text, int p) {
        if (horizontal)
            painter.drawText(p - fm.horizontalAdvance(text) / 2, labelTop + fm.ascent(), text);
        else
            painter.drawText(labelRight - fm.horizontalAdvance(text), p + h / 2 - fm.descent(), text);
    };

    const bool categories = !(m_nFlags & Linear) && !IsLogarithmic();
    if (IsLogarithmic()) {
        const QString ten = u"10"_s;
        for (double e : LabelValues()) {
            const int p = ValueToPixel(std::pow(10.0, e));
            const QString exponent = LabelText(e);
            if (horizontal) {
                // On a horizontal axis, "10" ends at the decade's pixel half a line lower, and the
                // exponent starts there one line up.
                painter.drawText(p - fm.horizontalAdvance(ten), labelTop + h / 2 + fm.ascent(), ten);
                painter.drawText(p, labelTop + fm.ascent(), exponent);
            } else {
                drawTick(p);
                // "10" centred on the decade, the exponent half a line higher.
                const int baseline = p + h / 2 - fm.descent();
                const int expWidth = fm.horizontalAdvance(exponent);
                painter.drawText(labelRight - expWidth, baseline - h / 2, exponent);
                painter.drawText(labelRight - expWidth - fm.horizontalAdvance(ten), baseline, ten);
            }
        }
    } else if (categories) {
        int number = 1;
        for (double v : LabelValues()) {
            const QString text = LabelText(v, number++);
            painter.drawText(ValueToPixel(v) - fm.horizontalAdvance(text) / 2, labelTop + fm.ascent(), text);
        }
    } else {
        for (double v : MinorTickValues())
            drawTick(ValueToPixel(v));
        for (double v : LabelValues())
            drawLabel(LabelText(v), ValueToPixel(v));
    }

    const QString title = TitleText();
    if (!title.isEmpty()) {
        const int width = fm.horizontalAdvance(title);
        if (horizontal) {
            // A horizontal title is right-aligned to the axis end below the labels, one and a half
            // lines down on logarithmic axes.
            const int top = labelTop + (IsLogarithmic() ? h + h / 2 : h);
            painter.drawText(m_nDevEnd - width, top + fm.ascent(), title);
        } else if (m_font.lfCharSet == kOemCharset) {
            // Turned the other way, reading downward from the top end of
            // the axis, with the characters in reverse order.
            QString reversed = title;
            std::reverse(reversed.begin(), reversed.end());
            painter.translate(c - m_nBandWidth + h / 4 + fm.descent(), ValueToPixel(m_dMax));
            painter.rotate(90);
            painter.drawText(0, 0, reversed);
        } else {
            // Rotated to read upward, ending at the top end of the axis.
            painter.translate(c - m_nBandWidth + h / 4, ValueToPixel(m_dMax));
            painter.rotate(-90);
            painter.drawText(-width, fm.ascent(), title);
        }
    }
    painter.restore();
}

// from and to are the plot's far edges across the axis. The grid runs over GridValues, then the
// zero line is drawn on top.
void CAxis::DrawGrid(QPainter& painter, const CChartTarget& target, const WinApi::LOGPEN& gridPen,
                     const WinApi::LOGPEN& zeroPen, int from, int to, bool surface) const
{
    painter.save();
    const bool horizontal = IsHorizontal();
    auto across = [&](int p) {
        if (horizontal)
            painter.drawLine(p, from, p, to);
        else
            painter.drawLine(from, p, to, p);
    };
    // An axis that is not shown still gets a plain line along the plot edge, at to for a
    // horizontal axis and at from for a vertical one.
    if (!m_bVisible) {
        painter.setPen(QPen(ColorRefToQColor(target.MapPrintColor(m_color)), 0));
        if (horizontal)
            painter.drawLine(m_nDevStart, to, m_nDevEnd, to);
        else
            painter.drawLine(from, m_nDevStart, from, m_nDevEnd);
    }
    // Style 5 is the GDI null pen, which draws nothing, so the grid is skipped. A surface takes
    // the pen's own width; other targets scale it by the axis resolution.
    if (gridPen.lopnStyle != 5) {
        painter.setPen(surface ? CChartTarget::SurfacePen(gridPen, gridPen.lopnWidth.x)
                               : target.ScaledPen(gridPen, m_nResX));
        for (double v : GridValues())
            across(ValueToPixel(v));
    }
    // The zero line is drawn only on linear axes whose range touches or spans zero, that is, when
    // the product of the bounds is not positive.
    if ((m_nFlags & Linear) && !IsLogarithmic() && CanLayOut() && m_dMin * m_dMax <= 0 && zeroPen.lopnStyle != 5) {
        painter.setPen(surface ? CChartTarget::SurfacePen(zeroPen, zeroPen.lopnWidth.x)
                               : target.ScaledPen(zeroPen, m_nResX));
        across(ValueToPixel(0));
    }
    painter.restore();
}
