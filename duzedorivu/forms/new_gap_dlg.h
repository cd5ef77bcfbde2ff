#pragma once

// The gap dialog ("Gap Text"): how one gap of a gap text is checked, a text
// to compare, a number with or without tolerance, a range of numbers or a
// list of words, and how wide its field is. It writes one row of the gap
// grid.

#include "duzedorivu/forms/form_rules.h"
#include "platform/classlib/dialog.h"

class CExpandableGrid;
class CGridView;

class CNewGapDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3512;
    // Controls.
    static constexpr uint32_t kText = 151;
    static constexpr uint32_t kValue = 152;
    static constexpr uint32_t kRangeStart = 153;
    static constexpr uint32_t kRangeEnd = 154;
    static constexpr uint32_t kFieldWidth = 155;
    static constexpr uint32_t kTolerance = 156;
    static constexpr uint32_t kIgnoreCase = 301;
    static constexpr uint32_t kToleranceOn = 302;
    static constexpr uint32_t kFirstKind = 351; // 351 to 354
    static constexpr uint32_t kStartOperator = 451;
    static constexpr uint32_t kEndOperator = 452;
    static constexpr uint32_t kWordGrid = 401;

    explicit CNewGapDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // A kind button: the controls show the members again, enabled by kind.
    void OnKind(int kind);
    void OnTolerance();

    // Writes the gap with placeholder number `row` into that row of the gap
    // grid: text, field width and type keyword.
    void WriteGapRow(CGridView& grid, int row) const;

    CExpandableGrid* GetWordGrid() const { return m_words; }

    CGapValues m_values;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CExpandableGrid* m_words = nullptr;
};
