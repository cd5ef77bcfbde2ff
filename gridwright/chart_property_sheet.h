#pragma once

// The chart's property sheet: the chart's pages in tabs, titled "Properties".
// The axes take the Scale page's records only when the sheet closes with OK.

#include "gridwright/properties_sheet.h"
#include "gridwright/px_font_prop_page.h"
#include "gridwright/scale_log_ppg.h"

class CChartView;

class CChartPropertySheet : public CPropertiesSheet
{
    Q_OBJECT
public:
    // `axisIndex` as the Scale page takes it: 0 for the X axis, n for Y axis n.
    CChartPropertySheet(CChartView& chart, int axisIndex, QWidget* parent = nullptr);

    // Runs the sheet; on OK the chart takes the pages' values, is laid out
    // again, and its host is told of the change. Whether OK closed it.
    bool Edit();

    CScaleLogPPg& ScalePage() { return m_scale; }
    CPXFontPropPage& FontPage() { return m_font; }

private:
    CChartView& m_chart;
    CScaleLogPPg m_scale;
    CPXFontPropPage m_font; // the X axis' font, for every axis
};
