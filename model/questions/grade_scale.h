#pragma once

// The standard grades of a question database that defines none: six bands
// of the achieved percentage, and grade 0 for a course without results.

#include <QString>

#include <cstdint>

namespace GradeScale {

struct Band
{
    int32_t index;
    int32_t lower; // percent
    int32_t upper;
};

inline constexpr Band kBands[] = {{1, 92, 100}, {2, 81, 91}, {3, 67, 80}, {4, 50, 66}, {5, 30, 49}, {6, 0, 29}};

inline QString NotRatedName() { return QStringLiteral("0 (NA)"); }

// achieved * 100 / maximum rounded half up (0 for maximum 0), clamped to
// 0..100 so that points from a damaged archive still find a band.
int32_t Percent(int32_t achieved, int32_t maximum);
// The first band whose lower bound the percentage reaches.
const Band& BandFor(int32_t achieved, int32_t maximum);

} // namespace GradeScale
