// Loading an installation of 1,000 learners (one compound file each, with
// visits and scores in 10 courses) and building the members table of one
// group of 50, as Ziveraro does when the configuration opens and when the
// user clicks a group's users heading.
#include "model/config/config_path.h"
#include "reporter/core/reporter_data.h"
#include "reporter/core/result_table.h"
#include "tests/userdata/user_data_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace UserDataTest;

namespace {

// 20 groups of 50 users give 1,000 users, each registered in all 10 courses.
constexpr int kGroups = 20;
constexpr int kUsersPerGroup = 50;
constexpr int kCourses = 10;
constexpr int kPages = 20;
constexpr int kQuestions = 10;

// Creates the parent folders first. Any failed write aborts the process instead of leaving a
// partial installation.
void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        std::abort();
}

struct Installation
{
    QTemporaryDir dir;
    QString config;

    Installation()
    {
        const QString root = dir.path();
        QString users;
        QString groups;
        QString courses;
        // Each course gets a manifest of kPages items that all refer to one resource, and a
        // question database of kQuestions items worth 2 each.
        for (int c = 0; c < kCourses; ++c) {
            const QString name = QStringLiteral("C%1").arg(c);
            courses += QStringLiteral("<Course Name=\"%1\" Title=\"Course %1\" Location=\"%2/courses/%1/\"/>\n")
                           .arg(name, root);
            QString items;
            for (int p = 0; p < kPages; ++p)
                items += QStringLiteral("<item identifier=\"p%1\" identifierref=\"R\"><title>P</title></item>").arg(p);
            writeText(root + QStringLiteral("/courses/%1/imsmanifest.xml").arg(name),
                      QStringLiteral("<manifest identifier=\"%1\"><organizations default=\"O\"><organization "
                                     "identifier=\"O\"><title>T</title>%2</organization></organizations>"
                                     "<resources><resource identifier=\"R\" href=\"p.html\"/></resources></manifest>")
                          .arg(name, items));
            QString questions;
            for (int q = 0; q < kQuestions; ++q)
                questions += QStringLiteral("<item title=\"Q%1\" ident=\"q%1\" type=\"1\" score=\"2\"/>").arg(q);
            writeText(root + QStringLiteral("/courses/%1/c.qadb").arg(name),
                      QStringLiteral("<questestinterop title=\"%1\">%2</questestinterop>").arg(name, questions));
        }
        QString registered;
        for (int c = 0; c < kCourses; ++c)
            registered += QStringLiteral("<RegCourse Name=\"C%1\"/>").arg(c);
        for (int g = 0; g < kGroups; ++g) {
            // Every group registers every course.
            groups += QStringLiteral("<Group Name=\"G%1\"><RegCourses>%2</RegCourses></Group>\n").arg(g).arg(registered);
            for (int u = 0; u < kUsersPerGroup; ++u) {
                // For example, user 17 of group 3 is u3_17, with its file at
                // users/u3_17/u3_17.dat.
                const QString login = QStringLiteral("u%1_%2").arg(g).arg(u);
                users += QStringLiteral("<User LoginName=\"%1\" FirstName=\"F%1\" LastName=\"L%1\" MemberOf=\"G%2\"/>\n")
                             .arg(login)
                             .arg(g);
                // The seed is the user's index within its group, so users with the same index in
                // different groups get identical data.
                writeUser(root + QStringLiteral("/users/%1/%1.dat").arg(login), u);
            }
        }
        config = root + QStringLiteral("/Tessaly.config");
        writeText(config, QStringLiteral("<Config Version=\"101\" UserPath=\"%1/users/\" database=\"0\">\n<Users>%2</Users>\n"
                                         "<Groups>%3</Groups>\n<Courses>%4</Courses>\n</Config>\n")
                              .arg(root, users, groups, courses));
        // Registering the configuration happens here, on the first call to installation(). That is
        // after main has redirected the registry.
        if (!WriteConfigFileRegistration(config))
            std::abort();
    }

    static void writeUser(const QString& path, int seed)
    {
        QDir().mkpath(QFileInfo(path).path());
        auto file = CompoundFile::create(path);
        if (!file.ok())
            std::abort();
        const Storage root = file.value()->root();
        QByteArray history;
        // Each visit spans 300000000 units of the value from fileTime, and the next one starts
        // 400000000 later, so visits never overlap.
        uint64_t start = fileTime("2026-03-02T09:00:00");
        for (int c = 0; c < kCourses; ++c) {
            // The number of visited pages is (seed + c) % 20; for example, seed 3 in course 4
            // gives 7 visits, and seed 16 in course 4 gives none.
            for (int p = 0; p < (seed + c) % kPages; ++p) {
                history += historyRecord(QStringLiteral("C%1").arg(c), QStringLiteral("p%1").arg(p), start,
                                         start + 300000000ull);
                start += 400000000ull;
            }
            // A score stream is written only when seed + c is even, which is every other course
            // for each user. It holds (seed + c) % 10 results; for example, seed 4 in course 2
            // gives 6.
            if ((seed + c) % 2 == 0) {
                QList<Result> results;
                for (int q = 0; q < (seed + c) % kQuestions; ++q)
                    results.append({QStringLiteral("q%1").arg(q), q % 3, 1 + q % 2});
                putStream(root, QStringLiteral("C%1/ ScoreDbg5").arg(c), scoreArchive(QStringLiteral("c.qadb"), results));
            }
        }
        putStream(root, QStringLiteral("User/History2"), history);
        // A failed close also aborts, as the file may be incomplete.
        if (!file.value()->close().ok())
            std::abort();
    }
};

Installation& installation()
{
    static Installation instance;
    return instance;
}

void BM_LoadInstallation(benchmark::State& state)
{
    Installation& inst = installation();
    for (auto _ : state) {
        // A new object in each iteration, so every iteration times a full load of the
        // configuration.
        CReporterData data;
        if (!data.LoadConfiguration(inst.config))
            state.SkipWithError("the installation does not load");
        benchmark::DoNotOptimize(data.Users().GetSize());
    }
}
BENCHMARK(BM_LoadInstallation)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildMembersTable(benchmark::State& state)
{
    CReporterData data;
    if (!data.LoadConfiguration(installation().config)) {
        state.SkipWithError("the installation does not load");
        return;
    }
    // Group G7, whose members are u7_0 through u7_49.
    CUserGroup* group = data.FindGroup(QStringLiteral("G7"));
    for (auto _ : state) {
        CResultTableBuilder builder(data);
        const ResultTable table = builder.Build(ContentItem::UsersHeading, group, nullptr);
        // Each build must yield one row per member of the group.
        if (table.rows.size() != size_t(kUsersPerGroup))
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table.rows.data());
    }
}
// Microseconds, because one group's table is far cheaper than loading the installation.
BENCHMARK(BM_BuildMembersTable)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The registry of the benchmark's own, as the tests keep theirs.
    QTemporaryDir registry;
    // Set before the application starts and before installation() registers the configuration. The
    // temporary registry lives until main returns and is removed then.
    qputenv("TESSALY_REGISTRY_DIR", registry.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
