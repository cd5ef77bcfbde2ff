#pragma once

// The choice forms: the answers of a question as grid rows, each with its
// right-answer mark, and buttons to add, delete, move answers and put a
// picture into one.

#include "duzedorivu/forms/form_qa.h"

class CButtonGroup;
class CExpandableGrid;

class CFormSelect : public CFormQA
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3503;
    static constexpr uint32_t kGridPlaceholder = 401;
    static constexpr uint32_t kOptionsLabel = 601;
    static constexpr uint32_t kOptionsGroup = 602;
    // Commands of the button group.
    static constexpr CommandId kNew = 202;
    static constexpr CommandId kDelete = 203;
    static constexpr CommandId kUp = 204;
    static constexpr CommandId kDown = 205;
    static constexpr CommandId kInsertImage = 206;
    // The picture filter of Insert image.
    static constexpr uint32_t kPictureFilter = 344;

    CFormSelect(uint32_t dialogId, uint32_t gridTemplate, CDatabaseQA* database, QWidget* parent = nullptr);

    void OnInitialUpdate() override;

    CExpandableGrid* GetGrid() const { return m_grid; }
    CButtonGroup* GetButtonGroup() const { return m_buttons; }

    // New at the focus row: the answers from there on move down one row.
    void OnNew();
    void OnDelete();
    void OnMove(bool up);
    void OnInsertImage();

protected:
    void ExchangeItem(bool saving, CItemQA& item) override;
    // Saves and loads again, so rows follow the item's list; the focus stays
    // on the row given.
    void Reload(int focusRow);

    CExpandableGrid* m_grid = nullptr;
    CButtonGroup* m_buttons = nullptr;
    uint32_t m_gridTemplate;
    // New works from this row on (rows above it are settings), moving the
    // columns up to this one (-1: all).
    int m_firstAnswerRow = 1;
    int m_lastMarkColumn = 2;
};

// Single choice: one right answer, radio buttons.
class CFormSingleSel : public CFormSelect
{
    Q_OBJECT
public:
    explicit CFormSingleSel(CDatabaseQA* database, QWidget* parent = nullptr);
};

// Multiple choice: any number of right answers, check boxes.
class CFormMultiSel : public CFormSelect
{
    Q_OBJECT
public:
    explicit CFormMultiSel(CDatabaseQA* database, QWidget* parent = nullptr);
};
