#pragma once

// The six kinds of curve model: points (markers), lines, steps, pins, bars
// and areas. Each record is the base record followed by the kind's own.

#include "gridwright/model/model.h"
#include "gridwright/model/model_styles.h"
#include "gridwright/model/model_style_editor.h"

class CModelMarkers : public CModel
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CModelMarkers", 0}; }
    bool EditStyle(IModelStyleEditor& editor) override;
    void Serialize(CArchive& ar) override;
    void Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const override;
    void DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget& target) const override;
    void WriteSvg(CSvgChartCreator& svg, const CChart& chart) const override;
    QString GetSvgStyle(CSvgChartCreator& svg) const override;

    CMarkerStyle m_style;
};

class CModelLine : public CModel
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CModelLine", 0}; }
    bool EditStyle(IModelStyleEditor& editor) override;
    void Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const override;
    void DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget& target) const override;
    void WriteSvg(CSvgChartCreator& svg, const CChart& chart) const override;
};

class CModelSteps : public CModel
{
public:
    enum Mode : int32_t { HorizontalFirst = 0, VerticalFirst = 1, Centered = 2 };

    ArchiveClass GetArchiveClass() const override { return {"CModelSteps", 2}; }
    bool EditStyle(IModelStyleEditor& editor) override;
    // The pen a second time (the one read replaces the first), then the mode.
    void Serialize(CArchive& ar) override;
    void Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const override;
    void DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget& target) const override;
    void WriteSvg(CSvgChartCreator& svg, const CChart& chart) const override;
    // The corners of the steps in value space.
    std::vector<Point> Vertices(const std::vector<Point>& points) const;

    int32_t m_nMode = HorizontalFirst;
};

class CModelPins : public CModel
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CModelPins", 0}; }
    bool EditStyle(IModelStyleEditor& editor) override;
    void Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const override;
    void DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget& target) const override;
    void WriteSvg(CSvgChartCreator& svg, const CChart& chart) const override;
};

class CModelBars : public CModel
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CModelBars", 0}; }
    bool EditStyle(IModelStyleEditor& editor) override;
    void Serialize(CArchive& ar) override;
    // The aliased form draws by the stored bar mode; the anti-aliased form
    // always draws the bars of mode 1, its own way, and keeps the stored
    // mode. Bars write nothing into SVG but their class.
    void Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const override;
    void DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget& target) const override;
    void WriteSvg(CSvgChartCreator& svg, const CChart& chart) const override;
    QString GetSvgStyle(CSvgChartCreator& svg) const override;

    CBarStyle m_style;
};

class CModelAreas : public CModel
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CModelAreas", 0}; }
    bool EditStyle(IModelStyleEditor& editor) override;
    void Serialize(CArchive& ar) override;
    void Draw(const CChart& chart, QPainter& painter, const CChartTarget& target) const override;
    void DrawGdiPlus(const CChart& chart, QPainter& painter, const CChartTarget& target) const override;
    void WriteSvg(CSvgChartCreator& svg, const CChart& chart) const override;
    QString GetSvgStyle(CSvgChartCreator& svg) const override;

    CAreaStyle m_style;
};
