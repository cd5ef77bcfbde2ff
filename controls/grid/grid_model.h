#pragma once

// The grid's data and everything it does that needs no window: rows and
// columns of cells with shared formats, sizes, the focus cell and the
// selection, editing steps, the tab-separated text form of the clipboard,
// sorting, radio groups, the archive record, and the geometry for given
// scroll positions and client size, with the painting walk over a QPainter.
// CGridView (grid_view.h) puts it in a window; the virtual operations are
// the hooks that derived grids override.

#include "controls/grid/cell_format.h"
#include "controls/grid/cell_id.h"
#include "controls/grid/grid_cell.h"
#include "controls/grid/grid_notifier.h"

#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CArchive;
class IGridHost;
class QMimeData;
class QPainter;

// Scroll request codes (the platform's numbers).
namespace GridScroll {
inline constexpr int LineUp = 0; // also line left
inline constexpr int LineDown = 1;
inline constexpr int PageUp = 2;
inline constexpr int PageDown = 3;
inline constexpr int ThumbPosition = 4;
inline constexpr int ThumbTrack = 5;
inline constexpr int Top = 6;
inline constexpr int Bottom = 7;
inline constexpr int EndScroll = 8;
} // namespace GridScroll

class CGridModel
{
public:
    CGridModel(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    virtual ~CGridModel();
    CGridModel(const CGridModel&) = delete;
    CGridModel& operator=(const CGridModel&) = delete;

    // Stored properties, in the archive's order.
    WinApi::COLORREF GridLineColor = 0xDED8D0; // RGB(208, 216, 222)
    int32_t GridLines = 3;                     // 1 horizontal, 2 vertical, 3 both
    int32_t Editable = 1;
    int32_t DragAndDrop = 1;
    int32_t ListMode = 0;
    int32_t SingleRowSelection = 0;
    int32_t Redraw = 1;
    int32_t Selectable = 1;
    int32_t SortOnHeaderClick = 0;
    int32_t WantTab = 1;
    int32_t Reserved = 1;
    int32_t TitleTips = 1;
    int32_t TextInset = 5;
    int32_t RowResize = 1;
    int32_t ColumnResize = 1;
    int32_t SortAscending = 0;
    int32_t SortColumn = -1;
    // Settings that are not stored.
    bool DesignMode = false;
    int SelectionFrameWidth = 0;
    bool RowHeaderSelect = true;
    bool ColumnHeaderSelect = false;
    bool ShiftExtends = true;
    int StretchColumn = -1;
    // Set by every in-place edit, paste, cut and erase; cleared with Modified.
    bool ContentChanged = false;
    // Tolerance around a boundary that grabs it for resizing.
    int Margin = 4;

    // Mouse modes.
    enum MouseModes {
        MouseNone = 0, MouseSelectAll = 1, MouseSelectCol = 2, MouseSelectRow = 3, MouseSelectCells = 4,
        MouseOverRowDivide = 6, MouseOverColDivide = 7, MousePrepareEdit = 8, MousePrepareDrag = 9,
        MouseDragging = 10,
    };
    int MouseMode = MouseNone;
    // Where the mouse was last seen, in client coordinates.
    QPoint LastMousePoint;

    void SetNotifier(IGridNotifier* notifier) { m_notifier = notifier; }
    IGridNotifier* GetNotifier() const { return m_notifier; }
    // The window side; null for a grid without a window.
    virtual IGridHost* GetHost() { return nullptr; }

    // Counts and sizes.
    int GetRowCount() const { return int(m_rowHeights.size()); }
    int GetColumnCount() const { return int(m_colWidths.size()); }
    int GetFixedRowCount() const { return m_fixedRows; }
    int GetFixedColumnCount() const { return m_fixedCols; }
    bool SetRowCount(int rows);
    bool SetColumnCount(int cols);
    // Raises the row (column) count to the fixed count when it is smaller.
    bool SetFixedRowCount(int fixedRows);
    bool SetFixedColumnCount(int fixedCols);
    int GetRowHeight(int row) const;
    // Any height is taken; the notifier hears (row, -1). False for a row
    // outside the grid, and no call.
    bool SetRowHeight(int row, int height);
    int GetColumnWidth(int col) const;
    // False for a column outside the grid or a negative width; the notifier
    // hears of every width set.
    bool SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetVirtualHeight() const;
    int GetVirtualWidth() const;

    // Cells.
    bool IsValidCell(int row, int col) const
    {
        return row >= 0 && col >= 0 && row < GetRowCount() && col < GetColumnCount();
    }
    CGridCell* GetCell(int row, int col) const;
    // Puts a new cell at the position (taking it over) and deletes the old one.
    bool SetCell(int row, int col, CGridCell* cell);
    virtual QString GetItemText(int row, int col) const;
    bool SetItemText(int row, int col, const QString& text);
    uint32_t GetItemState(int row, int col) const;
    bool SetItemState(int row, int col, uint32_t state);
    WinApi::LOGFONT GetCellLogFont(int row, int col) const;
    // The pieces of the text (or of the string resource), split at line
    // feeds, become the texts of row 0.
    void SetColumnTitles(uint32_t stringId);
    void SetColumnTitles(const QString& titles);
    bool IsCellEditable(int row, int col) const;
    bool IsCellFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    // A new cell, not yet placed: type 0 clones the cell above from the
    // second data row on, else a text cell; any other known code makes that
    // type. Raises the format's usage count. Null for an unknown code.
    virtual CGridCell* CreateCell(int row, int col, int typeCode);
    // Deletes the cell and lowers its format's usage; a format that falls out
    // of use is deleted and the later indexes renumbered.
    void DeleteCell(CGridCell* cell);
    void DeleteAllItems();

    // Formats and number formats.
    int GetFormatCount() const { return int(m_formats.size()); }
    CCellFormat* GetFormat(int index) const;
    // The format of the cell (format 0 for an index out of range); null when none exist.
    CCellFormat* GetCellFormat(const CGridCell* cell) const;
    // Appends a format; its index.
    int AddFormat(std::unique_ptr<CCellFormat> format);
    // Takes the format out of the list, whoever uses it; the cells' indexes
    // are the caller's to mend. False for an index outside the list.
    bool EraseFormat(int index);
    const QStringList& GetNumberFormats() const { return m_numberFormats; }
    // Each entry is checked first; refused ones become "%lg".
    void SetNumberFormats(const QStringList& formats);

    // Modified flags.
    void SetModified(bool modified, int row = -1, int col = -1);
    bool IsModified() const { return m_modified; }
    virtual void SetDocumentModified();

    // The archive record. Loading reads the whole record before anything
    // changes; an error throws CArchiveException and leaves the grid as it was.
    virtual void Serialize(CArchive& ar);
    // The ready-made layout of the custom resource (type 301): the first
    // 32-bit value is skipped. An error is reported to the user; the grid
    // stays as it was. False then.
    bool LoadFromResource(uint32_t resourceId);
    // The grid record of the bytes, as Serialize loads it; for callers that
    // hold the bytes themselves.
    bool LoadFromBytes(const QByteArray& record, QString* error = nullptr);

    // Focus and selection.
    CCellID GetFocusCell() const { return m_focus; }
    CCellID SetFocusCell(int row, int col);
    CCellID SetFocusCell(CCellID cell) { return SetFocusCell(cell.row, cell.col); }
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol);
    void SetSelectedRange(const CCellRange& r) { SetSelectedRange(r.minRow, r.minCol, r.maxRow, r.maxCol); }
    CCellRange GetSelectedCellRange() const;
    bool IsValid(const CCellRange& range) const;
    void ResetSelection();
    bool IsCellSelected(int row, int col) const { return m_selection.contains(CCellID(row, col)); }
    int GetSelectedCount() const { return int(m_selection.size()); }
    // Grows or starts the selection towards the cell by the mouse mode.
    void UpdateSelection(CCellID cell);
    void SetSelectionAnchor(CCellID cell) { m_anchor = cell; }
    CCellID GetSelectionAnchor() const { return m_anchor; }
    // Ctrl-clicks keep the earlier selection beside the new one.
    void KeepEarlierSelection(bool keep);

    // Editing.
    virtual void OnEditCell(int row, int col, int key);
    virtual void EndEditCell(int row, int col, const QString& text);
    virtual void ClearCell(CGridCell* cell, int row, int col);
    virtual void CutSelectedText();
    // Empties the value of every editable selected cell (the erase command).
    void EraseSelection();
    // Asked by paste for rows past the end; false here.
    virtual bool ExpandRows(int count);
    virtual bool CanLeaveCell(int row, int col);
    virtual void OnFocusCellChanged(int row, int col);
    bool ValidateCellText(int row, int col, QString& text);
    void UpdateRadioGroup(int row, int col);

    // The selection as tab-separated lines; a null string without a valid selection.
    virtual QString CopyTextFromGrid() const;
    virtual bool PasteText(int row, int col, const QMimeData& data);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();
    bool CanPaste();

    // Sorting.
    virtual bool SortItems(int col, bool ascending);
    void QuickSort(int col, bool ascending, int low, int high);
    virtual int CompareCells(int col, const CGridCell* cell1, const CGridCell* cell2) const;

    // Keys (GridKey codes): navigation, shortcuts and typing. False when
    // the key was not the grid's.
    virtual bool OnKeyDown(int key, bool ctrl, bool shift, bool alt);
    bool OnChar(int character, bool ctrl);
    virtual void OnFixedRowClick(CCellID cell);
    virtual void OnFixedColumnClick(CCellID cell);

    // Geometry for the current scroll positions and client size.
    void SetClientSize(QSize size);
    QSize GetClientSize() const { return m_client; }
    int GetScrollPos(bool vertical) const { return vertical ? m_vPos : m_hPos; }
    int GetScrollMax(bool vertical) const { return vertical ? m_vMax : m_hMax; }
    // The largest scroll position: the maximum less a page, plus one.
    int GetScrollLimit(bool vertical) const { return positionLimit(vertical); }
    CCellID GetTopLeftNonFixedCell() const;
    CCellRange GetVisibleNonFixedCellRange(QRect* rect = nullptr) const;
    CCellRange GetUnobstructedNonFixedCellRange() const;
    bool GetCellOrigin(int row, int col, QPoint& origin) const;
    bool GetCellRect(int row, int col, QRect& rect) const;
    CCellID GetCellFromPt(QPoint point, bool includeFixed = true) const;
    bool IsCellVisible(int row, int col) const;
    int ColumnBoundaryHit(QPoint point) const;
    int RowBoundaryHit(QPoint point) const;
    void ResetScrollBars();
    void OnHScroll(int code, int trackPos = 0);
    void OnVScroll(int code, int trackPos = 0);
    void EnsureVisible(int row, int col);
    void UpdateStretchColumn();
    void OnSize();

    // Painting.
    void OnDraw(QPainter& dc, const QRect& clip);
    virtual void DrawGridLines(QPainter& dc);
    virtual void DrawFixedCell(QPainter& dc, int row, int col, QRect rect);
    virtual void DrawCell(QPainter& dc, int row, int col, QRect rect);
    virtual void RedrawCell(int row, int col);
    virtual QSize GetCellExtent(int row, int col) const;
    bool AutoSizeColumn(int col);
    bool AutoSizeRow(int row);

    // Row and column operations of the editing forms. None of them sets a
    // modified flag or reports a content change: the caller does what its
    // change requires. Size changes go to the notifier as (-1, column), or
    // (-1, -1) after AutoSize.

    // A new row at the index (-1, or the row count, appends), one cell per
    // column of the type code given for it (the factory's own choice for
    // 0 or a missing entry), the heading in column 0. Row 0 takes the
    // heading's height (10 without one), a later row the height of the row
    // above. The row's index; -1 when the index is past the end.
    int InsertRow(const QString& heading = QString(), int index = -1, const std::vector<int>& typeCodes = {});
    // A new column at the index (-1 appends) with the heading in row 0 and
    // the heading's width. Its index; -1 when the index is not below the
    // column count.
    int InsertColumn(const QString& heading = QString(), int index = -1);
    // Removes the row with its cells (their formats released, a format no
    // longer used deleted): selection and focus are dropped first; a focus
    // the notifier kept moves up with its row, or goes when it was on the
    // row. A fixed row lowers the fixed row count. Nothing is redrawn and
    // the notifier hears nothing. False for a row outside the grid.
    bool DeleteRow(int row);
    // The same for a column: its cells released, its width removed, a fixed
    // column lowering the fixed column count, a kept focus moving left with
    // its column or going with it.
    bool DeleteColumn(int col);
    // Exchanges the focus row with the row above (below); read-only cells
    // stay where they are. The moved row keeps the focus; nothing moves
    // without a focus row or a row to exchange with.
    void MoveRow(bool up);
    // Every column and row as large as its largest cell.
    void AutoSize();
    void AutoSizeColumns(bool redraw = true);
    // Shares the free client width equally among the columns (the first
    // columns take the remainder), so that they fill it exactly; a column
    // that would become negative is left alone.
    void FitColumnsToWidth();
    // The cell's own text setting, without redrawing; a missing cell throws
    // std::invalid_argument.
    void SetCellText(int row, int col, const QString& text);
    void SetItemTextFromResource(int row, int col, uint32_t stringId);
    void SetItemInt(int row, int col, int value);
    // Clears the selection and makes the cell the focus and the selection.
    void SelectCell(int row, int col);
    // The font of every format, then AutoSize.
    void SetGridFont(const WinApi::LOGFONT& font);
    // Every cell of the row takes the format; usage counts follow, and no
    // format is deleted, so indexes stay as the caller knows them. A format
    // index outside the list throws std::invalid_argument. The column count.
    int SetRowFormat(int row, int formatIndex);
    // Sizes and fonts scaled from 96 DPI to the display's, when the process
    // is DPI-aware and the display is not at 96 DPI.
    void ScaleForDpi();
    // Empties the data cells (row 1 on, the fixed columns excepted) that may
    // be edited, or all of them with `force`; then drops selection and focus.
    void ClearCells(bool force);
    // The cell's modified flag; with an index of 0 or less the grid's.
    bool IsModified(int row, int col) const;
    // The text's size in the first format's font, bold, plus the cell
    // margins; (0, 0) without a display. A grid without formats throws
    // std::invalid_argument.
    QSize GetTextExtent(const QString& text) const;

    // Printing: the first data row of each page for the room of one page.
    std::vector<int> PageStarts(int rowsHeight) const;

protected:
    // The window's side of redrawing; nothing without a window.
    virtual void InvalidateRect(const QRect& rect);
    virtual void InvalidateAll();
    // The scroll ranges or positions changed.
    virtual void OnScrollChanged();
    bool HasWindow() const { return m_hasWindow; }
    void SetHasWindow(bool has) { m_hasWindow = has; }

    bool MoveFocusByKey(int key, bool shift);

private:
    struct Record;
    void readRecord(CArchive& ar, Record& record);
    void writeRecord(CArchive& ar);
    void takeRecord(Record& record);
    void recountFormats();
    void attachCell(CGridCell* cell);
    void releaseCell(std::shared_ptr<CGridCell>& cell);
    void releaseCells(std::vector<std::shared_ptr<CGridCell>>& cells);
    void releaseFormat(int index, bool countCell);
    void addFocusFlag(bool focused);
    void addSelectionFlag(int row, int col, bool selected);
    void redrawHeaders(int row, int col);
    void scrollTo(bool vertical, int position);
    int sumHeights(int from, int to) const;
    int sumWidths(int from, int to) const;
    int positionLimit(bool vertical) const;
    int extent(bool vertical, int index) const;
    void scroll(bool vertical, int code, int trackPos);
    int boundaryHit(bool vertical, int along, int across) const;
    CCellRange visibleRange(bool unobstructed, QRect* rect) const;
    void refreshPass();
    void sizesChanged();

    IGridNotifier* m_notifier = nullptr;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    std::vector<int32_t> m_rowHeights;
    std::vector<int32_t> m_colWidths;
    std::vector<std::vector<std::shared_ptr<CGridCell>>> m_cells;
    std::vector<std::shared_ptr<CCellFormat>> m_formats;
    QStringList m_numberFormats;
    bool m_modified = false;

    CCellID m_focus;
    CCellID m_anchor;
    QSet<CCellID> m_selection;
    QSet<CCellID> m_earlierSelection;

    bool m_hasWindow = false;
    QSize m_client;
    int m_hPos = 0;
    int m_vPos = 0;
    int m_hMax = 0;
    int m_vMax = 0;
    mutable CCellID m_topLeft;
    mutable bool m_topLeftValid = false;
};
