#pragma once

// What the three grid pages (courses, exams, users) share: the grid made in
// place of control 401 from a layout resource with its column titles, filling
// the page under the caption; the rows moved between the grid and the
// document's lists; the lists shown read-only when they live in the
// database; and the one-line name prompt.

#include "classwarden/core/list_rows.h"
#include "classwarden/form_view_wc.h"
#include "controls/grid/grid_notifier.h"

class CExpandableGrid;

class CListPage : public CFormViewWC, public IGridNotifier
{
    Q_OBJECT
public:
    static constexpr uint32_t kGridId = 401;

    CListPage(uint32_t templateId, uint32_t titleId, uint32_t layoutId, uint32_t columnTitlesId, QWidget* parent);
    ~CListPage() override;

    CExpandableGrid* GetGrid() const { return m_grid; }
    void OnInitialUpdate() override;

    // Whether the page may change the lists (not when they live in the database).
    bool CanEdit() const;

    // IGridNotifier: every accepted edit marks the document modified.
    void OnContentChanged() override;

protected:
    void AddPageLayout(Layout::Pane& root) override;
    // After the grid was made.
    virtual void OnGridCreated() {}

    // The data rows as rows of five texts (grid row i + 1 is row i).
    QList<ListRows::Row> GridRows() const;
    // Fills the grid: the editable cells emptied, rows added so that `spare`
    // empty rows follow the list when it fills the grid, the rows written,
    // the columns sized.
    void FillGrid(const QList<ListRows::Row>& rows, int spare);
    // The focus on the identifier of data row `row`, shown.
    void FocusRow(int row, int col = 1);
    // The focus row when it is a data row with an identifier; -1 otherwise.
    int FocusDataRow() const;
    QString CellText(int row, int col) const;

    // Asks a name with the one-line input dialog; false on Cancel.
    bool AskName(uint32_t promptId, QString& name);
    void SetModified();

private:
    uint32_t m_layoutId;
    uint32_t m_columnTitlesId;
    CExpandableGrid* m_grid = nullptr;
};
