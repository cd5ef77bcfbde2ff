/*
 * Edits a matrix question whose statements each belong to one of two to six columns, which are
 * grid columns 2 to 7. Rows 1 and 2 carry the columns' widths and titles. Each answer row from row
 * 3 holds a statement in column 1 and a "1" under its right column. ShowColumns gives the first
 * count of columns one shared width and hides the rest, and ExchangeItem fills the grid from the
 * CMatrixQA and rebuilds its lists on saving. Choosing a count in the drop-down list stores the
 * form at once.
 */
#include "duzedorivu/forms/form_matrix.h"

#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_rules.h"

#include "model/questions/matrix_qa.h"
#include "platform/classlib/dialog.h"

#include <QComboBox>
#include <QLabel>

namespace {
constexpr uint32_t kWidthLabel = 345;
constexpr uint32_t kTitleLabel = 346;
constexpr int kTextColumn = 1;
} // namespace

CFormMatrix::CFormMatrix(CDatabaseQA* database, QWidget* parent)
    : CFormSelect(kDialog, 47, database, parent)
{
    // The number of columns sits in the option group, beside the check box.
    auto* label = new QLabel(this);
    label->setObjectName(CDialog::ObjectNameOf(0xFFFF));
    label->setGeometry(290, 318, 148, 20);
    m_columnCount = new QComboBox(this);
    m_columnCount->setObjectName(CDialog::ObjectNameOf(kColumnCount));
    m_columnCount->setGeometry(440, 316, 50, 22);
    label->setBuddy(m_columnCount);
    // QComboBox::activated fires only on a user's choice, so setting the index while loading does
    // not store the form.
    connect(m_columnCount, &QComboBox::activated, this, [this] { OnColumnCountChanged(); });
    // New inserts answer rows only, moving every column.
    m_firstAnswerRow = kFirstAnswerRow;
    m_lastMarkColumn = -1;
}

void CFormMatrix::OnInitialUpdate()
{
    if (!m_initialised) {
        // Item i stands for i + 2 columns, and both loading and OnColumnCountChanged convert with
        // that offset.
        for (int n = 2; n <= 6; ++n)
            m_columnCount->addItem(QString::number(n));
        CFormSelect::OnInitialUpdate(); // grid, buttons and layout, then loaded
        // Read-only labels: loading never empties them.
        m_grid->SetItemTextFromResource(kWidthRow, kTextColumn, kWidthLabel);
        m_grid->SetItemTextFromResource(kTitleRow, kTextColumn, kTitleLabel);
        return;
    }
    CFormSelect::OnInitialUpdate();
}

void CFormMatrix::ShowColumns(int count)
{
    if (m_columnWidth <= 0)
        m_columnWidth = m_grid->GetColumnWidth(kFirstColumn);
    int width = m_grid->GetColumnWidth(kFirstColumn);
    if (width <= 0)
        width = m_columnWidth; // all were hidden: the layout's width
    // With count 3, grid columns 2 to 4 get the width and columns 5 to 7 get 0.
    for (int c = kFirstColumn; c <= kLastColumn; ++c)
        m_grid->SetColumnWidth(c, c < kFirstColumn + count ? width : 0);
    m_grid->UpdateLayout();
    m_grid->update();
}

void CFormMatrix::ExchangeItem(bool saving, CItemQA& item)
{
    auto* matrix = dynamic_cast<CMatrixQA*>(&item);
    if (!matrix || !m_grid)
        return;
    if (!saving) {
        const int columns = int(std::min<qsizetype>(matrix->columns.size(), kLastColumn - kFirstColumn + 1));
        m_loadedColumns = columns;
        // Two columns select item 0 and six select item 4.
        m_columnCount->setCurrentIndex(std::max(-1, columns - 2)); // none for fewer than two
        m_grid->ClearCells(false);
        ShowColumns(columns);
        for (int j = 0; j < columns; ++j) {
            m_grid->SetCellText(kWidthRow, j + kFirstColumn, matrix->columns[j].width);
            m_grid->SetCellText(kTitleRow, j + kFirstColumn, matrix->columns[j].title);
        }
        // With 4 statements the answers take rows 3 to 6, so row 6 must exist.
        EnsureGridRows(*m_grid, int(matrix->rows.size()) + kFirstAnswerRow - 1);
        for (int k = 0; k < matrix->rows.size(); ++k) {
            const CItemMatrixQA& row = matrix->rows[k];
            const int r = k + kFirstAnswerRow;
            m_grid->SetCellText(r, kTextColumn, row.text);
            // One mark per row; rows the grid grew by hold plain text.
            for (int c = kFirstColumn; c <= kLastColumn; ++c)
                m_grid->SetCellText(r, c, c == row.rightColumn + kFirstColumn ? QStringLiteral("1") : QStringLiteral("0"));
        }
        return;
    }
    const int index = m_columnCount->currentIndex();
    // With no selection, as after loading fewer than two columns, the loaded count is kept so that
    // saving does not change it.
    const int columns = index < 0 ? m_loadedColumns : index + 2;
    matrix->columns.clear();
    matrix->rows.clear();
    for (int c = kFirstColumn; c < kFirstColumn + columns; ++c)
        matrix->columns.append({m_grid->GetItemText(kTitleRow, c), m_grid->GetItemText(kWidthRow, c)});
    for (int r = kFirstAnswerRow; r < m_grid->GetRowCount(); ++r) {
        const QString text = m_grid->GetItemText(r, kTextColumn);
        if (text.isEmpty())
            continue;
        CItemMatrixQA row;
        row.text = text;
        // Only the shown columns are read, and the first marked one wins.
        for (int c = kFirstColumn; c < kFirstColumn + columns; ++c) {
            if (IsMarkedCell(m_grid->GetItemText(r, c))) {
                row.rightColumn = c - kFirstColumn;
                break;
            }
        }
        matrix->rows.append(row);
    }
}

void CFormMatrix::OnColumnCountChanged()
{
    ShowColumns(m_columnCount->currentIndex() + 2);
    // The form is stored at once. After a smaller count, the item loses the hidden columns' widths
    // and titles, and marks in those columns are no longer read.
    UpdateData(true);
    MarkModified();
}
