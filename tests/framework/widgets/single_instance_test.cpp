// ctest-label: frames
#include "framework/widgets/single_instance.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a second instance does: it runs in a process of its own, here a
// thread that shares nothing with the first but the socket.
bool NotifyFromAnotherThread(const QString& name, const QByteArray& message)
{
    std::atomic<int> result{-1};
    std::thread second([&] { result = CSingleInstance::NotifyRunning(name, message) ? 1 : 0; });
    const bool answered = TestSupport::WaitFor([&] { return result >= 0; }, 10000);
    second.join();
    return answered && result == 1;
}

TEST(SingleInstanceTest, ASecondInstanceReachesTheFirst)
{
    TestSupport::ScopedRegistry registry;
    const QString name = u"FRM:Classwarden"_s;
    CSingleInstance first(name);
    QWidget window;
    window.showMinimized();
    first.SetWindow(&window);
    ASSERT_TRUE(first.Listen());

    // Only one listens per user and profile.
    CSingleInstance second(name);
    EXPECT_FALSE(second.Listen());

    // Without a handler the first comes to the front.
    EXPECT_TRUE(NotifyFromAnotherThread(name, {}));
    EXPECT_TRUE(TestSupport::WaitFor([&] { return !window.isMinimized() && window.isVisible(); }, 5000));

    // With one, the message reaches it.
    QList<QByteArray> messages;
    first.SetHandler([&](const QByteArray& message) {
        messages << message;
        return true;
    });
    EXPECT_TRUE(NotifyFromAnotherThread(name, "/item INTRO \"/help/Editor.kvhlp\""));
    EXPECT_TRUE(TestSupport::WaitFor([&] { return !messages.isEmpty(); }, 5000));
    EXPECT_EQ(messages, QList<QByteArray>{"/item INTRO \"/help/Editor.kvhlp\""});
}

TEST(SingleInstanceTest, OffByDefaultNothingListens)
{
    TestSupport::ScopedRegistry registry;
    const QString name = u"FRM:Quizmint"_s;
    EXPECT_FALSE(QFileInfo::exists(CSingleInstance::ServerName(name)));
    EXPECT_FALSE(NotifyFromAnotherThread(name, {}));
    // Another profile is another user's instance.
    CSingleInstance first(name);
    ASSERT_TRUE(first.Listen());
    EXPECT_TRUE(QFileInfo::exists(CSingleInstance::ServerName(name)));
    {
        TestSupport::ScopedRegistry other;
        EXPECT_FALSE(NotifyFromAnotherThread(name, {}));
    }
}

// What a second instance does with the opt-in hand-over, from another thread.
bool SendFromAnotherThread(const QString& name, const QByteArray& message, const CSingleInstance::SendBounds& bounds,
                           int waitMs = 20000)
{
    std::atomic<int> result{-1};
    std::thread second([&] { result = CSingleInstance::Send(name, message, bounds) ? 1 : 0; });
    const bool answered = TestSupport::WaitFor([&] { return result >= 0; }, waitMs);
    second.join();
    return answered && result == 1;
}

// Writes raw bytes to the instance and tells whether anything came back.
bool RawPeerAnswered(const QString& name, const QByteArray& bytes)
{
    std::atomic<int> result{-1};
    std::thread peer([&] {
        QLocalSocket socket;
        socket.connectToServer(CSingleInstance::ServerName(name));
        if (!socket.waitForConnected(2000)) {
            result = 0;
            return;
        }
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
        result = socket.waitForReadyRead(1500) ? 1 : 0;
    });
    TestSupport::WaitFor([&] { return result >= 0; }, 10000);
    peer.join();
    return result == 1;
}

QByteArray Frame(quint32 tag, quint32 length, const QByteArray& body)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << tag << length;
    return frame + body;
}

TEST(SingleInstanceTest, TheLockIsHeldOnceAndADeadHoldersLockIsTakenOver)
{
    TestSupport::ScopedRegistry registry;
    const QString name = u"KVHELP-test"_s;
    {
        CSingleInstance first(name);
        ASSERT_TRUE(first.TakeLock());
        EXPECT_TRUE(first.HoldsLock());
        CSingleInstance second(name);
        EXPECT_FALSE(second.TakeLock());
    }
    // A lock left by a process that has ended: the form a live lock has,
    // with the dead process's number in place of ours.
    QProcess ended;
    ended.start(u"sleep"_s, {u"0.2"_s});
    ASSERT_TRUE(ended.waitForStarted(10000));
    const qint64 endedId = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(10000));
    QByteArray form;
    {
        QLockFile sample(CSingleInstance::LockFileName(name) + u".sample"_s);
        ASSERT_TRUE(sample.tryLock(0));
        QFile written(sample.fileName());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        form = written.readAll();
    }
    form = QByteArray::number(endedId) + form.mid(form.indexOf('\n'));
    QFile stale(CSingleInstance::LockFileName(name));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stale.write(form);
    stale.close();
    CSingleInstance next(name);
    EXPECT_TRUE(next.TakeLock());
}

TEST(SingleInstanceTest, TaggedMessagesAreAnsweredAfterTheirHandler)
{
    TestSupport::ScopedRegistry registry;
    const QString name = u"KVHELP-test"_s;
    CSingleInstance first(name);
    first.SetMessageTag(6309);
    first.SetMaxMessage(64 * 1024);
    QList<QByteArray> handled;
    first.SetHandler([&](const QByteArray& message) {
        handled << message;
        return true;
    });
    // The first instance listens only some time after the second started.
    QTimer::singleShot(400, [&] { first.Listen(); });
    CSingleInstance::SendBounds bounds;
    bounds.tag = 6309;
    EXPECT_TRUE(SendFromAnotherThread(name, "line one", bounds));
    EXPECT_EQ(handled, QList<QByteArray>{"line one"});

    // Another tag, a length beyond the limit or beyond the data, or nothing
    // at all: dropped unanswered, and the instance still serves.
    EXPECT_FALSE(RawPeerAnswered(name, Frame(6310, 3, "abc")));
    EXPECT_FALSE(RawPeerAnswered(name, Frame(6309, 10 * 1024 * 1024, QByteArray(1024, 'x'))));
    EXPECT_FALSE(RawPeerAnswered(name, Frame(6309, 100, "short")));
    EXPECT_FALSE(RawPeerAnswered(name, {}));
    bounds.tag = 6310;
    EXPECT_FALSE(SendFromAnotherThread(name, "wrong tag", bounds));
    bounds.tag = 6309;
    EXPECT_TRUE(SendFromAnotherThread(name, "line two", bounds));
    EXPECT_EQ(handled, (QList<QByteArray>{"line one", "line two"}));
}

TEST(SingleInstanceTest, SendGivesUpWithinItsBounds)
{
    TestSupport::ScopedRegistry registry;
    const QString name = u"KVHELP-test"_s;
    CSingleInstance::SendBounds bounds;
    bounds.tag = 6309;
    bounds.connectForMs = 600;
    bounds.answerMs = 800;
    // Nobody listens.
    EXPECT_FALSE(SendFromAnotherThread(name, "x", bounds));
    // Someone accepts and never answers.
    QLocalServer mute;
    QLocalServer::removeServer(CSingleInstance::ServerName(name));
    ASSERT_TRUE(mute.listen(CSingleInstance::ServerName(name)));
    EXPECT_FALSE(SendFromAnotherThread(name, "x", bounds, 5000));
}

} // namespace
