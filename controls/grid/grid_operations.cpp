// The row and column operations that the editing forms and dialogs call:
// inserting and moving rows, sizing, fonts and formats, DPI scaling,
// emptying and the modified query.

#include "controls/grid/grid_model.h"

#include "framework/core/display_metrics.h"
#include "framework/graphics/log_font.h"
#include "platform/resources/resource_lookup.h"
#include "platform/winapi/crt_number.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kEmptyHeadingHeight = 10;
constexpr int kDesignDpi = 96;

// QFontMetrics needs a GUI application; with a core-only application or none (qobject_cast of null
// yields null) this is false, and the measuring methods skip their work.
bool canMeasure()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

QSize CGridModel::GetTextExtent(const QString& text) const
{
    // The first format's font is the one measured, so a grid without formats cannot answer; the
    // throw comes before the GUI check.
    if (m_formats.empty())
        throw std::invalid_argument("the grid has no cell format to measure with");
    if (!canMeasure())
        return {0, 0};
    WinApi::LOGFONT font = m_formats.front()->Font;
    // Text is measured at weight 600 whatever the format's own weight, and the result adds
    // TextInset on every side, e.g. a 40×14 text becomes 40 + 2·TextInset by 14 + 2·TextInset.
    font.lfWeight = 600;
    const QSize size = QFontMetrics(LogFontToQFont(font)).size(0, text);
    return {size.width() + 2 * TextInset, size.height() + 2 * TextInset};
}

int CGridModel::InsertRow(const QString& heading, int index, const std::vector<int>& typeCodes)
{
    // An index equal to the row count appends like a negative one; anything beyond is refused with
    // -1.
    if (index > GetRowCount())
        return -1;
    // Selection and focus are dropped before the vectors shift, so neither names a cell that has
    // moved.
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
    if (GetColumnCount() == 0)
        SetColumnCount(1);

    const int row = index < 0 ? GetRowCount() : index;
    m_rowHeights.insert(m_rowHeights.begin() + row, 0);
    m_cells.emplace(m_cells.begin() + row, size_t(GetColumnCount()));
    for (int c = 0; c < GetColumnCount(); ++c) {
        // Columns past the given type codes get code 0, and a code CreateCell returns null for
        // falls back to 0.
        const int code = size_t(c) < typeCodes.size() ? typeCodes[size_t(c)] : 0;
        CGridCell* cell = CreateCell(row, c, code);
        if (!cell)
            cell = CreateCell(row, c, 0);
        m_cells[size_t(row)][size_t(c)].reset(cell);
    }

    // A new row takes the height of the row above, e.g. inserting at row 3 copies row 2's height;
    // row 0 starts at kEmptyHeadingHeight, or at the heading's measured height when one is given.
    int height = row == 0 ? kEmptyHeadingHeight : m_rowHeights[size_t(row - 1)];
    if (!heading.isEmpty()) {
        // The heading goes in column 0 of the new row.
        SetItemText(row, 0, heading);
        if (row == 0)
            height = GetTextExtent(heading).height();
    }
    m_rowHeights[size_t(row)] = height;

    // A focus cell the notifier kept stays on its cell, which moved down.
    if (m_focus.IsValid() && m_focus.row >= row)
        ++m_focus.row;
    sizesChanged();
    ResetScrollBars();
    return row;
}

int CGridModel::InsertColumn(const QString& heading, int index)
{
    // Unlike InsertRow, an index equal to the column count is refused here; only a negative index
    // appends.
    if (index >= 0 && index >= GetColumnCount())
        return -1;
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
    if (GetRowCount() == 0)
        SetRowCount(1);

    const int col = index < 0 ? GetColumnCount() : index;
    m_colWidths.insert(m_colWidths.begin() + col, 0);
    for (auto& cells : m_cells)
        cells.emplace(cells.begin() + col);
    // Top down, so that a data cell can take the type of the new cell above.
    for (int r = 0; r < GetRowCount(); ++r)
        m_cells[size_t(r)][size_t(col)].reset(CreateCell(r, col, 0));

    SetItemText(0, col, heading);
    // The new column is exactly as wide as its heading measures, insets included.
    m_colWidths[size_t(col)] = GetTextExtent(heading).width();

    if (m_focus.IsValid() && m_focus.col >= col)
        ++m_focus.col;
    sizesChanged();
    ResetScrollBars();
    return col;
}

bool CGridModel::DeleteRow(int row)
{
    if (row < 0 || row >= GetRowCount())
        return false;
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
    for (int c = 0; c < GetColumnCount(); ++c) {
        if (GetCell(row, c))
            SetItemState(row, c, 0);
    }
    releaseCells(m_cells[size_t(row)]);
    m_cells.erase(m_cells.begin() + row);
    m_rowHeights.erase(m_rowHeights.begin() + row);
    // Removing a fixed row leaves one fewer fixed row, e.g. deleting row 0 of a grid with 1 fixed
    // row leaves none.
    if (row < m_fixedRows)
        --m_fixedRows;
    // Only a focus the notifier refused to give up is left here.
    if (m_focus.IsValid()) {
        if (m_focus.row == row)
            m_focus = CCellID(-1, -1);
        else if (m_focus.row > row)
            --m_focus.row;
    }
    sizesChanged();
    ResetScrollBars();
    return true;
}

bool CGridModel::DeleteColumn(int col)
{
    if (col < 0 || col >= GetColumnCount())
        return false;
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
    std::vector<std::shared_ptr<CGridCell>> removed;
    for (int r = 0; r < GetRowCount(); ++r) {
        if (GetCell(r, col))
            SetItemState(r, col, 0);
        auto& row = m_cells[size_t(r)];
        // Cells are moved out row by row and released together only once the widths and fixed
        // count match the new shape.
        removed.push_back(std::move(row[size_t(col)]));
        row.erase(row.begin() + col);
    }
    m_colWidths.erase(m_colWidths.begin() + col);
    if (col < m_fixedCols)
        --m_fixedCols;
    releaseCells(removed);
    if (m_focus.IsValid()) {
        if (m_focus.col == col)
            m_focus = CCellID(-1, -1);
        else if (m_focus.col > col)
            --m_focus.col;
    }
    sizesChanged();
    ResetScrollBars();
    return true;
}

void CGridModel::MoveRow(bool up)
{
    // The focus is read before it is cleared, as it names the row to move.
    const CCellID focus = m_focus;
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
    SetSelectedRange(-1, -1, -1, -1);

    const int from = focus.row;
    // E.g. focus on row 4 moves it to row 3 when up and to row 5 when down; nothing moves when
    // either row is invalid, such as up from row 0.
    const int to = up ? from - 1 : from + 1;
    if (!IsValidCell(from, 0) || !IsValidCell(to, 0))
        return;
    for (int c = 0; c < GetColumnCount(); ++c) {
        const CGridCell* source = GetCell(from, c);
        const CGridCell* target = GetCell(to, c);
        if (!source || !target)
            return;
        // Read-only cells stay in place while the rest of the row swaps, so locked cells keep
        // their rows.
        if (source->IsReadOnly() || target->IsReadOnly())
            continue;
        std::swap(m_cells[size_t(from)][size_t(c)], m_cells[size_t(to)][size_t(c)]);
    }
    // The focus follows the moved row into its new place.
    SelectCell(to, focus.col);
    EnsureVisible(to, focus.col);
    InvalidateAll();
}

void CGridModel::SelectCell(int row, int col)
{
    // An invalid cell leaves nothing selected and the focus cleared by the caller's earlier state
    // unchanged.
    SetSelectedRange(-1, -1, -1, -1);
    if (IsValidCell(row, col)) {
        SetFocusCell(row, col);
        SetSelectedRange(row, col, row, col);
    }
}

void CGridModel::AutoSize()
{
    if (!canMeasure())
        return;
    // Widths go through SetColumnWidth and heights are written directly, both to 0, so each ends
    // as the largest cell extent in its column or row.
    for (int c = 0; c < GetColumnCount(); ++c)
        SetColumnWidth(c, 0);
    std::fill(m_rowHeights.begin(), m_rowHeights.end(), 0);
    for (int c = 0; c < GetColumnCount(); ++c) {
        for (int r = 0; r < GetRowCount(); ++r) {
            const QSize extent = GetCellExtent(r, c);
            if (extent.width() > m_colWidths[size_t(c)])
                SetColumnWidth(c, extent.width());
            if (extent.height() > m_rowHeights[size_t(r)])
                m_rowHeights[size_t(r)] = extent.height();
        }
    }
    sizesChanged();
    if (Redraw) {
        ResetScrollBars();
        InvalidateAll();
    }
    // One notice with (-1, -1) stands for every row and column.
    if (m_notifier)
        m_notifier->OnCellSizeChanged(-1, -1);
}

void CGridModel::AutoSizeColumns(bool redraw)
{
    for (int c = 0; c < GetColumnCount(); ++c)
        AutoSizeColumn(c);
    // Repainting needs both the grid's Redraw and the caller's flag.
    if (Redraw && redraw) {
        ResetScrollBars();
        InvalidateAll();
    }
}

void CGridModel::FitColumnsToWidth()
{
    const int n = GetColumnCount();
    if (n == 0)
        return;
    const int free = m_client.width() - GetVirtualWidth();
    // The gap between client and content width is shared equally, and a negative gap shrinks
    // columns. E.g. client 500, content 487, 4 columns: free 13, share 3 each, rest 1 goes to
    // column 0; with free -13 the share is -3 (division truncates) and column 0 loses one more.
    const int share = free / n;
    for (int c = 0; c < n; ++c) {
        const int width = GetColumnWidth(c);
        // A column that would go below zero keeps its width.
        if (width + share >= 0)
            SetColumnWidth(c, width + share);
    }
    // What the equal shares leave over goes a pixel each to the first columns.
    const int step = free > 0 ? 1 : -1;
    const int rest = std::abs(free) % n;
    for (int c = 0; c < rest; ++c) {
        const int width = GetColumnWidth(c);
        if (width + step >= 0)
            SetColumnWidth(c, width + step);
    }
    if (Redraw)
        InvalidateAll();
}

void CGridModel::SetCellText(int row, int col, const QString& text)
{
    CGridCell* cell = GetCell(row, col);
    // A missing cell throws rather than being ignored.
    if (!cell)
        throw std::invalid_argument("no cell at that row and column");
    cell->SetText(text);
}

void CGridModel::SetItemTextFromResource(int row, int col, uint32_t stringId)
{
    SetCellText(row, col, Resources::ResourceLookup::current().text(stringId));
}

void CGridModel::SetItemInt(int row, int col, int value)
{
    SetItemText(row, col, QString::number(value));
}

void CGridModel::SetGridFont(const WinApi::LOGFONT& font)
{
    // Every format gets the same font, then all sizes are measured afresh.
    for (auto& format : m_formats)
        format->Font = font;
    AutoSize();
}

int CGridModel::SetRowFormat(int row, int formatIndex)
{
    // A bad format index throws; cells GetCell does not return are skipped.
    if (formatIndex < 0 || formatIndex >= GetFormatCount())
        throw std::invalid_argument("no cell format with that index");
    for (int c = 0; c < GetColumnCount(); ++c) {
        CGridCell* cell = GetCell(row, c);
        if (!cell || cell->GetFormatIndex() == formatIndex)
            continue;
        // Usage counts follow each cell that changes: the old format loses one (never below zero),
        // the new one gains one.
        if (CCellFormat* previous = GetFormat(cell->GetFormatIndex()); previous && previous->UsageCount > 0)
            --previous->UsageCount;
        ++m_formats[size_t(formatIndex)]->UsageCount;
        cell->SetFormatIndex(formatIndex);
    }
    // Returns the column count whether or not any cell changed.
    return GetColumnCount();
}

void CGridModel::ScaleForDpi()
{
    const CDisplayMetrics& metrics = CDisplayMetrics::Get();
    const int dpiX = metrics.GetHorizontalDpi();
    const int dpiY = metrics.GetVerticalDpi();
    // Nothing changes for a DPI-unaware process or at 96 dpi on both axes.
    if (!metrics.IsDpiAware() || (dpiX == kDesignDpi && dpiY == kDesignDpi))
        return;
    // mulDiv scales each size by dpi/96, e.g. a 20 px row at 144 dpi becomes 30; font heights and
    // widths follow the same rule.
    for (int32_t& height : m_rowHeights)
        height = WinApi::mulDiv(height, dpiY, kDesignDpi);
    for (int32_t& width : m_colWidths)
        width = WinApi::mulDiv(width, dpiX, kDesignDpi);
    for (auto& format : m_formats) {
        format->Font.lfHeight = WinApi::mulDiv(format->Font.lfHeight, dpiY, kDesignDpi);
        format->Font.lfWidth = WinApi::mulDiv(format->Font.lfWidth, dpiX, kDesignDpi);
    }
    sizesChanged();
}

void CGridModel::ClearCells(bool force)
{
    // Row 1 on whatever the fixed row count: row 0 holds the headings.
    for (int c = m_fixedCols; c < GetColumnCount(); ++c) {
        for (int r = 1; r < GetRowCount(); ++r) {
            CGridCell* cell = GetCell(r, c);
            if (cell && (force || IsCellEditable(r, c)))
                cell->ClearValue();
        }
    }
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
    InvalidateAll();
}

bool CGridModel::IsModified(int row, int col) const
{
    // Only a cell past row 0 and column 0 is asked; any other pair, e.g. (-1, -1) or (0, 2),
    // returns the grid-wide flag.
    if (row > 0 && col > 0) {
        const CGridCell* cell = GetCell(row, col);
        return cell && (cell->GetState() & CellState::Modified);
    }
    return m_modified;
}
