/*
 * Builds the gap-text form and exchanges a CGapTextQA item with it: the edit holds the text with
 * its placeholders, and the grid holds one gap per row, its type shown as a keyword from
 * m_keywords. The grid and buttons are made on the first initial update, so every method that uses
 * the grid checks m_grid first. Loading records in m_incompleteLoad whether a gap of unknown type
 * cut it short. Saving always writes the text and the related-field option, but rebuilds the gaps
 * only after a complete load. New and Edit fill the gap dialog and write its result into a grid
 * row.
 */
#include "duzedorivu/forms/form_gap_text.h"

#include "duzedorivu/forms/button_group.h"
#include "duzedorivu/forms/edit_qa.h"
#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_rules.h"
#include "duzedorivu/forms/new_gap_dlg.h"

#include "model/questions/gap_text_qa.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/event_guard.h"
#include "platform/classlib/message_box.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QTextCursor>

#include <stdexcept>

namespace {
constexpr int kTextColumn = 1;
constexpr int kWidthColumn = 2;
constexpr int kTypeColumn = 3;
constexpr int kGapLayout = 42;
constexpr uint32_t kNewBitmap = 22;
constexpr uint32_t kEditBitmap = 23;
constexpr uint32_t kNewTip = 315;
constexpr uint32_t kEditTip = 316;
} // namespace

CFormGapText::CFormGapText(CDatabaseQA* database, QWidget* parent)
    : CFormQA(kDialog, database, parent), m_keywords(GapTypeKeywords())
{
    resize(500, 420);
    CreateTextControls();
    auto* textLabel = new QLabel(this);
    textLabel->setObjectName(CDialog::ObjectNameOf(kTextLabel));
    textLabel->setGeometry(5, 108, 490, 22);
    m_gapText = new CEditQA(this);
    m_gapText->setObjectName(CDialog::ObjectNameOf(kGapTextEdit));
    m_gapText->setGeometry(5, 132, 490, 90);
    textLabel->setBuddy(m_gapText);
    auto* gapsLabel = new QLabel(this);
    gapsLabel->setObjectName(CDialog::ObjectNameOf(kGapsLabel));
    gapsLabel->setGeometry(5, 226, 490, 22);
    auto* placeholder = new QFrame(this);
    placeholder->setObjectName(CDialog::ObjectNameOf(kGridPlaceholder));
    placeholder->setGeometry(5, 250, 490, 110);
    CreateOptionGroup(kOptionsGroup, QRect(5, 364, 490, 50),
                      {{kAutoLogic, QRect(15, 384, 220, 20)}, {kFieldRelated, QRect(245, 384, 240, 20)}});
    // The box's state is read only when saving; a click just marks the form modified.
    connect(Item<QAbstractButton>(kFieldRelated), &QAbstractButton::clicked, this, [this] { MarkModified(); });

    OnCommand(kNewGap, [this] { OnNewGap(); });
    OnCommand(kEditGap, [this] { OnEditGap(); });
}

void CFormGapText::OnInitialUpdate()
{
    if (!m_initialised) {
        SubclassTextEdits();
        RegisterTextEdit(*m_gapText);
        // Made here rather than in the constructor; until then m_grid is null and the handlers
        // return early.
        m_grid = new CExpandableGrid;
        SetupGrid(*m_grid, kGridPlaceholder, kGapLayout, kTextColumn);
        // The layout's rows choose their type from the keywords; rows added
        // later hold the keyword as text.
        SetListChoices(*m_grid, kTypeColumn, &m_keywords);
        m_newButton = CreateButtonGroup(1, kNewBitmap, kNewGap, kNewTip, kTextLabel, m_gapText);
        m_editButton = CreateButtonGroup(1, kEditBitmap, kEditGap, kEditTip, kGapsLabel, m_grid);
        LayoutTextBlock(30);
        GetLayoutRoot()->AddItem(kTextLabel, Layout::FixedHeight);
        GetLayoutRoot()->AddItem(kGapTextEdit, Layout::Flexible);
        GetLayoutRoot()->AddItem(kGapsLabel, Layout::FixedHeight);
        GetLayoutRoot()->AddItem(kGridPlaceholder, Layout::Flexible);
        LayoutGroupRow(kOptionsGroup);
        RecalcLayout();
        m_initialised = true;
    }
    CFormQA::OnInitialUpdate();
}

int CFormGapText::FindTypeIndex(int row) const
{
    // Before the grid exists the answer is 0, the same as for an unknown keyword.
    return m_grid ? FindGapTypeIndex(m_grid->GetItemText(row, kTypeColumn), m_keywords) : 0;
}

void CFormGapText::ExchangeItem(bool saving, CItemQA& item)
{
    auto* gapText = dynamic_cast<CGapTextQA*>(&item);
    if (!gapText || !m_grid)
        return;
    auto* fieldRelated = Item<QAbstractButton>(kFieldRelated);
    if (!saving) {
        m_gapText->setPlainText(gapText->gapText);
        m_gapText->SetModify(false);
        fieldRelated->setChecked(gapText->wizardMode != 0);
        // Row 0 holds no gap: gap i goes to row i + 1, and EnsureGridRows provides rows for every
        // gap before the loop.
        m_grid->ClearCells(false);
        m_incompleteLoad = false;
        EnsureGridRows(*m_grid, int(gapText->gaps.size()));
        // A type that has no keyword cannot be shown: the loading stops
        // there and says so, the question stays selectable.
        m_incompleteLoad = !AfxCallGuarded([&] {
            for (int i = 0; i < gapText->gaps.size(); ++i) {
                const CItemGapTextQA& gap = gapText->gaps[i];
                // With three keywords, a kind of 3 throws here; the gaps before it are already
                // shown, the rest are not.
                if (gap.kind >= uint32_t(m_keywords.size()))
                    throw std::invalid_argument("gap type out of range");
                m_grid->SetCellText(i + 1, kTextColumn, gap.answer);
                m_grid->SetItemInt(i + 1, kWidthColumn, int(gap.width));
                m_grid->SetCellText(i + 1, kTypeColumn, m_keywords[int(gap.kind)]);
            }
        });
        return;
    }
    gapText->gapText = m_gapText->toPlainText();
    gapText->wizardMode = fieldRelated->isChecked() ? 1 : 0;
    // After an incomplete load the grid lacks some gaps, so the stored list is kept instead of
    // being rebuilt from it.
    if (m_incompleteLoad)
        return;
    QList<CGapGridRow> rows;
    // Every row from 1 is collected, empty ones included; GapsFromRows turns the texts into
    // records using the keywords.
    for (int r = 1; r < m_grid->GetRowCount(); ++r)
        rows.append({m_grid->GetItemText(r, kTextColumn), m_grid->GetItemText(r, kWidthColumn),
                     m_grid->GetItemText(r, kTypeColumn)});
    gapText->gaps.clear();
    const QList<CGapRecord> gaps = GapsFromRows(rows, m_keywords);
    for (int i = 0; i < gaps.size(); ++i) {
        CItemGapTextQA gap;
        // Idents are renumbered 1, 2, … in the order GapsFromRows returns them, whatever idents
        // the gaps had before.
        gap.ident = uint32_t(i + 1);
        gap.kind = uint32_t(gaps[i].kind);
        gap.answer = gaps[i].text;
        // A negative width from the grid is stored as 0.
        gap.width = uint32_t(std::max(0, gaps[i].width));
        gapText->gaps.append(gap);
    }
}

void CFormGapText::OnNewGap()
{
    if (!m_grid)
        return;
    CNewGapDlg dialog(this);
    QTextCursor cursor = m_gapText->textCursor();
    // A selection in the text seeds the dialog's values; without one, the dialog starts as
    // CNewGapDlg sets it up.
    if (cursor.hasSelection())
        GapValuesFromSelection(cursor.selectedText(), dialog.m_values);
    if (dialog.DoModal() != IDOK)
        return;
    // The same number n names the inserted placeholder {n} and the grid row written below, so row
    // n defines {n}.
    const int n = LowestFreePlaceholder(m_gapText->toPlainText());
    cursor.insertText(QStringLiteral("{%1}").arg(n)); // undoable, replaces the selection
    m_gapText->setTextCursor(cursor);
    // Row n may lie past the current end of the grid, so rows up to n are made first.
    EnsureGridRows(*m_grid, n);
    dialog.WriteGapRow(*m_grid, n);
    m_grid->update();
    m_gapText->setFocus();
    MarkModified();
}

void CFormGapText::OnEditGap()
{
    if (!m_grid)
        return;
    const int r = m_grid->GetFocusCell().row;
    // Only a data row with gap text can be edited; the header row, a row past the end and an empty
    // row are ignored.
    if (r < 1 || r >= m_grid->GetRowCount() || m_grid->GetItemText(r, kTextColumn).isEmpty())
        return;
    CNewGapDlg dialog(this);
    if (!GapValuesFromRow(m_grid->GetItemText(r, kTextColumn), CellNumber(m_grid->GetItemText(r, kWidthColumn)),
                          m_grid->GetItemText(r, kTypeColumn), dialog.m_values))
        return; // a "Plain" gap is edited in the grid only
    if (dialog.DoModal() != IDOK)
        return;
    // The edited values go back into the same row r, so the gap keeps its placeholder number.
    dialog.WriteGapRow(*m_grid, r);
    m_grid->update();
    MarkModified();
}
