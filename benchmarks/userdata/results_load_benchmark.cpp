// What Ziveraro does for every learner when it loads a configuration: open
// the learner's file read-only, sum the history, collect every course's
// scores, compute the statistics against the course's question database and
// add them to the totals. The setup writes 10,000 learner files of three
// courses with 40 results and 100 visits each, in a temporary folder, and
// the same learners into an SQLite file and a PostgreSQL database of the
// test server (one History row per course and page, one results row per
// course), which the SQL store reads learner by learner.
#include "framework/xml/xml_helpers.h"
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
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>
#include <memory>

namespace {

constexpr int kLearners = 10000;
constexpr int kCourses = 3;
constexpr int kQuestions = 40;
constexpr int kVisits = 100;
constexpr uint64_t kDay = 864000000000ull; // FILETIME units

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

void writeStream(const Storage& storage, const QString& name, const QByteArray& bytes)
{
    auto stream = storage.createStream(name, CreateMode::Replace);
    stream.value()->write(bytes);
}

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
        const Storage root = scratch.value()->root();
        const Storage user = root.createStorage(QStringLiteral("User"), CreateMode::Replace).value();
        std::vector<Storage> courses;
        for (int c = 0; c < kCourses; ++c)
            courses.push_back(root.createStorage(QStringLiteral("course%1").arg(c), CreateMode::Replace).value());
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
            const QString path = dir.filePath(QStringLiteral("learner%1.dat").arg(l));
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || !scratch.value()->saveCopyTo(out).ok())
                std::abort();
            files.append(path);
        }
    }
};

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
    CUserDataSql tables;
    if (!tables.OpenDataSource(init))
        return false;
    std::fprintf(stderr, "Writing %d learners to %s ...\n", kLearners,
                 tables.GetDriver() == CDatabaseSql::Driver::SQLite ? "SQLite" : "PostgreSQL");
    CDatabaseSql& db = tables;
    if (SqlHr::Failed(db.BeginTransaction()))
        return false;
    constexpr int kRowsPerInsert = 200;
    QVariantList history;
    int historyRows = 0;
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
        QVariantList results;
        for (int c = 0; c < kCourses; ++c)
            results << user << QStringLiteral("course%1").arg(c) << QString() << QStringLiteral("Score.qadb") << archiveOf(l, c);
        if (SqlHr::Failed(db.ExecuteCommand(QStringLiteral("INSERT INTO Results VALUES (?, ?, ?, ?, ?), (?, ?, ?, ?, ?), (?, ?, ?, ?, ?)"),
                                            results)))
            return false;
    }
    return flushHistory() && !SqlHr::Failed(db.CommitTransaction());
}

struct SqlFixture
{
    QTemporaryDir dir;
    QString sqlite;
    QString postgres;

    SqlFixture()
    {
        sqlite = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("learners.db"));
        if (!seedSql(sqlite))
            sqlite.clear();
        postgres = TestPostgres::InitializationString(TestPostgres::CreateDatabase());
        if (postgres.isEmpty() || !seedSql(postgres))
            postgres.clear();
    }
};

SqlFixture& sqlFixture()
{
    static SqlFixture f;
    return f;
}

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
        if (time != int64_t(kLearners) * ((30 + 129) * kVisits / 2))
            state.SkipWithError("the stored visit times are not the files' times");
        benchmark::DoNotOptimize(totals);
    }
    state.counters["learners"] = kLearners;
    state.counters["queries_per_learner"] = 2;
}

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TestPostgres::StopShared();
    return 0;
}
