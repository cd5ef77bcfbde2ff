// ctest-label: framework
#include "framework/core/error_reporter.h"

#include "recording_reporter.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Filled by collect while it is the installed message handler.
QStringList g_logged;

void collect(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    // Only messages of the report logging category are kept; the category pointer may be null, so
    // it is checked first.
    if (context.category && QByteArray(context.category) == "tessaly.report")
        g_logged << text;
}

TEST(ErrorReporter, ConsoleIsCurrentUntilAnotherIsSet)
{
    EXPECT_EQ(&GetErrorReporter(), &IErrorReporterConsole::Instance());
    RecordingReporter recorder;
    SetErrorReporter(&recorder);
    GetErrorReporter().Report(u"line 3: unknown directive"_s);
    // Passing nullptr makes the console reporter current again, as the last check shows.
    SetErrorReporter(nullptr);
    EXPECT_EQ(recorder.texts, QStringList{u"line 3: unknown directive"_s});
    EXPECT_EQ(&GetErrorReporter(), &IErrorReporterConsole::Instance());
}

TEST(ErrorReporter, ConsoleWritesTheTextAndALineFeed)
{
    testing::internal::CaptureStdout();
    IErrorReporterConsole::Instance().Report(u"caf\u00E9"_s);
    // The text is written as UTF-8, so é becomes the two bytes C3 A9, followed by a line feed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "caf\xC3\xA9\n");
}

TEST(ErrorReporter, TraceWritesToTheDebugLog)
{
    // Debug output of the category is switched on. The previous handler is put back before the
    // check, so only the Report call is collected.
    QLoggingCategory::setFilterRules(u"tessaly.report.debug=true"_s);
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    IErrorReporterTrace::Instance().Report(u"hidden from the user"_s);
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_logged, QStringList{u"hidden from the user"_s});
}

} // namespace
