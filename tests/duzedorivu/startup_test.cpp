// ctest-label: duzedorivu;startup;frames;webengine
// The program started the way a double-click starts it: with a file that
// cannot be opened, and on an installation without its templates.
#include "duzedorivu/duzedorivu_ids.h"
#include "tests/duzedorivu/duzedorivu_fixture.h"

using namespace DuzedorivuTest;

namespace {

class Startup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only this fixture registers the test templates; the StartupWithoutTemplates test below
        // uses no fixture, so it starts with none.
        RegisterTestTemplates();
        ASSERT_TRUE(folder.isValid());
    }

    TestSupport::ScopedRegistry registry;
    QTemporaryDir folder;
};

} // namespace

TEST_F(Startup, AFileThatCannotBeOpenedLeavesAnUntitledDatabase)
{
    const QString broken = folder.filePath(QStringLiteral("broken.qadb"));
    const QString foreign = folder.filePath(QStringLiteral("settings.qadb"));
    const QString missing = folder.filePath(QStringLiteral("missing.qadb"));
    // Three ways a double-clicked file can fail: malformed XML, well-formed XML whose root is not
    // a question database, and a path that is never written; only the foreign case expects its
    // message to begin with the full path.
    const struct
    {
        QString path;
        const char* content; // nullptr: no such file
        QString message;     // the start of what the person is told
    } cases[] = {
        {broken, "<questestinterop>\n<item></questestinterop>", QStringLiteral("Unable to load database file:")},
        {foreign, "<?xml version=\"1.0\"?>\n<configuration><item ident=\"x\"/></configuration>",
         foreign + QStringLiteral(" is not a question database.")},
        {missing, nullptr, QStringLiteral("Unable to load database file:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A null content skips the write, so the missing case's path does not exist when the
        // program starts.
        if (c.content) {
            ASSERT_TRUE(TestSupport::writeFile(c.path, c.content));
        }
        // Each case gets a new recorder and a new program, so the message count and the document
        // state do not carry over from the case before.
        MessageBoxRecorder messages;
        CTheApp program;
        // The arguments follow the command line of a double-click: program name, the /lang switch
        // with 1033, then the file as the last argument.
        program.SetArguments({QStringLiteral("Duzedorivu"), QStringLiteral("/lang"), QStringLiteral("1033"), c.path});
        // A file that fails to open is reported but not fatal, so InitInstance still succeeds
        // here, unlike the run without templates.
        ASSERT_TRUE(program.InitInstance());
        CMainFrame* window = program.GetMainFrame();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_TRUE(messages.messages()[0].text.startsWith(c.message)) << messages.messages()[0].text.toStdString();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled - Duzedorivu"));
        // The template's database, empty and unmodified, as after File > Open.
        EXPECT_FALSE(program.GetDatabase().GetRoot().isNull());
        EXPECT_EQ(window->GetTree()->topLevelItemCount(), 0);
        EXPECT_FALSE(program.GetTheDoc()->IsModified());
        // Ends this program before the next iteration builds another one.
        program.ExitInstance();
    }
}

// A fresh registry without RegisterTestTemplates: InitInstance must fail after exactly one
// message, identified by IDS_TEMPLATES_MISSING rather than by its text, and ExitInstance is still
// called.
TEST(StartupWithoutTemplates, SaysOnceThatTheTemplatesAreMissingAndEnds)
{
    TestSupport::ScopedRegistry freshRegistry;
    MessageBoxRecorder messages;
    CTheApp program;
    program.SetArguments({QStringLiteral("Duzedorivu"), QStringLiteral("/lang"), QStringLiteral("1033")});
    EXPECT_FALSE(program.InitInstance());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].stringId, IDS_TEMPLATES_MISSING);
    program.ExitInstance();
}
