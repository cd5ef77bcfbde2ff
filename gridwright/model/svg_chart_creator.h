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

private:
    QString m_className;
};
