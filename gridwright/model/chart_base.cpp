/*
 * Gives a new chart base the display's horizontal and vertical resolution in place of the 96
 * defaults.
 */
#include "gridwright/model/chart_base.h"

#include "framework/core/display_metrics.h"

CChartBase::CChartBase()
{
    m_nResX = CDisplayMetrics::Get().GetHorizontalDpi();
    m_nResY = CDisplayMetrics::Get().GetVerticalDpi();
}

CChartBase::~CChartBase() = default;
