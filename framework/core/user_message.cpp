/*
 * Routes texts meant for the person to a reporter chosen on every call: the calling thread's own,
 * else the process-wide one, else the console reporter; neither installed pointer is ever deleted
 * here.
 */
#include "framework/core/user_message.h"

#include "framework/core/error_reporter.h"

namespace {
IErrorReporter* g_userReporter = nullptr;
thread_local IErrorReporter* t_threadReporter = nullptr;
}

IErrorReporter& GetUserMessageReporter()
{
    if (t_threadReporter)
        return *t_threadReporter;
    return g_userReporter ? *g_userReporter : IErrorReporterConsole::Instance();
}

void SetUserMessageReporter(IErrorReporter* reporter)
{
    g_userReporter = reporter;
}

void ShowUserMessage(const QString& text)
{
    GetUserMessageReporter().Report(text);
}

void SetThreadUserMessageReporter(IErrorReporter* reporter)
{
    t_threadReporter = reporter;
}
