// ctest-label: userfile
// A user file that another writer made (gsf's createole over a folder tree
// of hand-written streams) reads through every reading slot, and the
// independent reader (olefile) reads what the writing slots leave.

#include "model/questions/course_score.h"
#include "model/questions/database_qa.h"
#include "tests/support/test_environment.h"
#include "tests/userdata/user_data_fixture.h"
#include "userdata/user_data_storage.h"
#include "userdata/user_results.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace UserDataTest;

namespace {

// Makes the parent folders first. The ASSERT returns only from writeTree, so a failed write shows
// up later as a failed gsf run or failed read.
void writeTree(const QString& root, const QString& relative, const QByteArray& bytes)
{
    const QString path = root + u'/' + relative;
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(TestSupport::writeFile(path, bytes));
}

TEST(PeerUserFile, FileMadeByGsfReadsThroughEverySlot)
{
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    writeTree(tree, QStringLiteral("User/Data"), userRecord(QStringLiteral("pw"), 2, QStringLiteral("C1")));
    writeTree(tree, QStringLiteral("User/History2"),
              historyRecord(QStringLiteral("C1"), QStringLiteral("p1"), fileTime("2024-02-01T08:00:00"),
                            fileTime("2024-02-01T08:02:00")));
    writeTree(tree, QStringLiteral("C1/ ScoreDbg5"), scoreArchive(QStringLiteral("c1.qadb"), {{QStringLiteral("q1"), 2, 3}}));
    writeTree(tree, QStringLiteral("C1/p1/Data"), le32(2) + le32(1) + str(QStringLiteral("txt1")) + str(QStringLiteral("kept")) + le32(0));
    const QString path = dir.filePath(QStringLiteral("peer.dat"));
    // The tree and the file are passed as $1 and $2 ("sh" is $0), so paths with spaces need no
    // quoting inside the script. The cd lets "User" and "C1" name top-level folders.
    const StorageTest::ProcessResult made = StorageTest::run(
        QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cd \"$1\" && gsf createole \"$2\" User C1"),
                               QStringLiteral("sh"), tree, path});
    ASSERT_EQ(made.exitCode, 0) << made.err.constData();

    RecordingHost host;
    CUserDataStorage store;
    ASSERT_TRUE(store.OpenFile(path, true));
    CUserRecord record;
    ASSERT_TRUE(store.ReadUserRecord(record));
    EXPECT_EQ(record.password, QStringLiteral("pw"));
    EXPECT_EQ(store.GetLastBook(), QStringLiteral("C1"));
    // The visit runs from 08:00 to 08:02, so it lasts 120 seconds. The same 120 comes back from
    // the history summary.
    EXPECT_EQ(store.GetHistoryXml(QString()),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<history>\r\n"
                             "  <item ident=\"p1\" seconds=\"120\" />\r\n</history>\r\n"));
    CUserResults results;
    store.LoadHistorySummary(results);
    EXPECT_EQ(results.GetTime(QStringLiteral("C1")), 120);
    EXPECT_TRUE(store.HasScore(QStringLiteral("C1")));
    CDatabaseQA database;
    ASSERT_TRUE(store.LoadScore(QStringLiteral("C1"), database));
    EXPECT_EQ(database.results.at(QStringLiteral("q1"))->retries, 3);
    CCourseScoreMap scores;
    store.CollectCourseScores(scores);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores.at(QStringLiteral("C1"))->repeated, 1);
    CCourseScore score;
    EXPECT_TRUE(store.LoadCourseScore(QStringLiteral("C1"), score));
    const HtmlDocument page = HtmlDocument::fromText(QStringLiteral("<body><input id='Txt1'></body>"));
    // The page's id "Txt1" differs in case from the stored "txt1", and the value "kept" is still
    // restored.
    EXPECT_TRUE(store.RestoreCourseFormData(QStringLiteral("C1"), page));
    EXPECT_EQ(page.elementById(QStringLiteral("Txt1")).value(), QStringLiteral("kept"));
    store.RestorePageData(QStringLiteral("C1"), QStringLiteral("p1"), HtmlDocument::fromText(QStringLiteral("<body><input id='txt1'></body>")));
    // None of the reads above showed a message.
    EXPECT_TRUE(host.asked.isEmpty());

    // Written by the slots, read by olefile: the user record's bytes among them.
    store.Close();
    ASSERT_TRUE(store.OpenWithPassword(path, QStringLiteral("pw")));
    // The new password contains a non-ASCII character. The olefile digest of User/Data must then
    // equal a record with only the password changed.
    EXPECT_TRUE(store.SetPassword(QStringLiteral("Z\u00e4")));
    store.AppendHistory(QStringLiteral("C2"), QStringLiteral("p2"));
    store.Close();
    QString error;
    const StorageTest::TreeDump peer = StorageTest::olefileTree(path, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(peer.value(QStringLiteral("User/Data")),
              StorageTest::streamDigest(userRecord(QStringLiteral("Z\u00e4"), 2, QStringLiteral("C1"))));
    // The whole tree as olefile reads it must match the tree this code's own reader gives.
    EXPECT_EQ(peer, treeOf(path));
}

} // namespace
