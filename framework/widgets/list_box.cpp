/*
 * Shows the full text of a list row that does not fit, in a popup over the row while the mouse is
 * on it. Attach turns on mouse tracking and filters the viewport's events. Each move onto a new
 * row measures that row's text against the viewport width; when the text does not fit, the popup
 * is placed so its text lines up with the row's. CCheckListBox only widens the text offset by the
 * check box.
 */
#include "framework/widgets/list_box.h"

#include "platform/classlib/dialog.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStyle>

CListBox::CListBox(QObject* parent)
    : QObject(parent)
{
}

CListBox::~CListBox() = default;

// Each object takes one list; m_textOffset is overwritten here, so SetTextOffset has to come after
// Attach.
bool CListBox::Attach(QAbstractItemView* list)
{
    if (!list || m_list)
        return false;
    m_list = list;
    m_viewport = list->viewport();
    // Tracking lets moves without a pressed button reach the filter.
    list->setMouseTracking(true);
    list->viewport()->installEventFilter(this);
    // Where an item view draws its text: its focus-frame margin plus one.
    m_textOffset = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return true;
}

bool CListBox::SubclassDlgItem(uint32_t controlId, CDialog* dialog)
{
    return dialog && Attach(dialog->Item<QAbstractItemView>(controlId));
}

void CListBox::EnablePopup(bool enable)
{
    m_popupEnabled = enable;
    if (!enable && m_popup && m_popup->isVisible())
        m_popup->Cancel();
}

bool CListBox::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_viewport.Is(watched))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove && m_popupEnabled && m_list)
        OnMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    else if (event->type() == QEvent::Leave)
        m_lastItem = -1;
    // Events are never consumed; the list still handles them.
    return QObject::eventFilter(watched, event);
}

void CListBox::OnMouseMove(QPoint position)
{
    QAbstractItemView* list = m_list.get();
    const QModelIndex index = list->indexAt(position);
    const int item = index.isValid() ? index.row() : -1;
    // Only a change of row does any work, so moves within one row cost just a hit test.
    if (item == m_lastItem)
        return;
    m_lastItem = item;
    if (item < 0)
        return;

    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect itemRect = list->visualRect(index);
    const int textWidth = QFontMetrics(list->font()).horizontalAdvance(text);

    // The popup is made once and reused, with the list's font at the time it is made.
    if (!m_popup) {
        m_popup = std::make_unique<CPopupText>();
        m_popup->setFont(list->font());
        m_popup->SetMargins(1, 0);
        m_popup->SetTextFormat(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    }
    // A row that fits shows no popup: text 150 px wide with offset 4 in a 200 px viewport is
    // skipped.
    if (textWidth + m_textOffset < list->viewport()->width())
        return;

    const QPoint topLeft = list->viewport()->mapToGlobal(itemRect.topLeft());
    m_popup->CreatePopup(QPoint(topLeft.x() + m_textOffset, topLeft.y() - 1), list->viewport());
    m_popup->SetText(text);
    // The popup starts one pixel left of and above the text, and is 4 px wider than the text and 2
    // px taller than the row.
    m_popup->setGeometry(topLeft.x() + m_textOffset - 1, topLeft.y() - 1, textWidth + 4,
                         itemRect.height() + 2);
    m_popup->SetHotRect({});
    m_popup->ShowDelayed(0);
}

bool CCheckListBox::Attach(QAbstractItemView* list)
{
    if (!CListBox::Attach(list))
        return false;
    // The check box and the gap after it come before the text.
    SetTextOffset(GetTextOffset() + list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list)
                  + list->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, list));
    return true;
}

// Declared again so that the dialog path calls this class's Attach, since Attach is not virtual.
bool CCheckListBox::SubclassDlgItem(uint32_t controlId, CDialog* dialog)
{
    return dialog && Attach(dialog->Item<QAbstractItemView>(controlId));
}
