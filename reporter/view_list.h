#pragma once

// Ziveraro's statistics grid: the table of the item chosen in the content
// tree (groups, a group's members, courses or exams, one user's contents,
// one content's users), or, in rating mode, the users of the current user's
// group grouped by grade for the current content. The numbers come from
// CResultTableBuilder; this view makes the cells and keeps the current user
// and content in step with the row that has the focus.

#include "controls/grid/grid_view.h"
#include "reporter/core/result_table.h"

class CTheDoc;
struct TreeSelection;

class CViewList : public CGridView
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 45;
    static constexpr int kHeaderHeight = 34;
    static constexpr int kImageColumnWidth = 80;

    explicit CViewList(bool ratingMode, QWidget* parent = nullptr);

    CTheDoc* GetTheDoc() const;
    bool IsRatingMode() const { return m_ratingMode; }

    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;
    // The table of the tree item (kind, data, parent's data); a rating view
    // builds the rating instead.
    void Build(const TreeSelection& selection);
    void BuildRating();

    // Row commands: the focus moves one data row on or back.
    bool CanMoveRow(bool next) const;
    void MoveRow(bool next);
    // File, Export: the table as separated text.
    void OnFileExport();

    CGridCell* CreateCell(int row, int col, int typeCode) override;
    int CompareCells(int col, const CGridCell* cell1, const CGridCell* cell2) const override;
    void OnFocusCellChanged(int row, int col) override;

private:
    void startTable();
    void fill(const ResultTable& table);
    void finishTable(bool selectFirst);

    bool m_ratingMode;
    bool m_sortAscending = true;
    int m_sortColumn = 0;
};
