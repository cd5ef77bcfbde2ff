/*
 * Builds the ActiveX properties dialog from the element's Attributes and Events pages, plus the
 * Parameter page over the dialog's own bag when it is enabled. It then reports whether their grids
 * hold changes and writes those changes to the element.
 */
#include "editor/prop_page_cntr_dlg.h"

#include "editor/html_property_grid.h"

CPropPageCntrDlg::CPropPageCntrDlg(const HtmlElement& object, QWidget* parent)
    : CMultiPageTabDlg(IDD_ACTIVEX_PROPERTIES, parent)
    , m_object(object)
    , m_attributes(object, true)
    , m_events(object, false)
    , m_parameters(&m_bag)
{
}

bool CPropPageCntrDlg::OnInitDialog()
{
    // Pages are added on the first init only, so a repeated OnInitDialog does not add them twice.
    if (!m_pagesAdded) {
        m_pagesAdded = true;
        // A control's own property pages would come first; without a
        // control object there are none, and no Parameter page either.
        AddPage(&m_attributes, m_attributes.GetTitleId());
        AddPage(&m_events, m_events.GetTitleId());
        if (m_showParameterPage)
            AddPage(&m_parameters, IDS_PARAMETER_PAGE);
    }
    return CMultiPageTabDlg::OnInitDialog();
}

bool CPropPageCntrDlg::HasChanges() const
{
    // A page whose grid does not exist yet counts as unchanged; the Parameter page is never asked.
    for (const CHtmlPropertiesPPg* page : {&m_attributes, &m_events}) {
        if (page->GetGrid() && page->GetGrid()->HasChanges())
            return true;
    }
    return false;
}

void CPropPageCntrDlg::ApplyChanges()
{
    for (CHtmlPropertiesPPg* page : {&m_attributes, &m_events}) {
        if (page->GetGrid())
            page->GetGrid()->ApplyChanges();
    }
}
