#pragma once

// Coordinates that go into SVG as integers: every transformed or mapped value
// passes through here, so that no computation overflows and nothing beyond
// what a renderer can take is written.

#include <cstdint>

inline constexpr int32_t kSvgCoordinateLimit = 1 << 30;

// The value rounded to the nearest integer (halves away from zero) after it
// was clamped to -2^30 ... 2^30; a value that is not a number gives 0.
int32_t SvgClampCoordinate(double value);
