#pragma once

// Hooks that watch and change the events of any widget without deriving from
// its class. Several hooks may watch one widget; they form a chain in which
// the newest hook sees an event first and passes it on with the default
// WindowProc (or CallDefault): to the next older hook and finally to the
// widget's own handling. An event a hook does not pass on is consumed.
//
// A hooked widget gets one event filter that runs its chain, found through a
// process-wide map of widget to newest hook. When the widget is destroyed,
// its hooks are detached, and those with auto-delete set are deleted; they
// see no event for the destruction.

#include <QEvent>
#include <QPointer>
#include <QWidget>

class CSubclassWnd
{
public:
    CSubclassWnd() = default;
    // Detaches the hook when it is still attached.
    virtual ~CSubclassWnd();
    CSubclassWnd(const CSubclassWnd&) = delete;
    CSubclassWnd& operator=(const CSubclassWnd&) = delete;

    // Attaches the hook in front of the widget's chain; false for a null
    // widget or a hook attached already.
    bool Subclass(QWidget* widget);
    // Detaches the hook; the chain stays linked, and the widget gets its own
    // handling back when the last hook leaves. Nothing when not attached.
    void Unsubclass();

    QWidget* GetWidget() const { return m_widget; }
    CSubclassWnd* GetNext() const { return m_next; }
    bool IsAutoDelete() const { return m_autoDelete; }
    void SetAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

    // Handles one event of the widget; true when the event was handled (by
    // this hook or further down). The default passes it on.
    virtual bool WindowProc(QEvent* event);
    // Passes the event being handled (the current message) on, as the
    // default WindowProc does.
    bool CallDefault();

    // The event being handled on this thread and its widget; null outside a
    // hook's handling. An event sent from inside a handler has its own
    // record while it is handled, and the outer one is restored afterwards.
    static QEvent* CurrentEvent();
    static QWidget* CurrentWidget();

private:
    friend class CSubclassFilter;

    QPointer<QWidget> m_widget;
    QWidget* m_key = nullptr; // the widget as the map knows it, also while it is being destroyed
    CSubclassWnd* m_next = nullptr;
    bool m_autoDelete = false;
};
