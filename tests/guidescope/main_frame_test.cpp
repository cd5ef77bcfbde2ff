// ctest-label: classlib;startup;frames;helpviewer
// Guidescope's frame through the checks every program passes, started with
// the fixture help package, with its own menus and About entry in English,
// German and Spanish, and what it does without a package.
#include "guidescope/the_app.h"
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

// Without a package, with a package that does not open, a topic or context
// the package lacks, a switch of the other programs or "exit" without a
// running instance, Guidescope ends at its start without a window.
TEST(GuidescopeStart, EndsWithoutAWindowWhenThereIsNothingToShow)
{
    const QList<QStringList> cases{
        {},
        {u"/lang"_s, u"1033"_s},
        {u"/lang"_s, u"1033"_s, QStringLiteral(TESSALY_TEST_DATA_DIR "/guidescope/missing.kvhlp")},
        {u"/lang"_s, u"1033"_s, u"/ctx"_s, u"999"_s, kPackage},
        {u"/lang"_s, u"1033"_s, u"/item"_s, u"NOWHERE"_s, kPackage},
        {u"/pt"_s, u"printer"_s, kPackage},
        {u"/exit"_s},
        {u"/pid"_s, u"1"_s, u"/exit"_s},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        TestSupport::ScopedRegistry registry;
        CTheApp app;
        app.SetArguments(QStringList{u"Guidescope"_s} + arguments);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.GetMainWnd(), nullptr);
    }
}

} // namespace
