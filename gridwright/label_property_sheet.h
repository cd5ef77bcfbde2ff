#pragma once

// A label's property sheet, titled "Properties": the label page and the
// font page without a colour, on the label the chart hands over to edit.

#include "gridwright/label_ppg.h"
#include "gridwright/properties_sheet.h"
#include "gridwright/px_font_prop_page.h"

#include <memory>

class CFontEnumerator;
class CLabel;

class CLabelPropertySheet : public CPropertiesSheet
{
    Q_OBJECT
public:
    // `enumerator` lists the font page's families (null: the font database's).
    CLabelPropertySheet(CLabel& label, QWidget* parent = nullptr, std::shared_ptr<CFontEnumerator> enumerator = {});

    // Runs the sheet; on OK the label holds the pages' values. Whether OK
    // closed it.
    bool Edit();

    CLabelPPg& LabelPage() { return m_labelPage; }
    CPXFontPropPage& FontPage() { return m_fontPage; }

private:
    CLabel& m_label;
    CLabelPPg m_labelPage;
    CPXFontPropPage m_fontPage;
};
