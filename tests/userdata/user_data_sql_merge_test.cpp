// ctest-label: usersql
// Taking over a learner's compound file into the SQL tables: every course
// whole or not at all, the results archive where the readers look for it,
// the workspaces of the toolset; and a database that is full.

#include "model/questions/database_qa.h"
#include "tests/userdata/sql_fixture.h"
#include "tests/userdata/user_data_fixture.h"
#include "userdata/sql_blob.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace UserDataSqlTest;
using namespace UserDataTest;

namespace {

QList<Result> manyResults()
{
    QList<Result> many;
    for (int i = 0; i < 300; ++i)
        many.append({QStringLiteral("question%1").arg(i), 1, 1});
    return many;
}

// Runs once per driver. Each test gets its own temporary directory and data source, a store
// already open with the learner set, and the path of the learner's file in that directory. The
// recorder and the host live for the whole test. The store is never handed the host, yet the
// questions checked at the end of the first test reach it.
class SqlMerge : public testing::TestWithParam<Driver>
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp ends the test before its body, so no body runs against a store
        // that did not open or has no learner.
        ASSERT_TRUE(dir.isValid());
        const QString init = NewDataSource(GetParam(), dir);
        ASSERT_FALSE(init.isEmpty());
        ASSERT_TRUE(store.OpenDataSource(init));
        CUser user;
        user.m_strLoginName = QStringLiteral("jdoe");
        // The login name is given in lower case; the rows the store writes carry it as JDOE, as
        // the expected row of the damage test shows.
        store.SetUser(user);
        path = dir.filePath(QStringLiteral("jdoe.dat"));
    }

    // A failed ASSERT here only leaves this helper; the test body goes on, so a missing file also
    // shows up as later failures.
    void writeUserFile() { ASSERT_TRUE(WriteMergeFixture(path)); }

    // Each row comes back as its fields joined by '|', with the BLOB in hex, the form the damage
    // test compares against.
    QStringList rows(const QString& statement, const QVariantList& values = {})
    {
        return Rows(store, statement, values);
    }

    QTemporaryDir dir;
    QString path;
    CUserDataSql store;
    MessageRecorder recorder;
    RecordingHost host;
};

TEST_P(SqlMerge, MergedCoursesAndImportedWorkspacesAreSeenByTheSlots)
{
    writeUserFile();
    // The learner's results of C1 so far: the merge replaces them.
    ASSERT_TRUE(store.PutRow(QStringLiteral("C1"), QString(), QStringLiteral("Score.qadb"),
                             CSqlBlob(scoreArchive(QStringLiteral("old.qadb"), {}))));

    // The C1 score row put just before must be replaced, not kept beside the merged one; the total
    // of 5 rows checked below holds only then.
    EXPECT_TRUE(store.MergeUserFile(path));
    // The toolset comes from the merged file, since SetUp never set one.
    EXPECT_EQ(store.GetToolsetId(), 3);
    EXPECT_TRUE(store.HasScore(QStringLiteral("C1")));
    EXPECT_TRUE(store.HasScore(QStringLiteral("C2")));
    CDatabaseQA c1;
    ASSERT_TRUE(store.LoadScore(QStringLiteral("C1"), c1));
    EXPECT_EQ(c1.path, QStringLiteral("c1.qadb"));
    EXPECT_EQ(c1.results.at(QStringLiteral("q1"))->score, 3);
    CDatabaseQA c2;
    ASSERT_TRUE(store.LoadScore(QStringLiteral("C2"), c2));
    EXPECT_EQ(c2.results.size(), 300u);
    QString notes;
    ASSERT_TRUE(store.ReadTextStream(QStringLiteral("C1"), QStringLiteral("Notes"), notes));
    EXPECT_EQ(notes, QStringLiteral("abc"));
    CSqlBlob object;
    ASSERT_TRUE(store.ReadRow(QStringLiteral("C1"), QStringLiteral("p1"), QStringLiteral("pictchart"), object));
    EXPECT_EQ(object.Data(), QByteArray("object state"));
    const HtmlDocument page = HtmlDocument::fromText(QStringLiteral("<body><input id='txtName'></body>"));
    // RestorePageData fills the input of id txtName from the page data the merge copied for C1/p1.
    store.RestorePageData(QStringLiteral("C1"), QStringLiteral("p1"), page);
    EXPECT_EQ(page.elementById(QStringLiteral("txtName")).value(), QStringLiteral("merged"));
    // Nothing of the user record, nothing under the compound file's own name.
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM Results WHERE StreamID=?"), {QStringLiteral(" ScoreDbg5")}).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Results")).size(), 5);

    // Import takes the workspaces of the current toolset, which is 3 since the merge.
    EXPECT_TRUE(store.ImportUserFile(path));
    StringList list;
    store.FillWorkspaceListBox(list);
    EXPECT_EQ(list.items, QStringList{QStringLiteral("alpha")});
    Workspace loaded;
    ASSERT_TRUE(store.LoadWorkspace(QStringLiteral("alpha"), loaded));
    EXPECT_EQ(loaded.text, QStringLiteral("from the file"));
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'\n').toStdString();

    // Another toolset has no workspaces in the file: the message's first line.
    store.SetToolsetId(4);
    // With toolset 4 the file has nothing to import, so import fails and the host is asked exactly
    // one question. Its text is only the message's first line.
    EXPECT_FALSE(store.ImportUserFile(path));
    EXPECT_EQ(host.ids(), QList<uint32_t>{9136});
    EXPECT_EQ(host.asked.front().text, QStringLiteral("\"jdoe\" holds no workspaces of this toolset."));
}

TEST_P(SqlMerge, ACourseThatCannotBeCopiedWholeKeepsItsRows)
{
    writeUserFile();
    QByteArray bytes = fileBytes(path);
    // This archive is never written. Only its size is used, to pick out the stream of that name
    // and size whose chain is then looped.
    const QByteArray big = scoreArchive(QStringLiteral("c2.qadb"), manyResults());
    ASSERT_GT(big.size(), 4096);
    loopStreamChain(bytes, QStringLiteral(" ScoreDbg5"), quint32(big.size()));
    {
        // The scope closes the file, so the damaged bytes are on disk before the merge opens it.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    const QByteArray before = scoreArchive(QStringLiteral("before.qadb"), {});
    // A C2 row from before the merge. With C2 unreadable, it must stay byte for byte.
    ASSERT_TRUE(store.PutRow(QStringLiteral("C2"), QString(), QStringLiteral("Score.qadb"), CSqlBlob(before)));

    // The merge as a whole reports failure with one message naming C2. Even so, C1 is merged and
    // the toolset is still taken from the file: each course is copied whole or not at all,
    // independently of the others.
    EXPECT_FALSE(store.MergeUserFile(path));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages.front().startsWith(QStringLiteral("The course \"C2\""))) << recorder.messages.front().toStdString();
    EXPECT_TRUE(store.HasScore(QStringLiteral("C1")));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Results WHERE CourseID=?"), {QStringLiteral("C2")}),
              QStringList{QStringLiteral("JDOE|C2||Score.qadb|") + QString::fromLatin1(before.toHex())});
    EXPECT_EQ(store.GetToolsetId(), 3);
}

// Every test runs on SQLite and on PostgreSQL; Name gives the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Stores, SqlMerge, testing::Values(Driver::SQLite, Driver::PostgreSQL),
                         [](const auto& info) { return Name(info.param); });

// The back end's own SQLite connection limited to the pages it has.
TEST(SqlFull, AFullDatabaseFailsThePutAndKeepsTheEarlierRow)
{
    QTemporaryDir dir;
    CUserDataSql store;
    ASSERT_TRUE(store.OpenDataSource(NewDataSource(Driver::SQLite, dir)));
    CUser user;
    user.m_strLoginName = QStringLiteral("jdoe");
    store.SetUser(user);
    ASSERT_TRUE(store.PutRow(QStringLiteral("C1"), QString(), QStringLiteral("s"), CSqlBlob(QByteArray("earlier"))));
    int pages = 0;
    ASSERT_EQ(store.ForEachRow(QStringLiteral("PRAGMA page_count"), {}, [&](const QSqlQuery& row) {
        pages = row.value(0).toInt();
        return false;
    }), SqlHr::Ok);
    // With the maximum set to the pages the file has now, any write that needs another page fails,
    // and the 200000-byte row below needs many.
    ASSERT_EQ(store.ExecuteCommand(QStringLiteral("PRAGMA max_page_count=%1").arg(pages)), SqlHr::Ok);

    MessageRecorder recorder;
    // Replacing the row fails with one message mentioning the full database. The earlier value is
    // still read back, so the failed put left the old row in place.
    EXPECT_FALSE(store.PutRow(QStringLiteral("C1"), QString(), QStringLiteral("s"), CSqlBlob(QByteArray(200000, 'x'))));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages.front().contains(QStringLiteral("full"))) << recorder.messages.front().toStdString();
    CSqlBlob blob;
    ASSERT_TRUE(store.ReadRow(QStringLiteral("C1"), QString(), QStringLiteral("s"), blob));
    EXPECT_EQ(blob.Data(), QByteArray("earlier"));

    // Importing workspaces into it fails as well.
    const QString path = dir.filePath(QStringLiteral("jdoe.dat"));
    {
        // create gives a holder of the new file, and the scope closes it before import reads it.
        // The stream sits in storage Workspaces0, and its 200000 bytes again need pages the
        // database cannot get.
        auto file = CompoundFile::create(path);
        putStream(file.value()->root(), QStringLiteral("Workspaces0/big"), QByteArray(200000, 'w'));
    }
    // The failed import adds one message, the recorder's second, and leaves the Workspaces table
    // empty.
    EXPECT_FALSE(store.ImportUserFile(path));
    EXPECT_EQ(recorder.messages.size(), 2);
    EXPECT_TRUE(Rows(store, QStringLiteral("SELECT * FROM Workspaces")).isEmpty());
}

} // namespace
