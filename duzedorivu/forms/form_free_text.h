#pragma once

// The free-text form: the question, the master solution and the size of
// the answer field.

#include "duzedorivu/forms/form_qa.h"

class QLineEdit;

class CFormFreeText : public CFormQA
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3509;
    static constexpr uint32_t kSolutionLabel = 103;
    static constexpr uint32_t kSolutionEdit = 153;
    static constexpr uint32_t kFieldSize = 157;
    static constexpr uint32_t kOptionsGroup = 602;

    explicit CFormFreeText(CDatabaseQA* database, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    CEditQA* GetSolutionEdit() const { return m_solution; }
    QLineEdit* GetFieldSizeEdit() const { return m_fieldSize; }

protected:
    // The field size must be a whole number (message 61712) and not
    // negative (61714).
    bool ValidateControls() override;
    void ExchangeItem(bool saving, CItemQA& item) override;

private:
    CEditQA* m_solution = nullptr;
    QLineEdit* m_fieldSize = nullptr;
    int m_fieldSizeValue = 5;
};
