/*
 * Builds a two-page sheet on one label: the label page and a font page on the label's font. Edit
 * copies the font page's result into the label only when the sheet closes with OK.
 */
#include "gridwright/label_property_sheet.h"

#include "controls/widgets/font_combo_box.h"
#include "gridwright/dialog_caption.h"
#include "gridwright/model/chart_label.h"
#include "platform/classlib/message_box.h"

CLabelPropertySheet::CLabelPropertySheet(CLabel& label, QWidget* parent, std::shared_ptr<CFontEnumerator> enumerator)
    : CPropertiesSheet(parent)
    , m_label(label)
    , m_labelPage(label)
    , m_fontPage(label.m_font, false, nullptr, std::move(enumerator))
{
    AddPage(&m_labelPage, DialogCaption(CLabelPPg::IDD));
    AddPage(&m_fontPage, DialogCaption(CPXFontPropPage::IDD));
}

bool CLabelPropertySheet::Edit()
{
    if (DoModal() != IDOK)
        return false;
    m_label.m_font = m_fontPage.GetLogFont();
    return true;
}
