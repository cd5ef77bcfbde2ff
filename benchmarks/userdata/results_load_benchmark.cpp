// What Ziveraro does for every learner when it loads a configuration: open
// the learner's file read-only, sum the history, collect every course's
// scores, compute the statistics against the course's question database and
// add them to the totals. The setup writes 10,000 learner files of three
// courses with 40 results and 100 visits each, in a temporary folder, and
// the same learners into an SQLite file and a PostgreSQL database of the
// test server (one History row per course and page, one results row per
// course), which the SQL store reads learner by learner.
//
// Then Ziveraro itself over the same learners, on each store: the first
// list (the configuration of 10,000 users opened, the groups table built,
// before any learner is read), and the whole read as the program runs it
// (the learner loader on its threads, every summary taken by the
// installation's data), next to the peer that reads the same bytes or rows:
// `cat` of the 10,000 files, `sqlite3` and `psql` selecting the rows. A peer
// that is not installed is skipped with a message; the ratio to the peer is
// the counter "x_peer".
#include "framework/xml/xml_helpers.h"
#include "model/config/config_path.h"
#include "reporter/core/learner_loader.h"
#include "reporter/core/reporter_data.h"
#include "reporter/core/result_table.h"
#include "model/questions/course_score.h"
#include "model/questions/database_qa.h"
#include "model/questions/score_statistics.h"
#include "platform/archive/archive.h"
#include "userdata/page_history.h"
#include "tests/framework/sql/postgres_fixture.h"
#include "userdata/user_data_sql.h"
#include "userdata/user_data_storage.h"
#include "userdata/user_results.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <vector>
#include <memory>

namespace {

// Sizes shared by the file fixture, the SQL seed and the configuration: 10,000 learners, three
// courses, 40 questions per course database and 100 page visits per learner.
constexpr int kLearners = 10000;
constexpr int kCourses = 3;
constexpr int kQuestions = 40;
constexpr int kVisits = 100;
// One day is 86,400 seconds × 10,000,000 ticks of 100 ns.
constexpr uint64_t kDay = 864000000000ull; // FILETIME units

// The question database of one course: 40 items with the ident C<course>Q<question>, type 1 + q
// mod 9 and score 1 + q mod 5. Question 12 of course 0 is C0Q12, with type 4 and score 3. These
// idents match the results that archiveOf writes.
QString databaseText(int course)
{
    QString text = QStringLiteral("<questestinterop title=\"Course %1\">\n").arg(course);
    for (int q = 0; q < kQuestions; ++q)
        text += QStringLiteral("<item title=\"Q%1\" ident=\"C%2Q%1\" type=\"%3\" score=\"%4\"/>\n")
                    .arg(q)
                    .arg(course)
                    .arg(1 + q % 9)
                    .arg(1 + q % 5);
    return text + QStringLiteral("</questestinterop>\n");
}

// Serializes one learner's results for one course with StoreResultsToStream. Each question gets
// score (learner + q) mod 6, in 0..5, and retries 1 + (learner × q) mod 3, so learner 2 on
// question 5 gets score 1 and retries 2. The same bytes go into the files and into the Results
// rows.
QByteArray archiveOf(int learner, int course)
{
    CDatabaseQA database;
    database.path = QStringLiteral("/courses/c%1/db.qadb").arg(course);
    for (int q = 0; q < kQuestions; ++q) {
        const QString ident = QStringLiteral("C%1Q%2").arg(course).arg(q);
        auto result = std::make_unique<CResultQA>(ident, 1 + q % 9);
        result->score = (learner + q) % 6;
        result->retries = 1 + (learner * q) % 3;
        database.results[ident] = std::move(result);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    database.StoreResultsToStream(buffer);
    return bytes;
}

// Replace mode lets the scratch file take the next learner's stream under the same name.
void writeStream(const Storage& storage, const QString& name, const QByteArray& bytes)
{
    auto stream = storage.createStream(name, CreateMode::Replace);
    stream.value()->write(bytes);
}

// The file fixture: a temporary folder with the 10,000 learner files, their paths in learner
// order, and the three course databases parsed from databaseText. The folder and its files go when
// the fixture is destroyed at exit.
struct Fixture
{
    QTemporaryDir dir;
    QStringList files;
    std::array<CDatabaseQA, kCourses> databases;

    Fixture()
    {
        for (int c = 0; c < kCourses; ++c) {
            XmlCreateDocument(databases[size_t(c)].document);
            XmlLoadText(databases[size_t(c)].document, databaseText(c));
        }
        std::fprintf(stderr, "Writing %d learner files to %s ...\n", kLearners, qPrintable(dir.path()));
        // One file in memory, rewritten for each learner and written out as a copy.
        auto scratch = CompoundFile::create(dir.filePath(QStringLiteral("scratch.dat")));
        // The storages User and course0..course2 are made once, and only their streams change per
        // learner.
        const Storage root = scratch.value()->root();
        const Storage user = root.createStorage(QStringLiteral("User"), CreateMode::Replace).value();
        std::vector<Storage> courses;
        for (int c = 0; c < kCourses; ++c)
            courses.push_back(root.createStorage(QStringLiteral("course%1").arg(c), CreateMode::Replace).value());
        // For learner l, visit v starts v days plus l seconds after a fixed origin and lasts 30 +
        // v seconds, in course v mod 3 and page v mod 17. The durations sum to 30 + 31 + … + 129 =
        // 7,950, the figure that the SQL load and ReadAll check.
        for (int l = 0; l < kLearners; ++l) {
            QByteArray history;
            QBuffer buffer(&history);
            buffer.open(QIODevice::WriteOnly);
            for (int v = 0; v < kVisits; ++v) {
                const uint64_t start = 133500000000000000ull + uint64_t(v) * kDay + uint64_t(l) * 10000000ull;
                WriteHistoryRecord(buffer, {QStringLiteral("course%1").arg(v % kCourses), QStringLiteral("page%1").arg(v % 17),
                                            start, start + uint64_t(30 + v) * 10000000ull});
            }
            writeStream(user, QStringLiteral("History2"), history);
            for (int c = 0; c < kCourses; ++c)
                writeStream(courses[size_t(c)], QStringLiteral(" ScoreDbg5"), archiveOf(l, c));
            // saveCopyTo writes the whole scratch model into the learner's own file. A failure
            // aborts, since the later benchmarks need all 10,000 files.
            const QString path = dir.filePath(QStringLiteral("learner%1.dat").arg(l));
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || !scratch.value()->saveCopyTo(out).ok())
                std::abort();
            files.append(path);
        }
    }
};

// Builds the fixture on first use and keeps it for the rest of the process, so the files are
// written once for all benchmarks.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The statistics of one learner's courses, added to the totals.
void addStatistics(Fixture& f, CUserResults& results, CScoreTotals& totals)
{
    for (int c = 0; c < kCourses; ++c) {
        const auto it = results.m_scores.find(QStringLiteral("course%1").arg(c));
        CScoreStatistics statistics;
        f.databases[size_t(c)].ComputeScoreStatistics(it == results.m_scores.end() ? nullptr : it->second.get(),
                                                      statistics);
        statistics.workingTime = results.GetTime(QStringLiteral("course%1").arg(c));
        totals.Add(statistics);
    }
}

// Reads each learner file the way the program handles one learner: open, history summary, course
// scores and close, then statistics. The total time and the totals go to DoNotOptimize so the work
// stays in the measured loop.
void LoadAllLearners(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        CScoreTotals totals;
        int64_t time = 0;
        for (const QString& path : f.files) {
            CUserDataStorage store;
            if (!store.OpenFile(path, false))
                state.SkipWithError("a learner file did not open");
            CUserResults results;
            store.LoadHistorySummary(results);
            store.CollectCourseScores(results.m_scores);
            store.Close();
            time += results.GetTime();
            addStatistics(f, results, totals);
        }
        benchmark::DoNotOptimize(totals);
        benchmark::DoNotOptimize(time);
    }
    state.counters["learners"] = kLearners;
}
BENCHMARK(LoadAllLearners)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same learners in SQL tables: many rows to one INSERT, in one transaction.
bool seedSql(const QString& init)
{
    // The tables are opened from the initialization string and then used as a CDatabaseSql for the
    // transaction and the inserts.
    CUserDataSql tables;
    if (!tables.OpenDataSource(init))
        return false;
    std::fprintf(stderr, "Writing %d learners to %s ...\n", kLearners,
                 tables.GetDriver() == CDatabaseSql::Driver::SQLite ? "SQLite" : "PostgreSQL");
    CDatabaseSql& db = tables;
    if (SqlHr::Failed(db.BeginTransaction()))
        return false;
    // Each INSERT carries 200 history rows of four values, 800 placeholders in one statement.
    constexpr int kRowsPerInsert = 200;
    QVariantList history;
    int historyRows = 0;
    // Sends the collected rows as one multi-row INSERT and empties the buffer whether or not it
    // succeeded. With nothing pending, it reports success without sending a statement.
    const auto flushHistory = [&] {
        if (historyRows == 0)
            return true;
        QStringList rows;
        for (int i = 0; i < historyRows; ++i)
            rows << QStringLiteral("(?, ?, ?, ?)");
        const bool ok = !SqlHr::Failed(db.ExecuteCommand(QStringLiteral("INSERT INTO History VALUES ") + rows.join(u','), history));
        history.clear();
        historyRows = 0;
        return ok;
    };
    for (int l = 0; l < kLearners; ++l) {
        const QString user = QStringLiteral("LEARNER%1").arg(l);
        // The same visits as the files: 100 visits of 51 course pages, summed per page.
        std::map<std::pair<int, int>, int> seconds;
        for (int v = 0; v < kVisits; ++v)
            seconds[{v % kCourses, v % 17}] += 30 + v;
        for (const auto& [page, total] : seconds) {
            history << user << QStringLiteral("course%1").arg(page.first) << QStringLiteral("page%1").arg(page.second) << total;
            if (++historyRows == kRowsPerInsert && !flushHistory())
                return false;
        }
        // Three Results rows per learner, one per course, each with an empty third column, the
        // stream name Score.qadb that the sqlite3 and psql peers select on, and the archive bytes.
        QVariantList results;
        for (int c = 0; c < kCourses; ++c)
            results << user << QStringLiteral("course%1").arg(c) << QString() << QStringLiteral("Score.qadb") << archiveOf(l, c);
        if (SqlHr::Failed(db.ExecuteCommand(QStringLiteral("INSERT INTO Results VALUES (?, ?, ?, ?, ?), (?, ?, ?, ?, ?), (?, ?, ?, ?, ?)"),
                                            results)))
            return false;
    }
    // The final flush sends any rows short of a full 200; with 510,000 rows none are left. The
    // commit comes only after every insert has succeeded.
    return flushHistory() && !SqlHr::Failed(db.CommitTransaction());
}

// Seeds both SQL stores once: an SQLite file in a temporary folder and a database on the test
// PostgreSQL server. A store that cannot be made keeps an empty initialization string, which the
// benchmarks treat as a reason to skip.
struct SqlFixture
{
    QTemporaryDir dir;
    QString sqliteFile;
    QString sqlite;
    QString postgresDatabase;
    QString postgres;

    SqlFixture()
    {
        sqliteFile = dir.filePath(QStringLiteral("learners.db"));
        sqlite = QStringLiteral("Provider=SQLite;Data Source=") + sqliteFile;
        if (!seedSql(sqlite))
            sqlite.clear();
        // An empty database name counts as failure, and seeding is then not tried.
        postgresDatabase = TestPostgres::CreateDatabase();
        postgres = TestPostgres::InitializationString(postgresDatabase);
        if (postgresDatabase.isEmpty() || !seedSql(postgres))
            postgres.clear();
    }
};

SqlFixture& sqlFixture()
{
    static SqlFixture f;
    return f;
}

// Does the same per-learner work as LoadAllLearners through the SQL store. The store is pointed at
// each learner in turn, the history summary and course scores are fetched, and the statistics are
// added.
void loadFromSql(benchmark::State& state, const QString& init)
{
    Fixture& f = fixture();
    if (init.isEmpty()) {
        state.SkipWithError("the SQL store could not be made");
        return;
    }
    CUserDataSql store;
    if (!store.OpenDataSource(init)) {
        state.SkipWithError("the SQL store did not open");
        return;
    }
    for (auto _ : state) {
        CScoreTotals totals;
        int64_t time = 0;
        for (int l = 0; l < kLearners; ++l) {
            CUser user;
            user.m_strLoginName = QStringLiteral("learner%1").arg(l);
            store.SetUser(user);
            CUserResults results;
            store.LoadHistorySummary(results);
            store.CollectCourseScores(results.m_scores);
            time += results.GetTime();
            addStatistics(f, results, totals);
        }
        // The summed time must be 10,000 × 7,950 = 79,500,000, the visit times written into the
        // files.
        if (time != int64_t(kLearners) * ((30 + 129) * kVisits / 2))
            state.SkipWithError("the stored visit times are not the files' times");
        benchmark::DoNotOptimize(totals);
    }
    state.counters["learners"] = kLearners;
    // A fixed figure set here, not one counted from the store.
    state.counters["queries_per_learner"] = 2;
}

// An empty string from the fixture leads to a skip inside loadFromSql.
void LoadAllLearnersSQLite(benchmark::State& state)
{
    loadFromSql(state, sqlFixture().sqlite);
}
BENCHMARK(LoadAllLearnersSQLite)->Unit(benchmark::kMillisecond)->Iterations(3);

void LoadAllLearnersPostgreSQL(benchmark::State& state)
{
    loadFromSql(state, sqlFixture().postgres);
}
BENCHMARK(LoadAllLearnersPostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- Ziveraro over the same learners ---------------------------------------------

constexpr int kGroups = 20;

// Creates the parent folders and writes the text as UTF-8; any failure aborts.
void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        std::abort();
}

// The installation's configuration over the learner files (each user's
// path names the file) or over an SQL store; its three courses with a
// manifest of 17 pages and their question databases.
QString writeConfiguration(const QString& folder, const QString& connection)
{
    // The courses live under the learner fixture's folder, so this call builds that fixture first,
    // writing the learner files if they are not there yet.
    const QString root = fixture().dir.path();
    QString courses;
    QString registered;
    for (int c = 0; c < kCourses; ++c) {
        const QString course = QStringLiteral("%1/courses/course%2").arg(root).arg(c);
        courses += QStringLiteral("<Course Name=\"course%1\" Title=\"Course %1\" Location=\"%2/\"/>\n").arg(c).arg(course);
        registered += QStringLiteral("<RegCourse Name=\"course%1\"/>").arg(c);
        // The manifest and question database are written once and shared by the configurations of
        // all three stores.
        if (QFileInfo::exists(course + QStringLiteral("/imsmanifest.xml")))
            continue;
        QString items;
        // The pages page0..page16 match the 17 pages that the visits use.
        for (int p = 0; p < 17; ++p)
            items += QStringLiteral("<item identifier=\"page%1\" identifierref=\"R\"><title>P</title></item>").arg(p);
        writeText(course + QStringLiteral("/imsmanifest.xml"),
                  QStringLiteral("<manifest identifier=\"course%1\"><organizations default=\"O\"><organization "
                                 "identifier=\"O\"><title>T</title>%2</organization></organizations>"
                                 "<resources><resource identifier=\"R\" href=\"p.html\"/></resources></manifest>")
                      .arg(c)
                      .arg(items));
        writeText(course + QStringLiteral("/db.qadb"), databaseText(c));
    }
    QString groups;
    // Twenty groups, each registered for all three courses. Learner l belongs to group l mod 20,
    // so each group has 500 members; learner 1234, for example, is in G14.
    for (int g = 0; g < kGroups; ++g)
        groups += QStringLiteral("<Group Name=\"G%1\"><RegCourses>%2</RegCourses></Group>\n").arg(g).arg(registered);
    QString users;
    for (int l = 0; l < kLearners; ++l)
        users += QStringLiteral("<User LoginName=\"learner%1\" FirstName=\"F%1\" LastName=\"L%1\" MemberOf=\"G%2\" "
                                "UserPath=\"%3/learner%1.dat\"/>\n")
                     .arg(l)
                     .arg(l % kGroups)
                     .arg(root);
    // The connection string is escaped because it becomes element text in XML. With no connection
    // there is no Connections element, and the database attribute below is 0.
    const QString sql = connection.isEmpty() ? QString()
                                             : QStringLiteral("<Connections Selected=\"Main\"><Connection Name=\"Main\" "
                                                              "UserData=\"1\">%1</Connection></Connections>\n")
                                                   .arg(connection.toHtmlEscaped());
    const QString path = folder + QStringLiteral("/Tessaly.config");
    // After %1 and %2 are filled, the four-argument arg fills %3 to %6 in order with the
    // connections, users, groups and courses.
    writeText(path, QStringLiteral("<Config Version=\"101\" UserPath=\"%1/\" database=\"%2\">\n%3<Users>%4</Users>\n"
                                   "<Groups>%5</Groups>\n<Courses>%6</Courses>\n</Config>\n")
                        .arg(root)
                        .arg(connection.isEmpty() ? 0 : 1)
                        .arg(sql, users, groups, courses));
    return path;
}

enum Store { Files, SQLite, PostgreSQL };

// Writes each store's configuration on first request into its own folder, named 0, 1 or 2, and
// caches the path. An SQL store without a connection gives an empty path, which the callers skip
// on.
QString configurationOf(Store store)
{
    static QTemporaryDir dir;
    static QString paths[3];
    if (paths[store].isEmpty()) {
        QString connection;
        if (store == SQLite)
            connection = sqlFixture().sqlite;
        else if (store == PostgreSQL)
            connection = sqlFixture().postgres;
        if (store != Files && connection.isEmpty())
            return {};
        const QString folder = dir.filePath(QString::number(int(store)));
        paths[store] = writeConfiguration(folder, connection);
    }
    return paths[store];
}

// Seconds of the peer's last run, per store, for the ratios.
double g_peerSeconds[3] = {0, 0, 0};

// Runs the program with its output thrown away; false when it fails.
bool runPeer(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {})
{
    // An empty environment leaves the child with this process's environment. Output goes to the
    // null device, so the peer writes its rows without them being collected. There is no timeout.
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Times the peer reading the same data: cat over all 10,000 learner files, sqlite3 running the two
// selects on the SQLite file, or psql against the test server. The mean per run is kept in
// g_peerSeconds for ReadAll's ratio.
void Peer(benchmark::State& state, Store store)
{
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
    const QString historyQuery = QStringLiteral("SELECT * FROM History");
    // Results rows are selected by the stream name that seedSql wrote.
    const QString resultsQuery = QStringLiteral("SELECT * FROM Results WHERE StreamID = 'Score.qadb'");
    if (store == Files) {
        program = QStandardPaths::findExecutable(QStringLiteral("cat"));
        arguments = fixture().files;
    } else if (store == SQLite) {
        program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (sqlFixture().sqlite.isEmpty()) {
            state.SkipWithError("the SQLite store could not be made");
            return;
        }
        arguments = {sqlFixture().sqliteFile, historyQuery + u';', resultsQuery + u';'};
    } else {
        // The psql among the test server's tools comes first, with the one on PATH as the
        // fallback.
        program = TestPostgres::ToolPath(QStringLiteral("psql"));
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(QStringLiteral("psql"));
        const TestPostgres::Server* server = TestPostgres::Shared();
        if (sqlFixture().postgres.isEmpty() || !server) {
            state.SkipWithError("the PostgreSQL store could not be made");
            return;
        }
        environment = QProcessEnvironment::systemEnvironment();
        // The password goes through PGPASSWORD so psql does not prompt, and -X below keeps any
        // psql startup file out of the run.
        environment.insert(QStringLiteral("PGPASSWORD"), server->password);
        // Unaligned rows without headings: the client reads the rows and
        // writes them as plainly as it can.
        arguments = {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                     QStringLiteral("-h"), server->host, QStringLiteral("-p"),
                     QString::number(server->port), QStringLiteral("-U"), server->user, QStringLiteral("-d"),
                     sqlFixture().postgresDatabase, QStringLiteral("-c"), historyQuery, QStringLiteral("-c"), resultsQuery};
    }
    if (program.isEmpty()) {
        state.SkipWithError("the peer is not installed (cat, sqlite3 or psql)");
        return;
    }
    QElapsedTimer clock;
    double seconds = 0;
    for (auto _ : state) {
        clock.start();
        if (!runPeer(program, arguments, environment)) {
            state.SkipWithError("the peer failed");
            return;
        }
        seconds += clock.nsecsElapsed() / 1e9;
    }
    // A skipped or filtered-out peer leaves its slot at 0, and ReadAll then omits x_peer. The
    // peers are registered before ReadAll, so they run first in the default order.
    g_peerSeconds[store] = seconds / double(state.iterations());
}
BENCHMARK_CAPTURE(Peer, cat, Files)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Peer, sqlite3, SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Peer, psql, PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first list: the configuration opened and the groups table built, no
// learner read yet.
void FirstList(benchmark::State& state, Store store)
{
    // The configuration is written outside the timed loop, so only opening it and building the
    // table are measured.
    const QString config = configurationOf(store);
    if (config.isEmpty()) {
        state.SkipWithError("the store could not be made");
        return;
    }
    for (auto _ : state) {
        CReporterData data;
        if (!data.OpenConfiguration(config)) {
            state.SkipWithError("the configuration does not open");
            return;
        }
        CResultTableBuilder builder(data);
        // The root table lists the groups, so 20 rows are expected.
        const ResultTable table = builder.Build(ContentItem::Root, nullptr, nullptr);
        if (table.rows.size() != size_t(kGroups))
            state.SkipWithError("wrong number of groups");
        benchmark::DoNotOptimize(table.rows.data());
    }
}
BENCHMARK_CAPTURE(FirstList, files, Files)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(FirstList, sqlite, SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(FirstList, postgresql, PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);

// The CPU time of the whole process, every thread included, from the POSIX process clock.
double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The whole read as Ziveraro runs it after the first list: the loader on
// its threads, every summary taken into the installation's data.
void ReadAll(benchmark::State& state, Store store)
{
    // The configuration is opened once, and each iteration below hands the same data every learner
    // again.
    const QString config = configurationOf(store);
    CReporterData data;
    if (config.isEmpty() || !data.OpenConfiguration(config)) {
        state.SkipWithError("the store could not be made");
        return;
    }
    LearnerStore where;
    if (!data.GetLearnerStore(where)) {
        state.SkipWithError("the store did not open");
        return;
    }
    double seconds = 0;
    double cpuSeconds = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        const double cpuStart = processCpuSeconds();
        // The program lists the jobs when the read starts, as part of it.
        const std::vector<LearnerJob> jobs = data.LearnerJobs();
        // The indices 0 … n-1 ask the loader for every job.
        std::vector<int> all(jobs.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        CLearnerLoader loader(where, jobs);
        loader.Start(all);
        size_t taken = 0;
        // Taken every few milliseconds, as the program's timer takes them.
        while (loader.IsBusy()) {
            for (LearnerSummary& summary : loader.TakeRead()) {
                data.AcceptLearner(std::move(summary));
                ++taken;
            }
            QThread::msleep(5);
        }
        loader.Wait();
        seconds += clock.nsecsElapsed() / 1e9;
        cpuSeconds += processCpuSeconds() - cpuStart;
        // The loader must end in Done with every job's summary taken; otherwise the run is
        // flagged.
        if (loader.GetState() != CLearnerLoader::State::Done || taken != jobs.size())
            state.SkipWithError("not every learner was read");
    }
    const CUserResults& first = data.GetUserResults(QStringLiteral("learner1"));
    // Learner 1's history must sum to 7,950 and hold scores for all three courses, the values that
    // the fixture wrote.
    if (first.GetTime() != (30 + 129) * kVisits / 2 || first.m_scores.size() != size_t(kCourses))
        state.SkipWithError("the summaries are not the stored ones");
    state.counters["learners"] = kLearners;
    // The CPU time of every thread: what a busy machine's load does not change.
    state.counters["cpu_s"] = cpuSeconds / double(state.iterations());
    // x_peer divides the mean wall time by the peer's mean, so 2.4 s against cat's 0.6 s gives
    // 4.0.
    if (g_peerSeconds[store] > 0)
        state.counters["x_peer"] = seconds / double(state.iterations()) / g_peerSeconds[store];
}
// Real time is used because the loader's threads do the work while this thread mostly sleeps.
BENCHMARK_CAPTURE(ReadAll, files, Files)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(ReadAll, sqlite, SQLite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(ReadAll, postgresql, PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The registry of the benchmark's own, as the tests keep theirs.
    QTemporaryDir registry;
    // The variable is set before the application is made, so every use in this process sees the
    // temporary registry.
    qputenv("TESSALY_REGISTRY_DIR", registry.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The test framework's shared PostgreSQL server is stopped after every benchmark has run,
    // since the SQL fixture and the psql peer use it until then.
    TestPostgres::StopShared();
    return 0;
}
