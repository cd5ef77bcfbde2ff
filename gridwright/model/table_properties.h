#pragma once

// The table's shape as the table properties dialog edits it, the checks it
// must pass before it applies, and its application to the table.

#include "platform/archive/windows_records.h"

#include <cstdint>
#include <optional>

class CGridModel;

struct CTableProperties
{
    static constexpr int kMaxRows = 1'000'000;
    static constexpr int kMaxColumns = 16'384;
    static constexpr qint64 kMaxCells = 10'000'000;
    static constexpr int kMaxRowHeight = 32'767;

    int rows = 0;
    int columns = 0;
    int fixedRows = 0;
    int fixedColumns = 0;
    int firstRowHeight = 0;
    WinApi::COLORREF gridLineColour = 0;

    static CTableProperties Of(const CGridModel& grid);

    // Why the values cannot apply: the dialog control of the field, the
    // message (1016 below the smallest, 1014 above the largest) and the
    // bound it names.
    struct Refusal
    {
        uint32_t control;
        uint32_t message;
        qint64 bound;
        bool operator==(const Refusal&) const = default;
    };
    // Rows 0 to 1,000,000, columns 0 to 16,384, at most 10,000,000 cells
    // (refused on the count that changed from `before`), fixed counts not
    // above the counts, the first row's height 0 to 32,767.
    std::optional<Refusal> Check(const CTableProperties& before) const;

    // Row count, column count, fixed columns, fixed rows, the first row's
    // height (when there is a row), the grid-line colour.
    void ApplyTo(CGridModel& grid) const;
};
