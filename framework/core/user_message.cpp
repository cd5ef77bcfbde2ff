#include "framework/core/user_message.h"

#include "framework/core/error_reporter.h"

namespace {
IErrorReporter* g_userReporter = nullptr;
}

IErrorReporter& GetUserMessageReporter()
{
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
