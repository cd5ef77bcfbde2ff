#pragma once

// The application the start-up tests run: profile "Fixture" under the
// registry key of string 1008 ("Orbelin"), the arguments it is given, and a
// Shift key the test holds or not. Each test program carries a fixture
// bundle (tests/data/app) with English and German built in and German,
// Spanish and both Portuguese as language bundles.

#include "framework/app/win_app_ex.h"
#include "framework/core/interface_locale.h"
#include "framework/core/lang_resource_manager.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/registry/registry.h"
#include "platform/winapi/lang_id.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <optional>

class FixtureApp : public CWinAppEx
{
public:
    explicit FixtureApp(const QStringList& arguments = {}, bool shiftDown = false)
        : CWinAppEx(QStringLiteral("Fixture"))
        , shift(shiftDown)
    {
        SetArguments(QStringList{QStringLiteral("Fixture")} + arguments);
    }

    bool shift;

protected:
    bool IsShiftKeyDown() const override { return shift; }
};

namespace FixtureProfile {

inline QString SettingsKey()
{
    return QStringLiteral("Software\\Orbelin\\Fixture\\Settings");
}

inline void SetInt(Registry::Hive hive, const QString& name, uint32_t value)
{
    ASSERT_EQ(Registry::setValue(hive, SettingsKey(), name, Registry::Value::fromDWord(value)), Registry::Status::Ok);
}

inline void SetText(Registry::Hive hive, const QString& name, const QString& value)
{
    ASSERT_EQ(Registry::setValue(hive, SettingsKey(), name, Registry::Value::fromString(value)), Registry::Status::Ok);
}

inline std::optional<uint32_t> Int(const QString& name)
{
    return Registry::dwordValue(Registry::Hive::CurrentUser, SettingsKey(), name);
}

} // namespace FixtureProfile

// A fresh registry per test, and the process-wide language state as a
// program finds it at its start: no locale chosen, numbers following the
// interface, and an environment that names no interface language (so the
// user's default is English whatever the machine running the tests says).
// Every message box and dialog goes to the recorder; one that the test did
// not expect fails it.
class StartTest : public ::testing::Test
{
protected:
    static void ResetLanguageState()
    {
        qputenv("LC_ALL", "C");
        GetLangResourceManager().SetLocale(WinApi::Locale::UserDefault);
        CInterfaceLocale::Reset();
    }
    void SetUp() override { ResetLanguageState(); }
    void TearDown() override
    {
        EXPECT_EQ(recorder.unanswered(), 0);
        CInterfaceLocale::Reset();
    }

    TestSupport::ScopedRegistry registry;
    MessageBoxRecorder recorder;
};
