#pragma once

// Measurers for laying a chart out without a device: every axis measures 30
// wide with extents of 5 left, 8 top, 6 right and 20 bottom; every label
// text is 40 by 12.

#include "gridwright/model/chart_axis.h"
#include "gridwright/model/chart_label.h"

#include <QSize>

namespace ChartTest {

inline int MeasureStub(CAxis& axis)
{
    axis.m_extents = {5, 8, 6, 20};
    axis.m_nBandWidth = 30;
    return axis.m_nBandWidth;
}

inline QSize LabelStub(const CLabel&)
{
    return {40, 12};
}

} // namespace ChartTest
