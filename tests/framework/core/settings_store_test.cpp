// ctest-label: framework
#include "framework/core/settings_store.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Registry::Hive;

namespace {

const QString kKey = u"Software\\Orbelin\\Store"_s;

// At first only LocalMachine holds the value: mode 0 cannot open the key, while modes 1 to 3 can
// and read the machine value.
TEST(SettingsStore, ModesChooseTheRoots)
{
    TestSupport::ScopedRegistry registry;
    Registry::setValue(Hive::LocalMachine, kKey, u"Where"_s, Registry::Value::fromString(u"machine"_s));

    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, true}, {3, true}};
    for (const auto& [mode, found] : cases) {
        CSettingsStore store(mode, true);
        EXPECT_EQ(store.Open(kKey), found) << mode;
        if (found) {
            EXPECT_EQ(store.ReadString(u"Where"_s).value_or(QString()), u"machine"_s) << mode;
        }
    }

    // Once CurrentUser holds the value too, mode 2 reads the user's and mode 3 still reads the
    // machine's, so these two modes differ in which hive comes first.
    Registry::setValue(Hive::CurrentUser, kKey, u"Where"_s, Registry::Value::fromString(u"user"_s));
    CSettingsStore userFirst(2, true);
    ASSERT_TRUE(userFirst.Open(kKey));
    EXPECT_EQ(userFirst.ReadString(u"Where"_s).value_or(QString()), u"user"_s);
    CSettingsStore machineFirst(3, true);
    ASSERT_TRUE(machineFirst.Open(kKey));
    EXPECT_EQ(machineFirst.ReadString(u"Where"_s).value_or(QString()), u"machine"_s);
}

TEST(SettingsStore, ReadOnlyStoresNeverWrite)
{
    TestSupport::ScopedRegistry registry;
    // A true second argument makes the store read-only: CreateKey fails here, and later Write and
    // DeleteValue fail while reads still work.
    CSettingsStore readOnly(0, true);
    EXPECT_FALSE(readOnly.CreateKey(kKey));

    CSettingsStore store(0, false);
    ASSERT_TRUE(store.CreateKey(kKey));
    EXPECT_TRUE(store.Write(u"Count"_s, 7u));
    EXPECT_TRUE(store.Write(u"Blob"_s, QByteArray("\x01\x02", 2)));
    EXPECT_EQ(store.ReadDword(u"Count"_s), 7u);
    EXPECT_EQ(store.ReadBinary(u"Blob"_s), QByteArray("\x01\x02", 2));
    // Count was written as a DWORD, so reading it as a string gives no value rather than a
    // conversion.
    EXPECT_FALSE(store.ReadString(u"Count"_s).has_value());

    ASSERT_TRUE(readOnly.Open(kKey));
    EXPECT_EQ(readOnly.ReadDword(u"Count"_s), 7u);
    EXPECT_FALSE(readOnly.Write(u"Count"_s, 8u));
    EXPECT_FALSE(readOnly.DeleteValue(u"Count"_s));
    // The writable mode 0 store wrote to CurrentUser, and the refused writes left 7 there.
    EXPECT_EQ(Registry::dwordValue(Hive::CurrentUser, kKey, u"Count"_s), 7u);
}

} // namespace
