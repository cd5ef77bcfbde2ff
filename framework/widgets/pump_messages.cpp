/*
 * Runs one pass of the event loop. A temporary filter on the application object notes any Quit
 * event during the pass, without stopping it.
 */
#include "framework/widgets/pump_messages.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class QuitWatcher : public QObject
{
public:
    bool quitSeen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            quitSeen = true;
        return false; // the quit request goes on to the application
    }
};

} // namespace

bool PumpPendingMessages()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return true;
    QuitWatcher watcher;
    app->installEventFilter(&watcher);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&watcher);
    // This is also false once the application is shutting down.
    return !watcher.quitSeen && !QCoreApplication::closingDown();
}
