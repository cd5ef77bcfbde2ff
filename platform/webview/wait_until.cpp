/*
 * Runs a nested event loop that polls the condition every 5 ms until it holds or the timeout
 * fires, then checks the condition once more for the result.
 */
#include "platform/webview/wait_until.h"

#include <QEventLoop>
#include <QTimer>

namespace WebView {

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    if (timeoutMs >= 0)
        timer.start(timeoutMs);
    poll.start(5);
    loop.exec();
    return condition();
}

} // namespace WebView
