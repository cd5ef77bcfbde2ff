#pragma once

// The matrix form: statements in rows, each put into one of two to six
// columns. Rows 1 and 2 of the grid hold the columns' widths and titles,
// the drop-down list the number of columns.

#include "duzedorivu/forms/form_select.h"

class QComboBox;

class CFormMatrix : public CFormSelect
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3506;
    static constexpr uint32_t kColumnCount = 451;
    // Grid rows of the column widths and titles; answers start below them.
    static constexpr int kWidthRow = 1;
    static constexpr int kTitleRow = 2;
    static constexpr int kFirstAnswerRow = 3;
    // Grid columns of the matrix columns 1 to 6.
    static constexpr int kFirstColumn = 2;
    static constexpr int kLastColumn = 7;

    explicit CFormMatrix(CDatabaseQA* database, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    QComboBox* GetColumnCountList() const { return m_columnCount; }

    // The number of columns chosen: the columns are shown and the form saved.
    void OnColumnCountChanged();

protected:
    void ExchangeItem(bool saving, CItemQA& item) override;

private:
    // Shows grid columns 2 to n + 1 as wide as column 2, hides the rest.
    void ShowColumns(int count);

    QComboBox* m_columnCount = nullptr;
    int m_columnWidth = 0;
    int m_loadedColumns = 0;
};
