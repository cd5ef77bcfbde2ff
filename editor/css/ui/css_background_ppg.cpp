/*
 * Binds the Background page's controls to the background fields of the shared CCssStyle record.
 * OnInitDialog configures the two position length controls and the two lists and hooks up
 * browsing, then hands over to the base class. DoDataExchange moves each field to or from its
 * control, the direction set by save.
 */
#include "editor/css/ui/css_background_ppg.h"

#include "editor/css/css_style.h"
#include "editor/css/ui/css_edit_ids.h"

#include "ui_css_background_ppg.h"

using namespace Qt::Literals::StringLiterals;

CCssBackgroundPPg::CCssBackgroundPPg(CCssStyle* style, QWidget* parent)
    : CCssPropertyPage(IDD_CSS_BACKGROUND, style, parent)
    , m_ui(std::make_unique<Ui::CssBackgroundPPg>())
{
    m_ui->setupUi(this);
}

CCssBackgroundPPg::~CCssBackgroundPPg() = default;

bool CCssBackgroundPPg::OnInitDialog()
{
    // Each leading ";" gives the list an empty first entry.
    ConfigureLength(902, u"left;center;right;(value)"_s);
    ConfigureLength(903, u"top;center;bottom;(value)"_s);
    FillList(451, u";repeat;no-repeat;repeat-x;repeat-y"_s);
    FillList(452, u";fixed;scroll"_s);
    // 151 is also the control that ExchangeUrl ties to backgroundImage.
    ConnectBrowse(151);
    CCssPropertyPage::OnInitDialog();
    return true;
}

bool CCssBackgroundPPg::DoDataExchange(bool save)
{
    CCssStyle& s = *Style();
    ExchangeColor(save, 901, s.backgroundColor);
    ExchangeUrl(save, 151, s.backgroundImage);
    ExchangeList(save, 451, s.backgroundRepeat);
    ExchangeList(save, 452, s.backgroundAttachment);
    ExchangeLength(save, 902, s.backgroundPositionX);
    ExchangeLength(save, 903, s.backgroundPositionY);
    return true;
}
