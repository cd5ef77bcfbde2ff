/*
 * Edits of a CGridModel that act on its selected cells while keeping its shared format list
 * consistent. Each cell refers to a format by index, and each format's UsageCount counts the cells
 * that refer to it. ApplyFormat, ChangeCellType and DeleteCellFormat adjust these counts as they
 * move cells between formats, and a slot whose count is 0 or less may be reused. The selection is
 * collected before any cell changes, so replacing cells cannot disturb the scan.
 */
#include "gridwright/model/table_operations.h"

#include "controls/grid/cell_format.h"
#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_model.h"
#include "platform/archive/windows_records.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

std::vector<CCellID> selectedCells(const CGridModel& grid)
{
    // Every row and column is scanned; only selected positions that hold a cell are kept.
    std::vector<CCellID> cells;
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            if (grid.IsCellSelected(r, c) && grid.GetCell(r, c))
                cells.emplace_back(r, c);
    return cells;
}

// Only the masked parts are copied; UsageCount and any other field stay as they were.
void copyParts(CCellFormat& target, const CCellFormat& parts, uint32_t mask)
{
    if (mask & CTableOperations::Background)
        target.BackColor = parts.BackColor;
    if (mask & CTableOperations::TextColour)
        target.TextColor = parts.TextColor;
    if (mask & CTableOperations::Font)
        target.Font = parts.Font;
    if (mask & CTableOperations::Style)
        target.TextFlags = parts.TextFlags;
}

// Returns true when applying the parts would change nothing that SameFormat compares.
bool hasParts(const CCellFormat& format, const CCellFormat& parts, uint32_t mask)
{
    CCellFormat copy = format;
    copyParts(copy, parts, mask);
    return CTableOperations::SameFormat(copy, format);
}

} // namespace

bool CTableOperations::SameFormat(const CCellFormat& a, const CCellFormat& b)
{
    // Fonts are compared as the bytes of their record, so every field, face name included, must
    // match.
    return a.TextFlags == b.TextFlags && a.BackColor == b.BackColor && a.TextColor == b.TextColor
           && WinApi::toBytes(a.Font) == WinApi::toBytes(b.Font);
}

bool CTableOperations::ApplyFormat(CGridModel& grid, const CCellFormat& parts, uint32_t mask)
{
    bool changed = false;
    for (const CCellID& id : selectedCells(grid)) {
        CGridCell* cell = grid.GetCell(id.row, id.col);
        CCellFormat* current = grid.GetCellFormat(cell);
        if (!current || hasParts(*current, parts, mask))
            continue;
        CCellFormat wanted = *current;
        copyParts(wanted, parts, mask);
        // The candidate starts with a count of 0 so it does not carry the old count into a slot.
        // The old format is released before the search. If the cell was its only user, its count
        // drops to 0 and the search may reuse that very slot, leaving the cell at the same index.
        wanted.UsageCount = 0;
        if (current->UsageCount > 0)
            --current->UsageCount;

        int index = -1;
        // The search tries an equal format first, whatever its count, then the first slot whose
        // count is 0 or less, and appends only when neither exists.
        for (int f = 0; f < grid.GetFormatCount() && index < 0; ++f)
            if (SameFormat(*grid.GetFormat(f), wanted))
                index = f;
        if (index < 0) {
            for (int f = 0; f < grid.GetFormatCount() && index < 0; ++f) {
                if (grid.GetFormat(f)->UsageCount <= 0) {
                    *grid.GetFormat(f) = wanted;
                    index = f;
                }
            }
        }
        if (index < 0)
            index = grid.AddFormat(std::make_unique<CCellFormat>(wanted));
        ++grid.GetFormat(index)->UsageCount;
        cell->SetFormatIndex(index);
        changed = true;
    }
    return changed;
}

bool CTableOperations::ChangeCellType(CGridModel& grid, int typeCode)
{
    // The probe only reveals the class the type code makes; it is destroyed on return. An unknown
    // type changes nothing.
    const std::unique_ptr<CGridCell> probe(CreateCellOfType(typeCode));
    if (!probe)
        return false;
    for (const CCellID& id : selectedCells(grid)) {
        const CGridCell* old = grid.GetCell(id.row, id.col);
        // Cells already of that dynamic type are left as they are.
        if (typeid(*old) == typeid(*probe))
            continue;
        CGridCell* cell = grid.CreateCell(id.row, id.col, typeCode);
        // CreateCell counted the cell for its own format; it takes the old
        // one's, counted before the old cell is released.
        if (CCellFormat* made = grid.GetFormat(cell->GetFormatIndex()); made && made->UsageCount > 0)
            --made->UsageCount;
        cell->SetFormatIndex(old->GetFormatIndex());
        if (CCellFormat* format = grid.GetFormat(old->GetFormatIndex()))
            ++format->UsageCount;
        cell->SetText(old->GetText());
        // The state is read before SetCell puts the new cell in place, and the old cell is not
        // touched after that.
        const uint32_t state = old->GetState();
        grid.SetCell(id.row, id.col, cell);
        grid.SetItemState(id.row, id.col, state);
    }
    return true;
}

bool CTableOperations::DeleteCellFormat(CGridModel& grid, int index)
{
    // Refused when it would leave the list empty or when the index is outside it.
    if (grid.GetFormatCount() <= 1 || index < 0 || index >= grid.GetFormatCount())
        return false;
    const int movedCount = grid.GetFormat(index)->UsageCount;
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            CGridCell* cell = grid.GetCell(r, c);
            // Deleting index 2 of 4 moves cells at 2 to 1 and cells at 3 to 2. Cells at 0 never
            // move, so deleting index 0 leaves them on the new entry 0, the former entry 1. The
            // erased count is added there, clamped at 0.
            if (cell && cell->GetFormatIndex() != 0 && cell->GetFormatIndex() >= index)
                cell->SetFormatIndex(cell->GetFormatIndex() - 1);
        }
    }
    grid.EraseFormat(index);
    if (CCellFormat* below = grid.GetFormat(index == 0 ? 0 : index - 1))
        below->UsageCount += std::max(movedCount, 0);
    return true;
}

int CTableOperations::ApplyNumberFormat(CGridModel& grid, const QString& format)
{
    // The list is searched on a copy for exactly the same text.
    QStringList formats = grid.GetNumberFormats();
    int index = int(formats.indexOf(format));
    if (index < 0) {
        if (formats.size() >= kMaxNumberFormats)
            return -1;
        formats.append(format);
        grid.SetNumberFormats(formats);
        index = int(formats.size()) - 1;
    }
    for (const CCellID& id : selectedCells(grid)) {
        if (auto* number = dynamic_cast<CGridCellDbl*>(grid.GetCell(id.row, id.col))) {
            // The index fits in the byte because the list never exceeds 256 entries. The cell's
            // own format text is cleared.
            number->NumberFormatIndex = uint8_t(index);
            number->NumberFormat.clear();
        }
    }
    return index;
}

void CTableOperations::SetProtected(CGridModel& grid, bool protect)
{
    for (const CCellID& id : selectedCells(grid)) {
        const uint32_t state = grid.GetItemState(id.row, id.col);
        // Only the read-only bit changes; the other state bits are kept.
        grid.SetItemState(id.row, id.col, protect ? state | CellState::ReadOnly : state & ~CellState::ReadOnly);
    }
}

void CTableOperations::SetRadioGrouping(CGridModel& grid, bool horizontal)
{
    for (const CCellID& id : selectedCells(grid)) {
        if (!dynamic_cast<const CGridCellRadio*>(grid.GetCell(id.row, id.col)))
            continue;
        uint32_t state = grid.GetItemState(id.row, id.col);
        // Both flags are cleared and one is set. Horizontal sets RadioNotInColumn, so the cell
        // groups with its row only.
        state &= ~(CellState::RadioNotInColumn | CellState::RadioNotInRow);
        state |= horizontal ? CellState::RadioNotInColumn : CellState::RadioNotInRow;
        grid.SetItemState(id.row, id.col, state);
    }
}
