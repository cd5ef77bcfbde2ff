// ctest-label: helpviewer;webengine
// A program's help requests through the help client, with the built
// Guidescope recorded in the registry: the first request opens the package
// at its context, the second raises the same window at another topic, and
// the program's end closes it. What the window shows is read from the
// instance's log.
#include "framework/core/help_client.h"
#include "tests/guidescope/instance_process.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <signal.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(HelpClientAndGuidescope, RequestsOfAProgramShareOneWindowUntilItEnds)
{
    TestSupport::ScopedRegistry registry;
    GuidescopeProcess::Environment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // Guidescope as the registry names it, its log kept in a file.
    const QString log = dir.filePath(u"guidescope.log"_s);
    const QString launcher = dir.filePath(u"guidescope.sh"_s);
    {
        QFile script(launcher);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "export QT_LOGGING_RULES='tessaly.singleinstance.info=true;tessaly.guidescope.info=true;"
                     "tessaly.guidescope.view.info=true'\n"
                     "export QT_MESSAGE_PATTERN='%{pid} %{category}: %{message}'\n"
                     "export QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8\n"
                     "exec '" + GuidescopeProcess::Program().toUtf8() + "' \"$@\" >/dev/null 2>>'" + log.toUtf8() + "'\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ASSERT_EQ(Registry::setValue(Registry::Hive::LocalMachine, CHelpClient::RegistryKey(), u"Program"_s,
                                 Registry::Value::fromString(launcher)),
              Registry::Status::Ok);
    const auto logText = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const auto shows = [&](const QString& line) {
        return TestSupport::WaitFor([&] { return logText().contains(line); }, 60000);
    };
    const QString folder = QStringLiteral(TESSALY_TEST_DATA_DIR "/guidescope/");

    CHelpClient& client = CHelpClient::Instance();
    client.Reset();
    ASSERT_TRUE(client.ShowHelp(GuidescopeProcess::Package(), 17, HH_HELP_CONTEXT));
    ASSERT_TRUE(shows(u"shown "_s + folder + u"en/Saving.html | row Saving | frame visible active | text Saving Save with Ctrl+S."_s))
        << logText().toStdString();

    ASSERT_TRUE(client.ShowHelp(GuidescopeProcess::Package() + u"::/Printing.html"_s, 0, HH_DISPLAY_TOPIC));
    ASSERT_TRUE(shows(u"handled"_s));
    ASSERT_TRUE(shows(u"shown "_s + folder + u"en/Printing.html | row Printing | frame visible active | text Printing Print with Ctrl+P."_s))
        << logText().toStdString();

    // One window served both requests.
    const QString text = logText();
    EXPECT_EQ(text.count(u"listening"_s), 1);
    QSet<QString> shownBy;
    static const QRegularExpression shownLine(u"^(\\d+) tessaly\\.guidescope\\.view: shown "_s,
                                              QRegularExpression::MultilineOption);
    for (auto it = shownLine.globalMatch(text); it.hasNext();)
        shownBy.insert(it.next().captured(1));
    ASSERT_EQ(shownBy.size(), 1) << text.toStdString();
    const pid_t instance = pid_t(shownBy.values().first().toLongLong());

    // The program's end closes it.
    client.SendExit();
    EXPECT_TRUE(TestSupport::WaitFor([&] { return ::kill(instance, 0) != 0; }, 60000));
    client.Reset();
}

} // namespace
