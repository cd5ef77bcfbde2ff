/*
 * Binds the Position page to a CCssStyle record: a position list, a z-index list and six length
 * controls each offering auto.
 */
#include "editor/css/ui/css_position_ppg.h"

#include "editor/css/css_style.h"
#include "editor/css/ui/css_edit_ids.h"

#include "ui_css_position_ppg.h"

using namespace Qt::Literals::StringLiterals;

CCssPositionPPg::CCssPositionPPg(CCssStyle* style, QWidget* parent)
    : CCssPropertyPage(IDD_CSS_POSITION, style, parent)
    , m_ui(std::make_unique<Ui::CssPositionPPg>())
{
    m_ui->setupUi(this);
}

CCssPositionPPg::~CCssPositionPPg() = default;

bool CCssPositionPPg::OnInitDialog()
{
    FillList(451, u";absolute;fixed;relative;static"_s);
    // z-index offers only auto; exchanged as editable, it keeps any other value as edit text when
    // its combo box is editable.
    FillList(452, u";auto"_s);
    // DoDataExchange pairs controls 901 to 906 with width, height, top, right, bottom and left, in
    // that order.
    for (uint32_t id = 901; id <= 906; ++id)
        ConfigureLength(id, u"auto;(value)"_s);
    CCssPropertyPage::OnInitDialog();
    return true;
}

bool CCssPositionPPg::DoDataExchange(bool save)
{
    CCssStyle& s = *Style();
    ExchangeList(save, 451, s.position);
    ExchangeEditableList(save, 452, s.zIndex);
    ExchangeLength(save, 901, s.width);
    ExchangeLength(save, 902, s.height);
    ExchangeLength(save, 903, s.top);
    ExchangeLength(save, 904, s.right);
    ExchangeLength(save, 905, s.bottom);
    ExchangeLength(save, 906, s.left);
    return true;
}
