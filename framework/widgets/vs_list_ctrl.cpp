/*
 * Implements a scrollable list of owned items drawn one per row, with an optional coloured left
 * margin and a separator line under each row. At most one item is current, and it carries the
 * selected state flag. An optional IVSListBoxNotifier, the owner, can refuse leaving or removing
 * an item, creates new items and is told of additions, edits, moves and selection changes. Items
 * are edited through a modal in-place edit. Because that edit can destroy the list, each caller
 * checks a QPointer before touching members again. The top visible row m_topIndex is the scroll
 * state, and it is copied into CScrollInfo only while the bar is shown.
 */
#include "framework/widgets/vs_list_ctrl.h"

#include "framework/graphics/log_font.h"
#include "framework/graphics/memory_dc.h"
#include "framework/widgets/in_place_edit.h"
#include "framework/widgets/key_state.h"
#include "framework/widgets/scroll_info.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

// ---------------------------------------------------------------------------
// Items and the notifier's defaults

void CVSListCtrlItem::Draw(QPainter& painter, const QRect& row, bool listHasFocus, const QPalette& palette)
{
    QColor background = palette.color(QPalette::Base);
    QColor text = palette.color(QPalette::Text);
    // A selected item uses the highlight colours only while the list has the focus. Otherwise it
    // falls back to button colours, so the selection stays visible in an unfocused list.
    if (IsSelected() && listHasFocus) {
        background = palette.color(QPalette::Highlight);
        text = palette.color(QPalette::HighlightedText);
    } else if (IsSelected()) {
        background = palette.color(QPalette::Button);
        text = palette.color(QPalette::ButtonText);
    }
    painter.save();
    painter.setClipRect(row);
    painter.fillRect(row, background);
    painter.setPen(text);
    // The text is inset 3 pixels from the left and 1 from the top, and it is clipped to the row.
    painter.drawText(row.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, GetText());
    painter.restore();
}

bool CVSListCtrlItem::EditInPlace(CVSListCtrl* list, const QRect& row)
{
    // Made on the heap: whatever the edit's loop dispatches may delete the list.
    auto* edit = new CInPlaceEdit(list->viewport(), row, EditStyle::AutoHScroll, GetText(), kFirstKeyMouse);
    edit->setFont(list->font());
    QPointer<CInPlaceEdit> guard(edit);
    const bool modified = edit->EditModal();
    if (!guard)
        return false; // the list and this item went with it
    // Escape discards the typed text and returns false. Any other end key takes the text, even
    // when it is unchanged.
    const bool taken = edit->GetEndKey() != uint32_t(VirtualKey::Escape);
    const QString text = edit->text();
    delete edit;
    if (!taken)
        return false;
    // The edited flag is only ever added here, never cleared.
    if (modified)
        m_state |= kTextEdited;
    SetText(text);
    return true;
}

// Default hooks: the before-hooks allow the action and the after-hooks do nothing, so an owner
// overrides only what it needs.
bool IVSListBoxNotifier::OnBeforeLeaveItem(CVSListCtrlItem*)
{
    return true;
}
void IVSListBoxNotifier::OnSelectionChanged(CVSListCtrlItem*) {}
void IVSListBoxNotifier::OnShowItemProperties(CVSListCtrlItem*) {}
void IVSListBoxNotifier::OnAfterAddItem(CVSListCtrlItem*) {}
void IVSListBoxNotifier::OnAfterEditItem(CVSListCtrlItem*) {}
bool IVSListBoxNotifier::OnBeforeRemoveItem(CVSListCtrlItem*)
{
    return true;
}
void IVSListBoxNotifier::OnAfterMoveItemUp(CVSListCtrlItem*) {}
void IVSListBoxNotifier::OnAfterMoveItemDown(CVSListCtrlItem*) {}

// ---------------------------------------------------------------------------
// The list

CVSListCtrl::CVSListCtrl(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_marginColor(palette().color(QPalette::Button))
    , m_scroll(new CScrollInfo(verticalScrollBar()))
{
    setObjectName(QStringLiteral("id1"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // Both bars start hidden. UpdateScrollBar shows the vertical one once the items outnumber the
    // visible rows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    updateRowHeight();
}

CVSListCtrl::~CVSListCtrl()
{
    // The list owns its items and deletes them together with the scroll helper.
    qDeleteAll(m_items);
    delete m_scroll;
}

void CVSListCtrl::updateRowHeight()
{
    // The row is one and a half times the font height. For example, an lfHeight of -13 gives -19
    // after integer division, and thus 19 pixels. A zero height falls back to the font metrics.
    const int height = std::abs(QFontToLogFont(font()).lfHeight * 3 / 2);
    m_rowHeight = height > 0 ? height : fontMetrics().height() * 3 / 2;
    UpdateScrollBar();
}

int CVSListCtrl::GetRowsPerPage() const
{
    // Counts whole rows only, and it can be 0 when the viewport is shorter than one row. That is
    // why callers clamp it to at least 1.
    return viewport()->height() / m_rowHeight;
}

void CVSListCtrl::SetLeftMargin(int width)
{
    m_leftMargin = std::max(0, width);
    viewport()->update();
}

void CVSListCtrl::SetMarginColor(const QColor& color)
{
    m_marginColor = color;
    viewport()->update();
}

int CVSListCtrl::AddItem(CVSListCtrlItem* item)
{
    // The item is appended and scrolled into view but not selected. The returned index is its
    // position.
    m_items.append(item);
    const int index = int(m_items.size()) - 1;
    UpdateScrollBar();
    scrollIntoView(index);
    viewport()->update();
    return index;
}

CVSListCtrlItem* CVSListCtrl::GetItem(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

int CVSListCtrl::IndexOf(const CVSListCtrlItem* item) const
{
    // Gives -1 for null or for an item that is not in the list, which the move and edit methods
    // use as their no-current test.
    return int(m_items.indexOf(item));
}

bool CVSListCtrl::SetCurrentItem(CVSListCtrlItem* item)
{
    // The veto is asked before the same-item check, so even reselecting the current item consults
    // the owner. False is returned only on a veto.
    if (m_notifier && m_current && !m_notifier->OnBeforeLeaveItem(m_current))
        return false;
    if (item == m_current)
        return true;
    if (m_current)
        m_current->SetState(m_current->GetState() & ~CVSListCtrlItem::kSelected);
    if (item)
        item->SetState(item->GetState() | CVSListCtrlItem::kSelected);
    m_current = item;
    if (item)
        scrollIntoView(IndexOf(item));
    viewport()->update();
    if (m_notifier)
        m_notifier->OnSelectionChanged(item);
    return true;
}

void CVSListCtrl::SelectItem(int index)
{
    if (GetItem(index))
        scrollIntoView(index);
    // An index outside the list passes null, which clears the selection if leaving is allowed.
    SetCurrentItem(GetItem(index));
}

void CVSListCtrl::NewItem()
{
    if (m_current && m_notifier && !m_notifier->OnBeforeLeaveItem(m_current))
        return;
    // Without an owner there is nothing to make a new item.
    if (!m_notifier)
        return;
    CVSListCtrlItem* item = m_notifier->CreateNewItem();
    if (!item)
        return;
    // The item is added and scrolled into view before the edit rectangle is taken, so the edit
    // covers a visible row.
    const int index = AddItem(item);
    QPointer<CVSListCtrl> self(this);
    item->EditInPlace(this, editRect(index));
    if (!self)
        return;
    // An item whose edit leaves it without text is discarded, and the selection stays unchanged.
    if (item->GetText().isEmpty()) {
        m_items.removeOne(item);
        delete item;
        UpdateScrollBar();
        viewport()->update();
        return;
    }
    m_notifier->OnAfterAddItem(item);
    if (m_current)
        m_current->SetState(m_current->GetState() & ~CVSListCtrlItem::kSelected);
    // Leaving the old item was allowed above.
    m_current = nullptr;
    SetCurrentItem(item);
}

void CVSListCtrl::DeleteItem()
{
    if (!m_current || (m_notifier && !m_notifier->OnBeforeRemoveItem(m_current)))
        return;
    const int index = IndexOf(m_current);
    m_items.removeAt(index);
    delete m_current;
    m_current = nullptr;
    UpdateScrollBar();
    // The item that moved into the freed index is selected, or the new last one. For example,
    // deleting index 4 of 5 selects index 3. m_current is already null, so no leave veto is asked.
    if (!m_items.isEmpty())
        SelectItem(std::min(index, int(m_items.size()) - 1));
    else if (m_notifier)
        m_notifier->OnSelectionChanged(nullptr);
    viewport()->update();
}

void CVSListCtrl::MoveItemUp()
{
    const int index = IndexOf(m_current);
    // No current item (-1) or the first row leaves the order unchanged. The current pointer
    // follows the item to its new index.
    if (index <= 0)
        return;
    m_items.swapItemsAt(index, index - 1);
    scrollIntoView(index - 1);
    viewport()->update();
    if (m_notifier)
        m_notifier->OnAfterMoveItemUp(m_current);
}

void CVSListCtrl::MoveItemDown()
{
    const int index = IndexOf(m_current);
    if (index < 0 || index + 1 >= m_items.size())
        return;
    m_items.swapItemsAt(index, index + 1);
    scrollIntoView(index + 1);
    viewport()->update();
    if (m_notifier)
        m_notifier->OnAfterMoveItemDown(m_current);
}

void CVSListCtrl::ShowItemProperties()
{
    if (m_current && m_notifier)
        m_notifier->OnShowItemProperties(m_current);
}

QRect CVSListCtrl::GetItemRect(int index) const
{
    // The rows start one pixel below the viewport top, and rows above the top index get negative
    // y. For example, with top 2 and 18-pixel rows, index 4 starts at y 37.
    return QRect(0, (index - m_topIndex) * m_rowHeight + 1, viewport()->width(), m_rowHeight);
}

QRect CVSListCtrl::editRect(int index) const
{
    QRect row = GetItemRect(index);
    row.setLeft(m_leftMargin);
    // One pixel shorter, so the separator that paintEvent draws on the row's bottom line stays
    // uncovered.
    row.setHeight(row.height() - 1);
    return row;
}

int CVSListCtrl::maxTopIndex() const
{
    // For example, 10 items with 4 visible rows give 6. With no whole row visible, the page still
    // counts as 1.
    return std::max(0, int(m_items.size()) - std::max(1, GetRowsPerPage()));
}

void CVSListCtrl::setTopIndex(int top)
{
    top = std::clamp(top, 0, maxTopIndex());
    if (top == m_topIndex)
        return;
    m_topIndex = top;
    // The bar is updated only while it is shown. A hidden bar was reset by UpdateScrollBar.
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        m_scroll->SetPos(top);
    viewport()->update();
}

void CVSListCtrl::scrollIntoView(int index)
{
    if (index < 0)
        return;
    const int rows = std::max(1, GetRowsPerPage());
    // Scrolls as little as possible. For example, with top 0 and 5 rows, index 7 makes row 3 the
    // top.
    if (index < m_topIndex)
        setTopIndex(index);
    else if (index >= m_topIndex + rows)
        setTopIndex(index - rows + 1);
}

void CVSListCtrl::UpdateScrollBar()
{
    const int rows = GetRowsPerPage();
    if (m_items.size() > rows) {
        // The range spans one position per item and the page equals the visible rows, so the bar's
        // value is the top row itself. Top is clamped in case the list shrank.
        m_scroll->SetRange(0, int(m_items.size()) - 1);
        m_scroll->SetPage(unsigned(rows));
        m_topIndex = std::min(m_topIndex, maxTopIndex());
        m_scroll->SetPos(m_topIndex);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_topIndex = 0;
        m_scroll->Reset();
    }
}

void CVSListCtrl::scrollContentsBy(int, int)
{
    // The bar moved (a line, a page, the thumb): it holds the top row.
    const int top = std::clamp(verticalScrollBar()->value(), 0, maxTopIndex());
    if (top == m_topIndex)
        return;
    m_topIndex = top;
    viewport()->update();
}

void CVSListCtrl::moveCurrent(int step)
{
    if (m_items.isEmpty())
        return;
    const int index = IndexOf(m_current);
    // With no current item, any step selects the first row.
    SelectItem(index < 0 ? 0 : std::clamp(index + step, 0, int(m_items.size()) - 1));
}

void CVSListCtrl::editCurrent()
{
    const int index = IndexOf(m_current);
    if (index < 0)
        return;
    // The item pointer is kept because OnAfterEditItem must get the item that was edited.
    CVSListCtrlItem* item = m_current;
    QPointer<CVSListCtrl> self(this);
    const bool taken = item->EditInPlace(this, editRect(index));
    if (!self)
        return;
    if (taken && m_notifier)
        m_notifier->OnAfterEditItem(item);
    viewport()->update();
}

void CVSListCtrl::keyPressEvent(QKeyEvent* event)
{
    const int modifiers = GetModifierKeys();
    // Alt must be the only modifier for these shortcuts, matching the box's Alt buttons.
    if (modifiers == ModifierKey::Alt) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ShowItemProperties();
            return;
        case Qt::Key_Up:
            MoveItemUp();
            return;
        case Qt::Key_Down:
            MoveItemDown();
            return;
        default:
            break;
        }
    }
    // Any other modifier combination is left to the parent.
    if (modifiers != 0) {
        event->ignore();
        return;
    }
    const int rows = std::max(1, GetRowsPerPage());
    switch (event->key()) {
    case Qt::Key_F2:
        editCurrent();
        return;
    case Qt::Key_Delete:
        DeleteItem();
        return;
    case Qt::Key_Insert:
        NewItem();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (m_items.isEmpty())
            return;
        const int step = event->key() == Qt::Key_PageUp ? -rows : rows;
        // A page key moves the top row and the current item by the same number of rows, so the
        // selection keeps its place on the screen where possible.
        setTopIndex(m_topIndex + step);
        moveCurrent(step);
        return;
    }
    case Qt::Key_Home:
        setTopIndex(0);
        SelectItem(0);
        return;
    case Qt::Key_End:
        // On an empty list the index is -1, which only clears the selection.
        SelectItem(int(m_items.size()) - 1);
        return;
    case Qt::Key_Up:
        moveCurrent(-1);
        return;
    case Qt::Key_Down:
        moveCurrent(1);
        return;
    default:
        event->ignore();
    }
}

void CVSListCtrl::mousePressEvent(QMouseEvent* event)
{
    const bool hadFocus = hasFocus();
    // The list takes the focus for any button, but only a left click selects or edits.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (point.y() < 1)
        return;
    // Undoes the one-pixel offset of GetItemRect. For example, with top 0 and 20-pixel rows, y 45
    // hits index 2.
    const int index = m_topIndex + (point.y() - 1) / m_rowHeight;
    CVSListCtrlItem* item = GetItem(index);
    if (!item)
        return;
    // A click edits only when it hits the current item in a list that already had the focus, and
    // lands right of the margin. A first click therefore only selects.
    if (item == m_current && hadFocus && point.x() > m_leftMargin) {
        editCurrent();
        return;
    }
    SetCurrentItem(item);
}

void CVSListCtrl::paintEvent(QPaintEvent*)
{
    QPainter target(viewport());
    // Everything is drawn into a CBackBufferDC that wraps the painter of the viewport.
    CBackBufferDC painter(&target, viewport()->rect());
    painter.FillBackground(palette().color(QPalette::Base));
    const QRect area = viewport()->rect();
    if (m_leftMargin > 0)
        painter.fillRect(QRect(0, 0, m_leftMargin, area.height()), m_marginColor);
    const bool focused = hasFocus();
    for (int index = m_topIndex; index < m_items.size(); ++index) {
        QRect row = GetItemRect(index);
        if (row.top() >= area.height())
            break;
        if (m_leftMargin > 0)
            row.setLeft(m_leftMargin + 1);
        m_items[index]->Draw(painter, row, focused, palette());
        painter.setPen(m_marginColor);
        painter.drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    }
}

void CVSListCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes the number of visible rows, and with it whether the bar is needed.
    UpdateScrollBar();
}

void CVSListCtrl::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateRowHeight();
}

void CVSListCtrl::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Selected rows change colour with the focus, so they must be repainted.
    viewport()->update();
}

void CVSListCtrl::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
