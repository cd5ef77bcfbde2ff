/*
 * Draws a tree model as a custom-painted scroll area with optional images, check boxes and hover
 * highlighting. CTouchTreeModel owns the items, the row metrics and the scroll state, and this
 * widget turns that state into Qt scroll bars, paint calls and input callbacks. Initialize or
 * SetImageStrip must run before the first useful paint so that fonts, line height and indent are
 * known. Truncated row texts get either a CPopupText (when m_bGuidescope is set) or a CTitleTip,
 * and m_tipItem records which row the tip belongs to.
 */
#include "reporter/touchtree/touch_tree_view.h"

#include "controls/base/title_tip.h"
#include "framework/core/display_metrics.h"
#include "framework/graphics/log_font.h"
#include "framework/core/touch_mode.h"
#include "framework/graphics/memory_dc.h"
#include "framework/widgets/setting_change_event.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

// Scales a 96-dpi length to the given dpi, rounding half up: 3 at 144 dpi gives (432 + 48) / 96 =
// 5, and 8 at 120 dpi gives 1008 / 96 = 10.
int scaled(int value, int dpi)
{
    return (value * dpi + 48) / 96;
}

} // namespace

CTouchTreeView::CTouchTreeView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::StyledPanel);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The margin is recorded before any images exist, so later SetMetrics calls can pass it
    // through unchanged with GetMargin().
    const int margin = scaled(3, CDisplayMetrics::Get().GetHorizontalDpi());
    SetMetrics(GetLineHeight(), GetIndent(), 0, margin);
    // Setting a scroll bar's range or value from syncScrollBars also emits valueChanged; m_syncing
    // stops that echo from being fed back into the model as a user scroll.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_syncing && OnVScroll(TSB_THUMBTRACK, value))
            hideTip();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_syncing && OnHScroll(TSB_THUMBTRACK, value))
            hideTip();
    });
}

// Items are released before the two tip windows, which are owned here because they were created
// with new in Initialize.
CTouchTreeView::~CTouchTreeView()
{
    DeleteAllItems();
    delete m_popup;
    delete m_titleTip;
}

// The control id only names the widget, so 42 gives the object name "id42". A null parent reports
// the failure to the user and leaves the tree unparented.
bool CTouchTreeView::CreateTree(QWidget* parent, uint32_t controlId)
{
    if (!parent) {
        AfxMessageBox(IDS_CREATE_FAILED);
        return false;
    }
    setParent(parent);
    setObjectName(QStringLiteral("id%1").arg(controlId));
    show();
    return true;
}

// Any old images are dropped first, so a null or zero-height strip leaves the tree with none.
void CTouchTreeView::SetImageStrip(const QPixmap& strip, const QColor& mask)
{
    m_images.clear();
    if (strip.isNull() || strip.height() <= 0)
        return;
    const int size = strip.height();
    QImage source = strip.toImage().convertToFormat(QImage::Format_ARGB32);
    // Only RGB is compared and alpha is ignored. Matching pixels become 0, which is fully
    // transparent in ARGB32.
    const QRgb key = mask.rgb() & 0x00FFFFFF;
    for (int y = 0; y < source.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            if ((line[x] & 0x00FFFFFF) == key)
                line[x] = 0;
        }
    }
    // The strip is cut into square images of its height. A 100x16 strip gives 6 images, and the 4
    // leftover columns are ignored.
    for (int i = 0; i < source.width() / size; ++i)
        m_images.push_back(QPixmap::fromImage(source.copy(i * size, 0, size, size)));
    // Records the image size so that measure and DrawItem lay rows out around it.
    SetMetrics(GetLineHeight(), GetIndent(), size, GetMargin());
}

// A bitmapId of 0 keeps the current images and metrics and only re-measures. This is how setting
// changes re-run it.
void CTouchTreeView::Initialize(uint32_t bitmapId, const QColor& mask)
{
    if (bitmapId != 0) {
        m_images.clear();
        QPixmap strip;
        if (const auto bytes = Resources::ResourceLookup::current().custom(QString::number(bitmapId),
                                                                         Resources::Type::Bitmap))
            strip.loadFromData(*bytes);
        // If m_bGuidescope is set and the resource is missing or fails to load, the image size
        // becomes 2, so rows still reserve a small gap.
        if (!strip.isNull())
            SetImageStrip(strip, mask);
        else if (m_bGuidescope)
            SetMetrics(GetLineHeight(), GetIndent(), 2, GetMargin());
    }
    // Each tip window is created at most once, and which kind depends on m_bGuidescope at the
    // first call.
    if (m_bGuidescope && !m_popup) {
        m_popup = new CPopupText;
        m_popup->SetNotifier(this);
        m_popup->SetTextFormat(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    } else if (!m_bGuidescope && !m_titleTip) {
        m_titleTip = new CTitleTip;
        m_titleTip->Create(viewport(), this);
    }
    measure();
    UpdateScrollBar(true);
}

// Derives indent and line height from the system font, the image size and touch mode. Example
// outside touch mode: a 16-pixel font at 96 dpi gives 16 + 8 = 24-pixel rows, and 16-pixel images
// give an 18-pixel indent.
void CTouchTreeView::measure()
{
    m_normalFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    m_boldFont = m_normalFont;
    m_boldFont.setBold(true);
    const int fontHeight = QFontMetrics(m_normalFont).height();
    const int imageSize = GetImageSize();
    const CDisplayMetrics& metrics = CDisplayMetrics::Get();
    int indent;
    int lineHeight;
    if (CTouchMode::IsOn()) {
        indent = imageSize / 2;
        // In touch mode the row is never shorter than the font, whatever the touch item height
        // says.
        lineHeight = std::max(metrics.GetTouchItemHeight(fontHeight), fontHeight);
    } else {
        indent = imageSize + 2;
        lineHeight = fontHeight + scaled(8, metrics.GetHorizontalDpi());
    }
    SetMetrics(lineHeight, indent, imageSize, GetMargin());
    if (m_bCheckBoxes) {
        QStyleOptionButton option;
        option.initFrom(this);
        // The check box size comes from the current style, so it follows the platform's indicator
        // size rather than a fixed number.
        SetCheckBoxSize(style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this),
                        style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this));
    }
    // One wheel or arrow step scrolls one unit of the model's vertical position.
    verticalScrollBar()->setSingleStep(1);
}

// Copies the model's scroll state into both Qt scroll bars. Page steps are clamped to at least 1,
// because a zero page step would be invalid.
void CTouchTreeView::syncScrollBars()
{
    m_syncing = true;
    const CTouchScrollState& v = GetVScroll();
    QScrollBar* vbar = verticalScrollBar();
    vbar->setRange(v.minimum, v.MaxPosition());
    vbar->setPageStep(std::max(v.page, 1));
    vbar->setValue(v.position);
    const CTouchScrollState& h = GetHScroll();
    QScrollBar* hbar = horizontalScrollBar();
    hbar->setRange(h.minimum, h.MaxPosition());
    hbar->setPageStep(std::max(h.page, 1));
    // A horizontal arrow step moves by one indent level.
    hbar->setSingleStep(std::max(GetIndent(), 1));
    hbar->setValue(h.position);
    m_syncing = false;
}

void CTouchTreeView::InvalidateAll(bool)
{
    syncScrollBars();
    viewport()->update();
}

// Adds one pixel to the height because DrawItem fills the highlight to row.height() + 1. A
// negative top skips the repaint.
void CTouchTreeView::InvalidateRow(int index)
{
    const int top = RowTop(index);
    if (top >= 0)
        viewport()->update(QRect(0, top, viewport()->width(), GetLineHeight() + 1));
}

int CTouchTreeView::TextWidth(const CTouchTreeItem& item) const
{
    return QFontMetrics((item.m_flags & TTI_BOLD) ? m_boldFont : m_normalFont).horizontalAdvance(item.m_text);
}

// Image index rule: a parent uses the next image when expanded and a leaf uses it when selected.
// For example, image 4 is drawn as 5 for an expanded parent.
int CTouchTreeView::DrawItem(QPainter& painter, const CTouchTreeItem& item, QRect& row, bool selected, bool hot)
{
    const QPalette& colours = palette();
    int image = item.m_image;
    if ((item.m_flags & TTI_HASCHILDREN) ? (item.m_flags & TTI_EXPANDED) != 0 : selected)
        ++image;
    QColor textColour = colours.color(QPalette::Text);
    if (selected || hot) {
        // The fill starts at x 0 rather than at the indent, so the highlight spans the whole row
        // including the scrolled-away part.
        painter.fillRect(QRect(0, row.top(), row.right() + 1, row.height() + 1), colours.color(QPalette::Highlight));
        textColour = colours.color(QPalette::HighlightedText);
    }
    // Example layout with indent 18, level 2, 16-pixel images and margin 3: the image sits at 39
    // and the text or check box starts at 36 + 16 + 6 = 58.
    int left = GetIndent() * item.m_level;
    if (item.m_flags & TTI_DOTTEDLINE) {
        QPen pen(QColor(0, 0, 200), 2, Qt::DotLine);
        painter.setPen(pen);
        painter.drawLine(left, row.top() + 1, row.right(), row.top() + 1);
        painter.setPen(Qt::NoPen);
    }
    const int size = GetImageSize();
    if (!m_images.isEmpty() && image >= 0 && image < m_images.size())
        painter.drawPixmap(left + GetMargin(), row.top() + (GetLineHeight() - size) / 2, m_images[image]);
    left += size + 2 * GetMargin();
    if (m_bCheckBoxes) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state = QStyle::State_Enabled | ((item.m_flags & TTI_CHECKED) ? QStyle::State_On : QStyle::State_Off);
        if (hot)
            option.state |= QStyle::State_MouseOver;
        // Centres the check box vertically but never lets it touch the row's top edge.
        const int top = std::max(row.top() + 1, row.top() + (GetLineHeight() - GetCheckBoxHeight()) / 2);
        option.rect = QRect(left, top, GetCheckBoxWidth(), GetCheckBoxHeight());
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
        left += GetCheckBoxWidth() + 4;
    }
    painter.setPen(textColour);
    const QRect textRect(left, row.top(), std::max(row.right() + 1 - left, 0), row.height());
    // The text is elided with an ellipsis to the space left, so long labels never overflow the
    // row. The full text is shown by the tip.
    const QString text = painter.fontMetrics().elidedText(item.m_text, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    row.translate(0, GetLineHeight());
    return GetLineHeight();
}

// Paints through a back buffer. The painter is shifted left by the horizontal scroll, and rows are
// widened by the same amount so that they still reach the right edge.
void CTouchTreeView::paintEvent(QPaintEvent*)
{
    QPainter target(viewport());
    CBackBufferDC dc(&target, viewport()->rect());
    dc.FillBackground(palette().color(QPalette::Base));
    const int scroll = GetHScroll().position;
    dc.translate(-scroll, 0);
    dc.setFont(m_normalFont);
    // Hover highlighting is suppressed while the cursor is blank.
    const bool showHot = m_bHoverHighlight && viewport()->cursor().shape() != Qt::BlankCursor;
    QRect row(0, 0, viewport()->width() + scroll, GetLineHeight());
    const int bottom = viewport()->height();
    // Starts from the model's first shown row if it exists and walks visible rows. Items without
    // TTI_SHOWN are skipped without advancing the row rectangle.
    for (int i = GetItem(GetFirstShownItem()) ? GetFirstShownItem() : -1; i >= 0; i = GetNextVisibleItem(i)) {
        const CTouchTreeItem& item = *GetItem(i);
        if (!(item.m_flags & TTI_SHOWN))
            continue;
        dc.setFont((item.m_flags & TTI_BOLD) ? m_boldFont : m_normalFont);
        DrawItem(dc, item, row, i == GetSelection(), showHot && i == GetHotItem());
        // DrawItem has already moved row down, so the loop stops once the next row would start
        // below the viewport.
        if (row.top() > bottom)
            break;
    }
}

void CTouchTreeView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Hands the viewport size to the model for its page and scroll limits.
    SetClientSize(viewport()->width(), viewport()->height());
    // The scroll bar is not updated while the image size is zero and no images are loaded.
    if (GetImageSize() != 0 || !m_images.isEmpty())
        UpdateScrollBar(true);
}

// Cancels whichever tip kind exists and forgets its row, so the next hover offers a fresh tip.
void CTouchTreeView::hideTip()
{
    if (m_popup)
        m_popup->Cancel();
    if (m_titleTip)
        m_titleTip->Hide();
    m_tipItem = -1;
}

bool CTouchTreeView::tipVisible() const
{
    return (m_popup && m_popup->isVisible()) || (m_titleTip && m_titleTip->isVisible());
}

// The tip is aligned with where the text starts, computed from the indent, image size, optional
// check box and current horizontal scroll.
void CTouchTreeView::offerTip(int index)
{
    const CTouchTreeItem* item = GetItem(index);
    if (!item)
        return;
    const int top = RowTop(index);
    QRect text(0, top, viewport()->width(), GetLineHeight());
    text.setLeft(GetIndent() * item->m_level + GetImageSize() + 4 + (m_bCheckBoxes ? GetCheckBoxWidth() + GetIndent() : 0)
                 - GetHScroll().position);
    if (m_titleTip) {
        const QRect row(0, top, viewport()->width(), GetLineHeight());
        const WinApi::LOGFONT font = QFontToLogFont((item->m_flags & TTI_BOLD) ? m_boldFont : m_normalFont);
        // The title tip receives the full row plus the text rectangle and font, and it is shown
        // for every row offered.
        m_titleTip->Show(item->m_text, text, &row, &font);
        m_tipItem = index;
        return;
    }
    if (!m_popup)
        return;
    // The popup is cancelled first and is only shown again when the text is wider than its visible
    // space.
    m_popup->Cancel();
    if (TextWidth(*item) <= text.width())
        return;
    const QFont& font = (item->m_flags & TTI_BOLD) ? m_boldFont : m_normalFont;
    // The popup is at least 4 pixels wider than the text and never narrower than the visible text
    // area. With m_bGuidescope set it sits one pixel higher.
    const int width = std::max(TextWidth(*item) + 4, text.width());
    const QPoint at = viewport()->mapToGlobal(QPoint(text.left(), m_bGuidescope ? top - 1 : top));
    m_popup->CreatePopup(at, viewport());
    m_popup->setFont(font);
    m_popup->SetText(item->m_text);
    m_popup->resize(width, GetLineHeight());
    m_popup->SetHotRect(QRect());
    // The popup appears after a 500 ms delay.
    m_popup->ShowDelayed(500);
    m_tipItem = index;
}

// Tip policy depends on the mode. With hover highlighting, every change of hot row offers a tip.
// Otherwise only the selected row offers one, and moving to another row hides it. Leaving all rows
// clears the hot row and the tip.
void CTouchTreeView::mouseMoveEvent(QMouseEvent* event)
{
    int index = -1;
    const QPoint pos = viewport()->mapFrom(this, event->position().toPoint());
    HitTest(pos.x(), pos.y(), &index);
    if (index < 0) {
        SetHotItem(-1);
        hideTip();
    } else if (m_bHoverHighlight) {
        if (index != GetHotItem()) {
            SetHotItem(index);
            offerTip(index);
        }
    } else if (index == GetSelection()) {
        if (m_tipItem != index)
            offerTip(index);
    } else if (m_tipItem >= 0) {
        hideTip();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

// Called when the popup closes; clearing m_tipItem lets the same row offer it again.
void CTouchTreeView::OnPopupHidden()
{
    m_tipItem = -1;
}

bool CTouchTreeView::viewportEvent(QEvent* event)
{
    // While a tip is visible, leaving the viewport keeps the hot row highlighted.
    if (event->type() == QEvent::Leave && !tipVisible()) {
        SetHotItem(-1);
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Records whether the left press landed on an item. The release only taps if it did, so a drag
// that starts on empty space does nothing.
void CTouchTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        int index = -1;
        const QPoint pos = viewport()->mapFrom(this, event->position().toPoint());
        HitTest(pos.x(), pos.y(), &index);
        m_buttonDown = index >= 0;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void CTouchTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_buttonDown) {
        const QPoint pos = viewport()->mapFrom(this, event->position().toPoint());
        // The tap uses the release position, which may be a different row from the one pressed.
        Tap(pos.x(), pos.y());
        m_buttonDown = false;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CTouchTreeView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    const bool control = event->modifiers() & Qt::ControlModifier;
    // OnWheel runs later from the event loop rather than inside the wheel event. The event is
    // accepted so the scroll area does not scroll by itself.
    QMetaObject::invokeMethod(this, [this, delta, control] { OnWheel(delta, control); }, Qt::QueuedConnection);
    event->accept();
}

void CTouchTreeView::keyPressEvent(QKeyEvent* event)
{
    // Only with m_bGuidescope set are keys translated to the model's TK_ codes. Otherwise the
    // scroll area's default handling applies.
    if (!m_bGuidescope) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Tab:
        focusNextChild();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        if (QWidget* parent = parentWidget()) {
            // A copy is posted because postEvent takes ownership of the event, while the original
            // belongs to the caller and is destroyed once this handler returns.
            auto* copy = new QKeyEvent(event->type(), event->key(), event->modifiers(), event->text());
            QCoreApplication::postEvent(parent, copy);
        }
        return;
    case Qt::Key_Space: OnKey(TK_SPACE); return;
    case Qt::Key_PageUp: OnKey(TK_PAGEUP); return;
    case Qt::Key_PageDown: OnKey(TK_PAGEDOWN); return;
    case Qt::Key_End: OnKey(TK_END); return;
    case Qt::Key_Home: OnKey(TK_HOME); return;
    case Qt::Key_Up: OnKey(TK_UP); return;
    case Qt::Key_Down: OnKey(TK_DOWN); return;
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void CTouchTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    ContextMenu(event->globalPos().x(), event->globalPos().y());
}

// A touch-related setting change re-runs Initialize(0), which keeps the images but re-measures
// fonts and rows.
bool CTouchTreeView::event(QEvent* event)
{
    if (event->type() == CSettingChangeEvent::eventType()
        && IsTouchSettingChange(static_cast<CSettingChangeEvent*>(event)->section())) {
        Initialize(0);
        return true;
    }
    // Tab is caught here because QWidget::event would otherwise use it for focus traversal before
    // keyPressEvent is called.
    if (event->type() == QEvent::KeyPress && m_bGuidescope && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::event(event);
}

// Content is never pixel-scrolled. paintEvent redraws everything from the model's positions.
void CTouchTreeView::scrollContentsBy(int, int)
{
    viewport()->update();
}

// ---- CTouchTreeControl

CTouchTreeControl::CTouchTreeControl(QWidget* parent)
    : CTouchTreeView(parent)
{
}

// Takes keyboard focus before the press is handled, so the tap's key handling goes to this tree.
void CTouchTreeControl::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    CTouchTreeView::mousePressEvent(event);
}
