#pragma once

// The Logic tab: the selected question's scoring conditions, in evaluation
// order, and its own feedback texts. Editing the conditions by hand ends
// their automatic generation.

#include "duzedorivu/forms/form_qa.h"

#include <functional>

class CExpandableGrid;

class CFormLogic : public CFormQA
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3510;
    static constexpr uint32_t kConditionsLabel = 1001;
    static constexpr uint32_t kConditionsPlaceholder = 1002;
    static constexpr uint32_t kFeedbackLabel = 1003;
    static constexpr uint32_t kFeedbackPlaceholder = 1004;
    // "The logic has been changed. The automatic creation ... deactivated."
    static constexpr uint32_t kLogicChanged = 304;

    explicit CFormLogic(CDatabaseQA* database, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    // Only the score change (604): the conditions follow the new score when
    // they are generated, and the form shows them.
    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;

    CExpandableGrid* GetConditionsGrid() const { return m_conditions; }
    CExpandableGrid* GetFeedbackGrid() const { return m_feedback; }
    // Called after a save ended the automatic logic, so that what shows the
    // item's properties shows it anew.
    void SetLogicClearedHandler(std::function<void()> handler) { m_logicCleared = std::move(handler); }

protected:
    bool DoDataExchange(bool saving) override;

private:
    CExpandableGrid* m_conditions = nullptr;
    CExpandableGrid* m_feedback = nullptr;
    std::function<void()> m_logicCleared;
};
