#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starting programs. Programs start with argument lists, never through a
// shell; a command line kept as text is split by the Windows rules first
// (WinApi::splitCommandLine) and its macros expanded (command_macros.h).

// What a start gave: whether the process started, its id, and its exit code
// when the start waited for its end.
struct StartedProcess
{
    bool started = false;
    qint64 pid = 0;
    int exitCode = -1;
    explicit operator bool() const { return started; }
};

// What starts processes: the system by default. Tests put a fake in its place
// so that no program is really started; every start of this header and of
// RunExecutable (system_utilities.h) goes through it.
using ProcessLauncher = std::function<StartedProcess(const QStringList& commandArgs, bool wait)>;
// Installs the launcher (an empty one restores the system's); returns the previous one.
ProcessLauncher SetProcessLauncher(ProcessLauncher launcher);
// A launcher that also sees the initial folder of the start (empty: the
// caller's). A launcher set with SetProcessLauncher never sees it.
using FolderProcessLauncher =
    std::function<StartedProcess(const QStringList& commandArgs, bool wait, const QString& initialFolder)>;
FolderProcessLauncher SetFolderProcessLauncher(FolderProcessLauncher launcher);

// Starts the program (commandArgs[0]) with the remaining arguments, with the
// standard handles inherited. With wait the call blocks until the process
// ends; otherwise it returns once the process runs.
StartedProcess StartProcess(const QStringList& commandArgs, bool wait);
// The same in the initial folder (the caller's folder when it is empty).
StartedProcess StartProcess(const QStringList& commandArgs, bool wait, const QString& initialFolder);

// Starts the program with the arguments; a program path written in double
// quotes is taken without them.
StartedProcess RunProgram(const QString& programPath, const QStringList& arguments, bool wait);

// Starts without waiting: 32 when it started, 2 when it could not.
int ExecCommandLine(const QStringList& commandArgs, int showCommand = 0);
