#include "gridwright/chart_property_sheet.h"

#include "framework/core/lang_resource_manager.h"
#include "gridwright/model/chart_host.h"
#include "gridwright/model/chart_view.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"

namespace {

QString pageTitle(uint32_t dialogId)
{
    const auto resource = Resources::ResourceLookup::current().dialog(dialogId);
    return resource ? resource->caption : QString();
}

} // namespace

CChartPropertySheet::CChartPropertySheet(CChartView& chart, int axisIndex, QWidget* parent)
    : CPropertiesSheet(parent)
    , m_chart(chart)
    , m_scale(chart, axisIndex)
    , m_font(chart.m_xAxis.m_font, false)
{
    AddPage(&m_scale, pageTitle(CScaleLogPPg::IDD));
    AddPage(&m_font, pageTitle(CPXFontPropPage::IDD));
}

bool CChartPropertySheet::Edit()
{
    if (DoModal() != IDOK)
        return false;
    m_scale.ApplyToAxes();
    for (CAxis* axis : m_chart.AllAxes()) {
        axis->m_font = m_font.GetLogFont();
        axis->m_bDirty = 1;
    }
    m_chart.m_bLayoutDirty = 1;
    if (IChartHost* host = m_chart.GetHost()) {
        host->SetModified();
        host->Invalidate();
    }
    return true;
}
