/*
 * Edits the document's users in an expandable grid on a CListPage. UpdateData(false) fills the
 * grid from the document's users plus spare rows and collects the group names offered in the group
 * column. UpdateData(true) stores the rows through ListRows::StoreUsers and focuses the failing
 * row when that is refused. Every cell edit passes ValidateCellText, which refuses duplicate
 * logins regardless of case and creates groups that are new. CSV import writes rows from the first
 * empty login at or below the focus, sending every field through the same validation. During the
 * import a temporary hash of logins serves the duplicate checks.
 */
#include "classwarden/view_users.h"

#include "classwarden/core/classwarden_ids.h"
#include "classwarden/core/csv_file.h"
#include "classwarden/core/csv_user_import.h"
#include "classwarden/the_doc.h"
#include "controls/grid/expandable_grid.h"
#include "controls/grid/grid_cells.h"
#include "framework/core/file_exception.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/widgets/fec_file_dialog.h"
#include "platform/classlib/message_box.h"
#include "platform/winapi/code_page.h"
#include "platform/winapi/lang_id.h"
#include "userdata/user_data_storage.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QScopeGuard>
#include <QGuiApplication>

using namespace Classwarden;

namespace {
constexpr uint32_t kLayoutId = 12;
// The number of empty rows appended after the data, and how many rows the grid grows by when an
// import runs out of rows.
constexpr int kSpareRows = 5;
// Grid column numbers: data field c of a row lives in grid column c + 1, so field 0 of a CSV row
// is the login.
constexpr int kLoginColumn = 1;
constexpr int kGroupColumn = 4;
constexpr int kFolderColumn = 5;
// An empty group cell is replaced by this name.
const QString kAllGroups = QStringLiteral("ALL");
// The profile value under which the file dialog keeps the import folder.
const QString kImportUsers = QStringLiteral("ImportUsers");

// The ANSI code page of the interface language, for files without a mark.
uint32_t interfaceCodePage()
{
    const WinApi::LanguageInfo info = WinApi::languageInfo(GetLangResourceManager().GetLanguage());
    // When the language info gives no code page (zero), the one derived from its language id is
    // used.
    return info.ansiCodePage ? info.ansiCodePage : WinApi::ansiCodePageOf(info.langId);
}

class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};
} // namespace

CViewUsers::CViewUsers(QWidget* parent)
    : CListPage(kPageForm[PageUsers], IDS_PAGE_TITLE_FIRST + PageUsers, kLayoutId, IDS_USER_COLUMNS, parent)
{
    OnCommand(ID_USER_NEW, [this] { OnNewUser(); });
    OnUpdateCommand(ID_USER_NEW, [this](CCmdUI& ui) { ui.Enable(CanEdit()); });
    OnCommand(ID_USER_DELETE, [this] { OnDeleteUser(); });
    OnUpdateCommand(ID_USER_DELETE, [this](CCmdUI& ui) { UpdateRowCommand(ui); });
    OnCommand(ID_USER_CHANGE_PASSWORD, [this] { OnChangePassword(); });
    OnUpdateCommand(ID_USER_CHANGE_PASSWORD, [this](CCmdUI& ui) { UpdateRowCommand(ui); });
    OnCommand(ID_USER_IMPORT, [this] { OnImportUsers(); });
    OnUpdateCommand(ID_USER_IMPORT, [this](CCmdUI& ui) { ui.Enable(CanEdit()); });
}

CViewUsers::~CViewUsers() = default;

void CViewUsers::UpdateRowCommand(CCmdUI& ui) const
{
    // Row 0 is the header, so only a focused data row enables the command.
    ui.Enable(CanEdit() && FocusDataRow() > 0);
}

void CViewUsers::OnGridCreated()
{
    GetGrid()->SetAllowPaste(true);
    GetGrid()->SetNewRowsLikeLast(true);
    ApplyColumnKinds();
}

void CViewUsers::ApplyColumnKinds()
{
    CExpandableGrid* grid = GetGrid();
    for (int r = 1; r < grid->GetRowCount(); ++r) {
        // The cell keeps a pointer to m_groupNames, so groups added later appear in the choices
        // without applying this again.
        if (auto* list = dynamic_cast<CGridCellList*>(grid->GetCell(r, kGroupColumn)))
            list->Choices = &m_groupNames;
        // The read-only bit is added to each folder cell's existing state rather than replacing
        // it.
        grid->SetItemState(r, kFolderColumn, grid->GetItemState(r, kFolderColumn) | CellState::ReadOnly);
    }
}

bool CViewUsers::UpdateData(bool saveAndValidate)
{
    CTheDoc* doc = GetTheDoc();
    if (!doc || !GetGrid())
        return true;
    if (!saveAndValidate) {
        FillGrid(ListRows::UserRows(doc->GetUsers()), kSpareRows);
        m_groupNames.clear();
        for (const CUserGroup* group : doc->GetGroups())
            m_groupNames << group->m_strName;
        ApplyColumnKinds();
        return true;
    }
    // When the page cannot be edited nothing is stored, and that counts as success.
    if (!CanEdit())
        return true;
    const ListRows::StoreResult result = ListRows::StoreUsers(*doc, GridRows());
    if (!result.stored) {
        // result.row counts data rows from zero, so adding 1 skips the header; a refused third
        // user focuses grid row 3.
        FocusRow(result.row + 1, kLoginColumn);
        return false;
    }
    return true;
}

bool CViewUsers::ValidateCellText(int row, int col, QString& text)
{
    CTheDoc* doc = GetTheDoc();
    if (!doc)
        return false;
    if (col == kLoginColumn) {
        // The row being edited is excluded, so confirming a login in its own row passes.
        if (LoginRow(text, row) >= 0) {
            doc->Message(IDS_USER_EXISTS, {text});
            return false;
        }
    } else if (col == kGroupColumn) {
        if (text.isEmpty())
            text = kAllGroups;
        else if (!doc->GetGroups().Contains(text) && doc->AddGroup(text) >= 0)
            m_groupNames << text;
    }
    // Any accepted edit marks the page modified, even one that leaves the text unchanged.
    SetModified();
    return true;
}

int CViewUsers::LoginRow(const QString& login, int exceptRow) const
{
    if (login.isEmpty())
        return -1;
    // While a file is read, the logins of the grid are known by heart.
    if (m_importLogins) {
        // The keys are case-folded and hold one row per login, while the scan below returns the
        // first matching row from the top.
        const int row = m_importLogins->value(login.toCaseFolded(), -1);
        return row == exceptRow ? -1 : row;
    }
    for (int r = 1; r < GetGrid()->GetRowCount(); ++r) {
        // The comparison ignores case, so "Anna" and "anna" count as one login.
        if (r != exceptRow && CellText(r, kLoginColumn).compare(login, Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

void CViewUsers::OnPasted()
{
    // A stored paste is shown again from the document; the page is marked modified even when
    // storing failed.
    if (UpdateData(true))
        UpdateData(false);
    SetModified();
}

void CViewUsers::OnNewUser()
{
    CTheDoc* doc = GetTheDoc();
    // Pending grid edits are stored before asking, because refilling the grid would otherwise lose
    // them.
    if (!doc || !CanEdit() || !UpdateData(true))
        return;
    QString login;
    if (!AskName(IDS_NEW_USER_PROMPT, login) || login.isEmpty())
        return;
    // The grid is stored again after the dialog. A negative index from AddUser means the login was
    // refused and the grid stays as it is.
    if (!UpdateData(true) || doc->AddUser(login) < 0)
        return;
    UpdateData(false);
    // The new row is found by an exact match on the login and receives the focus.
    for (int r = 1; r < GetGrid()->GetRowCount(); ++r) {
        if (CellText(r, kLoginColumn) == login) {
            FocusRow(r, kLoginColumn);
            break;
        }
    }
}

void CViewUsers::OnDeleteUser()
{
    CTheDoc* doc = GetTheDoc();
    const int row = FocusDataRow();
    if (!doc || !CanEdit() || row < 0)
        return;
    // The login is read from the focused row before the grid is stored.
    const QString login = CellText(row, kLoginColumn);
    if (!UpdateData(true))
        return;
    if (doc->DeleteUser(login))
        doc->UpdateAllViews(nullptr, kHintReload);
}

void CViewUsers::OnChangePassword()
{
    CTheDoc* doc = GetTheDoc();
    const int row = FocusDataRow();
    if (!doc || row < 0)
        return;
    const QString login = CellText(row, kLoginColumn);
    // The path is built from the row's folder cell and login, and must name an existing file.
    const QString path = doc->UserFilePath(CellText(row, kFolderColumn), login);
    if (!QFileInfo(path).isFile()) {
        doc->Message(IDS_NOT_A_USER_DATABASE, {path});
        return;
    }
    CUserDataStorage storage;
    // A file that is no user file is reported (9119) and left as it is.
    if (!storage.OpenForWriting(path, false))
        return;
    // Only a Yes answer clears the password (sets it to empty); the file is closed either way.
    if (doc->Message(IDS_REMOVE_PASSWORD, {login}, CConfigDocument::Buttons::YesNo) == CConfigDocument::Answer::Yes)
        storage.SetPassword(QString());
    storage.Close();
}

void CViewUsers::OnImportUsers()
{
    CTheDoc* doc = GetTheDoc();
    if (!doc || !CanEdit())
        return;
    CFECFileDialog dialog(true, {}, {}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                          LoadResourceString(IDS_CSV_FILTER, QStringLiteral("User Data (*.csv)|*.csv|All Files|*.*||")),
                          this, kImportUsers);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.StoreFolder();
    const QString path = dialog.GetPathName();

    // Read: the grid is stored, shown again and marked modified. Refused: no cell was changed and
    // the grid is only redrawn. Failed: refilling from the document drops rows written before the
    // failure, along with any unstored grid edits.
    switch (ReadCsvFile(path)) {
    case CsvRead::Read:
        if (UpdateData(true))
            UpdateData(false);
        SetModified();
        break;
    case CsvRead::Refused:
        UpdateData(false);
        break;
    case CsvRead::Failed:
        UpdateData(false);
        doc->Message(IDS_BAD_FORMAT, {path});
        break;
    }
}

CViewUsers::CsvRead CViewUsers::ReadCsvFile(const QString& path)
{
    CTheDoc* doc = GetTheDoc();
    CExpandableGrid* grid = GetGrid();
    if (!doc || !grid)
        return CsvRead::Failed;
    CCsvFile csv(interfaceCodePage());
    CFileException error;
    if (!csv.Open(path, &error)) {
        doc->ReportFileError(error);
        return CsvRead::Failed;
    }
    // The number of data columns, which is also how many fields the reader takes from each CSV
    // row.
    const int columns = grid->GetColumnCount() - grid->GetFixedColumnCount();
    // Writing starts at the focused row (at least row 1) and moves past filled logins; with the
    // focus on row 2 and rows 2 to 4 filled, it starts at row 5.
    int row = std::max(grid->GetFocusCell().row, 1);
    while (row < grid->GetRowCount() && !CellText(row, kLoginColumn).isEmpty())
        ++row;

    WaitCursor wait;
    // Case-folded logins mapped to their grid rows, built once so LoginRow need not scan the grid
    // for every field.
    QHash<QString, int> logins;
    for (int r = 1; r < grid->GetRowCount(); ++r) {
        const QString login = CellText(r, kLoginColumn);
        if (!login.isEmpty())
            logins.insert(login.toCaseFolded(), r);
    }
    const QList<QString> taken = logins.keys();
    // The existing logins are passed to the reader; any fault it reports refuses the whole file
    // before a single cell changes.
    const CsvUserImport::Result read = CsvUserImport::Read(csv, columns, QSet<QString>(taken.begin(), taken.end()));
    if (!read.faults.isEmpty()) {
        doc->Message(IDS_CSV_REFUSED, {path, CsvUserImport::FaultLines(read.faults)});
        return CsvRead::Refused;
    }

    // LoginRow uses this local hash while rows are written; the guard clears the pointer on every
    // return, failures included.
    m_importLogins = &logins;
    const auto done = qScopeGuard([this] { m_importLogins = nullptr; });
    // Each row is taken by value because ValidateCellText may rewrite its fields, for example an
    // empty group becoming "ALL".
    for (QStringList fields : read.rows) {
        if (row >= grid->GetRowCount())
            grid->ExpandRows(kSpareRows);
        // The page's rules apply to every field (an empty group is "ALL", a
        // new group is made); the logins were checked with the whole file.
        for (int c = 0; c < columns; ++c) {
            // All fields of a row are validated before any is written, so a failing row leaves its
            // own cells untouched; earlier rows stay written.
            if (!ValidateCellText(row, c + 1, fields[c]))
                return CsvRead::Failed;
        }
        for (int c = 0; c < columns; ++c) {
            // A column with no cell object accepts only an empty field; any text there fails the
            // import.
            if (!grid->GetCell(row, c + 1)) {
                if (!fields.at(c).isEmpty())
                    return CsvRead::Failed;
                continue;
            }
            grid->SetItemText(row, c + 1, fields.at(c));
        }
        // The new login enters the hash, so duplicate checks on later rows find it at this row.
        if (!fields.at(0).isEmpty())
            logins.insert(fields.at(0).toCaseFolded(), row);
        ++row;
    }
    grid->AutoSizeColumns(false);
    grid->update();
    return CsvRead::Read;
}
