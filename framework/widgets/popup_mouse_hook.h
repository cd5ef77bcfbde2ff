#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

// One per process: while set, every mouse press, release, double click and
// move aimed at a widget outside the target (and its children) is sent to the
// target instead, in the target's coordinates, and the widget under the mouse
// does not see it.
//
// The previous target learns that it lost the hook by a
// PopupCaptureChangedEvent carrying the new target (null on release).
QWidget* SetPopupMouseHook(QWidget* target);
void ReleasePopupMouseHook();
QWidget* PopupMouseHookTarget();

class PopupCaptureChangedEvent : public QEvent
{
public:
    explicit PopupCaptureChangedEvent(QWidget* newTarget);
    QWidget* newTarget() const { return m_newTarget; }
    static QEvent::Type eventType();

private:
    QPointer<QWidget> m_newTarget;
};
