// ctest-label: html
#include "framework/cabinet/cabinet_writer.h"
#include "framework/cabinet/zip_file_notifier.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

namespace {

// The course filter: backup folders stay out.
class BackupFilter final : public IZipFileNotifier
{
public:
    bool OnFile(const QString&) override { return true; }
    // Records every folder name it is asked about, including refused ones. The case-insensitive
    // compare refuses both __BACKUP__ and __backup__.
    bool AcceptFolder(const QString& path, const QString& name) override
    {
        asked.append(name);
        EXPECT_TRUE(path.endsWith(name + u'/')) << path.toStdString();
        return name.compare(u"__BACKUP__", Qt::CaseInsensitive) != 0;
    }
    // Stores the last part of each finished folder's path. The test shows that refused folders
    // never reach this and that a child finishes before its parent (sub before images).
    void OnFolderDone(const QString& path) override { done.append(QDir(path).dirName()); }

    QStringList asked;
    QStringList done;
};

class RecordingWriter final : public CCabinetWriter
{
public:
    // Records the name of the function that failed, for example FCICreate or FCIAddFile.
    void OnError(const QString& function) override { errors.append(function); }
    int OnFilePlaced(const QString& name, int64_t) override
    {
        placed.append(name);
        return 0;
    }
    QStringList errors;
    QStringList placed;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixed seed 42 gives the same bytes on every run. Two calls therefore begin with the same
// bytes, so a.png matches the first 1000 random bytes of big.bin.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

// One file entry of a cabinet, read from the documented layout: a 36-byte
// header (files at the offset in bytes 16-19, file count in bytes 28-29),
// then per file its size, folder offset, folder index, DOS date, DOS time,
// attributes and the zero-terminated name.
struct CabEntry
{
    uint32_t size = 0;
    uint16_t date = 0;
    uint16_t time = 0;
    uint16_t attributes = 0;
    QByteArray name;
};

// Reads the first-file offset from header bytes 16-19 and the count from bytes 28-29. Each entry
// has 16 fixed bytes and then a name ending in NUL; the next entry begins just after that NUL. For
// example, an entry at offset o named index.htm (9 bytes) puts the next one at o+26. A short
// header, an entry running past the end or a missing NUL stops reading early.
std::vector<CabEntry> readEntries(const QByteArray& cab)
{
    std::vector<CabEntry> entries;
    if (cab.size() < 36)
        return entries;
    const auto* data = reinterpret_cast<const uchar*>(cab.constData());
    uint32_t offset = qFromLittleEndian<uint32_t>(data + 16);
    const uint16_t count = qFromLittleEndian<uint16_t>(data + 28);
    for (uint16_t i = 0; i < count && offset + 16 < uint32_t(cab.size()); ++i) {
        CabEntry entry;
        entry.size = qFromLittleEndian<uint32_t>(data + offset);
        entry.date = qFromLittleEndian<uint16_t>(data + offset + 10);
        entry.time = qFromLittleEndian<uint16_t>(data + offset + 12);
        entry.attributes = qFromLittleEndian<uint16_t>(data + offset + 14);
        const qsizetype end = cab.indexOf('\0', offset + 16);
        if (end < 0)
            break;
        entry.name = cab.mid(offset + 16, end - offset - 16);
        offset = static_cast<uint32_t>(end + 1);
        entries.push_back(entry);
    }
    return entries;
}

// Waits up to 60 seconds. The exit code becomes -1 unless the process exits normally. Standard
// output and standard error are joined so a failed ASSERT prints both.
QString runTool(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

class CabinetWriterTest : public ::testing::Test
{
protected:
    // Builds a course with a non-ASCII name, an empty file, a 250000-byte file (150000 random
    // bytes plus 100000 'x'), backup folders at two depths in different case, and an empty folder.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        course = dir.filePath(QStringLiteral("course"));
        files = {
            {QStringLiteral("index.htm"), QByteArray("<html><body>start</body></html>")},
            {QStringLiteral("\u00dcbung \u00e4.htm"), QByteArray("umlaut")},
            {QStringLiteral("images/a.png"), randomBytes(1000)},
            {QStringLiteral("images/sub/big.bin"), randomBytes(150000) + QByteArray(100000, 'x')},
            {QStringLiteral("images/empty.txt"), QByteArray()},
        };
        for (const auto& [name, bytes] : files)
            writeFile(course + u'/' + name, bytes);
        writeFile(course + QStringLiteral("/__BACKUP__/old.htm"), "old");
        writeFile(course + QStringLiteral("/images/__backup__/older.htm"), "older");
        QDir().mkpath(course + QStringLiteral("/emptyfolder"));
        // Owner read-only, so the file's entry is expected to carry the read-only bit (0x21).
        QFile::setPermissions(course + QStringLiteral("/images/a.png"), QFileDevice::ReadOwner);
        // Each file has its own modification time; the cabinet ignores it.
        QFile touch(course + QStringLiteral("/index.htm"));
        touch.open(QIODevice::ReadWrite);
        // Gives index.htm a time that differs from the writer's stamp, to show that the stamp
        // wins.
        touch.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QFileDevice::FileModificationTime);
    }

    QTemporaryDir dir;
    QString course;
    // The files that must appear in the cabinet and come back unchanged, keyed by relative path.
    std::map<QString, QByteArray> files;
};

} // namespace

TEST_F(CabinetWriterTest, CourseFolderPacksWithoutBackupsAndPeersReadIt)
{
    const QString cabPath = dir.filePath(QStringLiteral("course.cab"));
    BackupFilter filter;
    RecordingWriter writer;
    writer.SetNotifier(&filter);
    const QDateTime stamp(QDate(2021, 6, 15), QTime(10, 20, 30));
    // The stamp is built in local time, and the expected DOS fields below use the same clock
    // values, 2021-06-15 10:20:30.
    writer.SetTimeStamp(stamp.toSecsSinceEpoch());
    ASSERT_TRUE(writer.Create(cabPath));
    // Root and base are the same folder, so names are relative to the course; true descends into
    // subfolders.
    ASSERT_TRUE(writer.AddFolder(course, course, QStringLiteral("*.*"), true));
    ASSERT_TRUE(writer.Close()) << writer.Error().message.toStdString();
    EXPECT_TRUE(writer.errors.isEmpty());
    EXPECT_FALSE(writer.IsOpen());
    // The order shows a depth-first walk with names sorted, underscores before letters. A refused
    // folder is asked about but never entered.
    EXPECT_EQ(filter.asked, (QStringList{QStringLiteral("__BACKUP__"), QStringLiteral("emptyfolder"),
                                         QStringLiteral("images"), QStringLiteral("__backup__"), QStringLiteral("sub")}));
    // emptyfolder counts as done although it holds no files.
    EXPECT_EQ(filter.done, (QStringList{QStringLiteral("emptyfolder"), QStringLiteral("sub"), QStringLiteral("images")}));

    const QByteArray cab = readFile(cabPath);
    ASSERT_TRUE(cab.startsWith("MSCF"));
    EXPECT_EQ(qFromLittleEndian<uint16_t>(cab.constData() + 32), 12345) << "set identifier";
    EXPECT_EQ(qFromLittleEndian<uint16_t>(cab.constData() + 26), 1) << "one folder";

    // Every file: relative name with backslashes, the writer's date and time
    // (DOS form of 2021-06-15 10:20:30), archive plus read-only where the
    // file is, UTF-8 names marked.
    const uint16_t dosDate = ((2021 - 1980) << 9) | (6 << 5) | 15;
    // DOS keeps seconds halved: 30 is stored as 15. The two values come to 21199 and 21135.
    const uint16_t dosTime = (10 << 11) | (20 << 5) | (30 / 2);
    // 0x20 is the archive bit, 0x21 adds read-only, and 0xA0 adds the 0x80 mark carried only by
    // the non-ASCII name.
    const std::map<QByteArray, uint16_t> expected = {
        {"index.htm", 0x20},
        {QStringLiteral("\u00dcbung \u00e4.htm").toUtf8(), 0xA0},
        {"images\\a.png", 0x21},
        {"images\\empty.txt", 0x20},
        {"images\\sub\\big.bin", 0x20},
    };
    const std::vector<CabEntry> entries = readEntries(cab);
    ASSERT_EQ(entries.size(), expected.size());
    for (const CabEntry& entry : entries) {
        SCOPED_TRACE(entry.name.toStdString());
        ASSERT_EQ(expected.count(entry.name), 1u);
        EXPECT_EQ(entry.attributes, expected.at(entry.name));
        EXPECT_EQ(entry.date, dosDate);
        EXPECT_EQ(entry.time, dosTime);
    }
    // One callback per packed file; the backup files are not counted.
    EXPECT_EQ(writer.placed.size(), 5);

    int code = 0;
    const QString listing = runTool(QStringLiteral("gcab"), {QStringLiteral("-t"), cabPath}, &code);
    ASSERT_EQ(code, 0) << listing.toStdString();
    // Either separator is accepted, since the listing may show backslashes or slashes.
    EXPECT_TRUE(listing.contains(u"images\\sub\\big.bin") || listing.contains(u"images/sub/big.bin"))
        << listing.toStdString();
    EXPECT_FALSE(listing.contains(u"BACKUP", Qt::CaseInsensitive));

    const QString out = dir.filePath(QStringLiteral("out"));
    const QString extracted = runTool(QStringLiteral("cabextract"), {QStringLiteral("-q"), QStringLiteral("-d"), out, cabPath}, &code);
    ASSERT_EQ(code, 0) << extracted.toStdString();
    // Compares every file byte for byte, so the empty file and the 250000-byte file both come back
    // whole.
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(readFile(out + u'/' + name), bytes) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/__BACKUP__")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/images/__backup__")));
}

TEST_F(CabinetWriterTest, AFileThatCannotBeAddedFailsTheWholeCabinet)
{
    const QString cabPath = dir.filePath(QStringLiteral("course.cab"));
    writeFile(cabPath, "previous cabinet");
    // A link whose target is gone, deep in the tree: it cannot be read, and
    // root cannot read it either.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), course + QStringLiteral("/images/sub/zz.bin")));
    RecordingWriter writer;
    ASSERT_TRUE(writer.Create(cabPath));
    EXPECT_FALSE(writer.AddFolder(course, course, QStringLiteral("*.*"), true));
    EXPECT_EQ(writer.errors, QStringList{QStringLiteral("FCIAddFile")});
    EXPECT_TRUE(writer.Error().fError);
    // Close also fails after the error, and the earlier file at cabPath is left as it was.
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(readFile(cabPath), QByteArray("previous cabinet")) << "nothing half-written replaces the old file";
}

TEST_F(CabinetWriterTest, LifecycleAndPatterns)
{
    RecordingWriter writer;
    // AddFolder and Close before Create fail without reporting, since only FCICreate shows up in
    // errors.
    EXPECT_FALSE(writer.AddFolder(course, course, QStringLiteral("*.*"), true));
    EXPECT_FALSE(writer.Close());
    EXPECT_FALSE(writer.Create(dir.filePath(QStringLiteral("missing/x.cab"))));
    EXPECT_EQ(writer.errors, QStringList{QStringLiteral("FCICreate")});

    const QString cabPath = dir.filePath(QStringLiteral("pages.cab"));
    ASSERT_TRUE(writer.Create(cabPath));
    EXPECT_FALSE(writer.Create(cabPath)) << "one cabinet at a time";
    // Without recursion only the root's files; a pattern picks names.
    ASSERT_TRUE(writer.AddFolder(course, course, QStringLiteral("*.HTM"), false));
    ASSERT_TRUE(writer.Close());
    std::vector<QByteArray> names;
    for (const CabEntry& entry : readEntries(readFile(cabPath)))
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<QByteArray>{"index.htm", QStringLiteral("\u00dcbung \u00e4.htm").toUtf8()}));
}

TEST_F(CabinetWriterTest, CabinetGetsTheModeOfANewFileOrOfTheFileItReplaces)
{
    // Gives the permission bits of the file, or 0 when stat fails.
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0u;
    };
    // With umask 022 a new file ends up 0644 (0666 with 022 cleared). The old mask is put back at
    // the end.
    const mode_t previousMask = ::umask(022);
    const QString cabPath = dir.filePath(QStringLiteral("shared.cab"));
    {
        RecordingWriter writer;
        ASSERT_TRUE(writer.Create(cabPath));
        ASSERT_TRUE(writer.AddFolder(course, course, QStringLiteral("*.HTM"), false));
        ASSERT_TRUE(writer.Close());
    }
    EXPECT_EQ(modeOf(cabPath), 0644u) << "a new cabinet is readable by others, like any new file";

    // Sets a mode the umask would not give, to show that rewriting keeps it.
    ASSERT_EQ(::chmod(QFile::encodeName(cabPath).constData(), 0640), 0);
    {
        RecordingWriter writer;
        ASSERT_TRUE(writer.Create(cabPath));
        ASSERT_TRUE(writer.AddFolder(course, course, QStringLiteral("*.HTM"), false));
        ASSERT_TRUE(writer.Close());
    }
    EXPECT_EQ(modeOf(cabPath), 0640u) << "a replaced cabinet keeps the old file's mode";
    ::umask(previousMask);
}
