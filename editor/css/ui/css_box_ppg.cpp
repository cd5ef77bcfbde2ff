/*
 * Binds the Box page's padding and margin to the CCssStyle record as two side groups, each an
 * "Apply to all" check over four length controls. The groups are registered at construction, and
 * DoDataExchange reads or writes the checks and the eight values.
 */
#include "editor/css/ui/css_box_ppg.h"

#include "editor/css/css_style.h"
#include "editor/css/ui/css_edit_ids.h"

#include "ui_css_box_ppg.h"

namespace {
// Each row holds the check id, the four side control ids, the flag member and the array member.
const CCssPropertyPage::SideGroup kGroups[] = {
    {301, {901, 902, 903, 904}, &CCssStyle::samePadding, &CCssStyle::padding},
    {302, {905, 906, 907, 908}, &CCssStyle::sameMargin, &CCssStyle::margin},
};
} // namespace

using namespace Qt::Literals::StringLiterals;

CCssBoxPPg::CCssBoxPPg(CCssStyle* style, QWidget* parent)
    : CCssPropertyPage(IDD_CSS_BOX, style, parent)
    , m_ui(std::make_unique<Ui::CssBoxPPg>())
{
    m_ui->setupUi(this);
    UseSideGroups(kGroups);
}

CCssBoxPPg::~CCssBoxPPg() = default;

bool CCssBoxPPg::OnInitDialog()
{
    for (uint32_t id = 901; id <= 908; ++id)
        ConfigureLength(id, QString());
    CCssPropertyPage::OnInitDialog();
    return true;
}

bool CCssBoxPPg::DoDataExchange(bool save)
{
    CCssStyle& s = *Style();
    ExchangeCheck(save, 301, s.samePadding);
    for (uint32_t i = 0; i < 4; ++i)
        ExchangeLengthRange(save, 901 + i, s.padding[i], 0, 1000);
    ExchangeCheck(save, 302, s.sameMargin);
    // Margins share padding's 0 to 1000 range.
    for (uint32_t i = 0; i < 4; ++i)
        ExchangeLengthRange(save, 905 + i, s.margin[i], 0, 1000);
    // Side enabling is refreshed only on loading, once both checks are known.
    if (!save)
        EnableSides();
    return true;
}
