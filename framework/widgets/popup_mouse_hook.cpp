/*
 * Routes a popup's mouse input through one MouseHook, made on the first SetPopupMouseHook and
 * installed as an application-wide event filter. The hook pointer and its target are shared behind
 * a mutex. Setting or releasing reads the former target under the lock, but sends it the
 * PopupCaptureChangedEvent only after the lock is dropped, so a handler that sets or releases the
 * hook again does not block on the same mutex.
 */
#include "framework/widgets/popup_mouse_hook.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>

namespace {

class MouseHook : public QObject
{
public:
    QPointer<QWidget> target;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            break;
        default:
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* to = target;
        // Events aimed at the target or anything inside it go on as usual. A destroyed target
        // reads as null through the QPointer, so nothing is redirected then.
        if (!widget || !to || widget == to || to->isAncestorOf(widget))
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF global = mouse->globalPosition();
        QMouseEvent redirected(mouse->type(), to->mapFromGlobal(global), global, mouse->button(), mouse->buttons(),
                               mouse->modifiers(), mouse->pointingDevice());
        // Returning true swallows the original event. The copy keeps the global position and maps
        // it into the target's coordinates.
        QCoreApplication::sendEvent(to, &redirected);
        return true;
    }
};

QMutex g_mutex;
MouseHook* g_hook = nullptr;

void tellFormerTarget(const QPointer<QWidget>& former, QWidget* newTarget)
{
    // Setting the same widget again sends no event.
    if (former && former != newTarget) {
        PopupCaptureChangedEvent event(newTarget);
        QCoreApplication::sendEvent(former, &event);
    }
}

} // namespace

PopupCaptureChangedEvent::PopupCaptureChangedEvent(QWidget* newTarget)
    : QEvent(eventType()), m_newTarget(newTarget)
{
}

QEvent::Type PopupCaptureChangedEvent::eventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QWidget* SetPopupMouseHook(QWidget* target)
{
    QPointer<QWidget> former;
    QWidget* result = nullptr;
    {
        QMutexLocker lock(&g_mutex);
        // With no application object no filter can be installed; the call then returns null and
        // changes nothing.
        if (!g_hook && QCoreApplication::instance()) {
            g_hook = new MouseHook;
            QCoreApplication::instance()->installEventFilter(g_hook);
        }
        if (g_hook) {
            former = g_hook->target;
            g_hook->target = target;
            result = target;
        }
    }
    tellFormerTarget(former, result);
    return result;
}

void ReleasePopupMouseHook()
{
    QPointer<QWidget> former;
    {
        QMutexLocker lock(&g_mutex);
        if (!g_hook)
            return;
        former = g_hook->target;
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(g_hook);
        delete g_hook;
        g_hook = nullptr;
    }
    tellFormerTarget(former, nullptr);
}

QWidget* PopupMouseHookTarget()
{
    QMutexLocker lock(&g_mutex);
    return g_hook ? g_hook->target.data() : nullptr;
}
