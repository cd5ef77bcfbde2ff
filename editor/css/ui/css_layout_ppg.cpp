/*
 * Binds the Layout page's controls to a CCssStyle record. It fills its keyword lists and the four
 * clip length controls, then calls the base class, and DoDataExchange pairs each control with its
 * field.
 */
#include "editor/css/ui/css_layout_ppg.h"

#include "editor/css/css_style.h"
#include "editor/css/ui/css_edit_ids.h"

#include "ui_css_layout_ppg.h"

using namespace Qt::Literals::StringLiterals;

CCssLayoutPPg::CCssLayoutPPg(CCssStyle* style, QWidget* parent)
    : CCssPropertyPage(IDD_CSS_LAYOUT, style, parent)
    , m_ui(std::make_unique<Ui::CssLayoutPPg>())
{
    m_ui->setupUi(this);
}

CCssLayoutPPg::~CCssLayoutPPg() = default;

bool CCssLayoutPPg::OnInitDialog()
{
    FillList(451, u";collapse;hidden;visible"_s);
    FillList(452, u";inline;inline-block;inline-table;list-item;none;run-in;table;table-caption;table-cell;table-column;"
             u"table-column-group;table-footer-group;table-header-group;table-row;table-row-group"_s);
    FillList(453, u";left;none;right"_s);
    FillList(454, u";both;left;none;right"_s);
    // Cursor is exchanged as editable, so when its combo box is editable a cursor outside these
    // keywords is kept as edit text rather than added as an extra entry.
    FillList(455, u";all-scroll;auto;col-resize;crosshair;default;hand;help;move;no-drop;not-allowed;pointer;progress;"
             u"row-resize;text;url(uri);vertical-text;wait;n-resize;ne-resize;nw-resize;s-resize;se-resize;sw-resize;"
             u"e-resize;w-resize"_s);
    FillList(456, u";auto;hidden;scroll;visible"_s);
    FillList(457, u";always;auto;left;right"_s);
    FillList(458, u";always;auto;left;right"_s);
    // Controls 901 to 904 are paired with clip[0] to clip[3] in the same order by DoDataExchange.
    for (uint32_t id = 901; id <= 904; ++id)
        ConfigureLength(id, u"auto;(value)"_s);
    CCssPropertyPage::OnInitDialog();
    return true;
}

bool CCssLayoutPPg::DoDataExchange(bool save)
{
    CCssStyle& s = *Style();
    ExchangeList(save, 451, s.visibility);
    ExchangeList(save, 452, s.display);
    ExchangeList(save, 453, s.styleFloat);
    ExchangeList(save, 454, s.clear);
    ExchangeEditableList(save, 455, s.cursor);
    ExchangeList(save, 456, s.overflow);
    for (uint32_t i = 0; i < 4; ++i)
        ExchangeLength(save, 901 + i, s.clip[i]);
    ExchangeList(save, 457, s.pageBreakBefore);
    ExchangeList(save, 458, s.pageBreakAfter);
    return true;
}
