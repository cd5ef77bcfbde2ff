/*
 * Starts programs through one process-wide launcher slot. StartProcess hands each non-empty
 * argument list to the installed FolderProcessLauncher, or to the Qt-based system start when the
 * slot is empty. SetProcessLauncher wraps a two-argument launcher into the folder slot, which
 * drops the folder, and wraps the previous occupant back the same way. RunProgram and
 * ExecCommandLine are front ends over StartProcess.
 */
#include "framework/core/process_start.h"

#include <QProcess>

#include <utility>

namespace {
FolderProcessLauncher& launcher()
{
    // A function-local static, so the slot exists before its first use whatever the order of
    // static initialisation.
    static FolderProcessLauncher current;
    return current;
}

StartedProcess StartSystemProcess(const QStringList& commandArgs, bool wait, const QString& initialFolder)
{
    StartedProcess result;
    // An empty list or program name gives the default result: not started, pid 0, exit code -1.
    if (commandArgs.isEmpty() || commandArgs.first().isEmpty())
        return result;
    const QString program = commandArgs.first();
    const QStringList arguments = commandArgs.mid(1);
    if (!wait) {
        // A detached start leaves exitCode at -1, since nothing waits for the end.
        result.started = QProcess::startDetached(program, arguments, initialFolder, &result.pid);
        return result;
    }
    QProcess process;
    // The child shares this process's standard output, error and input instead of Qt buffering
    // them.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!initialFolder.isEmpty())
        process.setWorkingDirectory(initialFolder);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return result;
    result.started = true;
    result.pid = process.processId();
    process.waitForFinished(-1);
    // A crashed process reports -1, the same as a start that did not wait.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}
} // namespace

FolderProcessLauncher SetFolderProcessLauncher(FolderProcessLauncher replacement)
{
    return std::exchange(launcher(), std::move(replacement));
}

ProcessLauncher SetProcessLauncher(ProcessLauncher replacement)
{
    FolderProcessLauncher wrapped;
    if (replacement) {
        // The folder is dropped here, which is why a launcher set this way never sees it.
        wrapped = [replacement](const QStringList& commandArgs, bool wait, const QString&) {
            return replacement(commandArgs, wait);
        };
    }
    FolderProcessLauncher previous = SetFolderProcessLauncher(std::move(wrapped));
    // An empty slot (the system start) comes back empty, so reinstalling the returned value
    // restores the system start.
    if (!previous)
        return {};
    return [previous](const QStringList& commandArgs, bool wait) { return previous(commandArgs, wait, QString()); };
}

StartedProcess StartProcess(const QStringList& commandArgs, bool wait, const QString& initialFolder)
{
    // Checked here as well, so an installed launcher never receives an empty program.
    if (commandArgs.isEmpty() || commandArgs.first().isEmpty())
        return {};
    if (launcher())
        return launcher()(commandArgs, wait, initialFolder);
    return StartSystemProcess(commandArgs, wait, initialFolder);
}

StartedProcess StartProcess(const QStringList& commandArgs, bool wait)
{
    return StartProcess(commandArgs, wait, QString());
}

StartedProcess RunProgram(const QString& programPath, const QStringList& arguments, bool wait)
{
    QString program = programPath;
    // Strips one pair of enclosing quotes, so "\"/usr/bin/x\"" becomes /usr/bin/x. A lone quote
    // character (size 1) is kept.
    if (program.size() >= 2 && program.startsWith(u'"') && program.endsWith(u'"'))
        program = program.mid(1, program.size() - 2);
    return StartProcess(QStringList{program} + arguments, wait);
}

int ExecCommandLine(const QStringList& commandArgs, int /*showCommand*/)
{
    // showCommand is ignored; the result only says whether the start succeeded.
    return StartProcess(commandArgs, false) ? 32 : 2;
}
