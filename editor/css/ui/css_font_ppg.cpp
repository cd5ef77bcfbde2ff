/*
 * Binds the Font page's controls to a CCssStyle record. OnInitDialog fills the keyword lists, the
 * size control and the font families, then runs the base class. DoDataExchange moves each field in
 * or out through the base page's helpers, with save choosing the direction.
 */
#include "editor/css/ui/css_font_ppg.h"

#include "editor/css/css_style.h"
#include "editor/css/ui/css_edit_ids.h"
#include "controls/widgets/font_combo_box.h"

#include "ui_css_font_ppg.h"

using namespace Qt::Literals::StringLiterals;

CCssFontPPg::CCssFontPPg(CCssStyle* style, QWidget* parent)
    : CCssPropertyPage(IDD_CSS_FONT, style, parent)
    , m_ui(std::make_unique<Ui::CssFontPPg>())
{
    m_ui->setupUi(this);
}

CCssFontPPg::~CCssFontPPg() = default;

bool CCssFontPPg::OnInitDialog()
{
    // The weight list is exchanged as editable, so when its combo box is editable a weight missing
    // from these entries shows as edit text instead of being appended.
    FillList(452, u";normal;bold;lighter;bolder;100;200;300;600;900"_s);
    FillList(453, u";normal;italic;oblique"_s);
    FillList(454, u";normal;small-caps"_s);
    FillList(455, u";none;capitalize;lowercase;uppercase"_s);
    ConfigureLength(901, u"xx-small;x-small;small;medium;large;x-large;xx-large;smaller;larger;(value)"_s);
    // The families are listed before the first exchange, so that it finds them.
    if (auto* fonts = Item<CFontComboBox>(451))
        fonts->EnumerateFonts(kDefaultCharSet);
    CCssPropertyPage::OnInitDialog();
    return true;
}

bool CCssFontPPg::DoDataExchange(bool save)
{
    CCssStyle& s = *Style();
    ExchangeEditableList(save, 451, s.fontFamily);
    ExchangeList(save, 453, s.fontStyle);
    ExchangeList(save, 454, s.fontVariant);
    ExchangeLength(save, 901, s.fontSize);
    ExchangeEditableList(save, 452, s.fontWeight);
    ExchangeList(save, 455, s.textTransform);
    ExchangeColor(save, 902, s.color);
    // The decoration flags are plain booleans copied straight to and from their check boxes; a
    // check box missing from the form leaves its flag untouched.
    ExchangeCheck(save, 301, s.underline);
    ExchangeCheck(save, 302, s.overline);
    ExchangeCheck(save, 303, s.lineThrough);
    ExchangeCheck(save, 304, s.blink);
    ExchangeCheck(save, 305, s.noDecoration);
    return true;
}
