// ctest-label: classlib;startup;frames;helpviewer
// Guidescope's frame through the checks every program passes, started with
// the fixture help package, with its own menus and About entry in English,
// German and Spanish, and what it does without a package.
#include "guidescope/the_app.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/framework/app/program_checks.h"

#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPackage = QStringLiteral(TESSALY_TEST_DATA_DIR "/guidescope/Help.kvhlp");

class Guidescope : public ::testing::Test
{
protected:
    void SetUp() override { ProgramChecks::ExtraArguments() = {kPackage}; }
    void TearDown() override { ProgramChecks::ExtraArguments().clear(); }
};

TEST_F(Guidescope, FrameInEnglishGermanAndSpanish)
{
    const QStringList english{u"&File"_s, u"&View"_s, u"&Lessons"_s, u"&Help"_s};
    const QStringList german{u"&Datei"_s, u"&Ansicht"_s, u"&Lektionen"_s, u"&Hilfe"_s};
    ProgramChecks::CheckFrame<CTheApp>(u"Guidescope"_s, {1033, u"Guidescope"_s, english, u"E&xit"_s, u"&About..."_s});
    ProgramChecks::CheckFrame<CTheApp>(u"Guidescope"_s, {1031, u"Guidescope"_s, german, u"&Beenden"_s, u"Inf&o"_s});
    // Spanish gives the About entry's text and English for the rest.
    ProgramChecks::CheckFrame<CTheApp>(u"Guidescope"_s,
                                       {3082, u"Guidescope"_s, english, u"E&xit"_s, u"&Sobre el programa"_s});
}

TEST_F(Guidescope, AboutBoxShowsTheVersionRecord)
{
    ProgramChecks::CheckAboutBox<CTheApp>(u"Guidescope"_s);
}

TEST_F(Guidescope, FirstStartOfANewUser)
{
    ProgramChecks::CheckFirstStartOfANewUser<CTheApp>(u"Guidescope"_s, /*asksForLanguage*/ true);
}

TEST_F(Guidescope, RunsUntilExitWithTheLangSwitchAndOnAFreshProfile)
{
    ProgramChecks::CheckRunsUntilExit(u"Guidescope"_s, /*asksForLanguage*/ true);
}

TEST_F(Guidescope, ReopensWithItsStoredSize)
{
    ProgramChecks::CheckReopensWithStoredSize(u"Guidescope"_s);
}

// A start with nothing to show ends without a window: a package missing,
// damaged or without the book, topic or context asked for, no package at
// all or a switch Guidescope does not know each say why, naming the file,
// and end with a code that is not 0; "exit" without a running instance
// ends quietly.
TEST(GuidescopeStart, EndsWithoutAWindowAndSaysWhyWhenThereIsNothingToShow)
{
    const auto broken = [](const char* name) {
        return QStringLiteral(TESSALY_TEST_DATA_DIR "/guidescope/broken/") + QLatin1String(name);
    };
    const QString missing = QStringLiteral(TESSALY_TEST_DATA_DIR "/guidescope/missing.kvhlp");
    struct Case
    {
        QStringList arguments;
        QStringList said; // parts of the one message; none: no message
        int exitCode;
    };
    const QList<Case> cases{
        {{}, {u"without a help package"_s}, 1},
        {{u"/lang"_s, u"1033"_s}, {u"without a help package"_s}, 1},
        {{u"/lang"_s, u"1033"_s, missing}, {missing, u"cannot be opened"_s}, 1},
        // Said in the language the caller asked for.
        {{u"/lang"_s, u"1031"_s, missing}, {missing, u"kann nicht geöffnet werden"_s}, 1},
        {{u"/lang"_s, u"1033"_s, broken("truncated.kvhlp")}, {broken("truncated.kvhlp"), u"cannot be opened: Line 19: Premature end of data"_s}, 1},
        {{u"/lang"_s, u"1033"_s, broken("not-xml.kvhlp")}, {broken("not-xml.kvhlp"), u"cannot be opened: Line 1: "_s}, 1},
        {{u"/lang"_s, u"1033"_s, broken("nested-500.kvhlp")},
         {broken("nested-500.kvhlp"), u"nested deeper than 256 levels"_s},
         1},
        {{u"/lang"_s, u"1033"_s, broken("russian-only.kvhlp")},
         {broken("russian-only.kvhlp"), u"no book in the language 1033"_s},
         1},
        {{u"/lang"_s, u"1033"_s, u"/ctx"_s, u"999"_s, kPackage}, {kPackage, u"no topic for the context 999"_s}, 1},
        {{u"/lang"_s, u"1033"_s, u"/item"_s, u"NOWHERE"_s, kPackage}, {kPackage, u"no topic \"NOWHERE\""_s}, 1},
        {{u"/pt"_s, u"printer"_s, kPackage}, {u"the switch /pt is unknown"_s}, 1},
        {{kPackage, u"/ctx"_s}, {u"the switch /ctx"_s}, 1},
        {{u"/exit"_s}, {}, 0},
        {{u"/pid"_s, u"1"_s, u"/exit"_s}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        TestSupport::ScopedRegistry registry;
        MessageBoxRecorder recorder;
        CTheApp app;
        app.SetArguments(QStringList{u"Guidescope"_s} + c.arguments);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.GetMainWnd(), nullptr);
        EXPECT_EQ(app.ExitInstance(), c.exitCode);
        if (c.said.isEmpty()) {
            EXPECT_TRUE(recorder.messages().isEmpty());
            continue;
        }
        ASSERT_EQ(recorder.messages().size(), 1);
        for (const QString& part : c.said)
            EXPECT_TRUE(recorder.messages()[0].text.contains(part)) << recorder.messages()[0].text.toStdString();
    }
}

} // namespace
