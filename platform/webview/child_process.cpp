#include "platform/webview/child_process.h"

#include <QFile>
#include <QList>

#include <unistd.h>

namespace WebView {

namespace {

// Render processes hang below the zygote, a few generations down.
constexpr int kMaxGenerations = 8;

// The parent of a process, from /proc; 0 when unknown.
qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const QByteArray line = stat.read(4096);
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

} // namespace

bool IsOwnChildProcess(qint64 pid)
{
    const qint64 self = ::getpid();
    if (pid <= 1 || pid == self)
        return false;
    qint64 current = pid;
    for (int i = 0; i < kMaxGenerations; ++i) {
        current = parentOf(current);
        if (current == self)
            return true;
        if (current <= 1)
            return false;
    }
    return false;
}

} // namespace WebView
