/*
 * Builds a list page's grid once, in place of a named placeholder widget, and moves list rows
 * between that grid and the document. Grid row 0 and column 0 hold no data: data row i sits at
 * grid row i + 1, and its k-th text sits in column k + 1. FillGrid writes rows and sets
 * editability from CanEdit, GridRows reads them back, and FocusRow and FocusDataRow accept only
 * data rows. Before OnInitialUpdate has made the grid, every accessor returns empty, -1 or
 * nothing.
 */
#include "classwarden/list_page.h"

#include "classwarden/the_doc.h"
#include "controls/grid/expandable_grid.h"
#include "controls/widgets/line_input_dlg.h"
#include "platform/classlib/dialog.h"

#include <QWidget>

CListPage::CListPage(uint32_t templateId, uint32_t titleId, uint32_t layoutId, uint32_t columnTitlesId,
                     QWidget* parent)
    : CFormViewWC(templateId, titleId, parent)
    , m_layoutId(layoutId)
    , m_columnTitlesId(columnTitlesId)
{
    // The place the grid takes.
    auto* placeholder = new QWidget(this);
    // CreateFromDlgItem is later given kGridId and finds this widget by the object name made from
    // it.
    placeholder->setObjectName(CDialog::ObjectNameOf(kGridId));
    placeholder->setGeometry(0, 40, 400, 300);
}

CListPage::~CListPage() = default;

void CListPage::OnInitialUpdate()
{
    // The grid is made only on the first initial update; later updates run only the base's.
    if (!m_grid) {
        m_grid = new CExpandableGrid(0, 0, 0, 0, this);
        m_grid->CreateFromDlgItem(int(kGridId), this);
        m_grid->LoadFromResource(m_layoutId);
        m_grid->SetColumnTitles(m_columnTitlesId);
        m_grid->ScaleForDpi();
        m_grid->SetNotifier(this);
        // The last column takes the room the others leave.
        m_grid->StretchColumn = m_grid->GetColumnCount() - 1;
        OnGridCreated();
    }
    CFormViewWC::OnInitialUpdate();
}

void CListPage::AddPageLayout(Layout::Pane& root)
{
    root.AddItem(kGridId, Layout::Flexible);
}

bool CListPage::CanEdit() const
{
    const CTheDoc* doc = GetTheDoc();
    return doc && doc->HasConfig() && !doc->AreListsInDatabase();
}

void CListPage::SetModified()
{
    if (CTheDoc* doc = GetTheDoc())
        doc->SetModifiedFlag(true);
}

void CListPage::OnContentChanged()
{
    SetModified();
}

QString CListPage::CellText(int row, int col) const
{
    return m_grid ? m_grid->GetItemText(row, col) : QString();
}

QList<ListRows::Row> CListPage::GridRows() const
{
    QList<ListRows::Row> rows;
    if (!m_grid)
        return rows;
    const int columns = m_grid->GetColumnCount();
    // Starts at 1 to skip the title row and reads every row after it, including the empty spare
    // rows.
    for (int r = 1; r < m_grid->GetRowCount(); ++r) {
        ListRows::Row row;
        for (int c = 1; c < columns; ++c)
            row << m_grid->GetItemText(r, c);
        rows << row;
    }
    return rows;
}

void CListPage::FillGrid(const QList<ListRows::Row>& rows, int spare)
{
    if (!m_grid)
        return;
    // Editability is decided again on each fill, so it follows CanEdit at every reload.
    m_grid->Editable = CanEdit() ? 1 : 0;
    m_grid->ClearCells(true);
    const int count = int(rows.size());
    // Rows are added only when the list does not fit: with 10 grid rows, 12 list rows and spare 3,
    // ExpandRows gets 12 + 3 - 10 = 5; with 9 list rows it is not called.
    if (count >= m_grid->GetRowCount())
        m_grid->ExpandRows(count + spare - m_grid->GetRowCount());
    const int columns = m_grid->GetColumnCount();
    for (int i = 0; i < count; ++i) {
        const ListRows::Row& row = rows.at(i);
        // A row shorter than the grid leaves its later cells as ClearCells left them; texts beyond
        // the last column are dropped.
        for (int c = 1; c < columns && c - 1 < row.size(); ++c)
            m_grid->SetItemText(i + 1, c, row.at(c - 1));
    }
    m_grid->AutoSizeColumns(false);
    m_grid->SetModified(false);
    m_grid->UpdateLayout();
    m_grid->update();
}

void CListPage::FocusRow(int row, int col)
{
    if (!m_grid || row < 1 || row >= m_grid->GetRowCount())
        return;
    m_grid->SelectCell(row, col);
    m_grid->EnsureVisible(row, col);
    m_grid->setFocus();
    m_grid->update();
}

int CListPage::FocusDataRow() const
{
    if (!m_grid)
        return -1;
    const int row = m_grid->GetFocusCell().row;
    // A row with an empty identifier is not a data row, so a focus on a spare row gives -1.
    if (row < 1 || row >= m_grid->GetRowCount() || m_grid->GetItemText(row, 1).isEmpty())
        return -1;
    return row;
}

bool CListPage::AskName(uint32_t promptId, QString& name)
{
    return ShowLineInputDialog(0, promptId, name, this);
}
