/*
 * Edits a combo-box question in a three-column grid. Statement i sits in row i + 1 beside the
 * number of its right choice, and the choices fill column 3 from row 1 on their own.
 * OnInitialUpdate builds the grid once and empties it on every call before the base class runs.
 * ExchangeItem copies between the CComboBoxQA and the grid both ways, and the field-related check
 * box stands for evaluationMode.
 */
#include "duzedorivu/forms/form_match.h"

#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_rules.h"

#include "model/questions/combo_box_qa.h"
#include "platform/classlib/dialog.h"

#include <QAbstractButton>

namespace {
constexpr int kLabelColumn = 1;
constexpr int kNumberColumn = 2;
constexpr int kEntryColumn = 3;
constexpr uint32_t kLayout = 45;
} // namespace

CFormMatch::CFormMatch(CDatabaseQA* database, QWidget* parent) : CFormQA(kDialog, database, parent)
{
    CreateGridControls(kOptionsLabel, kGridPlaceholder, kOptionsGroup,
                       {{kAutoLogic, QRect(15, 316, 220, 20)}, {kFieldRelated, QRect(245, 316, 240, 20)}});
    // The database is marked at once because saving only notices changed grid cells and text
    // fields, so a click on this box would otherwise go unseen.
    connect(Item<QAbstractButton>(kFieldRelated), &QAbstractButton::clicked, this, [this] { MarkModified(); });
}

void CFormMatch::OnInitialUpdate()
{
    if (!m_initialised) {
        SubclassTextEdits();
        m_grid = new CExpandableGrid;
        SetupGrid(*m_grid, kGridPlaceholder, kLayout, kLabelColumn);
        LayoutGridForm(kOptionsLabel, kGridPlaceholder, kOptionsGroup);
        m_initialised = true;
    }
    ClearOwnGrids();
    CFormQA::OnInitialUpdate();
}

void CFormMatch::ExchangeItem(bool saving, CItemQA& item)
{
    auto* selection = dynamic_cast<CComboBoxQA*>(&item);
    if (!selection || !m_grid)
        return;
    auto* fieldRelated = Item<QAbstractButton>(kFieldRelated);
    if (!saving) {
        fieldRelated->setChecked(selection->evaluationMode != 0);
        m_grid->ClearCells(false);
        // With 3 statements and 5 choices, the grid is grown to rows 1 to 5 plus an empty row 6.
        EnsureGridRows(*m_grid, int(std::max(selection->statements.size(), selection->choices.size())));
        for (int i = 0; i < selection->statements.size(); ++i) {
            m_grid->SetCellText(i + 1, kLabelColumn, selection->statements[i]);
            // QList::value gives 0 when there are fewer right choices than statements.
            m_grid->SetItemInt(i + 1, kNumberColumn, selection->rightChoices.value(i));
        }
        for (int j = 0; j < selection->choices.size(); ++j)
            m_grid->SetCellText(j + 1, kEntryColumn, selection->choices[j]);
        return;
    }
    selection->evaluationMode = fieldRelated->isChecked() ? 1 : 0;
    QList<CSelectionGridRow> rows;
    for (int r = 1; r < m_grid->GetRowCount(); ++r)
        rows.append({m_grid->GetItemText(r, kLabelColumn), m_grid->GetItemText(r, kNumberColumn),
                     m_grid->GetItemText(r, kEntryColumn)});
    const CSelectionLists lists = SelectionListsFromRows(rows);
    selection->statements = lists.labels;
    selection->rightChoices = lists.rightEntries;
    selection->choices = lists.entries;
}
