#pragma once

// The chart's property sheet: the chart's pages in tabs, titled "Properties".
// The axes take the Scale page's records only when the sheet closes with OK.

#include "controls/dialogs/multi_page_dlg.h"
#include "gridwright/scale_log_ppg.h"

class CChartView;

class CChartPropertySheet : public CMultiPageTabDlg
{
    Q_OBJECT
public:
    static constexpr uint32_t kTitleId = 1018;

    // `axisIndex` as the Scale page takes it: 0 for the X axis, n for Y axis n.
    CChartPropertySheet(CChartView& chart, int axisIndex, QWidget* parent = nullptr);

    // Runs the sheet; on OK the chart takes the pages' values, is laid out
    // again, and its host is told of the change. Whether OK closed it.
    bool Edit();

    CScaleLogPPg& ScalePage() { return m_scale; }

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CChartView& m_chart;
    CScaleLogPPg m_scale;
};
