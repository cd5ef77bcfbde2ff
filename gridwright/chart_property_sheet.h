#pragma once

// The chart's property sheet: the chart's pages in tabs, titled "Properties".
// The pages edit copies: the Models page copies of the curve entries made
// through their archive form, the other pages copies of the axes' scales,
// the pens, the background and the font. The chart takes them only when the
// sheet closes with OK; Cancel leaves the chart as it was.

#include "gridwright/chart_data_ppg.h"
#include "gridwright/grid_ppg.h"
#include "gridwright/properties_sheet.h"
#include "gridwright/px_font_prop_page.h"
#include "gridwright/scale_log_ppg.h"
#include "gridwright/zero_line_ppg.h"

class CChartView;

class CChartPropertySheet : public CPropertiesSheet
{
    Q_OBJECT
public:
    // `axisIndex` as the Scale page takes it: 0 for the X axis, n for Y axis n.
    // The sheet opens at the chart's start page.
    CChartPropertySheet(CChartView& chart, int axisIndex, QWidget* parent = nullptr);

    // Runs the sheet on copies of the chart's curve entries (a copy that
    // cannot be made is reported and nothing changes). On OK the chart takes
    // the pages' values and the page shown becomes its start page; it is laid
    // out again, and its host is told of the change. Whether OK closed it.
    bool Edit();

    CChartDataPPg& DataPage() { return m_data; }
    CScaleLogPPg& ScalePage() { return m_scale; }
    CGridPPg& GridPage() { return m_grid; }
    CZeroLinePPg& ZeroLinePage() { return m_zero; }
    CPXFontPropPage& FontPage() { return m_font; }

private:
    CChartView& m_chart;
    CChartDataPPg m_data;
    CScaleLogPPg m_scale;
    CGridPPg m_grid;
    CZeroLinePPg m_zero;
    CPXFontPropPage m_font; // the X axis' font, for every axis
};
