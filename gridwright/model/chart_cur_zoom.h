#pragma once

// The chart's zoom and its two measuring cursors, and the chart's second
// block in the layout file.

#include "gridwright/model/chart.h"

#include <QStringList>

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

protected:
    void serializeZoom(CArchive& ar);
};
