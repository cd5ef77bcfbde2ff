// ctest-label: startup
#include "framework/app/basic_start.h"

#include "platform/classlib/recent_file_list.h"
#include "platform/classlib/win_app.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(BasicStart, LanguageComesFromTheSwitchElseTheProfile)
{
    struct Case { QStringList arguments; int profile; uint16_t expected; };
    const Case cases[] = {
        {{u"Prog"_s}, -1, 0},
        {{u"Prog"_s}, 1031, 1031},
        {{u"Prog"_s, u"/lang"_s, u"1033"_s}, 1031, 1033},
        {{u"Prog"_s, u"-LANG"_s, u"3082"_s, u"/home/u/x.qadb"_s}, 1031, 3082},
        {{u"Prog"_s, u"/lang"_s, u"french"_s}, 1031, 1031},  // not a number: the profile decides
        {{u"Prog"_s, u"/lang"_s, u"70000"_s}, -1, 0},        // not a language id
        {{u"Prog"_s, u"/unknown"_s, u"/lang"_s, u"1033"_s}, 1031, 1031}, // the parse stops first
    };
    for (const Case& c : cases) {
        TestSupport::ScopedRegistry registry;
        CWinApp app(u"Prog"_s);
        app.SetRegistryKey(u"Orbelin"_s);
        if (c.profile >= 0)
            app.WriteProfileInt(u"Settings"_s, u"LangID"_s, c.profile);
        EXPECT_EQ(ChooseStartLanguage(app, c.arguments), c.expected) << c.arguments.join(u' ').toStdString();
    }
}

TEST(BasicStart, ProfileKeyAndRecentFileCount)
{
    TestSupport::ScopedRegistry registry;
    // This test program has no bundle of its own, so string 1008 is missing.
    Registry::setValue(Registry::Hive::CurrentUser, u"Software\\PX\\Prog\\Settings"_s, u"MaxRecentFiles"_s,
                       Registry::Value::fromDWord(3));
    CWinApp app(u"Prog"_s);
    ASSERT_TRUE(RunBasicStart(app, {u"Prog"_s}));
    EXPECT_EQ(app.GetRegistryKey(), u"PX"_s);
    ASSERT_NE(app.GetRecentFileList(), nullptr);
    EXPECT_EQ(app.GetRecentFileList()->GetSize(), 3);
    EXPECT_EQ(app.GetTitle(), u"Prog"_s);
}

} // namespace
