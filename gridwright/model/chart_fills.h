#pragma once

// The 8 x 8 fills of bars and areas: the 26 patterns of the pattern table
// (a 0 bit paints the fill colour, a 1 bit the background colour) and the
// 53 hatch styles (a 1 bit paints the hatch colour, a 0 bit the
// background), each an opaque image tiled from the device's origin.

#include "platform/archive/windows_records.h"

#include <QBrush>
#include <QColor>

#include <array>
#include <cstdint>

class CChartFills
{
public:
    static constexpr int kPatternCount = 26;
    static constexpr int kHatchCount = 53;
    using Rows = std::array<uint8_t, 8>; // top row first, leftmost pixel in the high bit

    static const Rows& PatternRows(int index);
    static const Rows& HatchRows(int style);

    // A brush of the pattern; Qt::NoBrush for an index outside the table.
    static QBrush PatternBrush(int index, const QColor& fill, const QColor& background);
    // A brush of the hatch style; Qt::NoBrush for a style outside 0 to 52.
    static QBrush HatchBrush(int style, const QColor& fore, const QColor& background);
    // The brush of a fill record as the aliased mode selects it: style 0
    // solid, 2 the hatch of its hatch field, 3 the pattern of its hatch field,
    // every other style none; colours as given (mapped by the caller).
    static QBrush RecordBrush(const WinApi::LOGBRUSH& fill, const QColor& color, const QColor& background);

private:
    static QBrush rowsBrush(const Rows& rows, const QColor& one, const QColor& zero);
};
