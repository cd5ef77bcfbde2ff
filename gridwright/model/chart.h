#pragma once

// The chart's axes, grid and zero-line pens and plot background, and the
// chart's first block in the layout file (axes, pens, margins, labels and
// export settings).

#include "gridwright/model/chart_axis.h"
#include "gridwright/model/chart_base.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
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
    enum HitCode { HitNothing = 0, HitXAxis = 1, HitYAxis = 2, HitPlot = 3, HitLabel = 4 };
    // What lies under the point; sets the hit axis index and the selected label.
    int HitTest(int x, int y);
    // The first label in list order whose rectangle holds the point becomes
    // the selected label (and its rectangle is kept); none clears the
    // selection.
    CLabel* FindLabel(int x, int y);
    // The selected label; none once it has left the label list.
    CLabel* GetSelectedLabel() const { return m_selectedLabel.lock().get(); }
    void ClearSelectedLabel() { m_selectedLabel.reset(); }
    // The label out of the list; the selection is cleared with it.
    void RemoveLabel(const CLabel* label);

    // Mouse and keys as the window passes them, in client coordinates. The
    // chart keeps the pointer position itself so that the keyboard can move
    // it; a confining rectangle clamps every point while set.
    virtual void OnLButtonDown(const QPoint& point);
    virtual void OnMouseMove(const QPoint& point);
    virtual void OnLButtonUp(const QPoint& point);
    virtual void OnLButtonDblClk(const QPoint& point);
    // Whether the key was taken.
    virtual bool OnKeyDown(int key, bool ctrl);
    virtual bool OnKeyUp(int key);
    // A right-button press: the context menu of the area under the point.
    void OnContextMenu(const QPoint& point);
    QPoint GetPointerPos() const { return m_ptPointer; }
    void SetPointerPos(const QPoint& point) { m_ptPointer = point; }

    // Commands, by identifier; whether the chart handled it.
    struct CommandState
    {
        bool enabled = false;
        bool checked = false;
    };
    virtual bool OnCommand(int id);
    // The state of a command the chart handles; nullopt for others.
    virtual std::optional<CommandState> GetCommandState(int id) const;
    enum CommandId {
        IdZoomIn = 24840,
        IdZoomOut = 24841,
        IdMeasure = 24846,
        IdAddLabel = 24851,
        IdDeleteLabel = 24853,
        IdLabelProperties = 24854,
        IdReadoutAxisFirst = 25036,
        IdReadoutAxisLast = 25087,
    };
    void OnAddLabel();
    void OnDeleteLabel();
    void OnLabelProperties();
    // Text dropped at the point: a filled label of that text.
    void OnDropText(const QPoint& point, const QString& text);

    // The label drag: the focus rectangle drawn as an overlay while active.
    bool IsDraggingLabel() const { return m_bLabelDrag; }
    const QRect& GetFocusRect() const { return m_rcFocus; }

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
    // The point clamped into the confining rectangle, when one is set.
    QPoint confinePoint(const QPoint& point) const;
    void setConfine(const QRect& rect) { m_rcConfine = rect; }
    void freeConfine() { m_rcConfine = QRect(); }

    std::weak_ptr<CLabel> m_selectedLabel;
    WinApi::RECT m_rcSelected; // the selected label's rectangle when it was selected
    bool m_bLabelDrag = false;
    QRect m_rcFocus;
    QRect m_rcConfine;
    QPoint m_ptLast;
    QPoint m_ptPointer;
};
