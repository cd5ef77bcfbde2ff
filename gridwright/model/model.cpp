/*
 * Holds the base curve behaviour shared by every kind. It round-trips the stored fields through
 * the archive, leaves empty drawing and SVG hooks for the kinds to override, builds an SVG style
 * from the pen, and filters the lent point arrays down to the points both axes can place.
 */
#include "gridwright/model/model.h"

#include "gridwright/model/chart_axis.h"
#include "gridwright/model/svg_chart_creator.h"
#include "platform/archive/archive.h"

CModel::CModel()
{
    // Only the x member of lopnWidth sets a LOGPEN's width, so the default curve pen is 2 wide.
    m_pen.lopnWidth = {2, 2};
}

void CModel::Serialize(CArchive& ar)
{
    // The store and load branches must list the fields in the same order, or every later field of
    // the file is misread.
    if (ar.IsStoring()) {
        ar.WriteString(m_strName);
        ar.WriteDouble(m_dXFrom);
        ar.WriteDouble(m_dXTo);
        ar.WriteDouble(m_dYMin);
        ar.WriteDouble(m_dYMax);
        ar.WriteInt32(m_nSamples);
        ar.WriteLogPen(m_pen);
        ar.WriteInt32(m_nFlags);
        return;
    }
    m_strName = ar.ReadString();
    m_dXFrom = ar.ReadDouble();
    m_dXTo = ar.ReadDouble();
    m_dYMin = ar.ReadDouble();
    m_dYMax = ar.ReadDouble();
    m_nSamples = ar.ReadInt32();
    m_pen = ar.ReadLogPen();
    m_nFlags = ar.ReadInt32();
}

void CModel::Draw(const CChart&, QPainter&, const CChartTarget&) const
{
}

void CModel::DrawGdiPlus(const CChart&, QPainter&, const CChartTarget&) const
{
}

void CModel::WriteSvg(CSvgChartCreator&, const CChart&) const
{
}

QString CModel::GetSvgStyle(CSvgChartCreator& svg) const
{
    // The pen is selected first, so StrokeText describes this curve's pen; the curve itself is
    // never filled.
    svg.SelectPen(m_pen);
    return svg.StrokeText() + QStringLiteral("fill:none;");
}

bool CModel::EditStyle(IModelStyleEditor&)
{
    return false;
}

std::vector<CModel::Point> CModel::UsablePoints(const CAxis& xAxis, const CAxis* yAxis) const
{
    std::vector<Point> points;
    // A missing axis or array, or a count of zero or less, gives no points. DevicePoints relies on
    // this: it only dereferences yAxis for points returned here.
    if (!yAxis || !m_pX || !m_pY || m_nPoints <= 0 || !xAxis.CanLayOut() || !yAxis->CanLayOut())
        return points;
    points.reserve(size_t(m_nPoints));
    for (int32_t i = 0; i < m_nPoints; ++i) {
        // A point is dropped when either coordinate has no pixel; x = 0 on a logarithmic X axis
        // removes that point even when its y is fine.
        if (xAxis.HasPixel(m_pX[i]) && yAxis->HasPixel(m_pY[i]))
            points.push_back({m_pX[i], m_pY[i]});
    }
    return points;
}

std::vector<QPoint> CModel::DevicePoints(const CAxis& xAxis, const CAxis* yAxis) const
{
    std::vector<QPoint> out;
    for (const Point& p : UsablePoints(xAxis, yAxis))
        out.emplace_back(xAxis.ValueToPixel(p.x), yAxis->ValueToPixel(p.y));
    return out;
}
