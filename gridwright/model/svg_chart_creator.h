#pragma once

// The SVG writer with the chart's drawing operations: axes with their
// labels, grid and zero lines, labels, and the class of the curve being
// written. The chart makes one per SVG document (CChart::CreateSvg).

#include "gridwright/svg/svg_creator.h"

#include <QString>

class CAxis;
class CLabel;

class CSvgChartCreator : public CSvgCreator
{
public:
    // The class of the curve being written ("Model%d"); its polylines carry
    // it. Empty between curves.
    void SetClassName(const QString& name)
    {
        m_className = name;
        SetPolylineClass(name);
    }
    const QString& GetClassName() const { return m_className; }

    // The axis line (class "AX" or "AY<index>") and its tick labels: on a
    // logarithmic axis "10" and the exponent beside it (classes "X10" and
    // "XE", or "Y10_<index>" and "YE_<index>"), else the values (class "X"
    // or "Y<index>"). position is y of the X axis or x of a Y axis.
    void WriteAxis(const CAxis& axis, int position);
    // Grid lines of the axis from..to across the plot (class "gridX" for the
    // X axis, "gridY" for a Y axis), the zero line with its pen inline, and
    // the plain line of a hidden axis.
    void WriteGrid(const CAxis& axis, const WinApi::LOGPEN& gridPen, const WinApi::LOGPEN& zeroPen, int from, int to);
    // The label's text in its font and colour, on its background rectangle
    // when it is filled.
    void WriteLabel(const CLabel& label);

private:
    QString m_className;
};
