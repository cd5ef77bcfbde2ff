// ctest-label: usersql
// The slots of the SQL back end on SQLite and PostgreSQL, each on the tables
// the back end makes and on tables made by a script of another installation
// (other names for the free columns, no unique keys).

#include "model/config/settings_schema.h"
#include "model/config/tessaly_config.h"
#include "model/questions/course_score.h"
#include "model/questions/database_qa.h"
#include "platform/archive/archive.h"
#include "tests/userdata/sql_fixture.h"
#include "tests/userdata/user_data_fixture.h"
#include "userdata/sql_blob.h"
#include "userdata/user_data_factory.h"
#include "userdata/user_results.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace UserDataSqlTest;
using UserDataTest::scoreArchive;
using UserDataTest::StringList;
using UserDataTest::Workspace;

namespace {

// Runs each slot test on both drivers and both layouts. For the foreign layout, a separate
// connection makes the tables first, so the store opens onto tables it did not make. CreateTables
// with the own layout then adds Users and Groups where they are missing. The learner set at the
// end is the one every row is written for.
class SqlSlots : public testing::TestWithParam<std::tuple<Driver, Layout>>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        init = NewDataSource(driver(), dir);
        ASSERT_FALSE(init.isEmpty());
        if (layout() == Layout::Foreign) {
            CDatabaseSql script;
            ASSERT_EQ(script.OpenFromInitializationString(init), SqlHr::Ok);
            ASSERT_TRUE(CreateTables(script, Layout::Foreign));
        }
        ASSERT_TRUE(store.OpenDataSource(init));
        ASSERT_TRUE(CreateTables(store, Layout::Ours)); // Users and Groups, where missing
        CUser user;
        user.m_strLoginName = QStringLiteral("jdoe");
        store.SetUser(user);
    }

    Driver driver() const { return std::get<0>(GetParam()); }
    Layout layout() const { return std::get<1>(GetParam()); }

    QStringList rows(const QString& statement, const QVariantList& values = {})
    {
        return Rows(store, statement, values);
    }

    // Inserts a Results row by position, in the column order UserID, CourseID, PageID, StreamID,
    // Data, bypassing the store's own writing. This lets a test plant empty, NULL, duplicate or
    // damaged rows. The user is given upper-case as the store keeps it, and the page defaults to
    // empty as for course-level rows.
    void insertResult(const QString& course, const QString& stream, const QVariant& data, const QString& page = {})
    {
        ASSERT_EQ(store.ExecuteCommand(QStringLiteral("INSERT INTO Results VALUES (?, ?, ?, ?, ?)"),
                                       {QStringLiteral("JDOE"), course, page, stream, data}),
                  SqlHr::Ok);
    }

    QTemporaryDir dir;
    QString init;
    // Its visitLength is the length the next AppendHistory records, as the history test sets it.
    ClockedSql store;
    // Collects the messages the store shows; tests expect it to be empty wherever nothing may be
    // shown.
    MessageRecorder recorder;
};

TEST_P(SqlSlots, ResultRowsAreOneRowPerKeyAndKeepEveryByte)
{
    // Apostrophes, backslashes, "%" and "_" in every key; NUL bytes in the data.
    const QString course = QStringLiteral("O'Brien\\%_1");
    // Eight bytes: giving the length keeps the NUL and the byte after it.
    const QByteArray first("a'b\\c%\0d", 8);
    ASSERT_TRUE(store.PutRow(course, QStringLiteral("p'1"), QStringLiteral("pict\\1"), CSqlBlob(first)));
    const QByteArray second(5000, '\x7f');
    // The second put replaces the first under the same key, so only one row remains.
    ASSERT_TRUE(store.PutRow(course, QStringLiteral("p'1"), QStringLiteral("pict\\1"), CSqlBlob(second))) << recorder.messages.join(u'\n').toStdString();

    CSqlBlob blob;
    ASSERT_TRUE(store.ReadRow(course, QStringLiteral("p'1"), QStringLiteral("pict\\1"), blob));
    EXPECT_EQ(blob.Data(), second);
    // A read leaves the blob at position 0, ready to be read from the start.
    EXPECT_EQ(blob.pos(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Results")).size(), 1);
    // A "%" or "_" is no pattern: a near key is another row.
    CSqlBlob other;
    // This key differs only where the stored one has '_', which a LIKE pattern would match to 'x';
    // keys are compared exactly.
    EXPECT_FALSE(store.ReadRow(QStringLiteral("O'Brien\\%x1"), QStringLiteral("p'1"), QStringLiteral("pict\\1"), other));

    // Text streams: the units and a stored zero, read back without it.
    const QString text = QStringLiteral("x'y") + QChar(0) + QStringLiteral("z\\%");
    EXPECT_TRUE(store.WriteTextStream(QStringLiteral("C1"), QStringLiteral("Notes"), text));
    QString read;
    ASSERT_TRUE(store.ReadTextStream(QStringLiteral("C1"), QStringLiteral("Notes"), read));
    EXPECT_EQ(read, text);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Results WHERE StreamID=?"), {QStringLiteral("Notes")}),
              QStringList{QStringLiteral("JDOE|C1||Notes|78002700790000007a005c0025000000")});
    // A text stream without a course returns true but stores nothing, and a null text fails. The
    // two rows counted are the picture row and Notes.
    EXPECT_TRUE(store.WriteTextStream(QString(), QStringLiteral("Lost"), QStringLiteral("t")));
    EXPECT_FALSE(store.WriteTextStream(QStringLiteral("C1"), QStringLiteral("Null"), QString()));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Results")).size(), 2);

    // Rows whose BLOB is empty (or NULL, where the table allows it) count as missing.
    insertResult(QStringLiteral("E"), QStringLiteral("Score.qadb"), QByteArray("", 0));
    if (layout() == Layout::Foreign)
        insertResult(QStringLiteral("N"), QStringLiteral("Score.qadb"), QVariant(QMetaType(QMetaType::QByteArray)));
    for (const QString& empty : {QStringLiteral("E"), QStringLiteral("N")}) {
        EXPECT_FALSE(store.HasScore(empty));
        CSqlBlob none;
        EXPECT_FALSE(store.ReadRow(empty, QString(), QStringLiteral("Score.qadb"), none));
    }
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'\n').toStdString();
}

TEST_P(SqlSlots, ValuesLongerThanTheirColumnsAreRefusedNotCut)
{
    // Characters count, not UTF-16 units: 49 letters and one outside the BMP fit.
    const QString fits = QString(49, u'c') + QString::fromUcs4(U"\U0001F600");
    // A character outside the BMP takes two UTF-16 units, so this key has 51 units but 50
    // characters and is still accepted at a limit of 50.
    EXPECT_TRUE(store.PutRow(fits, QString(), QStringLiteral("s"), CSqlBlob(QByteArray("1"))));
    struct Case
    {
        QString course, page, stream, message;
    };
    const std::vector<Case> cases{
        {QString(51, u'c'), {}, QStringLiteral("s"), QStringLiteral("The value of CourseID is longer than 50 characters.")},
        {QStringLiteral("C"), QString(51, u'p'), QStringLiteral("s"), QStringLiteral("The value of PageID is longer than 50 characters.")},
        {QStringLiteral("C"), {}, QString(65, u's'), QStringLiteral("The value of StreamID is longer than 64 characters.")},
    };
    // Each over-long key is refused with exactly one message naming its column and limit, and no
    // row is written.
    for (const Case& c : cases) {
        recorder.messages.clear();
        EXPECT_FALSE(store.PutRow(c.course, c.page, c.stream, CSqlBlob(QByteArray("2"))));
        EXPECT_EQ(recorder.messages, QStringList{c.message});
    }
    recorder.messages.clear();
    Workspace document;
    // A 50-character name is one over the Name limit of 49. Afterwards Results holds only the row
    // of the accepted key.
    EXPECT_FALSE(store.SaveWorkspace(QString(50, u'w'), document));
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("The value of Name is longer than 49 characters.")});
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Results")).size(), 1);
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM Workspaces")).isEmpty());
}

TEST_P(SqlSlots, ScoresOfEachCourse)
{
    CDatabaseQA results;
    results.path = QStringLiteral("c1.qadb");
    // Three results with scores 1, 2 and 3 give the 6 points expected of C1.
    for (int q = 0; q < 3; ++q) {
        auto result = std::make_unique<CResultQA>(QStringLiteral("q%1").arg(q), 1);
        result->score = q + 1;
        result->retries = q;
        results.results[QStringLiteral("q%1").arg(q)] = std::move(result);
    }
    ASSERT_TRUE(store.SaveScore(QStringLiteral("C1"), results));
    // A score without a course is refused.
    EXPECT_FALSE(store.SaveScore(QString(), results));
    insertResult(QStringLiteral("C2"), QStringLiteral("Score.qadb"),
                 scoreArchive(QStringLiteral("c2.qadb"), {{QStringLiteral("x"), 4, 3}}));
    insertResult(QStringLiteral("C3"), QStringLiteral("Score.qadb"), scoreArchive(QStringLiteral("c3.qadb"), {}));
    // A page-level Data row of C1 is no score, and it adds no fourth course below.
    insertResult(QStringLiteral("C1"), QStringLiteral("Data"), QByteArray("not scores"), QStringLiteral("p1"));

    EXPECT_TRUE(store.HasScore(QStringLiteral("C1")));
    EXPECT_FALSE(store.HasScore(QStringLiteral("C9")));
    CDatabaseQA loaded;
    ASSERT_TRUE(store.LoadScore(QStringLiteral("C1"), loaded));
    EXPECT_EQ(loaded.path, QStringLiteral("c1.qadb"));
    ASSERT_EQ(loaded.results.size(), 3u);
    EXPECT_EQ(loaded.results.at(QStringLiteral("q2"))->score, 3);

    CCourseScoreMap scores;
    store.CollectCourseScores(scores);
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores.at(QStringLiteral("C1"))->points, 6);
    EXPECT_EQ(scores.at(QStringLiteral("C1"))->repeated, 1);
    EXPECT_EQ(scores.at(QStringLiteral("C2"))->databasePath, QStringLiteral("c2.qadb"));
    EXPECT_EQ(scores.at(QStringLiteral("C2"))->questions.value(QStringLiteral("x")).attempts, 3);
    // C3's archive holds no results, yet it is still a course, with 0 points.
    EXPECT_EQ(scores.at(QStringLiteral("C3"))->points, 0);

    // A damaged archive: reported, and nothing of it loaded.
    insertResult(QStringLiteral("Bad"), QStringLiteral("Score.qadb"),
                 scoreArchive(QStringLiteral("bad.qadb"), {{QStringLiteral("x"), 4, 3}}).left(20));
    // The first 20 bytes of an archive go in without any message; the messages come only when it
    // is read.
    EXPECT_TRUE(recorder.messages.isEmpty());
    // The failed load also empties the three results loaded earlier into the same object. Each of
    // the two failed loads shows one message.
    EXPECT_FALSE(store.LoadScore(QStringLiteral("Bad"), loaded));
    EXPECT_TRUE(loaded.results.empty());
    CCourseScore bad;
    EXPECT_FALSE(store.LoadCourseScore(QStringLiteral("Bad"), bad));
    EXPECT_EQ(recorder.messages.size(), 2);
}

// Reading every course's archive from the one query gives the map that a
// query per course gives, also with the rows a table without keys can hold.
// Only tables without a unique key hold several rows of one course.
class ForeignSqlSlots : public SqlSlots
{
};

// Of A's rows the first (a1) is used and the later a2 ignored. B's first row is empty, so B has no
// score in either path even with a good second row. C is damaged and dropped. Both maps thus hold
// A and D.
TEST_P(ForeignSqlSlots, CollectedScoresAreThoseOfOneQueryPerCourse)
{
    const auto archive = [](const char* path, int points) {
        return scoreArchive(QString::fromLatin1(path), {{QStringLiteral("q"), points, 1}});
    };
    insertResult(QStringLiteral("A"), QStringLiteral("Score.qadb"), archive("a1", 1));
    insertResult(QStringLiteral("B"), QStringLiteral("Score.qadb"), QByteArray("", 0));
    insertResult(QStringLiteral("A"), QStringLiteral("Score.qadb"), archive("a2", 2)); // a later row of A
    insertResult(QStringLiteral("B"), QStringLiteral("Score.qadb"), archive("b2", 3)); // B's first row is empty
    insertResult(QStringLiteral("C"), QStringLiteral("Score.qadb"), QByteArray("damaged"));
    insertResult(QStringLiteral("D"), QStringLiteral("Score.qadb"), archive("d1", 4));

    CCourseScoreMap collected;
    store.CollectCourseScores(collected);
    CCourseScoreMap perCourse;
    for (const QString& course : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}) {
        auto score = std::make_unique<CCourseScore>();
        // The per-course path: HasScore first, then LoadCourseScore. A course failing either one
        // is left out.
        if (store.HasScore(course) && store.LoadCourseScore(course, *score))
            perCourse[course] = std::move(score);
    }
    ASSERT_EQ(collected.size(), perCourse.size());
    for (const auto& [course, score] : perCourse) {
        ASSERT_TRUE(collected.count(course)) << course.toStdString();
        EXPECT_EQ(collected.at(course)->databasePath, score->databasePath);
        EXPECT_EQ(collected.at(course)->points, score->points);
    }
    EXPECT_EQ(collected.at(QStringLiteral("A"))->databasePath, QStringLiteral("a1"));
    EXPECT_FALSE(collected.count(QStringLiteral("B")));
}

TEST_P(SqlSlots, WorkspacesStayInTheirToolset)
{
    Workspace document;
    document.text = QStringLiteral("three");
    // Workspaces are keyed by toolset and name, so saving ws in toolset 12 makes a second ws, and
    // saving it again there replaces that one.
    store.SetToolsetId(3);
    ASSERT_TRUE(store.SaveWorkspace(QStringLiteral("ws"), document));
    ASSERT_TRUE(store.SaveWorkspace(QStringLiteral("other"), document));
    store.SetToolsetId(12);
    document.text = QStringLiteral("twelve");
    ASSERT_TRUE(store.SaveWorkspace(QStringLiteral("ws"), document));
    document.text = QStringLiteral("twelve, again");
    ASSERT_TRUE(store.SaveWorkspace(QStringLiteral("ws"), document));

    store.SetToolsetId(3);
    StringList list;
    store.FillWorkspaceListBox(list);
    // Sorted, so the order the rows come in does not matter.
    list.items.sort();
    EXPECT_EQ(list.items, (QStringList{QStringLiteral("other"), QStringLiteral("ws")}));

    // Renaming onto a name the toolset has fails and keeps both.
    EXPECT_FALSE(store.RenameWorkspace(QStringLiteral("other"), QStringLiteral("ws")));
    EXPECT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Workspaces WHERE ToolsetID=3")).size(), 2);

    // Deleting ws in toolset 3 leaves toolset 12's ws in place.
    EXPECT_TRUE(store.DeleteWorkspace(QStringLiteral("ws")));
    store.SetToolsetId(12);
    Workspace loaded;
    ASSERT_TRUE(store.LoadWorkspace(QStringLiteral("ws"), loaded));
    EXPECT_EQ(loaded.text, QStringLiteral("twelve, again"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Workspaces WHERE ToolsetID=12")).size(), 1);

    // A name without a row leaves the document as it was.
    loaded.text = QStringLiteral("unchanged");
    // A missing name still returns true.
    EXPECT_TRUE(store.LoadWorkspace(QStringLiteral("none"), loaded));
    EXPECT_EQ(loaded.text, QStringLiteral("unchanged"));

    store.SetToolsetId(3);
    // Once ws is gone, the rename succeeds without a message, and the document loaded under the
    // new name is the one saved as other.
    EXPECT_TRUE(store.RenameWorkspace(QStringLiteral("other"), QStringLiteral("ws")));
    ASSERT_TRUE(store.LoadWorkspace(QStringLiteral("ws"), loaded));
    EXPECT_EQ(loaded.text, QStringLiteral("three"));
    EXPECT_EQ(recorder.messages.size(), 1);
}

TEST_P(SqlSlots, HistoryAddsEachVisitRoundedToSeconds)
{
    // Each visit restores the page, sets the visit's length and appends it. The lengths are in
    // units of 100 ns: 4000000 is 0.4 s and rounds to no time and no row, while 15000000 is 1.5 s
    // and rounds up to 2.
    const auto visit = [&](const QString& page, int64_t length) {
        store.RestorePageData(QStringLiteral("C1"), page, HtmlDocument::fromText(QStringLiteral("<body></body>")));
        store.visitLength = length;
        store.AppendHistory(QStringLiteral("C1"), page);
    };
    visit(QStringLiteral("p<1>&\""), 4000000); // 0.4 s: nothing
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM History")).isEmpty());
    visit(QStringLiteral("p<1>&\""), 15000000); // 1.5 s: 2
    visit(QStringLiteral("p<1>&\""), 15000000);
    visit(QStringLiteral("p2"), 600000000);
    // Two 1.5 s visits of the same page add into one row: 2 + 2 = 4.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM History WHERE PageID=?"), {QStringLiteral("p<1>&\"")}),
              QStringList{QStringLiteral("JDOE|C1|p<1>&\"|4")});

    // Rows of another program: a negative time counts as none.
    ASSERT_EQ(store.ExecuteCommand(QStringLiteral("INSERT INTO History VALUES (?, ?, ?, ?)"),
                                   {QStringLiteral("JDOE"), QStringLiteral("C2"), QStringLiteral("q"), -50}),
              SqlHr::Ok);
    // C1 totals 4 + 60 = 64 seconds over 2 pages. The negative row gives C2 0 and adds nothing to
    // the overall 64.
    CUserResults results;
    store.LoadHistorySummary(results);
    EXPECT_EQ(results.GetTime(QStringLiteral("C1")), 64);
    EXPECT_EQ(results.GetCount(QStringLiteral("C1")), 2);
    EXPECT_EQ(results.GetTime(QStringLiteral("C2")), 0);
    EXPECT_EQ(results.GetTime(), 64);

    // The page id is escaped in the XML, the declaration says UTF-16, and lines end in CRLF.
    QString xml = store.GetHistoryXml(QStringLiteral("JDOE"), QStringLiteral("C1"));
    // The row order is the database's.
    const QString first = QStringLiteral("  <item ident=\"p&lt;1&gt;&amp;&quot;\" seconds=\"4\" />\r\n");
    const QString second = QStringLiteral("  <item ident=\"p2\" seconds=\"60\" />\r\n");
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<history>\r\n");
    const QString tail = QStringLiteral("</history>\r\n");
    EXPECT_TRUE(xml == head + first + second + tail || xml == head + second + first + tail) << xml.toStdString();
    // Without a user there is no XML, only an empty string.
    EXPECT_EQ(store.GetHistoryXml(QString()), QString());
}

TEST_P(SqlSlots, PageFormValuesAndEachPagesDivision)
{
    const auto page = [](const QString& value) {
        return HtmlDocument::fromText(QStringLiteral("<body><input id='txtName' value='%1'></body>").arg(value));
    };
    // Each page's form values go to one row of their own. p4 has no course and stores none, so 3
    // rows are counted.
    store.SavePageData(QStringLiteral("C1"), QStringLiteral("p1"), page(QStringLiteral("one")));
    store.SavePageData(QStringLiteral("C1"), QStringLiteral("p2"), page(QStringLiteral("two")));
    store.SavePageData(QStringLiteral("C1"), QStringLiteral("p3"), page(QStringLiteral("three")));
    store.SavePageData(QString(), QStringLiteral("p4"), page(QStringLiteral("lost")));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Results")).size(), 3);

    const HtmlDocument again = page(QString());
    // The input of p2 takes back its saved value.
    store.RestorePageData(QStringLiteral("C1"), QStringLiteral("p2"), again);
    EXPECT_EQ(again.elementById(QStringLiteral("txtName")).value(), QStringLiteral("two"));

    // Each page's values go into the DIV of its id only; p3 has no DIV.
    const HtmlDocument course = HtmlDocument::fromText(
        QStringLiteral("<body><div id='p1'><input id='txtName'></div><DIV id='p2'><input id='txtName'></DIV>"
                       "<span id='p3'><input id='txtName'></span></body>"));
    // Tags match in any case, DIV as well as div. The call returns false here, where p3's values
    // have no DIV to go to, and p3's input stays empty.
    EXPECT_FALSE(store.RestoreCourseFormData(QStringLiteral("C1"), course));
    const HtmlElementList inputs = course.body().elementsByTag(QStringLiteral("INPUT"));
    ASSERT_EQ(inputs.size(), 3);
    EXPECT_EQ(inputs[0].value(), QStringLiteral("one"));
    EXPECT_EQ(inputs[1].value(), QStringLiteral("two"));
    EXPECT_EQ(inputs[2].value(), QString());

    // Truncated form data restores what it holds before the cut and nothing after.
    insertResult(QStringLiteral("C2"), QStringLiteral("Data"), QByteArray::fromHex("02000000"), QStringLiteral("p1"));
    // The Data row of C2/p1 planted just above is cut short, and the input keeps its own value.
    const HtmlDocument cut = page(QStringLiteral("kept"));
    store.RestorePageData(QStringLiteral("C2"), QStringLiteral("p1"), cut);
    EXPECT_EQ(cut.elementById(QStringLiteral("txtName")).value(), QStringLiteral("kept"));
}

TEST_P(SqlSlots, LogInReadsTheUserAndTheGroup)
{
    const QString config = dir.filePath(QStringLiteral("Tessaly.config"));
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<Config Version=\"101\" database=\"1\" Login=\"0\"><Connections Selected=\"Db\">"
                                  "<Connection Name=\"Db\" UserData=\"0\">%1</Connection></Connections></Config>")
                       .arg(init.toHtmlEscaped())
                       .toUtf8());
    }
    CTessalyConfig configuration;
    ASSERT_TRUE(configuration.Load(config));
    // A column 2 longer than its 255 characters, where the table takes it.
    const QString secret = QString(layout() == Layout::Foreign ? 300 : 255, u's');
    // Columns go in by position. The login name is stored upper-case with an apostrophe, and its
    // group is G'1. On the foreign layout the column takes 300 characters; either way the user
    // read back has a password of 255.
    ASSERT_EQ(store.ExecuteCommand(QStringLiteral("INSERT INTO Users VALUES (?, ?, ?, ?, ?, ?)"),
                                   {QStringLiteral("O'BRIEN"), secret, QStringLiteral("G'1"), QStringLiteral("Pat"),
                                    QStringLiteral("O'Brien"), QStringLiteral("C7")}),
              SqlHr::Ok);
    ASSERT_EQ(store.ExecuteCommand(QStringLiteral("INSERT INTO Groups VALUES (?, ?, ?, ?, ?)"),
                                   {QStringLiteral("G'1"), QStringLiteral("group"), 0, 0, 1}),
              SqlHr::Ok);

    // The host is only constructed, never handed to the store, yet LogIn takes the queued login
    // from it: the typed name, in mixed case with an apostrophe.
    UserDataTest::RecordingHost host;
    host.logins.push_back({true, QStringLiteral("O'Brien"), QStringLiteral("typed")});
    CUserDataSql login;
    // The typed name matches the upper-case UserID. The user's fields, group flags and last course
    // come from the two rows, and the logged-in user is also kept as the last user.
    ASSERT_TRUE(login.LogIn(configuration));
    EXPECT_EQ(login.GetUserId(), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(login.GetUser().m_strLastName, QStringLiteral("O'Brien"));
    EXPECT_EQ(login.GetUser().m_strPassword, QString(255, u's'));
    EXPECT_EQ(login.GetLastBook(), QStringLiteral("C7"));
    EXPECT_TRUE(login.GetUser().m_bGroupSelect);
    EXPECT_TRUE(login.GetUser().m_bTeamwork);
    EXPECT_EQ(CUserDataBase::ReadLastUser(), QStringLiteral("O'BRIEN"));

    // SetLastBook writes the learner's Users row.
    login.SetLastBook(QStringLiteral("C8"));
    EXPECT_EQ(rows(QStringLiteral("SELECT LastBook FROM Users")), QStringList{QStringLiteral("C8")});

    // Someone the table does not know.
    host.logins.push_back({true, QStringLiteral("nobody"), QString()});
    // An unknown login fails after one question to the host and leaves the store closed; nothing
    // goes to the recorder.
    CUserDataSql unknown;
    EXPECT_FALSE(unknown.LogIn(configuration));
    EXPECT_EQ(host.ids(), QList<uint32_t>{9116});
    EXPECT_FALSE(unknown.IsOpen());
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// Many learners read at once give each learner what one learner's slots
// give: visits summed per course (a time below 0 or none counts as 0), the
// first score row of each course, a damaged archive named and left out;
// a learner without rows gets an empty summary, and nothing is shown.
TEST_P(ForeignSqlSlots, SummariesOfManyLearnersAreThoseOfOneAtATime)
{
    // A failed ASSERT inside these lambdas leaves only the lambda, and the test goes on.
    const auto insertVisit = [&](const QString& user, const QString& course, const QString& page, const QVariant& seconds) {
        ASSERT_EQ(store.ExecuteCommand(QStringLiteral("INSERT INTO History VALUES (?, ?, ?, ?)"), {user, course, page, seconds}),
                  SqlHr::Ok);
    };
    const auto insertScore = [&](const QString& user, const QString& course, const QByteArray& data) {
        ASSERT_EQ(store.ExecuteCommand(QStringLiteral("INSERT INTO Results VALUES (?, ?, ?, ?, ?)"),
                                       {user, course, QString(), QStringLiteral("Score.qadb"), data}),
                  SqlHr::Ok);
    };
    // The first learner's C1 times of 30 and -5 give 30 over 2 pages. C2 has a NULL time, so 0
    // over 1 page. The row without a course counts nowhere, so that learner's total is 30. No
    // login reads OTHER's rows.
    insertVisit(QStringLiteral("ANNA"), QStringLiteral("C1"), QStringLiteral("p1"), 30);
    insertVisit(QStringLiteral("ANNA"), QStringLiteral("C1"), QStringLiteral("p2"), -5);
    insertVisit(QStringLiteral("ANNA"), QStringLiteral("C2"), QStringLiteral("p1"), QVariant());
    insertVisit(QStringLiteral("ANNA"), QString(), QStringLiteral("p9"), 7);
    insertVisit(QStringLiteral("BEN"), QStringLiteral("C1"), QStringLiteral("p1"), 12);
    insertVisit(QStringLiteral("OTHER"), QStringLiteral("C1"), QStringLiteral("p1"), 99);
    // The first learner has two C1 score rows and keeps the first (a1). The third learner's first
    // C1 row is empty, so that learner has no C1 score at all, and their C2 row is damaged.
    insertScore(QStringLiteral("ANNA"), QStringLiteral("C1"), scoreArchive(QStringLiteral("a1"), {{QStringLiteral("q"), 2, 2}}));
    insertScore(QStringLiteral("ANNA"), QStringLiteral("C1"), scoreArchive(QStringLiteral("a2"), {{QStringLiteral("q"), 5, 1}}));
    insertScore(QStringLiteral("BEN"), QStringLiteral("C1"), QByteArray("", 0));
    insertScore(QStringLiteral("BEN"), QStringLiteral("C1"), scoreArchive(QStringLiteral("b2"), {{QStringLiteral("q"), 3, 1}}));
    insertScore(QStringLiteral("BEN"), QStringLiteral("C2"), QByteArray("damaged"));

    // Lower-case and mixed-case logins match the upper-case user ids. nobody has no rows, and the
    // 60-character login is longer than the 50-character column; both still get a call with an
    // empty summary.
    const QStringList logins{QStringLiteral("anna"), QStringLiteral("nobody"), QStringLiteral("Ben"), QString(60, u'x')};
    std::vector<CUserResults> many(size_t(logins.size()));
    std::vector<int> order;
    QString failure;
    QStringList damaged;
    // ReadSummaries calls back once per login, in list order, handing each summary over to be
    // moved out. The damaged archive goes to the list under the login as given and the course, and
    // is not shown.
    ASSERT_TRUE(store.ReadSummaries(
        logins,
        [&](int index, CUserResults& results) {
            order.push_back(index);
            many[size_t(index)] = std::move(results);
        },
        &failure, &damaged))
        << failure.toStdString();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(damaged.size(), 1);
    EXPECT_TRUE(damaged.value(0).contains(QStringLiteral("Ben, C2"))) << damaged.join(u'\n').toStdString();
    recorder.messages.clear();

    // The first three logins, read one at a time through the single-learner slots, must match the
    // bulk read in totals, per-course counts and scores alike.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(logins.at(i).toStdString());
        CUser user;
        user.m_strLoginName = logins.at(i);
        store.SetUser(user);
        CUserResults one;
        store.LoadHistorySummary(one);
        store.CollectCourseScores(one.m_scores);
        const CUserResults& read = many[size_t(i)];
        EXPECT_EQ(read.GetTime(), one.GetTime());
        EXPECT_EQ(read.GetCount(), one.GetCount());
        for (const QString& course : {QStringLiteral("C1"), QStringLiteral("C2")}) {
            EXPECT_EQ(read.GetTime(course), one.GetTime(course)) << course.toStdString();
            EXPECT_EQ(read.GetCount(course), one.GetCount(course)) << course.toStdString();
        }
        ASSERT_EQ(read.m_scores.size(), one.m_scores.size());
        for (const auto& [course, score] : one.m_scores) {
            ASSERT_TRUE(read.m_scores.count(course)) << course.toStdString();
            EXPECT_EQ(read.m_scores.at(course)->points, score->points);
            EXPECT_EQ(read.m_scores.at(course)->databasePath, score->databasePath);
        }
    }
    EXPECT_EQ(many[0].GetTime(), 30);
    EXPECT_EQ(many[0].GetCount(QStringLiteral("C1")), 2);
    EXPECT_EQ(many[0].GetCount(QStringLiteral("C2")), 1);
    EXPECT_EQ(many[0].m_scores.at(QStringLiteral("C1"))->databasePath, QStringLiteral("a1"));
    EXPECT_EQ(many[2].m_scores.count(QStringLiteral("C1")), 0u);
    EXPECT_EQ(many[2].GetTime(), 12);
    EXPECT_EQ(many[1].GetCount(), 0);
    EXPECT_EQ(many[3].GetCount(), 0);

    // A store gone away: false with the reason, no learner passed on, nothing shown.
    recorder.messages.clear();
    // With History dropped the bulk read fails as a whole. The reason is given in failure, no
    // callback runs and nothing is shown.
    const HRESULT dropped = store.ExecuteCommand(QStringLiteral("DROP TABLE History"));
    ASSERT_EQ(dropped, SqlHr::Ok);
    order.clear();
    EXPECT_FALSE(store.ReadSummaries(logins, [&](int index, CUserResults&) { order.push_back(index); }, &failure));
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'\n').toStdString();
}

// Four instantiations, named driver_layout.
INSTANTIATE_TEST_SUITE_P(Stores, SqlSlots,
                         testing::Combine(testing::Values(Driver::SQLite, Driver::PostgreSQL),
                                          testing::Values(Layout::Ours, Layout::Foreign)),
                         [](const auto& info) {
                             return Name(std::get<0>(info.param)) + "_" + Name(std::get<1>(info.param));
                         });

// Only the foreign layout, since only its tables can hold several rows of one key.
INSTANTIATE_TEST_SUITE_P(Stores, ForeignSqlSlots,
                         testing::Combine(testing::Values(Driver::SQLite, Driver::PostgreSQL), testing::Values(Layout::Foreign)),
                         [](const auto& info) { return Name(std::get<0>(info.param)); });

TEST(SqlOpening, AnotherProviderOrNoConnectionGivesNoBackEnd)
{
    MessageRecorder recorder;
    CUserDataSql store;
    // An unknown provider gives one message naming only the provider; the password in the string
    // is not shown.
    EXPECT_FALSE(store.OpenDataSource(QStringLiteral("Provider=Other.Provider;Data Source=x;Password=hidden")));
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("No database driver serves the provider \"Other.Provider\".")});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tessaly.config"));
    const auto configWith = [&](const QString& connections) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("<Config Version=\"101\" database=\"1\">%1</Config>").arg(connections).toUtf8());
        file.close();
        auto config = std::make_unique<CTessalyConfig>();
        EXPECT_TRUE(config->Load(path));
        return config;
    };
    recorder.messages.clear();
    // A configuration without connections gives no back end, and no message.
    EXPECT_EQ(CreateUserDataBackEnd(*configWith(QString())), nullptr);
    EXPECT_TRUE(recorder.messages.isEmpty());

    const QString sqlite = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("u.db"));
    // A selected SQLite connection gives an open SQL back end that has made its three tables.
    auto made = CreateUserDataBackEnd(*configWith(
        QStringLiteral("<Connections Selected=\"Db\"><Connection Name=\"Db\">%1</Connection></Connections>").arg(sqlite)));
    auto* sql = dynamic_cast<CUserDataSql*>(made.get());
    ASSERT_NE(sql, nullptr);
    EXPECT_TRUE(sql->IsOpen());
    // Sorted ignoring case, so the order the driver lists them in does not matter.
    QStringList tables = sql->Tables();
    tables.sort(Qt::CaseInsensitive);
    EXPECT_EQ(tables, (QStringList{QStringLiteral("History"), QStringLiteral("Results"), QStringLiteral("Workspaces")}));
}

TEST(SqlOpening, TablesAreMadeInTheirColumnOrderWithTheirKeys)
{
    // The first table described is Results and the last Workspaces. Column order matters because
    // other tests insert rows by position. Both drivers give NOT NULL with an empty default: the
    // empty BLOB is X'' on SQLite and '' for BYTEA.
    const SettingsSchema::Table& results = CUserDataSql::UserDataTables().front();
    EXPECT_EQ(SettingsSchema::CreateStatement(results, CDatabaseSql::Driver::SQLite),
              QStringLiteral("CREATE TABLE Results (UserID VARCHAR(50) NOT NULL DEFAULT '', CourseID VARCHAR(50) NOT NULL "
                             "DEFAULT '', PageID VARCHAR(50) NOT NULL DEFAULT '', StreamID VARCHAR(64) NOT NULL DEFAULT '', "
                             "Data BLOB NOT NULL DEFAULT X'', UNIQUE (UserID, CourseID, PageID, StreamID))"));
    const SettingsSchema::Table& workspaces = CUserDataSql::UserDataTables().back();
    EXPECT_EQ(SettingsSchema::CreateStatement(workspaces, CDatabaseSql::Driver::PostgreSQL),
              QStringLiteral("CREATE TABLE Workspaces (UserID VARCHAR(50) NOT NULL DEFAULT '', ToolsetID INTEGER NOT NULL "
                             "DEFAULT 0, Name VARCHAR(49) NOT NULL DEFAULT '', Data BYTEA NOT NULL DEFAULT '', "
                             "UNIQUE (UserID, ToolsetID, Name))"));
}

} // namespace
