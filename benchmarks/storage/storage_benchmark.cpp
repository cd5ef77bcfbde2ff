// Opens, lists and reads every stream of three files with our reader and
// with libgsf; writes the file of 20,000 streams with both writers; writes a
// tree of folders and files (100 folders of 100 files of 5,000 bytes) as a
// compound file, against the `gsf createole` program over the same tree,
// with the ratio of the times; saves the 100 MB file after one changed byte;
// and measures how far a save's peak memory grows beyond what the file's
// model already holds. The files are made once, in $TESSALY_STORAGE_BENCH_DIR
// (default: a folder under /tmp that is kept, so that olefile_benchmark.py
// can read the same files).
#include "platform/storage/compound_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Returns the folder for every generated file, resolved once per process from
// TESSALY_STORAGE_BENCH_DIR or from a fixed folder under the temporary path. Nothing here removes
// it, so later runs find the files already made.
QString folder()
{
    static const QString path = [] {
        QString p = qEnvironmentVariable("TESSALY_STORAGE_BENCH_DIR", QDir::tempPath() + QStringLiteral("/tessaly-storage-bench"));
        QDir().mkpath(p);
        return p;
    }();
    return path;
}

// Joins a bare name onto that folder, so "big.cfb" becomes <folder>/big.cfb.
QString file(const char* name) { return folder() + QLatin1Char('/') + QLatin1String(name); }

// Deterministic filler in which byte i is (tag * 31 + i * 7) mod 256. Tag 1 gives 31, 38, 45 and
// so on, and the sequence repeats every 256 bytes, so both libraries get identical bytes on every
// run.
QByteArray pattern(int tag, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((tag * 31 + i * 7) & 0xFF);
    return bytes;
}

// Prints the message and ends the whole run with status 1. Callers use value() right after a
// failed check, relying on this not returning.
[[noreturn]] void die(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::exit(1);
}

// Our writer builds 2,000 root storages Page0..Page1999, each with ten 300-byte streams
// Item0..Item9 of the same pattern, 20,000 streams in all. The result of close() decides failure.
void writeManyOurs(const QString& path)
{
    auto f = CompoundFile::create(path);
    if (!f.ok())
        die(f.error().describe());
    // The content is made once, outside the loops, so the time goes to the writer and not to the
    // filler.
    const QByteArray content = pattern(1, 300);
    for (int s = 0; s < 2000; ++s) {
        const Storage storage = f.value()->root().createStorage(QStringLiteral("Page%1").arg(s), CreateMode::Replace).value();
        for (int i = 0; i < 10; ++i)
            storage.createStream(QStringLiteral("Item%1").arg(i), CreateMode::Replace).value()->write(content);
    }
    const SaveResult saved = f.value()->close();
    if (!saved.ok())
        die(saved.error.describe());
}

// The same shape as writeManyOurs, written through libgsf's OLE outfile from identical bytes, so
// the two write times compare directly.
void writeManyGsf(const QString& path)
{
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(QFile::encodeName(path).constData(), &error);
    if (!sink)
        die(QStringLiteral("libgsf cannot create %1").arg(path));
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    g_object_unref(sink);
    const QByteArray content = pattern(1, 300);
    for (int s = 0; s < 2000; ++s) {
        // The last argument marks a child that holds children (TRUE, a storage here) or data
        // (FALSE, a stream below).
        GsfOutput* storage = gsf_outfile_new_child(ole, QStringLiteral("Page%1").arg(s).toUtf8().constData(), TRUE);
        for (int i = 0; i < 10; ++i) {
            GsfOutput* stream = gsf_outfile_new_child(GSF_OUTFILE(storage), QStringLiteral("Item%1").arg(i).toUtf8().constData(), FALSE);
            gsf_output_write(stream, static_cast<size_t>(content.size()), reinterpret_cast<const guint8*>(content.constData()));
            gsf_output_close(stream);
            g_object_unref(stream);
        }
        // Each storage is closed after all of its streams, and the outfile is closed after every
        // storage.
        gsf_output_close(storage);
        g_object_unref(storage);
    }
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
}

// Creates the three read fixtures and calls gsf_init, which the libgsf benchmarks need before
// their first libgsf call. Both happen on the first call in a process. A file already in the
// folder is kept, so a later process reuses big.cfb, many.cfb and package.msi.
void makeFiles()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    gsf_init();
    // big.cfb holds four root streams Part0..Part3 of 25 << 20 = 26,214,400 bytes each, 100 MiB in
    // total, each with its own pattern tag.
    if (!QFile::exists(file("big.cfb"))) {
        auto f = CompoundFile::create(file("big.cfb"));
        for (int i = 0; i < 4; ++i)
            f.value()->root().createStream(QStringLiteral("Part%1").arg(i), CreateMode::Replace).value()->write(pattern(i, 25 << 20));
        if (!f.value()->close().ok())
            die(QStringLiteral("cannot write big.cfb"));
    }
    if (!QFile::exists(file("many.cfb")))
        writeManyOurs(file("many.cfb"));
    // package.msi is built by the wixl tool from a generated source listing twenty payload files
    // of 100,000 + i × 1,000 bytes, from 100,000 to 119,000, as File elements of one component.
    if (!QFile::exists(file("package.msi"))) {
        QDir(folder()).mkpath(QStringLiteral("msi"));
        QString components;
        for (int i = 0; i < 20; ++i) {
            QFile data(folder() + QStringLiteral("/msi/file%1.bin").arg(i));
            data.open(QIODevice::WriteOnly);
            data.write(pattern(i, 100000 + i * 1000));
            components += QStringLiteral("<File Id=\"F%1\" Source=\"file%1.bin\"/>").arg(i);
        }
        QFile wxs(folder() + QStringLiteral("/msi/p.wxs"));
        wxs.open(QIODevice::WriteOnly);
        wxs.write(QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Bench" Language="1033" Version="1.0.0" Manufacturer="Tessaly" UpgradeCode="12345678-1234-1234-1234-123456789abc">
    <Package InstallerVersion="200" Compressed="yes"/>
    <Media Id="1" Cabinet="d.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir"><Directory Id="ProgramFilesFolder"><Directory Id="INSTALLDIR" Name="Bench">
      <Component Id="C" Guid="87654321-4321-4321-4321-cba987654321">%1</Component>
    </Directory></Directory></Directory>
    <Feature Id="Main" Level="1"><ComponentRef Id="C"/></Feature>
  </Product>
</Wix>
)").arg(components).toUtf8());
        wxs.close();
        QProcess wixl;
        // The working directory is the msi folder, so the relative names file0.bin… and p.wxs
        // resolve there. A 120 s timeout or a non-zero exit code ends the run with wixl's error
        // output.
        wixl.setWorkingDirectory(folder() + QStringLiteral("/msi"));
        wixl.start(QStringLiteral("wixl"), {QStringLiteral("-o"), file("package.msi"), QStringLiteral("p.wxs")});
        if (!wixl.waitForFinished(120000) || wixl.exitCode() != 0)
            die(QStringLiteral("wixl failed: ") + QString::fromUtf8(wixl.readAllStandardError()));
    }
}

// The three files that the read benchmarks pick by their argument 0, 1 or 2.
const char* const kFiles[] = {"big.cfb", "many.cfb", "package.msi"};

// Reads every stream of the file through our reader and returns the byte total. Pending storages
// wait on a stack and are visited depth first. Each stream is read in 64 KiB chunks until read
// returns zero or less.
qint64 readOurs(const QString& path)
{
    auto f = CompoundFile::open(path, StorageAccess::ReadOnly);
    if (!f.ok())
        die(f.error().describe());
    qint64 total = 0;
    std::vector<Storage> pending{f.value()->root()};
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    // The root is the first storage popped, and each child storage is pushed to be read later, so
    // deep nesting needs no recursion.
    while (!pending.empty()) {
        const Storage storage = pending.back();
        pending.pop_back();
        const auto list = storage.entries();
        for (const StorageEntry& e : list.value()) {
            if (e.kind == StorageEntry::Kind::Storage) {
                pending.push_back(storage.openStorage(e.name, StorageAccess::ReadOnly).value());
                continue;
            }
            auto stream = storage.openStream(e.name, StorageAccess::ReadOnly).take();
            for (qint64 n; (n = stream->read(buffer.data(), buffer.size())) > 0;)
                total += n;
        }
    }
    return total;
}

// The libgsf counterpart of readOurs, written recursively. A child counts as a storage when it is
// an infile reporting zero or more children; any other child has its size read off in chunks of at
// most 64 KiB, so a 25 MiB stream takes 400 reads of 65,536 bytes.
qint64 readGsfTree(GsfInfile* infile)
{
    qint64 total = 0;
    guint8 buffer[1 << 16];
    const int count = gsf_infile_num_children(infile);
    for (int i = 0; i < count; ++i) {
        GsfInput* child = gsf_infile_child_by_index(infile, i);
        if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
            total += readGsfTree(GSF_INFILE(child));
        } else {
            gsf_off_t left = gsf_input_size(child);
            while (left > 0) {
                const size_t n = static_cast<size_t>(std::min<gsf_off_t>(left, sizeof buffer));
                // A failed read stops this stream, and the bytes already counted stay in the
                // total.
                if (!gsf_input_read(child, n, buffer))
                    break;
                left -= static_cast<gsf_off_t>(n);
                total += static_cast<qint64>(n);
            }
        }
        // Each child obtained by index is released after it has been read.
        g_object_unref(child);
    }
    return total;
}

// Opens the file as a stdio input wrapped as an OLE infile. If either step fails, the run ends.
qint64 readGsf(const QString& path)
{
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(QFile::encodeName(path).constData(), &error);
    GsfInfile* infile = input ? gsf_infile_msole_new(input, &error) : nullptr;
    if (!infile)
        die(QStringLiteral("libgsf cannot open %1").arg(path));
    g_object_unref(input);
    const qint64 total = readGsfTree(infile);
    g_object_unref(infile);
    return total;
}

// Reads the file of kFiles chosen by the argument. makeFiles runs before the timed loop, so
// creating the fixtures stays outside the measurement, and the byte total over all iterations lets
// the library report throughput.
void BM_ReadOurs(benchmark::State& state)
{
    makeFiles();
    const QString path = file(kFiles[state.range(0)]);
    state.SetLabel(kFiles[state.range(0)]);
    qint64 bytes = 0;
    for (auto _ : state)
        bytes += readOurs(path);
    state.SetBytesProcessed(bytes);
}

// The same as BM_ReadOurs through libgsf, over the same files and byte counts, so the two
// throughputs compare directly.
void BM_ReadGsf(benchmark::State& state)
{
    makeFiles();
    const QString path = file(kFiles[state.range(0)]);
    state.SetLabel(kFiles[state.range(0)]);
    qint64 bytes = 0;
    for (auto _ : state)
        bytes += readGsf(path);
    state.SetBytesProcessed(bytes);
}

// Each iteration writes write-ours.cfb again from scratch, with the shared setup done first.
void BM_WriteManyOurs(benchmark::State& state)
{
    makeFiles();
    for (auto _ : state)
        writeManyOurs(file("write-ours.cfb"));
}

// libgsf's side of the many-streams write; makeFiles supplies the gsf_init it depends on.
void BM_WriteManyGsf(benchmark::State& state)
{
    makeFiles();
    for (auto _ : state)
        writeManyGsf(file("write-gsf.cfb"));
}

// Opens the 100 MiB file for writing, changes one byte at offset 12,345 of Part2 and closes it,
// which saves. The kept big.cfb on disk is thereby changed by every iteration.
void BM_SaveAfterOneChangedByte(benchmark::State& state)
{
    makeFiles();
    for (auto _ : state) {
        auto f = CompoundFile::open(file("big.cfb"), StorageAccess::ReadWrite);
        auto stream = f.value()->root().openStream(QStringLiteral("Part2"), StorageAccess::ReadWrite).take();
        stream->seek(12345);
        char byte = static_cast<char>(state.iterations() & 0xFF);
        stream->write(&byte, 1);
        if (!f.value()->close().ok())
            die(QStringLiteral("the save failed"));
    }
}

// ---- Many small files opened one after another, as the results programs do

constexpr int kSmallFiles = 1000;

// The path of one small learner file; index 7 gives small/learner7.dat.
QString smallFile(int index) { return file("small") + QStringLiteral("/learner%1.dat").arg(index); }

// Learner-shaped files: a user record and a history of a few KB, three
// courses with a results archive of 1 to 2 KB each.
void makeSmallFiles()
{
    // Only the last file is checked. The files are written in order, so its presence means the
    // loop finished once, and an interrupted run leaves it missing so that all files are
    // rewritten.
    if (QFile::exists(smallFile(kSmallFiles - 1)))
        return;
    QDir().mkpath(file("small"));
    for (int i = 0; i < kSmallFiles; ++i) {
        auto f = CompoundFile::create(smallFile(i));
        if (!f.ok())
            die(f.error().describe());
        // Each file holds 120 + 6,000 bytes under User and 1,000, 1,300 and 1,600 bytes in
        // course0..course2, 10,020 bytes in all.
        const Storage user = f.value()->root().createStorage(QStringLiteral("User"), CreateMode::Replace).value();
        user.createStream(QStringLiteral("Data"), CreateMode::Replace).value()->write(pattern(i, 120));
        user.createStream(QStringLiteral("History2"), CreateMode::Replace).value()->write(pattern(i + 1, 6000));
        for (int c = 0; c < 3; ++c)
            f.value()->root()
                .createStorage(QStringLiteral("course%1").arg(c), CreateMode::Replace)
                .value()
                .createStream(QStringLiteral(" ScoreDbg5"), CreateMode::Replace)
                .value()
                ->write(pattern(i + c, 1000 + 300 * c));
        if (!f.value()->close().ok())
            die(QStringLiteral("cannot write %1").arg(smallFile(i)));
    }
}

// Each iteration opens and reads the 1,000 small files in turn. The files counter is a rate:
// iterations × 1,000 divided by the time, that is, files per second.
void BM_OpenSmallFiles(benchmark::State& state)
{
    makeSmallFiles();
    qint64 bytes = 0;
    for (auto _ : state)
        for (int i = 0; i < kSmallFiles; ++i)
            bytes += readOurs(smallFile(i));
    state.SetBytesProcessed(bytes);
    state.counters["files"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSmallFiles, benchmark::Counter::kIsRate);
}

// ---- A tree of files written as a compound file, by us and by gsf

constexpr int kTreeFolders = 100;
// The tree holds 100 × 100 = 10,000 files of 5,000 bytes, 50,000,000 bytes in all.
constexpr int kTreeFiles = 100;
constexpr int kTreeFileSize = 5000;

QString treeFolder() { return file("tree"); }

// Pads the index to three digits, so ("Folder", 7) gives Folder007. Sorting by name, as treeModel
// and writeTreeGsf do, then matches numeric order.
QString treeName(const char* kind, int index) { return QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(index, 3, 10, QLatin1Char('0')); }

void makeTree()
{
    // The marker is written only after every tree file, so an interrupted build leaves no marker
    // and is redone.
    const QString done = treeFolder() + QStringLiteral("/.complete");
    if (QFile::exists(done))
        return;
    for (int d = 0; d < kTreeFolders; ++d) {
        const QString folder = treeFolder() + QLatin1Char('/') + treeName("Folder", d);
        QDir().mkpath(folder);
        for (int f = 0; f < kTreeFiles; ++f) {
            QFile out(folder + QLatin1Char('/') + treeName("Item", f));
            // Each file gets its own pattern tag, d × 100 + f. A failed open or a short write ends
            // the run.
            if (!out.open(QIODevice::WriteOnly) || out.write(pattern(d * kTreeFiles + f, kTreeFileSize)) != kTreeFileSize)
                die(QStringLiteral("cannot write the tree"));
        }
    }
    QFile(done).open(QIODevice::WriteOnly);
}

// What an import of a folder tree does: every file a stream, every folder a storage.
std::unique_ptr<CompoundFile> treeModel(const QString& path)
{
    // Builds the model without saving it, leaving the caller to choose between close() and save().
    auto f = CompoundFile::create(path);
    if (!f.ok())
        die(f.error().describe());
    const QDir tree(treeFolder());
    // Only directories are listed at the top, so the .complete marker in the tree folder stays out
    // of the compound file.
    for (const QString& folder : tree.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const Storage storage = f.value()->root().createStorage(folder, CreateMode::Replace).value();
        const QDir files(tree.filePath(folder));
        for (const QString& name : files.entryList(QDir::Files, QDir::Name)) {
            QFile in(files.filePath(name));
            if (!in.open(QIODevice::ReadOnly))
                die(QStringLiteral("cannot read %1").arg(in.fileName()));
            storage.createStream(name, CreateMode::Replace).value()->write(in.readAll());
        }
    }
    return f.take();
}

// Our side of the tree write. Building the model reads all 10,000 files from disk and counts as
// part of the time, as the gsf program's own reading does on its side.
void writeTreeOurs(const QString& path)
{
    const SaveResult saved = treeModel(path)->close();
    if (!saved.ok())
        die(saved.error.describe());
}

void writeTreeGsf(const QString& path)
{
    // gsf createole runs from inside the tree folder with the folder names as relative arguments,
    // so its stored names match those treeModel uses. Its output goes to the null device, and ten
    // minutes is the limit.
    QStringList arguments{QStringLiteral("createole"), path};
    arguments += QDir(treeFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QProcess gsf;
    gsf.setWorkingDirectory(treeFolder());
    gsf.setStandardOutputFile(QProcess::nullDevice());
    gsf.start(QStringLiteral("gsf"), arguments);
    if (!gsf.waitForFinished(600000) || gsf.exitStatus() != QProcess::NormalExit || gsf.exitCode() != 0)
        die(QStringLiteral("gsf createole failed: ") + QString::fromUtf8(gsf.readAllStandardError()));
}

// Both writers in turn, each iteration; the time is ours, the counters give
// gsf's time and the ratio.
void BM_WriteTreeOursVsGsf(benchmark::State& state)
{
    // Without the gsf program there is no peer, so the benchmark reports an error instead of
    // timing our writer alone.
    if (QStandardPaths::findExecutable(QStringLiteral("gsf")).isEmpty()) {
        state.SkipWithError("gsf (libgsf-bin) is not installed: no peer to compare with");
        return;
    }
    makeTree();
    double ours = 0;
    double gsf = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        writeTreeOurs(file("tree-ours.cfb"));
        const double a = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        writeTreeGsf(file("tree-gsf.cfb"));
        const double b = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        // With manual time only our writer's seconds are reported; gsf's time appears just in the
        // counters.
        state.SetIterationTime(a);
        ours += a;
        gsf += b;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000 * ours / n;
    state.counters["gsf_ms"] = 1000 * gsf / n;
    // The ratio of summed times: ours at 6 s against gsf at 3 s over five iterations gives 2.0,
    // meaning ours takes twice as long.
    state.counters["ratio"] = ours / gsf;
}

// ---- Peak memory of a save

qint64 statusKiB(const char* field)
{
    // Returns one field of this process's /proc status, in KiB. For the line "VmRSS:   51200 kB"
    // and the field "VmRSS:", the text after the field is trimmed and its first word, 51200, is
    // returned. The result is -1 when the file cannot be read or the field is absent.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').front().toLongLong();
    return -1;
}

// In a child process: builds the model (shape 0: the 100 MB file with one
// changed byte, which brings its 25 MB stream into memory; shape 1: the tree
// of 10,000 streams), resets the peak, saves, and reports the resident size
// before the save and the peak during it, in KiB.
std::pair<qint64, qint64> savePeakInChild(int shape)
{
    // The model is built and saved in a forked child and the two figures come back over a pipe, so
    // this memory never stays in the benchmark process.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        die(QStringLiteral("pipe failed"));
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::unique_ptr<CompoundFile> f;
        if (shape == 0) {
            f = CompoundFile::open(file("big.cfb"), StorageAccess::ReadWrite).take();
            auto stream = f->root().openStream(QStringLiteral("Part2"), StorageAccess::ReadWrite).take();
            stream->seek(777);
            stream->write("!", 1);
        } else {
            f = treeModel(file("tree-peak.cfb"));
        }
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5"); // the peak starts again from what is resident now
        clear.close();
        // The resident size is read after the peak reset, so it is the point the peak at 648
        // starts from, and peak minus it is the save's growth.
        const qint64 before = statusKiB("VmRSS:");
        const bool saved = f->save().ok();
        const qint64 peak = statusKiB("VmHWM:");
        // A failed save is sent as a negative resident size, which the parent turns into an error;
        // _exit then ends the child without running the exit handlers inherited from the parent.
        const qint64 figures[2] = {saved ? before : -1, peak};
        (void)!::write(pipeFds[1], figures, sizeof figures);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // Both figures start at -1, so a child that dies before writing leaves figures[0] negative and
    // the run ends at 658.
    qint64 figures[2] = {-1, -1};
    (void)!::read(pipeFds[0], figures, sizeof figures);
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    if (figures[0] < 0)
        die(QStringLiteral("the save in the child failed"));
    return {figures[0], figures[1]};
}

// Forks one child per iteration. growth keeps the largest peak minus resident size and resident
// keeps the last resident size, both in KiB and turned into MiB below. For example, 120,000 KiB
// before and a peak of 150,720 KiB give a growth of 30,720 KiB, which is 30 MiB.
void BM_SavePeakMemory(benchmark::State& state)
{
    makeFiles();
    makeTree();
    const int shape = static_cast<int>(state.range(0));
    state.SetLabel(shape == 0 ? "100 MB file, one changed 25 MB stream" : "10,000 streams of 5,000 bytes");
    qint64 growth = 0;
    qint64 resident = 0;
    for (auto _ : state) {
        const auto [before, peak] = savePeakInChild(shape);
        growth = std::max(growth, peak - before);
        resident = before;
    }
    state.counters["resident_before_MiB"] = static_cast<double>(resident) / 1024;
    state.counters["peak_growth_MiB"] = static_cast<double>(growth) / 1024;
    // The size to compare the growth with: 25 MiB for shape 0, and 5,000 / 1,048,576 ≈ 0.0048 MiB
    // for the tree.
    state.counters["largest_stream_MiB"] = shape == 0 ? 25.0 : kTreeFileSize / 1048576.0;
}

// DenseRange(0, 2) runs the read benchmarks with the arguments 0, 1 and 2, the indices into
// kFiles.
BENCHMARK(BM_ReadOurs)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGsf)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteManyOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteManyGsf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterOneChangedByte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSmallFiles)->Unit(benchmark::kMillisecond);
// Five iterations, each running both writers over the 50 MB tree, with manual time so that the
// reported time is ours.
BENCHMARK(BM_WriteTreeOursVsGsf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
// The arguments 0 and 1 pick the two shapes. There is one iteration each, because each forks a
// child that builds the whole model.
BENCHMARK(BM_SavePeakMemory)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
