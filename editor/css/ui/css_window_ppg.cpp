/*
 * The Window page has eight colour controls, 901 to 908, each exchanging one scrollbar colour
 * field of the record. It has no lists or lengths to prepare, so its initialisation is only the
 * base class's first load.
 */
#include "editor/css/ui/css_window_ppg.h"

#include "editor/css/css_style.h"
#include "editor/css/ui/css_edit_ids.h"

#include "ui_css_window_ppg.h"

using namespace Qt::Literals::StringLiterals;

CCssWindowPPg::CCssWindowPPg(CCssStyle* style, QWidget* parent)
    : CCssPropertyPage(IDD_CSS_WINDOW, style, parent)
    , m_ui(std::make_unique<Ui::CssWindowPPg>())
{
    m_ui->setupUi(this);
}

CCssWindowPPg::~CCssWindowPPg() = default;

bool CCssWindowPPg::OnInitDialog()
{
    CCssPropertyPage::OnInitDialog();
    return true;
}

bool CCssWindowPPg::DoDataExchange(bool save)
{
    // The record is dereferenced, so the page needs a non-null record.
    CCssStyle& s = *Style();
    ExchangeColor(save, 901, s.scrollbarBaseColor);
    ExchangeColor(save, 902, s.scrollbar3dLightColor);
    ExchangeColor(save, 903, s.scrollbarArrowColor);
    ExchangeColor(save, 904, s.scrollbarDarkShadowColor);
    ExchangeColor(save, 905, s.scrollbarFaceColor);
    ExchangeColor(save, 906, s.scrollbarHighlightColor);
    ExchangeColor(save, 907, s.scrollbarShadowColor);
    ExchangeColor(save, 908, s.scrollbarTrackColor);
    return true;
}
