// ctest-label: frames
#include "framework/widgets/single_instance.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

#include <QFileInfo>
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

} // namespace
