/*
 * A chart made of one X axis, a list of shared Y axes and a list of labels, which it saves, loads,
 * lays out, paints, hit-tests and exports as SVG and as a script array. CalcLayout measures the
 * axes, derives the plot rectangle m_rcPlot and places the labels from their relative positions;
 * painting, hit testing and SVG writing all read m_rcPlot afterwards. m_bLayoutDirty and each
 * axis's m_bDirty mark a measure as due. Loading, resolution changes and SVG export set them, and
 * OnDraw lays out again only while the flag is set.
 */
#include "gridwright/model/chart.h"

#include "framework/graphics/log_font.h"
#include "gridwright/model/chart_host.h"
#include "gridwright/model/chart_target.h"
#include "gridwright/model/svg_chart_creator.h"
#include "gridwright/model/owned_objects.h"
#include "gridwright/svg/svg_coordinate.h"
#include "platform/archive/archive.h"

#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

CChart::CChart()
{
    m_bDragOut = 1;
    m_xAxis.m_nNameId = int32_t(kXAxisNameId);
    m_xAxis.m_nIndex = 0;
    m_xAxis.m_nFlags = CAxis::kXAxisFlags;
    m_penGridV.lopnStyle = 8;
    m_penGridH.lopnStyle = 8;
}

CAxis* CChart::AddYAxis(int32_t index, int32_t visible, int32_t nameId)
{
    auto axis = std::make_shared<CAxis>();
    axis->m_nIndex = index;
    axis->m_bVisible = visible;
    axis->m_nNameId = nameId;
    axis->m_nFlags = CAxis::kYAxisFlags;
    axis->m_bDirty = 1;
    m_yAxes.push_back(axis);
    m_pCurYAxis = axis.get();
    return m_pCurYAxis;
}

void CChart::addFirstYAxis()
{
    AddYAxis(1, 1, 4);
}

CAxis* CChart::GetYAxisForCurve(int32_t index) const
{
    if (m_yAxes.empty())
        return nullptr;
    // An index outside the list falls back to the first Y axis; the result is nullptr only when
    // there are no Y axes.
    if (index >= 0 && size_t(index) < m_yAxes.size())
        return m_yAxes[size_t(index)].get();
    return m_yAxes.front().get();
}

void CChart::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(kVersion);
        ar.WriteRect(m_rcPlot);
        ar.WriteObjectArray(m_yAxes);
        m_xAxis.Serialize(ar);
        // A zero is written into a slot that loading reads and throws away, with the two
        // resolution values after it.
        ar.WriteInt32(0);
        ar.WriteInt32(m_nResX);
        ar.WriteInt32(m_nResY);
        ar.WriteDWord(m_plotBackground);
        for (const WinApi::LOGPEN* pen : {&m_penGridV, &m_penGridH, &m_penZeroX, &m_penZeroY})
            ar.WriteLogPen(*pen);
        for (double margin : {m_dMarginLeft, m_dMarginRight, m_dMarginTop, m_dMarginBottom})
            ar.WriteDouble(margin);
        ar.WriteObjectArray(m_labels);
        m_export.Serialize(ar);
        return;
    }

    // The name ids from before the load are kept so they can be given back below.
    std::vector<int32_t> nameIds{m_xAxis.m_nNameId};
    for (const auto& axis : m_yAxes)
        nameIds.push_back(axis->m_nNameId);

    const int32_t version = ar.ReadInt32();
    m_rcPlot = ar.ReadRect();
    m_yAxes.clear();
    // Cleared before the read so the current axis never points into an axis the old list has
    // released.
    m_pCurYAxis = nullptr;
    const qint64 axesAt = ar.GetPosition();
    m_yAxes = ar.ReadObjectArray<CAxis>();
    RefuseSharedObjects(m_yAxes, axesAt, "Y axis");
    m_xAxis.Serialize(ar);
    // The zero slot and both stored resolutions are discarded, so m_nResX and m_nResY keep the
    // values already set.
    ar.ReadInt32();
    ar.ReadInt32();
    ar.ReadInt32();
    m_plotBackground = ar.ReadDWord();
    for (WinApi::LOGPEN* pen : {&m_penGridV, &m_penGridH, &m_penZeroX, &m_penZeroY})
        *pen = ar.ReadLogPen();
    for (double* margin : {&m_dMarginLeft, &m_dMarginRight, &m_dMarginTop, &m_dMarginBottom})
        *margin = ar.ReadDouble();
    // A chart always has a Y axis.
    if (m_yAxes.empty()) {
        addFirstYAxis();
    }
    m_pCurYAxis = m_yAxes.front().get();

    m_labels.clear();
    m_selectedLabel.reset();
    const qint64 labelsAt = ar.GetPosition();
    m_labels = ar.ReadObjectArray<CLabel>();
    RefuseSharedObjects(m_labels, labelsAt, "label");
    // Files of version 2 or lower end before the export settings, which then keep their values.
    if (version > 2)
        m_export.Serialize(ar);
    m_bLayoutDirty = 1;

    // The same number of Y axes as before keeps the names the chart gave them.
    if (m_yAxes.size() + 1 == nameIds.size()) {
        m_xAxis.m_nNameId = nameIds[0];
        for (size_t i = 0; i < m_yAxes.size(); ++i)
            m_yAxes[i]->m_nNameId = nameIds[i + 1];
    }
}

// --- layout and painting ---------------------------------------------------

void CChart::SetResolution(int32_t dpiX, int32_t dpiY)
{
    m_nResX = dpiX;
    m_nResY = dpiY;
    for (CAxis* axis : AllAxes()) {
        axis->m_nResX = dpiX;
        axis->m_nResY = dpiY;
        // Every axis and the layout are marked dirty, so the next draw measures again at the new
        // resolution.
        axis->m_bDirty = 1;
    }
    m_bLayoutDirty = 1;
}

std::vector<CAxis*> CChart::AllAxes()
{
    std::vector<CAxis*> axes{&m_xAxis};
    for (const auto& axis : m_yAxes)
        axes.push_back(axis.get());
    return axes;
}

void CChart::OnDraw(QPainter& painter, const CChartTarget& target, const QRect& client)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, IsAntialiased());
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (!target.printing) {
        const QColor window = qGuiApp ? QGuiApplication::palette().color(QPalette::Base) : QColor(Qt::white);
        painter.fillRect(client, window);
    }
    if (m_bLayoutDirty)
        CalcLayout(painter, target, {client.left(), client.top(), client.right() + 1, client.bottom() + 1});
    DrawPlotBackground(painter, target);
    DrawAxes(painter, target);
    painter.save();
    // The anti-aliased mode keeps the grid inside the plot as well.
    if (IsAntialiased())
        painter.setClipRect(CurveClipRect(), Qt::IntersectClip);
    // m_bCurvesFirst puts the grid over the curves instead of under them. Both are drawn inside
    // the inner save, so the clip is gone before the labels are drawn.
    if (m_bCurvesFirst) {
        DrawModels(painter, target);
        DrawGrid(painter, target);
    } else {
        DrawGrid(painter, target);
        DrawModels(painter, target);
    }
    painter.restore();
    DrawLabels(painter, target);
    painter.restore();
}

void CChart::CalcLayout(QPainter& painter, const CChartTarget& target, const WinApi::RECT& client)
{
    QPaintDevice* device = painter.device();
    CalcLayout(
        client, [&](CAxis& axis) { return axis.Measure(painter, target, IsAntialiased()); },
        [&](const CLabel& label) { return label.Measure(target, device); });
}

QRect CChart::CurveClipRect() const
{
    // Example: a plot with left 50, right 450, top 10 and bottom 300 gives x 51, width 400 (401
    // when anti-aliased), y 10 and height 291.
    const int width = m_rcPlot.right - m_rcPlot.left + (IsAntialiased() ? 1 : 0);
    return QRect(m_rcPlot.left + 1, m_rcPlot.top, std::max(0, width), std::max(0, m_rcPlot.bottom - m_rcPlot.top + 1));
}

void CChart::DrawPlotBackground(QPainter& painter, const CChartTarget& target) const
{
    const QRect plot = CurveClipRect();
    const QColor color = IsAntialiased() ? ColorRefToQColor(m_plotBackground) : target.MappedColor(m_plotBackground);
    painter.fillRect(plot, color);
}

void CChart::DrawAxes(QPainter& painter, const CChartTarget& target) const
{
    if (m_xAxis.m_bVisible)
        m_xAxis.Draw(painter, target, m_rcPlot.bottom, true);
    int x = m_rcPlot.left;
    for (const auto& axis : m_yAxes) {
        if (!axis->m_bVisible)
            continue;
        axis->Draw(painter, target, x, true);
        // Visible Y axes stack leftwards from the plot's left edge, each one moved out by the band
        // width of the one before.
        x -= axis->m_nBandWidth;
    }
}

void CChart::DrawLabels(QPainter& painter, const CChartTarget& target) const
{
    for (const auto& label : m_labels)
        label->Draw(painter, target, IsAntialiased());
}

void CChart::DrawModels(QPainter&, const CChartTarget&)
{
}

void CChart::DrawGrid(QPainter& painter, const CChartTarget& target) const
{
    if (m_yAxes.empty())
        return;
    // The horizontal grid follows the first visible Y axis, or the first Y axis when all of them
    // are hidden.
    const CAxis* gridAxis = m_yAxes.front().get();
    for (const auto& axis : m_yAxes) {
        if (axis->m_bVisible) {
            gridAxis = axis.get();
            break;
        }
    }
    gridAxis->DrawGrid(painter, target, m_penGridH, m_penZeroY, m_rcPlot.left, m_rcPlot.right, IsAntialiased());
    m_xAxis.DrawGrid(painter, target, m_penGridV, m_penZeroX, m_rcPlot.top, m_rcPlot.bottom, IsAntialiased());
}

void CChart::CalcLayout(const WinApi::RECT& client, const AxisMeasurer& measureAxis,
                        const LabelMeasurer& measureLabel)
{
    m_rcClient = client;
    WinApi::RECT x{10, 10, 10, 10}; // a hidden X axis leaves a margin of 10
    if (m_xAxis.m_bVisible) {
        measureAxis(m_xAxis);
        x = m_xAxis.m_extents;
    }
    // The X axis's right and bottom extents are taken off the client area before the Y axes widen
    // the left side.
    WinApi::RECT plot{client.left, client.top, client.right - x.right, client.bottom - x.bottom};
    bool anyVisible = false;
    for (const auto& axis : m_yAxes) {
        if (!axis->m_bVisible)
            continue;
        anyVisible = true;
        plot.left += measureAxis(*axis);
        // The plot's top is lowered to the largest top extent of any visible Y axis.
        plot.top = std::max(plot.top, client.top + axis->m_extents.top);
    }
    plot.left += m_nReadoutWidth;
    if (!anyVisible) {
        plot.top += 10;
        // With no visible Y axis, a 10-pixel top margin and the X axis's left extent stand in for
        // the Y axes.
        plot.left += x.left;
    }
    m_xAxis.SetPixelRange(plot.left, plot.right);
    const bool xReversed = (m_xAxis.m_nFlags & CAxis::Reversed) != 0;
    if (m_xAxis.CanLayOut())
        plot.right = m_xAxis.ValueToPixel(xReversed ? m_xAxis.m_dMin : m_xAxis.m_dMax);
    for (const auto& axis : m_yAxes)
        axis->SetPixelRange(plot.top, plot.bottom);
    for (const auto& axis : m_yAxes) {
        if (!axis->m_bVisible)
            continue;
        const bool reversed = (axis->m_nFlags & CAxis::Reversed) != 0;
        if (axis->CanLayOut())
            plot.top = axis->ValueToPixel(reversed ? axis->m_dMin : axis->m_dMax);
        break;
    }
    m_rcPlot = plot;
    // Labels are placed only once m_rcPlot is final, as their positions are fractions of it.
    for (const auto& label : m_labels)
        PlaceLabel(*label, measureLabel);
    m_bLayoutDirty = 0;
}

void CChart::PlaceLabel(CLabel& label, const LabelMeasurer& measureLabel) const
{
    const double width = double(m_rcPlot.right) - m_rcPlot.left;
    const double height = double(m_rcPlot.bottom) - m_rcPlot.top;
    label.m_rect.left = SvgClampCoordinate(std::trunc(width * label.m_dRelX + m_rcPlot.left));
    // Example: a plot from 50 to 450 across and 10 to 300 down, with relative position (0.5, 0.2),
    // gives left 250 and bottom 68. The measured size then sets right and top.
    label.m_rect.bottom = SvgClampCoordinate(std::trunc(height * label.m_dRelY + m_rcPlot.top));
    const QSize size = measureLabel(label);
    label.m_rect.right = label.m_rect.left + size.width();
    label.m_rect.top = label.m_rect.bottom - size.height();
}

void CChartBase::UpdateRelativePosition(CLabel& label) const
{
    const double width = double(m_rcPlot.right) - m_rcPlot.left;
    const double height = double(m_rcPlot.bottom) - m_rcPlot.top;
    // A plot with no width or no height leaves that fraction unchanged instead of dividing by
    // zero.
    if (width != 0)
        label.m_dRelX = (double(label.m_rect.left) - m_rcPlot.left) / width;
    if (height != 0)
        label.m_dRelY = (double(label.m_rect.bottom) - m_rcPlot.top) / height;
}

int CChart::HitTest(int x, int y)
{
    m_nHitAxis = 0;
    // A label under the point wins over everything else.
    if (FindLabel(x, y))
        return HitLabel;
    if (x < m_rcPlot.left) {
        int edge = m_rcPlot.left;
        for (const auto& axis : m_yAxes) {
            if (!axis->m_bVisible)
                continue;
            if (x >= edge - axis->m_nBandWidth && x < edge) {
                // A hit on an axis band stores the axis's index, with index 0 counted as 1. A
                // point left of every band still returns HitYAxis, with m_nHitAxis left at 0.
                m_nHitAxis = axis->m_nIndex != 0 ? axis->m_nIndex : 1;
                break;
            }
            edge -= axis->m_nBandWidth;
        }
        // A sheet opened from an axis starts at the axis page.
        m_nStartPage = m_nAxisPage;
        return HitYAxis;
    }
    if (y > m_rcPlot.bottom) {
        m_nHitAxis = m_xAxis.m_nIndex;
        m_nStartPage = m_nAxisPage;
        return HitXAxis;
    }
    // A point counts as inside the plot only when it is below the top and left of the right edge;
    // anything above or to the right hits nothing.
    if (y > m_rcPlot.top && x < m_rcPlot.right)
        return HitPlot;
    return HitNothing;
}

// --- SVG and script arrays ---------------------------------------------------

QString CChart::CreateSvg(int w, int h, bool fixed)
{
    CSvgChartCreator svg;
    svg.LoadTemplate(QString::fromLatin1(kSvgTemplate));

    // Laid out on an image of the chart's drawing resolution.
    CChartTarget target;
    target.dpiX = m_nResX > 0 ? m_nResX : 96;
    target.dpiY = m_nResY > 0 ? m_nResY : 96;
    QImage measure(1, 1, QImage::Format_RGB32);
    // Example: 96 dpi is 3779.5 dots per metre, rounded to 3780, so the 1×1 image measures text at
    // the chart's resolution.
    measure.setDotsPerMeterX(int(std::lround(target.dpiX / 0.0254)));
    measure.setDotsPerMeterY(int(std::lround(target.dpiY / 0.0254)));
    {
        QPainter painter(&measure);
        for (CAxis* axis : AllAxes())
            axis->m_bDirty = 1;
        CalcLayout(painter, target, {0, 0, w, h});
    }
    // The height grows by the absolute value of the X axis font's lfHeight.
    const int height = SvgClampCoordinate(double(h) + std::fabs(double(m_xAxis.m_font.lfHeight)));
    const XmlElement root = svg.GetRoot();
    if (fixed) {
        CSvgCreator::SetAttribute(root, QStringLiteral("width"), w);
        CSvgCreator::SetAttribute(root, QStringLiteral("height"), height);
    } else {
        CSvgCreator::SetAttribute(root, QStringLiteral("viewBox"), QStringLiteral("0,0,%1,%2").arg(w).arg(height));
    }

    const WinApi::RECT clip{m_rcPlot.left + 1, m_rcPlot.top, m_rcPlot.right + 1, m_rcPlot.bottom + 1};
    svg.FillRect(clip, m_plotBackground);
    if (m_xAxis.m_bVisible)
        svg.WriteAxis(m_xAxis, m_rcPlot.bottom);
    int x = m_rcPlot.left;
    for (const auto& axis : m_yAxes) {
        if (!axis->m_bVisible)
            continue;
        svg.WriteAxis(*axis, x);
        x -= axis->m_nBandWidth;
    }
    // The SVG's horizontal grid follows the current Y axis, falling back to the first one, while
    // OnDraw uses the first visible Y axis.
    if (const CAxis* gridAxis = m_pCurYAxis ? m_pCurYAxis : (m_yAxes.empty() ? nullptr : m_yAxes.front().get()))
        svg.WriteGrid(*gridAxis, m_penGridH, m_penZeroY, m_rcPlot.left, m_rcPlot.right);
    svg.WriteGrid(m_xAxis, m_penGridV, m_penZeroX, m_rcPlot.top, m_rcPlot.bottom);
    for (const auto& label : m_labels)
        svg.WriteLabel(*label);
    if (svg.IntersectClipRect(clip))
        WriteModelsSvg(svg);
    svg.FlushStyles();
    // The layout was made for the SVG's size, so the chart and every axis are marked for a fresh
    // measure at the next screen draw.
    m_bLayoutDirty = 1;
    for (CAxis* axis : AllAxes())
        axis->m_bDirty = 1;
    return svg.GetXml();
}

void CChart::WriteModelsSvg(CSvgChartCreator&)
{
}

namespace {

// A number as "%lg" writes it, never with the locale's decimal comma.
QString ScriptNumber(double v)
{
    return QString::asprintf("%g", v);
}

} // namespace

QString CChart::GetAxesInfoScript() const
{
    QString text = QStringLiteral("var aAxesInfo =\r\n  [\r\n");
    std::vector<const CAxis*> axes{&m_xAxis};
    for (const auto& axis : m_yAxes)
        axes.push_back(axis.get());
    for (const CAxis* axis : axes) {
        // Axes come X first, then the Y axes in list order, one object per line.
        text += QStringLiteral("  { Log: %1; Min: %2; Max: %3; Part: %4; Offs: %5; Fact: %6 };\r\n")
                    .arg(axis->m_bLogActive ? u"true" : u"false", ScriptNumber(axis->m_dTransMin),
                         ScriptNumber(axis->m_dTransMax), ScriptNumber(axis->m_dDiv),
                         QString::number(axis->m_nOrigin), ScriptNumber(axis->m_dScale));
    }
    text += QStringLiteral("  ]\r\n");
    // Decimal commas would become points and the semicolons the array's
    // separators; the numbers above have no commas to begin with.
    text.replace(u',', u'.');
    // Example: "{ Log: false; Min: 0; ... };" ends as "{ Log: false, Min: 0, ... },". The commas
    // are replaced first so the new separators stay commas.
    text.replace(u';', u',');
    return text;
}

const QString& CChart::SvgClipboardFormat()
{
    static const QString format = QStringLiteral("application/x-kvsvg");
    return format;
}

QMimeData* CChart::CreateSvgClipboardData()
{
    const QString svg = CreateSvg(600, 400, false);
    // The text is copied as UTF-16 code units in the machine's byte order, with two zero bytes at
    // the end.
    QByteArray bytes(reinterpret_cast<const char*>(svg.utf16()), svg.size() * 2);
    bytes.append(2, '\0');
    auto* data = new QMimeData;
    data->setData(SvgClipboardFormat(), bytes);
    return data;
}

void CChart::OnCopySvg()
{
    // Without a host there is no clipboard to reach, so no data is made.
    if (!m_pHost)
        return;
    m_pHost->SetClipboardData(CreateSvgClipboardData());
}
