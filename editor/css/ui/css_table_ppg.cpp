/*
 * The Table page fills both lists with a leading empty entry before the base init does the first
 * load. It then exchanges two record fields as editable lists.
 */
#include "editor/css/ui/css_table_ppg.h"

#include "editor/css/css_style.h"
#include "editor/css/ui/css_edit_ids.h"

#include "ui_css_table_ppg.h"

using namespace Qt::Literals::StringLiterals;

CCssTablePPg::CCssTablePPg(CCssStyle* style, QWidget* parent)
    : CCssPropertyPage(IDD_CSS_TABLE, style, parent)
    , m_ui(std::make_unique<Ui::CssTablePPg>())
{
    m_ui->setupUi(this);
}

CCssTablePPg::~CCssTablePPg() = default;

bool CCssTablePPg::OnInitDialog()
{
    FillList(451, u";auto;fixed"_s);
    FillList(452, u";separate;collapse"_s);
    // Filling comes first because loading selects among the entries.
    CCssPropertyPage::OnInitDialog();
    return true;
}

bool CCssTablePPg::DoDataExchange(bool save)
{
    CCssStyle& s = *Style();
    ExchangeEditableList(save, 451, s.tableLayout);
    ExchangeEditableList(save, 452, s.borderCollapse);
    return true;
}
