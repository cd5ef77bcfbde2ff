/*
 * Draws up to kRows step names starting at m_first, and highlights every row from the top through
 * the hot row. The popup measures the texts to size itself and creates a new list for each run. It
 * then waits in a nested event loop until EndPopup quits it; list keys, list clicks, a press on
 * the popup or its hiding call EndPopup. When accepted, it returns the hot row plus one.
 */
#include "framework/widgets/undo_history_popup.h"

#include "framework/widgets/screen_metrics.h"
#include "platform/classlib/message_box.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace {

// The count put into a "%d" format as text: the format comes from the
// resources and is never given to printf.
QString WithCount(const QString& format, int count)
{
    // Only the first "%d" is replaced. A format without one comes back unchanged.
    QString text = format;
    const qsizetype at = text.indexOf(QLatin1String("%d"));
    if (at >= 0)
        text.replace(at, 2, QString::number(count));
    return text;
}

} // namespace

CUndoHistoryList::CUndoHistoryList(CUndoHistoryPopup* popup, const QStringList& names, int rowHeight)
    : QWidget(popup)
    , m_popup(popup)
    , m_names(names)
    , m_rowHeight(rowHeight)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without more names than rows there is no bar, but the range and page are still set, so the
    // keys scroll the same way.
    if (m_names.size() > kRows) {
        m_bar = new QScrollBar(Qt::Vertical, this);
        m_scroll = CScrollInfo(m_bar);
        // The positions run from 0 to the last name, with a page of kRows; the scroll info keeps
        // m_first within them.
        m_scroll.SetRange(0, int(m_names.size()) - 1, false);
        m_scroll.SetPage(kRows);
        connect(m_bar, &QScrollBar::actionTriggered, this, [this](int action) {
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: Scroll(SB_LINEDOWN); break;
            case QAbstractSlider::SliderSingleStepSub: Scroll(SB_LINEUP); break;
            case QAbstractSlider::SliderPageStepAdd: Scroll(SB_PAGEDOWN); break;
            case QAbstractSlider::SliderPageStepSub: Scroll(SB_PAGEUP); break;
            case QAbstractSlider::SliderMove: Scroll(SB_THUMBTRACK, m_bar->sliderPosition()); break;
            default: break;
            }
        });
    } else {
        m_scroll.SetRange(0, int(m_names.size()) - 1, false);
        m_scroll.SetPage(kRows, false);
    }
}

void CUndoHistoryList::Scroll(int code, int thumb)
{
    const int before = m_scroll.GetPos();
    if (!m_scroll.OnScroll(code, thumb))
        return;
    m_first = m_scroll.GetPos();
    // Scrolling up moves the hot row to the new first row, and scrolling down moves it to the last
    // visible row. For example, with 10 names a line down from 0 gives m_first 1 and a hot row of
    // min(1 + 5, 9) = 6.
    m_hotRow = m_first < before ? m_first : std::min<int>(m_first + kRows - 1, int(m_names.size()) - 1);
    update();
    m_popup->update();
}

void CUndoHistoryList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    const int textWidth = width() - (m_bar ? m_bar->width() : 0);
    // With a row height of 20, a hot row of 2 and a first row of 0, the top 60 pixels are filled.
    // A hot row scrolled above the view gives 0 or less, so nothing is filled.
    const int highlightBottom = (m_hotRow - m_first + 1) * m_rowHeight;
    if (highlightBottom > 0)
        painter.fillRect(QRect(0, 0, textWidth, highlightBottom), colours.color(QPalette::Highlight));
    for (int row = 0; row < kRows && m_first + row < m_names.size(); ++row) {
        const int index = m_first + row;
        painter.setPen(colours.color(index <= m_hotRow ? QPalette::HighlightedText : QPalette::Text));
        const QRect cell(2, row * m_rowHeight + 1, textWidth - 4, m_rowHeight - 2);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_names[index]);
    }
}

void CUndoHistoryList::mouseMoveEvent(QMouseEvent* event)
{
    // With a y of 45, a row height of 20 and a first row of 3, this gives row 2 + 3 = 5. Rows past
    // the last name are ignored.
    const int row = event->position().toPoint().y() / m_rowHeight + m_first;
    if (row >= 0 && row < m_names.size() && row != m_hotRow) {
        m_hotRow = row;
        // Both the list and the popup's status line are repainted at once, so the status count
        // follows the mouse without waiting.
        repaint();
        m_popup->repaint();
    }
}

void CUndoHistoryList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press only arms the release. A release whose press was not in the list is ignored.
    m_pressed = true;
    setFocus();
}

void CUndoHistoryList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        m_popup->EndPopup(true);
    }
}

void CUndoHistoryList::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: m_popup->EndPopup(true); break;
    case Qt::Key_Escape: m_popup->EndPopup(false); break;
    case Qt::Key_PageUp: Scroll(SB_PAGEUP); break;
    case Qt::Key_PageDown: Scroll(SB_PAGEDOWN); break;
    case Qt::Key_End: Scroll(SB_BOTTOM); break;
    case Qt::Key_Home: Scroll(SB_TOP); break;
    case Qt::Key_Up: Scroll(SB_LINEUP); break;
    case Qt::Key_Down: Scroll(SB_LINEDOWN); break;
    // Other keys go to the base handler and are not accepted here.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

CUndoHistoryPopup::CUndoHistoryPopup()
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CUndoHistoryPopup::~CUndoHistoryPopup() = default;

QString CUndoHistoryPopup::StatusText() const
{
    // A hot row of 0 uses the one-step string. Otherwise the next string gets the count, so a hot
    // row of 3 puts 4 into it.
    const int hot = m_list ? m_list->GetHotRow() : 0;
    if (hot == 0)
        return LoadResourceString(m_statusId);
    return WithCount(LoadResourceString(m_statusId + 1), hot + 1);
}

int CUndoHistoryPopup::TrackPopup(QPoint screenPoint, QWidget* parent, uint32_t statusFormatId)
{
    // With no steps, accepting would undo a step that does not exist.
    if (m_names.isEmpty() || m_loop)
        return 0;
    m_statusId = statusFormatId;
    m_result = false;

    const QFontMetrics metrics(QApplication::font());
    // The many-steps text with a four-digit count is measured, so the list is at least as wide as
    // the status line.
    const QString widest = WithCount(LoadResourceString(statusFormatId + 1), 8888);
    const int rowHeight = metrics.height() + 4;
    int width = metrics.horizontalAdvance(widest) + 4;
    for (const QString& name : std::as_const(m_names))
        width = std::max(width, metrics.horizontalAdvance(name) + 4);
    // The widest text plus 4, then room for a scroll bar and 6 more. The popup adds a 3-pixel
    // border around the list and below it, which gives the +6 and +9 in the resize.
    m_listWidth = width + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6;
    m_listHeight = CUndoHistoryList::kRows * rowHeight;
    m_statusHeight = rowHeight + 6;
    setFont(QApplication::font());
    resize(m_listWidth + 6, m_listHeight + m_statusHeight + 9);

    // Inside the work area of the screen of the point.
    QPoint at = screenPoint;
    const WinApi::RECT work = GetMonitorWorkArea(screenPoint);
    // Only the right edge is kept inside. For example, x 1900, width 200 and a right edge of 2000
    // move x to 1800.
    if (at.x() + this->width() > work.right)
        at.rx() -= at.x() + this->width() - work.right;
    move(at);

    // The owner's frame is brought up to date first; a popup never takes
    // the activation from it.
    if (parent && parent->window())
        parent->window()->update();
    // The list of an earlier run, if any, is replaced. m_list is a QPointer, so it is null once
    // the list is deleted.
    delete m_list;
    m_list = new CUndoHistoryList(this, m_names, rowHeight);
    m_list->setGeometry(3, 3, m_listWidth, m_listHeight - 1);
    if (QScrollBar* bar = m_list->GetScrollBar())
        bar->setGeometry(m_list->width() - bar->sizeHint().width(), 0, bar->sizeHint().width(), m_list->height());
    show();
    raise();
    m_list->setFocus();

    QEventLoop loop;
    m_loop = &loop;
    // The loop is entered only while the popup is still shown. A hide before m_loop was set called
    // EndPopup while it had nothing to quit.
    if (isVisible())
        loop.exec();
    m_loop = nullptr;
    // An accepted run with a hot row of 2 returns 3. The QPointer check covers a list deleted
    // during the run.
    const int steps = m_result && m_list ? m_list->GetHotRow() + 1 : 0;
    // The hideEvent this causes calls EndPopup, which does nothing now that m_loop is null.
    hide();
    delete m_list;
    return steps;
}

void CUndoHistoryPopup::EndPopup(bool accept)
{
    // Outside a run there is no loop to quit, so the call is ignored.
    if (!m_loop)
        return;
    m_result = accept;
    m_loop->quit();
}

void CUndoHistoryPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    painter.setPen(colours.color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(colours.color(QPalette::WindowText));
    const QRect status(3, 3 + m_listHeight + 3, m_listWidth, m_statusHeight);
    painter.drawText(status, Qt::AlignCenter | Qt::TextSingleLine, StatusText());
}

void CUndoHistoryPopup::mousePressEvent(QMouseEvent* event)
{
    // A click outside the list (on the popup or, as Qt delivers it to a
    // popup, anywhere else) cancels.
    EndPopup(false);
    QWidget::mousePressEvent(event);
}

void CUndoHistoryPopup::hideEvent(QHideEvent* event)
{
    // Qt closes a popup when the user clicks elsewhere.
    EndPopup(false);
    QWidget::hideEvent(event);
}
