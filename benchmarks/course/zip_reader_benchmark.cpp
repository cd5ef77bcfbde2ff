// Reads every entry of a course archive of about 100 MB, written by Info-ZIP's
// "zip" from generated files: 80 incompressible 1 MiB "pictures" (stored
// compressed-as-is by deflate) and 80 text pages of 1 MiB that deflate to
// about a quarter. Our reader (whole-entry reads with CRC checks) runs beside
// "unzip -p" over the same archive with its output thrown away.
#include "model/course/zip_file_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPictures = 80;
constexpr int kPages = 80;
constexpr qsizetype kEntrySize = 1024 * 1024;

struct Archive
{
    QTemporaryDir dir;
    QString path;
    QStringList names;
};

QByteArray pageText(QRandomGenerator& random)
{
    static const char* const words[] = {"course", "page", "question", "answer", "<p>", "</p>", "lesson",
                                         "chapter", "the", "of", "and", "style", "image", "table", "\n"};
    QByteArray text;
    text.reserve(kEntrySize + 16);
    while (text.size() < kEntrySize) {
        text += words[random.bounded(int(std::size(words)))];
        text += ' ';
        if (random.bounded(8) == 0)
            text += QByteArray::number(random.generate() % 100000);
    }
    text.truncate(kEntrySize);
    return text;
}

QByteArray pictureBytes(QRandomGenerator& random)
{
    QByteArray bytes(kEntrySize, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), kEntrySize / 4);
    return bytes;
}

// Writes the files and packs them with the peer; aborts when that fails.
Archive& archive()
{
    static Archive* made = [] {
        auto* a = new Archive;
        QRandomGenerator random(20261213);
        const QString files = a->dir.filePath(QStringLiteral("course"));
        QDir().mkpath(files + QStringLiteral("/pages"));
        QDir().mkpath(files + QStringLiteral("/pictures"));
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(files + u'/' + name);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
                std::exit(1);
            }
            a->names << name;
        };
        for (int i = 0; i < kPictures; ++i)
            write(QStringLiteral("pictures/p%1.png").arg(i, 3, 10, QLatin1Char('0')), pictureBytes(random));
        for (int i = 0; i < kPages; ++i)
            write(QStringLiteral("pages/page%1.html").arg(i, 3, 10, QLatin1Char('0')), pageText(random));
        a->path = a->dir.filePath(QStringLiteral("course.zip"));
        QProcess zip;
        zip.setWorkingDirectory(files);
        zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-r"), a->path,
                                                     QStringLiteral("pages"), QStringLiteral("pictures")});
        if (!zip.waitForFinished(600000) || zip.exitCode() != 0) {
            std::fprintf(stderr, "zip failed: %s\n", zip.readAllStandardError().constData());
            std::exit(1);
        }
        std::fprintf(stderr, "archive: %lld bytes, %lld entries\n", QFileInfo(a->path).size(),
                     static_cast<long long>(a->names.size()));
        return a;
    }();
    return *made;
}

void BM_ZipFileReader(benchmark::State& state)
{
    Archive& a = archive();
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

void BM_UnzipPipe(benchmark::State& state)
{
    Archive& a = archive();
    for (auto _ : state) {
        QProcess unzip;
        unzip.setStandardOutputFile(QProcess::nullDevice());
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), a.path});
        if (!unzip.waitForFinished(600000) || unzip.exitCode() != 0) {
            state.SkipWithError("unzip failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (kPictures + kPages) * kEntrySize);
}

BENCHMARK(BM_ZipFileReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipPipe)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
