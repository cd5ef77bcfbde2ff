/*
 * A scrolling widget that owns a list of top-level property rows and lays them out one row per
 * scroll step. It paints an optional header, the rows and an optional description area, and routes
 * mouse and keyboard input to the selected row. The selected row, m_pSel, is the state most
 * methods check: EditItem opens its in-place editor, EndEditItem commits or cancels it, and
 * SetCurSel will not move the selection while the row rejects the edited value. Events of the
 * row's editor and spin control that this object filters go through eventFilter into HandleKey.
 * Committed changes reach the change notifier through OnPropertyChanged.
 */
#include "controls/propgrid/property_grid_ctrl.h"

#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/property_change_notifier.h"
#include "framework/widgets/balloon_msg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QToolTip>

#include <algorithm>

namespace {

// Walks depth-first in screen order: a hidden row hides its whole subtree, and only expanded rows
// contribute their children.
void CollectVisible(const std::vector<CGridProperty*>& rows, std::vector<CGridProperty*>& out)
{
    for (CGridProperty* row : rows) {
        if (!row->IsVisible())
            continue;
        out.push_back(row);
        if (row->IsExpanded())
            CollectVisible(row->m_lstSubItems, out);
    }
}

// Returns the first match in pre-order, so a matching parent wins over its children; with deep
// false only the given level is searched.
CGridProperty* FindByData(const std::vector<CGridProperty*>& rows, uint32_t data, bool deep)
{
    for (CGridProperty* row : rows) {
        if (row->GetData() == data)
            return row;
        if (deep)
            if (CGridProperty* found = FindByData(row->m_lstSubItems, data, true))
                return found;
    }
    return nullptr;
}

} // namespace

// Mouse tracking lets mouseMoveEvent switch cursors with no button held. UpdateFonts runs here so
// the row height is set before any layout.
CMFCPropertyGridCtrl::CMFCPropertyGridCtrl(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    UpdateFonts();
}

// Rows added to the grid are deleted with it.
CMFCPropertyGridCtrl::~CMFCPropertyGridCtrl()
{
    RemoveAll();
}

// The row height is the taller of the regular and bold font heights plus 4; for example, heights
// 13 and 14 give 18.
void CMFCPropertyGridCtrl::UpdateFonts()
{
    m_fontBold = font();
    m_fontBold.setBold(true);
    const QFontMetrics fm(font());
    m_nRowHeight = std::max(fm.height(), QFontMetrics(m_fontBold).height()) + 4;
    // A frameless line edit draws its text this far in; the rows subtract it
    // so edited text stands where the drawn text stood.
    QLineEdit probe;
    probe.setFrame(false);
    const QMargins m = probe.textMargins();
    m_nEditLeftMargin = m.left() + 1;
    m_nBoldEditLeftMargin = m.left() + 1;
}

// Returns the row's index among the top-level rows, for example 2 for the third row added. Returns
// -1 for null or for a row this grid already owns. The parent is cleared because an added row is
// always top-level here.
int CMFCPropertyGridCtrl::AddProperty(CGridProperty* property, bool redraw, bool adjustLayout)
{
    if (!property || IsInTree(property))
        return -1;
    property->m_pParent = nullptr;
    property->SetOwnerList(this);
    m_lstProps.push_back(property);
    if (adjustLayout)
        AdjustLayout();
    if (redraw)
        viewport()->update();
    return int(m_lstProps.size()) - 1;
}

// The selection is cleared before deleting so it never points to a deleted row. The list is
// swapped out first, so it is already empty while the rows are destroyed.
void CMFCPropertyGridCtrl::RemoveAll()
{
    m_pSel = nullptr;
    std::vector<CGridProperty*> rows;
    rows.swap(m_lstProps);
    for (CGridProperty* row : rows)
        delete row;
    AdjustLayout();
}

// Indexes only the top-level rows; an index out of range gives nullptr.
CGridProperty* CMFCPropertyGridCtrl::GetProperty(int index) const
{
    if (index < 0 || index >= int(m_lstProps.size()))
        return nullptr;
    return m_lstProps[size_t(index)];
}

CGridProperty* CMFCPropertyGridCtrl::FindItemByData(uint32_t data, bool searchSubItems) const
{
    return FindByData(m_lstProps, data, searchSubItems);
}

bool CMFCPropertyGridCtrl::IsInTree(const CGridProperty* property) const
{
    // Adding a row gives its whole subtree this owner, and rows leave the
    // control only when deleted, so the owner answers without a search.
    return property && property->GetOwnerGrid() == this;
}

int CMFCPropertyGridCtrl::GetHeaderHeight() const
{
    return m_bHeaderCtrl ? m_nRowHeight + 4 : 0;
}

// The description area sits at the bottom of the viewport, m_nDescrRows rows tall plus 8, but
// never more than half the viewport. For example, 3 rows of 18 give 62, which a 100-pixel viewport
// caps to 50.
QRect CMFCPropertyGridCtrl::GetDescriptionRect() const
{
    if (!m_bDescriptionArea)
        return {};
    const QRect client = viewport()->rect();
    const int h = std::min(client.height() / 2, m_nDescrRows * m_nRowHeight + 8);
    return QRect(client.left(), client.bottom() + 1 - h, client.width(), h);
}

// The list lies between the header and the description area.
QRect CMFCPropertyGridCtrl::GetListRect() const
{
    QRect r = viewport()->rect();
    r.setTop(r.top() + GetHeaderHeight());
    if (m_bDescriptionArea)
        r.setBottom(GetDescriptionRect().top() - 1);
    return r;
}

// Scrolling is counted in rows, not pixels: with 25 rows and 10 fitting, the range is 0 to 15 and
// a page is 10 rows. The max(1, ...) guards keep perPage at least 1 when the list has no height.
void CMFCPropertyGridCtrl::AdjustLayout()
{
    std::vector<CGridProperty*> all;
    // Count the rows that can be shown to size the scroll bar.
    int total = 0;
    for (CGridProperty* row : m_lstProps)
        total += 1 + row->GetExpandedSubItems();
    const QRect list = GetListRect();
    const int perPage = std::max(1, list.height() / std::max(1, m_nRowHeight));
    verticalScrollBar()->setRange(0, std::max(0, total - perPage));
    verticalScrollBar()->setPageStep(perPage);
    ReposAll();
}

// Rows start at the list top minus the scrolled-off rows in pixels, so scrolled-away rows get
// positions above the list that painting skips. The open editor and spin control are then moved to
// follow their row.
void CMFCPropertyGridCtrl::ReposAll()
{
    int y = GetListRect().top() - verticalScrollBar()->value() * m_nRowHeight;
    for (CGridProperty* row : m_lstProps)
        row->Reposition(y, 0, true);
    if (m_pSel && m_pSel->IsInPlaceEditing()) {
        QRect edit, spin;
        m_pSel->AdjustInPlaceEditRect(edit, spin);
        if (QWidget* w = m_pSel->GetInPlaceEdit())
            w->setGeometry(edit);
        if (QWidget* w = m_pSel->GetSpinControl())
            w->setGeometry(spin);
    }
    viewport()->update();
}

std::vector<CGridProperty*> CMFCPropertyGridCtrl::VisibleRows() const
{
    std::vector<CGridProperty*> out;
    CollectVisible(m_lstProps, out);
    return out;
}

// The header changes the list rectangle, so the layout is redone.
void CMFCPropertyGridCtrl::EnableHeaderCtrl(bool enable, const QString& left, const QString& right)
{
    m_bHeaderCtrl = enable;
    m_strHeaderLeft = left;
    m_strHeaderRight = right;
    AdjustLayout();
}

void CMFCPropertyGridCtrl::EnableDescriptionArea(bool enable)
{
    m_bDescriptionArea = enable;
    AdjustLayout();
}

void CMFCPropertyGridCtrl::MarkModifiedProperties(bool mark)
{
    m_bMarkModifiedProperties = mark;
    viewport()->update();
}

// The name column is never narrower than two rows' height; with a row height of 18 that is 36.
void CMFCPropertyGridCtrl::SetLeftColumnWidth(int width)
{
    m_nLeftColumnWidth = std::max(m_nRowHeight * 2, width);
    AdjustLayout();
}

// The rectangle grows by one pixel at the bottom to include the grid line drawn on its last line.
// The description area is repainted too when this row is the selected one.
void CMFCPropertyGridCtrl::InvalidateRow(const CGridProperty* property)
{
    if (property && property->GetRect().isValid())
        viewport()->update(property->GetRect().adjusted(0, 0, 0, 1));
    if (property == m_pSel && m_bDescriptionArea)
        viewport()->update(GetDescriptionRect());
}

// Visits every row at every depth, collapsed or not, using an explicit stack. Only groups that
// have children change state.
void CMFCPropertyGridCtrl::ExpandAll(bool expand)
{
    std::vector<CGridProperty*> stack(m_lstProps.begin(), m_lstProps.end());
    while (!stack.empty()) {
        CGridProperty* row = stack.back();
        stack.pop_back();
        if (row->IsGroup() && !row->m_lstSubItems.empty())
            row->m_bExpanded = expand;
        stack.insert(stack.end(), row->m_lstSubItems.begin(), row->m_lstSubItems.end());
    }
    AdjustLayout();
}

// Does nothing when the row is already selected. If the current edit cannot be committed, the old
// selection stays.
void CMFCPropertyGridCtrl::SetCurSel(CGridProperty* property, bool redraw)
{
    if (property == m_pSel)
        return;
    CGridProperty* old = m_pSel;
    if (old) {
        if (!EndEditItem(true))
            return;
        old->OnKillSelection(property);
    }
    m_pSel = property;
    if (property) {
        property->OnSetSelection(old);
        // Keep the selected row in view.
        const QRect list = GetListRect();
        const QRect r = property->GetRect();
        // Scrolls just enough to show the row. With 10 rows per page, first row 5 and the row at
        // index 17, the first row becomes 8.
        if (r.isValid() && (r.top() < list.top() || r.bottom() > list.bottom())) {
            const auto rows = VisibleRows();
            const auto it = std::find(rows.begin(), rows.end(), property);
            const int index = int(it - rows.begin());
            const int perPage = std::max(1, list.height() / m_nRowHeight);
            int first = verticalScrollBar()->value();
            if (index < first)
                first = index;
            else if (index >= first + perPage)
                first = index - perPage + 1;
            verticalScrollBar()->setValue(first);
        }
    }
    if (redraw)
        viewport()->update();
}

// Outside the list nothing is hit. Otherwise each top-level row is asked in order, and the first
// hit wins along with the area it reports.
CGridProperty* CMFCPropertyGridCtrl::HitTest(QPoint point, int* area) const
{
    if (!GetListRect().contains(point))
        return nullptr;
    for (CGridProperty* row : m_lstProps) {
        CGridProperty::ClickArea a = CGridProperty::ClickNone;
        if (CGridProperty* hit = row->HitTest(point, &a)) {
            if (area)
                *area = a;
            return hit;
        }
    }
    return nullptr;
}

// Disabled rows, rows without a value field and plain groups cannot be edited. Selection is
// checked again after SetCurSel because it does not move when the previous edit is rejected.
bool CMFCPropertyGridCtrl::EditItem(CGridProperty* property, QPoint point)
{
    if (!property)
        return false;
    if (m_pSel && m_pSel->IsInPlaceEditing() && !EndEditItem(true))
        return false;
    if (!property->IsEnabled() || !property->HasValueField() || (property->IsGroup() && !property->IsValueList()))
        return false;
    if (m_pSel != property)
        SetCurSel(property);
    if (m_pSel != property)
        return false;
    const bool ok = property->OnEdit(point);
    property->Redraw();
    return ok;
}

// Returns true when nothing is being edited. A rejected value beeps, keeps the edit open and
// returns false, which callers use to stay on the row.
bool CMFCPropertyGridCtrl::EndEditItem(bool updateValue)
{
    CGridProperty* row = m_pSel;
    if (!row || !row->IsInPlaceEditing())
        return true;
    if (updateValue && !row->OnUpdateValue()) {
        QApplication::beep();
        return false;
    }
    // The update may have ended the edit itself (a list choosing an option).
    if (m_pSel == row && row->IsInPlaceEditing())
        row->OnEndEdit();
    // Focus comes back to the grid when no widget inside it still holds focus after the editor
    // closes.
    if (QApplication::focusWidget() == nullptr || !isAncestorOf(QApplication::focusWidget()))
        setFocus();
    viewport()->update();
    return true;
}

// The notifier is only stored, not owned; the same pointer is returned.
IPropertyChangeNotifier* CMFCPropertyGridCtrl::SetChangeNotifier(IPropertyChangeNotifier* notifier)
{
    m_pNotifier = notifier;
    return notifier;
}

// The changed flag is set before the exchange so DoPropertyExchange takes the save direction.
// Groups skip the exchange but are still flagged as modified.
void CMFCPropertyGridCtrl::OnPropertyChanged(CGridProperty* property)
{
    if (!property)
        return;
    property->SetChanged(true);
    if (m_pNotifier && !property->IsGroup())
        m_pNotifier->DoPropertyExchange(property);
    property->SetModifiedFlag();
}

// The balloon points at the left edge of the row, halfway down, in global coordinates.
void CMFCPropertyGridCtrl::ShowValueError(CGridProperty* property, const QString& text)
{
    if (!property)
        return;
    const QRect r = property->GetRect();
    const QPoint at = viewport()->mapToGlobal(QPoint(r.left(), r.top() + r.height() / 2));
    ShowBalloonMessage(QString(), text, at, 2);
}

// The row is put into editing first so the button acts on an open edit. Comparing the formatted
// text before and after the click reports only a real change. Ownership is checked again after
// OnClickButton before the row is reported or redrawn.
void CMFCPropertyGridCtrl::ClickButton(CGridProperty* property, QPoint point)
{
    if (!property || !property->HasButton() || !property->IsEnabled())
        return;
    if (!property->IsInPlaceEditing())
        EditItem(property, point);
    const QString before = property->FormatProperty();
    property->SetButtonDown(true);
    property->Redraw();
    if (property->OnClickButton(point) && IsInTree(property) && property->FormatProperty() != before)
        OnPropertyChanged(property);
    if (IsInTree(property)) {
        property->SetButtonDown(false);
        property->Redraw();
    }
}

QSize CMFCPropertyGridCtrl::sizeHint() const
{
    return QSize(300, 240);
}

// Painting order is header, visible rows clipped to the list, then the description area.
void CMFCPropertyGridCtrl::paintEvent(QPaintEvent*)
{
    QPainter dc(viewport());
    dc.setFont(font());
    const QPalette& pal = palette();
    const QRect client = viewport()->rect();
    dc.fillRect(client, pal.base());
    const int h = m_nRowHeight;

    // The header is split at the name column width into two sections.
    if (m_bHeaderCtrl) {
        const int hh = GetHeaderHeight();
        QStyleOptionHeader opt;
        opt.initFrom(this);
        opt.rect = QRect(0, 0, m_nLeftColumnWidth, hh);
        opt.text = m_strHeaderLeft;
        style()->drawControl(QStyle::CE_Header, &opt, &dc, this);
        opt.rect = QRect(m_nLeftColumnWidth, 0, client.width() - m_nLeftColumnWidth, hh);
        opt.text = m_strHeaderRight;
        style()->drawControl(QStyle::CE_Header, &opt, &dc, this);
    }

    const QRect list = GetListRect();
    dc.save();
    dc.setClipRect(list);
    const QColor gridLine = pal.color(QPalette::Button);
    for (CGridProperty* row : VisibleRows()) {
        const QRect r = row->GetRect();
        if (!r.isValid() || r.bottom() < list.top() || r.top() > list.bottom())
            continue;
        // The gutter left of every row carries the expand boxes.
        dc.fillRect(QRect(list.left(), r.top(), r.left() - list.left() + h, h), pal.button());
        // A plain group fills its whole row and draws only a bold name, with no value column.
        const bool plainGroup = row->IsGroup() && !row->IsValueList();
        if (plainGroup) {
            dc.fillRect(r, pal.button());
            dc.save();
            dc.setFont(m_fontBold);
            row->OnDrawName(dc, QRect(r.left() + h, r.top(), r.width() - h, h));
            dc.restore();
        } else {
            // The name runs from after the expand gutter to the splitter; the value starts one
            // pixel right of the splitter line.
            const QRect name(r.left() + h, r.top(), m_nLeftColumnWidth - (r.left() + h), h);
            const QRect value(m_nLeftColumnWidth + 1, r.top(), r.right() - m_nLeftColumnWidth, h);
            dc.setFont(font());
            row->OnDrawName(dc, name);
            dc.setFont(font());
            QRect valueArea = value;
            // The button is shown only on the selected enabled row, and the value area ends before
            // it so text does not run under it.
            const bool showButton = row->HasButton() && row == m_pSel && row->IsEnabled();
            if (showButton)
                valueArea.setRight(row->GetButtonRect().left() - 1);
            dc.save();
            // Value drawing is clipped to its area so a long value cannot spill into neighbouring
            // cells.
            dc.setClipRect(valueArea.intersected(list));
            row->OnDrawValue(dc, valueArea);
            dc.restore();
            if (showButton)
                row->OnDrawButton(dc, row->GetButtonRect());
            dc.setPen(gridLine);
            dc.drawLine(m_nLeftColumnWidth, r.top(), m_nLeftColumnWidth, r.bottom());
        }
        if (row->IsGroup() && !row->m_lstSubItems.empty())
            row->OnDrawExpandBox(dc, QRect(r.left(), r.top(), h, h));
        dc.setPen(gridLine);
        dc.drawLine(r.left() + h, r.bottom(), r.right(), r.bottom());
    }
    dc.restore();

    // The description area shows the selected row's description, or just the frame when nothing is
    // selected.
    if (m_bDescriptionArea) {
        const QRect d = GetDescriptionRect();
        dc.fillRect(d, pal.button());
        dc.setPen(pal.color(QPalette::Mid));
        dc.drawRect(d.adjusted(0, 2, -1, -1));
        if (m_pSel) {
            dc.setPen(pal.color(QPalette::ButtonText));
            m_pSel->OnDrawDescription(dc, d.adjusted(4, 5, -4, -3));
        }
    }
}

void CMFCPropertyGridCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    AdjustLayout();
}

// The pixel deltas are ignored; positions are recomputed from the scroll value in rows.
void CMFCPropertyGridCtrl::scrollContentsBy(int, int)
{
    ReposAll();
}

// A font change alters the row height, so the fonts and the layout are redone.
void CMFCPropertyGridCtrl::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateFonts();
        AdjustLayout();
    }
}

// An explicit tooltip is used first. Without one, a truncated value shows its full text and a
// truncated name shows the name. Tooltip events are always consumed, so the base class never shows
// its own.
bool CMFCPropertyGridCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int area = 0;
        if (CGridProperty* row = HitTest(help->pos(), &area)) {
            QString tip = area == CGridProperty::ClickValue ? row->GetValueTooltip() : row->GetNameTooltip();
            if (tip.isEmpty() && area == CGridProperty::ClickValue && row->IsValueTruncated())
                tip = row->FormatProperty();
            if (tip.isEmpty() && area != CGridProperty::ClickValue && row->IsNameTruncated())
                tip = row->GetName();
            if (!tip.isEmpty()) {
                QToolTip::showText(help->globalPos(), tip, viewport());
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// The selected row sees the press first. A press within 2 pixels of the splitter starts column
// dragging. A press on empty space commits the edit, and the selection does not move when the edit
// is rejected.
void CMFCPropertyGridCtrl::mousePressEvent(QMouseEvent* event)
{
    if (m_pSel && m_pSel->PreTranslateMessage(event))
        return;
    const QPoint pt = event->position().toPoint();
    setFocus();
    // The splitter between the name and value columns.
    if (event->button() == Qt::LeftButton && std::abs(pt.x() - m_nLeftColumnWidth) <= 2 && GetListRect().contains(pt)) {
        m_bTracking = true;
        return;
    }
    int area = 0;
    CGridProperty* row = HitTest(pt, &area);
    if (!row) {
        EndEditItem(true);
        return;
    }
    if (m_pSel && m_pSel != row && !EndEditItem(true))
        return;
    SetCurSel(row);
    if (m_pSel != row)
        return;
    if (event->button() == Qt::RightButton) {
        if (area == CGridProperty::ClickValue)
            row->OnRClickValue(pt, true);
        else
            row->OnRClickName(pt);
        return;
    }
    // The expand box toggles the row, the name ends the edit, and the value opens the button or
    // the editor.
    if (area == CGridProperty::ClickExpandBox) {
        row->Expand(!row->IsExpanded());
        return;
    }
    if (area == CGridProperty::ClickName) {
        EndEditItem(true);
        row->OnClickName(pt);
        return;
    }
    if (area == CGridProperty::ClickValue) {
        if (row->HasButton() && row->GetButtonRect().contains(pt)) {
            ClickButton(row, pt);
            return;
        }
        if (!row->IsInPlaceEditing())
            EditItem(row, pt);
        // After the editor opens, rows that ask for it also receive the same click, provided the
        // row still belongs to this grid.
        if (IsInTree(row) && row->IsProcessFirstClick())
            row->OnClickValue(event, pt);
    }
}

void CMFCPropertyGridCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_pSel && m_pSel->PreTranslateMessage(event))
        return;
    const QPoint pt = event->position().toPoint();
    int area = 0;
    CGridProperty* row = HitTest(pt, &area);
    if (!row)
        return;
    // A press on the expand box already toggled it, so a double click there does not toggle it
    // back.
    if (row->IsGroup() && !row->IsValueList() && area != CGridProperty::ClickExpandBox) {
        row->Expand(!row->IsExpanded());
        return;
    }
    if (row == m_pSel && area == CGridProperty::ClickValue)
        row->OnDblClk(pt);
}

void CMFCPropertyGridCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    // While the splitter is dragged, the column width is kept between two row heights from either
    // edge; with a row height of 18 and a width of 300, that is 36 to 264. A move without the left
    // button ends the drag.
    if (m_bTracking) {
        if (event->buttons() & Qt::LeftButton) {
            SetLeftColumnWidth(std::clamp(pt.x(), m_nRowHeight * 2, std::max(m_nRowHeight * 2, viewport()->width() - m_nRowHeight * 2)));
            return;
        }
        m_bTracking = false;
    }
    int area = 0;
    CGridProperty* row = HitTest(pt, &area);
    if (std::abs(pt.x() - m_nLeftColumnWidth) <= 2 && GetListRect().contains(pt))
        viewport()->setCursor(Qt::SplitHCursor);
    else if (row && area == CGridProperty::ClickValue && row->OnSetCursor())
        viewport()->setCursor(Qt::IBeamCursor);
    else
        viewport()->unsetCursor();
}

// With no selection, stepping down starts before the first row and up after the last. Steps are
// clamped, so a huge step lands on the first or last row.
void CMFCPropertyGridCtrl::SelectNeighbour(int step)
{
    const auto rows = VisibleRows();
    if (rows.empty())
        return;
    auto it = std::find(rows.begin(), rows.end(), m_pSel);
    int index = it == rows.end() ? (step > 0 ? -1 : int(rows.size())) : int(it - rows.begin());
    index = std::clamp(index + step, 0, int(rows.size()) - 1);
    SetCurSel(rows[size_t(index)]);
}

// Returns whether the key was used. With fromEditor set, the key came from the row's editor, and
// returning false leaves it to the editor, for example Left and Right for the text cursor.
bool CMFCPropertyGridCtrl::HandleKey(QKeyEvent* event, bool fromEditor)
{
    CGridProperty* row = m_pSel;
    if (row && row->PreTranslateMessage(event))
        return true;
    const int key = event->key();
    const bool alt = event->modifiers() & Qt::AltModifier;
    // Without a selection, Up selects the last row and Down or Home selects the first.
    if (!row) {
        if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Home) {
            SelectNeighbour(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return row->OnActivateByTab();
    // Alt+Down or Alt+Right opens the row's button, as F4 does.
    if (alt && (key == Qt::Key_Down || key == Qt::Key_Right) && row->HasButton() && row->IsEnabled()) {
        ClickButton(row, QPoint(-1, -1));
        return true;
    }
    if (row->IsInPlaceEditing()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter clicks a focused button, lets an open drop-down take the choice, or otherwise
            // commits the edit.
            if (row->IsButtonFocused()) {
                ClickButton(row, QPoint(-1, -1));
                return true;
            }
            if (row->AcceptDropDown())
                return true;
            EndEditItem(true);
            return true;
        }
        if (key == Qt::Key_Escape) {
            EndEditItem(false);
            return true;
        }
        // In a row that cannot be typed into, printable characters go to the row's PushChar
        // instead of to the editor.
        if (fromEditor && (!row->AllowEdit() || !row->IsEnabled()) && !event->text().isEmpty() && event->text()[0].isPrint()) {
            row->PushChar(event->text()[0]);
            return true;
        }
        // Up and Down step an attached spin control instead of moving the selection.
        if (fromEditor && (key == Qt::Key_Up || key == Qt::Key_Down) && row->GetSpinControl())
            return row->StepSpin(key == Qt::Key_Up ? 1 : -1);
        if (fromEditor)
            return false;
    }
    switch (key) {
    case Qt::Key_Up: SelectNeighbour(-1); return true;
    case Qt::Key_Down: SelectNeighbour(1); return true;
    case Qt::Key_PageUp: SelectNeighbour(-verticalScrollBar()->pageStep()); return true;
    case Qt::Key_PageDown: SelectNeighbour(verticalScrollBar()->pageStep()); return true;
    // The very large steps clamp to the first and last rows.
    case Qt::Key_Home: SelectNeighbour(-1 << 20); return true;
    case Qt::Key_End: SelectNeighbour(1 << 20); return true;
    case Qt::Key_Left: case Qt::Key_Minus:
        if (row->IsGroup() && row->IsExpanded()) { row->Expand(false); return true; }
        break;
    case Qt::Key_Right: case Qt::Key_Plus:
        if (row->IsGroup() && !row->IsExpanded()) { row->Expand(true); return true; }
        break;
    case Qt::Key_Return: case Qt::Key_Enter:
        if (row->IsGroup() && !row->IsValueList())
            row->Expand(!row->IsExpanded());
        else
            EditItem(row);
        return true;
    case Qt::Key_F4:
        if (row->HasButton() && row->IsEnabled()) { ClickButton(row, QPoint(-1, -1)); return true; }
        break;
    default:
        break;
    }
    // Typing a printable character on a row that is not being edited opens the editor and passes
    // the character on. Plain groups leave the key to the base class.
    const QString text = event->text();
    if (!text.isEmpty() && text[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (row->IsGroup() && !row->IsValueList())
            return false;
        if (EditItem(row))
            row->PushChar(text[0]);
        return true;
    }
    return false;
}

void CMFCPropertyGridCtrl::keyPressEvent(QKeyEvent* event)
{
    if (!HandleKey(event, false))
        QAbstractScrollArea::keyPressEvent(event);
}

bool CMFCPropertyGridCtrl::focusNextPrevChild(bool next)
{
    // Tab belongs to the selected row while one is selected.
    if (m_pSel && m_pSel->IsEnabled() && hasFocus())
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// Only events of the selected row's editor and spin control are handled here. Escape and Enter are
// claimed at ShortcutOverride so window shortcuts do not take them before the key press reaches
// HandleKey.
bool CMFCPropertyGridCtrl::eventFilter(QObject* watched, QEvent* event)
{
    CGridProperty* row = m_pSel;
    const bool ours = row && (watched == row->GetInPlaceEdit() || watched == row->GetSpinControl());
    if (!ours)
        return QAbstractScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return HandleKey(static_cast<QKeyEvent*>(event), true);
    case QEvent::ShortcutOverride: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (row->PreTranslateMessage(event))
            return true;
        row->OnDblClk(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonPress:
        if (row->PreTranslateMessage(event))
            return true;
        // A right press on a row that cannot be edited is swallowed.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && (!row->AllowEdit() || !row->IsEnabled()))
            return true;
        break;
    // The edit is committed only when focus leaves the grid, the editor and the spin control, and
    // the row agrees to lose focus.
    case QEvent::FocusOut: {
        QWidget* next = QApplication::focusWidget();
        const bool stays = next && (next == this || next == row->GetInPlaceEdit() || next == row->GetSpinControl());
        if (!stays && row->OnEditKillFocus() && row->OnKillFocus(next))
            EndEditItem(true);
        break;
    }
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}
