/*
 * Turns any double, even an infinite one, into a bounded integer coordinate for the SVG mapping
 * code.
 */
#include "gridwright/svg/svg_coordinate.h"

#include <algorithm>
#include <cmath>

int32_t SvgClampCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    const double limit = double(kSvgCoordinateLimit);
    return int32_t(std::lround(std::clamp(value, -limit, limit)));
}
