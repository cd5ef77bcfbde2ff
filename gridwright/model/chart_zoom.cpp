// The chart's zoom and measuring cursors as the user works them: the rubber
// band, panning while zoomed, the cursors' hit test, dragging and readout,
// and their keyboard control.

#include "gridwright/model/chart_cur_zoom.h"
#include "gridwright/model/chart_host.h"
#include "gridwright/model/chart_target.h"
#include "platform/resources/resource_lookup.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtCore/qnamespace.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A distance along the axis in its divisions (decades on a logarithmic axis).
double AxisUnits(const CAxis& axis, double from, double to)
{
    // On a logarithmic axis the distance is in decades, for example 1 to 1000 gives 3; a
    // non-positive end gives 0.
    if (axis.IsLogarithmic())
        return (from > 0 && to > 0) ? std::log10(to) - std::log10(from) : 0.0;
    // On a linear axis, for example 0 to 50 with division 10 gives 5; a division of zero or less
    // gives 0.
    return axis.m_dDiv > 0 ? (to - from) / axis.m_dDiv : 0.0;
}

int TruncUnits(double units)
{
    // Non-finite values become 0, and the clamp keeps the value inside int range before
    // conversion.
    if (!std::isfinite(units))
        return 0;
    return int(std::clamp(std::trunc(units), -1e9, 1e9));
}

// The scroll position after the step, clamped to the bar's range.
int32_t ScrollTarget(const CChartCurZoom::ScrollState& bar, CChartCurZoom::ScrollCode code, int thumb, int page)
{
    // Computed in 64 bits so a page or thumb step cannot overflow before the clamp.
    int64_t p = bar.position;
    switch (code) {
    case CChartCurZoom::LineUp: p -= 1; break;
    case CChartCurZoom::LineDown: p += 1; break;
    case CChartCurZoom::PageUp: p -= page; break;
    case CChartCurZoom::PageDown: p += page; break;
    case CChartCurZoom::ThumbTrack: p = thumb; break;
    case CChartCurZoom::Top: p = bar.minimum; break;
    case CChartCurZoom::Bottom: p = bar.maximum; break;
    }
    // The upper bound is never below the minimum, as std::clamp requires, so an inverted range
    // settles on the minimum.
    return int32_t(std::clamp<int64_t>(p, bar.minimum, std::max(bar.minimum, bar.maximum)));
}

QString ReadoutNumber(double value)
{
    // Three significant digits; for example, 1234.5 gives "1.23e+03" and 0.5 gives "0.5".
    return QString::asprintf("%.3lg", value);
}

} // namespace

// --- zoom -------------------------------------------------------------------

void CChartCurZoom::OnZoomIn()
{
    m_bZoomSelect = 1;
    // A band left from an earlier selection is dropped, so it is neither drawn nor applied.
    m_band.active = false;
    // The pointer is held inside the plot for as long as the selection lasts.
    setConfine(QRect(QPoint(m_rcPlot.left, m_rcPlot.top), QPoint(m_rcPlot.right, m_rcPlot.bottom)));
    // The pointer stays where it is, inside the plot.
    m_ptPointer = confinePoint(m_ptPointer);
    if (m_pHost) {
        m_pHost->SetCapture(true);
        m_pHost->SetCursorShape(IChartHost::ZoomSelect);
    }
}

void CChartCurZoom::endZoomSelect()
{
    // Noted before the reset, so the window is repainted only when a band was drawn that must now
    // disappear.
    const bool hadBand = m_band.active;
    m_band.active = false;
    m_bZoomSelect = 0;
    freeConfine();
    if (m_pHost) {
        m_pHost->SetCursorShape(IChartHost::Arrow);
        m_pHost->SetCapture(false);
        if (hadBand)
            m_pHost->Invalidate();
    }
}

void CChartCurZoom::ApplyZoom(const QRect& corners)
{
    // The corners may come in any order from the drag, so they are sorted first.
    const int left = std::min(corners.left(), corners.right());
    const int right = std::max(corners.left(), corners.right());
    const int top = std::min(corners.top(), corners.bottom());
    const int bottom = std::max(corners.top(), corners.bottom());
    // A band of zero width or height does not zoom.
    if (left == right || top == bottom)
        return;

    // Ranges and the horizontal bar are saved only on the first zoom, so Zoom Out always returns
    // to the unzoomed chart, however many zooms came before.
    if (!m_bZoomed) {
        m_hScrollSaved = m_hScroll;
        for (CAxis* axis : AllAxes())
            axis->SaveRange();
        m_bZoomed = 1;
    }

    double x0 = m_xAxis.PixelToValue(left), x1 = m_xAxis.PixelToValue(right);
    // On a reversed axis the left pixel holds the larger value, so the two are swapped to keep the
    // minimum first.
    if (m_xAxis.m_nFlags & CAxis::Reversed)
        std::swap(x0, x1);
    m_xAxis.SetRange(x0, x1, 0);

    for (const auto& axis : m_yAxes) {
        // The bottom pixel gives the lower value because pixel y grows downward.
        double y0 = axis->PixelToValue(bottom), y1 = axis->PixelToValue(top);
        if (axis->m_nFlags & CAxis::Reversed)
            std::swap(y0, y1);
        // Several Y axes show exactly the band, so that they stay aligned.
        if (m_yAxes.size() == 1)
            axis->SetRange(y0, y1, 0);
        else
            axis->SetRangeUnrounded(y0, y1, 10);
    }

    setScrollBars();
    m_bLayoutDirty = 1;
    if (m_pHost)
        m_pHost->Invalidate();
}

void CChartCurZoom::setScrollBars()
{
    const CAxis& x = m_xAxis;
    // Bar range = saved span minus zoomed span, in current divisions. For example, a saved range
    // 0..100 and a zoom of 20..50 with division 10 give maximum 10 - 3 = 7 and position 2.
    const int savedWidth = TruncUnits(AxisUnits(x, x.m_dSavedMin, x.m_dSavedMax));
    const int width = TruncUnits(AxisUnits(x, x.m_dMin, x.m_dMax));
    m_hScroll.minimum = 0;
    m_hScroll.maximum = std::max(0, savedWidth - width);
    m_hScroll.position = std::clamp(TruncUnits(AxisUnits(x, x.m_dSavedMin, x.m_dMin)), 0, m_hScroll.maximum);

    // The vertical bar is rebuilt each time, and only the first Y axis drives it.
    m_vScroll = {};
    if (!m_yAxes.empty()) {
        const CAxis& y = *m_yAxes.front();
        const int savedHeight = TruncUnits(AxisUnits(y, y.m_dSavedMin, y.m_dSavedMax));
        const int height = TruncUnits(AxisUnits(y, y.m_dMin, y.m_dMax));
        m_vScroll.maximum = std::max(0, savedHeight - height);
        // Vertical position counts down from the saved top; for example, a saved maximum of 100
        // and a current maximum of 80 with division 10 give 2.
        m_vScroll.position = std::clamp(TruncUnits(AxisUnits(y, y.m_dMax, y.m_dSavedMax)), 0, m_vScroll.maximum);
    }
    if (m_pHost) {
        m_pHost->SetScrollRange(IChartHost::Horizontal, m_hScroll.minimum, m_hScroll.maximum, false);
        m_pHost->SetScrollPos(IChartHost::Horizontal, m_hScroll.position, true);
        m_pHost->SetScrollRange(IChartHost::Vertical, m_vScroll.minimum, m_vScroll.maximum, false);
        m_pHost->SetScrollPos(IChartHost::Vertical, m_vScroll.position, true);
    }
}

void CChartCurZoom::OnHScroll(ScrollCode code, int thumb)
{
    // The bars do nothing until the chart is zoomed.
    if (!m_bZoomed)
        return;
    // A page step moves one division, as a line step does.
    const int32_t p = ScrollTarget(m_hScroll, code, thumb, 1);
    m_hScroll.position = p;
    CAxis& x = m_xAxis;
    if (x.IsLogarithmic()) {
        // The span in decades is kept and the lower end is the saved minimum times 10^p; for
        // example, saved minimum 1, p = 2 and span 1 give 100..1000.
        const double span = std::log10(x.m_dMax) - std::log10(x.m_dMin);
        const double from = std::log10(x.m_dSavedMin) + p;
        x.SetRange(std::pow(10.0, from), std::pow(10.0, from + span), 1);
    } else {
        // The width is kept and the minimum moves p divisions from the saved one; for example, 0 +
        // 2 × 10 = 20, giving 20..50 for a width of 30.
        const double minimum = x.m_dSavedMin + p * x.m_dDiv;
        x.SetRange(minimum, minimum + (x.m_dMax - x.m_dMin), x.m_dDiv);
    }
    m_bLayoutDirty = 1;
    if (m_pHost) {
        m_pHost->SetScrollPos(IChartHost::Horizontal, p, true);
        m_pHost->Invalidate();
    }
}

void CChartCurZoom::OnVScroll(ScrollCode code, int thumb)
{
    if (!m_bZoomed)
        return;
    // Page steps move by one division as line steps do.
    const int32_t p = ScrollTarget(m_vScroll, code, thumb, 1);
    m_vScroll.position = p;
    // Every Y axis moves by the same p, each in its own divisions, so stacked axes scroll
    // together.
    for (const auto& axis : m_yAxes) {
        CAxis& y = *axis;
        if (y.IsLogarithmic()) {
            const double span = std::log10(y.m_dMax) - std::log10(y.m_dMin);
            // Measured down from the saved top; for example, saved maximum 1000, p = 1 and span 1
            // give 10..100.
            const double to = std::log10(y.m_dSavedMax) - p;
            y.SetRange(std::pow(10.0, to - span), std::pow(10.0, to), 1);
        } else {
            const double maximum = y.m_dSavedMax - p * y.m_dDiv;
            y.SetRange(maximum - (y.m_dMax - y.m_dMin), maximum, y.m_dDiv);
        }
    }
    m_bLayoutDirty = 1;
    if (m_pHost) {
        m_pHost->SetScrollPos(IChartHost::Vertical, p, true);
        m_pHost->Invalidate();
    }
}

void CChartCurZoom::OnZoomOut()
{
    if (!m_bZoomed)
        return;
    // Restores the ranges saved by the first zoom.
    for (CAxis* axis : AllAxes())
        axis->RestoreRange();
    m_bZoomed = 0;
    // The horizontal bar returns to its state from before the zoom.
    m_hScroll = m_hScrollSaved;
    m_vScroll = {};
    m_bLayoutDirty = 1;
    if (m_pHost) {
        m_pHost->SetScrollRange(IChartHost::Horizontal, m_hScroll.minimum, m_hScroll.maximum, false);
        m_pHost->SetScrollPos(IChartHost::Horizontal, m_hScroll.position, true);
        // An empty range hides the vertical bar.
        m_pHost->SetScrollRange(IChartHost::Vertical, 0, 0, true);
        m_pHost->Invalidate();
    }
}

// --- cursors ----------------------------------------------------------------

CAxis* CChartCurZoom::GetReadoutAxis()
{
    // An out-of-range index is written back as 0, so later calls and the menu check use axis 0.
    if (m_nReadoutAxis < 0 || size_t(m_nReadoutAxis) >= m_yAxes.size())
        m_nReadoutAxis = 0;
    if (m_yAxes.empty())
        return nullptr;
    CAxis* chosen = m_yAxes[size_t(m_nReadoutAxis)].get();
    // A hidden chosen axis gives way to the first visible one; with none visible or no axes, there
    // is no readout axis.
    if (chosen->m_bVisible)
        return chosen;
    for (const auto& axis : m_yAxes)
        if (axis->m_bVisible)
            return axis.get();
    return nullptr;
}

void CChartCurZoom::ShowCursors()
{
    // Cursors start half a division inside each end; for example, 0..100 with division 10 gives 5
    // and 95.
    m_dCurX1 = m_xAxis.m_dMin + 0.5 * m_xAxis.m_dDiv;
    m_dCurX2 = m_xAxis.m_dMax - 0.5 * m_xAxis.m_dDiv;
    if (const CAxis* y = GetReadoutAxis()) {
        m_dCurY1 = y->m_dMin + 0.5 * y->m_dDiv;
        m_dCurY2 = y->m_dMax - 0.5 * y->m_dDiv;
    } else {
        // Without a readout axis the Y values are 0, and the horizontal lines are not offered.
        m_dCurY1 = m_dCurY2 = 0;
    }
    m_bCursors = 1;
    UpdateReadoutTexts();
    m_bLayoutDirty = 1;
    if (m_pHost)
        m_pHost->Invalidate();
}

void CChartCurZoom::OnMeasure()
{
    if (!m_bCursors) {
        ShowCursors();
        return;
    }
    m_bCursors = 0;
    // The readout width is cleared with the cursors, so a hidden readout keeps no width.
    m_nReadoutWidth = 0;
    m_bLayoutDirty = 1;
    if (m_pHost)
        m_pHost->Invalidate();
}

void CChartCurZoom::SelectReadoutAxis(int index)
{
    // The index is not checked here; GetReadoutAxis falls back to axis 0 when it is out of range.
    m_nReadoutAxis = index;
    // Choosing an axis puts the cursors back at their starting places on it.
    ShowCursors();
}

std::vector<CChartCurZoom::ReadoutEntry> CChartCurZoom::GetReadoutEntries() const
{
    std::vector<ReadoutEntry> entries;
    // Ids follow the axis index, not the list position, so a hidden axis leaves a gap that matches
    // SelectReadoutAxis.
    for (size_t i = 0; i < m_yAxes.size(); ++i) {
        const CAxis& axis = *m_yAxes[i];
        if (!axis.m_bVisible)
            continue;
        QString name = axis.m_strName;
        // An unnamed axis uses the resource string of its name id.
        if (name.isEmpty())
            name = Resources::ResourceLookup::current().text(uint32_t(axis.m_nNameId));
        entries.push_back({IdReadoutAxisFirst + int(i), name});
    }
    return entries;
}

void CChartCurZoom::PlaceCursors()
{
    // Pixel positions are recomputed from the stored values, so the cursors follow any change of
    // range or layout.
    m_nCurX1 = m_xAxis.ValueToPixel(m_dCurX1);
    m_nCurX2 = m_xAxis.ValueToPixel(m_dCurX2);
    if (CAxis* y = GetReadoutAxis()) {
        m_nCurY1 = y->ValueToPixel(m_dCurY1);
        m_nCurY2 = y->ValueToPixel(m_dCurY2);
        m_pCurYAxis = y;
    } else {
        // Without a readout axis the horizontal cursor pixels sit at the plot bottom.
        m_nCurY1 = m_nCurY2 = m_rcPlot.bottom;
    }
}

void CChartCurZoom::UpdateReadoutTexts()
{
    const bool hasY = GetReadoutAxis() != nullptr;
    const double dx = m_dCurX2 - m_dCurX1;
    const double dy = m_dCurY2 - m_dCurY1;
    // Values follow the order x1, y1, x2, y2, dx, dy, slope; Y values are empty without a readout
    // axis.
    const QString values[] = {
        ReadoutNumber(m_dCurX1),
        hasY ? ReadoutNumber(m_dCurY1) : QString(),
        ReadoutNumber(m_dCurX2),
        hasY ? ReadoutNumber(m_dCurY2) : QString(),
        ReadoutNumber(dx),
        hasY ? ReadoutNumber(dy) : QString(),
        (hasY && dx != 0) ? ReadoutNumber(dy / dx) : QString(),
    };
    // m_readouts alternates caption and value, so value i goes to slot 2i + 1 (x1 to slot 1); a
    // shorter list takes only the values that fit.
    for (int i = 0; i < 7 && 2 * i + 1 < m_readouts.size(); ++i)
        m_readouts[2 * i + 1] = values[i];
}

int CChartCurZoom::HitCursor(int x, int y)
{
    // Points outside the plot, including the right and bottom edges, hit nothing.
    if (x < m_rcPlot.left || x >= m_rcPlot.right || y < m_rcPlot.top || y >= m_rcPlot.bottom)
        return 0;
    const int t = m_nGrabTolerance;
    // The distance must be strictly below the tolerance; a tolerance of 3 accepts 0 to 2 pixels.
    const auto near = [t](int a, int b) { return std::abs(a - b) < t; };
    // The horizontal lines and crossings are drawn only with a readout axis.
    const bool hasY = GetReadoutAxis() != nullptr;
    int part = 0;
    // Crossings are tested before single lines, and the first cursor before the second, so a point
    // near several parts takes the earliest. Parts: 1 and 2 are the vertical lines, 3 and 4 the
    // horizontal lines, 5 and 6 the crossings.
    if (hasY && near(x, m_nCurX1) && near(y, m_nCurY1))
        part = 5;
    else if (hasY && near(x, m_nCurX2) && near(y, m_nCurY2))
        part = 6;
    else if (near(x, m_nCurX1))
        part = 1;
    else if (near(x, m_nCurX2))
        part = 2;
    else if (hasY && near(y, m_nCurY1))
        part = 3;
    else if (hasY && near(y, m_nCurY2))
        part = 4;
    // Only a real hit is remembered, for the keyboard jump.
    if (part != 0)
        m_nLastHitPart = part;
    return part;
}

QPoint CChartCurZoom::GetJumpPoint() const
{
    // Only the second crossing sends the jump there; every other part goes to the first crossing.
    if (m_nLastHitPart == 5)
        return QPoint(m_nCurX2, m_nCurY2);
    return QPoint(m_nCurX1, m_nCurY1);
}

namespace {

IChartHost::CursorShape ShapeForPart(int part)
{
    // Line parts get the shape for their direction, crossings the crossing shape, and anything
    // else the arrow.
    switch (part) {
    case 1:
    case 2: return IChartHost::CursorVertical;
    case 3:
    case 4: return IChartHost::CursorHorizontal;
    case 5:
    case 6: return IChartHost::CursorCrossing;
    default: return IChartHost::Arrow;
    }
}

} // namespace

void CChartCurZoom::dragCursorTo(const QPoint& point)
{
    const int part = m_nDragPart;
    // A crossing moves both of its lines; each pixel is taken from the pointer and its value from
    // the axis.
    if (part == 1 || part == 5) {
        m_nCurX1 = point.x();
        m_dCurX1 = m_xAxis.PixelToValue(point.x());
    }
    if (part == 2 || part == 6) {
        m_nCurX2 = point.x();
        m_dCurX2 = m_xAxis.PixelToValue(point.x());
    }
    // Horizontal lines move only while there is a readout axis to convert them.
    if (const CAxis* y = GetReadoutAxis()) {
        if (part == 3 || part == 5) {
            m_nCurY1 = point.y();
            m_dCurY1 = y->PixelToValue(point.y());
        }
        if (part == 4 || part == 6) {
            m_nCurY2 = point.y();
            m_dCurY2 = y->PixelToValue(point.y());
        }
    }
    UpdateReadoutTexts();
    if (m_pHost)
        m_pHost->Invalidate();
}

// --- mouse and keys ---------------------------------------------------------

void CChartCurZoom::OnLButtonDown(const QPoint& point)
{
    // While selecting a zoom, the press starts the band at the confined point, and the band's two
    // corners begin equal.
    if (m_bZoomSelect) {
        const QPoint p = confinePoint(point);
        m_ptPointer = p;
        m_band = {p, p, true};
        if (m_pHost)
            m_pHost->SetCapture(true);
        return;
    }
    if (m_bCursors) {
        // A press on a cursor part starts dragging it; a press elsewhere goes to the chart.
        if (const int part = HitCursor(point.x(), point.y())) {
            m_ptPointer = point;
            m_bCursorDrag = 1;
            m_nDragPart = part;
            // The current Y axis is the readout axis, so the chart converts the drag with the same
            // axis.
            if (CAxis* y = GetReadoutAxis())
                m_pCurYAxis = y;
            // The drag is held one pixel inside the plot's right and bottom edges, where HitCursor
            // stops.
            setConfine(QRect(QPoint(m_rcPlot.left, m_rcPlot.top), QPoint(m_rcPlot.right - 1, m_rcPlot.bottom - 1)));
            if (m_pHost) {
                m_pHost->SetCapture(true);
                m_pHost->SetCursorShape(ShapeForPart(part));
            }
            return;
        }
    }
    CChart::OnLButtonDown(point);
}

void CChartCurZoom::OnMouseMove(const QPoint& point)
{
    if (m_bZoomSelect) {
        const QPoint p = confinePoint(point);
        m_ptPointer = p;
        // The window is repainted only when the band's moving corner changes.
        if (m_band.active && p != m_band.current) {
            m_band.current = p;
            if (m_pHost)
                m_pHost->Invalidate();
        }
        return;
    }
    if (m_bCursorDrag) {
        const QPoint p = confinePoint(point);
        m_ptPointer = p;
        dragCursorTo(p);
        return;
    }
    // While hovering, the shape shows which cursor part a press would grab; this is skipped while
    // a label is being dragged.
    if (m_bCursors && !IsDraggingLabel() && m_pHost) {
        m_ptPointer = point;
        m_pHost->SetCursorShape(ShapeForPart(HitCursor(point.x(), point.y())));
        return;
    }
    CChart::OnMouseMove(point);
}

void CChartCurZoom::OnLButtonUp(const QPoint& point)
{
    if (m_bZoomSelect) {
        // A release without a band does nothing, and zoom selection stays on.
        if (!m_band.active)
            return;
        // The corners are taken before endZoomSelect clears the band, and the zoom is applied
        // after the selection mode has ended.
        m_band.current = confinePoint(point);
        const QRect corners(m_band.start, m_band.current);
        endZoomSelect();
        ApplyZoom(corners);
        return;
    }
    if (m_bCursorDrag) {
        m_bCursorDrag = 0;
        freeConfine();
        if (m_pHost) {
            m_pHost->SetCursorShape(IChartHost::Arrow);
            m_pHost->SetCapture(false);
            m_pHost->Invalidate();
        }
        return;
    }
    CChart::OnLButtonUp(point);
}

void CChartCurZoom::movePointerByKey(int key, bool ctrl)
{
    // Ctrl moves the pointer ten pixels at a time instead of one.
    const int step = ctrl ? 10 : 1;
    QPoint delta;
    switch (key) {
    case Qt::Key_Left: delta = {-step, 0}; break;
    case Qt::Key_Right: delta = {step, 0}; break;
    case Qt::Key_Up: delta = {0, -step}; break;
    case Qt::Key_Down: delta = {0, step}; break;
    default: return;
    }
    m_ptPointer = confinePoint(m_ptPointer + delta);
    if (m_pHost)
        m_pHost->MovePointer(m_ptPointer);
    // A synthetic move lets the band or drag follow the key just as it follows the mouse.
    OnMouseMove(m_ptPointer);
}

namespace {

bool IsArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

bool CChartCurZoom::OnKeyDown(int key, bool ctrl)
{
    if (m_bZoomSelect) {
        if (key == Qt::Key_Escape) {
            endZoomSelect();
            return true;
        }
        if (IsArrowKey(key)) {
            movePointerByKey(key, ctrl);
            return true;
        }
        // Space presses at the pointer; OnKeyUp releases it, so holding Space drags out a band.
        if (key == Qt::Key_Space) {
            if (!m_band.active)
                OnLButtonDown(m_ptPointer);
            return true;
        }
        // Other keys are left to the caller while selecting.
        return false;
    }
    if (m_bCursors) {
        if (m_bCursorDrag && IsArrowKey(key)) {
            movePointerByKey(key, ctrl);
            return true;
        }
        if (key == Qt::Key_Space) {
            if (!m_bCursorDrag) {
                // Space jumps to the last hit crossing and presses there, starting a drag that the
                // Space release ends.
                m_ptPointer = GetJumpPoint();
                if (m_pHost)
                    m_pHost->MovePointer(m_ptPointer);
                OnLButtonDown(m_ptPointer);
            }
            return true;
        }
    }
    // When the chart is zoomed and nothing is being dragged, arrows scroll: left and right move
    // horizontally, up and down vertically.
    if (m_bZoomed && !m_bCursorDrag && IsArrowKey(key)) {
        switch (key) {
        case Qt::Key_Left: OnHScroll(LineUp); break;
        case Qt::Key_Right: OnHScroll(LineDown); break;
        case Qt::Key_Up: OnVScroll(LineUp); break;
        default: OnVScroll(LineDown); break;
        }
        return true;
    }
    return CChart::OnKeyDown(key, ctrl);
}

bool CChartCurZoom::OnKeyUp(int key)
{
    if (key == Qt::Key_Space) {
        // Releasing Space ends a band or drag as a button release would.
        if ((m_bZoomSelect && m_band.active) || m_bCursorDrag) {
            OnLButtonUp(m_ptPointer);
            return true;
        }
    }
    return CChart::OnKeyUp(key);
}

// --- commands ---------------------------------------------------------------

bool CChartCurZoom::OnCommand(int id)
{
    // A disabled command is reported as handled without running.
    const auto state = GetCommandState(id);
    if (state && !state->enabled)
        return true;
    switch (id) {
    case IdZoomIn: OnZoomIn(); return true;
    case IdZoomOut: OnZoomOut(); return true;
    case IdMeasure: OnMeasure(); return true;
    default: break;
    }
    // Readout-axis ids map to axis indices by their offset from IdReadoutAxisFirst.
    if (id >= IdReadoutAxisFirst && id <= IdReadoutAxisLast) {
        SelectReadoutAxis(id - IdReadoutAxisFirst);
        return true;
    }
    return CChart::OnCommand(id);
}

std::optional<CChart::CommandState> CChartCurZoom::GetCommandState(int id) const
{
    // Without a host, commands count as enabled.
    const bool enabled = !m_pHost || m_pHost->IsWindowEnabled();
    switch (id) {
    case IdZoomIn: return CommandState{enabled, m_bZoomSelect != 0};
    case IdZoomOut: return CommandState{enabled && m_bZoomed != 0, false};
    case IdMeasure: return CommandState{enabled, m_bCursors != 0};
    default: break;
    }
    if (id >= IdReadoutAxisFirst && id <= IdReadoutAxisLast) {
        const int index = id - IdReadoutAxisFirst;
        // Enabled only for an index that names an existing axis; the second value is on for the
        // axis now chosen.
        return CommandState{enabled && size_t(index) < m_yAxes.size(), index == m_nReadoutAxis};
    }
    return CChart::GetCommandState(id);
}

// --- readout panel ----------------------------------------------------------

namespace {

WinApi::LOGFONT ReadoutBoldFont(WinApi::LOGFONT font)
{
    // The weight is doubled, and 0 (the default weight) becomes 600; for example, 400 becomes 800.
    font.lfWeight = font.lfWeight != 0 ? font.lfWeight * 2 : 600;
    return font;
}

} // namespace

int CChartCurZoom::MeasureReadout(const QPaintDevice* device, const CChartTarget& target) const
{
    const QFontMetrics normal(target.PointFont(m_xAxis.m_font), device);
    // On screen the panel is a fixed ten underscores wide; when printing it is as wide as the
    // widest line, with captions measured bold.
    if (!target.printing)
        return 10 * normal.horizontalAdvance(u'_');
    const QFontMetrics bold(target.PointFont(ReadoutBoldFont(m_xAxis.m_font)), device);
    int width = 0;
    for (qsizetype i = 0; i < m_readouts.size(); ++i)
        width = std::max(width, (i % 2 == 0 ? bold : normal).horizontalAdvance(m_readouts[i]));
    return width;
}

void CChartCurZoom::OnDraw(QPainter& painter, const CChartTarget& target, const QRect& client)
{
    if (m_bCursors) {
        // Texts are refreshed before measuring, and the width is recomputed only when the layout
        // will be redone.
        UpdateReadoutTexts();
        if (m_bLayoutDirty)
            m_nReadoutWidth = MeasureReadout(painter.device(), target);
    }
    CChart::OnDraw(painter, target, client);
    if (m_bCursors) {
        // Cursors are placed after the chart has been drawn, so their pixels follow the layout it
        // used.
        PlaceCursors();
        DrawReadout(painter, target, client);
    }
}

void CChartCurZoom::DrawReadout(QPainter& painter, const CChartTarget& target, const QRect& client)
{
    const QFont normal = target.PointFont(m_xAxis.m_font);
    const QFont bold = target.PointFont(ReadoutBoldFont(m_xAxis.m_font));
    const QFontMetrics fm(normal, painter.device());
    // Lines are 1.5 normal font heights apart; for example, a height of 20 gives 30.
    const double line = 1.5 * fm.height();
    const CAxis* readoutAxis = GetReadoutAxis();
    // Values take the readout axis's mapped colour, or colour 0 without an axis; captions always
    // use colour 0.
    const QColor valueColor = target.MappedColor(readoutAxis ? readoutAxis->m_color : 0);
    // On screen the panel sits 8 pixels from the left at the plot's top; when printing it starts
    // at the client corner.
    const int x = target.printing ? client.left() : 8;
    const int top = target.printing ? client.top() : m_rcPlot.top;
    painter.save();
    for (qsizetype i = 0; i < m_readouts.size(); ++i) {
        const bool caption = i % 2 == 0;
        painter.setFont(caption ? bold : normal);
        painter.setPen(caption ? target.MappedColor(0) : valueColor);
        const QFontMetrics lineMetrics(caption ? bold : normal, painter.device());
        painter.drawText(x, int(top + i * line) + lineMetrics.ascent(), m_readouts[i]);
    }
    painter.restore();
}
