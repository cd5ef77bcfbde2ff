/*
 * Chooses the diagnostic sink: a reporter set for the calling thread wins, then the process-wide
 * one, then the console singleton. Neither pointer is owned, and setting null falls through to the
 * next level.
 */
#include "framework/core/error_reporter.h"

#include <QLoggingCategory>

#include <cstdio>

Q_LOGGING_CATEGORY(lcReport, "tessaly.report")

namespace {
IErrorReporter* g_current = nullptr;
}

void IErrorReporterConsole::Report(const QString& text)
{
    // A program without a console loses the text; that is not the caller's problem.
    const QByteArray bytes = text.toUtf8();
    // Written as UTF-8 bytes whatever the locale, and flushed after each report.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

IErrorReporterConsole& IErrorReporterConsole::Instance()
{
    static IErrorReporterConsole instance;
    return instance;
}

void IErrorReporterTrace::Report(const QString& text)
{
    qCDebug(lcReport).noquote() << text;
}

IErrorReporterTrace& IErrorReporterTrace::Instance()
{
    static IErrorReporterTrace instance;
    return instance;
}

namespace {
// Each thread sees only its own override.
thread_local IErrorReporter* t_threadReporter = nullptr;
}

IErrorReporter& GetErrorReporter()
{
    if (t_threadReporter)
        return *t_threadReporter;
    return g_current ? *g_current : IErrorReporterConsole::Instance();
}

void SetErrorReporter(IErrorReporter* reporter)
{
    g_current = reporter;
}

void SetThreadErrorReporter(IErrorReporter* reporter)
{
    t_threadReporter = reporter;
}
