/*
 * Builds a read-only statistics grid from ResultTable data produced by CResultTableBuilder, either
 * for the document's tree selection or, in rating mode, for the rating table. Each build runs
 * startTable (clears cells and installs the three cell formats), fill (creates the header and data
 * rows) and finishTable (scales, sorts, redraws and optionally selects the first data row). Row 0
 * is a fixed header and rows from 1 on are data. Moving the focus in column 0 updates the
 * document's current user and content from the bar cell.
 */
#include "reporter/view_list.h"

#include "controls/grid/grid_cells.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"
#include "reporter/grid_cells.h"
#include "reporter/grid_export_dialog.h"
#include "reporter/reporter_ids.h"
#include "reporter/the_app.h"
#include "reporter/the_doc.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace {

// These indexes match the order in which startTable adds the formats, and CreateCell relies on
// that order.
constexpr int kHeaderFormat = 0;
constexpr int kBarFormat = 1;
constexpr int kPlainFormat = 2;

QImage headerImage(uint32_t bitmap)
{
    // Reads the column's bitmap from resource type 2. A missing resource gives a null image.
    const auto bytes = Resources::ResourceLookup::current().custom(QString::number(bitmap), uint16_t(2));
    return bytes ? QImage::fromData(*bytes) : QImage();
}

double horizontalScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the scale falls back to 1.
    return screen ? screen->logicalDotsPerInchX() / 96.0 : 1.0;
}

} // namespace

CViewList::CViewList(bool ratingMode, QWidget* parent)
    : CGridView(0, 0, 0, 0, parent), m_ratingMode(ratingMode)
{
    ShiftExtends = false;
    // The frame is 2 pixels at 96 dpi, rounded. At 144 dpi, 2 * 1.5 + 0.5 = 3.5 truncates to 3.
    SelectionFrameWidth = int(2 * horizontalScale() + 0.5);
    Editable = 0;
    DragAndDrop = 0;
    SortOnHeaderClick = 1;
    StretchColumn = 0;

    // Next and previous go through CanMoveRow, so the menu state and the action use the same
    // limits.
    OnCommand(ID_NEXT_ROW, [this] { MoveRow(true); });
    OnCommand(ID_PREV_ROW, [this] { MoveRow(false); });
    OnUpdateCommand(ID_NEXT_ROW, [this](CCmdUI& ui) { ui.Enable(CanMoveRow(true)); });
    OnUpdateCommand(ID_PREV_ROW, [this](CCmdUI& ui) { ui.Enable(CanMoveRow(false)); });
    // The menu's Print and Page Preview carry Ziveraro's own numbers; both
    // print the table through the grid.
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    // Print preview is routed to the grid as well.
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    // Row count 1 means only the header row, so export is enabled only when at least one data row
    // exists.
    OnCommand(ID_FILE_EXPORT, [this] { OnFileExport(); });
    // Any table with data rows exports, whether or not a row has the focus:
    // the Course Rating selects none and a sort by a heading drops it.
    OnUpdateCommand(ID_FILE_EXPORT, [this](CCmdUI& ui) { ui.Enable(GetRowCount() > 1); });
}

CTheDoc* CViewList::GetTheDoc() const
{
    return dynamic_cast<CTheDoc*>(GetDocument());
}

// A reload empties the grid and waits for the next selection. A new selection rebuilds the grid
// from it.
void CViewList::OnUpdate(CView* sender, long hint, CObject*)
{
    (void)sender;
    if (hint == HINT_RELOADED) {
        DeleteAllItems();
        UpdateLayout();
        update();
        return;
    }
    if (hint == HINT_SELECTION) {
        if (CTheDoc* doc = GetTheDoc())
            Build(doc->GetSelection());
    } else if (hint == HINT_LEARNERS_READ) {
        // The same table with the learners that came in; the focus stays on
        // its row.
        CTheDoc* doc = GetTheDoc();
        // Without a valid selection in normal mode there is no table to rebuild.
        if (!doc || (!m_ratingMode && !doc->GetSelection().valid))
            return;
        // The focus row is read before Build, because the rebuild resets the focus to row 1.
        const int row = GetFocusCell().row;
        Build(doc->GetSelection());
        // Row 1 is already selected by finishTable, so only later rows that still exist after the
        // rebuild are re-selected.
        if (!m_ratingMode && row > 1 && row < GetRowCount()) {
            SelectCell(row, 0);
            EnsureVisible(row, 0);
        }
    }
}

// Redraw stays off until finishTable, so the grid does not repaint while rows are being added.
void CViewList::startTable()
{
    Redraw = 0;
    DeleteAllItems();
    CReporterConfig config;
    if (CTheApp* app = GetTheApp())
        config = app->GetReporterConfig();
    AddFormat(std::make_unique<CCellFormatHeader>());
    AddFormat(std::make_unique<CCellFormatBar>(config));
    auto plain = std::make_unique<CCellFormat>();
    plain->TextFlags |= CellText::SingleLine;
    // A negative LOGFONT height requests a character height of 14 rather than a cell height.
    plain->Font.lfHeight = -14;
    AddFormat(std::move(plain));
}

// Column 0 holds row labels, so the grid has one column more than the table. Header cells in
// column 0 take the table title and the others take the column images and titles.
void CViewList::fill(const ResultTable& table)
{
    const int columns = int(table.columns.size()) + 1;
    SetColumnCount(columns);
    std::vector<int> headerTypes{ResultCell::Header};
    for (size_t i = 0; i < table.columns.size(); ++i)
        headerTypes.push_back(ResultCell::Image);
    // The header row's type list (Header, then Image for each table column) makes CreateCell
    // produce the matching cell classes.
    InsertRow(QString(), -1, headerTypes);
    SetFixedRowCount(1);
    SetRowHeight(0, kHeaderHeight);
    if (auto* header = dynamic_cast<CGridCellHeader*>(GetCell(0, 0)))
        header->m_text = table.title;
    for (int c = 1; c < columns; ++c) {
        const TableColumn& column = table.columns[size_t(c - 1)];
        if (auto* image = dynamic_cast<CGridCellImage*>(GetCell(0, c))) {
            image->GetBitmap().Attach(headerImage(column.bitmap));
            image->StretchToCell = false;
            image->SetText(column.title);
        }
        SetColumnWidth(c, kImageColumnWidth);
    }
    for (const auto& cells : table.rows) {
        const int row = InsertRow(QString(), -1, table.rowTypes);
        SetRowHeight(row, kRowHeight);
        // Rows with fewer descriptions than columns leave the remaining cells empty. Extra
        // descriptions are ignored.
        for (int c = 0; c < columns && size_t(c) < cells.size(); ++c) {
            const CellDescription& description = cells[size_t(c)];
            CGridCell* cell = GetCell(row, c);
            if (auto* bar = dynamic_cast<CGridCellBar*>(cell)) {
                bar->m_label = description.text;
                bar->m_values = description.bar;
                bar->m_user = description.user;
                bar->m_content = description.content;
            } else if (auto* time = dynamic_cast<CGridCellTime*>(cell)) {
                time->m_seconds = description.seconds;
                time->m_blank = description.blank;
            } else if (cell) {
                cell->SetText(description.text);
            }
            // Every data column except the label column is marked inactive.
            if (c > 0)
                SetItemState(row, c, GetItemState(row, c) | CellState::Inactive);
        }
    }
    // An out-of-range auto-size column is ignored.
    if (table.autoSizeColumn >= 0 && table.autoSizeColumn < columns)
        AutoSizeColumn(table.autoSizeColumn);
}

void CViewList::finishTable(bool selectFirst)
{
    // Sorting uses the stored column and direction, so each rebuild keeps the same order, which by
    // default is column 0 ascending.
    ScaleForDpi();
    if (GetRowCount() > 1)
        SortItems(m_sortColumn, m_sortAscending);
    Redraw = 1;
    UpdateLayout();
    // A rating table is built with selectFirst false, so nothing is focused.
    if (selectFirst && GetRowCount() > 1)
        SelectCell(1, 0);
    update();
}

void CViewList::Build(const TreeSelection& selection)
{
    if (m_ratingMode) {
        BuildRating();
        return;
    }
    CTheDoc* doc = GetTheDoc();
    startTable();
    // An invalid selection or an absent table still ends in finishTable, which leaves only the
    // cleared grid.
    if (doc && selection.valid) {
        CResultTableBuilder builder(*doc);
        const ResultTable table = builder.Build(selection.kind, selection.data, selection.parentData);
        if (table.present)
            fill(table);
    }
    finishTable(true);
}

void CViewList::BuildRating()
{
    CTheDoc* doc = GetTheDoc();
    startTable();
    if (doc) {
        CResultTableBuilder builder(*doc);
        const ResultTable table = builder.BuildRating();
        if (table.present)
            fill(table);
    }
    finishTable(false);
}

// Row 1 is the first data row, so previous needs row 2 or more. Next needs a focused row before
// the last. With 4 data rows, row 4 cannot move on and row 1 cannot move back.
bool CViewList::CanMoveRow(bool next) const
{
    if (m_ratingMode || GetRowCount() <= 1)
        return false;
    const int row = GetFocusCell().row;
    return next ? row != -1 && row < GetRowCount() - 1 : row >= 2;
}

void CViewList::MoveRow(bool next)
{
    if (!CanMoveRow(next))
        return;
    // CanMoveRow has already checked that the target row lies in the data range.
    const int row = GetFocusCell().row + (next ? 1 : -1);
    SelectCell(row, 0);
    EnsureVisible(row, 0);
    update();
}

void CViewList::OnFileExport()
{
    CGridExportDialog dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // Export text comes from the grid's cells, using the separator chosen in the dialog.
    DeliverExportText(GridExportText(*this, dialog.Separator()), dialog);
}

// Picks the cell class and format for each cell and keeps each format's UsageCount in step. Header
// cells use format 0, bar cells use format 1, and time cells and other data cells use format 2.
CGridCell* CViewList::CreateCell(int row, int col, int typeCode)
{
    CGridCell* cell = nullptr;
    int format = kPlainFormat;
    switch (typeCode) {
    case ResultCell::Header:
        cell = new CGridCellHeader;
        format = kHeaderFormat;
        break;
    case ResultCell::Bar:
        cell = new CGridCellBar;
        format = kBarFormat;
        break;
    case ResultCell::Time:
        cell = new CGridCellTime;
        break;
    default:
        cell = CGridView::CreateCell(row, col, typeCode);
        if (!cell)
            return nullptr;
        // Header-row cells of other types keep the format the base grid gave them, along with its
        // usage count.
        if (row == 0)
            return cell; // the heading keeps the grid's default format
        // The base class counted the cell against its own format, so that count is released before
        // the cell moves to the plain format.
        if (CCellFormat* old = GetFormat(cell->GetFormatIndex()))
            --old->UsageCount;
        break;
    }
    cell->SetFormatIndex(format);
    if (CCellFormat* used = GetFormat(format))
        ++used->UsageCount;
    return cell;
}

int CViewList::CompareCells(int col, const CGridCell* cell1, const CGridCell* cell2) const
{
    // A missing cell sorts before a present one, and two missing cells compare equal.
    if (!cell1 || !cell2)
        return cell1 ? 1 : cell2 ? -1 : 0;
    // Label-column bar cells compare by label, case-insensitively. Everything else compares by
    // cell text.
    if (col == 0) {
        const auto* bar1 = dynamic_cast<const CGridCellBar*>(cell1);
        const auto* bar2 = dynamic_cast<const CGridCellBar*>(cell2);
        if (bar1 && bar2)
            return bar1->m_label.compare(bar2->m_label, Qt::CaseInsensitive);
    }
    return cell1->GetText().compare(cell2->GetText(), Qt::CaseInsensitive);
}

void CViewList::OnFocusCellChanged(int row, int col)
{
    CGridView::OnFocusCellChanged(row, col);
    // Only a focus in column 0 on a data row changes the current user or content.
    if (col != 0 || row < 1 || row >= GetRowCount())
        return;
    auto* bar = dynamic_cast<CGridCellBar*>(GetCell(row, 0));
    CTheDoc* doc = GetTheDoc();
    if (!bar || !doc)
        return;
    // A zero user or content leaves the document's current one unchanged.
    if (bar->m_user)
        doc->SetCurrentUser(bar->m_user);
    if (bar->m_content)
        doc->SetCurrentContent(bar->m_content);
}
