#pragma once

// The top layer of the chart: its curve entries, drawn in their order from
// the numbers of the table, and the chart's third block in the layout file.
// The chart is not a widget; its window implements IChartHost.

#include "gridwright/model/chart_cur_zoom.h"
#include "gridwright/model/model_info.h"

#include <memory>
#include <vector>

class CGridModel;

class CChartView : public CChartCurZoom
{
public:
    static constexpr int32_t kVersion = 1;
    static constexpr int32_t kPlotMenu = 9;
    static constexpr int32_t kLabelMenu = 8;

    CChartView();

    // The three blocks: the chart, the zoom and cursors, the curve entries.
    // After loading every entry takes its numbers from the table again.
    void Serialize(CArchive& ar) override;

    // As at File New and before every open: no curves, Y axis 1 alone.
    void Reset();
    // Every entry takes its numbers from the table again (none without one).
    void RefreshModels();

    static constexpr int kMaxYAxes = 8;
    static constexpr uint32_t kAxisInUseMessage = 101;
    // Add Axis: Y axis n + 1 (named by string n + 4) for n Y axes, while
    // there are fewer than eight.
    bool CanAddAxis() const { return m_yAxes.size() < size_t(kMaxYAxes); }
    void OnAddAxis();
    // Remove Axis: the last Y axis, while there is more than one and no entry
    // draws against it (else message 101 and nothing changes).
    bool CanRemoveAxis() const { return m_yAxes.size() > 1; }
    void OnRemoveAxis();

    // Every entry takes its numbers from the table again; then, clipped to
    // the plot, each entry with a model draws its curve against its Y axis
    // (the first when its index names none), which becomes the current one.
    // A floating-point error ends that curve and is reported to the host.
    void DrawModels(QPainter& painter, const CChartTarget& target) override;

    // Each entry's group "Model<n>" (n from 1) in the clip group, its curve
    // against its Y axis with the class of the same name, and the rules of
    // those classes.
    void WriteModelsSvg(CSvgChartCreator& svg) override;
    // The script arrays "aAxesInfo" and "aModelInfo" of the page export.
    QString GetChartInfoScript() const;

    void SetTable(const CGridModel* table) { m_pTable = table; }
    const CGridModel* GetTable() const { return m_pTable; }

    std::vector<std::shared_ptr<CModelInfo>> m_models;

private:
    const CGridModel* m_pTable = nullptr;
};
