/*
 * Measures how fast a question database is formatted to HTML. On its first use, fixture() writes a
 * temporary database of kItems questions, made by repeating fixture items under new idents, then
 * loads it together with the format templates. One benchmark formats each item on its own; the
 * other writes a single test page holding every item to a file. main builds the fixture before any
 * benchmark runs, so building it is never timed, and it stops with an error when any step failed.
 */
#include "benchmarks/qaformat/repeated_database.h"
#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "framework/xml/xml_helpers.h"
#include "model/formatter/qa/formatter_qa.h"
#include "model/questions/database_qa.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Number of generated questions; it is also the numerator of the items/s counter, which assumes
// idents holds exactly this many entries.
constexpr int kItems = 10000;

// Discards every report, so report text does not mix with the benchmark output.
class Silent final : public IErrorReporter
{
public:
    void Report(const QString&) override {}
};

// 10,000 questions made by repeating the question items of the test fixture
// (every question type) under new idents.
struct Fixture
{
    QTemporaryDir dir;
    CDatabaseQA database;
    QStringList idents;
    CFormatterQA formatter;
    bool ready = false;

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("bench.qadb"));
        // The query skips items whose type attribute is '0' or '7', and the version string goes
        // unchanged into the root element; an empty list means generation or writing failed.
        idents = WriteRepeatedDatabase(QStringLiteral(TESSALY_SOURCE_DIR "/tests/data/questions/all_types.qadb"),
                                       QStringLiteral("//item[@type!='0' and @type!='7']"), QStringLiteral("0x65"),
                                       kItems, path);
        // The && chain short-circuits: nothing is loaded after a failed step, and ready is true
        // only when all three steps succeed.
        ready = !idents.isEmpty() && database.Load(path)
            && formatter.LoadFormatFile(QStringLiteral(TESSALY_SOURCE_DIR "/templates"));
    }
};

Fixture& fixture()
{
    // Function-local static: built on the first call and destroyed at exit, and the temporary
    // directory and its files are removed with it.
    static Fixture f;
    return f;
}

// Every item formatted as the Duzedorivu preview and the Editor's insertion do.
void BM_PreviewEveryItem(benchmark::State& state)
{
    Fixture& f = fixture();
    // Summing the sizes and passing the total to DoNotOptimize keeps the formatted strings
    // observably used.
    qsizetype bytes = 0;
    for (auto _ : state) {
        for (const QString& ident : f.idents)
            bytes += f.formatter.FormatItem(f.database, ident).size();
    }
    // An iteration-invariant rate is multiplied by the iteration count and divided by the elapsed
    // time, which gives formatted items per second.
    state.counters["items/s"] = benchmark::Counter(double(kItems), benchmark::Counter::kIsIterationInvariantRate);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_PreviewEveryItem)->Unit(benchmark::kMillisecond);

// One test page holding all 10,000 questions, saved as UTF-8.
void BM_TestPageOfEveryItem(benchmark::State& state)
{
    Fixture& f = fixture();
    // The test source is built once, outside the loop, so only formatting and writing the file are
    // timed.
    const QString source = f.database.GetTestSource(false);
    const QString page = f.dir.filePath(QStringLiteral("test.html"));
    // Each iteration overwrites the same page file.
    for (auto _ : state)
        benchmark::DoNotOptimize(f.formatter.FormatToFile(source, page));
}
BENCHMARK(BM_TestPageOfEveryItem)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Silent silent;
    // Installed before the fixture is built, so user messages raised while loading are swallowed.
    SetUserMessageReporter(&silent);
    if (!fixture().ready) {
        std::fprintf(stderr, "the generated database or the format file could not be loaded\n");
        return 1;
    }
    // Installed only after the ready check, so errors raised while building the fixture do not go
    // through Silent.
    SetErrorReporter(&silent);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both reporters are reset before silent goes out of scope, so neither keeps pointing at it.
    SetErrorReporter(nullptr);
    SetUserMessageReporter(nullptr);
    return 0;
}
