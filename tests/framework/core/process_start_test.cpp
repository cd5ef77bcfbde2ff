// ctest-label: framework
#include "framework/core/process_start.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A script in a folder with a blank that writes its arguments, one a line.
QString makeScript(const QTemporaryDir& dir, const QString& output)
{
    // The blank in both the folder and the file name makes any start that splits an unquoted path
    // fail.
    const QString folder = dir.filePath(u"with blank"_s);
    QDir().mkpath(folder);
    const QString script = folder + u"/echo args.sh"_s;
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    // Each argument is appended as its own line to the output file, and exit 3 gives a code that a
    // waiting start must pass back.
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + QFile::encodeName(output)
               + "\"; done\nexit 3\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProcessStart, WaitsAndPassesArgumentsUnchanged)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(u"out.txt"_s);
    const QString script = makeScript(dir, output);
    // The program path is passed wrapped in quotes, and the arguments hold a blank, quotes and
    // shell syntax; the expected output shows each arrives as one literal argument.
    const StartedProcess process =
        RunProgram(u"\""_s + script + u"\""_s, {u"a b"_s, u"\"q\""_s, u"$(x);rm"_s}, true);
    ASSERT_TRUE(process);
    EXPECT_EQ(process.exitCode, 3);
    EXPECT_EQ(readAll(output), QByteArray("a b\n\"q\"\n$(x);rm\n"));
}

TEST(ProcessStart, WithoutWaitingItStarts)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(u"out.txt"_s);
    const QString script = makeScript(dir, output);
    // Started without waiting, the call returns 32 here rather than the script's exit code.
    EXPECT_EQ(ExecCommandLine({script, u"x"_s}), 32);
    // Polls for the script's output for at most 100 × 50 ms = 5 s, since nothing waits for it.
    for (int i = 0; i < 100 && readAll(output).isEmpty(); ++i)
        QThread::msleep(50);
    EXPECT_EQ(readAll(output), QByteArray("x\n"));
}

TEST(ProcessStart, MissingProgramFails)
{
    // A program that cannot be found gives 2 from ExecCommandLine and false from StartProcess, and
    // an empty command line also gives false.
    EXPECT_EQ(ExecCommandLine({u"/nonexistent/program"_s}), 2);
    EXPECT_FALSE(StartProcess({u"/nonexistent/program"_s}, true));
    EXPECT_FALSE(StartProcess({}, false));
}

} // namespace
