/*
 * Measures exporting a large question database with CQtiExport. On its first use, fixture()
 * generates a database from the export fixture, loads it with the format templates, and then
 * writes and loads a byte-edited copy. In that copy, the feedback elements with idents qafb300 and
 * qafb500 are renamed with an "un" prefix, so lookups by those idents find nothing. Both databases
 * go through exportDatabase, which builds a new exporter in each iteration. The QTI_BENCH_ITEMS
 * environment variable can override the question count.
 */
#include "benchmarks/qaformat/repeated_database.h"
#include "duzedorivu/qti/qti_export.h"
#include "framework/core/error_reporter.h"
#include "framework/xml/xml_helpers.h"
#include "model/formatter/qa/formatter_qa.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// qEnvironmentVariableIntValue yields 0 for a value that is not a number. QTI_BENCH_ITEMS=abc
// therefore generates no idents, and the fixture ends up not ready.
const int kItems = qEnvironmentVariableIsSet("QTI_BENCH_ITEMS") ? qEnvironmentVariableIntValue("QTI_BENCH_ITEMS") : 10000;

// 10,000 questions made by repeating the questions of the export fixture
// (every exported type and a free-text question); the second database lacks
// the global feedback texts for right and wrong answers that every choice
// refers to, as a hand-made database may.
struct Fixture
{
    QTemporaryDir dir;
    CDatabaseQA database;
    CDatabaseQA withoutFeedback;
    CFormatterQA formatter;
    bool ready = false;

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("bench.qadb"));
        // Unlike the format benchmark, only items of type '0' are excluded here.
        ready = !WriteRepeatedDatabase(QStringLiteral(TESSALY_SOURCE_DIR "/tests/data/qti/export.qadb"),
                                       QStringLiteral("//item[@type!='0']"), QStringLiteral("200"), kItems, path)
                     .isEmpty()
            && database.Load(path) && formatter.LoadFormatFile(QStringLiteral(TESSALY_SOURCE_DIR "/templates"));
        // The early return leaves withoutFeedback unloaded; ready stays false, so both benchmarks
        // skip.
        if (!ready)
            return;
        QFile file(path);
        // If open fails, readAll returns nothing and ready stays false through the chain below.
        ready = file.open(QIODevice::ReadOnly);
        QByteArray text = file.readAll();
        file.close();
        // A plain byte replace on the saved text: `<feedback ident="qafb300"` becomes `<feedback
        // ident="unqafb300"`. Only that exact attribute spelling is matched.
        for (const char* ident : {"qafb300", "qafb500"})
            text.replace(QByteArray("<feedback ident=\"") + ident + '"', QByteArray("<feedback ident=\"un") + ident + '"');
        const QString stripped = dir.filePath(QStringLiteral("stripped.qadb"));
        QFile out(stripped);
        // A short write counts as a failure, just as a failed open does.
        ready = ready && out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
        out.close();
        ready = ready && withoutFeedback.Load(stripped);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// fixture() is called before the timing loop, so building the fixture on first use is not timed.
// The first failed export ends the benchmark.
void exportDatabase(benchmark::State& state, const CDatabaseQA& database)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("fixture database not built");
        return;
    }
    const QString target = f.dir.filePath(QStringLiteral("QTI.xml"));
    for (auto _ : state) {
        // A fresh exporter in each iteration, so no state carries over from the previous export.
        CQtiExport writer(database, f.formatter);
        if (!writer.Export(target)) {
            state.SkipWithError("export failed");
            return;
        }
        benchmark::DoNotOptimize(writer.GetQuestionCount());
    }
    // Reports the size of the file written by the last iteration.
    state.counters["bytes"] = double(QFileInfo(target).size());
    // Kept for a look with a peer: QTI_BENCH_KEEP=<path>.
    if (qEnvironmentVariableIsSet("QTI_BENCH_KEEP"))
        QFile::copy(target, qEnvironmentVariable("QTI_BENCH_KEEP"));
}

void BM_ExportTenThousandQuestions(benchmark::State& state)
{
    exportDatabase(state, fixture().database);
}
// Fixed at three iterations, since each one exports the whole database.
BENCHMARK(BM_ExportTenThousandQuestions)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportWithoutFeedbackTexts(benchmark::State& state)
{
    exportDatabase(state, fixture().withoutFeedback);
}
BENCHMARK(BM_ExportWithoutFeedbackTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

class Silent final : public IErrorReporter
{
public:
    void Report(const QString&) override {}
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Silent silent;
    // Reports are silenced for the whole run, including the building of the fixture inside the
    // first benchmark.
    SetErrorReporter(&silent);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
