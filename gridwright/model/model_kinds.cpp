/*
 * Gives each of the six curve kinds its archive record, two raster drawings and its SVG output.
 * Every drawing starts from CurveAxes. CurveAxes takes the chart's x axis and current Y axis and
 * asks the model which of its points can be placed on them. Those value points are then turned
 * into device pixels with each axis's ValueToPixel. Steps first add corner points between
 * neighbours, and bars, pins and areas grow from a base pixel on the Y axis. WriteSvg sends the
 * same geometry through the SVG creator's selected pen, brush and device context.
 */
#include "gridwright/model/model_kinds.h"

#include "framework/core/display_metrics.h"
#include "framework/graphics/log_font.h"
#include "gridwright/model/chart.h"
#include "gridwright/model/chart_fills.h"
#include "gridwright/model/chart_target.h"
#include "gridwright/model/svg_chart_creator.h"
#include "gridwright/svg/svg_style.h"
#include "gridwright/svg/svg_coordinate.h"
#include "platform/archive/archive.h"
#include "platform/winapi/crt_number.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <limits>

void CModelMarkers::Serialize(CArchive& ar)
{
    // The same style call serves both storing and loading, so the base record must come first in
    // both directions.
    CModel::Serialize(ar);
    m_style.Serialize(ar);
}

void CModelSteps::Serialize(CArchive& ar)
{
    CModel::Serialize(ar);
    // Pen then mode on both branches; a load reads them in exactly the order a store wrote them.
    if (ar.IsStoring()) {
        ar.WriteLogPen(m_pen);
        ar.WriteInt32(m_nMode);
        return;
    }
    m_pen = ar.ReadLogPen();
    m_nMode = ar.ReadInt32();
}

void CModelBars::Serialize(CArchive& ar)
{
    CModel::Serialize(ar);
    m_style.Serialize(ar);
}

void CModelAreas::Serialize(CArchive& ar)
{
    CModel::Serialize(ar);
    m_style.Serialize(ar);
}

// --- drawing ---------------------------------------------------------------

namespace {

int ScreenDpiX()
{
    return CDisplayMetrics::Get().GetHorizontalDpi();
}

int ScreenDpiY()
{
    return CDisplayMetrics::Get().GetVerticalDpi();
}

// The Y axis the curve is drawn against: the chart's current one.
const CAxis* CurveYAxis(const CChart& chart)
{
    // Without a current axis the first Y axis is used; with no Y axes at all the result is null.
    if (chart.m_pCurYAxis)
        return chart.m_pCurYAxis;
    return chart.m_yAxes.empty() ? nullptr : chart.m_yAxes.front().get();
}

// The pixel bars, pins and areas grow from: the zero line when the axis
// spans zero, else its minimum.
int BasePixel(const CAxis& y)
{
    // The product of min and max is negative only when they lie on both sides of zero: an axis
    // from -5 to 10 grows from 0, one from 2 to 10 grows from 2.
    return y.ValueToPixel(y.m_dMin * y.m_dMax < 0 ? 0.0 : y.m_dMin);
}

// The axes a curve is drawn against and its points that have a place on them.
struct CurveAxes
{
    // Members are initialised in declaration order, so x and y are set before UsablePoints reads
    // them.
    CurveAxes(const CChart& chart, const CModel& model)
        : x(chart.m_xAxis), y(CurveYAxis(chart)), points(model.UsablePoints(x, y))
    {
    }
    const CAxis& x;
    const CAxis* y;
    std::vector<CModel::Point> points;
};

bool InsideAxes(const CAxis& x, const CAxis& y, const CModel::Point& p)
{
    // Bounds are inclusive, so a point exactly on an axis minimum or maximum counts as inside.
    return p.x >= x.m_dMin && p.x <= x.m_dMax && p.y >= y.m_dMin && p.y <= y.m_dMax;
}

QPolygon ToDevice(const CAxis& x, const CAxis& y, const std::vector<CModel::Point>& points)
{
    QPolygon poly;
    poly.reserve(qsizetype(points.size()));
    for (const CModel::Point& p : points)
        poly.append(QPoint(x.ValueToPixel(p.x), y.ValueToPixel(p.y)));
    return poly;
}

// The smallest distance between neighbouring x values; +inf for one point.
double SmallestGap(const std::vector<CModel::Point>& points)
{
    double gap = std::numeric_limits<double>::infinity();
    for (size_t i = 1; i < points.size(); ++i)
        gap = std::min(gap, std::fabs(points[i].x - points[i - 1].x));
    return gap;
}

int Clamp(double v)
{
    return SvgClampCoordinate(v);
}

// A rectangle between two x and two y device coordinates in either order,
// as a filled and framed rectangle covers it.
QRect SpanRect(int x1, int x2, int y1, int y2)
{
    // The far corner is one less than the larger coordinates because QRect counts it inclusively,
    // e.g. x 10 and 4 give left 4 and right 9, a width of 6.
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

} // namespace

void CModelLine::Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    painter.save();
    // The stored pen is scaled for the target against the screen's horizontal DPI.
    painter.setPen(target.ScaledPen(m_pen, ScreenDpiX()));
    painter.drawPolyline(ToDevice(x, *y, points));
    painter.restore();
}

void CModelLine::DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget& target) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    painter.save();
    // Width is the stored width times the target's vertical DPI over the screen's horizontal DPI,
    // e.g. width 2 at 300 over 96 gives 6.25.
    painter.setPen(CChartTarget::SurfacePen(m_pen, double(m_pen.lopnWidth.x) * target.dpiY / ScreenDpiX()));
    painter.drawPolyline(ToDevice(x, *y, points));
    painter.restore();
}

std::vector<CModel::Point> CModelSteps::Vertices(const std::vector<Point>& points) const
{
    std::vector<Point> v;
    if (points.empty())
        return v;
    // The first point is kept as it is; each later point adds one corner (two in centred or
    // unknown modes) before itself.
    v.push_back(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        const Point& a = points[i - 1];
        const Point& b = points[i];
        switch (m_nMode) {
        // With a=(0,1) and b=(2,3), horizontal-first adds (2,1), vertical-first adds (0,3), and
        // the default branch adds (1,1) and (1,3).
        case HorizontalFirst:
            v.push_back({b.x, a.y});
            break;
        case VerticalFirst:
            v.push_back({a.x, b.y});
            break;
        default: {
            const double m = a.x + (b.x - a.x) * 0.5;
            v.push_back({m, a.y});
            v.push_back({m, b.y});
            break;
        }
        }
        v.push_back(b);
    }
    return v;
}

void CModelSteps::Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const
{
    const CurveAxes curve(chart, *this);
    const std::vector<Point> vertices = Vertices(curve.points);
    // Vertices is empty only when there are no usable points, so this matches the empty check of
    // the other kinds.
    if (vertices.empty())
        return;
    const auto& [x, y, points] = curve;
    painter.save();
    painter.setPen(target.ScaledPen(m_pen, ScreenDpiX()));
    painter.drawPolyline(ToDevice(x, *y, vertices));
    painter.restore();
}

void CModelSteps::DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget&) const
{
    const CurveAxes curve(chart, *this);
    const std::vector<Point> vertices = Vertices(curve.points);
    if (vertices.empty())
        return;
    const auto& [x, y, points] = curve;
    painter.save();
    // The stored pen width is used unscaled here, unlike the aliased form.
    painter.setPen(CChartTarget::SurfacePen(m_pen, m_pen.lopnWidth.x));
    painter.drawPolyline(ToDevice(x, *y, vertices));
    painter.restore();
}

// The aliased form draws the anti-aliased one on the painter as it is.
void CModelPins::Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const
{
    DrawGdiPlus(chart, painter, target);
}

void CModelPins::DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget&) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    painter.save();
    painter.setPen(CChartTarget::SurfacePen(m_pen, m_pen.lopnWidth.x));
    // Each pin is a vertical line from the base pixel to the point's own y pixel.
    const int base = BasePixel(*y);
    for (const Point& p : points) {
        // Only the x range is checked here, so a pin whose value lies beyond the Y axis still
        // reaches from the base to that value's pixel.
        if (p.x < x.m_dMin || p.x > x.m_dMax)
            continue;
        const int px = x.ValueToPixel(p.x);
        painter.drawLine(px, base, px, y->ValueToPixel(p.y));
    }
    painter.restore();
}

void CModelBars::Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    std::vector<QRect> bars;
    const int base = BasePixel(*y);
    // Mode 1 centres a bar on each point, mode 2 spans neighbouring x values, and mode 4 uses a
    // pixel half-width; any other mode draws nothing.
    switch (m_style.m_nMode) {
    case 1: {
        // Half-width in value units: half the style width for a single point, else half the
        // smallest gap, e.g. x 1, 3, 4 give 0.5, so the bars at 3 and 4 meet at 3.5.
        const double c = 0.5 * (points.size() == 1 ? m_style.m_dWidth : SmallestGap(points));
        for (const Point& p : points)
            bars.push_back(SpanRect(x.ValueToPixel(p.x - c), x.ValueToPixel(p.x + c), y->ValueToPixel(p.y), base));
        break;
    }
    case 2:
        // Each bar runs from the previous point's x to this point's x at this point's height, so n
        // points give n-1 bars.
        for (size_t i = 1; i < points.size(); ++i)
            bars.push_back(SpanRect(x.ValueToPixel(points[i - 1].x), x.ValueToPixel(points[i].x),
                                    y->ValueToPixel(points[i].y), base));
        break;
    case 4: {
        const int x0 = x.ValueToPixel(points[0].x);
        // The pixel half-width comes from half the style width measured at the first point, and is
        // never below 3, so every bar is at least 6 pixels wide.
        const int h = std::max(3, Clamp(double(x0) - x.ValueToPixel(points[0].x - 0.5 * m_style.m_dWidth)));
        for (const Point& p : points) {
            const int px = x.ValueToPixel(p.x);
            bars.push_back(SpanRect(Clamp(double(px) - h), Clamp(double(px) + h), y->ValueToPixel(p.y), base));
        }
        break;
    }
    default:
        return;
    }
    painter.save();
    // The clip is intersected with any clip already set, and the pen and brush are chosen after
    // it, inside the saved state.
    painter.setClipRect(chart.CurveClipRect(), Qt::IntersectClip);
    m_style.SelectPenAndBrush(painter, target, ScreenDpiX());
    for (const QRect& r : bars)
        painter.drawRect(r);
    painter.restore();
}

void CModelBars::DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget&) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    // A single point falls back to the axis division; several points use the smallest neighbour
    // gap.
    double gap = points.size() == 1 ? x.m_dDiv : SmallestGap(points);
    if (x.IsLogarithmic())
        gap = std::log10(gap); // a gap of 0 is a floating-point error, as it was
    // Pixel width is the gap times the axis scale less two pixels, truncated, e.g. a gap of 1 at
    // scale 40 gives 38.
    const double wide = std::trunc(x.m_dScale * gap - 2);
    const int w = Clamp(wide);
    const int half = w / 2;
    const int base = BasePixel(*y);
    painter.save();
    painter.setBrush(CChartFills::HatchBrush(int(m_style.m_fill.lbHatch), ColorRefToQColor(m_style.m_fill.lbColor),
                                             ColorRefToQColor(m_style.m_background)));
    painter.setPen(CChartTarget::SurfacePen(m_style.m_frame, m_style.m_frame.lopnWidth.x));
    for (const Point& p : points) {
        const int py = y->ValueToPixel(p.y);
        // Each bar is centred on the point's pixel and spans from the higher of the point and the
        // base down to the other.
        painter.drawRect(QRectF(Clamp(double(x.ValueToPixel(p.x)) - half), std::min(py, base), w,
                                std::abs(double(base) - py)));
    }
    painter.restore();
}

namespace {

QPolygon AreaPolygon(const CAxis& x, const CAxis& y, const std::vector<CModel::Point>& points)
{
    const int base = BasePixel(y);
    QPolygon poly = ToDevice(x, y, points);
    // Closing points drop from the first and last data x to the base, so the polygon encloses the
    // region between the curve and the base.
    poly.prepend(QPoint(x.ValueToPixel(points.front().x), base));
    poly.append(QPoint(x.ValueToPixel(points.back().x), base));
    return poly;
}

} // namespace

void CModelAreas::Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    painter.save();
    painter.setPen(target.ScaledPen(m_style.m_frame, ScreenDpiX()));
    painter.setBrush(CChartFills::RecordBrush(m_style.m_fill, target.MappedColor(m_style.m_fill.lbColor),
                                              target.MappedColor(m_style.m_background)));
    painter.drawPolygon(AreaPolygon(x, *y, points), Qt::OddEvenFill);
    painter.restore();
}

void CModelAreas::DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget&) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    m_style.DrawPolygonGdiPlus(painter, AreaPolygon(x, *y, points));
}

void CModelMarkers::Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    painter.save();
    if (m_style.m_bCharacter) {
        WinApi::LOGFONT record = m_style.m_font;
        // The font height is rescaled by the target's vertical DPI over the screen's horizontal
        // DPI before the pixel font is built.
        record.lfHeight = WinApi::mulDiv(record.lfHeight, target.dpiY, ScreenDpiX());
        const QFont font = CChartTarget::PixelFont(record);
        painter.setFont(font);
        painter.setPen(ColorRefToQColor(m_style.m_charColor));
        const QString text = QString(QChar(char16_t(m_style.m_cChar)));
        const int advance = QFontMetrics(font, painter.device()).horizontalAdvance(text);
        // Alignment 24 keeps the text's baseline on the point; any other value shifts it by half
        // the scaled font height.
        const int drop = m_style.m_nVAlign == 24 ? 0 : record.lfHeight / 2;
        for (const Point& p : points) {
            if (!InsideAxes(x, *y, p))
                continue;
            // Starting half the advance to the left centres the character horizontally on the
            // point.
            painter.drawText(x.ValueToPixel(p.x) - advance / 2, Clamp(double(y->ValueToPixel(p.y)) - drop), text);
        }
    } else {
        // Half sizes are scaled per axis for the target, and the brush takes the pen colour, so
        // filled shapes match their outline.
        const int t = target.ScaleX(m_style.m_nHalfWidth, ScreenDpiX());
        const int u = target.ScaleY(m_style.m_nHalfHeight, ScreenDpiY());
        painter.setPen(target.ScaledPen(m_style.m_pen, ScreenDpiX()));
        painter.setBrush(target.MappedColor(m_style.m_pen.lopnColor));
        for (const Point& p : points) {
            if (InsideAxes(x, *y, p))
                CMarkerStyle::DrawShape(painter, m_style.m_nShape, x.ValueToPixel(p.x), y->ValueToPixel(p.y), t, u,
                                        false);
        }
    }
    painter.restore();
}

void CModelMarkers::DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget& target) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    const WinApi::RECT& plot = chart.m_rcPlot;
    // Whether a pixel point lies within m of the plot rectangle.
    auto nearPlot = [&](int px, int py, int m) {
        return plot.left < px + m && plot.top < py + m && px - m < plot.right && py - m < plot.bottom;
    };
    painter.save();
    if (m_style.m_bCharacter) {
        const QFont font = CChartTarget::PixelFont(m_style.m_font);
        painter.setFont(font);
        painter.setPen(ColorRefToQColor(m_style.m_charColor));
        const QString text = QString(QChar(char16_t(m_style.m_cChar)));
        // The margin is the font's line height, so a character just outside the plot that can
        // still reach into it is drawn.
        const int m = QFontMetrics(font, painter.device()).height();
        // Alignment 6 centres the character vertically; other values hang it from its top. A
        // zero-size rectangle with no clipping places the text around the point's pixel.
        const int flags = Qt::AlignHCenter | Qt::TextDontClip | (m_style.m_nVAlign == 6 ? Qt::AlignVCenter : Qt::AlignTop);
        for (const Point& p : points) {
            const int px = x.ValueToPixel(p.x), py = y->ValueToPixel(p.y);
            if (nearPlot(px, py, m))
                painter.drawText(QRect(px, py, 0, 0), flags, text);
        }
    } else {
        const int t = target.ScaleX(m_style.m_nHalfWidth, ScreenDpiX());
        const int u = target.ScaleY(m_style.m_nHalfHeight, ScreenDpiY());
        painter.setPen(CChartTarget::SurfacePen(m_style.m_pen, m_style.m_pen.lopnWidth.x));
        painter.setBrush(ColorRefToQColor(m_style.m_pen.lopnColor));
        for (const Point& p : points) {
            const int px = x.ValueToPixel(p.x), py = y->ValueToPixel(p.y);
            // Shape 0 is tested against the plot rectangle with a margin of twice its half-width;
            // other shapes need the value inside both axes.
            const bool drawn = m_style.m_nShape == 0 ? nearPlot(px, py, 2 * t) : InsideAxes(x, *y, p);
            if (drawn)
                CMarkerStyle::DrawShape(painter, m_style.m_nShape, px, py, t, u, true);
        }
    }
    painter.restore();
}

// --- SVG -------------------------------------------------------------------

namespace {

// Same conversion as ToDevice, but into POINT records for the SVG creator.
std::vector<WinApi::POINT> ToSvgPoints(const CAxis& x, const CAxis& y, const std::vector<CModel::Point>& points)
{
    std::vector<WinApi::POINT> out;
    out.reserve(points.size());
    for (const CModel::Point& p : points)
        out.push_back({x.ValueToPixel(p.x), y.ValueToPixel(p.y)});
    return out;
}

// The class of bars and areas: the frame's stroke and the fill, with the
// pattern's background painted.
QString FilledStyle(CSvgChartCreator& svg, const WinApi::LOGPEN& frame, const WinApi::LOGBRUSH& fill,
                    WinApi::COLORREF background)
{
    CSvgDc& dc = svg.Dc();
    // These device-context settings must be in place before the pen is selected and FillText
    // builds the fill's text.
    dc.m_bkMode = 2;
    dc.m_bkColor = background;
    dc.m_textColor = fill.lbColor;
    svg.SelectPen(frame);
    return svg.StrokeText() + svg.FillText(fill);
}

} // namespace

void CModelLine::WriteSvg(CSvgChartCreator& svg, const CChart& chart) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    // The pen is selected first so the polyline written next is stroked with it.
    svg.SelectPen(m_pen);
    svg.Polyline(ToSvgPoints(x, *y, points));
}

void CModelSteps::WriteSvg(CSvgChartCreator& svg, const CChart& chart) const
{
    const CurveAxes curve(chart, *this);
    const std::vector<Point> vertices = Vertices(curve.points);
    if (vertices.empty())
        return;
    const auto& [x, y, points] = curve;
    svg.SelectPen(m_pen);
    svg.Polyline(ToSvgPoints(x, *y, vertices));
}

void CModelPins::WriteSvg(CSvgChartCreator& svg, const CChart& chart) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    svg.SelectPen(m_pen);
    const int base = BasePixel(*y);
    for (const Point& p : points) {
        if (p.x < x.m_dMin || p.x > x.m_dMax)
            continue;
        const int px = x.ValueToPixel(p.x);
        svg.Line(px, base, px, y->ValueToPixel(p.y));
    }
}

void CModelBars::WriteSvg(CSvgChartCreator& svg, const CChart&) const
{
    // Leaves early when the base record has no points or buffers; otherwise the class is still
    // produced.
    if (m_nPoints <= 0 || !m_pX || !m_pY)
        return;
    GetSvgStyle(svg); // may define the fill's pattern; bars themselves are not written
}

QString CModelBars::GetSvgStyle(CSvgChartCreator& svg) const
{
    return FilledStyle(svg, m_style.m_frame, m_style.m_fill, m_style.m_background);
}

void CModelAreas::WriteSvg(CSvgChartCreator& svg, const CChart& chart) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    const int base = BasePixel(*y);
    std::vector<WinApi::POINT> vertices = ToSvgPoints(x, *y, points);
    // The base points are added in device units, copying the x of the first and last converted
    // vertex.
    vertices.insert(vertices.begin(), WinApi::POINT{vertices.front().x, base});
    vertices.push_back({vertices.back().x, base});
    // The outline is written as an open polyline with the frame pen, then the same vertices again
    // as a filled polygon under a brush class.
    svg.SelectPen(m_style.m_frame);
    svg.Polyline(vertices);
    // The background colour is set before the brush class is added and selected.
    svg.Dc().m_bkColor = m_style.m_background;
    const int32_t brushClass = svg.AddBrushClass(m_style.m_fill);
    svg.SelectBrush(m_style.m_fill);
    svg.PolygonWithClass(brushClass, vertices);
}

QString CModelAreas::GetSvgStyle(CSvgChartCreator& svg) const
{
    return FilledStyle(svg, m_style.m_frame, m_style.m_fill, m_style.m_background);
}

void CModelMarkers::WriteSvg(CSvgChartCreator& svg, const CChart& chart) const
{
    const CurveAxes curve(chart, *this);
    if (curve.points.empty())
        return;
    const auto& [x, y, points] = curve;
    if (m_style.m_bCharacter) {
        CSvgDc& dc = svg.Dc();
        // The context is copied so the four fields changed below can be put back before returning;
        // no other field is restored.
        const CSvgDc saved = dc;
        // Centred on the point whatever the sign of the stored height.
        const int h = std::abs(WinApi::mulDiv(m_style.m_font.lfHeight, chart.m_nResY, ScreenDpiX()));
        dc.m_font = m_style.m_font;
        dc.m_font.lfHeight = -h;
        dc.m_bPoints = false;
        dc.m_textColor = m_style.m_charColor;
        dc.m_textAlign = 24; // baseline
        const QString text = QString(QChar(char16_t(m_style.m_cChar)));
        for (const Point& p : points) {
            if (InsideAxes(x, *y, p))
                svg.TextOut(Clamp(double(x.ValueToPixel(p.x)) - h / 2), Clamp(double(y->ValueToPixel(p.y)) + h / 2),
                            text);
        }
        dc.m_font = saved.m_font;
        dc.m_bPoints = saved.m_bPoints;
        dc.m_textColor = saved.m_textColor;
        dc.m_textAlign = saved.m_textAlign;
        return;
    }
    // Half sizes are scaled from screen DPI to the chart's resolution, e.g. 4 at 96 with a
    // resolution of 192 gives 8.
    const int t = WinApi::mulDiv(m_style.m_nHalfWidth, chart.m_nResX, ScreenDpiX());
    const int u = WinApi::mulDiv(m_style.m_nHalfHeight, chart.m_nResY, ScreenDpiY());
    svg.SelectPen(m_style.m_pen);
    // A brush record of style 0 in the pen colour, so filled shapes share the outline's colour.
    svg.SelectBrush({0, m_style.m_pen.lopnColor, 0});
    const WinApi::RECT& plot = chart.m_rcPlot;
    for (const Point& p : points) {
        const int px = x.ValueToPixel(p.x), py = y->ValueToPixel(p.y);
        // Same visibility rule as the anti-aliased drawing: shape 0 by plot margin, other shapes
        // by axis ranges.
        if (m_style.m_nShape == 0) {
            const int m = 2 * t;
            if (!(plot.left < px + m && plot.top < py + m && px - m < plot.right && py - m < plot.bottom))
                continue;
        } else if (!InsideAxes(x, *y, p)) {
            continue;
        }
        using P = WinApi::POINT;
        switch (m_style.m_nShape) {
        // Shapes 1 to 4 are polygons, 5 to 8 trace similar outlines as open polylines, 9 to 14 are
        // lines whose ends reach one pixel further, and 15 is a small circle; other values write
        // nothing.
        case 0: svg.Circle(px, py, t - 1); break;
        case 1: svg.Polygon({P{px, py - u}, P{px - t, py}, P{px, py + u}, P{px + t, py}}); break;
        case 2: svg.Polygon({P{px - t, py - u}, P{px - t, py + u}, P{px + t, py + u}, P{px + t, py - u}}); break;
        case 3: svg.Polygon({P{px, py - u}, P{px - t, py + u}, P{px + t, py + u}}); break;
        case 4: svg.Polygon({P{px, py + u}, P{px - t, py - u}, P{px + t, py - u}}); break;
        case 5: svg.Polyline({P{px, py - u}, P{px - t, py}, P{px, py + u}, P{px + t, py}, P{px, py - u}}); break;
        case 6:
            svg.Polyline({P{px - t, py - u}, P{px - t, py + u}, P{px + t, py + u}, P{px + t, py - u}, P{px - t, py - u}});
            break;
        case 7: svg.Polyline({P{px, py - u}, P{px - t, py + u}, P{px + t, py + u}, P{px, py - u}}); break;
        case 8: svg.Polyline({P{px, py + u + 1}, P{px - t, py - u}, P{px + t, py - u}, P{px, py + u}}); break;
        case 9: svg.Line(px - t, py, px + t, py); break;
        case 10: svg.Line(px, py, px + t, py); break;
        case 11: svg.Line(px, py - u, px, py + u + 1); break;
        case 12:
            svg.Line(px - t, py - u, px + t + 1, py + u + 1);
            svg.Line(px + t, py - u, px - t + 1, py + u + 1);
            break;
        case 13:
            svg.Line(px - t, py, px + t + 1, py);
            svg.Line(px, py - u, px, py + u + 1);
            break;
        case 14:
            svg.Line(px - t, py - u, px + t + 1, py + u + 1);
            svg.Line(px + t, py - u, px - t + 1, py + u + 1);
            svg.Line(px - t, py, px + t + 1, py);
            svg.Line(px, py - u, px, py + u + 1);
            break;
        case 15: svg.Circle(px, py, 1); break;
        default: break;
        }
    }
}

QString CModelMarkers::GetSvgStyle(CSvgChartCreator& svg) const
{
    svg.SelectPen(m_style.m_pen);
    // Filled shapes get an opaque fill in the pen colour; others have no fill, so only the stroke
    // shows.
    if (CMarkerStyle::IsFilledShape(m_style.m_nShape))
        return svg.StrokeText() + QStringLiteral("fill:%1;fill-opacity:1;").arg(FormatSvgColor(m_style.m_pen.lopnColor));
    return svg.StrokeText() + QStringLiteral(" fill:none;");
}

// Each kind asks the editor for its own dialog.
bool CModelMarkers::EditStyle(IModelStyleEditor& editor) { return editor.Edit(*this); }
bool CModelLine::EditStyle(IModelStyleEditor& editor) { return editor.Edit(*this); }
bool CModelSteps::EditStyle(IModelStyleEditor& editor) { return editor.Edit(*this); }
bool CModelPins::EditStyle(IModelStyleEditor& editor) { return editor.Edit(*this); }
bool CModelBars::EditStyle(IModelStyleEditor& editor) { return editor.Edit(*this); }
bool CModelAreas::EditStyle(IModelStyleEditor& editor) { return editor.Edit(*this); }
