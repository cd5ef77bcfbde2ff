/*
 * A flat property list drawn directly on the widget: CPropertyGrid owns a vector of items, where
 * each header opens or folds the items after it up to the next header. Visible rows are counted
 * through that rule by GetVisibleRowCount, ItemIndexOfRow and RowOfItemIndex, and row rectangles,
 * painting, scrolling and hit testing all work in those rows offset by m_nTopRow. A left click on
 * a value cell runs the item's modal in-place edit; the border between the columns can be dragged.
 * CPropertyGridCtrl registers the grid as a control class for dialogs.
 */
#include "controls/propview/property_grid.h"

#include "framework/graphics/log_font.h"
#include "framework/widgets/in_place_edit.h"
#include "platform/classlib/control_class.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace {

// Pixels either side of the column border that still grab it for dragging.
constexpr int kBorderGrip = 5;

// The text of a cell: 3 pixels from the left, 1 below the top, clipped.
void DrawCellText(QPainter& dc, const QRect& cell, const QString& text)
{
    dc.save();
    dc.setClipRect(cell);
    dc.drawText(cell.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    dc.restore();
}

} // namespace

// ---------------------------------------------------------------- items

bool CGridItemBase::Edit(const QRect&, int)
{
    // Base items have no editor, so a click on their value cell is reported as a plain click.
    return false;
}

void CGridItem::Draw(QPainter& dc, const QRect&, const QRect& nameRect, const QRect& valueRect)
{
    // An item not yet in a grid takes the application palette.
    const QPalette& pal = m_pGrid ? m_pGrid->palette() : QApplication::palette();
    if (IsHeader()) {
        // A header spans both cells in the margin colour, its name in bold.
        const QRect whole = nameRect.united(valueRect);
        dc.fillRect(whole, m_pGrid ? m_pGrid->GetMarginColor() : pal.button().color());
        QFont bold = dc.font();
        bold.setBold(true);
        dc.save();
        dc.setFont(bold);
        dc.setPen(pal.color(QPalette::ButtonText));
        DrawCellText(dc, whole, m_strName);
        dc.restore();
        return;
    }
    const bool focused = m_pGrid && m_pGrid->hasFocus();
    if (IsSelected()) {
        // The selected name cell uses the highlight only while the grid has focus and the button
        // colour otherwise, which is why focus changes repaint.
        dc.fillRect(nameRect, focused ? pal.highlight() : pal.button());
        dc.setPen(pal.color(focused ? QPalette::HighlightedText : QPalette::ButtonText));
    } else {
        dc.fillRect(nameRect, pal.base());
        dc.setPen(pal.color(QPalette::Text));
    }
    DrawCellText(dc, nameRect, m_strName);
    // The value cell always draws as unselected.
    dc.fillRect(valueRect, pal.base());
    dc.setPen(pal.color(QPalette::Text));
    DrawCellText(dc, valueRect, m_strValue);
}

bool CGridItem::Edit(const QRect& valueRect, int clickOffset)
{
    if (!m_pGrid)
        return false;
    const WinApi::LOGFONT font = QFontToLogFont(m_pGrid->GetGridFont());
    // Held as a QPointer because EditModal runs until the edit ends and the box can be destroyed
    // meanwhile.
    QPointer<CInPlaceEdit> edit =
        new CInPlaceEdit(m_pGrid, valueRect, EditStyle::AutoHScroll, m_strValue, kFirstKeyMouse, &font);
    // A clickOffset of 40, for example, sends a press and release 40 pixels into the box, so the
    // caret lands at the clicked character instead of the start.
    if (clickOffset > 0) {
        // The caret lands where the person clicked.
        const QPoint at(clickOffset, 1);
        QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
    const bool changed = edit->EditModal();
    // A box destroyed during the edit takes its text with it, so nothing changes.
    if (!edit)
        return false;
    const QString text = edit->text();
    delete edit;
    // A cancelled or unchanged edit keeps the old value and the modified flag.
    if (!changed)
        return false;
    m_strValue = text;
    SetModified(true);
    return true;
}

void CGridItem::SetModified(bool modified)
{
    if (modified)
        m_dwFlags |= kModified;
    else
        m_dwFlags &= ~kModified;
}

// ---------------------------------------------------------------- grid

CPropertyGrid::CPropertyGrid(QWidget* parent)
    : CView(parent), m_clrMargin(QApplication::palette().color(QPalette::Button)),
      m_font(QApplication::font("QMessageBox")), m_pScrollBar(new QScrollBar(Qt::Vertical, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(m_font);
    // Rows are one and a half text lines high: a 13-pixel font gives 19.
    m_nRowHeight = std::max(1, QFontMetrics(m_font).height() * 3 / 2);
    m_pScrollBar->hide();
    m_pScrollBar->setFocusPolicy(Qt::NoFocus);
    // The scroll bar never takes focus, so pressing its slider gives focus back to the grid.
    connect(m_pScrollBar, &QScrollBar::sliderPressed, this, [this] { setFocus(); });
    connect(m_pScrollBar, &QScrollBar::valueChanged, this, [this](int value) { SetTopRow(value); });
}

CPropertyGrid::~CPropertyGrid()
{
    // The grid owns its items and deletes them.
    RemoveAllItems(true);
}

bool CPropertyGrid::CreateFromDlgItem(uint32_t controlId, QWidget* dialog)
{
    return ::CreateFromDlgItem(dialog, controlId, this);
}

CGridItemBase* CPropertyGrid::GetItem(int index) const
{
    // Out-of-range indices, including the -1 the row lookups return, give nullptr.
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)] : nullptr;
}

int CPropertyGrid::IndexOf(const CGridItemBase* item) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void CPropertyGrid::SetCurrentItem(CGridItemBase* item)
{
    const bool changed = item != m_pCurItem;
    if (changed) {
        if (m_pCurItem)
            m_pCurItem->m_dwFlags &= ~CGridItemBase::kSelected;
        m_pCurItem = item;
        if (item)
            item->m_dwFlags |= CGridItemBase::kSelected;
        // Repaints only when the selection moved, but OnSelChanged is told either way.
        repaint();
    }
    OnSelChanged(item, changed);
}

void CPropertyGrid::RemoveAllItems(bool deleteItems)
{
    // With deleteItems false the caller keeps the items; the current item is cleared without
    // OnSelChanged.
    if (deleteItems)
        for (CGridItemBase* item : m_items)
            delete item;
    m_items.clear();
    m_pCurItem = nullptr;
}

int CPropertyGrid::GetVisibleRowCount() const
{
    // Headers always take a row; other items take one only when the nearest header above is
    // expanded, and items before the first header always show. Items [H1 folded, a, b, H2 open, c]
    // give 3 rows.
    int rows = 0;
    bool shown = true;
    for (const CGridItemBase* item : m_items) {
        if (item->IsHeader()) {
            ++rows;
            shown = item->IsExpanded();
        } else if (shown) {
            ++rows;
        }
    }
    return rows;
}

int CPropertyGrid::ItemIndexOfRow(int row) const
{
    if (row < 0)
        return -1;
    bool shown = true;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const CGridItemBase* item = m_items[i];
        if (item->IsHeader())
            shown = item->IsExpanded();
        else if (!shown)
            continue;
        // Counts down through the shown items; with the list above, row 1 is H2 at index 3.
        if (row-- == 0)
            return int(i);
    }
    return -1;
}

int CPropertyGrid::RowOfItemIndex(int index) const
{
    int row = 0;
    bool shown = true;
    for (int i = 0; i < int(m_items.size()); ++i) {
        const CGridItemBase* item = m_items[size_t(i)];
        if (item->IsHeader())
            shown = item->IsExpanded();
        else if (!shown)
            continue;
        // A folded item never reaches this test, so it gets -1 like an index out of range.
        if (i == index)
            return row;
        ++row;
    }
    return -1;
}

int CPropertyGrid::ClientWidth() const
{
    // The scroll bar covers the right edge, so only a visible bar narrows the cells.
    return width() - (m_pScrollBar->isVisible() ? m_pScrollBar->width() : 0);
}

QRect CPropertyGrid::NameRect(int row) const
{
    // Cells start right of the margin strip, which paints margin+1 pixels wide.
    const int left = m_nLeftMargin > 0 ? m_nLeftMargin + 1 : 0;
    // One pixel short of the row height, leaving room for the grid line painted under each row;
    // rows above the top row get negative y.
    return QRect(left, (row - m_nTopRow) * m_nRowHeight, m_nNameRight - left, m_nRowHeight - 1);
}

QRect CPropertyGrid::ValueRect(int row) const
{
    return QRect(m_nNameRight, (row - m_nTopRow) * m_nRowHeight, ClientWidth() - m_nNameRight, m_nRowHeight - 1);
}

void CPropertyGrid::SetNameColumnRight(int x)
{
    m_nNameRight = x;
    update();
}

void CPropertyGrid::UpdateScrollBar(int page)
{
    // -1 means the page size measured at the last resize.
    if (page == -1)
        page = m_nRowsPerPage;
    const int rows = GetVisibleRowCount();
    // The bar appears only when rows overflow the page: 25 rows on a 10-row page give range 0 to
    // 15.
    if (page > 0 && rows > page) {
        // Blocked so setting the value does not come back through SetTopRow.
        const QSignalBlocker block(m_pScrollBar);
        m_pScrollBar->setRange(0, rows - page);
        m_pScrollBar->setPageStep(page);
        m_pScrollBar->setValue(m_nTopRow);
        m_pScrollBar->show();
    } else {
        m_pScrollBar->hide();
        // Everything fits, so scrolling is reset to the first row.
        m_nTopRow = 0;
    }
    update();
}

void CPropertyGrid::SetTopRow(int row)
{
    // The top row stops where the last page is full: 25 rows and 10 per page allow 0 to 15.
    const int last = std::max(0, GetVisibleRowCount() - std::max(1, m_nRowsPerPage));
    row = std::clamp(row, 0, last);
    if (row == m_nTopRow)
        return;
    m_nTopRow = row;
    if (m_pScrollBar->isVisible() && m_pScrollBar->value() != row) {
        const QSignalBlocker block(m_pScrollBar);
        m_pScrollBar->setValue(row);
    }
    update();
}

void CPropertyGrid::FitNameColumn()
{
    const QFontMetrics fm(m_font);
    int widest = 0;
    for (const CGridItemBase* item : m_items)
        widest = std::max(widest, fm.horizontalAdvance(item->m_strName));
    // Widens the column to the widest name plus 6 pixels of padding, counting folded items and
    // headers too; it never narrows it.
    if (widest > m_nNameRight - m_nLeftMargin - 6) {
        m_nNameRight = m_nLeftMargin + widest + 6;
        update();
    }
}

bool CPropertyGrid::HitTestColumnBorder(int x, int y) const
{
    // The border is grabbable only down to the last drawn row, not in the empty space below.
    const int lastBottom = (GetVisibleRowCount() - m_nTopRow) * m_nRowHeight;
    return std::abs(x - m_nNameRight) <= kBorderGrip && y < lastBottom;
}

void CPropertyGrid::paintEvent(QPaintEvent*)
{
    QPainter dc(this);
    dc.setFont(m_font);
    const int clientWidth = ClientWidth();
    dc.fillRect(QRect(0, 0, clientWidth, height()), palette().base());
    if (m_nLeftMargin > 0)
        dc.fillRect(QRect(0, 0, m_nLeftMargin + 1, height()), m_clrMargin);
    const int rows = GetVisibleRowCount();
    for (int row = m_nTopRow; row < rows; ++row) {
        const QRect name = NameRect(row);
        // Rows are drawn until one starts below the widget.
        if (name.top() >= height())
            break;
        CGridItemBase* item = GetItem(ItemIndexOfRow(row));
        const QRect value = ValueRect(row);
        // Every row here is below the visible count, so the item lookup does not come back null.
        item->Draw(dc, name.united(value), name, value);
        if (item->IsHeader() && m_nLeftMargin > 0) {
            // The fold box in the margin.
            const int side = std::min(9, m_nLeftMargin - 4);
            const QRect box(m_nLeftMargin / 2 - side / 2, name.center().y() - side / 2, side, side);
            dc.setPen(palette().color(QPalette::Text));
            dc.drawRect(box);
            dc.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
            if (!item->IsExpanded())
                dc.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
        }
        dc.setPen(m_clrMargin);
        dc.drawLine(name.left(), name.bottom() + 1, clientWidth, name.bottom() + 1);
    }
    dc.setPen(m_clrMargin);
    dc.drawLine(m_nNameRight, 0, m_nNameRight, height());
}

void CPropertyGrid::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    const int barWidth = m_pScrollBar->sizeHint().width();
    m_pScrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    // Rows per page round down: a height of 200 with 19-pixel rows gives 10.
    m_nRowsPerPage = height() / m_nRowHeight;
    UpdateScrollBar();
}

void CPropertyGrid::mousePressEvent(QMouseEvent* event)
{
    // Any button takes focus; only the left one acts further.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // A press on the border starts a drag and is not also a click on the row under it.
    if (HitTestColumnBorder(point.x(), point.y())) {
        m_bTracking = true;
        return;
    }
    const int row = m_nTopRow + point.y() / m_nRowHeight;
    const int index = ItemIndexOfRow(row);
    CGridItemBase* item = GetItem(index);
    if (!item)
        return;
    if (item->IsHeader()) {
        // Headers fold or open on a click and never become the current item.
        item->m_dwFlags ^= CGridItemBase::kExpanded;
        UpdateScrollBar();
    } else {
        SetCurrentItem(item);
        if (point.x() < m_nNameRight) {
            OnItemClicked(item);
        } else {
            const QRect value = ValueRect(row);
            // The modal edit can end with the grid destroyed, so nothing afterwards may touch it.
            const QPointer<CPropertyGrid> alive(this);
            const bool taken = item->Edit(value, point.x() - value.left());
            if (!alive)
                return;
            if (taken)
                OnItemChanged(item);
            else
                OnItemClicked(item);
        }
    }
    update();
}

void CPropertyGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_bTracking) {
        // The border follows the pointer while it stays right of the margin.
        if (point.x() > m_nLeftMargin && point.x() != m_nNameRight) {
            m_nNameRight = point.x();
            repaint();
        }
        return;
    }
    setCursor(HitTestColumnBorder(point.x(), point.y()) ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void CPropertyGrid::mouseReleaseEvent(QMouseEvent*)
{
    // Any button release ends a drag.
    m_bTracking = false;
}

void CPropertyGrid::wheelEvent(QWheelEvent* event)
{
    // Wheel turns are handed to the scroll bar, and only while it shows.
    if (m_pScrollBar->isVisible())
        QApplication::sendEvent(m_pScrollBar, event);
}

void CPropertyGrid::focusInEvent(QFocusEvent*)
{
    update();
}

void CPropertyGrid::focusOutEvent(QFocusEvent*)
{
    update();
}

int CPropertyGrid::ItemBeforeHeader(int headerIndex)
{
    // The item right before a header is chosen only when it is not itself a header; otherwise -1,
    // which MoveTo ignores.
    const int index = headerIndex - 1;
    CGridItemBase* item = GetItem(index);
    if (!item || item->IsHeader())
        return -1;
    for (int i = index - 1; i >= 0; --i) {
        if (m_items[size_t(i)]->IsHeader()) {
            // Opens the nearest header above so the chosen item is visible; items before the first
            // header are always shown.
            m_items[size_t(i)]->m_dwFlags |= CGridItemBase::kExpanded;
            break;
        }
    }
    return index;
}

void CPropertyGrid::MoveTo(int index)
{
    CGridItemBase* item = GetItem(index);
    // Headers cannot become current.
    if (!item || item->IsHeader())
        return;
    SetCurrentItem(item);
    const int row = RowOfItemIndex(index);
    const int page = std::max(1, m_nRowsPerPage);
    // Scrolls as little as needed: with 10 rows per page and top 0, row 12 makes row 3 the top.
    if (row < m_nTopRow)
        m_nTopRow = row;
    else if (row >= m_nTopRow + page)
        m_nTopRow = row - page + 1;
    // Puts the scroll bar at the new top row, or hides it and resets the top when everything fits.
    UpdateScrollBar();
    repaint();
}

void CPropertyGrid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Other keys go to the base view unhandled here.
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown) {
        CView::keyPressEvent(event);
        return;
    }
    const int rows = GetVisibleRowCount();
    const int current = RowOfItemIndex(IndexOf(m_pCurItem));
    const bool down = key == Qt::Key_Down || key == Qt::Key_PageDown;
    int row = -1;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // With no current item Down starts at the first row and Up goes nowhere.
        row = current < 0 ? (down ? 0 : -1) : current + (down ? 1 : -1);
    } else if (rows > 0) {
        const int page = std::max(1, m_nRowsPerPage);
        // Paging clamps to the list: current row 2 with 10 rows per page and 8 rows moves down to
        // row 7.
        row = std::clamp((current < 0 ? 0 : current) + (down ? page : -page), 0, rows - 1);
    }
    const int index = ItemIndexOfRow(row);
    CGridItemBase* target = GetItem(index);
    // A move past either end, or onto the current item, does nothing.
    if (!target || index == IndexOf(m_pCurItem))
        return;
    if (!target->IsHeader()) {
        MoveTo(index);
        return;
    }
    if (key == Qt::Key_Down) {
        // Onto a header: it opens and its first item becomes current.
        target->m_dwFlags |= CGridItemBase::kExpanded;
        CGridItemBase* first = GetItem(index + 1);
        if (first && !first->IsHeader())
            MoveTo(index + 1);
        else
            UpdateScrollBar();
        return;
    }
    // Up, PageUp and PageDown landing on a header move to the item just before it, opening that
    // item's group.
    MoveTo(ItemBeforeHeader(index));
}

// ---------------------------------------------------------------- control

CPropertyGridCtrl::CPropertyGridCtrl(QWidget* parent) : CPropertyGrid(parent) {}

bool CPropertyGridCtrl::Register()
{
    // The factory lets dialogs create the grid by class name; the result of the registration is
    // returned.
    return ::RegisterControlClass(QStringLiteral("PropertyGridCtrl"),
                                  [](QWidget* parent) -> QWidget* { return new CPropertyGridCtrl(parent); });
}
