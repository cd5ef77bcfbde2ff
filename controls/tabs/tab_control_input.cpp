// The tab strip's mouse, keyboard, label editing, dragging, menu of all tabs
// and tooltips.

#include "controls/tabs/tab_control.h"

#include "controls/tabs/tab_metrics.h"
#include "framework/widgets/setting_change_event.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {
// Menu actions carry -(kMenuIdBase + tab index) as data, so a tab entry is always at or below
// -kMenuIdBase. For example, tab 3 gives -103, and ShowDocumentsMenu decodes that back to 3.
constexpr int kMenuIdBase = 100;

bool InsideTabs(const QRect& area, QPoint point)
{
    return area.contains(point);
}
} // namespace

// Returns the index of the visible tab under the point, or -1 when the point is outside the tab
// area or on no tab. In the NoteBook, Angled and Rounded looks the active tab is tested first
// because it overlaps its neighbours.
int CTabControl::HitTestTab(QPoint point) const
{
    if (!m_rectTabsArea.contains(point))
        return -1;
    if ((m_bIsNoteBook || m_bIsAngled || m_bIsRounded) && m_iActiveTab >= 0) {
        // The active tab lies on top of its neighbours; its slanted left edge
        // belongs to the tab before it.
        const CMFCTabInfo& active = Tab(m_iActiveTab);
        const QRect r = active.m_rect;
        if (active.m_bVisible && r.contains(point)) {
            const int h = r.height();
            const int dx = point.x() - r.x();
            const int dy = point.y() - r.y();
            const bool first = m_iActiveTab == GetFirstVisibleTab(0);
            // The slanted corner is the quarter circle at the active tab's top-left whose squared
            // radius is h*h/2. With h = 20, a point at dx = 5, dy = 5 gives 50 < 200 and falls to
            // the earlier tab. A point at dx = 12, dy = 10 gives 244 and stays on the active tab.
            // The first visible tab has no earlier tab, so it always keeps the point.
            if (first || point.x() >= r.x() + h || dx * dx + dy * dy >= h * h / 2)
                return m_iActiveTab;
            // Hands the corner to the nearest earlier tab that is visible and laid out. If there
            // is none, the active tab keeps the point.
            for (int i = m_iActiveTab - 1; i >= 0; --i)
                if (Tab(i).m_bVisible && !Tab(i).m_rect.isEmpty())
                    return i;
            return m_iActiveTab;
        }
    }
    const bool plain = !(m_bIsNoteBook || m_bIsAngled || m_bIsRounded);
    for (int i = 0; i < GetTabCount(); ++i) {
        const CMFCTabInfo& tab = Tab(i);
        if (!tab.m_bVisible || !tab.m_rect.contains(point))
            continue;
        // Only the plain looks honour m_bIsHitTestable; the overlapping looks ignore it.
        if (plain && !tab.m_bIsHitTestable)
            continue;
        return i;
    }
    return -1;
}

// Ignoring the event lets Qt pass the click on to the parent widget. This happens below the first
// row of tabs or outside the tab area.
void CTabControl::PassOutsideToParent(QMouseEvent* event, QPoint pos)
{
    // Below the tabs' first row a click belongs to the parent.
    if (pos.y() > m_rectTabsArea.y() + m_nTabsHeight || !m_rectTabsArea.contains(pos))
        event->ignore();
}

// Reselecting the active tab, or having no event sink, counts as allowed without asking.
bool CTabControl::IsTabChangeAllowed(int index)
{
    return index == m_iActiveTab || !m_pEventSink || m_pEventSink->OnTabChanging(index);
}

void CTabControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // When right-click activation is off, the event is ignored so the parent can handle the
        // right click.
        if (!m_bActivateTabOnRightClick) {
            event->ignore();
            return;
        }
        const int hit = HitTestTab(pos);
        if (hit >= 0 && hit != m_iActiveTab && IsTabSelectable(hit)) {
            // FireChangeActiveTab reports a second time, after SetActiveTab's own report.
            if (IsTabChangeAllowed(hit) && SetActiveTab(hit))
                FireChangeActiveTab(m_iActiveTab);
        } else if (QWidget* active = GetActiveWindow()) {
            active->setFocus();
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // While a label is being edited, a left press only ends the edit if it lands outside the edit
    // box. The press never selects a tab.
    if (m_pInPlaceEdit) {
        if (!m_pInPlaceEdit->geometry().contains(pos))
            EndRenameTab();
        return;
    }
    if (m_rectTabSplitter.contains(pos)) {
        m_bSplitterDrag = true;
        grabMouse();
        return;
    }
    if (m_rectResize.contains(pos)) {
        QRect bounds;
        // A resize drag starts only if the parent returns nonzero and fills in non-empty bounds.
        // m_rectResizeDrag starts as the control's rectangle in global coordinates.
        const long granted = NotifyParent(
            [&](CTabControlNotify& n) { return n.OnGetDragBounds(this, bounds); });
        if (granted != 0 && !bounds.isEmpty()) {
            m_rectResizeBounds = bounds;
            m_rectResizeDrag = QRect(mapToGlobal(QPoint(0, 0)), size());
            m_bResizeDrag = true;
            grabMouse();
        }
        return;
    }
    if (!m_rectCloseButton.isEmpty() && m_rectCloseButton.contains(pos)) {
        m_bClosePressed = true;
        update();
        return;
    }
    const int hit = HitTestTab(pos);
    if (hit < 0) {
        PassOutsideToParent(event, pos);
        return;
    }
    // Disabled tabs swallow the press without activating anything.
    if (Tab(hit).m_bDisabled)
        return;
    if (!IsTabChangeAllowed(hit))
        return;
    // With activation on button up, the press only records the tab. mouseReleaseEvent activates it
    // if the release lands on the same tab.
    if (m_bActivateOnBtnUp) {
        m_iPressed = hit;
        update();
        return;
    }
    bool activated = false;
    if (hit != m_iActiveTab) {
        if (!SetActiveTab(hit))
            return;
        activated = true;
    } else if (QWidget* active = GetActiveWindow()) {
        active->setFocus();
    }
    // Reordering starts only when the press lands on the tab that was already active. A press that
    // activates another tab does not begin a drag. The offset from the tab's left edge is kept so
    // the cursor can be repositioned after a swap.
    if (m_bTrackTabs && !activated) {
        grabMouse();
        m_bTrackingTab = true;
        m_ptPress = pos;
        m_iTabBeforeDrag = m_iActiveTab;
        m_nOffsetFromTabLeft = pos.x() - Tab(m_iActiveTab).m_rect.x();
    }
}

void CTabControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_bResizeDrag) {
        QRect r = m_rectResizeDrag;
        const QPoint global = event->globalPosition().toPoint();
        // Resize mode 1 moves the right edge, and other modes move the bottom edge. Either edge
        // follows the global cursor clamped to the parent's bounds. For example, bounds 100..500
        // and cursor x = 620 give a right edge of 500.
        if (m_nResizeMode == 1)
            r.setRight(std::clamp(global.x(), m_rectResizeBounds.left(), m_rectResizeBounds.right()));
        else
            r.setBottom(std::clamp(global.y(), m_rectResizeBounds.top(), m_rectResizeBounds.bottom()));
        m_rectResizeDrag = r;
        return;
    }
    if (m_bSplitterDrag) {
        const int hscroll = m_metrics->SystemMetric(CTabMetrics::System::CxHScroll);
        // The shared scroll bar's width is measured from its right edge back to the cursor. It is
        // capped so it leaves at least the touch gap of tab area, and it is never narrower than
        // two scroll-arrow widths. For example, right = 400, x = 150, tabs at 0, gap 10 and arrow
        // 16 give min(250, 390) = 250, then max(250, 32) = 250.
        int w = m_nScrollBarRight - pos.x();
        w = std::min(w, m_nScrollBarRight - m_rectTabsArea.x() - m_metrics->TouchGap());
        m_nScrollBarWidth = std::max(w, 2 * hscroll);
        RecalcLayout();
        return;
    }
    if (m_bTrackingTab) {
        const int drag = m_metrics->SystemMetric(CTabMetrics::System::CxDrag);
        // Movements within the system drag distance on both axes are not yet a drag.
        if (std::abs(pos.x() - m_ptPress.x()) < drag && std::abs(pos.y() - m_ptPress.y()) < drag)
            return;
        const long taken = NotifyParent(
            [&](CTabControlNotify& n) { return n.OnTabGroupMouseMove(this, event->modifiers(), mapToGlobal(pos)); });
        // A nonzero answer means the parent has taken the drag over, so tab tracking ends as
        // cancelled.
        if (taken != 0) {
            EndDrags(true);
            return;
        }
        if (InsideTabs(m_rectTabsArea, pos) && GetTabCount() > 1 && m_bEnableTabSwap) {
            const int over = HitTestTab(pos);
            if (over >= 0 && over != m_iActiveTab && IsTabSelectable(over)) {
                const int from = m_iActiveTab;
                SwapTabs(from, over);
                // After SwapTabs the old active index names the other tab, so it is cleared before
                // the layout and re-activation. The cursor is then moved to keep its offset inside
                // the dragged tab at its new place.
                m_iActiveTab = -1;
                RecalcLayout();
                SetActiveTab(over);
                QCursor::setPos(mapToGlobal(QPoint(Tab(over).m_rect.x() + m_nOffsetFromTabLeft, pos.y())));
            }
        }
        return;
    }
    // Hover.
    const int hover = HitTestTab(pos);
    // Repaints only when the hovered tab or the close button's hot state actually changes.
    if (hover != m_iHighlighted) {
        m_iHighlighted = hover;
        update();
    }
    const bool hot = !m_rectCloseButton.isEmpty() && m_rectCloseButton.contains(pos);
    if (hot != m_bCloseHot) {
        m_bCloseHot = hot;
        update();
    }
    if (m_rectTabSplitter.contains(pos))
        setCursor(Qt::SplitHCursor);
    else if (m_rectResize.contains(pos))
        setCursor(m_nResizeMode == 1 ? Qt::SplitHCursor : Qt::SplitVCursor);
    else
        unsetCursor();
}

void CTabControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The drag rectangle is saved before EndDrags resets the drag state, and is then sent to the
    // parent as the result.
    if (m_bResizeDrag) {
        const QRect result = m_rectResizeDrag;
        EndDrags(false);
        NotifyParent(
            [&](CTabControlNotify& n) {
                n.OnDragComplete(this, result);
                return 1L;
            });
        return;
    }
    if (m_bSplitterDrag) {
        EndDrags(false);
        return;
    }
    if (m_bClosePressed) {
        m_bClosePressed = false;
        update();
        // The active window is closed only if the release is still over the close button, so
        // sliding off the button cancels the close.
        if (m_rectCloseButton.contains(pos))
            if (QWidget* active = GetActiveWindow())
                active->close();
        return;
    }
    if (m_bTrackingTab) {
        const int before = m_iTabBeforeDrag;
        const int now = m_iActiveTab;
        EndDrags(false);
        // A release outside the tab area reports the drop point in global coordinates. A release
        // inside reports the move only if the active tab's index changed during the drag.
        if (!InsideTabs(m_rectTabsArea, pos)) {
            NotifyParent(
                [&](CTabControlNotify& n) {
                    n.OnMoveTabComplete(this, mapToGlobal(pos));
                    return 1L;
                });
        } else if (before >= 0 && before != now) {
            NotifyParent(
                [&](CTabControlNotify& n) {
                    n.OnMoveTab(this, before, now);
                    return 1L;
                });
        }
        return;
    }
    if (m_bActivateOnBtnUp && m_iPressed >= 0) {
        const int pressed = m_iPressed;
        m_iPressed = -1;
        update();
        // A release elsewhere, or on the already active tab, just clears the pressed state. The
        // change check was asked at press time.
        if (HitTestTab(pos) == pressed && pressed != m_iActiveTab) {
            if (SetActiveTab(pressed))
                FireChangeActiveTab(m_iActiveTab);
        }
    }
}

void CTabControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    const int hit = HitTestTab(pos);
    if (hit < 0) {
        PassOutsideToParent(event, pos);
        return;
    }
    // Double-clicking the active tab edits its label when editing is enabled. Any other
    // double-clicked tab calls DetachTab with method 2 on the active tab.
    if (m_bLabelEdit && hit == m_iActiveTab)
        StartRenameTab(hit);
    else
        DetachTab(2, m_iActiveTab);
}

void CTabControl::leaveEvent(QEvent*)
{
    if (m_iHighlighted >= 0 || m_bCloseHot) {
        m_iHighlighted = -1;
        m_bCloseHot = false;
        update();
    }
}

// Resets every drag and press state together, so the next press starts clean. The parent hears of
// a cancel only when a tab reorder was in progress. The mouse is released only if this control
// holds the grab.
void CTabControl::EndDrags(bool cancelled)
{
    if (cancelled && m_bTrackingTab)
        NotifyParent(
            [&](CTabControlNotify& n) {
                n.OnCancelTabMove(this);
                return 1L;
            });
    m_bTrackingTab = false;
    m_bSplitterDrag = false;
    m_bResizeDrag = false;
    m_bClosePressed = false;
    m_iPressed = -1;
    m_iTabBeforeDrag = -1;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    update();
}

// ---------------------------------------------------------------------------
// Keyboard

void CTabControl::ActivateNeighbour(int direction)
{
    const int count = GetTabCount();
    if (count == 0 || m_iActiveTab < 0)
        return;
    int index = m_iActiveTab;
    for (int step = 0; step < count; ++step) {
        // Steps wrap around both ends. For example, with 4 tabs, active 0 and direction -1, (0 - 1
        // + 4) % 4 = 3. Coming back to the active tab means no other tab is selectable.
        index = (index + direction + count) % count;
        if (index == m_iActiveTab)
            return;
        if (IsTabSelectable(index))
            break;
    }
    if (index == m_iActiveTab || !IsTabSelectable(index) || !IsTabChangeAllowed(index))
        return;
    if (SetActiveTab(index))
        FireChangeActiveTab(m_iActiveTab);
    // Focus moves to the active window even when the activation was refused.
    if (QWidget* active = GetActiveWindow())
        active->setFocus();
}

// Sees every key press of the application while the strip is shown, so that
// Ctrl+Page Up/Down work wherever the focus is inside the strip's windows.
class CTabKeyFilter : public QObject
{
public:
    explicit CTabKeyFilter(CTabControl* control)
        : QObject(control)
        , m_control(control)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl alone counts, so Ctrl+Shift+Page Down is passed on untouched.
        if (key->modifiers() != Qt::ControlModifier
            || (key->key() != Qt::Key_PageUp && key->key() != Qt::Key_PageDown))
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Keys are taken only for this control or widgets inside it, and never while a label edit
        // is open. Returning true consumes the key.
        if (!widget || (widget != m_control && !m_control->isAncestorOf(widget)) || m_control->IsEditingLabel())
            return false;
        m_control->ActivateNeighbour(key->key() == Qt::Key_PageDown ? 1 : -1);
        return true;
    }

private:
    CTabControl* m_control;
};

bool CTabControl::eventFilter(QObject* watched, QEvent* event)
{
    // Enter confirms and Escape cancels; both are consumed. Losing focus ends the edit without
    // renaming, through a queued call that runs after the focus-out has been delivered.
    if (watched == m_pInPlaceEdit) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                RenameTab();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                EndRenameTab();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A click elsewhere ends the editing without a change.
            QMetaObject::invokeMethod(this, &CTabControl::EndRenameTab, Qt::QueuedConnection);
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Label editing

bool CTabControl::StartRenameTab(int index)
{
    CheckIndex(index);
    // Returns false for a tab that has no laid-out rectangle, or when editing is disabled. Any
    // earlier edit box is closed first, so only one exists at a time.
    if (!m_bLabelEdit || Tab(index).m_rect.isEmpty())
        return false;
    EndRenameTab();
    m_iEditedTab = index;
    m_pInPlaceEdit = new QLineEdit(this);
    m_pInPlaceEdit->setFont(font());
    m_pInPlaceEdit->setGeometry(Tab(index).m_rect);
    m_pInPlaceEdit->setText(Tab(index).m_strText);
    m_pInPlaceEdit->selectAll();
    m_pInPlaceEdit->installEventFilter(this);
    m_pInPlaceEdit->show();
    m_pInPlaceEdit->setFocus();
    return true;
}

bool CTabControl::IsTabRenameAllowed(int, const QString&) const
{
    return true;
}

bool CTabControl::RenameTab()
{
    if (!m_pInPlaceEdit || m_iEditedTab < 0)
        return false;
    const QString text = m_pInPlaceEdit->text();
    const int index = m_iEditedTab;
    // The checks run in order and stop at the first refusal: empty text, then IsTabRenameAllowed,
    // then the parent, where a nonzero answer refuses. The edit stays open so the text can be
    // corrected.
    const bool refused =
        text.isEmpty() || !IsTabRenameAllowed(index, text)
        || NotifyParent([&](CTabControlNotify& n) { return n.OnRenameTab(this, index, text); }) != 0;
    if (refused) {
        QApplication::beep();
        return false;
    }
    SetTabLabel(index, text);
    EndRenameTab();
    return true;
}

void CTabControl::EndRenameTab()
{
    if (!m_pInPlaceEdit)
        return;
    // The member is cleared before the box is hidden, so nested calls return early. The box is
    // deleted later rather than inside its own event handling.
    QLineEdit* edit = m_pInPlaceEdit;
    m_pInPlaceEdit = nullptr;
    m_iEditedTab = -1;
    edit->removeEventFilter(this);
    edit->hide();
    edit->deleteLater();
}

// ---------------------------------------------------------------------------
// Menu of all tabs

QAction* CTabControl::ExecDocumentsMenu(QMenu& menu, QPoint globalPoint)
{
    return menu.exec(globalPoint);
}

// Lists the visible tabs sorted by label, case-insensitively under the locale's collation. The
// sort is stable, so equal labels keep tab order.
void CTabControl::ShowDocumentsMenu(QPoint point)
{
    struct Entry
    {
        QString label;
        int index;
    };
    QList<Entry> entries;
    for (int i = 0; i < GetTabCount(); ++i)
        if (Tab(i).m_bVisible)
            entries.append({Tab(i).m_strText, i});
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return collator.compare(a.label, b.label) < 0; });
    QMenu menu(this);
    for (const Entry& entry : entries) {
        QString text = entry.label;
        // The '&' characters are doubled so they show literally instead of becoming menu
        // shortcuts.
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = menu.addAction(text);
        if (QWidget* window = Tab(entry.index).m_pWnd)
            action->setIcon(window->windowIcon());
        action->setData(-(kMenuIdBase + entry.index));
        action->setEnabled(!Tab(entry.index).m_bDisabled);
    }
    // The menu runs modally, so the control may be destroyed before it returns; the QPointer
    // detects that.
    QPointer<CTabControl> alive(this);
    QAction* chosen = ExecDocumentsMenu(menu, mapToGlobal(point));
    if (!alive || !chosen)
        return;
    const int id = chosen->data().toInt();
    const int index = -(id + kMenuIdBase);
    // Entries for disabled tabs are greyed out and cannot be chosen. A choice is still subject to
    // the change check.
    if (id <= -kMenuIdBase && IsTabSelectable(index) && IsTabChangeAllowed(index))
        SetActiveTab(index);
    if (m_btnRight)
        m_btnRight->setDown(false);
}

// ---------------------------------------------------------------------------
// Dragging data over the strip

void CTabControl::dragEnterEvent(QDragEnterEvent* event)
{
    // Taken only to follow the mouse: no drop is ever accepted.
    event->setDropAction(Qt::IgnoreAction);
    // Accepting the enter is what lets the following move events arrive.
    event->accept();
    m_iDragRefusedTab = -1;
    ActivateTabUnderDrag(event->position().toPoint());
}

void CTabControl::dragMoveEvent(QDragMoveEvent* event)
{
    ActivateTabUnderDrag(event->position().toPoint());
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
}

// Activates the selectable tab under a drag, asking the sink first. Refusals are remembered per
// tab and forgotten as soon as the drag moves onto another tab.
void CTabControl::ActivateTabUnderDrag(QPoint point)
{
    const int hit = HitTestTab(point);
    // A tab that refused stays refused while the drag rests on it, so the
    // owner is asked once rather than at every move.
    if (hit != m_iDragRefusedTab)
        m_iDragRefusedTab = -1;
    if (hit < 0 || hit == m_iActiveTab || hit == m_iDragRefusedTab || !IsTabSelectable(hit))
        return;
    if (!IsTabChangeAllowed(hit)) {
        m_iDragRefusedTab = hit;
        return;
    }
    SetActiveTab(hit);
}

// ---------------------------------------------------------------------------
// Tooltips, resizing and setting changes

QRect CTabControl::ToolTipTabRect(QPoint point, int* index) const
{
    *index = -1;
    // The flat looks and the close button get no tab tooltips here. The returned m_rectTip bounds
    // the tooltip, so it hides when the mouse leaves that area.
    if (m_bFlat || (!m_rectCloseButton.isEmpty() && m_rectCloseButton.contains(point)))
        return {};
    for (int i = 0; i < GetTabCount(); ++i) {
        const CMFCTabInfo& tab = Tab(i);
        if (tab.m_bVisible && !tab.m_rectTip.isEmpty() && tab.m_rectTip.contains(point)) {
            *index = i;
            return tab.m_rectTip;
        }
    }
    return {};
}

bool CTabControl::event(QEvent* event)
{
    // Tooltip events are always consumed. An empty text hides any tooltip already shown.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint pos = help->pos();
        if (!m_rectCloseButton.isEmpty() && m_rectCloseButton.contains(pos)) {
            QToolTip::showText(help->globalPos(), GetScrollButton(ScrollButton::Close)
                                                      ? GetScrollButton(ScrollButton::Close)->toolTip()
                                                      : QString(),
                               this, m_rectCloseButton);
            return true;
        }
        int index = -1;
        const QRect tip = ToolTipTabRect(pos, &index);
        QString text;
        if (index >= 0) {
            // Custom tooltips ask the parent first, then the top-level window if the parent gives
            // empty text. Otherwise the tab's label is used.
            if (m_bCustomToolTips) {
                if (CTabControlNotify* parent = ParentNotify())
                    text = parent->OnGetTabToolTip(this, index);
                if (text.isEmpty())
                    if (CTabControlNotify* top = TopNotify())
                        text = top->OnGetTabToolTip(this, index);
            } else {
                text = Tab(index).m_strText;
            }
        }
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this, tip);
        return true;
    }
    // On a system setting change, the default auto colours are reloaded and the tab heights and
    // layout are recomputed.
    if (event->type() == CSettingChangeEvent::eventType()) {
        if (m_bDefaultAutoColor)
            SetAutoColors({});
        SetTabsHeight();
        RecalcLayout();
        return true;
    }
    if (event->type() == QEvent::Show) {
        if (!m_keyFilter)
            m_keyFilter = new CTabKeyFilter(this);
        // The key filter is removed before it is installed again, so repeated Show events leave it
        // installed once. On Hide it is removed, so a hidden strip takes no keys.
        qApp->removeEventFilter(m_keyFilter);
        qApp->installEventFilter(m_keyFilter);
    }
    if (event->type() == QEvent::Hide && m_keyFilter)
        qApp->removeEventFilter(m_keyFilter);
    return QWidget::event(event);
}

void CTabControl::changeEvent(QEvent* event)
{
    // Font and style changes alter label sizes, so the height and layout are computed again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        SetTabsHeight();
        RecalcLayout();
    }
    QWidget::changeEvent(event);
}

void CTabControl::resizeEvent(QResizeEvent*)
{
    // With a shared scroll bar, the width is cleared so the next RecalcLayout measures it again
    // for the new width.
    if (m_bSharedScroll)
        m_nScrollBarWidth = 0; // measured again for the new width
    RecalcLayout();
}
