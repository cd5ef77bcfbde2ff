/*
 * Serves both the courses page and the exams page, chosen by m_exams, on a grid whose data rows
 * start at row 1, so entry i of the document's list sits in row i + 1. UpdateData(false) fills the
 * grid from the list with spare rows below it, and UpdateData(true) hands the grid rows to
 * ListRows for storing and focuses the refused row on failure. New, Delete and Insert Copy each
 * store the grid first and stop if that fails. The exams page adds Move Up and Move Down, which
 * move only grid rows.
 */
#include "classwarden/view_content.h"

#include "classwarden/core/classwarden_ids.h"
#include "classwarden/the_doc.h"
#include "controls/grid/expandable_grid.h"

using namespace Classwarden;

namespace {
// Grid layout id; the grid layouts tool writes layout 13 with the identifier, description,
// category, toolset and location columns.
constexpr uint32_t kLayoutId = 13;
// Rows that follow a list that fills the grid.
constexpr int kSpareRows = 10;
} // namespace

CViewContent::CViewContent(bool exams, QWidget* parent)
    : CListPage(kPageForm[exams ? PageExams : PageCourses], IDS_PAGE_TITLE_FIRST + (exams ? PageExams : PageCourses),
                kLayoutId, IDS_CONTENT_COLUMNS, parent)
    , m_exams(exams)
{
    // Both pages share the same handlers; only the command ids differ.
    const uint32_t newId = exams ? ID_EXAM_NEW : ID_COURSE_NEW;
    const uint32_t deleteId = exams ? ID_EXAM_DELETE : ID_COURSE_DELETE;
    const uint32_t copyId = exams ? ID_EXAM_INSERT_COPY : ID_COURSE_INSERT_COPY;
    OnCommand(newId, [this] { OnNew(); });
    OnUpdateCommand(newId, [this](CCmdUI& ui) { ui.Enable(CanEdit()); });
    OnCommand(deleteId, [this] { OnDelete(); });
    OnUpdateCommand(deleteId, [this](CCmdUI& ui) { UpdateRowCommand(ui); });
    OnCommand(copyId, [this] { OnInsertCopy(); });
    OnUpdateCommand(copyId, [this](CCmdUI& ui) { UpdateRowCommand(ui); });
    if (exams) {
        OnCommand(ID_EXAM_MOVE_UP, [this] { OnMove(true); });
        OnCommand(ID_EXAM_MOVE_DOWN, [this] { OnMove(false); });
        OnUpdateCommand(ID_EXAM_MOVE_UP, [this](CCmdUI& ui) {
            const CExpandableGrid* grid = GetGrid();
            const CCellID focus = grid ? grid->GetFocusCell() : CCellID();
            // Move Up needs a focused data row below row 1 and a non-empty focused cell, so row 1
            // cannot move up.
            ui.Enable(CanEdit() && focus.row > 1 && focus.col >= 1 && !CellText(focus.row, focus.col).isEmpty());
        });
        OnUpdateCommand(ID_EXAM_MOVE_DOWN, [this](CCmdUI& ui) {
            const CExpandableGrid* grid = GetGrid();
            const CCellID focus = grid ? grid->GetFocusCell() : CCellID();
            // Move Down needs a row below the focus whose cell in the focused column is not empty,
            // so a row never moves into the spare rows.
            ui.Enable(CanEdit() && focus.row >= 1 && focus.col >= 1 && focus.row + 1 < grid->GetRowCount()
                      && !CellText(focus.row + 1, focus.col).isEmpty());
        });
    }
}

CViewContent::~CViewContent() = default;

CContentArray* CViewContent::List() const
{
    CTheDoc* doc = GetTheDoc();
    if (!doc)
        return nullptr;
    return m_exams ? static_cast<CContentArray*>(&doc->GetExams()) : &doc->GetCourses();
}

void CViewContent::UpdateRowCommand(CCmdUI& ui) const
{
    // Delete and Insert Copy need editing allowed and a focused data row.
    ui.Enable(CanEdit() && FocusDataRow() > 0);
}

bool CViewContent::UpdateData(bool saveAndValidate)
{
    CTheDoc* doc = GetTheDoc();
    if (!doc || !GetGrid())
        return true;
    if (!saveAndValidate) {
        FillGrid(ListRows::ContentRows(*List()), kSpareRows);
        return true;
    }
    // Lists read from the database are shown, never stored.
    if (!CanEdit())
        return true;
    const ListRows::StoreResult result =
        m_exams ? ListRows::StoreExams(*doc, GridRows()) : ListRows::StoreCourses(*doc, GridRows());
    // result.row counts list entries from 0, so row + 1 is its grid row; returning false also
    // keeps the page when the container tries to leave it.
    if (!result.stored) {
        FocusRow(result.row + 1);
        return false;
    }
    return true;
}

bool CViewContent::ValidateCellText(int row, int col, QString& text)
{
    // Only identifier edits that change the text are checked with the document; every accepted
    // edit marks the document modified.
    if (col == 1 && text != CellText(row, col)) {
        CTheDoc* doc = GetTheDoc();
        if (!doc || !doc->ValidateContentName(text))
            return false;
    }
    SetModified();
    return true;
}

void CViewContent::OnNew()
{
    CTheDoc* doc = GetTheDoc();
    // What was typed into the grid is kept before the page is filled again.
    if (!doc || !CanEdit() || !UpdateData(true))
        return;
    QString name;
    // Asks again until the name passes the document's check; cancelling ends without any change.
    do {
        if (!AskName(IDS_NEW_CONTENT_PROMPT, name))
            return;
    } while (!doc->ValidateContentName(name));
    const qsizetype index = m_exams ? doc->AddExam(name) : doc->AddCourse(name);
    if (index < 0)
        return;
    UpdateData(false);
    // Focus goes to the new entry's description, in column 2 of row index + 1.
    FocusRow(int(index) + 1, 2);
    SetModified();
}

void CViewContent::OnDelete()
{
    CTheDoc* doc = GetTheDoc();
    const int row = FocusDataRow();
    if (!doc || !CanEdit() || row < 0 || !UpdateData(true))
        return;
    const int col = GetGrid()->GetFocusCell().col;
    // The row's entry after the store: the exams keep the order of the
    // rows with an identifier, the courses are found by their name.
    qsizetype index = -1;
    if (m_exams) {
        // Counts the rows above that have an identifier: with rows 1 "A", 2 empty and 3 "B",
        // deleting row 3 gives index 1.
        index = 0;
        for (int r = 1; r < row; ++r) {
            if (!CellText(r, 1).isEmpty())
                ++index;
        }
    } else {
        const QString name = CellText(row, 1);
        const CContentArray* list = List();
        for (qsizetype i = 0; i < list->GetSize() && index < 0; ++i) {
            if (list->GetAt(i)->m_strName == name)
                index = i;
        }
    }
    // No entry matched the row, so nothing is deleted.
    if (index < 0)
        return;
    const bool deleted = m_exams ? doc->DeleteExam(index) : doc->DeleteCourse(index);
    if (!deleted)
        return;
    FocusRow(row, col);
}

void CViewContent::OnInsertCopy()
{
    CTheDoc* doc = GetTheDoc();
    const int row = FocusDataRow();
    if (!doc || !CanEdit() || row < 0 || !UpdateData(true))
        return;
    const CContent* entry = List()->FindByName(CellText(row, 1));
    if (!entry)
        return;
    // The prompt starts with the original's name.
    QString name = entry->m_strName;
    do {
        if (!AskName(IDS_NEW_CONTENT_PROMPT, name))
            return;
    } while (!doc->ValidateContentName(name));
    std::unique_ptr<CContent> copy = entry->Clone(name);
    const qsizetype index = m_exams ? doc->InsertExam(std::move(copy)) : doc->InsertCourse(std::move(copy));
    if (index < 0)
        return;
    SetModified();
    UpdateData(false);
    // kHintReload lets the other views reload now that the list has gained an entry.
    doc->UpdateAllViews(this, kHintReload);
    FocusRow(int(index) + 1, 1);
}

void CViewContent::OnMove(bool up)
{
    CExpandableGrid* grid = GetGrid();
    if (!grid || !CanEdit())
        return;
    const CCellID focus = grid->GetFocusCell();
    if (focus.row < 1 || (up && focus.row < 2) || (!up && focus.row + 1 >= grid->GetRowCount()))
        return;
    // Only the grid rows move; the new order reaches the exams list at the next store.
    grid->MoveRow(up);
    grid->EnsureVisible(grid->GetFocusCell().row, grid->GetFocusCell().col);
    SetModified();
}
