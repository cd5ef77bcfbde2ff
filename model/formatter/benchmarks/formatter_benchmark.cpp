// Formats a generated source of 10,000 question topics, as the question
// formatter would write them, with the format below.

#include "framework/core/error_reporter.h"
#include "framework/core/mem_stream.h"
#include "model/formatter/auto_doc.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The format file text; Setup writes it to a temporary directory so LoadFormatFile can read it
// like any format file.
const char kFormat[] = R"([file]
.tag=file,all
.pre=<html><body>
.post=</body></html>
[topic]
.tag=qa,all,2,1,$1
.context=Q$2
.pre=<div class="q" id="$!c"><h2>$!n</h2>
.post=</div>
[paragraph]
.tag=qaText,all,1,2,1
.format=<p>$1</p>
.tag=qaAnswer,all,2,3
.pre=<ol>
.post=</ol>
.formatif=fieldcontains(2,"1")
<li class="right">$1</li>
.format=<li>$1</li>
.tag=qaHint,all,1,2
.if=field(1)
.format=<p class="hint">$1 <b $(Hint)></p>
[text]
.tag=b,all,1
.format=<b>$1</b>
[constant]
.output=all
.define=Hint,Hint
[token]
.output=all,html
.token=<,&lt;
.token=>,&gt;
.token=&,&amp;
.token=^p,<br>
.highcharmask=&#%d;
)";

// Each topic has one "@qa" tag with non-ASCII text, a two-line "@qaText", three "@qaAnswer" tags
// with escaped characters and one "@qaHint", all after a single "@doc".
QString generatedSource(int topics)
{
    QString source = u"@doc\n"_s;
    for (int i = 0; i < topics; ++i) {
        source += u"@qa Question %1 \u00fcber Br\u00fccken|%1\n"_s.arg(i);
        source += u"@qaText Which of these is true for item %1?\n  A second line & more <b text>.\n"_s.arg(i);
        source += u"@qaAnswer The first answer|1\n@qaAnswer The second \\<answer\\>|0\n@qaAnswer Third|0\n"_s;
        source += u"@qaHint Think of \\$%1.\n"_s.arg(i);
    }
    return source;
}

// Dropping every report keeps error output out of the timings.
class Discard final : public IErrorReporter
{
public:
    void Report(const QString&) override {}
};

struct Setup
{
    // The format file and the source are made once; every benchmark only loads and parses them.
    Setup()
    {
        SetErrorReporter(&discard);
        QFile f(dir.filePath(u"bench.fmt"_s));
        f.open(QIODevice::WriteOnly);
        f.write(kFormat);
        f.close();
        source = generatedSource(10'000);
    }
    bool load(CAutoDoc& doc) const { return doc.LoadFormatFile(dir.path(), u"bench.fmt"_s); }

    Discard discard;
    QTemporaryDir dir;
    QString source;
};

const Setup& setup()
{
    // A function-local static is built on first use and shared by all benchmarks, so the temporary
    // directory and its file last until the program ends.
    static const Setup s;
    return s;
}

void BM_Parse10000Topics(benchmark::State& state)
{
    CAutoDoc doc;
    // A format that fails to load marks the benchmark as failed instead of timing an empty parse.
    if (!setup().load(doc))
        state.SkipWithError("format not loaded");
    for (auto _ : state) {
        // ParseString clears the log first, so each iteration parses into an empty log and the
        // topic count does not grow.
        doc.ParseString(setup().source);
        doc.Log().BuildIndex(false);
        benchmark::DoNotOptimize(doc.Log().OutputTable().size());
    }
    state.counters["topics"] = static_cast<double>(doc.Log().OutputTable().size());
}
BENCHMARK(BM_Parse10000Topics)->Unit(benchmark::kMillisecond);

void BM_Write10000Topics(benchmark::State& state)
{
    CAutoDoc doc;
    if (!setup().load(doc))
        state.SkipWithError("format not loaded");
    // Parsing and indexing happen once before the loop, so only writing the output is timed.
    doc.ParseString(setup().source);
    doc.Log().BuildIndex(false);
    qsizetype length = 0;
    for (auto _ : state) {
        // A new stream each iteration includes the stream's growth in the timing.
        CMemStream stream;
        doc.WriteOutputFiles(stream);
        length = stream.Length();
        benchmark::DoNotOptimize(length);
    }
    state.counters["chars"] = static_cast<double>(length);
}
BENCHMARK(BM_Write10000Topics)->Unit(benchmark::kMillisecond);

// The same topics, each into a rewound stream (as the question preview
// formats one question at a time): the engine's own cost without the
// stream's growth.
void BM_WriteEachTopic10000(benchmark::State& state)
{
    CAutoDoc doc;
    if (!setup().load(doc))
        state.SkipWithError("format not loaded");
    doc.ParseString(setup().source);
    doc.Log().BuildIndex(false);
    const auto count = static_cast<qsizetype>(doc.Log().OutputTable().size());
    qsizetype total = 0;
    for (auto _ : state) {
        CMemStream stream;
        total = 0;
        for (qsizetype i = 0; i < count; ++i) {
            doc.FormatToStream(i, stream);
            total += stream.Length();
            // Rewinding reuses one stream for all topics, so its buffer grows only once.
            stream.Rewind();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["chars"] = static_cast<double>(total);
}
BENCHMARK(BM_WriteEachTopic10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The Qt application object exists for the whole benchmark run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
