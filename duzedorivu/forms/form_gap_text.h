#pragma once

// The gap-text form: the text with its numbered placeholders {1}, {2} ...
// and the grid of gaps, row n defining the gap of {n}. New defines a gap
// for the selected text in the gap dialog; Edit changes the focus row's gap.

#include "duzedorivu/forms/form_qa.h"

#include <QStringList>

class CButtonGroup;
class CExpandableGrid;
class CNewGapDlg;

class CFormGapText : public CFormQA
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3504;
    static constexpr uint32_t kTextLabel = 601;
    static constexpr uint32_t kGapsLabel = 602;
    static constexpr uint32_t kOptionsGroup = 603;
    static constexpr uint32_t kGapTextEdit = 153;
    static constexpr uint32_t kFieldRelated = 302;
    static constexpr uint32_t kGridPlaceholder = 401;
    static constexpr CommandId kNewGap = 202;
    static constexpr CommandId kEditGap = 203;

    explicit CFormGapText(CDatabaseQA* database, QWidget* parent = nullptr);

    void OnInitialUpdate() override;

    CExpandableGrid* GetGrid() const { return m_grid; }
    CEditQA* GetGapTextEdit() const { return m_gapText; }
    CButtonGroup* GetNewButton() const { return m_newButton; }
    CButtonGroup* GetEditButton() const { return m_editButton; }
    const QStringList& GetTypeKeywords() const { return m_keywords; }
    // The index of the row's keyword, 0 for one the list does not know.
    int FindTypeIndex(int row) const;

    void OnNewGap();
    void OnEditGap();

protected:
    void ExchangeItem(bool saving, CItemQA& item) override;

private:
    CExpandableGrid* m_grid = nullptr;
    QStringList m_keywords;
    CButtonGroup* m_newButton = nullptr;
    CButtonGroup* m_editButton = nullptr;
    CEditQA* m_gapText = nullptr;
    // A gap of an unknown type stopped the last load: the grid does not
    // hold all gaps, so saving keeps the item's gaps as they are.
    bool m_incompleteLoad = false;
};
