/*
 * Binds the Border page's controls to the width, style and colour arrays of the CCssStyle record.
 * Each group pairs an "Apply to all" check with four side controls, and the constructor registers
 * the groups with the base page. DoDataExchange reads or writes the three checks and the twelve
 * side values.
 */
#include "editor/css/ui/css_border_ppg.h"

#include "editor/css/css_style.h"
#include "editor/css/ui/css_edit_ids.h"

#include "ui_css_border_ppg.h"

namespace {
// Each row holds the check id, its four side control ids, the flag member and the four-entry array
// member it governs.
const CCssPropertyPage::SideGroup kGroups[] = {
    {301, {901, 902, 903, 904}, &CCssStyle::sameBorderWidth, &CCssStyle::borderWidth},
    {302, {451, 452, 453, 454}, &CCssStyle::sameBorderStyle, &CCssStyle::borderStyle},
    {303, {905, 906, 907, 908}, &CCssStyle::sameBorderColor, &CCssStyle::borderColor},
};
} // namespace

using namespace Qt::Literals::StringLiterals;

CCssBorderPPg::CCssBorderPPg(CCssStyle* style, QWidget* parent)
    : CCssPropertyPage(IDD_CSS_BORDER, style, parent)
    , m_ui(std::make_unique<Ui::CssBorderPPg>())
{
    m_ui->setupUi(this);
    UseSideGroups(kGroups);
}

CCssBorderPPg::~CCssBorderPPg() = default;

bool CCssBorderPPg::OnInitDialog()
{
    // The four style lists all get the same choices, the first one empty.
    for (uint32_t id = 451; id <= 454; ++id)
        FillList(id, u";none;dotted;double;groove;hidden;inset;outset;ridge;solid"_s);
    for (uint32_t id = 901; id <= 904; ++id)
        ConfigureLength(id, QString());
    CCssPropertyPage::OnInitDialog();
    return true;
}

bool CCssBorderPPg::DoDataExchange(bool save)
{
    CCssStyle& s = *Style();
    ExchangeCheck(save, 301, s.sameBorderWidth);
    for (uint32_t i = 0; i < 4; ++i)
        ExchangeLengthRange(save, 901 + i, s.borderWidth[i], 0, 1000);
    ExchangeCheck(save, 302, s.sameBorderStyle);
    for (uint32_t i = 0; i < 4; ++i)
        ExchangeList(save, 451 + i, s.borderStyle[i]);
    ExchangeCheck(save, 303, s.sameBorderColor);
    for (uint32_t i = 0; i < 4; ++i)
        ExchangeColor(save, 905 + i, s.borderColor[i]);
    // EnableSides runs only on loading, after all three checks have been read.
    if (!save)
        EnableSides();
    return true;
}
