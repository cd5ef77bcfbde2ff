/*
 * Runs the style builder over a style record that its property pages edit, with an element combo
 * and a page selector. The combo lists the element and its ancestors; choosing one reloads the
 * record from that element and refreshes every page. OK and Create Style both save every page into
 * the record through UpdateData before closing. The create path also keeps the chosen class name
 * and template flag and switches the mode. The index of the page shown at close goes into a
 * file-wide variable that the next OnInitDialog reads to pick its start page.
 */
#include "editor/css/ui/style_builder_dlg.h"

#include "editor/css/css_style_loader.h"
#include "editor/css/ui/css_property_pages.h"
#include "editor/css/ui/css_selector_dlg.h"
#include "editor/css/ui/css_edit_ids.h"
#include "editor/css/ui/page_selector.h"
#include "editor/design/ui/page_dialog_data.h"

#include "controls/base/task_button.h"
#include "controls/dialogs/icon_caption.h"
#include "platform/classlib/control_class.h"
#include "platform/classlib/message_box.h"

#include "ui_style_builder_dlg.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;

namespace {
// Shared by all dialog instances and kept between openings: the destructor and SetRememberedPage
// write it, and OnInitDialog reads it.
int s_rememberedPage = 0;
} // namespace

CStyleBuilderDlg::CStyleBuilderDlg(const HtmlElement& element, CCssStyleLoader* style, QWidget* parent)
    : CMultiPageBaseDlg(IDD_STYLE_BUILDER, parent)
    , m_ui(std::make_unique<Ui::StyleBuilderDlg>())
    , m_style(style)
    , m_current(element)
{
    m_ui->setupUi(this);
    m_ui->elementLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->applyLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->id1->SetMenuId(IDR_STYLE_BUILDER_OK);
    m_ui->id1->SetDefault(true);
    connect(m_ui->id1, &QAbstractButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_ui->id451, &QComboBox::currentIndexChanged, this, [this] { OnElementChanged(); });
    // The OK button's menu: "Assign" is OK itself.
    OnCommand(IDOK, [this] { OnOK(); });
    OnCommand(ID_CREATE_STYLE, [this] { OnCreateStyle(); });
    AddCssPropertyPages(*this, m_style);
}

CStyleBuilderDlg::~CStyleBuilderDlg()
{
    // A negative index, when no page is current, leaves the remembered page as it was.
    if (GetCurrentIndex() >= 0)
        s_rememberedPage = GetCurrentIndex();
}

int CStyleBuilderDlg::RememberedPage()
{
    return s_rememberedPage;
}

void CStyleBuilderDlg::SetRememberedPage(int index)
{
    s_rememberedPage = index;
}

bool CStyleBuilderDlg::OnInitDialog()
{
    FillComboFromResource(*this, 452, IDS_CSS_APPLY_TO);
    CMultiPageBaseDlg::OnInitDialog();

    // The page selector takes the list box's place.
    if (!m_selector) {
        // The guard keeps a second OnInitDialog from replacing again, since id401 no longer names
        // the placeholder after the first replacement.
        m_selector = new CPageSelector(this);
        m_selector->setObjectName(ObjectNameOf(401));
        ReplaceWidget(m_ui->id401, m_selector);
        // The placeholder is gone once ReplaceWidget has run, so the pointer is cleared and later
        // code cannot reach it.
        m_ui->id401 = nullptr;
        connect(m_selector, &CPageSelector::pageSelected, this, [this] { OnPageSelected(); });
    }
    CIconCaption* caption = m_ui->id901;
    caption->m_crGradientLeft = palette().color(QPalette::Base);
    caption->m_crGradientRight = palette().color(QPalette::Button);
    caption->m_crBorder = palette().color(QPalette::Dark);
    caption->m_crText = palette().color(QPalette::WindowText);
    // The selector row and the first page both start at the remembered index; after that,
    // OnPageShown keeps the row in step with the page shown.
    m_selector->Init(IDS_CSS_PAGE_NAMES, IDB_CSS_PAGES, s_rememberedPage);
    SetInitialPage(s_rememberedPage);

    // The element and its ancestors below HTML, outermost first, each
    // indented two spaces a level; the element itself is chosen.
    m_chain.clear();
    // Each step inserts at the front, so the walk upward yields outermost first; it also stops at
    // a null parent. For a P in BODY the items are "<BODY>" and "  <P>", and "  <P>" is chosen.
    for (HtmlElement element = m_current; element && element.tagName() != u"HTML"_s; element = element.parentElement())
        m_chain.insert(m_chain.begin(), element);
    {
        // Without the blocker, filling and selecting would fire OnElementChanged, which calls Load
        // and refreshes the pages in the middle of setup.
        const QSignalBlocker block(m_ui->id451);
        m_ui->id451->clear();
        for (size_t level = 0; level < m_chain.size(); ++level)
            m_ui->id451->addItem(QString(int(level) * 2, u' ') + u'<' + m_chain[level].tagName() + u'>');
        m_ui->id451->setCurrentIndex(m_ui->id451->count() - 1);
    }
    ShowStartPage();
    return true;
}

bool CStyleBuilderDlg::DoDataExchange(bool save)
{
    if (save) {
        // A combo with no selection reports -1, which is stored as 0, the element only.
        m_applyTo = std::max(0, m_ui->id452->currentIndex());
        // OK leaves with every page's values in the record.
        return UpdateAllPages(true);
    }
    m_ui->id452->setCurrentIndex(m_applyTo);
    return true;
}

void CStyleBuilderDlg::OnOK()
{
    // A page that refuses its values keeps the dialog open, and nothing is closed.
    if (UpdateData(true))
        CMultiPageBaseDlg::OnOK();
}

QRect CStyleBuilderDlg::GetPageRect()
{
    // The frame's place in the layout as it stands now.
    return m_ui->id902->geometry();
}

void CStyleBuilderDlg::OnPageShown(int entry)
{
    m_ui->id901->setText(GetPageInfo(entry).title);
    // The selector can still be null if a page is shown before OnInitDialog has created it.
    if (m_selector)
        m_selector->SetSelectedRow(entry);
}

void CStyleBuilderDlg::OnElementChanged()
{
    const int index = m_ui->id451->currentIndex();
    // A cleared combo reports -1; that index and any index past the chain are ignored.
    if (index < 0 || size_t(index) >= m_chain.size())
        return;
    m_current = m_chain[size_t(index)];
    // The pages show the chosen element's own style; edits not applied go.
    m_style->Load(m_current, m_style->basePath);
    UpdateAllPages(false);
}

void CStyleBuilderDlg::OnPageSelected()
{
    // With no selector, or no selected row, the index is -1 and the range check drops it;
    // selecting the page already shown also does nothing.
    const int index = m_selector ? m_selector->GetSelectedRow() : -1;
    if (index >= 0 && index < GetPageCount() && index != GetCurrentIndex())
        PostShowPage(index);
}

void CStyleBuilderDlg::OnCreateStyle()
{
    // The class name is asked for first; cancelling leaves the dialog open, in assign mode and
    // with the record untouched.
    CCssSelectorDlg selector(this);
    if (selector.DoModal() != IDOK)
        return;
    // A page that refuses its input keeps the dialog open in assign mode.
    if (!UpdateData(true))
        return;
    // These fields are set only after every page has accepted its input, so a refusal leaves
    // m_mode at AssignMode.
    m_className = selector.m_name;
    m_globalTemplate = selector.m_globalTemplate;
    m_mode = CreateStyleMode;
    CMultiPageBaseDlg::OnOK();
}
