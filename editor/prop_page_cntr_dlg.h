#pragma once

// ActiveX Properties (3697) of an object element: the element's Attributes
// and Events pages, and the Parameter page when a control object gives no
// property pages of its own. Nothing here can run a control, so no control
// object exists: the bag stays empty and only Attributes and Events show.
// The pages change nothing until the owner calls ApplyChanges after OK.

#include "controls/dialogs/multi_page_dlg.h"
#include "editor/html_properties_ppg.h"
#include "editor/htmltools/property_bag.h"
#include "editor/property_bag_ppg.h"
#include "platform/html/html_dom.h"

#include <cstdint>

inline constexpr uint32_t IDD_ACTIVEX_PROPERTIES = 3697;
inline constexpr uint32_t IDS_PARAMETER_PAGE = 910;

class CPropPageCntrDlg : public CMultiPageTabDlg
{
    Q_OBJECT
public:
    CPropPageCntrDlg(const HtmlElement& object, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    // Whether the Parameter page is among the pages (only for a control
    // object without property pages of its own).
    bool ShowsParameterPage() const { return m_showParameterPage; }
    const CPropertyBag& GetBag() const { return m_bag; }

    // Whether a row of Attributes or Events was changed, and the changes
    // written to the element.
    bool HasChanges() const;
    void ApplyChanges();

private:
    HtmlElement m_object;
    CPropertyBag m_bag;
    CHtmlPropertiesPPg m_attributes;
    CHtmlPropertiesPPg m_events;
    CPropertyBagPPg m_parameters;
    bool m_showParameterPage = false;
    bool m_pagesAdded = false;
};
