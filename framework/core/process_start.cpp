#include "framework/core/process_start.h"

#include <QProcess>

#include <utility>

namespace {
ProcessLauncher& launcher()
{
    static ProcessLauncher current;
    return current;
}

StartedProcess StartSystemProcess(const QStringList& commandArgs, bool wait)
{
    StartedProcess result;
    if (commandArgs.isEmpty() || commandArgs.first().isEmpty())
        return result;
    const QString program = commandArgs.first();
    const QStringList arguments = commandArgs.mid(1);
    if (!wait) {
        result.started = QProcess::startDetached(program, arguments, QString(), &result.pid);
        return result;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return result;
    result.started = true;
    result.pid = process.processId();
    process.waitForFinished(-1);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}
} // namespace

ProcessLauncher SetProcessLauncher(ProcessLauncher replacement)
{
    return std::exchange(launcher(), std::move(replacement));
}

StartedProcess StartProcess(const QStringList& commandArgs, bool wait)
{
    if (commandArgs.isEmpty() || commandArgs.first().isEmpty())
        return {};
    if (launcher())
        return launcher()(commandArgs, wait);
    return StartSystemProcess(commandArgs, wait);
}

StartedProcess RunProgram(const QString& programPath, const QStringList& arguments, bool wait)
{
    QString program = programPath;
    if (program.size() >= 2 && program.startsWith(u'"') && program.endsWith(u'"'))
        program = program.mid(1, program.size() - 2);
    return StartProcess(QStringList{program} + arguments, wait);
}

int ExecCommandLine(const QStringList& commandArgs, int /*showCommand*/)
{
    return StartProcess(commandArgs, false) ? 32 : 2;
}
