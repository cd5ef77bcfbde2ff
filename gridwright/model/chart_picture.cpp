/*
 * Converts margins between centimetres and millimetres, truncating to hundredths going out and
 * rounding to thousandths of a centimetre coming back.
 */
#include "gridwright/model/chart_picture.h"

#include <cmath>

double CChartPicture::MarginToMillimetres(double centimetres)
{
    return std::trunc(centimetres * 1000.0) / 100.0;
}

double CChartPicture::MarginFromMillimetres(double millimetres)
{
    return std::round(millimetres * 100.0) / 1000.0;
}
