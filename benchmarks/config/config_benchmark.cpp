// The settings back ends over a configuration of 10,000 users in 500 groups
// and 1,000 courses (each group registers 20 of them): reading users, groups
// and courses, and registering 1,000 new courses (SaveCourse and
// AddGroupCourse each, then Save). Argument: 0 the configuration file,
// 1 SQLite, 2 PostgreSQL (a throwaway server started by the program). Then
// one registration on configuration files of growing size.
#include "model/config/tessaly_config.h"
#include "model/config/tessaly_settings.h"
#include "model/config/tessaly_settings_sql.h"
#include "tests/framework/sql/postgres_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Sizes of the seeded data. The file text and the SQL seed both use them, so the three back ends
// hold the same users, groups and courses, and the benchmarks over them compare like with like.
constexpr int kUsers = 10000;
constexpr int kGroups = 500;
constexpr int kCourses = 1000;
constexpr int kCoursesPerGroup = 20;

// Zero-pads to four digits, so course(7) is "course0007". For indices below 10,000, names sort in
// index order.
QString course(int i) { return QStringLiteral("course%1").arg(i, 4, 10, QLatin1Char('0')); }
// Zero-pads to three digits, so group(12) is "group012". All 500 groups get names of equal length.
QString group(int i) { return QStringLiteral("group%1").arg(i, 3, 10, QLatin1Char('0')); }
// Index of the course that group g registers as its k-th. For g=3, k=2: (21 + 100) % 1000 = 121,
// so "course0121". Over k = 0..19 the term k*50 spans only 0..950, so one group's 20 registrations
// are always distinct courses.
int registered(int g, int k) { return (g * 7 + k * 50) % kCourses; }

// The Users, Courses and Groups lists are written only when database is "0". For the SQL kinds the
// text carries just the connection, and seedSql fills the tables instead.
QString configText(const QString& database, const QString& initialization)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config Version=\"101\" database=\"%1\">\n")
                       .arg(database);
    // The connection string is element text, so it is escaped. An & or < in a path or password
    // would otherwise break the XML.
    text += QStringLiteral("<Connections Selected=\"Db\"><Connection Name=\"Db\" UserData=\"0\">%1</Connection></Connections>\n")
                .arg(initialization.toHtmlEscaped());
    if (database == u"0") {
        text += QStringLiteral("<Courses>\n");
        for (int i = 0; i < kCourses; ++i)
            text += QStringLiteral("<Course Name=\"%1\" Title=\"Title %1\" Group=\"Label%2\" Location=\"/books/%1/\" Toolset=\"1\"/>\n")
                        .arg(course(i))
                        .arg(i % 10);
        text += QStringLiteral("</Courses>\n<Users>\n");
        for (int i = 0; i < kUsers; ++i)
            text += QStringLiteral("<User LoginName=\"user%1\" FirstName=\"F%1\" LastName=\"L%2\" MemberOf=\"%3\"/>\n")
                        .arg(i)
                        .arg((i * 7919) % kUsers)
                        .arg(group(i % kGroups));
        text += QStringLiteral("</Users>\n<Groups>\n");
        for (int g = 0; g < kGroups; ++g) {
            text += QStringLiteral("<Group Name=\"%1\" Description=\"Group %1\"><RegCourses>").arg(group(g));
            for (int k = 0; k < kCoursesPerGroup; ++k)
                text += QStringLiteral("<RegCourse Name=\"%1\"/>").arg(course(registered(g, k)));
            text += QStringLiteral("</RegCourses><RegTests/></Group>\n");
        }
        text += QStringLiteral("</Groups>\n");
    }
    return text + QStringLiteral("</Config>\n");
}

// Inserts the same courses, users, groups and registrations as configText, inside one transaction.
// Because every loop tests ok, the first failing command stops all later inserts.
bool seedSql(CDatabaseSql& db)
{
    bool ok = SqlHr::Ok == db.ExecuteCommand(QStringLiteral("BEGIN"));
    for (int i = 0; ok && i < kCourses; ++i)
        ok = SqlHr::Ok == db.ExecuteCommand(QStringLiteral("INSERT INTO Courses VALUES (?, ?, ?, ?, ?)"),
                                            {course(i), QStringLiteral("Title ") + course(i),
                                             QStringLiteral("Label%1").arg(i % 10), 1,
                                             QStringLiteral("/books/%1/").arg(course(i))});
    for (int i = 0; ok && i < kUsers; ++i)
        ok = SqlHr::Ok == db.ExecuteCommand(QStringLiteral("INSERT INTO Users VALUES (?, ?, ?, ?, ?, ?)"),
                                            {QStringLiteral("user%1").arg(i), QString(), group(i % kGroups),
                                             QStringLiteral("F%1").arg(i), QStringLiteral("L%1").arg((i * 7919) % kUsers),
                                             QString()});
    for (int g = 0; ok && g < kGroups; ++g) {
        // The three trailing columns of each group are fixed at 0.
        ok = SqlHr::Ok == db.ExecuteCommand(QStringLiteral("INSERT INTO Groups VALUES (?, ?, 0, 0, 0)"),
                                            {group(g), QStringLiteral("Group ") + group(g)});
        for (int k = 0; ok && k < kCoursesPerGroup; ++k)
            ok = SqlHr::Ok == db.ExecuteCommand(QStringLiteral("INSERT INTO GroupCourses VALUES (?, ?)"),
                                                {group(g), course(registered(g, k))});
    }
    // COMMIT is sent only when every insert succeeded. Otherwise the result is false and nothing
    // is committed.
    return ok && SqlHr::Ok == db.ExecuteCommand(QStringLiteral("COMMIT"));
}

// One seeded back end per kind for the whole run.
struct Seeded
{
    // Holds the configuration file and, for SQLite, the database file. It lives as long as the
    // Seeded object, which the static cache keeps until exit.
    QTemporaryDir dir;
    CTessalyConfig config;
    // Members are destroyed in reverse order of declaration, so the settings go before the
    // configuration that created them, and both go before the directory.
    std::unique_ptr<CTessalySettings> settings;
};

// Builds the back end of one kind on first use and caches it, so later benchmarks see whatever
// earlier ones wrote, including Register1000Courses' additions. kind must be 0..2, since it
// indexes the array unchecked. On failure nothing is cached and nullptr is returned, so the next
// call tries again.
CTessalySettings* seeded(int kind)
{
    static std::unique_ptr<Seeded> made[3];
    if (made[kind])
        return made[kind]->settings.get();
    auto s = std::make_unique<Seeded>();
    QString initialization;
    if (kind == 1)
        initialization = QStringLiteral("Provider=SQLite;Data Source=") + s->dir.filePath(QStringLiteral("lists.db"));
    else if (kind == 2)
        initialization = TestPostgres::InitializationString(TestPostgres::CreateDatabase());
    const QString path = s->dir.filePath(QStringLiteral("Tessaly.config"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(configText(kind == 0 ? QStringLiteral("0") : QStringLiteral("1"), initialization).toUtf8()) < 0)
        return nullptr;
    file.close();
    // CreateSettings' result is stored in s->settings, so a null result also counts as failure.
    if (!s->config.Load(path) || !(s->settings = s->config.CreateSettings()))
        return nullptr;
    // For database "1" the settings are taken to be the SQL class, and seeding goes through its
    // connection.
    if (kind != 0 && !seedSql(static_cast<CTessalySettingsSql*>(s->settings.get())->GetDatabase()))
        return nullptr;
    // Stored only after every step succeeded, so a half-built back end is never reused.
    made[kind] = std::move(s);
    return made[kind]->settings.get();
}

const char* kindName(int kind)
{
    static const char* names[] = {"file", "sqlite", "postgresql"};
    return names[kind];
}

// Declares settings in the calling benchmark and returns from it when seeding failed. The label is
// set first, so a skipped run still shows its back end. Seeding happens here, before the timed
// loop, on the first benchmark that uses a given kind.
#define SEEDED_OR_SKIP(state)                                                                                          \
    CTessalySettings* settings = seeded(int(state.range(0)));                                                         \
    state.SetLabel(kindName(int(state.range(0))));                                                                     \
    if (!settings) {                                                                                                   \
        state.SkipWithError("the back end could not be seeded");                                                      \
        return;                                                                                                        \
    }

void GetUsers(benchmark::State& state)
{
    SEEDED_OR_SKIP(state)
    for (auto _ : state) {
        CUserArray users;
        // The second argument is false here and true in GetUsersByLastName. That flag is the only
        // difference between the two benchmarks.
        settings->GetUsers(users, false);
        benchmark::DoNotOptimize(users.GetSize());
    }
}

void GetUsersByLastName(benchmark::State& state)
{
    SEEDED_OR_SKIP(state)
    for (auto _ : state) {
        CUserArray users;
        settings->GetUsers(users, true);
        benchmark::DoNotOptimize(users.GetSize());
    }
}

void GetGroups(benchmark::State& state)
{
    SEEDED_OR_SKIP(state)
    for (auto _ : state) {
        CUserGroupArray groups;
        settings->GetGroups(groups);
        benchmark::DoNotOptimize(groups.GetSize());
    }
}

void GetGroupCoursesOfAllGroups(benchmark::State& state)
{
    SEEDED_OR_SKIP(state)
    for (auto _ : state) {
        CCourseArray courses;
        // Called without a group name, it fetches the courses of all groups: 500 × 20 = 10,000
        // registrations.
        settings->GetGroupCourses(courses);
        benchmark::DoNotOptimize(courses.GetSize());
    }
}

void GetGroupCoursesOfOneGroup(benchmark::State& state)
{
    SEEDED_OR_SKIP(state)
    for (auto _ : state) {
        CCourseArray courses;
        // "group123", one of the seeded groups, with its 20 registered courses.
        settings->GetGroupCourses(courses, group(123));
        benchmark::DoNotOptimize(courses.GetSize());
    }
}

void Register1000Courses(benchmark::State& state)
{
    SEEDED_OR_SKIP(state)
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 1000; ++i) {
            const QString name = QStringLiteral("new%1_%2").arg(round).arg(i);
            settings->SaveCourse(name, QStringLiteral("New"), QStringLiteral("Fresh"), 2, QStringLiteral("/new/"));
            // i % kGroups spreads each round over all 500 groups, two courses each.
            settings->AddGroupCourse(name, group(i % kGroups));
        }
        // One Save per 1,000 registrations, inside the timed loop.
        settings->Save();
    }
}

// One registration (SaveCourse and AddGroupCourse) on the configuration file
// holding the argument's number of courses: the cost of a call must not grow
// with the entries already there.
void RegisterOneCourseAmong(benchmark::State& state)
{
    const int existing = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tessaly.config"));
    // Only courses and groups are written, with database "0" and no connection. Registration then
    // works on this file alone.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config Version=\"101\" database=\"0\">\n<Courses>\n");
    for (int i = 0; i < existing; ++i)
        text += QStringLiteral("<Course Name=\"c%1\" Title=\"T\" Location=\"/c/\" Toolset=\"1\"/>\n").arg(i, 6, 10, QLatin1Char('0'));
    text += QStringLiteral("</Courses>\n<Groups>\n");
    for (int g = 0; g < kGroups; ++g)
        text += QStringLiteral("<Group Name=\"%1\"><RegCourses/><RegTests/></Group>\n").arg(group(g));
    text += QStringLiteral("</Groups>\n</Config>\n");
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    file.close();
    CTessalyConfig config;
    std::unique_ptr<CTessalySettings> settings;
    // The configuration and its settings live until the benchmark returns.
    if (!written || !config.Load(path) || !(settings = config.CreateSettings())) {
        state.SkipWithError("the configuration could not be made");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // Names spread over the whole list, so that each finds its place among the others.
        const QString name = QStringLiteral("c%1x%2").arg((i * 7919) % std::max(existing, 1), 6, 10, QLatin1Char('0')).arg(i);
        settings->SaveCourse(name, QStringLiteral("New"), QString(), 2, QStringLiteral("/new/"));
        settings->AddGroupCourse(name, group(i % kGroups));
        ++i;
    }
    state.SetLabel("file");
}

} // namespace

// DenseRange(0, 2) runs each benchmark with argument 0 (file), 1 (SQLite) and 2 (PostgreSQL).
BENCHMARK(GetUsers)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(GetUsersByLastName)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(GetGroups)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(GetGroupCoursesOfAllGroups)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(GetGroupCoursesOfOneGroup)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// Registered after the reading benchmarks, which in the default order run first and see only the
// seeded data. Two iterations add 2,000 courses to each back end.
BENCHMARK(Register1000Courses)->DenseRange(0, 2)->Iterations(2)->Unit(benchmark::kMillisecond);
// Files of 1,000, 10,000 and 50,000 courses, to show whether one registration grows with them.
BENCHMARK(RegisterOneCourseAmong)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Stops the shared PostgreSQL server after all benchmarks have run.
    TestPostgres::StopShared();
    return 0;
}
