// ctest-label: frames
#include "framework/core/help_client.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/process_start.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Records the processes a test would start; none really starts.
struct FakeLauncher
{
    // The fake launcher is installed with SetProcessLauncher, and the launcher it replaces is kept
    // so the destructor can put it back. Each scope below therefore sees only its own starts. The
    // succeed flag decides what every recorded start reports.
    explicit FakeLauncher(bool succeed = true)
    {
        previous = SetProcessLauncher([this, succeed](const QStringList& commandArgs, bool) {
            starts << commandArgs;
            StartedProcess started;
            started.started = succeed;
            return started;
        });
    }
    ~FakeLauncher() { SetProcessLauncher(previous); }
    QList<QStringList> starts;
    ProcessLauncher previous;
};

class HelpClientTest : public ::testing::Test
{
protected:
    // CHelpClient is a single shared instance, so Reset at both ends keeps a started state from
    // one test out of the next.
    void SetUp() override { CHelpClient::Instance().Reset(); }
    void TearDown() override
    {
        CHelpClient::Instance().Reset();
        // The document opener is shared as well, so it is cleared after every test.
        CHelpClient::Instance().SetDocumentOpener({});
    }
    void RecordGuidescope(const QString& program)
    {
        ASSERT_EQ(Registry::setValue(Registry::Hive::LocalMachine, CHelpClient::RegistryKey(), u"Program"_s,
                                     Registry::Value::fromString(program)),
                  Registry::Status::Ok);
    }
    // Builds the full command line that ShowHelp is expected to pass. The program path comes
    // first, then /pid with this process's id and /lang with the current language. /ctx is added
    // only when context is not zero; for example 0x20080 becomes "131200". The given tail follows.
    QStringList Expected(const QStringList& tail, uint32_t context = 0) const
    {
        QStringList args{u"/opt/guidescope/Guidescope"_s, u"/pid"_s, QString::number(QCoreApplication::applicationPid()),
                         u"/lang"_s, QString::number(GetLangResourceManager().GetLanguage())};
        if (context)
            args << u"/ctx"_s << QString::number(context);
        return args + tail;
    }

    TestSupport::ScopedRegistry registry;
};

TEST_F(HelpClientTest, HelpFileLookupOrder)
{
    struct Case
    {
        const char* name;
        QStringList files;
        uint16_t language;
        QString found;
    };
    // The cases fix the search order. A package in the language's folder beats a compiled file
    // beside the program. Without files for the language, that compiled file beats an English
    // package, and an English compiled file beats an English package. Names match without regard
    // to case, and no match gives an empty string.
    const Case cases[] = {
        {"package in the language's folder before a compiled file beside the program",
         {u"1031/Editor.kvhlp"_s, u"Editor.chm"_s}, 1031, u"1031/Editor.kvhlp"_s},
        {"no French files: the compiled file beside the program before an English package",
         {u"Editor.chm"_s, u"1033/Editor.kvhlp"_s}, 1036, u"Editor.chm"_s},
        {"English compiled file before an English package", {u"ENU/Editor.chm"_s, u"ENU/Editor.kvhlp"_s}, 1031,
         u"ENU/Editor.chm"_s},
        {"names in another case are found", {u"deu/editor.KVHLP"_s}, 1031, u"deu/editor.KVHLP"_s},
        {"nothing at all", {u"Other.kvhlp"_s}, 1031, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const QString& file : c.files) {
            QDir().mkpath(QFileInfo(dir.filePath(file)).absolutePath());
            // Opening for writing creates an empty file; the lookup only needs the file to exist.
            QFile(dir.filePath(file)).open(QIODevice::WriteOnly);
        }
        const QString found = FindHelpFilePath(dir.path(), u"Editor"_s, c.language);
        // An expected empty result stays an empty QString instead of becoming the folder's path.
        EXPECT_EQ(found, c.found.isEmpty() ? QString() : dir.filePath(c.found));
    }
}

TEST_F(HelpClientTest, GuidescopeArguments)
{
    struct Case
    {
        QString path;
        uint32_t context;
        QStringList tail;
    };
    // "::" splits the package from the topic. The topic loses its leading slash and its extension
    // and is upper-cased, so "/Pages/Intro.htm" becomes "PAGES/INTRO". A nonzero context gives
    // /ctx in place of /item, and "/exit" passes through alone.
    const Case cases[] = {
        {u"c:\\help\\editor.kvhlp::/Pages/Intro.htm"_s, 0, {u"/item"_s, u"PAGES/INTRO"_s, u"c:\\help\\editor.kvhlp"_s}},
        // The package keeps its case; the window name after ">" is dropped.
        {u"/Courses/Mixed Case/Editor.KVHLP::a/b.html>main"_s, 0,
         {u"/item"_s, u"A/B"_s, u"/Courses/Mixed Case/Editor.KVHLP"_s}},
        {u"/help/Editor.kvhlp"_s, 4711, {u"/ctx"_s, u"4711"_s, u"/help/Editor.kvhlp"_s}},
        // "İ" grows when its case changes; the cuts are made in the path itself.
        {u"/h/\u0130stanbul.kvhlp::t\u0130.htm>w"_s, 0, {u"/item"_s, u"T\u0130"_s, u"/h/\u0130stanbul.kvhlp"_s}},
        {u"/exit"_s, 0, {u"/exit"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QStringList expected{u"/pid"_s, u"42"_s, u"/lang"_s, u"1031"_s};
        // GuidescopeArguments leaves out the program path, which is added only when the process is
        // started.
        EXPECT_EQ(GuidescopeArguments(c.path, 42, 1031, c.context), expected + c.tail);
    }
}

TEST_F(HelpClientTest, StartsGuidescopeAndSendsExitOnlyAfterASuccessfulStart)
{
    // Three stages share the one client. With no program recorded, nothing starts and SendExit
    // sends nothing. A failed start leaves the client unstarted, so SendExit adds nothing to the
    // single attempt. A successful start is followed by exactly one exit.
    CHelpClient& client = CHelpClient::Instance();
    {
        // No program recorded: nothing starts, no exit is sent later.
        FakeLauncher launcher;
        EXPECT_FALSE(client.ShowHelp(u"/help/Editor.kvhlp"_s, 0, HH_DISPLAY_TOPIC));
        client.SendExit();
        EXPECT_TRUE(launcher.starts.isEmpty());
    }

    RecordGuidescope(u"/opt/guidescope/Guidescope"_s);
    {
        // A start that fails: no exit either.
        FakeLauncher launcher(false);
        EXPECT_FALSE(client.ShowHelp(u"/help/Editor.kvhlp"_s, 0, HH_DISPLAY_TOPIC));
        EXPECT_FALSE(client.IsStarted());
        client.SendExit();
        EXPECT_EQ(launcher.starts.size(), 1);
    }
    {
        FakeLauncher launcher;
        // Under HH_HELP_CONTEXT the context is passed as /ctx, and the topic "Intro.htm" still
        // becomes /item INTRO.
        EXPECT_TRUE(client.ShowHelp(u"/Help/Editor.KVHLP::Intro.htm"_s, 0x20080, HH_HELP_CONTEXT));
        client.SendExit();
        ASSERT_EQ(launcher.starts.size(), 2);
        EXPECT_EQ(launcher.starts[0],
                  Expected({u"/item"_s, u"INTRO"_s, u"/Help/Editor.KVHLP"_s}, 0x20080));
        EXPECT_EQ(launcher.starts[1], Expected({u"/exit"_s}));
    }
}

TEST_F(HelpClientTest, CompiledHelpGoesToTheDesktopHandlerInItsOwnCase)
{
    RecordGuidescope(u"/opt/guidescope/Guidescope"_s);
    FakeLauncher launcher;
    QStringList opened;
    // The document opener receives .chm paths instead of Guidescope. The path keeps its case, and
    // anything from "::" on is removed.
    CHelpClient::Instance().SetDocumentOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    EXPECT_TRUE(CHelpClient::Instance().ShowHelp(u"/Help/Editor.CHM"_s, 0, HH_DISPLAY_TOPIC));
    EXPECT_TRUE(CHelpClient::Instance().ShowHelp(u"/Help/Editor.chm::/intro.htm>main"_s, 5, HH_HELP_CONTEXT));
    EXPECT_EQ(opened, (QStringList{u"/Help/Editor.CHM"_s, u"/Help/Editor.chm"_s}));
    // Compiled help never starts Guidescope, even though a program is recorded.
    EXPECT_TRUE(launcher.starts.isEmpty());
    // An empty path shows nothing.
    EXPECT_FALSE(CHelpClient::Instance().ShowHelp(QString(), 0, HH_DISPLAY_TOPIC));

    // Without a handler a compiled file is not shown.
    CHelpClient::Instance().SetDocumentOpener({});
    EXPECT_FALSE(CHelpClient::Instance().ShowHelp(u"/Help/Editor.chm"_s, 0, HH_DISPLAY_TOPIC));
}

} // namespace
