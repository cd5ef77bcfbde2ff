/*
 * Reads the table's shape into plain fields, checks edited values against the shape before the
 * edit, and writes them back. Of takes the snapshot, the dialog edits it, Check must return no
 * refusal, and then ApplyTo sets the grid.
 */
#include "gridwright/model/table_properties.h"

#include "controls/grid/grid_model.h"

namespace {

// Message codes carried by a Refusal.
constexpr uint32_t kTooBig = 1014;
constexpr uint32_t kTooSmall = 1016;

} // namespace

CTableProperties CTableProperties::Of(const CGridModel& grid)
{
    CTableProperties p;
    p.rows = grid.GetRowCount();
    p.columns = grid.GetColumnCount();
    p.fixedRows = grid.GetFixedRowCount();
    p.fixedColumns = grid.GetFixedColumnCount();
    p.firstRowHeight = grid.GetRowCount() > 0 ? grid.GetRowHeight(0) : 0;
    p.gridLineColour = grid.GridLineColor;
    return p;
}

std::optional<CTableProperties::Refusal> CTableProperties::Check(const CTableProperties& before) const
{
    struct Range
    {
        uint32_t control;
        int value;
        int maximum;
    };
    // The ranges are tested in the order listed, and the first failing one is refused. The fixed
    // counts are bounded by the new counts, not the old ones.
    for (const Range& r : {Range{151, rows, kMaxRows}, Range{152, columns, kMaxColumns},
                           Range{153, fixedRows, rows}, Range{154, fixedColumns, columns},
                           Range{155, firstRowHeight, kMaxRowHeight}}) {
        if (r.value < 0)
            return Refusal{r.control, kTooSmall, 0};
        if (r.value > r.maximum)
            return Refusal{r.control, kTooBig, r.maximum};
    }
    // For example, 1000 x 100 becoming 200000 x 100 is 20,000,000 cells. The rows changed, so the
    // row field is refused with the bound 10,000,000 / 100 = 100,000.
    if (qint64(rows) * columns > kMaxCells) {
        if (rows != before.rows || columns == before.columns)
            return Refusal{151, kTooBig, columns > 0 ? kMaxCells / columns : kMaxRows};
        return Refusal{152, kTooBig, rows > 0 ? kMaxCells / rows : kMaxColumns};
    }
    return std::nullopt;
}

void CTableProperties::ApplyTo(CGridModel& grid) const
{
    // The counts are set before the fixed counts, fixed columns before fixed rows, and the height
    // only when a row exists.
    grid.SetRowCount(rows);
    grid.SetColumnCount(columns);
    grid.SetFixedColumnCount(fixedColumns);
    grid.SetFixedRowCount(fixedRows);
    if (grid.GetRowCount() > 0)
        grid.SetRowHeight(0, firstRowHeight);
    grid.GridLineColor = gridLineColour;
}
