/*
 * Binds the List page to a CCssStyle record: a marker-picture edit with a browse button, and the
 * type and position lists.
 */
#include "editor/css/ui/css_list_ppg.h"

#include "editor/css/css_style.h"
#include "editor/css/ui/css_edit_ids.h"

#include "ui_css_list_ppg.h"

using namespace Qt::Literals::StringLiterals;

CCssListPPg::CCssListPPg(CCssStyle* style, QWidget* parent)
    : CCssPropertyPage(IDD_CSS_LIST, style, parent)
    , m_ui(std::make_unique<Ui::CssListPPg>())
{
    m_ui->setupUi(this);
}

CCssListPPg::~CCssListPPg() = default;

bool CCssListPPg::OnInitDialog()
{
    FillList(451, u";disc;circle;square;decimal;lower-roman;upper-roman;lower-alpha;upper-alpha;none"_s);
    FillList(452, u";inside;outside"_s);
    // The browse button opens the picture browse in the folder of the record's basePath, before
    // the base class's first exchange.
    ConnectBrowse(151);
    CCssPropertyPage::OnInitDialog();
    return true;
}

bool CCssListPPg::DoDataExchange(bool save)
{
    CCssStyle& s = *Style();
    ExchangeUrl(save, 151, s.listStyleImage);
    ExchangeList(save, 451, s.listStyleType);
    ExchangeList(save, 452, s.listStylePosition);
    return true;
}
