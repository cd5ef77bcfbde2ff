/*
 * Base for each page. The constructor makes the caption strip: a bold font, colours from the
 * widget palette, the icon from the bitmap resource named by the title ID, and a height scaled to
 * the screen. OnInitialUpdate builds the layout only once, as a vertical root with the
 * fixed-height caption first and then whatever the page adds in AddPageLayout. OnUpdate catches
 * the reload hint and refreshes the controls from the data; every other hint goes to the base
 * view.
 */
#include "classwarden/form_view_wc.h"

#include "classwarden/core/classwarden_ids.h"
#include "classwarden/the_doc.h"
#include "controls/dialogs/icon_caption.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"

#include <QPalette>
#include <QPixmap>
#include <QScreen>

namespace {
// Scales a 96-dpi size to the widget's logical dpi: at 120 dpi, 30 becomes qRound(37.5) = 38. A
// non-positive dpi leaves the size unscaled.
int scaled(const QWidget& widget, int pixels)
{
    const qreal dpi = widget.logicalDpiY();
    return dpi > 0 ? qRound(pixels * dpi / 96.0) : pixels;
}
} // namespace

CFormViewWC::CFormViewWC(uint32_t templateId, uint32_t titleId, QWidget* parent)
    : CLayoutFormView(templateId, QString(), parent)
    , m_titleId(titleId)
    , m_caption(new CIconCaption(this))
{
    // The caption carries the object name for ID 601, the same ID the layout adds in
    // OnInitialUpdate.
    m_caption->setObjectName(CDialog::ObjectNameOf(kCaptionId));
    // "Arial" where the system has it, else the closest sans-serif face.
    m_captionFont = QFont(QStringLiteral("Arial"));
    m_captionFont.setStyleHint(QFont::SansSerif);
    m_captionFont.setPixelSize(scaled(*this, kCaptionFontSize));
    m_captionFont.setWeight(QFont::Bold);
    // The caption holds a pointer to this member font, not a copy, so the font must stay alive as
    // long as the caption.
    m_caption->m_pFont = &m_captionFont;
    const QPalette& palette = this->palette();
    m_caption->m_crFace = palette.color(QPalette::Button);
    m_caption->m_crGradientLeft = palette.color(QPalette::Base);
    m_caption->m_crGradientRight = palette.color(QPalette::Button);
    m_caption->m_crText = palette.color(QPalette::WindowText);
    m_caption->m_crBorder = palette.color(QPalette::Button);
    m_caption->m_icon = PageIcon(titleId);
    m_caption->m_bIconAtRight = false;
    m_caption->setText(LoadResourceString(titleId));
    m_caption->setFixedHeight(scaled(*this, kCaptionHeight));
}

CFormViewWC::~CFormViewWC() = default;

QIcon CFormViewWC::PageIcon(uint32_t titleId)
{
    // The bitmap is looked up under the title ID written in decimal; if it is missing or cannot be
    // decoded, the result is a null icon.
    if (const auto bytes = Resources::ResourceLookup::current().custom(QString::number(titleId),
                                                                        Resources::Type::Bitmap)) {
        QPixmap pixmap;
        if (pixmap.loadFromData(*bytes))
            return QIcon(pixmap);
    }
    return {};
}

CTheDoc* CFormViewWC::GetTheDoc() const
{
    return dynamic_cast<CTheDoc*>(GetDocument());
}

void CFormViewWC::AddPageLayout(Layout::Pane&)
{
}

void CFormViewWC::OnInitialUpdate()
{
    // The flag stops a second initial update from building the layout again; the base
    // OnInitialUpdate still runs every time.
    if (!m_layoutDone) {
        auto root = CreateRoot(Layout::Vertical, 4);
        root->AddItem(kCaptionId, Layout::FixedHeight);
        AddPageLayout(*root);
        m_layoutDone = true;
        RecalcLayout();
    }
    CLayoutFormView::OnInitialUpdate();
}

void CFormViewWC::OnUpdate(CView* sender, long hint, CObject* hintObject)
{
    // Reload only pushes the data into the controls and stops here; the base view never sees this
    // hint.
    if (hint == Classwarden::kHintReload) {
        UpdateData(false);
        return;
    }
    CLayoutFormView::OnUpdate(sender, hint, hintObject);
}
