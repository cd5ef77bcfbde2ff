#pragma once

// The chart's axes, grid and zero-line pens and plot background, and the
// chart's first block in the layout file (axes, pens, margins, labels and
// export settings).

#include "gridwright/model/chart_axis.h"
#include "gridwright/model/chart_base.h"

#include <memory>
#include <vector>

class CArchive;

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

    // The chart's block; see the layout file.
    virtual void Serialize(CArchive& ar);

    std::vector<std::shared_ptr<CAxis>> m_yAxes;
    CAxis m_xAxis;
    CAxis* m_pCurYAxis = nullptr;
    WinApi::LOGPEN m_penGridV;
    WinApi::LOGPEN m_penGridH;
    WinApi::LOGPEN m_penZeroX;
    WinApi::LOGPEN m_penZeroY;

protected:
    // Y axis 1 as a new chart has it.
    void addFirstYAxis();
};
