/*
 * Builds the free-text form and moves a CFreeTextQA item's model answer and answer-field height in
 * and out of it. The constructor places the widgets, and OnInitialUpdate registers the edits and
 * lays them out once. ValidateControls parses the field size into m_fieldSizeValue, and
 * ExchangeItem saves whatever value was last accepted there.
 */
#include "duzedorivu/forms/form_free_text.h"

#include "duzedorivu/forms/edit_qa.h"

#include "framework/widgets/data_exchange.h"
#include "model/questions/free_text_qa.h"
#include "platform/classlib/dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <climits>

CFormFreeText::CFormFreeText(CDatabaseQA* database, QWidget* parent) : CFormQA(kDialog, database, parent)
{
    resize(500, 350);
    CreateTextControls();
    auto* label = new QLabel(this);
    label->setObjectName(CDialog::ObjectNameOf(kSolutionLabel));
    label->setGeometry(5, 108, 490, 22);
    m_solution = new CEditQA(this);
    m_solution->setObjectName(CDialog::ObjectNameOf(kSolutionEdit));
    m_solution->setGeometry(5, 132, 490, 160);
    label->setBuddy(m_solution);
    CreateOptionGroup(kOptionsGroup, QRect(5, 296, 490, 48), {});
    // The field size and the check box follow the group box, so they move with it.
    auto* sizeLabel = new QLabel(this);
    sizeLabel->setObjectName(CDialog::ObjectNameOf(0xFFFF));
    sizeLabel->setGeometry(15, 318, 90, 20);
    m_fieldSize = new QLineEdit(this);
    m_fieldSize->setObjectName(CDialog::ObjectNameOf(kFieldSize));
    m_fieldSize->setGeometry(105, 316, 50, 22);
    sizeLabel->setBuddy(m_fieldSize);
    auto* autoLogic = new QCheckBox(this);
    autoLogic->setObjectName(CDialog::ObjectNameOf(kAutoLogic));
    autoLogic->setGeometry(180, 318, 300, 20);
    // The check box is not part of the data exchange; a click only runs OnAutoLogic.
    connect(autoLogic, &QCheckBox::clicked, this, [this] { OnAutoLogic(); });
}

void CFormFreeText::OnInitialUpdate()
{
    // The edits are registered and the layout items added only on the first call; later calls go
    // straight to the base class's initial update.
    if (!m_initialised) {
        SubclassTextEdits();
        RegisterTextEdit(*m_solution);
        LayoutTextBlock(30);
        GetLayoutRoot()->AddItem(kSolutionLabel, Layout::FixedHeight);
        GetLayoutRoot()->AddItem(kSolutionEdit, Layout::Flexible);
        LayoutGroupRow(kOptionsGroup);
        RecalcLayout();
        m_initialised = true;
    }
    CFormQA::OnInitialUpdate();
}

bool CFormFreeText::ValidateControls()
{
    // Parsing works on a copy, so text that fails leaves the last accepted value in
    // m_fieldSizeValue. The lower bound 0 rejects negative sizes.
    int size = m_fieldSizeValue;
    if (!DDX_TextInt(m_fieldSize, true, size) || !DDV_MinMaxInt(true, size, 0, INT_MAX, m_fieldSize))
        return false;
    m_fieldSizeValue = size;
    return true;
}

void CFormFreeText::ExchangeItem(bool saving, CItemQA& item)
{
    // An item of another type is left untouched.
    auto* freeText = dynamic_cast<CFreeTextQA*>(&item);
    if (!freeText)
        return;
    if (!saving) {
        m_solution->setPlainText(freeText->modelAnswer);
        m_solution->SetModify(false);
        // height is unsigned and is clamped to fit the int field, so 4294967295 shows as
        // 2147483647.
        m_fieldSizeValue = int(std::min<uint32_t>(freeText->height, INT_MAX));
        DDX_TextInt(m_fieldSize, false, m_fieldSizeValue);
        return;
    }
    freeText->modelAnswer = m_solution->toPlainText();
    // The saved value has passed the 0 lower bound, so the cast back to unsigned keeps it
    // unchanged.
    freeText->height = uint32_t(m_fieldSizeValue);
}
