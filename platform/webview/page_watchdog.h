#pragma once

// Watches a page for a render process that stopped answering. After a load,
// a navigation or a command of the program (watch()), the page is asked a
// small script question every second; when no answer has come for the
// limit, the page's render process (its own, started by the engine) is
// ended and hung() is emitted before the engine reports the end. While a
// dialog of the page or a call of its script into the program is open, the
// page cannot answer: paused, the watch waits.

#include "platform/webview/child_process.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWebEnginePage;

class PageWatchdog : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLimitMs = 5000;

    PageWatchdog(QWebEnginePage* page, QObject* parent);

    // Starts watching unless a watch runs already (its time goes on).
    void watch();
    // While the page loads, one answer does not end the watch: every answer
    // gives the page the limit again, until it has loaded and answered.
    void setLoading(bool loading);
    // Nested pauses; the watch starts afresh when the last one ends.
    void pause();
    void resume();
    bool watching() const { return m_timer.isActive(); }

    // Whether the process is a descendant of this one (a process the engine
    // started), never this process itself.
    static bool isOwnChildProcess(qint64 pid) { return WebView::IsOwnChildProcess(pid); }

signals:
    void hung();

private:
    // Ends the page's render process (emits hung() first).
    void endPage();
    void tick();
    void probe();
    static void endProcess(qint64 pid, const QString& address);

    QPointer<QWebEnginePage> m_page;
    QTimer m_timer;
    QElapsedTimer m_since;
    quint64 m_round = 0;
    int m_paused = 0;
    bool m_loading = false;
};
