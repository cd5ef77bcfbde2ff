/*
 * The Text page has five length controls and two drop-down lists. Their keywords and entries are
 * set before the base init's first load. DoDataExchange then exchanges them field by field in a
 * fixed order.
 */
#include "editor/css/ui/css_text_ppg.h"

#include "editor/css/css_style.h"
#include "editor/css/ui/css_edit_ids.h"

#include "ui_css_text_ppg.h"

using namespace Qt::Literals::StringLiterals;

CCssTextPPg::CCssTextPPg(CCssStyle* style, QWidget* parent)
    : CCssPropertyPage(IDD_CSS_TEXT, style, parent)
    , m_ui(std::make_unique<Ui::CssTextPPg>())
{
    m_ui->setupUi(this);
}

CCssTextPPg::~CCssTextPPg() = default;

bool CCssTextPPg::OnInitDialog()
{
    ConfigureLength(901, u"normal;(value)"_s);
    ConfigureLength(902, u"baseline;bottom;middle;sub;super;text-bottom;text-top;top;(value)"_s);
    // The indent control gets no keywords, so it offers lengths only.
    ConfigureLength(903, QString());
    ConfigureLength(904, u"normal;(value)"_s);
    ConfigureLength(905, u"normal;(value)"_s);
    // The leading ';' gives an empty first entry, so an unset field selects that entry instead of
    // adding an extra one.
    FillList(451, u";center;justify;left;right"_s);
    FillList(452, u";normal;nowrap;pre;pre-line;pre-wrap"_s);
    CCssPropertyPage::OnInitDialog();
    return true;
}

bool CCssTextPPg::DoDataExchange(bool save)
{
    CCssStyle& s = *Style();
    ExchangeLength(save, 901, s.lineHeight);
    ExchangeLength(save, 902, s.verticalAlign);
    ExchangeList(save, 451, s.textAlign);
    ExchangeLength(save, 903, s.textIndent);
    ExchangeList(save, 452, s.whiteSpace);
    ExchangeLength(save, 904, s.wordSpacing);
    ExchangeLength(save, 905, s.letterSpacing);
    return true;
}
