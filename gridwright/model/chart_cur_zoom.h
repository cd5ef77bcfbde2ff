#pragma once

// The chart's zoom and its two measuring cursors, and the chart's second
// block in the layout file.

#include "gridwright/model/chart.h"

#include <QPoint>
#include <QRect>
#include <QStringList>

#include <vector>

class CChartCurZoom : public CChart
{
public:
    static constexpr int32_t kVersion = 2;

    struct ScrollState
    {
        int32_t minimum = 0;
        int32_t maximum = 0;
        int32_t position = 0;
        bool operator==(const ScrollState&) const = default;
    };

    CChartCurZoom();

    // The chart's block, then the zoom and cursor block.
    void Serialize(CArchive& ar) override;

    // Zoom In: a band is awaited, the pointer confined to the plot.
    void OnZoomIn();
    // Back to the ranges before the first zoom.
    void OnZoomOut();
    // The plot rectangle between the corners becomes the axes' ranges; one
    // of zero width or height does nothing.
    void ApplyZoom(const QRect& corners);
    enum ScrollCode { LineUp = 0, LineDown, PageUp, PageDown, ThumbTrack, Top, Bottom };
    // Panning while zoomed, in divisions (decades on a logarithmic axis).
    void OnHScroll(ScrollCode code, int thumb = 0);
    void OnVScroll(ScrollCode code, int thumb = 0);
    // The rubber band: start and current corner while a button is held.
    struct Band
    {
        QPoint start;
        QPoint current;
        bool active = false;
    };
    const Band& GetBand() const { return m_band; }

    // Measure: shows (placing both cursors half a division inside the X
    // axis and the readout Y axis) or hides the cursors.
    void OnMeasure();
    void ShowCursors();
    // The Y axis the y cursors use: the chosen one, the first visible when
    // it is hidden, none when no Y axis is visible.
    CAxis* GetReadoutAxis();
    // Picks the n-th Y axis (0-based in the list) for the readout.
    void SelectReadoutAxis(int index);
    // The drop-down's entries: the visible Y axes, each with its command
    // and display name.
    struct ReadoutEntry
    {
        int command = 0;
        QString name;
    };
    std::vector<ReadoutEntry> GetReadoutEntries() const;
    // The cursor part within the grab tolerance of the point inside the
    // plot (1 to 6), 0 for none.
    int HitCursor(int x, int y);
    // The cursors' pixel positions from their values, after the layout.
    void PlaceCursors();
    // The readout texts from the cursor values ("%.3lg").
    void UpdateReadoutTexts();
    // The crossing the space key jumps to.
    QPoint GetJumpPoint() const;

    // While the cursors are shown the readout panel is measured before the
    // layout, the cursors placed after it and the panel drawn left of the
    // plot.
    void OnDraw(QPainter& painter, const CChartTarget& target, const QRect& client) override;
    // The panel's width: on the screen ten underscores of the X axis font,
    // so the plot keeps still while the values change; when printing the
    // widest readout text.
    int MeasureReadout(const QPaintDevice* device, const CChartTarget& target) const;
    // Captions in the X axis font made bold, each followed by its value in
    // the readout axis' colour, one and a half lines apart, from the plot's
    // top (the client's top-left corner when printing).
    void DrawReadout(QPainter& painter, const CChartTarget& target, const QRect& client);

    void OnLButtonDown(const QPoint& point) override;
    void OnMouseMove(const QPoint& point) override;
    void OnLButtonUp(const QPoint& point) override;
    bool OnKeyDown(int key, bool ctrl) override;
    bool OnKeyUp(int key) override;
    bool OnCommand(int id) override;
    std::optional<CommandState> GetCommandState(int id) const override;

    int32_t m_bZoomed = 0;
    int32_t m_bZoomSelect = 0;
    int32_t m_bCursors = 0;
    int32_t m_bCursorDrag = 0;
    int32_t m_nDragPart = 0;
    int32_t m_nCurX1 = 0, m_nCurY1 = 0, m_nCurX2 = 0, m_nCurY2 = 0;
    double m_dCurX1 = 0, m_dCurY1 = 0, m_dCurX2 = 0, m_dCurY2 = 0;
    int32_t m_nReadoutAxis = 0;
    int32_t m_nGrabTolerance = 10;
    QStringList m_readouts; // captions at even, values at odd places
    ScrollState m_hScroll;
    ScrollState m_vScroll;
    ScrollState m_hScrollSaved; // the horizontal bar before the first zoom
    int32_t m_nLastHitPart = 0;

protected:
    void serializeZoom(CArchive& ar);

private:
    void endZoomSelect();
    void setScrollBars();
    void movePointerByKey(int key, bool ctrl);
    void dragCursorTo(const QPoint& point);
    Band m_band;
};
