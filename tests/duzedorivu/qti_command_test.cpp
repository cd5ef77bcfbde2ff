// ctest-label: qtiexport
// The QTI export command: "QTI.xml" in the database folder and what the user
// is told, for a written file and for each way nothing is written.

#include "duzedorivu/qti_command.h"
#include "framework/widgets/error_reporter_msg_box.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/duzedorivu/qti/qti_test_support.h"

#include <QDir>

namespace {

class QtiCommandTest : public QtiTest::Fixture
{
protected:
    void SetUp() override
    {
        QtiTest::Fixture::SetUp();
        // What the framework tells the person goes to message boxes, as in the program.
        SetUserMessageReporter(&IErrorReporterMsgBox::Instance());
    }

    MessageBoxRecorder m_boxes;
};

TEST_F(QtiCommandTest, WritesIntoTheDatabaseFolderAndSaysWhatItWrote)
{
    const QString path = m_dir.filePath(QStringLiteral("export.qadb"));
    ASSERT_TRUE(QFile::copy(TestSupport::dataPath(QStringLiteral("qti/export.qadb")), path));
    ASSERT_TRUE(m_database.Load(path));
    EXPECT_TRUE(RunQtiExport(m_database, *m_formatter));
    const QString verdict = QtiTest::validate(m_target, QStringLiteral("QtiCommand"));
    EXPECT_TRUE(verdict.isEmpty()) << verdict.toStdString();
    ASSERT_EQ(m_boxes.messages().size(), 1);
    EXPECT_EQ(m_boxes.messages()[0].text,
              QStringLiteral("4 questions were exported to %1.\n\nThese gaps were exported without scoring, since "
                             "their conditions have no QTI form:\n\nGaps: gap 7")
                  .arg(QDir::toNativeSeparators(m_target)));
}

TEST_F(QtiCommandTest, NothingWrittenIsSaidAndKeepsTheOldFile)
{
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
        ASSERT_TRUE(TestSupport::writeFile(m_target, "old"));
        loadItems(QString::fromUtf8(c.items));
        const qsizetype before = m_boxes.messages().size();
        EXPECT_FALSE(RunQtiExport(m_database, *m_formatter));
        ASSERT_EQ(m_boxes.messages().size(), before + 1);
        EXPECT_EQ(m_boxes.messages().last().stringId, c.stringId);
        EXPECT_FALSE(m_boxes.messages().last().text.isEmpty());
        EXPECT_EQ(readTarget(), QByteArray("old"));
    }

    // A database whose folder is a file: the write fails with the path.
    loadItems(QStringLiteral(R"(<item ident="Q" title="T" type="1"><text>t</text><answer sel="1">a</answer></item>)"));
    m_database.path = m_target + QStringLiteral("/test.qadb");
    EXPECT_FALSE(RunQtiExport(m_database, *m_formatter));
    ASSERT_EQ(m_boxes.messages().size(), 3);
    EXPECT_EQ(m_boxes.messages().last().text,
              QStringLiteral("Unable to write to %1, it is read-only or opened by someone else.")
                  .arg(m_target + QStringLiteral("/QTI.xml")));
    EXPECT_EQ(readTarget(), QByteArray("old"));
}

} // namespace
