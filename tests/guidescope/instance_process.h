#pragma once

// Guidescope as a process of its own for the tests: started offscreen on
// the test's registry and runtime folder, with its log (each line led by
// its process id) read as it comes.

#include "platform/registry/registry.h"
#include "tests/support/wait_for.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace GuidescopeProcess {

inline QString Program()
{
    return QStringLiteral(TESSALY_BINARY_DIR "/bin/Guidescope");
}

inline QString Package()
{
    return QStringLiteral(TESSALY_TEST_DATA_DIR "/guidescope/Help.kvhlp");
}

// The environment every Guidescope of a test shares; the test process takes
// the same runtime folder, so that it finds the instance's socket.
class Environment
{
public:
    Environment()
    {
        EXPECT_TRUE(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }
    ~Environment() { qputenv("XDG_RUNTIME_DIR", m_savedRuntime); }

    QProcessEnvironment Get(const QString& registryPath) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TESSALY_REGISTRY_DIR"), registryPath);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("tessaly.singleinstance.info=true;tessaly.guidescope.info=true;"
                                  "tessaly.guidescope.view.info=true"));
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{pid} %{category}: %{message}"));
        return env;
    }

private:
    QTemporaryDir m_runtime;
    QByteArray m_savedRuntime;
};

class Instance
{
public:
    Instance(const QProcessEnvironment& env, const QStringList& arguments)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(Program(), arguments);
        EXPECT_TRUE(m_process.waitForStarted(10000));
    }
    ~Instance()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // Waits for a log line holding the text; true when one came.
    bool WaitForLine(const QString& text, int timeoutMs = 60000)
    {
        return TestSupport::WaitFor([&] { return Read().contains(text); }, timeoutMs);
    }
    // Waits for the end; its exit code, or -1 when it did not end in time.
    int WaitForExit(int timeoutMs = 60000)
    {
        if (!TestSupport::WaitFor([&] { return m_process.state() == QProcess::NotRunning; }, timeoutMs))
            return -1;
        Read();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    const QString& Read()
    {
        m_log += QString::fromUtf8(m_process.readAll());
        return m_log;
    }
    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
    QString m_log;
};

} // namespace GuidescopeProcess
