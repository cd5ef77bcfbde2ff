/*
 * Turns achieved points into a rounded percentage and then picks the first standard band, scanning
 * from the best grade down, whose lower bound that percentage reaches.
 */
#include "model/questions/grade_scale.h"

#include <algorithm>

namespace GradeScale {

int32_t Percent(int32_t achieved, int32_t maximum)
{
    if (maximum == 0)
        return 0;
    return int32_t(std::clamp(achieved * 100.0 / maximum + 0.5, 0.0, 100.0));
}

const Band& BandFor(int32_t achieved, int32_t maximum)
{
    const int32_t c = Percent(achieved, maximum);
    for (const Band& band : kBands) {
        if (band.lower <= c)
            return band;
    }
    return kBands[std::size(kBands) - 1];
}

} // namespace GradeScale
