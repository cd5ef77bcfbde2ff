/*
 * Adds the editing commands of a grid view. The constructor sets up a new table and then binds
 * each command id to a handler. Each handler works on the focus cell or the selection, mostly
 * through CTableOperations or a dialog. It ends with TableChanged, which marks the view and the
 * document modified, resets the scroll bars and repaints. Handlers that change nothing return
 * before that call. The context menu comes from the selected cells: cells of one class give that
 * class's menu, and mixed classes give none.
 */
#include "gridwright/grid_view_ex.h"

#include "controls/grid/grid_cells.h"
#include "framework/core/file_exception.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/graphics/log_font.h"
#include "gridwright/browse_format_dlg.h"
#include "gridwright/cell_format_dlg.h"
#include "gridwright/gridwright_ids.h"
#include "gridwright/model/number_format_fields.h"
#include "gridwright/model/table_properties.h"
#include "gridwright/number_format_dlg.h"
#include "gridwright/table_properties_dlg.h"
#include "gridwright/model/layout_file.h"
#include "gridwright/model/table_operations.h"
#include "gridwright/model/text_import.h"
#include "platform/classlib/color_dialog.h"
#include "platform/classlib/event_guard.h"
#include "platform/classlib/font_dialog.h"
#include "platform/classlib/message_box.h"
#include "platform/winapi/code_page.h"
#include "gridwright/context_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>

#include <typeinfo>

CGridViewEx::CGridViewEx(QWidget* parent)
    : CGridView(0, 0, 0, 0, parent)
{
    // UseSystemFont is a static of CCellFormat, so this setting holds for every cell format, not
    // only this view's.
    CCellFormat::UseSystemFont = false;
    // Every cell is editable and every border can be dragged; protection
    // matters only for the HTML output.
    DesignMode = true;
    CLayoutFile::InitNewTable(*this);
    ScaleForDpi();

    OnCommand(ID_FILE_IMPORT, [this] { OnImport(); });
    OnCommand(ID_INSERT_COLUMN, [this] { OnInsertColumn(); });
    OnCommand(ID_INSERT_LINE, [this] { OnInsertLine(); });
    OnCommand(ID_DELETE_COLUMN, [this] { OnDeleteColumn(); });
    OnCommand(ID_DELETE_LINE, [this] { OnDeleteLine(); });
    OnCommand(ID_ADJUST_SIZE, [this] { OnAdjustSize(); });
    // Consecutive ids map to type codes counting from 1; e.g. ID_CELL_TYPE_FIRST + 2 gives code 3.
    OnCommandRange(ID_CELL_TYPE_FIRST, ID_CELL_TYPE_LAST,
                   [this](CommandId id) { OnCellType(int(id - ID_CELL_TYPE_FIRST + 1)); });
    OnCommand(ID_ALIGN_LEFT, [this] { OnAlign(0x8824); });
    OnCommand(ID_ALIGN_RIGHT, [this] { OnAlign(0x8826); });
    OnCommand(ID_ALIGN_CENTER, [this] { OnAlign(0x8825); });
    OnCommand(ID_CELL_BACKGROUND, [this] { OnBackgroundColor(); });
    OnCommand(ID_CELL_FONT, [this] { OnFont(); });
    OnCommand(ID_CELL_PROTECT, [this] { OnProtect(true); });
    OnCommand(ID_CELL_UNPROTECT, [this] { OnProtect(false); });
    OnCommand(ID_HORIZONTAL_GROUP, [this] { OnRadioGroup(true); });
    OnCommand(ID_VERTICAL_GROUP, [this] { OnRadioGroup(false); });
    OnCommand(ID_TABLE_PROPERTIES, [this] { OnTableProperties(); });
    OnCommand(ID_NUMBER_FORMAT, [this] { OnNumberFormat(); });
    OnCommand(ID_CELL_FORMATS, [this] { OnCellFormats(); });
    OnCommand(ID_FILE_CELL_OPTIONS, [this] { OnFileCellOptions(); });
}

void CGridViewEx::OnFileCellOptions()
{
    const CCellID focus = GetFocusCell();
    // Only a file cell at the focus gives the dialog its starting browse mode; with any other
    // focus cell nothing happens.
    const auto* start = dynamic_cast<const CGridCellFile*>(GetCell(focus.row, focus.col));
    if (!start)
        return;
    CBrowseFormatDlg dialog(uint32_t(start->BrowseMode), this);
    if (dialog.DoModal() != IDOK)
        return;
    // The chosen mode goes to every selected file cell; other selected cells are skipped.
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (auto* file = dynamic_cast<CGridCellFile*>(GetCell(r, c)); file && IsCellSelected(r, c))
                file->BrowseMode = int32_t(dialog.m_options);
    TableChanged();
}

void CGridViewEx::OnTableProperties()
{
    // The dialog edits a properties object taken from the view, and OK writes it back with
    // ApplyTo.
    CTablePropertiesDlg dialog(CTableProperties::Of(*this), this);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.m_properties.ApplyTo(*this);
    TableChanged();
}

void CGridViewEx::OnCellFormats()
{
    // The dialog receives the view itself, so after OK only the change bookkeeping remains here.
    CCellFormatDlg dialog(*this, this);
    if (dialog.DoModal() != IDOK)
        return;
    TableChanged();
}

void CGridViewEx::OnNumberFormat()
{
    const CCellID focus = GetFocusCell();
    QString start;
    if (const auto* number = dynamic_cast<const CGridCellDbl*>(GetCell(focus.row, focus.col)))
        start = GetNumberFormats().value(number->NumberFormatIndex);
    CNumberFormatDlg dialog(start, this);
    if (dialog.DoModal() != IDOK)
        return;
    // A negative result is the failure case and returns before TableChanged.
    if (CTableOperations::ApplyNumberFormat(*this, dialog.m_fields.Text()) < 0) {
        AfxMessageBox(IDS_TOO_MANY_NUMBER_FORMATS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    TableChanged();
}

void CGridViewEx::TableChanged()
{
    // Both the view's and the document's modified flags are set; then the scroll ranges are
    // recomputed for the new table size and everything is repainted.
    SetModified(true);
    SetDocumentModified();
    ResetScrollBars();
    InvalidateAll();
}

void CGridViewEx::OnImport()
{
    // An empty path, as from a cancelled dialog, imports nothing.
    const QString path = AskOpenFileName(LoadResourceString(IDS_IMPORT_FILTER, QStringLiteral("Text Files|*.txt|All Files|*.*|")));
    if (!path.isEmpty())
        ImportFile(path);
}

bool CGridViewEx::ImportFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An open error for a path that does not exist is reported as not found; every other open
        // failure is reported as access denied.
        ReportFileException(CFileException(file.error() == QFileDevice::OpenError && !QFile::exists(path)
                                               ? CFileException::fileNotFound
                                               : CFileException::accessDenied,
                                           path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A read error after a successful open is reported as a hardware I/O error, and nothing is
    // imported.
    if (file.error() != QFileDevice::NoError) {
        ReportFileException(CFileException(CFileException::hardIO, path, file.errorString()));
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The bytes are decoded with the ANSI code page of the current interface language, whatever
    // the file itself contains.
    const uint32_t codePage = WinApi::ansiCodePageOf(GetLangResourceManager().GetLanguage());
    CTextImport::Import(*this, CTextImport::Decode(bytes, codePage));
    QApplication::restoreOverrideCursor();
    TableChanged();
    return true;
}

void CGridViewEx::OnInsertColumn()
{
    const CCellID focus = GetFocusCell();
    // Without a valid focus cell, -1 is passed as the position; a negative result means nothing
    // was inserted, and the table stays unmarked.
    if (InsertColumn(QString(), IsValidCell(focus.row, focus.col) ? focus.col : -1) >= 0)
        TableChanged();
}

void CGridViewEx::OnInsertLine()
{
    const CCellID focus = GetFocusCell();
    if (InsertRow(QString(), IsValidCell(focus.row, focus.col) ? focus.row : -1) >= 0)
        TableChanged();
}

void CGridViewEx::OnDeleteColumn()
{
    // A false result from DeleteColumn leaves the table unmarked.
    if (DeleteColumn(GetFocusCell().col))
        TableChanged();
}

void CGridViewEx::OnDeleteLine()
{
    if (DeleteRow(GetFocusCell().row))
        TableChanged();
}

void CGridViewEx::OnAdjustSize()
{
    // The table is marked changed even if AutoSize changed no size.
    AutoSize();
    TableChanged();
}

void CGridViewEx::OnCellType(int typeCode)
{
    if (CTableOperations::ChangeCellType(*this, typeCode))
        TableChanged();
}

void CGridViewEx::OnAlign(uint32_t style)
{
    // Only TextFlags is set in parts, and the Style selector tells ApplyFormat which part to
    // apply.
    CCellFormat parts;
    parts.TextFlags = style;
    CTableOperations::ApplyFormat(*this, parts, CTableOperations::Style);
    TableChanged();
}

const CCellFormat* CGridViewEx::focusFormat()
{
    const CCellID focus = GetFocusCell();
    // An invalid focus cell, or one without a format, shows the invalid-argument message and
    // yields null; the callers then stop.
    const CCellFormat* format = IsValidCell(focus.row, focus.col) ? GetCellFormat(GetCell(focus.row, focus.col)) : nullptr;
    if (!format)
        AfxMessageBox(AFX_IDP_INVALID_ARGUMENT, MB_OK | MB_ICONEXCLAMATION);
    return format;
}

void CGridViewEx::OnBackgroundColor()
{
    const CCellFormat* format = focusFormat();
    if (!format)
        return;
    ColorRequest request;
    request.initial = ColorRefToQColor(format->BackColor);
    QColor colour = request.initial;
    // Cancel, an invalid colour or the unchanged colour leaves the table as it was.
    if (!AskColor(this, request, colour) || !colour.isValid() || colour == request.initial)
        return;
    CCellFormat parts;
    parts.BackColor = QColorToColorRef(colour);
    CTableOperations::ApplyFormat(*this, parts, CTableOperations::Background);
    TableChanged();
}

void CGridViewEx::OnFont()
{
    const CCellFormat* format = focusFormat();
    if (!format)
        return;
    FontRequest request;
    // The dialog starts from the focus cell's font, and the chosen font is applied as the Font
    // part.
    request.initial = LogFontToQFont(format->Font);
    QFont font = request.initial;
    if (!AskFont(this, request, font))
        return;
    CCellFormat parts;
    parts.Font = QFontToLogFont(font);
    CTableOperations::ApplyFormat(*this, parts, CTableOperations::Font);
    TableChanged();
}

void CGridViewEx::OnProtect(bool protect)
{
    CTableOperations::SetProtected(*this, protect);
    TableChanged();
}

void CGridViewEx::OnRadioGroup(bool horizontal)
{
    CTableOperations::SetRadioGrouping(*this, horizontal);
    TableChanged();
}

uint32_t CGridViewEx::PrepareContextMenu(CCellID cell)
{
    // A point outside the cells gives 0, which means no menu.
    if (!IsValidCell(cell.row, cell.col))
        return 0;
    // Right-clicking outside the selection selects that cell and moves the focus there; inside the
    // selection, the selection is kept so the menu applies to all of it.
    if (!IsCellSelected(cell.row, cell.col)) {
        SelectCell(cell.row, cell.col);
        SetFocusCell(cell);
    }
    const CGridCell* first = nullptr;
    // Scans every cell in row order and skips empty ones. Each selected cell's dynamic type is
    // compared with the first one's, so e.g. a number cell and a file cell together give 0.
    for (int r = 0; r < GetRowCount(); ++r) {
        for (int c = 0; c < GetColumnCount(); ++c) {
            if (!IsCellSelected(r, c))
                continue;
            const CGridCell* other = GetCell(r, c);
            if (!other)
                continue;
            if (!first)
                first = other;
            else if (typeid(*first) != typeid(*other))
                return 0;
        }
    }
    // The menu id is the class tag of the selected cells; no selected cell with content gives 0.
    return first ? first->GetClassTag() : 0;
}

void CGridViewEx::contextMenuEvent(QContextMenuEvent* event)
{
    const uint32_t menuId = PrepareContextMenu(GetCellFromPt(event->pos(), true));
    // Repaints even when no menu shows, because PrepareContextMenu may have changed the selection.
    InvalidateAll();
    // 0 stands for a mixed, empty or missing selection, and no menu is shown for it.
    if (menuId)
        ShowContextMenu(this, menuId, event->globalPos());
}
