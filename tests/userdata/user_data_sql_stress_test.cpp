// ctest-label: usersql
// The SQL store with others around it: two writing processes at once, a
// writer killed at random, a PostgreSQL server that crashes under a writer,
// and psql reading and writing the same rows as another program would.
// TESSALY_KILL_SEED replays a run of the kill test; the seed is printed.

#include "model/questions/database_qa.h"
#include "tests/framework/sql/postgres_fixture.h"
#include "tests/userdata/probe/sql_loop_value.h"
#include "tests/userdata/sql_fixture.h"
#include "tests/userdata/user_data_fixture.h"
#include "userdata/sql_blob.h"
#include "userdata/user_results.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace UserDataSqlTest;

namespace {

// A probe process writing the store of the initialisation string.
class Writer
{
public:
    // The initialisation string reaches the probe through TESSALY_SQL_INIT in its environment, not
    // on its command line. The arguments give the probe's mode and then its count or first step.
    Writer(const QString& init, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSALY_SQL_INIT"), init);
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(USERFILE_PROBE), arguments);
    }
    // A process still running is killed and waited for, up to 10 s. A test that stops on a failed
    // ASSERT therefore leaves no writer on the store for the next test.
    ~Writer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // Reads lines until the predicate holds for the lines so far, or the time is up.
    bool ReadUntil(const std::function<bool()>& done, int timeoutMs = 120000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            if (!m_process.waitForReadyRead(1000) && m_process.state() == QProcess::NotRunning) {
                take();
                return done();
            }
            take();
        }
        return true;
    }
    // True only for a process that ended within the time, normally and with code 0. The remaining
    // output is taken either way, so counts and steps are complete for the checks that follow.
    bool Finish(int timeoutMs = 300000)
    {
        const bool finished = m_process.waitForFinished(timeoutMs);
        take();
        return finished && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // Lines the writer printed before it died are still taken, so the last acknowledged step is
    // known after the kill.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
        take();
    }
    // Gives zero for a word never seen and makes no entry for it.
    int Count(const char* word) const { return m_counts.count(word) ? m_counts.at(word) : 0; }
    // The steps of the lines with the word, in order.
    const std::vector<qint64>& Steps(const char* word) { return m_steps[word]; }
    QString Errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    // Appends what stdout holds now and consumes whole lines only; a line still missing its
    // newline waits in the buffer for the next call. A line counts only if it has exactly two
    // space-separated fields. For example, "ack 17" adds one to ack and 17 to its steps, while a
    // line of one or three fields is dropped. A second field that is not a number is recorded as
    // 0.
    void take()
    {
        m_buffer += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QList<QByteArray> fields = m_buffer.left(end).split(' ');
            m_buffer.remove(0, end + 1);
            if (fields.size() == 2) {
                ++m_counts[fields[0].toStdString()];
                m_steps[fields[0].toStdString()].push_back(fields[1].toLongLong());
            }
        }
    }

    QProcess m_process;
    QByteArray m_buffer;
    std::map<std::string, int> m_counts;
    std::map<std::string, std::vector<qint64>> m_steps;
};

// The store's tables, made before any writer starts.
QString preparedStore(Driver driver, const QTemporaryDir& dir)
{
    // Opening a store once makes the tables. The store is destroyed at return, so its connection
    // is gone before any writer starts. EXPECT is used because an ASSERT cannot return a value.
    const QString init = NewDataSource(driver, dir);
    CUserDataSql store;
    EXPECT_TRUE(store.OpenDataSource(init));
    return init;
}

// The step a stored loop value comes from; -1 when it is none of them.
qint64 stepOf(const QByteArray& value)
{
    qsizetype end = 1;
    while (end < value.size() && value[end] >= '0' && value[end] <= '9')
        ++end;
    bool ok = false;
    const qint64 step = value.mid(1, end - 1).toLongLong(&ok);
    return ok && value == SqlLoopValue(step) ? step : -1;
}

// What readStored finds of the loop user's rows: the step of each key's rows, the total seconds
// and the number of History rows.
struct Stored
{
    std::map<int, std::vector<qint64>> steps; // key index to the steps of its rows
    int64_t seconds = 0;
    int historyRows = 0;
};

// Only rows of user LOOP are read. A Results row's fourth column, StreamID, loses its first
// character and the rest is the key index; its fifth, Data, gives the step. Each History row adds
// its fourth column, the seconds. Both callbacks return true to go through every row.
Stored readStored(const QString& init)
{
    Stored stored;
    CDatabaseSql db;
    EXPECT_EQ(db.OpenFromInitializationString(init), SqlHr::Ok);
    db.ForEachRow(QStringLiteral("SELECT * FROM Results WHERE UserID=?"), {QStringLiteral("LOOP")}, [&](const QSqlQuery& row) {
        stored.steps[row.value(3).toString().mid(1).toInt()].push_back(stepOf(row.value(4).toByteArray()));
        return true;
    });
    db.ForEachRow(QStringLiteral("SELECT * FROM History WHERE UserID=?"), {QStringLiteral("LOOP")}, [&](const QSqlQuery& row) {
        stored.seconds += row.value(3).toLongLong();
        ++stored.historyRows;
        return true;
    });
    return stored;
}

class SqlWriters : public testing::TestWithParam<Driver>
{
protected:
    QTemporaryDir dir;
};

// Two probes append at once, 500 visits each. All 1000 are acknowledged and end as one History row
// of 1000 seconds, so neither process lost an increment of the other. Then 400 puts from two
// probes leave 200 Results rows, each StreamID once.
TEST_P(SqlWriters, TwoProcessesLoseNoVisitAndMakeOneRowPerKey)
{
    const QString init = preparedStore(GetParam(), dir);
    {
        Writer a(init, {QStringLiteral("sql-append"), QStringLiteral("500")});
        Writer b(init, {QStringLiteral("sql-append"), QStringLiteral("500")});
        ASSERT_TRUE(a.Finish()) << a.Errors().toStdString();
        ASSERT_TRUE(b.Finish()) << b.Errors().toStdString();
        EXPECT_EQ(a.Count("ack") + b.Count("ack"), 1000);
    }
    {
        Writer a(init, {QStringLiteral("sql-put"), QStringLiteral("200")});
        Writer b(init, {QStringLiteral("sql-put"), QStringLiteral("200")});
        ASSERT_TRUE(a.Finish()) << a.Errors().toStdString();
        ASSERT_TRUE(b.Finish()) << b.Errors().toStdString();
    }
    // A separate connection reads only after both pairs of probes have ended.
    CDatabaseSql db;
    ASSERT_EQ(db.OpenFromInitializationString(init), SqlHr::Ok);
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT * FROM History")), QStringList{QStringLiteral("LOOP|C1|P1|1000")});
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT StreamID) FROM Results")),
              QStringList{QStringLiteral("200|200")});
}

INSTANTIATE_TEST_SUITE_P(Stores, SqlWriters, testing::Values(Driver::SQLite, Driver::PostgreSQL),
                         [](const auto& info) { return Name(info.param); });

// What the store must hold once a loop acknowledged every step up to
// `acked`, with the one after it perhaps done as well: each key the value
// of its last acknowledged step or of that next step, once; the visits of
// the acknowledged steps, or one more.
void checkAfter(const Stored& stored, qint64 acked, const std::map<int, qint64>& lastPut, int64_t appends, bool* nextDone)
{
    *nextDone = false;
    // The loop's steps alternate. An odd step puts key (step / 2) % 5 with that step's value, and
    // an even step appends a one-second visit: step 7 puts key 3, step 8 appends. A key never put
    // expects -2, which no stepOf result equals, so any row of such a key fails the check unless
    // it is the next step.
    const qint64 next = acked + 1;
    for (int key = 0; key < 5; ++key) {
        const auto it = stored.steps.find(key);
        const qint64 expected = lastPut.count(key) ? lastPut.at(key) : -2;
        if (it == stored.steps.end()) {
            EXPECT_EQ(expected, -2) << "key " << key << " lost";
            continue;
        }
        ASSERT_EQ(it->second.size(), 1u) << "key " << key << " has several rows";
        const qint64 step = it->second.front();
        // A key may hold the step right after the acknowledged ones only when that step is a put
        // to this very key; that step then counts as done.
        if (step == next && next % 2 == 1 && (next / 2) % 5 == key)
            *nextDone = true;
        else
            EXPECT_EQ(step, expected) << "key " << key;
    }
    // Likewise, one extra second is allowed only when the next step is an append.
    if (next % 2 == 0 && stored.seconds == appends + 1)
        *nextDone = true;
    else
        EXPECT_EQ(stored.seconds, appends);
    // Appends add to one History row instead of making new ones, so there is at most one.
    EXPECT_LE(stored.historyRows, 1);
}

TEST(SqlKill, AKilledSQLiteWriterLeavesEachRowOldOrNew)
{
    QTemporaryDir dir;
    const QString init = preparedStore(Driver::SQLite, dir);
    // The seed comes from TESSALY_KILL_SEED when it is set, else from random_device. Every target
    // and delay below is drawn from this generator, so printing the seed lets a run's choices be
    // made again.
    const unsigned seed = qEnvironmentVariableIsSet("TESSALY_KILL_SEED") ? qEnvironmentVariableIntValue("TESSALY_KILL_SEED")
                                                                           : std::random_device()();
    std::printf("TESSALY_KILL_SEED=%u\n", seed);
    std::mt19937 random(seed);
    std::map<int, qint64> lastPut;
    int64_t appends = 0;
    qint64 first = 1;
    // Six rounds. Each starts a fresh writer at the step after the last one known done, so the
    // steps go on across rounds.
    for (int round = 0; round < 6; ++round) {
        // The writer is killed once it has at least 3 to 30 acknowledgements, after a random delay
        // of up to 20 ms, so the kill can land in the middle of a write.
        const int target = std::uniform_int_distribution<int>(3, 30)(random);
        qint64 acked = first - 1;
        {
            Writer writer(init, {QStringLiteral("sql-write-loop"), QString::number(first)});
            ASSERT_TRUE(writer.ReadUntil([&] { return writer.Count("ack") >= target; })) << writer.Errors().toStdString();
            QThread::usleep(std::uniform_int_distribution<unsigned>(0, 20000)(random));
            writer.Kill();
            EXPECT_EQ(writer.Count("fail"), 0);
            // Without any ack line, acked stays at first - 1.
            if (!writer.Steps("ack").empty())
                acked = writer.Steps("ack").back();
        }
        // The expectations advance by the steps this round acknowledged, and by no others.
        for (qint64 step = first; step <= acked; ++step) {
            if (step % 2 == 1)
                lastPut[int((step / 2) % 5)] = step;
            else
                ++appends;
        }
        CDatabaseSql db;
        ASSERT_EQ(db.OpenFromInitializationString(init), SqlHr::Ok);
        // SQLite's own check of the file after the kill. The connection is closed before
        // readStored opens its own.
        EXPECT_EQ(Rows(db, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        db.Close();
        bool nextDone = false;
        checkAfter(readStored(init), acked, lastPut, appends, &nextDone);
        first = acked + 1;
        // A step found done, though not acknowledged, is counted and skipped so the next writer
        // does not redo it. For example, with acked 12 and step 13 found done, key (13 / 2) % 5 =
        // 1 expects 13 and the next round starts at 14.
        if (nextDone) {
            if (first % 2 == 1)
                lastPut[int((first / 2) % 5)] = first;
            else
                ++appends;
            ++first;
        }
    }
}

TEST(SqlCrash, AcknowledgedWritesSurviveAPostgreSQLCrash)
{
    QTemporaryDir dir;
    // An empty string means no data source was made, and the test stops.
    const QString init = preparedStore(Driver::PostgreSQL, dir);
    ASSERT_FALSE(init.isEmpty());
    Writer writer(init, {QStringLiteral("sql-write-loop"), QStringLiteral("1")});
    ASSERT_TRUE(writer.ReadUntil([&] { return writer.Count("ack") >= 30; })) << writer.Errors().toStdString();
    // After 30 acknowledgements the shared server is crashed under the running writer, then
    // started again 300 ms later.
    ASSERT_TRUE(TestPostgres::CrashShared());
    QThread::msleep(300);
    ASSERT_TRUE(TestPostgres::StartSharedAgain());
    // The steps reported before the restart, acknowledged or failed. The loop below waits for 40
    // more of them and at least 60 acknowledgements in all.
    const int before = writer.Count("ack") + writer.Count("fail");
    // The store goes on once the server is back.
    ASSERT_TRUE(writer.ReadUntil([&] { return writer.Count("ack") + writer.Count("fail") >= before + 40 && writer.Count("ack") >= 60; }))
        << writer.Errors().toStdString();
    // The last lines are taken by Kill, so the step lists are complete.
    writer.Kill();

    std::vector<qint64> acks = writer.Steps("ack");
    const std::vector<qint64> fails = writer.Steps("fail");
    ASSERT_FALSE(acks.empty());
    // The highest step the writer reported. The step one past it may have been written before the
    // kill without printing a line.
    const qint64 last = std::max(acks.back(), fails.empty() ? 0 : fails.back());
    std::map<int, qint64> ackedPut;
    int64_t ackedAppends = 0;
    // The latest acknowledged put of each key, and the number of acknowledged appends.
    for (const qint64 step : acks) {
        if (step % 2 == 1)
            ackedPut[int((step / 2) % 5)] = step;
        else
            ++ackedAppends;
    }
    int64_t failedAppends = 0;
    // A failed append may still have reached the database before its answer was lost.
    for (const qint64 step : fails)
        failedAppends += step % 2 == 0 ? 1 : 0;

    const Stored stored = readStored(init);
    for (const auto& [key, step] : ackedPut) {
        ASSERT_TRUE(stored.steps.count(key)) << "key " << key << " lost";
        ASSERT_EQ(stored.steps.at(key).size(), 1u) << "key " << key << " has several rows";
        const qint64 found = stored.steps.at(key).front();
        // The last acknowledged value, or one written after it.
        EXPECT_GE(found, step) << "key " << key;
        // A key may hold a later step than its last acknowledged one, but none beyond last + 1,
        // and always a step that belongs to that key.
        EXPECT_LE(found, last + 1) << "key " << key;
        EXPECT_EQ((found / 2) % 5, key);
    }
    // Every acknowledged visit; at most the ones whose answer was lost besides.
    EXPECT_GE(stored.seconds, ackedAppends);
    // The seconds lie between the acknowledged appends and those plus every failed one plus the
    // one in flight at the kill.
    EXPECT_LE(stored.seconds, ackedAppends + failedAppends + 1);
    // At least one append was acknowledged, so the single History row exists.
    EXPECT_EQ(stored.historyRows, 1);
}

// Runs one psql command on the shared server as its user, passing the password through PGPASSWORD.
// -At prints bare unaligned rows, ON_ERROR_STOP makes a failing statement end psql with a non-zero
// code, and the output is trimmed. Without psql, which fails an expectation, or without a shared
// server, it returns an empty string.
QString runPsql(const QString& database, const QString& command)
{
    const TestPostgres::Server* server = TestPostgres::Shared();
    const QString psql = TestPostgres::ToolPath(QStringLiteral("psql"));
    EXPECT_FALSE(psql.isEmpty()) << "psql is not installed";
    if (!server || psql.isEmpty())
        return {};
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), server->password);
    process.setProcessEnvironment(environment);
    process.start(psql, {QStringLiteral("-h"), server->host, QStringLiteral("-p"), QString::number(server->port),
                         QStringLiteral("-U"), server->user, QStringLiteral("-d"), database, QStringLiteral("-At"),
                         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), command});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

TEST(SqlPeer, PsqlReadsOurRowsAndWeReadItsRows)
{
    const QString database = TestPostgres::CreateDatabase();
    ASSERT_FALSE(database.isEmpty());
    CUserDataSql store;
    ASSERT_TRUE(store.OpenDataSource(TestPostgres::InitializationString(database)));
    CUser user;
    user.m_strLoginName = QStringLiteral("jdoe");
    store.SetUser(user);
    QByteArray bytes;
    // All 256 byte values, so psql's hex of the Data column must match byte for byte.
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    // The store writes the course key with its apostrophe; psql's literal doubles it to match.
    ASSERT_TRUE(store.PutRow(QStringLiteral("C'1"), QStringLiteral("p1"), QStringLiteral("pict"), CSqlBlob(bytes)));
    EXPECT_EQ(runPsql(database, QStringLiteral("SELECT encode(Data, 'hex') FROM Results WHERE UserID = 'JDOE' "
                                               "AND CourseID = 'C''1' AND PageID = 'p1' AND StreamID = 'pict'")),
              QString::fromLatin1(bytes.toHex()));

    const QByteArray archive = UserDataTest::scoreArchive(QStringLiteral("peer.qadb"), {{QStringLiteral("q"), 5, 2}});
    // psql writes rows as another program would: a course-level score row with an empty PageID and
    // the archive decoded from hex, and a 42-second visit. The store then has to read both.
    runPsql(database, QStringLiteral("INSERT INTO Results VALUES ('JDOE', 'C9', '', 'Score.qadb', decode('%1', 'hex')); "
                                     "INSERT INTO History VALUES ('JDOE', 'C9', 'p1', 42)")
                          .arg(QString::fromLatin1(archive.toHex())));
    EXPECT_TRUE(store.HasScore(QStringLiteral("C9")));
    CDatabaseQA loaded;
    ASSERT_TRUE(store.LoadScore(QStringLiteral("C9"), loaded));
    EXPECT_EQ(loaded.path, QStringLiteral("peer.qadb"));
    EXPECT_EQ(loaded.results.at(QStringLiteral("q"))->score, 5);
    CUserResults results;
    store.LoadHistorySummary(results);
    EXPECT_EQ(results.GetTime(QStringLiteral("C9")), 42);
}

} // namespace

namespace {

// The probe's SQL form, as an administrator runs it on a configuration
// that selects a PostgreSQL store, after a learner's file was merged.
TEST(SqlPeer, ProbePrintsTheMergedLearnersStatistics)
{
    QTemporaryDir dir;
    const QString database = TestPostgres::CreateDatabase();
    ASSERT_FALSE(database.isEmpty());
    const QString init = TestPostgres::InitializationString(database);
    {
        CUserDataSql store;
        ASSERT_TRUE(store.OpenDataSource(init));
        CUser user;
        user.m_strLoginName = QStringLiteral("jdoe");
        store.SetUser(user);
        const QString file = dir.filePath(QStringLiteral("jdoe.dat"));
        ASSERT_TRUE(WriteMergeFixture(file));
        ASSERT_TRUE(store.MergeUserFile(file));
        // Restoring the page and appending at once makes a visit too short to count, so the only
        // History row is the 95-second one inserted next. That gives the time=95 and pages=1 the
        // probe must print.
        store.RestorePageData(QStringLiteral("C1"), QStringLiteral("p1"), HtmlDocument::fromText(QStringLiteral("<body></body>")));
        store.AppendHistory(QStringLiteral("C1"), QStringLiteral("p1")); // at once: no time
        ASSERT_EQ(store.ExecuteCommand(QStringLiteral("INSERT INTO History VALUES (?, ?, ?, ?)"),
                                       {QStringLiteral("JDOE"), QStringLiteral("C1"), QStringLiteral("p1"), 95}),
                  SqlHr::Ok);
    }
    // A configuration whose selected connection holds the initialisation string, escaped for the
    // XML.
    const QString config = dir.filePath(QStringLiteral("Tessaly.config"));
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<Config Version=\"101\" database=\"1\"><Connections Selected=\"Db\">"
                                  "<Connection Name=\"Db\">%1</Connection></Connections></Config>")
                       .arg(init.toHtmlEscaped())
                       .toUtf8());
    }
    QProcess probe;
    // The probe reads the store through the configuration file and prints tab-separated lines for
    // the learner. Its output is copied to the test log.
    probe.start(QStringLiteral(USERFILE_PROBE), {QStringLiteral("sql"), config, QStringLiteral("jdoe")});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    std::printf("%s", qPrintable(output));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QStringList lines = output.split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("user\tJDOE")));
    EXPECT_TRUE(lines.contains(QStringLiteral("course\tC1\ttime=95\tpages=1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("score\tC1\tpoints=3\tattempts=1\trepeated=0\tdatabase=c1.qadb")));
    EXPECT_TRUE(lines.contains(QStringLiteral("score\tC2\tpoints=300\tattempts=300\trepeated=0\tdatabase=c2.qadb")));
    // The password of the connection never shows.
    EXPECT_FALSE(output.contains(TestPostgres::Shared()->password));
}

} // namespace
