/*
 * Adds rows at the end of a grid and can copy the look of the last row onto them, and gates
 * pasting behind a flag. ExpandRows inserts through the base control and then copies cell
 * settings; the paste overrides pass through only while m_allowPaste is set.
 */
#include "controls/grid/expandable_grid.h"

#include "controls/grid/grid_cells.h"

bool CExpandableGrid::ExpandRows(int count)
{
    const bool numbered = GetFixedColumnCount() > 0;
    // The row that serves as the model is the last one before any rows are added. It stays fixed
    // while the loop appends rows after it.
    const int model = GetRowCount() - 1;
    std::vector<int> types;
    // Cell types are gathered only when the last row is a data row. With an empty types list,
    // InsertRow makes default cells and nothing is copied.
    if (m_likeLast && model >= GetFixedRowCount()) {
        for (int c = 0; c < GetColumnCount(); ++c) {
            const CGridCell* cell = GetCell(model, c);
            types.push_back(cell ? cell->GetCellType() : 0);
        }
    }
    for (int i = 0; i < count; ++i) {
        const int row = GetRowCount();
        // The heading is the new row's index, so a grid of one fixed row and three rows in all
        // labels the next row "3".
        InsertRow(numbered ? QString::number(row) : QString(), -1, types);
        if (types.empty())
            continue;
        for (int c = GetFixedColumnCount(); c < GetColumnCount(); ++c) {
            const CGridCell* from = GetCell(model, c);
            CGridCell* to = GetCell(row, c);
            if (!from || !to)
                continue;
            // Only the read-only flag is copied, added to the new cell's own state. Fixed columns
            // are skipped, so headings keep their own state.
            SetItemState(row, c, GetItemState(row, c) | (from->GetState() & CellState::ReadOnly));
            const auto* list = dynamic_cast<const CGridCellList*>(from);
            // Choices are copied only when both cells are list cells.
            if (auto* newList = dynamic_cast<CGridCellList*>(to); list && newList)
                newList->Choices = list->Choices;
        }
    }
    return true;
}

void CExpandableGrid::OnEditPaste()
{
    if (m_allowPaste)
        CGridControl::OnEditPaste();
}

bool CExpandableGrid::PasteText(int row, int col, const QMimeData& data)
{
    return m_allowPaste && CGridControl::PasteText(row, col, data);
}
