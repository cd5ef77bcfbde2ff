// ctest-label: qtiexport
// The QTI export command: "QTI.xml" in the database folder and what the user
// is told, for a written file and for each way nothing is written.

#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/main_frame.h"
#include "duzedorivu/qti_command.h"
#include "duzedorivu/the_app.h"
#include "model/course/templates.h"
#include "framework/widgets/error_reporter_msg_box.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/duzedorivu/qti/qti_test_support.h"

#include <QApplication>
#include <QDir>
#include <QMenuBar>

namespace {

// Uses the QTI fixture with the person's messages routed to message boxes. Each check below reads
// the text or string ID that m_boxes recorded, not what the fixture's own m_messages recorder
// holds.
class QtiCommandTest : public QtiTest::Fixture
{
protected:
    // The base SetUp must run first, because it installs m_messages as the user-message reporter.
    // This line then replaces it with the message-box reporter. The base TearDown resets the
    // reporter to null, so nothing is left pointing at it.
    void SetUp() override
    {
        QtiTest::Fixture::SetUp();
        // What the framework tells the person goes to message boxes, as in the program.
        SetUserMessageReporter(&IErrorReporterMsgBox::Instance());
    }

    // Collects every message box shown during the test, in order, with its text and string ID. The
    // tests compare counts taken before and after a run.
    MessageBoxRecorder m_boxes;
};

TEST_F(QtiCommandTest, WritesIntoTheDatabaseFolderAndSaysWhatItWrote)
{
    const QString path = m_dir.filePath(QStringLiteral("export.qadb"));
    // The shipped database is copied into the temporary folder. The export then writes "QTI.xml"
    // beside the copy, which is m_target, and the data file is never written.
    ASSERT_TRUE(QFile::copy(TestSupport::dataPath(QStringLiteral("qti/export.qadb")), path));
    ASSERT_TRUE(m_database.Load(path));
    EXPECT_TRUE(RunQtiExport(m_database, *m_formatter));
    // If xmllint rejects the file, a copy of it and xmllint's output are kept under "QtiCommand"
    // in the evidence folder.
    const QString verdict = QtiTest::validate(m_target, QStringLiteral("QtiCommand"));
    EXPECT_TRUE(verdict.isEmpty()) << verdict.toStdString();
    // Exactly one box appears, holding the success report. It gives the question count, then the
    // gaps exported without scoring. The path in it uses the platform's native separators.
    ASSERT_EQ(m_boxes.messages().size(), 1);
    EXPECT_EQ(m_boxes.messages()[0].text,
              QStringLiteral("4 questions were exported to %1.\n\nThese gaps were exported without scoring, since "
                             "their conditions have no QTI form:\n\nGaps: gap 7")
                  .arg(QDir::toNativeSeparators(m_target)));
}

// A question whose hand-written logic QTI cannot express is named with what
// its scoring became.
TEST_F(QtiCommandTest, SaysWhichQuestionsScoringWasSimplified)
{
    // "QX" carries its own condition combining CHECK and NUM, and "QA" is marked WizGen="Yes".
    // Only the title "By hand" must end the message.
    loadItems(QStringLiteral(
        R"(<item ident="QX" title="By hand" type="1" score="2"><resprocessing>)"
        R"(<condition score="2" continue="No"><eval>CHECK(1) &amp; NUM(1)</eval><ref>#qafb500</ref></condition>)"
        R"(</resprocessing><text>t</text><answer sel="1">a</answer><answer sel="0">b</answer></item>)"
        R"(<item ident="QA" title="Automatic" type="1" score="2" WizGen="Yes"><text>t</text>)"
        R"(<answer sel="1">a</answer></item>)"));
    EXPECT_TRUE(RunQtiExport(m_database, *m_formatter));
    ASSERT_EQ(m_boxes.messages().size(), 1);
    // Only the end of the message is compared, so the count and path before it are left unchecked
    // here.
    EXPECT_TRUE(m_boxes.messages()[0].text.endsWith(
        QStringLiteral("Scoring simplified for these questions: their own logic cannot be written as QTI conditions, "
                       "so all right answers give the question's points and anything else none:\n\nBy hand")))
        << m_boxes.messages()[0].text.toStdString();
}

TEST_F(QtiCommandTest, NothingWrittenIsSaidAndKeepsTheOldFile)
{
    // Each case holds the items of a database that exports nothing, and the string ID of the
    // single box expected for it.
    struct Case
    {
        const char* items;
        uint32_t stringId;
    };
    const Case cases[] = {
        // A selection field whose right entry names no entry.
        {R"(<item ident="S" title="S" type="4"><text>t</text><left sel="0">a</left><right>x</right></item>)", 61477},
        {R"(<item ident="F" title="F" type="5"><text>t</text></item>)", IDS_QTI_NOTHING_TO_EXPORT},
    };
    for (const Case& c : cases) {
        // The target gets a known content before every run. The final check of each case can then
        // prove that a refused export leaves an existing file as it was.
        ASSERT_TRUE(TestSupport::writeFile(m_target, "old"));
        loadItems(QString::fromUtf8(c.items));
        // Counting from the size before the run means each case adds exactly one box, however many
        // came earlier.
        const qsizetype before = m_boxes.messages().size();
        EXPECT_FALSE(RunQtiExport(m_database, *m_formatter));
        ASSERT_EQ(m_boxes.messages().size(), before + 1);
        EXPECT_EQ(m_boxes.messages().last().stringId, c.stringId);
        EXPECT_FALSE(m_boxes.messages().last().text.isEmpty());
        EXPECT_EQ(readTarget(), QByteArray("old"));
    }

    // A database whose folder is a file: the write fails with the path.
    loadItems(QStringLiteral(R"(<item ident="Q" title="T" type="1"><text>t</text><answer sel="1">a</answer></item>)"));
    // The database path is moved under the "QTI.xml" file, so its folder is a plain file. Writing
    // the target there must fail, and the message names that path along with the system's reason.
    m_database.path = m_target + QStringLiteral("/test.qadb");
    EXPECT_FALSE(RunQtiExport(m_database, *m_formatter));
    // Three boxes in all: one for each case above and one for this failed write.
    ASSERT_EQ(m_boxes.messages().size(), 3);
    EXPECT_EQ(m_boxes.messages().last().text,
              QStringLiteral("Unable to write to %1, it is read-only or opened by someone else.\n\n"
                             "The folder does not exist (Not a directory)")
                  .arg(m_target + QStringLiteral("/QTI.xml")));
    EXPECT_EQ(readTarget(), QByteArray("old"));
}

// The program on a fresh profile opens the fixture database through File
// Open and writes its QTI file through File "Export as QTI 1.2...".
TEST(QtiCommandInTheProgram, TheFileMenuExportsTheOpenDatabase)
{
    // The program runs against a scoped registry, and the repository's templates folder is
    // registered for it. The folder is found two levels above the test data.
    TestSupport::ScopedRegistry registry;
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(QDir::cleanPath(TestSupport::dataPath(QStringLiteral("../../templates"))), true));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("export.qadb"));
    ASSERT_TRUE(QFile::copy(TestSupport::dataPath(QStringLiteral("qti/export.qadb")), path));
    // The copy gets owner read and write rights, whatever rights the data file had.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // The project's style sheet is there: opening asks nothing.
    ASSERT_TRUE(TestSupport::writeFile(folder.filePath(QStringLiteral("css/Duzedorivu.css")), "body {}\n"));

    MessageBoxRecorder recorder;
    CTheApp app;
    // The arguments are given as the program would receive them on its command line, before
    // InitInstance builds the main frame.
    app.SetArguments({QStringLiteral("Duzedorivu"), QStringLiteral("/lang"), QStringLiteral("1033")});
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->show();
    // Processing events lets the shown window finish building before commands are looked up on it.
    QApplication::processEvents();

    // The export command is found by its ID. It must carry the expected text and sit in the first
    // menu of the menu bar.
    QAction* exportCommand = frame->FindCommandAction(ID_DB_QTI_EXPORT);
    ASSERT_NE(exportCommand, nullptr);
    EXPECT_EQ(exportCommand->text(), QStringLiteral("&Export as QTI 1.2..."));
    EXPECT_TRUE(frame->menuBar()->actions().first()->menu()->actions().contains(exportCommand));
    // The new database from the template has no folder yet.
    frame->UpdateCommandUI();
    EXPECT_FALSE(exportCommand->isEnabled());

    // The recorder supplies the path as the answer to the next file dialog. Triggering File Open
    // therefore opens the copy without any input.
    recorder.QueueFileName(path);
    frame->FindCommandAction(ID_FILE_OPEN)->trigger();
    QApplication::processEvents();
    frame->UpdateCommandUI();
    // Once a database with a folder is open, the same refresh must enable the export.
    ASSERT_TRUE(exportCommand->isEnabled());
    // The box count is taken here, so only the export's own box is counted.
    const qsizetype before = recorder.messages().size();
    exportCommand->trigger();
    QApplication::processEvents();

    const QString target = folder.filePath(QStringLiteral("QTI.xml"));
    // The export writes "QTI.xml" into the opened database's folder, so that is the file
    // validated.
    const QString verdict = QtiTest::validate(target, QStringLiteral("QtiCommandInTheProgram"));
    EXPECT_TRUE(verdict.isEmpty()) << verdict.toStdString();
    ASSERT_EQ(recorder.messages().size(), before + 1);
    // Only the opening sentence is compared; what follows it depends on the database's content.
    EXPECT_TRUE(recorder.messages().last().text.startsWith(
        QStringLiteral("4 questions were exported to %1.").arg(QDir::toNativeSeparators(target))))
        << recorder.messages().last().text.toStdString();
    frame->close();
}

} // namespace
