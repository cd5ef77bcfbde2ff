#pragma once

// How a tab strip tells its owners what happens.
//
// CMFCTabEventSink: the one object a strip asks before the person changes the
// tab and tells after every activation (SetTabEventSink). Nobody is the sink
// by default; the strip then calls CTabControlNotify on its parent and, where
// stated, on its top-level window.

#include <QPoint>
#include <QRect>
#include <QString>

class CTabControl;

class CMFCTabEventSink
{
public:
    virtual ~CMFCTabEventSink() = default;

    // No caller in the strip; passes the tab id on.
    virtual bool OnTabChanging(CTabControl* control, int tabId);
    // Asked before the person changes to a tab other than the active one
    // (left or right press, Ctrl+Page Up/Down, data dragged over the tab, the
    // menu of all tabs), with that tab's index; false keeps the active tab.
    // Changes made by code (SetActiveTab) ask nobody.
    virtual bool OnTabChanging(int value);
    // Told by FireChangeActiveTab with the new active tab's id, -1 for none;
    // the result is what FireChangeActiveTab returns.
    virtual long OnTabActivated(CTabControl* control, int tabId);
    virtual void OnTabActivated(int tabId);
};

// The strip's notifications to its parent (and top-level window), each with
// the result rule of the strip: the defaults answer 0 (no objection, nothing
// taken over).
class CTabControlNotify
{
public:
    virtual ~CTabControlNotify() = default;

    // At the start of an activation; nonzero refuses it. Asked of the parent,
    // then of the top-level window when the parent answered 0.
    virtual long OnChangingActiveTab(CTabControl* control, int newIndex);
    // After an activation when no sink is set (parent, then the top-level
    // window); the last result is returned to the strip.
    virtual long OnChangeActiveTab(CTabControl* control, int activeIndex);
    // A tab dragged from `from` now stands at `to`.
    virtual void OnMoveTab(CTabControl* control, int from, int to);
    // A dragged tab was released outside the tab area (screen point).
    virtual void OnMoveTabComplete(CTabControl* control, QPoint point);
    // The mouse moved past the drag distance with a tab held; nonzero: the
    // owner took the drag over.
    virtual long OnTabGroupMouseMove(CTabControl* control, Qt::KeyboardModifiers keys, QPoint point);
    virtual void OnCancelTabMove(CTabControl* control);
    // A confirmed label edit; nonzero keeps the old label.
    virtual long OnRenameTab(CTabControl* control, int index, const QString& text);
    // The resize edge was pressed: fill the bounds (screen) and answer
    // nonzero to allow resizing.
    virtual long OnGetDragBounds(CTabControl* control, QRect& bounds);
    // Resizing ended with the new window rectangle (screen).
    virtual void OnDragComplete(CTabControl* control, const QRect& rect);
    // The shared scroll bar scrolled the active window.
    virtual void OnHScroll(CTabControl* control, int code, int position);
    // A tab's tooltip text with custom tooltips; a non-empty text is shown.
    // Asked of the parent, then of the top-level window.
    virtual QString OnGetTabToolTip(CTabControl* control, int index);
};
