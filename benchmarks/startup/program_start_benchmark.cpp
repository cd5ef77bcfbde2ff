// From the start of a program to its shown frame ("ready" on standard output,
// printed once the event loop runs): Duzedorivu on a database of 10,000
// questions against xmllint reading it plus a bare Qt window, and each
// program with a main frame on no document (Guidescope on a small help
// package) against the bare window. Every
// run starts on a fresh registry with this checkout's templates recorded.

#include "benchmarks/qaformat/repeated_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// The programs of this build, or of the folder TESSALY_START_BIN_DIR names
// (another build's programs, to compare two builds under the same load).
const QString kBin = qEnvironmentVariableIsEmpty("TESSALY_START_BIN_DIR") ? QStringLiteral(TESSALY_BIN_DIR)
                                                                         : qEnvironmentVariable("TESSALY_START_BIN_DIR");

QProcessEnvironment freshEnvironment(const QString& registry)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESSALY_REGISTRY_DIR"), registry);
    env.insert(QStringLiteral("TESSALY_COMMAND_INPUT"), QStringLiteral("1"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Seconds from the start to "ready"; negative when it never came.
double secondsToReady(const QString& program, const QStringList& arguments)
{
    QTemporaryDir registry;
    QProcess record;
    record.setProcessEnvironment(freshEnvironment(registry.path()));
    record.start(kBin + QStringLiteral("/TessalyRegisterTemplates"),
                 {QStringLiteral(TESSALY_SOURCE_DIR "/templates")});
    record.waitForFinished(30000);

    QProcess process;
    process.setProcessEnvironment(freshEnvironment(registry.path()));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    double seconds = -1;
    QByteArray out;
    while (process.waitForReadyRead(60000)) {
        out += process.readAllStandardOutput();
        if (out.startsWith("ready") || out.contains("\nready")) {
            seconds = timer.nsecsElapsed() / 1e9;
            break;
        }
    }
    process.kill();
    process.waitForFinished(10000);
    return seconds;
}

double secondsToRun(const QString& program, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return timer.nsecsElapsed() / 1e9;
}

struct LargeDatabase
{
    QTemporaryDir dir;
    QString path;
    explicit LargeDatabase(int questions)
    {
        path = dir.filePath(QStringLiteral("large.qadb"));
        const QString fixtures = QStringLiteral(TESSALY_SOURCE_DIR "/tests/data/duzedorivu");
        WriteRepeatedDatabase(fixtures + QStringLiteral("/geography.qadb"), QStringLiteral("//item[@type]"),
                              QStringLiteral("200"), questions, path);
        // The style sheets the preview's templates look for beside the database.
        QDir(dir.path()).mkpath(QStringLiteral("css"));
        const QDir css(fixtures + QStringLiteral("/css"));
        for (const QString& name : css.entryList(QDir::Files))
            QFile::copy(css.filePath(name), dir.filePath(QStringLiteral("css/") + name));
    }
};

// Means over the iterations, and their ratio.
void report(benchmark::State& state, double ours, double peer)
{
    const double runs = double(state.iterations());
    state.counters["ours_s"] = ours / runs;
    state.counters["peer_s"] = peer / runs;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}

// The argument is the number of questions: the time to "ready" should grow
// in step with it (a path that grows faster is a fault), while the ratio to
// xmllint plus the bare window stays.
void BM_DuzedorivuLargeDatabase(benchmark::State& state)
{
    static std::map<int64_t, std::unique_ptr<LargeDatabase>> databases;
    std::unique_ptr<LargeDatabase>& made = databases[state.range(0)];
    if (!made)
        made = std::make_unique<LargeDatabase>(int(state.range(0)));
    const LargeDatabase& database = *made;
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        state.SkipWithError("xmllint is not installed: no peer to compare with");
        return;
    }
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const double run = secondsToReady(kBin + QStringLiteral("/Duzedorivu"),
                                          {QStringLiteral("/lang"), QStringLiteral("1033"), database.path});
        ours += run;
        peer += secondsToRun(xmllint, {QStringLiteral("--noout"), database.path})
                + secondsToReady(kBin + QStringLiteral("/bare_window"), {});
        state.SetIterationTime(run);
    }
    report(state, ours, peer);
    // Above what the bare window and xmllint take; even per question when linear.
    state.counters["extra_us_per_question"]
        = (ours - peer) / double(state.iterations()) / double(state.range(0)) * 1e6;
}
BENCHMARK(BM_DuzedorivuLargeDatabase)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

// A program on no document, or on a small one (Guidescope needs its help
// package), from the fixtures.
void BM_ProgramWithoutDocument(benchmark::State& state, const char* program, const char* document)
{
    QStringList arguments{QStringLiteral("/lang"), QStringLiteral("1033")};
    if (*document)
        arguments.append(QStringLiteral(TESSALY_SOURCE_DIR "/tests/data/") + QString::fromLatin1(document));
    double ours = 0, peer = 0;
    for (auto _ : state) {
        const double run = secondsToReady(kBin + u'/' + QString::fromLatin1(program), arguments);
        ours += run;
        peer += secondsToReady(kBin + QStringLiteral("/bare_window"), {});
        state.SetIterationTime(run);
    }
    report(state, ours, peer);
}
BENCHMARK_CAPTURE(BM_ProgramWithoutDocument, Duzedorivu, "Duzedorivu", "")->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramWithoutDocument, Quizmint, "Quizmint", "")->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramWithoutDocument, Ziveraro, "Ziveraro", "")->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramWithoutDocument, Classwarden, "Classwarden", "")->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramWithoutDocument, Guidescope, "Guidescope", "guidescope/Help.kvhlp")->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
