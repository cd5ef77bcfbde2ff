// Reads every entry of two course archives written by Info-ZIP's "zip" from
// generated files, each entry looked up by name: one of about 100 MB (80
// incompressible 1 MiB "pictures" and 80 text pages of 1 MiB that deflate to
// about a quarter) and one of 10,000 small pages (0.5 to 4 KiB each). Our
// reader (whole-entry reads with CRC checks) runs beside "unzip -p" over the
// same archive with its output thrown away; the ratio of the two times
// (medians when repeated) is printed at the end of the run.
#include "model/course/zip_file_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Each picture and each page is kEntrySize bytes, 1 MiB.
constexpr int kPictures = 80;
constexpr int kPages = 80;
constexpr qsizetype kEntrySize = 1024 * 1024;
constexpr int kSmallPages = 10000;

// dir owns the generated files and the archive. names lists entry paths relative to the packed
// folder, in the order they were written, which is also the order they are read.
struct Archive
{
    QTemporaryDir dir;
    QString path;
    QStringList names;
};

// Appends a random word and a space, and with chance 1 in 8 a number below 100000, until size is
// reached, then cuts to exactly size bytes. The last round adds at most 8 + 1 + 5 = 14 bytes, so
// the reserve of size + 16 avoids a reallocation.
QByteArray pageText(QRandomGenerator& random, qsizetype size = kEntrySize)
{
    static const char* const words[] = {"course", "page", "question", "answer", "<p>", "</p>", "lesson",
                                         "chapter", "the", "of", "and", "style", "image", "table", "\n"};
    QByteArray text;
    text.reserve(size + 16);
    while (text.size() < size) {
        text += words[random.bounded(int(std::size(words)))];
        text += ' ';
        if (random.bounded(8) == 0)
            text += QByteArray::number(random.generate() % 100000);
    }
    text.truncate(size);
    return text;
}

QByteArray pictureBytes(QRandomGenerator& random)
{
    QByteArray bytes(kEntrySize, Qt::Uninitialized);
    // 1 MiB divides by 4, so kEntrySize / 4 random 32-bit values fill every byte. Random bytes
    // leave deflate nothing to gain.
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), kEntrySize / 4);
    return bytes;
}

// Writes the files and packs them with the peer; aborts when that fails.
Archive* pack(const std::function<void(const std::function<void(const QString&, const QByteArray&)>&)>& fill)
{
    auto* a = new Archive;
    const QString files = a->dir.filePath(QStringLiteral("course"));
    auto write = [&](const QString& name, const QByteArray& bytes) {
        // Creates the subfolders (pictures/, pages/N/) before the file is opened.
        QDir().mkpath(QFileInfo(files + u'/' + name).absolutePath());
        QFile file(files + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            std::exit(1);
        }
        a->names << name;
    };
    fill(write);
    a->path = a->dir.filePath(QStringLiteral("course.zip"));
    QProcess zip;
    zip.setWorkingDirectory(files);
    // zip runs inside the files folder and packs "." recursively, so entry names are relative
    // paths matching names. The timeout is ten minutes.
    zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-r"), a->path, QStringLiteral(".")});
    if (!zip.waitForFinished(600000) || zip.exitCode() != 0) {
        std::fprintf(stderr, "zip failed: %s\n", zip.readAllStandardError().constData());
        std::exit(1);
    }
    std::fprintf(stderr, "archive: %lld bytes, %lld entries\n", QFileInfo(a->path).size(),
                 static_cast<long long>(a->names.size()));
    return a;
}

Archive& archive()
{
    static Archive* made = pack([](const auto& write) {
        // A fixed seed gives the same content, and so the same archive, on every run.
        QRandomGenerator random(20261213);
        for (int i = 0; i < kPictures; ++i)
            write(QStringLiteral("pictures/p%1.png").arg(i, 3, 10, QLatin1Char('0')), pictureBytes(random));
        for (int i = 0; i < kPages; ++i)
            write(QStringLiteral("pages/page%1.html").arg(i, 3, 10, QLatin1Char('0')), pageText(random));
    });
    return *made;
}

Archive& smallArchive()
{
    static Archive* made = pack([](const auto& write) {
        QRandomGenerator random(20261214);
        for (int i = 0; i < kSmallPages; ++i)
            write(QStringLiteral("pages/%1/page%2.html").arg(i / 500).arg(i, 5, 10, QLatin1Char('0')),
                  pageText(random, random.bounded(512, 4096)));
    });
    return *made;
}

// Each iteration opens the archive, looks up every entry by name and reads it whole. Any failure
// skips the benchmark. bytes accumulates over all iterations, so the total is reported once after
// the loop.
void readEvery(benchmark::State& state, Archive& a)
{
    int64_t bytes = 0;
    for (auto _ : state) {
        CZipFileReader reader;
        if (!reader.Open(a.path)) {
            state.SkipWithError("open failed");
            return;
        }
        for (const QString& name : std::as_const(a.names)) {
            if (!reader.LocateFile(name, false)) {
                state.SkipWithError("entry missing");
                return;
            }
            const auto data = reader.ReadCurrentFile();
            if (!data) {
                state.SkipWithError("read failed");
                return;
            }
            bytes += data->size();
            benchmark::DoNotOptimize(data->constData());
        }
        reader.Close();
    }
    state.SetBytesProcessed(bytes);
}

// "unzip -p" writes every entry to standard output, which goes to the null device, so only the
// extraction time remains. A timeout or non-zero exit code skips the benchmark.
void unzipAll(benchmark::State& state, Archive& a)
{
    for (auto _ : state) {
        QProcess unzip;
        unzip.setStandardOutputFile(QProcess::nullDevice());
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), a.path});
        if (!unzip.waitForFinished(600000) || unzip.exitCode() != 0) {
            state.SkipWithError("unzip failed");
            return;
        }
    }
}

void BM_ZipFileReader(benchmark::State& state)
{
    readEvery(state, archive());
}

void BM_UnzipPipe(benchmark::State& state)
{
    unzipAll(state, archive());
    // unzip's output is not counted, so the bytes come from the constants: 160 entries of 1 MiB
    // per iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * (kPictures + kPages) * kEntrySize);
}

void BM_ZipFileReader10000Small(benchmark::State& state)
{
    readEvery(state, smallArchive());
}

void BM_UnzipPipe10000Small(benchmark::State& state)
{
    unzipAll(state, smallArchive());
}

// Real time is used because unzip's work happens in a child process, whose CPU time this process
// does not measure.
BENCHMARK(BM_ZipFileReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipPipe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipFileReader10000Small)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipPipe10000Small)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console's report, then each reader time against its peer's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // OO_None turns off colour and the other console output options.
    RatioReporter() : ConsoleReporter(OO_None) {}

    // Keeps the real time of each run by function name, skipping errored runs. Medians appear only
    // with repetitions; otherwise single iteration runs are collected. The console report itself
    // is unchanged.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                m_times[name].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints the reader's time over unzip's for both archive sizes. For example, 300 ms against
    // 150 ms prints 2.00. A pair is skipped when either time is missing.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [reader, peer] : {std::pair{"BM_ZipFileReader", "BM_UnzipPipe"},
                                           std::pair{"BM_ZipFileReader10000Small", "BM_UnzipPipe10000Small"}}) {
            const double ours = time(reader);
            const double theirs = time(peer);
            if (ours > 0 && theirs > 0)
                std::printf("%s / %s: %.2f\n", reader, peer, ours / theirs);
        }
    }

private:
    // Prefers a reported median. Otherwise it sorts the iteration times and takes the middle
    // element (the upper one for an even count). It returns 0 when nothing was recorded.
    // m_times[name] adds an empty entry for an unknown name.
    double time(const std::string& name)
    {
        if (const auto median = m_medians.find(name); median != m_medians.end())
            return median->second;
        std::vector<double>& times = m_times[name];
        if (times.empty())
            return 0;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    std::map<std::string, double> m_medians;
    std::map<std::string, std::vector<double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // The ratio reporter replaces the default display reporter.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
