/*
 * Checks that a page's render process still answers: watch() starts a one-second timer and sends a
 * short script in the application world, and a matching answer stops the timer. m_round grows on
 * each start, answer and end, so an answer from an earlier round is dropped. m_since counts the
 * silence; pauses nest, and while paused each tick restarts it. When the silence reaches kLimitMs,
 * endPage emits hung() and kills the render process, but only one that descends from this process.
 */
#include "platform/webview/page_watchdog.h"

#include <QLoggingCategory>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWatchdog, "tessaly.webview.watchdog")

namespace {

constexpr int kProbeIntervalMs = 1000;
const QString kProbe = QStringLiteral("'tsy-alive'");

} // namespace

PageWatchdog::PageWatchdog(QWebEnginePage* page, QObject* parent)
    : QObject(parent)
    , m_page(page)
{
    m_timer.setInterval(kProbeIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &PageWatchdog::tick);
}

void PageWatchdog::endProcess(qint64 pid, const QString& address)
{
    if (!isOwnChildProcess(pid))
        return;
    qCWarning(lcWatchdog).noquote() << "The page" << address.left(2048) << "stopped responding; ending its render process"
                                    << pid;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

void PageWatchdog::watch()
{
    if (!m_page || m_timer.isActive())
        return;
    ++m_round;
    m_since.start();
    m_timer.start();
    if (!m_paused)
        probe();
}

void PageWatchdog::setLoading(bool loading)
{
    m_loading = loading;
}

void PageWatchdog::pause()
{
    ++m_paused;
}

void PageWatchdog::resume()
{
    if (m_paused == 0 || --m_paused > 0)
        return;
    if (m_timer.isActive()) {
        // The time the page spent in the dialog or call does not count.
        m_timer.stop();
        watch();
    }
}

void PageWatchdog::probe()
{
    if (!m_page)
        return;
    QPointer<PageWatchdog> self(this);
    // The callback compares this round with the current one, so a late answer to an earlier watch
    // cannot stop the current one.
    const quint64 round = m_round;
    m_page->runJavaScript(kProbe, QWebEngineScript::ApplicationWorld, [self, round](const QVariant& value) {
        // A page that ended answers with nothing.
        if (!self || self->m_round != round || value.toString() != u"tsy-alive")
            return;
        if (self->m_loading) {
            // The answer may come from the page before the one that loads.
            self->m_since.start();
            return;
        }
        ++self->m_round;
        self->m_timer.stop();
    });
}

void PageWatchdog::tick()
{
    if (!m_page) {
        m_timer.stop();
        return;
    }
    if (m_paused) {
        m_since.start();
        return;
    }
    // With ticks every 1000 ms and a limit of 5000 ms, the page ends on the first tick after five
    // seconds without an answer.
    if (m_since.elapsed() < kLimitMs) {
        // A navigation may drop an answer: ask again.
        probe();
        return;
    }
    endPage();
}

void PageWatchdog::endPage()
{
    m_timer.stop();
    ++m_round;
    if (!m_page)
        return;
    const qint64 pid = m_page->renderProcessPid();
    if (!isOwnChildProcess(pid)) {
        qCWarning(lcWatchdog) << "A page stopped responding, but its render process" << pid << "is not the engine's";
        return;
    }
    emit hung();
    endProcess(pid, m_page->url().toString());
}
