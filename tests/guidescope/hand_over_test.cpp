// ctest-label: helpviewer;webengine
// Two Guidescope processes: the second one started with "pid" hands its
// command line to the first and ends; "exit" closes the first; one without
// "pid" opens its own window; a killed instance's lock and socket are taken
// over; peers that send rubbish are dropped; an instance that never answers
// does not hold the sender. Every step waits for log lines and exits as
// events, never for a fixed time.
#include "framework/widgets/single_instance.h"

#include <QWidget>
#include "guidescope/core/hand_over.h"
#include "tests/guidescope/instance_process.h"
#include "tests/support/test_environment.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QFileInfo>
#include <QLockFile>

using namespace Qt::Literals::StringLiterals;
using GuidescopeProcess::Instance;
using GuidescopeProcess::Package;

namespace {

const QString kFolder = QStringLiteral(TESSALY_TEST_DATA_DIR "/guidescope/");

class HandOverTest : public ::testing::Test
{
protected:
    QProcessEnvironment Env() const { return environment.Get(registry.path()); }

    // Sends raw bytes to the instance's socket; true when anything came back.
    bool RawPeerAnswered(const QByteArray& bytes)
    {
        QLocalSocket socket;
        socket.connectToServer(CSingleInstance::ServerName(HandOver::InstanceName()));
        if (!socket.waitForConnected(5000))
            return false;
        socket.write(bytes);
        socket.waitForBytesWritten(5000);
        return socket.waitForReadyRead(1500);
    }

    static QByteArray Frame(quint32 tag, quint32 length, const QByteArray& body)
    {
        QByteArray frame;
        QDataStream out(&frame, QIODevice::WriteOnly);
        out << tag << length;
        return frame + body;
    }

    TestSupport::ScopedRegistry registry;
    GuidescopeProcess::Environment environment;
};

TEST_F(HandOverTest, ASecondRequestGoesToTheRunningWindowAndExitClosesIt)
{
    Instance first(Env(), {u"/pid"_s, u"1"_s, u"/lang"_s, u"1031"_s, u"/ctx"_s, u"17"_s, Package()});
    ASSERT_TRUE(first.WaitForLine(u"listening"_s)) << first.Read().toStdString();
    ASSERT_TRUE(first.WaitForLine(u"shown "_s + kFolder + u"de/Saving.html"_s)) << first.Read().toStdString();

    Instance second(Env(), {u"/pid"_s, u"1"_s, u"/lang"_s, u"1031"_s, u"/item"_s, u"PRINTING"_s, Package()});
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_FALSE(second.Read().contains(u"listening"_s)) << second.Read().toStdString();
    EXPECT_FALSE(second.Read().contains(u"shown"_s));
    ASSERT_TRUE(first.WaitForLine(u"handled"_s));
    ASSERT_TRUE(first.WaitForLine(u"shown "_s + kFolder + u"en/Printing.html | row Drucken (englisch)"_s))
        << first.Read().toStdString();

    // A forwarded line that does not parse is taken and changes nothing.
    const QByteArray faulty = HandOver::Encode(u"Guidescope /pt x "_s + Package());
    EXPECT_TRUE(RawPeerAnswered(Frame(HandOver::kTag, quint32(faulty.size()), faulty)));
    EXPECT_TRUE(first.WaitForLine(u"ignored: Guidescope /pt x"_s));

    Instance exit(Env(), {u"/pid"_s, u"1"_s, u"/lang"_s, u"1031"_s, u"/exit"_s});
    EXPECT_EQ(exit.WaitForExit(), 0);
    EXPECT_EQ(first.WaitForExit(), 0) << first.Read().toStdString();
}

TEST_F(HandOverTest, WithoutPidAProcessOpensItsOwnWindow)
{
    Instance first(Env(), {u"/pid"_s, u"1"_s, u"/lang"_s, u"1033"_s, Package()});
    ASSERT_TRUE(first.WaitForLine(u"listening"_s));
    Instance own(Env(), {u"/lang"_s, u"1033"_s, u"/item"_s, u"Editing"_s, Package()});
    ASSERT_TRUE(own.WaitForLine(u"shown "_s + kFolder + u"en/Editing.html"_s)) << own.Read().toStdString();
    EXPECT_FALSE(own.Read().contains(u"listening"_s));
    EXPECT_FALSE(first.Read().contains(u"handled"_s));

    // "exit" without "pid" reaches nobody and ends at once.
    Instance lone(Env(), {u"/exit"_s});
    EXPECT_EQ(lone.WaitForExit(), 0);
    EXPECT_EQ(first.Process().state(), QProcess::Running);
}

TEST_F(HandOverTest, AKilledInstanceIsTakenOverAndRubbishIsDropped)
{
    {
        Instance crashed(Env(), {u"/pid"_s, u"1"_s, u"/lang"_s, u"1033"_s, Package()});
        ASSERT_TRUE(crashed.WaitForLine(u"listening"_s));
        crashed.Process().kill();
        ASSERT_TRUE(crashed.Process().waitForFinished(10000));
    }
    EXPECT_TRUE(QFileInfo::exists(CSingleInstance::ServerName(HandOver::InstanceName())));

    Instance next(Env(), {u"/pid"_s, u"1"_s, u"/lang"_s, u"1033"_s, Package()});
    ASSERT_TRUE(next.WaitForLine(u"listening"_s)) << next.Read().toStdString();

    // Another tag, 10 MB, a length beyond the data, nothing at all, no
    // command line: dropped, and the instance still answers.
    EXPECT_FALSE(RawPeerAnswered(Frame(6310, 4, QByteArray(4, 'x'))));
    EXPECT_FALSE(RawPeerAnswered(Frame(HandOver::kTag, 10 * 1024 * 1024, QByteArray(64 * 1024, 'x'))));
    EXPECT_FALSE(RawPeerAnswered(Frame(HandOver::kTag, 100, "abc")));
    EXPECT_FALSE(RawPeerAnswered({}));
    EXPECT_TRUE(RawPeerAnswered(Frame(HandOver::kTag, 3, "odd")));
    Instance request(Env(), {u"/pid"_s, u"1"_s, u"/lang"_s, u"1033"_s, u"/item"_s, u"EDITING"_s, Package()});
    EXPECT_EQ(request.WaitForExit(), 0);
    ASSERT_TRUE(next.WaitForLine(u"shown "_s + kFolder + u"en/Editing.html"_s)) << next.Read().toStdString();

    Instance exit(Env(), {u"/pid"_s, u"1"_s, u"/exit"_s});
    EXPECT_EQ(exit.WaitForExit(), 0);
    EXPECT_EQ(next.WaitForExit(), 0);
}

TEST_F(HandOverTest, AnInstanceThatNeverAnswersDoesNotHoldTheSender)
{
    QLockFile lock(CSingleInstance::LockFileName(HandOver::InstanceName()));
    ASSERT_TRUE(lock.tryLock(0));
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(CSingleInstance::ServerName(HandOver::InstanceName())));
    Instance sender(Env(), {u"/pid"_s, u"1"_s, u"/lang"_s, u"1033"_s, Package()});
    EXPECT_TRUE(TestSupport::WaitFor([&] { return mute.hasPendingConnections(); }, 30000));
    EXPECT_EQ(sender.WaitForExit(), 0);
    EXPECT_FALSE(sender.Read().contains(u"shown"_s)) << sender.Read().toStdString();
}

} // namespace
