/*
 * Reads decimal command identifiers from standard input through a socket notifier, but only when
 * the environment asks for it. It collects bytes until full lines arrive and runs each number
 * through the main frame.
 */
#include "platform/classlib/command_input_hook.h"

#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/win_app.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {
// A command line longer than this is not a command; it is dropped.
constexpr qsizetype kMaxLine = 64;
}

CommandInputHook::CommandInputHook(CWinApp& app)
    : m_app(app)
{
}

bool CommandInputHook::Requested()
{
    return qEnvironmentVariable("TESSALY_COMMAND_INPUT") == QLatin1String("1");
}

void CommandInputHook::StartIfRequested()
{
    if (!Requested())
        return;
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CommandInputHook::ReadInput);
    // Deferred to the event loop's first pass, so that the main window exists and its title is set
    // before "ready" is announced.
    QTimer::singleShot(0, this, [this] {
        const QString title = m_app.GetMainWnd() ? m_app.GetMainWnd()->windowTitle() : QString();
        std::fputs(("ready\t" + title.toUtf8() + "\n").constData(), stdout);
        std::fflush(stdout);
    });
}

void CommandInputHook::ReadInput()
{
    char buffer[256];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // Zero means end of input and a negative value means a read error; either way the notifier is
    // disabled.
    if (got <= 0) {
        // End of input: stop listening, the program keeps running.
        m_notifier->setEnabled(false);
        return;
    }
    m_pending.append(buffer, got);
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        // trimmed drops a trailing carriage return and spaces; lines that are not unsigned
        // decimals are skipped, as are all lines while there is no main window.
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        bool ok = false;
        const uint id = line.toUInt(&ok);
        if (ok && m_app.GetMainWnd())
            m_app.GetMainWnd()->ExecuteCommand(CommandId(id));
    }
    // Only the unfinished tail remains here: after "57601\n576" it is "576". A tail longer than 64
    // bytes cannot become a command, so it is discarded.
    if (m_pending.size() > kMaxLine)
        m_pending.clear();
}
