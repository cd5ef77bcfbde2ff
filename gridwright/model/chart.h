#pragma once

// The chart's axes, grid and zero-line pens and plot background, and the
// chart's first block in the layout file (axes, pens, margins, labels and
// export settings).

#include "gridwright/model/chart_axis.h"
#include "gridwright/model/chart_base.h"

#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CSvgChartCreator;
class QMimeData;
class QPaintDevice;
class QPainter;
struct CChartTarget;

class CChart : public CChartBase
{
public:
    static constexpr int32_t kVersion = 3;
    static constexpr uint32_t kXAxisNameId = 1214;

    CChart();

    // A Y axis with the index, visible flag and name string, appended and made
    // the current one.
    CAxis* AddYAxis(int32_t index, int32_t visible, int32_t nameId);
    // The Y axis a curve of that 0-based index is drawn against: that one, or
    // the first when no axis has the index.
    CAxis* GetYAxisForCurve(int32_t index) const;

    // Measures an axis on the target: sets its extents and band width and
    // returns the band width.
    using AxisMeasurer = std::function<int(CAxis& axis)>;
    // The size of a label's text on the target.
    using LabelMeasurer = std::function<QSize(const CLabel& label)>;

    // Places the plot and every axis in the client rectangle, places the
    // labels again from their relative positions and clears the dirty flag.
    void CalcLayout(const WinApi::RECT& client, const AxisMeasurer& measureAxis, const LabelMeasurer& measureLabel);
    // A label's anchor from its relative position in the plot, then its size.
    void PlaceLabel(CLabel& label, const LabelMeasurer& measureLabel) const;
    // The label's anchor as fractions of the plot; a plot without width
    // (height) keeps the old fraction of x (y).
    void UpdateRelativePosition(CLabel& label) const;
    enum HitCode { HitNothing = 0, HitXAxis = 1, HitYAxis = 2, HitPlot = 3, HitLabel = 4 };
    // What lies under the point; sets the hit axis index and the selected label.
    int HitTest(int x, int y);
    CLabel* m_pSelectedLabel = nullptr;

    // The grid of the first visible Y axis (Y axis 0 when none is visible)
    // across the plot's width, then the X axis' grid across its height.
    void DrawGrid(QPainter& painter, const CChartTarget& target) const;

    // Paints the whole chart on the painter, which the caller made for the
    // device (window, image, printer or metafile): when the layout is dirty,
    // it is laid out for the client rectangle first. The rendering mode
    // chooses aliased or anti-aliased drawing. Unless printing, the client
    // rectangle is first filled with the window colour.
    virtual void OnDraw(QPainter& painter, const CChartTarget& target, const QRect& client);
    // Lays the chart out for the client rectangle, measuring the axes and
    // labels on the painter's device.
    void CalcLayout(QPainter& painter, const CChartTarget& target, const WinApi::RECT& client);
    // The plot rectangle filled with the plot background colour.
    void DrawPlotBackground(QPainter& painter, const CChartTarget& target) const;
    // The X axis at the plot bottom, then the visible Y axes side by side
    // left of the plot, each with its axis line.
    void DrawAxes(QPainter& painter, const CChartTarget& target) const;
    // The labels in their order.
    void DrawLabels(QPainter& painter, const CChartTarget& target) const;
    // The curves; the chart view draws its model entries.
    virtual void DrawModels(QPainter& painter, const CChartTarget& target);
    bool IsAntialiased() const { return m_nRenderMode == GdiPlus; }
    // The rectangle the curves are clipped to: one pixel right of the plot's
    // left edge to one past its right and bottom edges (one more to the
    // right in the anti-aliased mode).
    QRect CurveClipRect() const;

    // The chart as an SVG document of w x h (the height grows by the X
    // axis' font height): with fixed, the root's width and height, else its
    // viewBox. Marks the layout dirty, for the window. Throws
    // std::invalid_argument when the template cannot be loaded.
    QString CreateSvg(int w, int h, bool fixed);
    static constexpr const char* kSvgTemplate = "Template.svg";
    // The curves into the SVG document's clip group; the chart view writes
    // its entries' groups and their style rules.
    virtual void WriteModelsSvg(CSvgChartCreator& svg);
    // The script array "aAxesInfo": the X axis, then every Y axis, as the
    // last layout left them; numbers with a decimal point whatever the
    // locale.
    QString GetAxesInfoScript() const;
    // The clipboard format of the SVG copy, and its data: the SVG of
    // 600 x 400 as UTF-16 with its terminating zero.
    static const QString& SvgClipboardFormat();
    QMimeData* CreateSvgClipboardData();
    // Copy as SVG: the data onto the clipboard through the host (nothing
    // without one, and no message when the clipboard refuses it).
    void OnCopySvg();

    // The drawing resolution, passed on to every axis; marks the layout dirty.
    void SetResolution(int32_t dpiX, int32_t dpiY);

    // The chart's block; see the layout file.
    virtual void Serialize(CArchive& ar);

    std::vector<std::shared_ptr<CAxis>> m_yAxes;
    CAxis m_xAxis;
    CAxis* m_pCurYAxis = nullptr;
    WinApi::LOGPEN m_penGridV;
    WinApi::LOGPEN m_penGridH;
    WinApi::LOGPEN m_penZeroX;
    WinApi::LOGPEN m_penZeroY;

    // The X axis, then the Y axes in order.
    std::vector<CAxis*> AllAxes();

protected:
    // Y axis 1 as a new chart has it.
    void addFirstYAxis();
};
