#pragma once

#include <QString>
#include <QStringList>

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

// Starts the program (commandArgs[0]) with the remaining arguments, with the
// standard handles inherited. With wait the call blocks until the process
// ends; otherwise it returns once the process runs.
StartedProcess StartProcess(const QStringList& commandArgs, bool wait);

// Starts the program with the arguments; a program path written in double
// quotes is taken without them.
StartedProcess RunProgram(const QString& programPath, const QStringList& arguments, bool wait);

// Starts without waiting: 32 when it started, 2 when it could not.
int ExecCommandLine(const QStringList& commandArgs, int showCommand = 0);
