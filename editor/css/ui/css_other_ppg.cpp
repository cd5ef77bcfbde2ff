/*
 * Binds the Other page's two text edits to the record's filter and behavior fields; with no lists
 * to fill, its OnInitDialog only runs the base class's.
 */
#include "editor/css/ui/css_other_ppg.h"

#include "editor/css/css_style.h"
#include "editor/css/ui/css_edit_ids.h"

#include "ui_css_other_ppg.h"

using namespace Qt::Literals::StringLiterals;

CCssOtherPPg::CCssOtherPPg(CCssStyle* style, QWidget* parent)
    : CCssPropertyPage(IDD_CSS_OTHER, style, parent)
    , m_ui(std::make_unique<Ui::CssOtherPPg>())
{
    m_ui->setupUi(this);
}

CCssOtherPPg::~CCssOtherPPg() = default;

bool CCssOtherPPg::OnInitDialog()
{
    CCssPropertyPage::OnInitDialog();
    return true;
}

bool CCssOtherPPg::DoDataExchange(bool save)
{
    CCssStyle& s = *Style();
    ExchangeText(save, 151, s.filter);
    ExchangeText(save, 152, s.behavior);
    return true;
}
