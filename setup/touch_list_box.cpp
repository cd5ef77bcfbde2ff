/*
 * A flat check list built on the touch tree control. The constructor turns on check boxes, turns
 * off cascading checks and sizes the boxes from the style's indicator metrics. Check state lives
 * in each item's TTI_CHECKED flag, and each change repaints only that row. event() sends Tab to
 * the focus chain. keyPressEvent moves the selection among visible rows, toggles checks with Space
 * and emits checkToggled, and ignores Return, Enter and Escape so the dialog handles them.
 */
#include "setup/touch_list_box.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>

CTouchListBox::CTouchListBox(QWidget* parent)
    : CTouchTreeControl(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // A flat list: rows with check boxes, and a check that changes only its own row.
    m_bCheckBoxes = true;
    m_bCascadeChecks = false;
    // The option is filled from this widget so the metrics match the style the list is actually
    // drawn with.
    QStyleOptionButton option;
    option.initFrom(this);
    SetCheckBoxSize(style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this),
                    style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this));
}

int CTouchListBox::AddString(const QString& text)
{
    AddItem(text, 0, TTI_SHOWN | TTI_HASCHECKBOX);
    UpdateScrollBar(true);
    // The index is the count minus one, so the first row added to an empty list gets index 0.
    return GetItemCount() - 1;
}

void CTouchListBox::SetCheck(int index, bool checked)
{
    CTouchTreeItem* item = GetItem(index);
    // An index with no item is ignored; nothing is repainted.
    if (!item)
        return;
    if (checked)
        item->m_flags |= TTI_CHECKED;
    else
        item->m_flags &= ~TTI_CHECKED;
    InvalidateRow(index);
}

bool CTouchListBox::GetCheck(int index) const
{
    const CTouchTreeItem* item = GetItem(index);
    // An index with no item reads as unchecked.
    return item && (item->m_flags & TTI_CHECKED);
}

void CTouchListBox::SetCheckable(int index, bool checkable)
{
    CTouchTreeItem* item = GetItem(index);
    if (!item)
        return;
    if (checkable)
        item->m_flags |= TTI_HASCHECKBOX;
    else
        item->m_flags &= ~TTI_HASCHECKBOX;
    InvalidateRow(index);
}

void CTouchListBox::CheckAll()
{
    // Sets the check on every shown row, whether or not it has a check box. ClearAll below touches
    // only shown rows that have one.
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsRowShown(i))
            SetCheck(i, true);
}

void CTouchListBox::ClearAll()
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsRowShown(i) && (GetItem(i)->m_flags & TTI_HASCHECKBOX))
            SetCheck(i, false);
}

bool CTouchListBox::event(QEvent* event)
{
    // Tab moves the focus on; every other key is the list's.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
        return focusNextChild();
    // Tab returns focusNextChild's result as whether the event was handled, so the base control
    // never receives it.
    return CTouchTreeControl::event(event);
}

void CTouchListBox::keyPressEvent(QKeyEvent* event)
{
    // Read once before the switch. A negative value means no selection.
    const int selection = GetSelection();
    // A negative index leaves the selection as it is, so Up on the first row or Down on the last
    // row changes nothing.
    auto select = [this](int index) {
        if (index >= 0) {
            SetSelection(index);
            EnsureSelectionVisible();
        }
    };
    switch (event->key()) {
    case Qt::Key_Space:
        // Space on no selection, or on a row without a check box, is still consumed without any
        // change.
        if (CTouchTreeItem* item = GetItem(selection); item && (item->m_flags & TTI_HASCHECKBOX)) {
            SetCheck(selection, !GetCheck(selection));
            emit checkToggled(selection);
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Ignored keys go to the parent dialog, which can then press its default or cancel button.
        event->ignore();  // to the dialog
        return;
    case Qt::Key_Home:
        // Starting from -1 yields the first visible row.
        select(GetNextVisibleItem(-1));
        return;
    case Qt::Key_End: {
        int last = -1;
        // Walks every visible row to find the last one, so End takes time proportional to the
        // number of rows.
        for (int i = GetNextVisibleItem(-1); i >= 0; i = GetNextVisibleItem(i))
            last = i;
        select(last);
        return;
    }
    case Qt::Key_Up:
        select(GetPrevVisibleItem(selection));
        return;
    case Qt::Key_Down:
        // Down with nothing selected selects the first visible row.
        select(selection < 0 ? GetNextVisibleItem(-1) : GetNextVisibleItem(selection));
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const bool down = event->key() == Qt::Key_PageDown;
        int index = selection < 0 ? GetNextVisibleItem(-1) : selection;
        // Moves at least one row even when GetRowsPerPage reports 0 or less, and stops at the
        // first or last visible row. Example: with 5 rows per page, selection 2 and visible rows 0
        // to 4, PageDown stops at 4 after two steps.
        for (int step = 0; step < std::max(1, GetRowsPerPage()); ++step) {
            const int next = down ? GetNextVisibleItem(index) : GetPrevVisibleItem(index);
            if (next < 0)
                break;
            index = next;
        }
        select(index);
        return;
    }
    default:
        break;
    }
    // Keys not handled above, such as letters, go to the tree control's own handling.
    CTouchTreeControl::keyPressEvent(event);
}
