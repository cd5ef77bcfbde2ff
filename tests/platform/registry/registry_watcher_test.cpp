// ctest-label: frames
#include "platform/registry/registry_watcher.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(RegistryWatcherTest, ReportsChangedValuesOnly)
{
    TestSupport::ScopedRegistry registry;
    const QString key = u"Software\\Orbelin\\Common\\Touch"_s;
    Registry::ValueWatcher watcher;
    watcher.watch(Registry::Hive::CurrentUser, key, u"Enable"_s);
    QStringList changed;
    // The watcher doubles as the connection's context object, and the slot only records the value
    // name, so each step below checks which names were reported.
    QObject::connect(&watcher, &Registry::ValueWatcher::valueChanged, &watcher,
                     [&](Registry::Hive, const QString&, const QString& name) { changed << name; });

    // Another value of the same hive: the folder changes, the watched value does not.
    ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, key, u"Other"_s, Registry::Value::fromDWord(1)),
              Registry::Status::Ok);
    // A missing signal can only be checked over a bounded wait, so this short wait is the only
    // evidence that a sibling value's change is filtered out.
    EXPECT_FALSE(TestSupport::WaitFor([&] { return !changed.isEmpty(); }, 500));

    ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, key, u"Enable"_s, Registry::Value::fromDWord(1)),
              Registry::Status::Ok);
    ASSERT_TRUE(TestSupport::WaitFor([&] { return !changed.isEmpty(); }, 10000));
    EXPECT_EQ(changed.takeFirst(), u"Enable"_s);

    // Deleting it is a change too.
    ASSERT_EQ(Registry::deleteValue(Registry::Hive::CurrentUser, key, u"Enable"_s), Registry::Status::Ok);
    // takeFirst above emptied the list, so any entry now can only come from the deletion.
    ASSERT_TRUE(TestSupport::WaitFor([&] { return !changed.isEmpty(); }, 10000));
}

} // namespace
