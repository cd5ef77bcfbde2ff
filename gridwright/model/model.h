#pragma once

// The base of the six curve kinds: the curve's name, the stored ranges and
// sample count, the curve pen and a flags word; the points are lent by the
// model entry that owns the model.

#include "platform/archive/archive_object.h"
#include "platform/archive/windows_records.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <vector>

class CArchive;
class CAxis;
class CChart;
class CSvgChartCreator;
class IModelStyleEditor;
class QPainter;
struct CChartTarget;

class CModel : public CObject
{
public:
    CModel();

    ArchiveClass GetArchiveClass() const override { return {"CModel", 0}; }
    // Name, X range, Y range, sample count, pen and flags.
    void Serialize(CArchive& ar) override;

    // The points to draw; the arrays stay the caller's.
    void SetPoints(int32_t count, const double* x, const double* y)
    {
        m_nPoints = count;
        m_pX = x;
        m_pY = y;
    }

    // The curve in the aliased mode (the screen's default, printing and the
    // pictures) and in the anti-aliased one, against the chart's X axis and
    // its current Y axis. The base draws nothing.
    virtual void Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const;
    virtual void DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget& target) const;
    // The curve into the SVG writer, whose class name is the entry's.
    virtual void WriteSvg(CSvgChartCreator& svg, const CChart& chart) const;
    // The declarations of the curve's SVG class.
    virtual QString GetSvgStyle(CSvgChartCreator& svg) const;
    // The style dialog of the kind, through the editor's overload for it;
    // true when the user confirmed. The base has no style to edit.
    virtual bool EditStyle(IModelStyleEditor& editor);

    // The points whose x and y have a place on the axes (finite, and
    // positive on a logarithmic axis), in their order; none when either axis
    // cannot be laid out.
    struct Point
    {
        double x;
        double y;
    };
    std::vector<Point> UsablePoints(const CAxis& xAxis, const CAxis* yAxis) const;
    // The same points in device coordinates.
    std::vector<QPoint> DevicePoints(const CAxis& xAxis, const CAxis* yAxis) const;

    int32_t m_nPoints = 0;
    const double* m_pX = nullptr;
    const double* m_pY = nullptr;
    QString m_strName;
    double m_dXFrom = 0;
    double m_dXTo = 0;
    double m_dYMin = 0;
    double m_dYMax = 0;
    int32_t m_nSamples = 100;
    WinApi::LOGPEN m_pen;
    int32_t m_nFlags = 0; // bit 0: a sampled function curve; carried unchanged
};
