/*
 * Holds a grid as a rectangle of shared cells, with a height per row and a width per column, a
 * list of cell formats that cells refer to by index, and focus and selection state. Loading reads
 * the whole archive record into a Record first and only then replaces the grid, so a read that
 * throws leaves the old grid standing. Because cells name their format by position, removing a
 * format renumbers every later index, and usage counts decide when a format may go. All geometry
 * starts from a cached top-left scrolled cell that sizesChanged marks stale, so every change to
 * counts, sizes or scroll positions has to call it. Painting, editing, the clipboard and dialogs
 * go through the painter, the notifier and the host, and the invalidation hooks do nothing in this
 * model.
 */
#include "controls/grid/grid_model.h"

#include "controls/grid/grid_cells.h"
#include "controls/grid/grid_host.h"
#include "controls/grid/number_format.h"
#include "framework/core/display_metrics.h"
#include "framework/core/line_parser.h"
#include "framework/core/resource_text.h"
#include "framework/graphics/log_font.h"
#include "framework/graphics/memory_dc.h"
#include "platform/archive/archive.h"
#include "platform/winapi/crt_number.h"

#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <array>
#include <climits>
#include <mutex>

namespace {

// Height given to each row that SetRowCount appends.
constexpr int kNewRowHeight = 25;
// Width given to each column that SetColumnCount appends.
constexpr int kNewColumnWidth = 60;
// Version word that writeRecord puts first; readRecord accepts this one and version 1.
constexpr int32_t kRecordVersion = 2;
// Resource type under which LoadFromResource looks up a layout, named by the decimal form of its
// id.
constexpr uint16_t kGridResourceType = 301;

// One flag for all grids: a grid resized from inside another grid's resize
// handling does not run its own.
bool g_inResize = false;

// Narrows a 64-bit sum to int range, so that the heights of a huge grid add up to INT_MAX instead
// of wrapping to a negative total.
int clampToInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// Keys after which OnEditCell moves the focus and goes on editing in the next cell. Return and
// Escape are not among them, so they end the edit loop.
bool isNavigationKey(int key)
{
    switch (key) {
    case GridKey::Tab:
    case GridKey::PageUp:
    case GridKey::PageDown:
    case GridKey::End:
    case GridKey::Home:
    case GridKey::Left:
    case GridKey::Up:
    case GridKey::Right:
    case GridKey::Down:
        return true;
    default:
        return false;
    }
}

} // namespace

// The whole record as read, before the grid takes it over.
struct CGridModel::Record
{
    // The 17 property words, in the order writeRecord writes them and takeRecord maps them back;
    // the two lists must stay in the same order.
    std::array<int32_t, 17> properties{};
    int32_t rows = 0, fixedRows = 0, cols = 0, fixedCols = 0;
    std::vector<int32_t> heights, widths;
    // One vector per row, each holding exactly cols cells; readRecord puts a text cell in place of
    // every null entry, so takeRecord never meets a null.
    std::vector<std::vector<std::shared_ptr<CGridCell>>> cells;
    std::vector<std::shared_ptr<CCellFormat>> formats;
    QStringList numberFormats;
};

// Before any archive can be read, call_once registers the cell classes with the global registry a
// single time for the whole process.
CGridModel::CGridModel(int rows, int cols, int fixedRows, int fixedCols)
{
    static std::once_flag registered;
    std::call_once(registered, [] { RegisterGridClasses(ArchiveClassRegistry::global()); });
    // Margin is 4 pixels at 96 dpi, scaled to the screen: at 192 dpi it becomes 8.
    Margin = WinApi::mulDiv(4, CDisplayMetrics::Get().GetHorizontalDpi(), 96);
    // One fixed row and column are assumed while the cells are created. CreateCell gives rows up
    // to m_fixedRows a fresh text cell and makes later rows copy the cell above, and the real
    // fixed counts are set afterwards.
    m_fixedRows = 1;
    m_fixedCols = 1;
    // The rows are added before the columns, while the grid has no columns yet, so the cells are
    // all created by SetColumnCount in row order and each one can clone the cell above it.
    SetRowCount(std::max(rows, 0));
    SetColumnCount(std::max(cols, 0));
    SetFixedRowCount(std::max(fixedRows, 0));
    SetFixedColumnCount(std::max(fixedCols, 0));
    // Number cells keep a pointer to this list, not a copy, so assigning a new list here or in
    // SetNumberFormats is seen by every attached cell.
    m_numberFormats = DefaultNumberFormats();
}

CGridModel::~CGridModel()
{
    // Selection is switched off and both selection sets are emptied before the members holding the
    // cells are destroyed.
    Selectable = 0;
    m_selection.clear();
    m_earlierSelection.clear();
}

// --- sizes --------------------------------------------------------------

int CGridModel::GetRowHeight(int row) const
{
    // Out-of-range rows and rows with a negative height both read as 0, so such rows take no space
    // in any sum or walk.
    if (row < 0 || row >= GetRowCount())
        return 0;
    return std::max(m_rowHeights[size_t(row)], 0);
}

// The height is stored exactly as given, negative values included; GetRowHeight clamps it at read
// time. The notifier is told with -1 for the column.
bool CGridModel::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= GetRowCount())
        return false;
    m_rowHeights[size_t(row)] = height;
    sizesChanged();
    if (m_notifier)
        m_notifier->OnCellSizeChanged(row, -1);
    return true;
}

// Returns -1 for an out-of-range column and the raw width otherwise, so callers that add widths
// clamp with std::max at 0.
int CGridModel::GetColumnWidth(int col) const
{
    if (col < 0 || col >= GetColumnCount())
        return -1;
    return m_colWidths[size_t(col)];
}

// Negative widths are refused, unlike row heights. The notifier is told with -1 for the row.
bool CGridModel::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= GetColumnCount() || width < 0)
        return false;
    m_colWidths[size_t(col)] = width;
    sizesChanged();
    if (m_notifier)
        m_notifier->OnCellSizeChanged(-1, col);
    return true;
}

// Half-open range [from, to), clipped to the row count: with row heights 25 and 30, sumHeights(0,
// 2) gives 55 and sumHeights(1, 9) gives 30.
int CGridModel::sumHeights(int from, int to) const
{
    int64_t sum = 0;
    for (int r = std::max(from, 0); r < std::min(to, GetRowCount()); ++r)
        sum += GetRowHeight(r);
    return clampToInt(sum);
}

// Same as sumHeights for columns; -1 widths are counted as 0.
int CGridModel::sumWidths(int from, int to) const
{
    int64_t sum = 0;
    for (int c = std::max(from, 0); c < std::min(to, GetColumnCount()); ++c)
        sum += std::max(GetColumnWidth(c), 0);
    return clampToInt(sum);
}

// Each of these is a sum over a whole band: all fixed rows or columns, or all rows or columns of
// the grid.
int CGridModel::GetFixedRowHeight() const { return sumHeights(0, m_fixedRows); }
int CGridModel::GetFixedColumnWidth() const { return sumWidths(0, m_fixedCols); }
int CGridModel::GetVirtualHeight() const { return sumHeights(0, GetRowCount()); }
int CGridModel::GetVirtualWidth() const { return sumWidths(0, GetColumnCount()); }

// --- cells, rows and columns -------------------------------------------

CGridCell* CGridModel::GetCell(int row, int col) const
{
    // Returns null for a position outside the grid; the grid keeps ownership of the cell.
    if (!IsValidCell(row, col))
        return nullptr;
    return m_cells[size_t(row)][size_t(col)].get();
}

// The grid takes ownership of the raw cell. The old cell is deselected first so that m_selection
// drops its position, then released, which lowers its format's usage and may erase that format.
// This method does not count the new cell's format usage; CreateCell and recountFormats do.
bool CGridModel::SetCell(int row, int col, CGridCell* cell)
{
    if (!IsValidCell(row, col) || !cell)
        return false;
    std::shared_ptr<CGridCell>& slot = m_cells[size_t(row)][size_t(col)];
    if (slot) {
        addSelectionFlag(row, col, false);
        std::shared_ptr<CGridCell> old = std::move(slot);
        releaseCell(old);
    }
    slot.reset(cell);
    attachCell(cell);
    return true;
}

// Number cells are given this grid's number-format list so that SelectFormat can look up their
// format index; other cell types need nothing from the grid.
void CGridModel::attachCell(CGridCell* cell)
{
    if (auto* number = dynamic_cast<CGridCellDbl*>(cell))
        number->SetFormatList(&m_numberFormats);
}

// Empty string for a position outside the grid.
QString CGridModel::GetItemText(int row, int col) const
{
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->GetText() : QString();
}

// The cell converts the text in its own way; a number cell, for example, stays empty when the text
// does not parse.
bool CGridModel::SetItemText(int row, int col, const QString& text)
{
    CGridCell* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetText(text);
    RedrawCell(row, col);
    return true;
}

// 0 for a position outside the grid.
uint32_t CGridModel::GetItemState(int row, int col) const
{
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->GetState() : 0;
}

// Replaces all of the cell's state bits. m_selection is updated only when the Selected bit flips,
// so the set always matches the cells whose bit is on.
bool CGridModel::SetItemState(int row, int col, uint32_t state)
{
    CGridCell* cell = GetCell(row, col);
    if (!cell)
        return false;
    const bool wasSelected = cell->m_state & CellState::Selected;
    cell->m_state = state;
    const bool selected = state & CellState::Selected;
    if (selected != wasSelected) {
        if (selected)
            m_selection.insert(CCellID(row, col));
        else
            m_selection.remove(CCellID(row, col));
    }
    return true;
}

// Sets or clears only the Selected bit and keeps every other state bit; it goes through
// SetItemState so that m_selection follows.
void CGridModel::addSelectionFlag(int row, int col, bool selected)
{
    if (CGridCell* cell = GetCell(row, col)) {
        const uint32_t state = cell->m_state;
        SetItemState(row, col, selected ? state | CellState::Selected : state & ~CellState::Selected);
    }
}

// A default LOGFONT when the grid has no formats at all.
WinApi::LOGFONT CGridModel::GetCellLogFont(int row, int col) const
{
    const CCellFormat* format = GetCellFormat(GetCell(row, col));
    return format ? format->Font : WinApi::LOGFONT();
}

// The resource string is split at line breaks and joined again with '\n', the separator that the
// text overload expects.
void CGridModel::SetColumnTitles(uint32_t stringId)
{
    SetColumnTitles(CLineParser::FromResource(stringId, u'\n').Join(u'\n'));
}

// Piece n goes into the row-0 cell of column n. Missing pieces leave empty text, because
// QStringList::value returns an empty string, and extra pieces are ignored. With "A\nB" over three
// columns, the titles become A, B and empty.
void CGridModel::SetColumnTitles(const QString& titles)
{
    if (GetRowCount() == 0)
        return;
    const QStringList pieces = titles.split(u'\n');
    for (int c = 0; c < GetColumnCount(); ++c) {
        if (CGridCell* cell = GetCell(0, c))
            cell->SetText(pieces.value(c));
    }
}

// In design mode every existing cell is editable, read-only or not.
bool CGridModel::IsCellEditable(int row, int col) const
{
    const CGridCell* cell = GetCell(row, col);
    if (!cell)
        return false;
    return DesignMode || (Editable && !cell->IsReadOnly());
}

// Format 0 is created first if missing, because GetCellFormat falls back to it. A nonzero type
// code goes to the factory, and an unknown code gives null with nothing counted. For code 0, rows
// up to and including m_fixedRows get a plain text cell, and later rows clone the cell above. With
// one fixed row, rows 0 and 1 get text cells and row 2 copies row 1's cell with its type and
// format index.
CGridCell* CGridModel::CreateCell(int row, int col, int typeCode)
{
    if (m_formats.empty())
        m_formats.push_back(std::make_shared<CCellFormat>());
    CGridCell* cell = nullptr;
    if (typeCode != 0) {
        cell = CreateCellOfType(typeCode);
        if (!cell)
            return nullptr;
    } else if (row <= m_fixedRows || col < 0 || col >= GetColumnCount() || !GetCell(row - 1, col)) {
        cell = new CGridCellText;
    } else {
        cell = GetCell(row - 1, col)->Clone();
    }
    attachCell(cell);
    // The usage count of the new cell's format index goes up here, and releaseCells and
    // releaseFormat bring it down again.
    if (CCellFormat* format = GetFormat(cell->GetFormatIndex()))
        ++format->UsageCount;
    return cell;
}

// For a raw cell that the caller holds outside the grid array. The index is read before the
// delete; the format's count then goes down and the format is erased once nothing uses it.
void CGridModel::DeleteCell(CGridCell* cell)
{
    if (!cell)
        return;
    const int index = cell->GetFormatIndex();
    delete cell;
    releaseFormat(index, true);
}

// A single cell goes through the same path as a batch.
void CGridModel::releaseCell(std::shared_ptr<CGridCell>& cell)
{
    std::vector<std::shared_ptr<CGridCell>> one;
    one.push_back(std::move(cell));
    releaseCells(one);
}

// Lowers the usage of each cell's format and deletes the cells; formats that
// fell out of use go afterwards, highest index first, so that every index
// is renumbered once against the cells that stay.
void CGridModel::releaseCells(std::vector<std::shared_ptr<CGridCell>>& cells)
{
    // Each format index whose count was lowered, collected so that each format is examined once
    // after all the cells are gone.
    std::vector<int> touched;
    for (auto& cell : cells) {
        if (!cell)
            continue;
        const int index = cell->GetFormatIndex();
        cell.reset();
        // A cell whose format index is outside the list counts toward no format.
        if (index < 0 || index >= GetFormatCount())
            continue;
        CCellFormat* format = m_formats[size_t(index)].get();
        if (format->UsageCount > 0)
            --format->UsageCount;
        touched.push_back(index);
    }
    cells.clear();
    // Sorting and removing duplicates turns, for example, {5, 2, 5} into {2, 5}. Walking it
    // backwards erases format 5 first, and format 2 keeps its index.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (auto it = touched.rbegin(); it != touched.rend(); ++it)
        releaseFormat(*it, false);
}

// When countCell is true, the count is first lowered for the cell being deleted. A format left
// with no users is erased, and each grid cell with a larger index moves down one. Removing format
// 1 of three turns a cell's index 2 into 1.
void CGridModel::releaseFormat(int index, bool countCell)
{
    if (index < 0 || index >= GetFormatCount())
        return;
    CCellFormat* format = m_formats[size_t(index)].get();
    if (countCell && format->UsageCount > 0)
        --format->UsageCount;
    if (format->UsageCount > 0)
        return;
    m_formats.erase(m_formats.begin() + index);
    for (auto& row : m_cells)
        for (auto& other : row)
            if (other && other->GetFormatIndex() > index)
                other->SetFormatIndex(other->GetFormatIndex() - 1);
}

// Works on whatever cell m_focus names; nothing happens when the focus is invalid.
void CGridModel::addFocusFlag(bool focused)
{
    if (CGridCell* cell = GetCell(m_focus.row, m_focus.col)) {
        if (focused)
            cell->m_state |= CellState::Focused;
        else
            cell->m_state &= ~CellState::Focused;
    }
}

// Negative counts are refused. sizesChanged runs before the same-count early return as well. The
// fixed row count shrinks with the grid, and a focus beyond the new end is dropped.
bool CGridModel::SetRowCount(int rows)
{
    if (rows < 0)
        return false;
    sizesChanged();
    const int old = GetRowCount();
    if (rows == old)
        return true;
    m_fixedRows = std::min(m_fixedRows, rows);
    if (m_focus.row >= rows)
        m_focus = CCellID();
    if (rows < old) {
        // Positions of the removed rows leave the selection set first, so no id outlives its cell.
        for (int r = rows; r < old; ++r) {
            for (int c = 0; c < GetColumnCount(); ++c)
                m_selection.remove(CCellID(r, c));
        }
        // Rows come off the end one by one. Their cells are gathered and released in one batch, so
        // that the format renumbering runs once against the cells that stay.
        std::vector<std::shared_ptr<CGridCell>> removed;
        for (int r = old - 1; r >= rows; --r) {
            for (auto& cell : m_cells[size_t(r)])
                removed.push_back(std::move(cell));
            m_cells.pop_back();
            m_rowHeights.pop_back();
        }
        releaseCells(removed);
        return true;
    }
    m_cells.reserve(size_t(rows));
    m_rowHeights.reserve(size_t(rows));
    // Each new row gets the default height and then its cells, created in column order with
    // CreateCell, which may clone the cell of the row above.
    for (int r = old; r < rows; ++r) {
        m_rowHeights.push_back(kNewRowHeight);
        m_cells.emplace_back(size_t(GetColumnCount()));
        for (int c = 0; c < GetColumnCount(); ++c)
            m_cells[size_t(r)][size_t(c)].reset(CreateCell(r, c, 0));
    }
    return true;
}

// Negative counts are refused. The fixed column count is clamped and a focus beyond the new end is
// dropped, as with rows.
bool CGridModel::SetColumnCount(int cols)
{
    if (cols < 0)
        return false;
    sizesChanged();
    const int old = GetColumnCount();
    if (cols == old)
        return true;
    m_fixedCols = std::min(m_fixedCols, cols);
    if (m_focus.col >= cols)
        m_focus = CCellID();
    if (cols < old) {
        std::vector<std::shared_ptr<CGridCell>> removed;
        for (int r = 0; r < GetRowCount(); ++r) {
            // Each removed cell is cleared first. Since it still sits at its position, ClearCell
            // resets its state through SetItemState, which also takes it out of the selection.
            for (int c = old - 1; c >= cols; --c) {
                if (CGridCell* cell = GetCell(r, c))
                    ClearCell(cell, r, c);
                removed.push_back(std::move(m_cells[size_t(r)][size_t(c)]));
                m_cells[size_t(r)].pop_back();
            }
        }
        // Widths are cut only after the cells are removed, because GetColumnCount is still the old
        // count inside the loop.
        m_colWidths.resize(size_t(cols));
        releaseCells(removed);
        return true;
    }
    // Each existing row grows and gets new cells, which may be cloned from the row above.
    m_colWidths.resize(size_t(cols), kNewColumnWidth);
    for (int r = 0; r < GetRowCount(); ++r) {
        m_cells[size_t(r)].resize(size_t(cols));
        for (int c = old; c < cols; ++c)
            m_cells[size_t(r)][size_t(c)].reset(CreateCell(r, c, 0));
    }
    return true;
}

// Asking for more fixed rows than exist first grows the grid to that count. A focus that now lies
// in the fixed area is dropped, since fixed cells do not take the focus.
bool CGridModel::SetFixedRowCount(int fixedRows)
{
    if (fixedRows < 0)
        return false;
    if (GetRowCount() < fixedRows)
        SetRowCount(fixedRows);
    m_fixedRows = fixedRows;
    sizesChanged();
    if (m_focus.IsValid() && m_focus.row < fixedRows) {
        addFocusFlag(false);
        m_focus = CCellID();
    }
    return true;
}

// Same as SetFixedRowCount, for columns.
bool CGridModel::SetFixedColumnCount(int fixedCols)
{
    if (fixedCols < 0)
        return false;
    if (GetColumnCount() < fixedCols)
        SetColumnCount(fixedCols);
    m_fixedCols = fixedCols;
    sizesChanged();
    if (m_focus.IsValid() && m_focus.col < fixedCols) {
        addFocusFlag(false);
        m_focus = CCellID();
    }
    return true;
}

// Each cell's value is cleared before the arrays are dropped. The formats go too, without any
// renumbering, because no cell is left to refer to them. The number-format list is kept. Scroll
// positions return to 0, and ResetScrollBars rebuilds the scroll ranges for the empty grid.
void CGridModel::DeleteAllItems()
{
    m_selection.clear();
    m_earlierSelection.clear();
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (CGridCell* cell = GetCell(r, c))
                cell->ClearValue();
    m_cells.clear();
    m_rowHeights.clear();
    m_colWidths.clear();
    m_formats.clear();
    m_focus = CCellID();
    m_anchor = CCellID();
    m_fixedRows = 0;
    m_fixedCols = 0;
    m_hPos = m_vPos = 0;
    sizesChanged();
    ResetScrollBars();
}

// --- formats ------------------------------------------------------------

CCellFormat* CGridModel::GetFormat(int index) const
{
    // Null for an index outside the list.
    if (index < 0 || index >= GetFormatCount())
        return nullptr;
    return m_formats[size_t(index)].get();
}

// A missing cell or an out-of-range index falls back to format 0; the result is null only when the
// list is empty.
CCellFormat* CGridModel::GetCellFormat(const CGridCell* cell) const
{
    if (m_formats.empty())
        return nullptr;
    if (cell) {
        if (CCellFormat* format = GetFormat(cell->GetFormatIndex()))
            return format;
    }
    return m_formats.front().get();
}

// The format starts with whatever UsageCount it carries; the returned index is the one that cells
// must store.
int CGridModel::AddFormat(std::unique_ptr<CCellFormat> format)
{
    m_formats.push_back(std::shared_ptr<CCellFormat>(std::move(format)));
    return GetFormatCount() - 1;
}

// The format is removed without renumbering the cells' indexes and without checking its usage,
// unlike releaseFormat.
bool CGridModel::EraseFormat(int index)
{
    if (index < 0 || index >= GetFormatCount())
        return false;
    m_formats.erase(m_formats.begin() + index);
    return true;
}

// Each pattern is passed through CheckedNumberFormat. The list object is refilled in place, so
// attached number cells see the new entries.
void CGridModel::SetNumberFormats(const QStringList& formats)
{
    m_numberFormats.clear();
    for (const QString& format : formats)
        m_numberFormats.append(CheckedNumberFormat(format));
}

// Rebuilds every usage count from scratch by counting the cells that refer to each index; cells
// with an index outside the list count toward none.
void CGridModel::recountFormats()
{
    for (auto& format : m_formats)
        format->UsageCount = 0;
    for (auto& row : m_cells) {
        for (auto& cell : row) {
            if (!cell)
                continue;
            if (CCellFormat* format = GetFormat(cell->GetFormatIndex()))
                ++format->UsageCount;
        }
    }
}

// --- modified flags -----------------------------------------------------

void CGridModel::SetModified(bool modified, int row, int col)
{
    if (row <= 0 || col <= 0) {
        m_modified = modified;
    } else if (CGridCell* cell = GetCell(row, col)) {
        if (modified) {
            cell->m_state |= CellState::Modified;
            m_modified = true;
        } else {
            cell->m_state &= ~CellState::Modified;
        }
    }
    // Whenever the grid-wide flag ends up false, every cell's Modified bit and ContentChanged are
    // cleared too. This includes clearing a single cell while the grid flag is already false.
    if (!m_modified) {
        for (auto& cells : m_cells)
            for (auto& cell : cells)
                if (cell)
                    cell->m_state &= ~CellState::Modified;
        ContentChanged = false;
    }
}

void CGridModel::SetDocumentModified()
{
    m_modified = true;
}

// --- archive ------------------------------------------------------------

void CGridModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        writeRecord(ar);
        recountFormats();
        return;
    }
    Record record;
    readRecord(ar, record);
    takeRecord(record);
}

// Layout: the version word, 17 property words, the row, fixed-row, column and fixed-column counts,
// the heights, the widths, one object array per row, the format array and the number-format
// strings. readRecord reads the same fields in the same order.
void CGridModel::writeRecord(CArchive& ar)
{
    ar.WriteInt32(kRecordVersion);
    const int32_t properties[17] = {int32_t(GridLineColor), GridLines, Editable, DragAndDrop, ListMode,
                                    SingleRowSelection, Redraw, Selectable, SortOnHeaderClick, WantTab,
                                    Reserved, TitleTips, TextInset, RowResize, ColumnResize, SortAscending,
                                    SortColumn};
    for (int32_t value : properties)
        ar.WriteInt32(value);
    ar.WriteInt32(GetRowCount());
    ar.WriteInt32(m_fixedRows);
    ar.WriteInt32(GetColumnCount());
    ar.WriteInt32(m_fixedCols);
    for (int32_t height : m_rowHeights)
        ar.WriteInt32(height);
    for (int32_t width : m_colWidths)
        ar.WriteInt32(width);
    for (const auto& row : m_cells)
        ar.WriteObjectArray(row);
    ar.WriteObjectArray(m_formats);
    ar.WriteStringArray(m_numberFormats);
}

void CGridModel::readRecord(CArchive& ar, Record& record)
{
    // Only versions 1 and 2 are known.
    const int32_t version = ar.ReadInt32();
    if (version != 1 && version != 2)
        ar.Fail(CArchiveException::badSchema, QStringLiteral("grid record version %1").arg(version));
    // Version 1 wrote font face names as 32-byte fields; the switch is the
    // archive's, so it is put back for whatever the caller reads next.
    struct FaceNames
    {
        // The guard restores the archive's face-name setting when readRecord exits, whether it
        // returns or throws.
        CArchive& ar;
        bool saved;
        ~FaceNames() { ar.SetWideFaceNames(saved); }
    } faceNames{ar, ar.HasWideFaceNames()};
    if (version == 1)
        ar.SetWideFaceNames(false);

    for (int32_t& value : record.properties)
        value = ar.ReadInt32();
    // The position is kept so that a size error can be reported at the counts.
    const qint64 countsAt = ar.GetPosition();
    record.rows = ar.ReadInt32();
    record.fixedRows = ar.ReadInt32();
    record.cols = ar.ReadInt32();
    record.fixedCols = ar.ReadInt32();
    // Negative counts, or more fixed rows or columns than there are rows or columns, stop the load
    // before any allocation.
    if (record.rows < 0 || record.cols < 0 || record.fixedRows < 0 || record.fixedCols < 0
        || record.fixedRows > record.rows || record.fixedCols > record.cols) {
        throw CArchiveException(CArchiveException::genericException, countsAt,
                                QStringLiteral("bad grid size: %1 rows (%2 fixed), %3 columns (%4 fixed)")
                                    .arg(record.rows)
                                    .arg(record.fixedRows)
                                    .arg(record.cols)
                                    .arg(record.fixedCols));
    }
    // Each count is checked with the archive at four bytes per entry before resize allocates for
    // it, so a huge count in a short archive is caught first.
    ar.CheckCount(uint64_t(record.rows), 4);
    record.heights.resize(size_t(record.rows));
    for (int32_t& height : record.heights)
        height = ar.ReadInt32();
    ar.CheckCount(uint64_t(record.cols), 4);
    record.widths.resize(size_t(record.cols));
    for (int32_t& width : record.widths)
        width = ar.ReadInt32();

    // Each row's array needs at least its count word.
    ar.CheckCount(uint64_t(record.rows), 2);
    record.cells.reserve(size_t(record.rows));
    QSet<const CGridCell*> seen;
    for (int32_t r = 0; r < record.rows; ++r) {
        const qint64 rowAt = ar.GetPosition();
        // Each row is a separate object array, and its cell count must equal the column count.
        std::vector<std::shared_ptr<CGridCell>> row = ar.ReadObjectArray<CGridCell>();
        if (row.size() != size_t(record.cols)) {
            throw CArchiveException(CArchiveException::genericException, rowAt,
                                    QStringLiteral("row %1 holds %2 cells for %3 columns")
                                        .arg(r)
                                        .arg(row.size())
                                        .arg(record.cols));
        }
        for (auto& cell : row) {
            // A null entry becomes an empty text cell, so every position of the grid holds a cell.
            if (!cell) {
                cell = std::make_shared<CGridCellText>();
                continue;
            }
            // The archive hands a back-reference out as the same object: one
            // cell at two positions, where an edit of one changes the other.
            if (seen.contains(cell.get()))
                throw CArchiveException(CArchiveException::badIndex, rowAt,
                                        QStringLiteral("row %1 refers to a cell of an earlier position").arg(r));
            seen.insert(cell.get());
        }
        record.cells.push_back(std::move(row));
    }

    // Null formats become default formats. A format object seen twice is refused, like shared
    // cells.
    record.formats = ar.ReadObjectArray<CCellFormat>();
    QSet<const CCellFormat*> seenFormats;
    for (auto& format : record.formats) {
        if (!format) {
            format = std::make_shared<CCellFormat>();
            continue;
        }
        if (seenFormats.contains(format.get()))
            ar.Fail(CArchiveException::badIndex, QStringLiteral("a format appears twice in the format array"));
        seenFormats.insert(format.get());
    }
    // Each number-format pattern is checked one by one as it enters the record.
    const QStringList numberFormats = ar.ReadStringArray();
    for (const QString& format : numberFormats)
        record.numberFormats.append(CheckedNumberFormat(format));
}

// Clears the old grid first, then takes the properties in writeRecord's order and moves every
// array over.
void CGridModel::takeRecord(Record& record)
{
    DeleteAllItems();
    const auto& p = record.properties;
    GridLineColor = WinApi::COLORREF(p[0]);
    GridLines = p[1];
    Editable = p[2];
    DragAndDrop = p[3];
    ListMode = p[4];
    SingleRowSelection = p[5];
    Redraw = p[6];
    Selectable = p[7];
    SortOnHeaderClick = p[8];
    WantTab = p[9];
    Reserved = p[10];
    TitleTips = p[11];
    TextInset = p[12];
    RowResize = p[13];
    ColumnResize = p[14];
    SortAscending = p[15];
    SortColumn = p[16];
    m_rowHeights = std::move(record.heights);
    m_colWidths = std::move(record.widths);
    m_cells = std::move(record.cells);
    m_fixedRows = record.fixedRows;
    m_fixedCols = record.fixedCols;
    m_formats = std::move(record.formats);
    m_numberFormats = std::move(record.numberFormats);
    sizesChanged();
    for (auto& row : m_cells) {
        for (auto& cell : row) {
            // A cell whose format index lies outside the loaded list is pointed at format 0.
            // Number cells are then attached to the grid's number-format list and pick their
            // pattern by index.
            if (cell->GetFormatIndex() < 0 || cell->GetFormatIndex() >= GetFormatCount())
                cell->SetFormatIndex(0);
            attachCell(cell.get());
            if (auto* number = dynamic_cast<CGridCellDbl*>(cell.get()))
                number->SelectFormat();
        }
    }
    // Usage counts are rebuilt from the loaded cells, scroll ranges are recomputed, and the grid
    // ends up marked unmodified.
    recountFormats();
    ResetScrollBars();
    InvalidateAll();
    SetModified(false, -1, -1);
}

// Only CArchiveException is caught; its message goes to error when a pointer is given. Any other
// exception passes through to the caller.
bool CGridModel::LoadFromBytes(const QByteArray& bytes, QString* error)
{
    CArchive ar(bytes);
    try {
        Serialize(ar);
        return true;
    } catch (const CArchiveException& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

// The layout is the resource of type 301 named by the decimal id. Its first word is the containing
// document's version, which is skipped unread.
bool CGridModel::LoadFromResource(uint32_t resourceId)
{
    CResourceData data;
    data.Load(QString::number(resourceId), kGridResourceType);
    CArchive ar(data.GetData());
    try {
        ar.ReadInt32(); // the containing document's version
        Serialize(ar);
        return true;
    } catch (const CArchiveException& e) {
        // The error goes to the user through the host, or to the debug log when the grid has no
        // host.
        if (IGridHost* host = GetHost())
            host->ShowErrorText(e.message());
        else
            qWarning() << "grid layout" << resourceId << "could not be read:" << e.message();
        return false;
    }
}

// --- focus and selection ------------------------------------------------

bool CGridModel::CanLeaveCell(int row, int col)
{
    // Without a notifier, leaving a cell is always allowed.
    return !m_notifier || m_notifier->CanLeaveCell(row, col);
}

void CGridModel::OnFocusCellChanged(int row, int col)
{
    if (m_notifier)
        m_notifier->OnFocusCellChanged(row, col);
}

// Redraws the header cells of the given column (the fixed rows) and of the given row (the fixed
// columns), so that their raised look follows the focus; -1 skips that axis.
void CGridModel::redrawHeaders(int row, int col)
{
    if (col >= 0)
        for (int r = 0; r < m_fixedRows; ++r)
            RedrawCell(r, col);
    if (row >= 0)
        for (int c = 0; c < m_fixedCols; ++c)
            RedrawCell(row, c);
}

// Returns the focus as it was before the call. When the notifier refuses to let go of the old
// cell, the focus stays where it was and the return equals m_focus; callers can tell a refusal
// only by comparing. An invalid target such as (-1, -1) is still stored and reported to the
// notifier.
CCellID CGridModel::SetFocusCell(int row, int col)
{
    const CCellID previous = m_focus;
    const CCellID target(row, col);
    if (target == previous)
        return previous;
    if (previous.IsValid()) {
        if (!CanLeaveCell(previous.row, previous.col))
            return previous;
        addFocusFlag(false);
        RedrawCell(previous.row, previous.col);
        // Headers are redrawn only on the axes that changed: moving along a row redraws the column
        // headers and leaves the row header alone.
        redrawHeaders(previous.row != row ? previous.row : -1, previous.col != col ? previous.col : -1);
    }
    m_focus = target;
    if (IsValidCell(row, col)) {
        addFocusFlag(true);
        RedrawCell(row, col);
        redrawHeaders(previous.row != row ? row : -1, previous.col != col ? col : -1);
    }
    OnFocusCellChanged(row, col);
    return previous;
}

// All four bounds must be inside the grid, and each minimum must not exceed its maximum. The range
// (-1, -1, -1, -1) fails.
bool CGridModel::IsValid(const CCellRange& range) const
{
    return range.minRow >= 0 && range.minCol >= 0 && range.maxRow >= 0 && range.maxCol >= 0
           && range.maxRow < GetRowCount() && range.maxCol < GetColumnCount() && range.minRow <= range.maxRow
           && range.minCol <= range.maxCol;
}

// Nothing happens when the grid is not selectable. An invalid range, such as the one
// ResetSelection passes, deselects everything.
void CGridModel::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol)
{
    if (!Selectable)
        return;
    const CCellRange range(minRow, minCol, maxRow, maxCol);
    const bool valid = IsValid(range);
    const QSet<CCellID> old = std::exchange(m_selection, {});
    // Cells of the old selection that fall inside the new range keep their Selected bit, so that
    // only cells that really change are redrawn.
    for (const CCellID& id : old) {
        if (valid && range.Contains(id.row, id.col))
            continue;
        if (CGridCell* cell = GetCell(id.row, id.col)) {
            cell->m_state &= ~CellState::Selected;
            RedrawCell(id.row, id.col);
        }
    }
    auto select = [this](int row, int col) {
        CGridCell* cell = GetCell(row, col);
        if (!cell)
            return;
        m_selection.insert(CCellID(row, col));
        if (!(cell->m_state & CellState::Selected)) {
            cell->m_state |= CellState::Selected;
            RedrawCell(row, col);
        }
    };
    // Cells kept by KeepEarlierSelection are added back to each new range, which lets a drag
    // extend an earlier selection; single-row selection ignores them.
    if (!SingleRowSelection)
        for (const CCellID& id : std::as_const(m_earlierSelection))
            select(id.row, id.col);
    if (valid) {
        // The set is sized for the whole rectangle; for 3 rows by 4 columns it holds 12 ids.
        m_selection.reserve(qsizetype(range.maxRow - range.minRow + 1) * (range.maxCol - range.minCol + 1));
        for (int r = range.minRow; r <= range.maxRow; ++r)
            for (int c = range.minCol; c <= range.maxCol; ++c)
                select(r, c);
    }
}

// With nothing selected, this returns (rows, cols, -1, -1), which IsValid always rejects.
CCellRange CGridModel::GetSelectedCellRange() const
{
    if (m_selection.isEmpty())
        return CCellRange(GetRowCount(), GetColumnCount(), -1, -1);
    // Otherwise it returns the bounding box of the selected cells. Cells at (2, 1) and (4, 3) give
    // rows 2 to 4 and columns 1 to 3, unselected cells in between included.
    CCellRange range(INT_MAX, INT_MAX, -1, -1);
    for (const CCellID& id : m_selection) {
        range.minRow = std::min(range.minRow, id.row);
        range.minCol = std::min(range.minCol, id.col);
        range.maxRow = std::max(range.maxRow, id.row);
        range.maxCol = std::max(range.maxCol, id.col);
    }
    return range;
}

void CGridModel::ResetSelection()
{
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
}

// Takes a snapshot of the current selection, or clears the kept one.
void CGridModel::KeepEarlierSelection(bool keep)
{
    m_earlierSelection = keep ? m_selection : QSet<CCellID>();
}

// Builds the selection for the current mouse mode from m_anchor to the given cell. A cell that
// lies in a header band for that mode is ignored.
void CGridModel::UpdateSelection(CCellID cell)
{
    if (!Selectable)
        return;
    switch (MouseMode) {
    case MouseSelectAll:
        OnEditSelectAll();
        break;
    // Whole columns, from the first data row to the last row, between the anchor's column and the
    // cell's.
    case MouseSelectCol:
        if (cell.col >= m_fixedCols)
            SetSelectedRange(m_fixedRows, std::min(m_anchor.col, cell.col), GetRowCount() - 1,
                             std::max(m_anchor.col, cell.col));
        break;
    case MouseSelectRow:
        if (cell.row >= m_fixedRows) {
            // In list mode with single-row selection, only the cell's own row is selected and the
            // anchor is ignored.
            const bool single = ListMode && SingleRowSelection;
            SetSelectedRange(single ? cell.row : std::min(m_anchor.row, cell.row), m_fixedCols,
                             single ? cell.row : std::max(m_anchor.row, cell.row), GetColumnCount() - 1);
        }
        break;
    case MouseSelectCells:
        if (cell.row >= m_fixedRows && cell.col >= m_fixedCols)
            SetSelectedRange(std::min(m_anchor.row, cell.row), std::min(m_anchor.col, cell.col),
                             std::max(m_anchor.row, cell.row), std::max(m_anchor.col, cell.col));
        break;
    default:
        break;
    }
}

void CGridModel::OnEditSelectAll()
{
    if (Selectable)
        SetSelectedRange(m_fixedRows, m_fixedCols, GetRowCount() - 1, GetColumnCount() - 1);
}

// --- editing ------------------------------------------------------------

bool CGridModel::ValidateCellText(int row, int col, QString& text)
{
    return !m_notifier || m_notifier->ValidateCellText(row, col, text);
}

// Edits the cell, and as long as editing ends with a navigation key, moves the focus as that key
// would and edits the next cell. The notifier may refuse the first cell only.
void CGridModel::OnEditCell(int row, int col, int key)
{
    if (m_notifier && !m_notifier->CanEditCell(row, col))
        return;
    for (;;) {
        CGridCell* cell = GetCell(row, col);
        // The loop stops on a missing, read-only, hidden or scrolled-away cell, or when there is
        // no format to edit with.
        if (!cell || !IsCellEditable(row, col) || !IsCellVisible(row, col))
            return;
        QRect rect;
        if (!GetCellRect(row, col, rect))
            return;
        CCellFormat* format = GetCellFormat(cell);
        if (!format)
            return;
        // Edit reports whether the value changed and writes back, through key, the key that ended
        // editing.
        const bool changed = cell->Edit(*this, rect, row, col, key, *format);
        if (changed) {
            if (m_notifier)
                m_notifier->OnContentChanged();
            ContentChanged = true;
            // A radio button that changed unchecks its neighbours in the same group.
            if (cell->GetCellType() == CellType::Radio)
                UpdateRadioGroup(row, col);
        }
        InvalidateRect(rect);
        if (!isNavigationKey(key))
            return;
        const CCellID before = m_focus;
        // The end key is replayed through OnKeyDown. When the focus does not move, for example Tab
        // at the last cell, or becomes invalid, editing stops. The next cell starts with key 0, so
        // it does not receive that key again.
        OnKeyDown(key, false, false, false);
        if (m_focus == before || !m_focus.IsValid())
            return;
        row = m_focus.row;
        col = m_focus.col;
        key = 0;
    }
}

// Text equal to the current text is ignored. The notifier may refuse the new text or change it,
// and the cell is marked modified before the accepted text is stored.
void CGridModel::EndEditCell(int row, int col, const QString& text)
{
    if (text == GetItemText(row, col))
        return;
    QString accepted = text;
    if (!ValidateCellText(row, col, accepted))
        return;
    SetModified(true, row, col);
    SetItemText(row, col, accepted);
}

// For a cell at its position, the state is reset through SetItemState so that the selection set
// drops it; for a cell elsewhere, only its bits are zeroed. Its value is cleared in both cases.
void CGridModel::ClearCell(CGridCell* cell, int row, int col)
{
    if (!cell)
        return;
    if (GetCell(row, col) == cell)
        SetItemState(row, col, 0);
    else
        cell->m_state = 0;
    cell->ClearValue();
}

void CGridModel::CutSelectedText()
{
    if (!Editable)
        return;
    // The ids are copied first, because ClearCell takes each cell out of m_selection while the
    // loop runs.
    const QList<CCellID> cells = m_selection.values();
    for (const CCellID& id : cells) {
        if (!IsValidCell(id.row, id.col) || !IsCellEditable(id.row, id.col))
            continue;
        // The notifier can keep single cells; each cleared cell is marked modified and reported on
        // its own.
        if (m_notifier && !m_notifier->CanClearCell(id.row, id.col))
            continue;
        ClearCell(GetCell(id.row, id.col), id.row, id.col);
        SetModified(true, id.row, id.col);
        if (m_notifier)
            m_notifier->OnContentChanged();
        ContentChanged = true;
    }
    InvalidateAll();
}

// The loop can walk m_selection directly, because ClearValue does not touch state bits. Unlike
// CutSelectedText, no cell is marked modified, and the notifier is called once even when nothing
// was cleared.
void CGridModel::EraseSelection()
{
    for (const CCellID& id : std::as_const(m_selection))
        if (IsCellEditable(id.row, id.col))
            GetCell(id.row, id.col)->ClearValue();
    if (m_notifier)
        m_notifier->OnContentChanged();
    ContentChanged = true;
    InvalidateAll();
}

// The model never adds rows, so a paste that runs past the last row stops there.
bool CGridModel::ExpandRows(int)
{
    return false;
}

// From the changed radio cell, walks left, right, up and down, unchecking radio cells until the
// first cell that is not a radio button. A radio at column 2 with radios at 1 and 3 and text at 4
// unchecks columns 1 and 3 only. The cell's RadioNotInRow or RadioNotInColumn bits keep that axis
// out of the group.
void CGridModel::UpdateRadioGroup(int row, int col)
{
    const CGridCell* cell = GetCell(row, col);
    if (!cell)
        return;
    auto uncheck = [this](int r, int c) {
        CGridCell* other = GetCell(r, c);
        if (!other || other->GetCellType() != CellType::Radio)
            return false;
        other->ClearValue();
        RedrawCell(r, c);
        return true;
    };
    if (!(cell->GetState() & CellState::RadioNotInRow)) {
        for (int c = col - 1; c >= 0 && uncheck(row, c); --c) {
        }
        for (int c = col + 1; c < GetColumnCount() && uncheck(row, c); ++c) {
        }
    }
    if (!(cell->GetState() & CellState::RadioNotInColumn)) {
        for (int r = row - 1; r >= 0 && uncheck(r, col); --r) {
        }
        for (int r = row + 1; r < GetRowCount() && uncheck(r, col); ++r) {
        }
    }
}

// --- clipboard text -----------------------------------------------------

QString CGridModel::CopyTextFromGrid() const
{
    const CCellRange range = GetSelectedCellRange();
    if (!IsValid(range))
        return QString();
    QString text;
    for (int r = range.minRow; r <= range.maxRow; ++r) {
        for (int c = range.minCol; c <= range.maxCol; ++c) {
            if (IsCellSelected(r, c)) {
                const QString cellText = GetCell(r, c)->GetText();
                text += cellText.isEmpty() ? QStringLiteral(" ") : cellText;
            }
            if (c < range.maxCol)
                text += u'\t';
        }
        if (r < range.maxRow)
            text += QStringLiteral("\r\n");
    }
    return text;
}

// Pastes starting at the given cell, one line per row and one tab-separated field per column.
// Lines are split at '\n', and the '\r' of CRLF text is removed when each field is trimmed.
bool CGridModel::PasteText(int row, int col, const QMimeData& data)
{
    if (!IsValidCell(row, col) || !IsCellEditable(row, col) || !data.hasText())
        return false;
    const QStringList lines = data.text().split(u'\n');
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const int targetRow = row + int(k);
        // A row past the end stops the paste and returns false. The rows before it are already
        // written, and the final modified mark and notification are skipped.
        if (targetRow >= GetRowCount() && (!ExpandRows(1) || targetRow >= GetRowCount()))
            return false;
        const bool last = k == lines.size() - 1;
        QString line = lines.at(k);
        // An empty final line, as left by text that ends in a newline, ends the paste. An empty
        // inner line becomes a single field that trims to empty, so it clears its row's first
        // target cell.
        if (line.isEmpty()) {
            if (last)
                break;
            line = QStringLiteral(" ");
        }
        // Each tab-separated field keeps its column, empty ones included, as
        // spreadsheets write rows with empty cells.
        const QStringList fields = line.split(u'\t');
        for (qsizetype f = 0; f < fields.size(); ++f) {
            const int targetCol = col + int(f);
            // Fields that land outside the grid or on a read-only cell are skipped, but the later
            // fields still keep their own columns.
            if (!IsValidCell(targetRow, targetCol) || !IsCellEditable(targetRow, targetCol))
                continue;
            QString field = fields.at(f).trimmed();
            // Every leading and trailing quote goes: both "abc" and ""abc"" become abc.
            if (field.startsWith(u'"') && field.endsWith(u'"')) {
                qsizetype from = 0, to = field.size();
                while (from < to && field.at(from) == u'"')
                    ++from;
                while (to > from && field.at(to - 1) == u'"')
                    --to;
                field = field.mid(from, to - from);
            }
            SetItemText(targetRow, targetCol, field);
            SetModified(true, targetRow, targetCol);
            // Pasted cells are deselected.
            addSelectionFlag(targetRow, targetCol, false);
        }
    }
    ContentChanged = true;
    SetModified(true, -1, -1);
    InvalidateAll();
    if (m_notifier)
        m_notifier->OnPasted();
    return true;
}

// Does nothing when nothing is selected or when the grid has no host.
void CGridModel::OnEditCopy()
{
    const QString text = CopyTextFromGrid();
    if (text.isNull())
        return;
    if (IGridHost* host = GetHost())
        host->SetClipboardText(text);
}

void CGridModel::OnEditCut()
{
    if (!Editable)
        return;
    OnEditCopy();
    CutSelectedText();
}

// Pastes at the focus, or at the first data cell when there is no focus. Clipboard text goes
// through PasteText; otherwise the target cell may take the clipboard itself, as a metafile cell
// can.
void CGridModel::OnEditPaste()
{
    if (!Editable)
        return;
    const CCellID target = m_focus.IsValid() ? m_focus : CCellID(m_fixedRows, m_fixedCols);
    CGridCell* cell = GetCell(target.row, target.col);
    if (!cell)
        return;
    IGridHost* host = GetHost();
    const QMimeData* data = host ? host->ClipboardData() : nullptr;
    if (data && data->hasText())
        PasteText(target.row, target.col, *data);
    else if (cell->PasteFromClipboard(*this))
        RedrawCell(target.row, target.col);
}

// Needs an editable focused cell and a clipboard holding text or a Windows metafile; without a
// host, it is always false.
bool CGridModel::CanPaste()
{
    if (!IsCellEditable(m_focus.row, m_focus.col))
        return false;
    IGridHost* host = GetHost();
    const QMimeData* data = host ? host->ClipboardData() : nullptr;
    return data && (data->hasText() || data->hasFormat(QStringLiteral("image/x-wmf")));
}

// --- sorting ------------------------------------------------------------

bool CGridModel::SortItems(int col, bool ascending)
{
    ResetSelection();
    SetFocusCell(-1, -1);
    QuickSort(col, ascending, m_fixedRows, -1);
    return true;
}

// Case-insensitive text order. A missing cell compares equal to anything, and the column argument
// is not used.
int CGridModel::CompareCells(int, const CGridCell* cell1, const CGridCell* cell2) const
{
    if (!cell1 || !cell2)
        return 0;
    return QString::compare(cell1->GetText(), cell2->GetText(), Qt::CaseInsensitive);
}

// Only data columns can be sorted. With high -1, the sort ends at the last row that has a
// non-empty data cell, so the empty rows after it stay at the bottom.
void CGridModel::QuickSort(int col, bool ascending, int low, int high)
{
    if (col < m_fixedCols || col >= GetColumnCount())
        return;
    if (high == -1) {
        for (int r = GetRowCount() - 1; r >= low && high == -1; --r)
            for (int c = m_fixedCols; c < GetColumnCount(); ++c)
                if (const CGridCell* cell = GetCell(r, c); cell && !cell->IsEmpty()) {
                    high = r;
                    break;
                }
        if (high == -1)
            return;
    }
    if (low < 0 || low >= high)
        return;
    // Descending order flips the sign of each comparison against the pivot.
    const int sign = ascending ? 1 : -1;
    // Ranges are sorted with an explicit stack: sorted or nearly sorted
    // columns of many rows must not recurse row by row.
    std::vector<std::pair<int, int>> ranges{{low, high}};
    while (!ranges.empty()) {
        auto [lo, hi] = ranges.back();
        ranges.pop_back();
        if (lo >= hi)
            continue;
        // The pivot cell moves with its row; the copy keeps the comparison stable.
        const std::shared_ptr<CGridCell> pivot = m_cells[size_t((lo + hi) / 2)][size_t(col)];
        int i = lo, j = hi;
        while (i <= j) {
            // Hoare partition: i runs up past cells below the pivot and j runs down past cells
            // above it, bounded by hi and lo so that neither leaves the range.
            while (i < hi && sign * CompareCells(col, GetCell(i, col), pivot.get()) < 0)
                ++i;
            while (j > lo && sign * CompareCells(col, GetCell(j, col), pivot.get()) > 0)
                --j;
            if (j < i)
                break;
            // Rows that compare equal are not swapped. A swap moves the data cells of both rows
            // and their heights; the fixed columns, such as the row headers, stay in place.
            if (CompareCells(col, GetCell(i, col), GetCell(j, col)) != 0) {
                auto& rowI = m_cells[size_t(i)];
                auto& rowJ = m_cells[size_t(j)];
                for (int c = m_fixedCols; c < GetColumnCount(); ++c)
                    std::swap(rowI[size_t(c)], rowJ[size_t(c)]);
                std::swap(m_rowHeights[size_t(i)], m_rowHeights[size_t(j)]);
            }
            ++i;
            --j;
        }
        // Heights may have moved, so the cached top-left cell is marked stale.
        sizesChanged();
        if (lo < j)
            ranges.emplace_back(lo, j);
        if (i < hi)
            ranges.emplace_back(i, hi);
    }
}

// --- keys ---------------------------------------------------------------

bool CGridModel::OnKeyDown(int key, bool ctrl, bool shift, bool alt)
{
    if (!IsValidCell(m_focus.row, m_focus.col))
        return false;
    if (ctrl && !alt && !shift) {
        switch (key) {
        case 'A': OnEditSelectAll(); return true;
        case 'C': OnEditCopy(); return true;
        case 'V': OnEditPaste(); return true;
        case 'X': OnEditCut(); return true;
        default: break;
        }
    }
    // Ctrl+Insert copies and Shift+Insert pastes; Insert in any other combination is consumed and
    // does nothing.
    if (key == GridKey::Insert) {
        if (ctrl && !alt && !shift)
            OnEditCopy();
        else if (shift)
            OnEditPaste();
        return true;
    }
    if (key == GridKey::Delete) {
        CutSelectedText();
        return true;
    }
    // Any other key moves the focus, or returns false when it is not a movement key.
    return MoveFocusByKey(key, shift);
}

// Works out the next focus cell for the key, moves the selection with it unless a mouse operation
// is running, and then scrolls the new focus into view.
bool CGridModel::MoveFocusByKey(int key, bool shift)
{
    CCellID next = m_focus;
    const int rows = GetRowCount();
    const int cols = GetColumnCount();
    bool wrappedBack = false;
    bool wrappedForward = false;
    switch (key) {
    // Tab moves right and wraps to the first data column of the next row; Shift+Tab moves left and
    // wraps to the last column of the row before. At either end of the grid, it stays put.
    case GridKey::Tab:
        if (shift) {
            if (next.col > m_fixedCols) {
                --next.col;
            } else if (next.row > m_fixedRows) {
                --next.row;
                next.col = cols - 1;
                wrappedBack = true;
            }
        } else if (next.col < cols - 1) {
            ++next.col;
        } else if (next.row < rows - 1) {
            ++next.row;
            next.col = m_fixedCols;
            wrappedForward = true;
        }
        break;
    // The view scrolls a page and the focus moves by the number of rows scrolled: top row 25
    // becoming 10 takes the focus from 30 to 15. When the view cannot scroll, the focus goes to
    // the first data row.
    case GridKey::PageUp: {
        const int top = GetTopLeftNonFixedCell().row;
        OnVScroll(GridScroll::PageUp);
        const int newTop = GetTopLeftNonFixedCell().row;
        next.row = newTop == top ? m_fixedRows : std::max(m_fixedRows, next.row - (top - newTop));
        break;
    }
    // Top row 10 becoming 25 takes the focus from 12 to 27. When the view cannot scroll, the focus
    // goes to the last row.
    case GridKey::PageDown: {
        const int top = GetTopLeftNonFixedCell().row;
        OnVScroll(GridScroll::PageDown);
        const int newTop = GetTopLeftNonFixedCell().row;
        next.row = newTop == top ? rows - 1 : std::min(rows - 1, next.row + (newTop - top));
        break;
    }
    case GridKey::End:
        OnVScroll(GridScroll::Bottom);
        next.row = rows - 1;
        break;
    case GridKey::Home:
        OnVScroll(GridScroll::Top);
        next.row = m_fixedRows;
        break;
    case GridKey::Left:
        // CanLeaveCell is asked about the target cell, not the current one.
        if (next.col > m_fixedCols && CanLeaveCell(next.row, next.col - 1))
            --next.col;
        break;
    case GridKey::Right:
        if (next.col < cols - 1 && CanLeaveCell(next.row, next.col + 1))
            ++next.col;
        break;
    case GridKey::Up:
        // Up and Down pass over rows of zero height and stay put when no visible row lies that
        // way.
        for (int r = next.row - 1; r >= m_fixedRows; --r)
            if (GetRowHeight(r) > 0) {
                next.row = r;
                break;
            }
        break;
    case GridKey::Down:
        for (int r = next.row + 1; r < rows; ++r)
            if (GetRowHeight(r) > 0) {
                next.row = r;
                break;
            }
        break;
    default:
        return false;
    }
    if (next == m_focus)
        return true;
    // MouseMode is set for a moment so that UpdateSelection builds a cell or row range. The anchor
    // follows the focus unless Shift extends the selection, and Tab always moves it.
    if (MouseMode == MouseNone) {
        m_earlierSelection.clear();
        MouseMode = ListMode ? MouseSelectRow : MouseSelectCells;
        if (!(shift && ShiftExtends) || key == GridKey::Tab)
            m_anchor = next;
        UpdateSelection(next);
        MouseMode = MouseNone;
    }
    SetFocusCell(next);
    if (IsCellVisible(next.row, next.col))
        return true;
    // After EnsureVisible, a wrapped Tab scrolls one more line and jumps to the far edge of the
    // row, and other moves take one more line step in their direction.
    EnsureVisible(next.row, next.col);
    if (key == GridKey::Tab && wrappedBack) {
        OnVScroll(GridScroll::LineUp);
        scrollTo(false, m_hMax);
    } else if (key == GridKey::Tab && wrappedForward) {
        OnVScroll(GridScroll::LineDown);
        scrollTo(false, 0);
    } else if (key == GridKey::Tab || key == GridKey::Left || key == GridKey::Right) {
        OnHScroll(key == GridKey::Left || (key == GridKey::Tab && shift) ? GridScroll::LineUp : GridScroll::LineDown);
    } else if (key == GridKey::Up || key == GridKey::Down) {
        OnVScroll(key == GridKey::Up ? GridScroll::LineUp : GridScroll::LineDown);
    }
    InvalidateAll();
    return true;
}

// A character starts editing the focused cell with that character as its start key. Escape, Ctrl
// combinations and characters typed during a mouse operation are ignored, and Tab is left to the
// window when WantTab is set.
bool CGridModel::OnChar(int character, bool ctrl)
{
    if (!IsValidCell(m_focus.row, m_focus.col) || character == GridKey::Escape || ctrl || MouseMode != MouseNone)
        return false;
    if (character == GridKey::Tab && WantTab)
        return false;
    OnEditCell(m_focus.row, m_focus.col, character);
    return true;
}

// A click in the corner header selects everything. With sorting on, a click on the sorted column
// flips the direction and a click on another column sorts it ascending. Without sorting, the click
// selects the column, unless the grid is in list mode or column selection is off.
void CGridModel::OnFixedRowClick(CCellID cell)
{
    if (cell.col < m_fixedCols) {
        MouseMode = MouseSelectAll;
        UpdateSelection(cell);
        return;
    }
    if (!SortOnHeaderClick) {
        if (ListMode || !ColumnHeaderSelect)
            return;
        MouseMode = MouseSelectCol;
        UpdateSelection(cell);
        return;
    }
    if (cell.col == SortColumn) {
        SortAscending = !SortAscending;
    } else {
        SortColumn = cell.col;
        SortAscending = 1;
    }
    SortItems(cell.col, SortAscending);
    InvalidateAll();
}

// A click in the corner selects all, and a click on a row header selects the row, when row-header
// selection is on.
void CGridModel::OnFixedColumnClick(CCellID cell)
{
    if (!RowHeaderSelect)
        return;
    MouseMode = cell.row < m_fixedRows ? MouseSelectAll : MouseSelectRow;
    UpdateSelection(cell);
}

// --- geometry -----------------------------------------------------------

void CGridModel::sizesChanged()
{
    m_topLeftValid = false;
}

// Until this is first called, the model counts as having no window, and ResetScrollBars,
// RedrawCell and OnSize do nothing.
void CGridModel::SetClientSize(QSize size)
{
    m_hasWindow = true;
    m_client = size;
}

// The first data column whose left edge is at or after m_hPos. With one fixed column and columns
// of 60, m_hPos 60 and m_hPos 30 both give column 2, so a partly scrolled column counts as gone.
// The result never goes past the last index.
CCellID CGridModel::GetTopLeftNonFixedCell() const
{
    if (m_topLeftValid)
        return m_topLeft;
    int col = m_fixedCols;
    if (m_hPos > 0) {
        int64_t sum = 0;
        while (col < GetColumnCount() - 1) {
            sum += std::max(GetColumnWidth(col), 0);
            ++col;
            if (sum >= m_hPos)
                break;
        }
    }
    int row = m_fixedRows;
    if (m_vPos > 0) {
        int64_t sum = 0;
        while (row < GetRowCount() - 1) {
            sum += GetRowHeight(row);
            ++row;
            if (sum >= m_vPos)
                break;
        }
    }
    // Rows of zero height at the top are passed over so that the top-left row is a shown one.
    while (row < GetRowCount() - 1 && GetRowHeight(row) <= 0)
        ++row;
    m_topLeft = CCellID(row, col);
    m_topLeftValid = true;
    return m_topLeft;
}

CCellRange CGridModel::GetVisibleNonFixedCellRange(QRect* rect) const
{
    return visibleRange(false, rect);
}

CCellRange CGridModel::GetUnobstructedNonFixedCellRange() const
{
    return visibleRange(true, nullptr);
}

// The rows and columns from the top-left cell up to the client edge; the
// last one is left out when only partly shown and "unobstructed" is asked.
CCellRange CGridModel::visibleRange(bool unobstructed, QRect* rect) const
{
    // Adds extents from the fixed size onward until the client edge is reached. With a client 100
    // high, a fixed row of 25 and rows of 25 from row 1, the sum reaches 100 exactly at row 3,
    // which counts as fully shown.
    const CCellID topLeft = GetTopLeftNonFixedCell();
    auto last = [&](bool vertical, int64_t& sum) {
        const int count = vertical ? GetRowCount() : GetColumnCount();
        const int limit = vertical ? m_client.height() : m_client.width();
        sum = vertical ? GetFixedRowHeight() : GetFixedColumnWidth();
        int index = vertical ? topLeft.row : topLeft.col;
        for (; index < count; ++index) {
            sum += extent(vertical, index);
            if (sum >= limit)
                break;
        }
        if (unobstructed && index < count && sum > limit && index > 0)
            --index;
        // When the walk runs off the end, the last index is used; a grid with no rows or columns
        // gives -1.
        return std::min(index, count - 1);
    };
    int64_t bottom = 0, right = 0;
    const int lastRow = last(true, bottom);
    const int lastCol = last(false, right);
    // The rectangle covers the drawn cells, limited to the client area.
    if (rect)
        *rect = QRect(QPoint(0, 0), QPoint(int(std::min<int64_t>(m_client.width(), right)),
                                           int(std::min<int64_t>(m_client.height(), bottom))));
    return CCellRange(topLeft.row, topLeft.col, lastRow, lastCol);
}

// Cells scrolled off before the top-left one have no origin and give false. Fixed cells are
// measured from 0, and other cells from the end of the fixed band. Cells after the view get
// origins past the client edge.
bool CGridModel::GetCellOrigin(int row, int col, QPoint& origin) const
{
    if (!IsValidCell(row, col))
        return false;
    const CCellID topLeft = GetTopLeftNonFixedCell();
    if ((row >= m_fixedRows && row < topLeft.row) || (col >= m_fixedCols && col < topLeft.col))
        return false;
    const int x = col < m_fixedCols ? sumWidths(0, col) : GetFixedColumnWidth() + sumWidths(topLeft.col, col);
    const int y = row < m_fixedRows ? sumHeights(0, row) : GetFixedRowHeight() + sumHeights(topLeft.row, row);
    origin = QPoint(x, y);
    return true;
}

bool CGridModel::GetCellRect(int row, int col, QRect& rect) const
{
    QPoint origin;
    if (!GetCellOrigin(row, col, origin))
        return false;
    rect = QRect(origin, QSize(GetColumnWidth(col), GetRowHeight(row)));
    return true;
}

// Row and column are found separately, so a point in a header band gives -1 on that axis only,
// unless includeFixed is set. Points past the last cell give -1 too.
CCellID CGridModel::GetCellFromPt(QPoint point, bool includeFixed) const
{
    if (point.x() < 0 || point.y() < 0)
        return CCellID();
    const CCellID topLeft = GetTopLeftNonFixedCell();
    auto find = [](int coordinate, int fixedCount, int fixedSize, int first, int count, bool includeFixed,
                   const auto& size) {
        if (coordinate < fixedSize) {
            if (!includeFixed)
                return -1;
            int64_t sum = 0;
            for (int i = 0; i < fixedCount; ++i) {
                sum += size(i);
                if (coordinate < sum)
                    return i;
            }
            return -1;
        }
        int64_t sum = fixedSize;
        int i = first;
        // Walks from the top-left cell until the cell's far edge passes the coordinate. With fixed
        // size 60 and cells of 60, x = 130 lands in the second scrolled column.
        while (i < count && sum + size(i) <= coordinate) {
            sum += size(i);
            ++i;
        }
        return i < count ? i : -1;
    };
    const int col = find(point.x(), m_fixedCols, GetFixedColumnWidth(), topLeft.col, GetColumnCount(), includeFixed,
                         [this](int c) { return std::max(GetColumnWidth(c), 0); });
    const int row = find(point.y(), m_fixedRows, GetFixedRowHeight(), topLeft.row, GetRowCount(), includeFixed,
                         [this](int r) { return GetRowHeight(r); });
    return CCellID(row, col);
}

// A cell counts as visible when its origin lies inside the client area, so a partly shown cell
// counts.
bool CGridModel::IsCellVisible(int row, int col) const
{
    if (!IsValidCell(row, col))
        return false;
    const CCellID topLeft = GetTopLeftNonFixedCell();
    if ((row >= m_fixedRows && row < topLeft.row) || (col >= m_fixedCols && col < topLeft.col))
        return false;
    // Sums stop at the client edge, so asking about far cells costs no walk.
    int64_t x = col < m_fixedCols ? 0 : GetFixedColumnWidth();
    for (int c = col < m_fixedCols ? 0 : topLeft.col; c < col && x < m_client.width(); ++c)
        x += std::max(GetColumnWidth(c), 0);
    int64_t y = row < m_fixedRows ? 0 : GetFixedRowHeight();
    for (int r = row < m_fixedRows ? 0 : topLeft.row; r < row && y < m_client.height(); ++r)
        y += GetRowHeight(r);
    return x < m_client.width() && y < m_client.height();
}

// The stretch column's boundary cannot be dragged, so a hit on it is reported as no hit.
int CGridModel::ColumnBoundaryHit(QPoint point) const
{
    const int found = boundaryHit(false, point.x(), point.y());
    return found == StretchColumn ? -1 : found;
}

int CGridModel::RowBoundaryHit(QPoint point) const
{
    return boundaryHit(true, point.y(), point.x());
}

// The boundary within Margin of the coordinate along the axis; "across" must
// lie in the header cells of the other axis unless in design mode. A next
// row or column narrower than Margin is answered instead, so that a
// collapsed one can be pulled open.
int CGridModel::boundaryHit(bool vertical, int along, int across) const
{
    if (across < 0)
        return -1;
    if (!DesignMode && across >= (vertical ? GetFixedColumnWidth() : GetFixedRowHeight()))
        return -1;
    const int fixedCount = vertical ? m_fixedRows : m_fixedCols;
    const int count = vertical ? GetRowCount() : GetColumnCount();
    const int fixedSize = vertical ? GetFixedRowHeight() : GetFixedColumnWidth();
    int found = -1;
    int64_t edge = 0;
    int index = 0;
    int end = fixedCount;
    // A coordinate inside the fixed band (plus Margin) is matched against the fixed boundaries
    // only; beyond it, the walk starts at the top-left scrolled cell.
    if (fixedCount == 0 || along > fixedSize + Margin) {
        edge = fixedSize;
        const CCellID topLeft = GetTopLeftNonFixedCell();
        index = vertical ? topLeft.row : topLeft.col;
        end = count;
    }
    // With Margin 4 and columns of 60 after a fixed width of 60, x = 118 is 2 from the edge at 120
    // and hits the first scrolled column.
    for (; index < end && edge <= along + Margin; ++index) {
        edge += extent(vertical, index);
        if (std::abs(along - edge) <= Margin) {
            found = index;
            break;
        }
    }
    if (found >= 0 && found < count - 1 && (vertical ? GetRowHeight(found + 1) : GetColumnWidth(found + 1)) < Margin)
        ++found;
    return found;
}

// The largest position of a bar: its range maximum less a page, plus one.
int CGridModel::positionLimit(bool vertical) const
{
    const int page = vertical ? m_client.height() - GetFixedRowHeight() : m_client.width() - GetFixedColumnWidth();
    const int max = vertical ? m_vMax : m_hMax;
    // With a range maximum of 1000 and a page of 300, the limit is 701; with no range, it is 0.
    return max > 0 ? std::max(0, max - std::max(page, 0) + 1) : 0;
}

// Nothing is done without redraw, without a window, when the client is no larger than the fixed
// area, or when no whole data cell fits.
void CGridModel::ResetScrollBars()
{
    if (!Redraw || !m_hasWindow)
        return;
    const QSize fixed(GetFixedColumnWidth(), GetFixedRowHeight());
    if (m_client.width() <= fixed.width() || m_client.height() <= fixed.height())
        return;
    if (!IsValid(GetUnobstructedNonFixedCellRange()))
        return;
    const int64_t height = int64_t(GetVirtualHeight()) - fixed.height();
    const int64_t width = int64_t(GetVirtualWidth()) - fixed.width();
    // A bar gets a range only when the data is larger than the space beside the fixed band;
    // otherwise its maximum is 0, and positionLimit then allows no scrolling.
    m_vMax = m_client.height() - fixed.height() < height ? clampToInt(height) : 0;
    m_hMax = m_client.width() - fixed.width() < width ? clampToInt(width - 1) : 0;
    // StretchColumn 0 turns horizontal scrolling off.
    if (StretchColumn == 0)
        m_hMax = 0;
    // Existing positions are pulled back inside the new limits.
    m_hPos = std::min(m_hPos, positionLimit(false));
    m_vPos = std::min(m_vPos, positionLimit(true));
    sizesChanged();
    OnScrollChanged();
}

// Positions are clamped between 0 and the limit; a position that does not change triggers no
// notification.
void CGridModel::scrollTo(bool vertical, int position)
{
    position = std::clamp(position, 0, positionLimit(vertical));
    int& current = vertical ? m_vPos : m_hPos;
    if (current == position)
        return;
    current = position;
    sizesChanged();
    OnScrollChanged();
}

// A row's height, or a column's width, with negative values as 0.
int CGridModel::extent(bool vertical, int index) const
{
    return vertical ? GetRowHeight(index) : std::max(GetColumnWidth(index), 0);
}

void CGridModel::OnHScroll(int code, int trackPos)
{
    scroll(false, code, trackPos);
}

void CGridModel::OnVScroll(int code, int trackPos)
{
    scroll(true, code, trackPos);
}

// Translates a scroll-bar code into a new position for one axis. The grid is repainted and
// refreshed even when the position did not move.
void CGridModel::scroll(bool vertical, int code, int trackPos)
{
    const int position = GetScrollPos(vertical);
    const CCellID topLeft = GetTopLeftNonFixedCell();
    const int first = vertical ? topLeft.row : topLeft.col;
    const int fixed = vertical ? m_fixedRows : m_fixedCols;
    const int page = vertical ? m_client.height() - GetFixedRowHeight() : m_client.width() - GetFixedColumnWidth();
    const int limit = positionLimit(vertical);
    switch (code) {
    case GridScroll::LineUp:
        if (position > 0 && first > fixed) {
            // Hidden rows before are passed over, or the step would not move.
            int index = first - 1;
            while (index > fixed && extent(vertical, index) <= 0)
                --index;
            // A line up steps back by the size of the shown row or column before the first one.
            scrollTo(vertical, std::max(0, position - extent(vertical, index)));
        }
        break;
    case GridScroll::LineDown:
        // A line down steps forward by the size of the current first row or column.
        if (position < limit)
            scrollTo(vertical, position + extent(vertical, first));
        break;
    case GridScroll::PageUp:
        // A page is the client size less the fixed band.
        if (position >= 1)
            scrollTo(vertical, std::max(0, position - page));
        break;
    case GridScroll::PageDown:
        if (position < limit)
            scrollTo(vertical, position + page);
        break;
    case GridScroll::ThumbPosition:
    case GridScroll::ThumbTrack:
        scrollTo(vertical, trackPos);
        break;
    case GridScroll::Top:
        scrollTo(vertical, 0);
        break;
    case GridScroll::Bottom:
        scrollTo(vertical, limit);
        break;
    default:
        break;
    }
    InvalidateAll();
    refreshPass();
}

// The refresh hook of cells that ask for it, over the visible cells: a walk
// over every cell of a large grid at each scroll step would make scrolling
// cost as much as the grid is big.
void CGridModel::refreshPass()
{
    const CCellRange visible = GetVisibleNonFixedCellRange();
    if (!IsValid(visible))
        return;
    // Starts at row 1 at the earliest, so row 0 is never refreshed here. A cell's Refresh reports
    // the area to repaint through invalid.
    for (int r = std::max(visible.minRow, 1); r <= visible.maxRow; ++r) {
        for (int c = visible.minCol; c <= visible.maxCol; ++c) {
            CGridCell* cell = GetCell(r, c);
            QRect rect;
            if (!cell || !cell->NeedsRefresh() || !GetCellRect(r, c, rect))
                continue;
            QRect invalid;
            cell->Refresh(rect, invalid, true);
            if (!invalid.isEmpty())
                InvalidateRect(invalid);
        }
    }
}

// Does nothing for a position outside the grid. Fixed rows and columns are always shown, so
// neither axis scrolls for them.
void CGridModel::EnsureVisible(int row, int col)
{
    if (!IsValidCell(row, col))
        return;
    // The position that the line steps would reach, found in one walk: the
    // cell becomes the first visible one when it lies before the view, and
    // the last one that fits when it lies after it.
    const CCellRange visible = GetVisibleNonFixedCellRange();
    if (row >= m_fixedRows) {
        const int page = m_client.height() - GetFixedRowHeight();
        int top = GetTopLeftNonFixedCell().row;
        if (row < visible.minRow) {
            top = row;
        } else {
            QRect rect;
            const bool fits = GetCellRect(row, col, rect) && rect.bottom() < m_client.height();
            if (row > visible.maxRow || !fits) {
                int64_t used = GetRowHeight(row);
                top = row;
                // Fits as many rows before the target as the page holds. With a page of 200 and
                // rows of 50, target row 10 becomes the last of rows 7 to 10.
                while (top > m_fixedRows && used + GetRowHeight(top - 1) <= page) {
                    --top;
                    used += GetRowHeight(top);
                }
            }
        }
        if (top != GetTopLeftNonFixedCell().row)
            scrollTo(true, sumHeights(m_fixedRows, top));
    }
    if (col >= m_fixedCols) {
        const int page = m_client.width() - GetFixedColumnWidth();
        int left = GetTopLeftNonFixedCell().col;
        if (col < visible.minCol) {
            left = col;
        } else {
            QRect rect;
            const bool fits = GetCellRect(row, col, rect) && rect.right() < m_client.width();
            if (col > visible.maxCol || !fits) {
                int64_t used = std::max(GetColumnWidth(col), 0);
                left = col;
                while (left > m_fixedCols && used + std::max(GetColumnWidth(left - 1), 0) <= page) {
                    --left;
                    used += std::max(GetColumnWidth(left), 0);
                }
            }
        }
        if (left != GetTopLeftNonFixedCell().col)
            scrollTo(false, sumWidths(m_fixedCols, left));
    }
    InvalidateAll();
}

// Resizes the stretch column so that all widths together equal the client width. With a client 500
// wide, a total of 450 and a stretch width of 100, it becomes 150. A result of 0 or less leaves
// the width alone.
void CGridModel::UpdateStretchColumn()
{
    if (StretchColumn < 0 || StretchColumn >= GetColumnCount())
        return;
    const int total = GetVirtualWidth();
    if (total == m_client.width())
        return;
    const int width = m_client.width() - (total - std::max(GetColumnWidth(StretchColumn), 0));
    if (width > 0) {
        SetColumnWidth(StretchColumn, width);
        sizesChanged();
    }
}

// Nothing happens before a window exists or while another grid's resize is running. Scroll ranges
// come first, then the stretch column.
void CGridModel::OnSize()
{
    if (g_inResize || !m_hasWindow)
        return;
    g_inResize = true;
    ResetScrollBars();
    UpdateStretchColumn();
    g_inResize = false;
}

// --- painting -----------------------------------------------------------

void CGridModel::OnDraw(QPainter& dc, const QRect& clip)
{
    if (clip.isEmpty())
        return;
    CBackBufferDC buffer(&dc, clip);
    const QColor window = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::palette().color(QPalette::Base)
                              : QColor(Qt::white);
    buffer.FillBackground(window);

    const CCellRange visible = GetVisibleNonFixedCellRange();
    // Header rows over every visible column (and the fixed ones).
    for (int r = 0; r < m_fixedRows; ++r) {
        for (int c = 0; c < GetColumnCount(); ++c) {
            if (c >= m_fixedCols && c > visible.maxCol)
                break;
            QRect rect;
            if (!GetCellRect(r, c, rect) || rect.width() <= 0)
                continue;
            // Header rectangles are grown by one pixel on each side so that their frames overlap
            // the neighbouring cells' edges.
            DrawFixedCell(buffer, r, c, rect.adjusted(-1, -1, 1, 1));
        }
    }
    // Header columns over the visible rows.
    for (int c = 0; c < m_fixedCols; ++c) {
        for (int r = visible.minRow; r <= visible.maxRow; ++r) {
            if (GetRowHeight(r) <= 0)
                continue;
            QRect rect;
            if (!GetCellRect(r, c, rect))
                break;
            DrawFixedCell(buffer, r, c, rect.adjusted(-1, -1, 1, 1));
        }
    }
    // Data cells, walking only what lies in the clip box.
    int y = GetFixedRowHeight() - 1;
    for (int r = visible.minRow; r <= visible.maxRow; ++r) {
        const int height = GetRowHeight(r);
        if (height <= 0)
            continue;
        const int top = y + 1;
        const int bottom = y + height;
        y = bottom;
        if (top > clip.bottom())
            break;
        if (bottom < clip.top())
            continue;
        int x = GetFixedColumnWidth() - 1;
        for (int c = visible.minCol; c <= visible.maxCol; ++c) {
            const int width = GetColumnWidth(c);
            if (width <= 0)
                continue;
            const int left = x + 1;
            const int right = x + width;
            x = right;
            if (left > clip.right())
                break;
            if (right >= clip.left())
                DrawCell(buffer, r, c, QRect(QPoint(left, top), QPoint(right, bottom)));
        }
    }
    DrawGridLines(buffer);
    const CCellRange selection = GetSelectedCellRange();
    // A frame goes around the selection's bounding box. A corner cell that is scrolled away has a
    // null rectangle, and the frame then runs to the start of the data area or to the client edge.
    if (SelectionFrameWidth > 0 && IsValid(selection)) {
        QRect first, last;
        GetCellRect(selection.minRow, selection.minCol, first);
        GetCellRect(selection.maxRow, selection.maxCol, last);
        if (!first.isNull() || !last.isNull()) {
            buffer.setPen(QPen(QColor(0, 0, 200), SelectionFrameWidth));
            buffer.setBrush(Qt::NoBrush);
            buffer.drawRect(QRect(first.isNull() ? QPoint(GetFixedColumnWidth(), GetFixedRowHeight()) : first.topLeft(),
                                  last.isNull() ? QPoint(m_client.width(), m_client.height()) : last.bottomRight()));
        }
    }
}

// GridLines 1 draws horizontal lines, 2 vertical lines and 3 both. Each line sits on the last
// pixel of its column or row and stops at the drawn area.
void CGridModel::DrawGridLines(QPainter& dc)
{
    QRect area;
    const CCellRange visible = GetVisibleNonFixedCellRange(&area);
    dc.setPen(QPen(ColorRefToQColor(GridLineColor), 1));
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    if (GridLines == 2 || GridLines == 3) {
        int x = fixedWidth;
        for (int c = visible.minCol; c <= visible.maxCol; ++c) {
            x += std::max(GetColumnWidth(c), 0);
            dc.drawLine(x - 1, fixedHeight, x - 1, area.bottom());
        }
    }
    if (GridLines == 1 || GridLines == 3) {
        int y = fixedHeight;
        for (int r = visible.minRow; r <= visible.maxRow; ++r) {
            y += GetRowHeight(r);
            dc.drawLine(fixedWidth, y - 1, area.right(), y - 1);
        }
    }
}

void CGridModel::DrawFixedCell(QPainter& dc, int row, int col, QRect rect)
{
    if (!Redraw)
        return;
    CGridCell* cell = GetCell(row, col);
    CCellFormat* format = GetCellFormat(cell);
    // The headers of the focused row and column look raised, except when printing; the other
    // headers get a flat frame. The content rectangle is inset by the width of the border.
    const bool raised = m_focus.IsValid() && (row == m_focus.row || col == m_focus.col) && !IsPrinting(dc);
    const QPalette palette = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette();
    const QRect outer = rect.adjusted(0, 0, -1, -1);
    if (raised) {
        dc.setPen(palette.color(QPalette::Light));
        dc.drawLine(outer.topLeft(), outer.topRight());
        dc.drawLine(outer.topLeft(), outer.bottomLeft());
        dc.setPen(palette.color(QPalette::Dark));
        dc.drawLine(outer.bottomLeft(), outer.bottomRight());
        dc.drawLine(outer.topRight(), outer.bottomRight());
        rect.adjust(2, 2, -2, -2);
    } else {
        dc.setPen(palette.color(QPalette::Mid));
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(outer);
        rect.adjust(1, 1, -1, -1);
    }
    if (cell && format)
        cell->Draw(dc, *this, rect, row, col, *format);
}

// A cell is painted only when both it and a format exist.
void CGridModel::DrawCell(QPainter& dc, int row, int col, QRect rect)
{
    if (!Redraw)
        return;
    CGridCell* cell = GetCell(row, col);
    CCellFormat* format = GetCellFormat(cell);
    if (cell && format)
        cell->Draw(dc, *this, rect, row, col, *format);
}

// The rectangle is grown by the selection frame width so that a frame drawn around the cell is
// repainted too.
void CGridModel::RedrawCell(int row, int col)
{
    if (!Redraw || !m_hasWindow || !IsCellVisible(row, col))
        return;
    QRect rect;
    if (GetCellRect(row, col, rect))
        InvalidateRect(rect.adjusted(-SelectionFrameWidth, -SelectionFrameWidth, SelectionFrameWidth, SelectionFrameWidth));
}

// These hooks do nothing in the model.
void CGridModel::InvalidateRect(const QRect&) {}
void CGridModel::InvalidateAll() {}
void CGridModel::OnScrollChanged() {}

// --- measuring ----------------------------------------------------------

QSize CGridModel::GetCellExtent(int row, int col) const
{
    WinApi::LOGFONT font = GetCellLogFont(row, col);
    if (IsCellFixed(row, col))
        font.lfWeight = 600;
    QString text = GetItemText(row, col);
    if (text.isEmpty())
        text = QStringLiteral("g\u00DC");
    const QSize size = QFontMetrics(LogFontToQFont(font)).size(0, text);
    return QSize(size.width() + 4 * TextInset, size.height() + TextInset);
}

// Font metrics need a GUI application, so without one nothing changes. The width becomes the
// widest cell of the column, headers included.
bool CGridModel::AutoSizeColumn(int col)
{
    if (col < 0 || col >= GetColumnCount() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    int width = 0;
    for (int r = 0; r < GetRowCount(); ++r)
        width = std::max(width, GetCellExtent(r, col).width());
    // The notifier hears of the new width from SetColumnWidth.
    SetColumnWidth(col, width);
    ResetScrollBars();
    return true;
}

// The height becomes the tallest cell of the row; like AutoSizeColumn, it needs a GUI application.
bool CGridModel::AutoSizeRow(int row)
{
    if (row < 0 || row >= GetRowCount() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    int height = 0;
    for (int c = 0; c < GetColumnCount(); ++c)
        height = std::max(height, GetCellExtent(row, c).height());
    // The notifier hears of the new height from SetRowHeight.
    SetRowHeight(row, height);
    ResetScrollBars();
    return true;
}

// --- printing -----------------------------------------------------------

std::vector<int> CGridModel::PageStarts(int rowsHeight) const
{
    std::vector<int> starts{m_fixedRows};
    int64_t sum = 0;
    for (int r = m_fixedRows; r < GetRowCount(); ++r) {
        const int height = GetRowHeight(r);
        sum += height;
        // A row higher than a page gets a page of its own (printed clipped)
        // rather than leaving the page before it empty.
        if (sum > rowsHeight && r != starts.back()) {
            starts.push_back(r);
            sum = height;
        }
    }
    return starts;
}
