#pragma once

// The selection form: fields with a label, each offering the same list of
// entries, one of which is right for it. Column 1 holds the labels, column 2
// the number of each label's right entry, column 3 the entries.

#include "duzedorivu/forms/form_qa.h"

class CExpandableGrid;

class CFormMatch : public CFormQA
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3505;
    static constexpr uint32_t kOptionsLabel = 103;
    static constexpr uint32_t kOptionsGroup = 602;
    static constexpr uint32_t kFieldRelated = 302;
    static constexpr uint32_t kGridPlaceholder = 401;

    explicit CFormMatch(CDatabaseQA* database, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    CExpandableGrid* GetGrid() const { return m_grid; }

protected:
    void ExchangeItem(bool saving, CItemQA& item) override;

private:
    CExpandableGrid* m_grid = nullptr;
};
