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

const int kItems = qEnvironmentVariableIsSet("QTI_BENCH_ITEMS") ? qEnvironmentVariableIntValue("QTI_BENCH_ITEMS") : 10000;

// 10,000 questions made by repeating the questions of the export fixture
// (every exported type and a free-text question).
struct Fixture
{
    QTemporaryDir dir;
    CDatabaseQA database;
    CFormatterQA formatter;
    bool ready = false;

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("bench.qadb"));
        ready = !WriteRepeatedDatabase(QStringLiteral(TESSALY_SOURCE_DIR "/tests/data/qti/export.qadb"),
                                       QStringLiteral("//item[@type!='0']"), QStringLiteral("200"), kItems, path)
                     .isEmpty()
            && database.Load(path) && formatter.LoadFormatFile(QStringLiteral(TESSALY_SOURCE_DIR "/templates"));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ExportTenThousandQuestions(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("fixture database not built");
        return;
    }
    const QString target = f.dir.filePath(QStringLiteral("QTI.xml"));
    for (auto _ : state) {
        CQtiExport writer(f.database, f.formatter);
        if (!writer.Export(target)) {
            state.SkipWithError("export failed");
            return;
        }
        benchmark::DoNotOptimize(writer.GetQuestionCount());
    }
    state.counters["bytes"] = double(QFileInfo(target).size());
    // Kept for a look with a peer: QTI_BENCH_KEEP=<path>.
    if (qEnvironmentVariableIsSet("QTI_BENCH_KEEP"))
        QFile::copy(target, qEnvironmentVariable("QTI_BENCH_KEEP"));
}
BENCHMARK(BM_ExportTenThousandQuestions)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    SetErrorReporter(&silent);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
