#include "framework/widgets/subclass_wnd.h"

#include "platform/classlib/event_guard.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>

// Runs the chain of one widget from its event filter.
class CSubclassFilter : public QObject
{
public:
    explicit CSubclassFilter(QWidget* widget);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Hands the event to the widget's own handling, skipping this filter.
    bool Underlying(QEvent* event);
    void Destroyed();

    QWidget* m_widget;
    int m_passing = 0;
};

namespace {

struct Message
{
    QWidget* widget;
    QEvent* event;
};

// Widgets and hooks live on the user-interface thread; the map needs no lock.
QHash<QWidget*, CSubclassWnd*>& firstHooks()
{
    static QHash<QWidget*, CSubclassWnd*> map;
    return map;
}

QHash<QWidget*, CSubclassFilter*>& filters()
{
    static QHash<QWidget*, CSubclassFilter*> map;
    return map;
}

thread_local QList<Message> t_messages;

struct MessageScope
{
    MessageScope(QWidget* widget, QEvent* event) { t_messages.append({widget, event}); }
    ~MessageScope() { t_messages.removeLast(); }
};

} // namespace

CSubclassFilter::CSubclassFilter(QWidget* widget)
    : m_widget(widget)
{
    widget->installEventFilter(this);
    QObject::connect(widget, &QObject::destroyed, this, [this] { Destroyed(); });
}

bool CSubclassFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget || m_passing > 0)
        return false;
    CSubclassWnd* first = firstHooks().value(m_widget);
    if (!first)
        return false;
    MessageScope scope(m_widget, event);
    AfxCallGuarded([&] { first->WindowProc(event); });
    // The chain delivered the event to the widget itself, or consumed it.
    return true;
}

bool CSubclassFilter::Underlying(QEvent* event)
{
    ++m_passing;
    // The widget's own handling with the event filters installed before the
    // hook: a scroll area handles its viewport's events in such a filter.
    // This delivery also passes an ignored input event on to the parents, so
    // the outer one, which the hook's filter ends, must not do it again.
    const bool handled = QCoreApplication::sendEvent(m_widget, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        event->accept();
        break;
    default:
        break;
    }
    --m_passing;
    return handled;
}

void CSubclassFilter::Destroyed()
{
    QWidget* widget = m_widget;
    while (CSubclassWnd* hook = firstHooks().value(widget)) {
        hook->Unsubclass();
        if (hook->IsAutoDelete())
            delete hook;
    }
    // Unsubclass of the last hook removed and deleted this filter.
}

CSubclassWnd::~CSubclassWnd()
{
    Unsubclass();
}

bool CSubclassWnd::Subclass(QWidget* widget)
{
    if (!widget || m_key)
        return false;
    m_next = firstHooks().value(widget);
    firstHooks().insert(widget, this);
    if (!filters().contains(widget))
        filters().insert(widget, new CSubclassFilter(widget));
    m_widget = widget;
    m_key = widget;
    return true;
}

void CSubclassWnd::Unsubclass()
{
    if (!m_key)
        return;
    QWidget* widget = m_key;
    CSubclassWnd* first = firstHooks().value(widget);
    if (first != this) {
        // Link the predecessor to this hook's next.
        for (CSubclassWnd* hook = first; hook; hook = hook->m_next) {
            if (hook->m_next == this) {
                hook->m_next = m_next;
                break;
            }
        }
    } else if (m_next) {
        firstHooks().insert(widget, m_next);
    } else {
        firstHooks().remove(widget);
        if (CSubclassFilter* filter = filters().take(widget)) {
            if (m_widget)
                widget->removeEventFilter(filter);
            // The filter may be running its destroyed handler right now.
            filter->deleteLater();
            QObject::disconnect(widget, nullptr, filter, nullptr);
        }
    }
    m_next = nullptr;
    m_widget = nullptr;
    m_key = nullptr;
}

bool CSubclassWnd::WindowProc(QEvent* event)
{
    if (m_next)
        return m_next->WindowProc(event);
    CSubclassFilter* filter = filters().value(m_key);
    return filter && m_widget ? filter->Underlying(event) : false;
}

bool CSubclassWnd::CallDefault()
{
    QEvent* event = CurrentEvent();
    return event ? CSubclassWnd::WindowProc(event) : false;
}

QEvent* CSubclassWnd::CurrentEvent()
{
    return t_messages.isEmpty() ? nullptr : t_messages.constLast().event;
}

QWidget* CSubclassWnd::CurrentWidget()
{
    return t_messages.isEmpty() ? nullptr : t_messages.constLast().widget;
}
