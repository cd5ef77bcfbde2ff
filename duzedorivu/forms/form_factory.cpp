/*
 * Maps an item type to the question form that edits it, and a tab number to the logic or global
 * form. Each call creates a new form for the given database, parented as asked.
 */
#include "duzedorivu/forms/form_factory.h"

#include "duzedorivu/forms/form_free_text.h"
#include "duzedorivu/forms/form_gap_text.h"
#include "duzedorivu/forms/form_global.h"
#include "duzedorivu/forms/form_image_sel.h"
#include "duzedorivu/forms/form_logic.h"
#include "duzedorivu/forms/form_match.h"
#include "duzedorivu/forms/form_matrix.h"
#include "duzedorivu/forms/form_select.h"
#include "model/questions/item_qa.h"

CFormQA* CreateQuestionForm(uint32_t type, CDatabaseQA* database, QWidget* parent)
{
    switch (type) {
    case CItemQA::SingleChoice:
        return new CFormSingleSel(database, parent);
    case CItemQA::MultiChoice:
        return new CFormMultiSel(database, parent);
    case CItemQA::GapText:
        return new CFormGapText(database, parent);
    case CItemQA::ComboBox:
        // The ComboBox type is edited with the match form.
        return new CFormMatch(database, parent);
    case CItemQA::FreeText:
        return new CFormFreeText(database, parent);
    case CItemQA::ImageSwitch:
        return new CFormImageSel(database, parent);
    case CItemQA::Matrix:
        return new CFormMatrix(database, parent);
    // Any type without a case here yields null rather than a form, and callers must handle that.
    default:
        return nullptr;
    }
}

CFormQA* CreateTabForm(int tab, CDatabaseQA* database, QWidget* parent)
{
    switch (tab) {
    // Tab 3 is the logic form and tab 4 the global form; every other tab number gives null.
    case 3:
        return new CFormLogic(database, parent);
    case 4:
        return new CFormGlobal(database, parent);
    default:
        return nullptr;
    }
}
