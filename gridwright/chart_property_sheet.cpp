/*
 * Builds a tabbed sheet of five pages, each seeded in the constructor with copies of the chart's
 * Y-axis count, scale, grid and zero-line pens, background and X-axis font. Edit loads copies of
 * the curve entries and runs the sheet modally. Only on OK does it write every page's values back
 * to the chart and notify its host.
 */
#include "gridwright/chart_property_sheet.h"

#include "gridwright/dialog_caption.h"
#include "gridwright/model/chart_host.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/model/model_entries_copy.h"
#include "platform/archive/archive.h"
#include "platform/classlib/message_box.h"

CChartPropertySheet::CChartPropertySheet(CChartView& chart, int axisIndex, QWidget* parent)
    : CPropertiesSheet(parent)
    , m_chart(chart)
    , m_data(int(chart.m_yAxes.size()), chart.GetHost())
    , m_scale(chart, axisIndex)
    , m_grid(chart.m_penGridV, chart.m_penGridH, chart.m_plotBackground)
    , m_zero(chart.m_penZeroX, chart.m_penZeroY, chart.m_plotBackground)
    , m_font(chart.m_xAxis.m_font, false)
{
    AddPage(&m_data, DialogCaption(CChartDataPPg::IDD));
    AddPage(&m_scale, DialogCaption(CScaleLogPPg::IDD));
    AddPage(&m_grid, DialogCaption(CGridPPg::IDD));
    AddPage(&m_zero, DialogCaption(CZeroLinePPg::IDD));
    AddPage(&m_font, DialogCaption(CPXFontPropPage::IDD));
    SetInitialPage(chart.m_nStartPage);
}

bool CChartPropertySheet::Edit()
{
    try {
        // The copy is made before the dialog opens, so an entry that cannot be copied ends Edit
        // with the chart untouched.
        m_data.SetEntries(CopyModelEntries(m_chart.m_models));
    } catch (const CArchiveException& e) {
        AfxMessageBox(e.message(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (DoModal() != IDOK)
        return false;
    m_chart.m_nStartPage = GetCurrentIndex();
    m_scale.ApplyToAxes();
    m_chart.m_models = m_data.TakeEntries();
    // One font from the page goes to every axis, and each axis is flagged dirty so its layout is
    // measured again.
    for (CAxis* axis : m_chart.AllAxes()) {
        axis->m_font = m_font.GetLogFont();
        axis->m_bDirty = 1;
    }
    m_chart.m_penGridV = m_grid.VerticalPen();
    m_chart.m_penGridH = m_grid.HorizontalPen();
    m_chart.m_plotBackground = m_grid.Background();
    m_chart.m_penZeroX = m_zero.XPen();
    m_chart.m_penZeroY = m_zero.YPen();
    m_chart.RefreshModels();
    m_chart.m_bLayoutDirty = 1;
    if (IChartHost* host = m_chart.GetHost()) {
        host->SetModified();
        host->Invalidate();
    }
    return true;
}
