/*
 * The choice forms keep a question's answers in a grid built from layout 40 or 41, one answer per
 * row from row 1, with its text in column 1 and its right-answer mark in column 2. ExchangeItem
 * copies answers between the item and the grid in both directions. New, Delete and Move edit the
 * grid, and Delete and Move then call Reload, which saves and loads again so that rows without
 * text drop out. The grid and button group are made on the first OnInitialUpdate; until then every
 * command handler sees a null m_grid and returns.
 */
#include "duzedorivu/forms/form_select.h"

#include "duzedorivu/forms/button_group.h"
#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_rules.h"

#include "framework/core/file_path.h"
#include "framework/widgets/fec_file_dialog.h"
#include "model/questions/choice_qa.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"


namespace {
// Column 0 of layouts 40 and 41 holds the number, so the text and the mark follow it.
constexpr int kTextColumn = 1;
constexpr int kMarkColumn = 2;
constexpr int kButtonCount = 5;
constexpr uint32_t kButtonBitmap = 21;
constexpr uint32_t kButtonTips = 314;
} // namespace

// Only commands and control ids are set up here; the grid itself is made later, in
// OnInitialUpdate.
CFormSelect::CFormSelect(uint32_t dialogId, uint32_t gridTemplate, CDatabaseQA* database, QWidget* parent)
    : CFormQA(dialogId, database, parent), m_gridTemplate(gridTemplate)
{
    CreateGridControls(kOptionsLabel, kGridPlaceholder, kOptionsGroup);

    OnCommand(kNew, [this] { OnNew(); });
    OnCommand(kDelete, [this] { OnDelete(); });
    OnCommand(kUp, [this] { OnMove(true); });
    OnCommand(kDown, [this] { OnMove(false); });
    OnCommand(kInsertImage, [this] { OnInsertImage(); });
}

void CFormSelect::OnInitialUpdate()
{
    // The flag makes the grid, buttons and layout once; later initial updates reuse them and only
    // clear the grids.
    if (!m_initialised) {
        SubclassTextEdits();
        m_grid = new CExpandableGrid;
        SetupGrid(*m_grid, kGridPlaceholder, m_gridTemplate, kTextColumn);
        m_buttons = CreateButtonGroup(kButtonCount, kButtonBitmap, kNew, kButtonTips, kOptionsLabel, m_grid);
        LayoutGridForm(kOptionsLabel, kGridPlaceholder, kOptionsGroup);
        m_initialised = true;
    }
    ClearOwnGrids();
    CFormQA::OnInitialUpdate();
}

void CFormSelect::ExchangeItem(bool saving, CItemQA& item)
{
    // Only choice items are exchanged; any other item type leaves both grid and item untouched.
    auto* choice = dynamic_cast<CChoiceQA*>(&item);
    if (!choice || !m_grid)
        return;
    if (!saving) {
        // Loading puts answer i into row i + 1 with mark "1" or "0"; three answers fill rows 1 to
        // 3.
        m_grid->ClearCells(false);
        EnsureGridRows(*m_grid, int(choice->answers.size()));
        for (int i = 0; i < choice->answers.size(); ++i) {
            const CItemChoiceQA& answer = choice->answers[i];
            m_grid->SetCellText(i + 1, kTextColumn, answer.text);
            m_grid->SetCellText(i + 1, kMarkColumn, answer.right ? QStringLiteral("1") : QStringLiteral("0"));
        }
        return;
    }
    // Rows without text are left out, so gaps between answers close.
    choice->answers.clear();
    for (int r = 1; r < m_grid->GetRowCount(); ++r) {
        const QString text = m_grid->GetItemText(r, kTextColumn);
        if (text.isEmpty())
            continue;
        CItemChoiceQA answer;
        answer.text = text;
        answer.right = IsMarkedCell(m_grid->GetItemText(r, kMarkColumn));
        choice->answers.append(answer);
    }
}

// Because saving skips rows without text, this save-then-load closes gaps: answers in rows 1 and 3
// come back in rows 1 and 2.
void CFormSelect::Reload(int focusRow)
{
    UpdateData(true);
    UpdateData(false);
    // The focus is restored only when the row still exists after the reload.
    if (focusRow > 0 && focusRow < m_grid->GetRowCount())
        m_grid->SelectCell(focusRow, kTextColumn);
}

void CFormSelect::OnNew()
{
    if (!m_grid)
        return;
    const int r = m_grid->GetFocusCell().row;
    if (r < m_firstAnswerRow || r >= m_grid->GetRowCount())
        return;
    // Finds the first row at or below the focus whose text is empty. With rows 1 to 4 filled and
    // the focus on 2, i is 5, so rows 4, 3 and 2 move down one and row 2 is emptied.
    int i = r;
    while (i < m_grid->GetRowCount() && !m_grid->GetItemText(i, kTextColumn).isEmpty())
        ++i;
    // A full grid grows by one row, so the last answer has somewhere to go.
    if (i >= m_grid->GetRowCount())
        EnsureGridRows(*m_grid, i);
    // With the default of 2, only the text and the mark move; -1 moves every column up to the
    // last.
    const int lastMark = m_lastMarkColumn < 0 ? m_grid->GetColumnCount() - 1 : m_lastMarkColumn;
    for (int row = i; row > r; --row) {
        for (int c = kTextColumn; c <= lastMark; ++c)
            m_grid->SetCellText(row, c, m_grid->GetItemText(row - 1, c));
    }
    // The emptied row stays until something is typed into it, because a save drops rows without
    // text.
    m_grid->SetCellText(r, kTextColumn, QString());
    for (int c = kMarkColumn; c <= lastMark; ++c)
        m_grid->SetCellText(r, c, QStringLiteral("0"));
    m_grid->update();
    MarkModified();
}

void CFormSelect::OnDelete()
{
    if (!m_grid)
        return;
    const int r = m_grid->GetFocusCell().row;
    const CGridCell* cell = r > 0 ? m_grid->GetCell(r, kTextColumn) : nullptr;
    // Delete needs a writable, non-empty text cell on an answer row; row 0 is never deleted.
    if (!cell || cell->IsReadOnly() || cell->GetText().isEmpty())
        return;
    for (int c = kTextColumn; c < m_grid->GetColumnCount(); ++c) {
        if (CGridCell* each = m_grid->GetCell(r, c))
            each->ClearValue();
    }
    // The reload drops the now-empty row, so the answers below move up one.
    Reload(r);
    MarkModified();
}

void CFormSelect::OnMove(bool up)
{
    if (!m_grid)
        return;
    const int r = m_grid->GetFocusCell().row;
    // Up is refused on row 1 and when the row above is read-only; down checks the focus row's own
    // text cell.
    const CGridCell* neighbour = up ? (r >= 2 ? m_grid->GetCell(r - 1, kTextColumn) : nullptr)
                                    : m_grid->GetCell(r, kTextColumn);
    if (!neighbour || neighbour->IsReadOnly())
        return;
    m_grid->MoveRow(up);
    // Uses the focus row as it is after the move.
    Reload(m_grid->GetFocusCell().row);
    MarkModified();
}

void CFormSelect::OnInsertImage()
{
    if (!m_grid)
        return;
    const int r = m_grid->GetFocusCell().row;
    if (r < 0 || m_grid->GetColumnCount() <= 1 || !m_grid->GetCell(r, kTextColumn))
        return;
    const CDatabaseQA* database = GetQuestionDatabase();
    const QString folder = database ? database->GetFolder() : QString();
    FileNameRequest request;
    request.open = true;
    request.filter = QtFileFilter(LoadResourceString(kPictureFilter));
    if (!folder.isEmpty())
        request.startFolder = folder + QStringLiteral("images");
    QString path;
    if (!MessageBoxPresenter::current().AskFileName(this, request, path) || path.isEmpty())
        return;
    QString relative = path;
    // An <img> tag with the path relative to the database folder is used when there is a folder
    // and the path can be made relative to it; otherwise <imga> holds the full path.
    const bool inside = !folder.isEmpty() && MakeRelativePath(relative, folder, 0, false);
    const QString tag = inside ? QStringLiteral("<img %1>").arg(relative) : QStringLiteral("<imga %1>").arg(path);
    QString text = m_grid->GetItemText(r, kTextColumn);
    // A space separates the tag from existing text, so "Cat" becomes "Cat <img …>".
    if (!text.isEmpty())
        text += u' ';
    m_grid->SetCellText(r, kTextColumn, text + tag);
    m_grid->RedrawCell(r, kTextColumn);
    m_grid->SetModified(true);
}

// Layout 40: a radio column where checking one mark clears the others in that column.
CFormSingleSel::CFormSingleSel(CDatabaseQA* database, QWidget* parent)
    : CFormSelect(kDialog, 40, database, parent)
{
}

// Layout 41: a check box column, so any number of answers can be marked.
CFormMultiSel::CFormMultiSel(CDatabaseQA* database, QWidget* parent)
    : CFormSelect(kDialog, 41, database, parent)
{
}
