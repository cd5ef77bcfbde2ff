#include "duzedorivu/forms/form_factory.h"

#include "duzedorivu/forms/form_select.h"
#include "model/questions/item_qa.h"

CFormQA* CreateQuestionForm(uint32_t type, CDatabaseQA* database, QWidget* parent)
{
    switch (type) {
    case CItemQA::SingleChoice:
        return new CFormSingleSel(database, parent);
    case CItemQA::MultiChoice:
        return new CFormMultiSel(database, parent);
    default:
        return nullptr;
    }
}

CFormQA* CreateTabForm(int, CDatabaseQA*, QWidget*)
{
    return nullptr;
}
