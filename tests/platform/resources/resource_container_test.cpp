// ctest-label: wizards
// The container behind a program file: the writer's bytes against a layout
// written out field by field here, entries kept and replaced by a second
// write, and a table of broken containers that the reader refuses with a
// reason.
#include "platform/resources/resource_container.h"
#include "platform/resources/resource_container_writer.h"
#include "platform/save/save_write_fault.h"
#include "platform/save/safe_save.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

using namespace Resources;

namespace {

// Little-endian fields appended one by one, as the layout documents them.
struct Bytes
{
    // Accumulated output; each helper appends and returns *this so fields chain in layout order.
    QByteArray b;
    Bytes& raw(const QByteArray& x) { b += x; return *this; }
    // Emits the low byte first, so u16(0x0102) appends 0x02 then 0x01, matching the little-endian
    // layout.
    Bytes& u16(quint16 v) { for (int i = 0; i < 2; ++i) b += char((v >> (8 * i)) & 0xFF); return *this; }
    Bytes& u32(quint32 v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF); return *this; }
    Bytes& u64(quint64 v) { for (int i = 0; i < 8; ++i) b += char((v >> (8 * i)) & 0xFF); return *this; }
    // Widens each char to one 16-bit unit, so "COURSE.CAB" becomes 20 bytes; only ASCII text comes
    // out right.
    Bytes& utf16(const char* s) { for (; *s; ++s) u16(quint16(uchar(*s))); return *this; }
    Bytes& zeros(int n) { b += QByteArray(n, '\0'); return *this; }
};

// Returns an empty array when the file cannot be opened, which then fails the byte comparisons.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kProgram = QByteArrayLiteral("\x7f" "ELF program");   // 12 bytes

// The program followed by a container of two entries, "COURSE.CAB" of type
// 301 ("CABDATA", 7 bytes at 12) and block 1001 of type 6 ("\1\0A\0", at 20
// after padding to 8 from the container's start), its directory at 24.
QByteArray twoEntryFile()
{
    Bytes f;
    f.raw(kProgram);
    f.raw("CABDATA").zeros(1);            // 12..20: data and padding
    f.raw(QByteArray("\x01\x00" "A\x00", 4)); // 20..24
    // directory at 24
    f.u32(301).u32(0).u16(10).utf16("COURSE.CAB").u16(0).u64(12).u64(7);
    // Record 2, 28 bytes: type 6, id 1001, name length 0 and so no name bytes, a 16-bit 0, offset
    // 20 and size 4.
    f.u32(6).u32(1001).u16(0).u16(0).u64(20).u64(4);
    // Trailer at 100, 32 bytes: magic, version 1, entry count 2, directory offset 24 and container
    // start 12, ending the file at 132.
    f.raw("TSLYRSRC").u32(1).u32(2).u64(24).u64(12);
    return f.b;
}

} // namespace

TEST(ResourceContainer, WriterLaysOutTheDocumentedBytesAndTheReaderFindsThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setup"));
    ASSERT_TRUE(TestSupport::writeFile(path, kProgram));
    ::chmod(QFile::encodeName(path).constData(), 0755);

    ResourceContainerWriter writer(path);
    writer.update(ResourceKey::named(301, QStringLiteral("COURSE.CAB")), QByteArrayLiteral("CABDATA"));
    writer.update(ResourceKey::numeric(6, 1001), QByteArray("\x01\x00" "A\x00", 4));
    ASSERT_FALSE(writer.commit().failed());

    // The writer's output must equal the hand-built bytes exactly, which fixes field order,
    // padding and offsets.
    EXPECT_EQ(readAll(path), twoEntryFile());
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u); // still a program

    ResourceContainer reader;
    ASSERT_TRUE(reader.open(path)) << reader.reason().toStdString();
    EXPECT_EQ(reader.containerStart(), quint64(kProgram.size()));
    ASSERT_EQ(reader.entries().size(), 2);
    // Looked up in lower case yet finds COURSE.CAB, so named keys match regardless of case.
    EXPECT_EQ(reader.read(ResourceKey::named(301, QStringLiteral("course.cab"))), QByteArrayLiteral("CABDATA"));
    EXPECT_EQ(reader.read(ResourceKey::numeric(6, 1001)), QByteArray("\x01\x00" "A\x00", 4));
    // A key with language 1031 does not match the entry written without a language.
    EXPECT_EQ(reader.find(ResourceKey::numeric(6, 1001, 1031)), -1);
    EXPECT_EQ(reader.find(ResourceKey::numeric(301, 0)), -1); // a numeric 0 is not the named entry
}

TEST(ResourceContainer, ASecondWriteKeepsOtherEntriesAndReplacesItsOwn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setup"));
    ASSERT_TRUE(TestSupport::writeFile(path, kProgram));
    {
        ResourceContainerWriter first(path);
        // A 1000-byte run of 'a' is large enough that any leftover copy would be found by the
        // count below.
        first.update(ResourceKey::named(301, QStringLiteral("COURSE.CAB")), QByteArray(1000, 'a'));
        first.update(ResourceKey::named(301, QStringLiteral("LOGO"), 1031), QByteArrayLiteral("kept"));
        first.update(ResourceKey::numeric(6, 1001), QByteArrayLiteral("old block"));
        ASSERT_FALSE(first.commit().failed());
    }
    ResourceContainerWriter second(path);
    // Differs from the first write's name only in case, so it replaces COURSE.CAB rather than
    // adding an entry.
    second.update(ResourceKey::named(301, QStringLiteral("Course.Cab")), QByteArrayLiteral("new cabinet"));
    second.update(ResourceKey::numeric(6, 1001), QByteArrayLiteral("new block"));
    ASSERT_FALSE(second.commit().failed());

    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith(kProgram));
    EXPECT_EQ(bytes.count("TSLYRSRC"), 1); // the old container is gone, not nested
    EXPECT_EQ(bytes.count(QByteArray(1000, 'a')), 0);

    ResourceContainer reader;
    ASSERT_TRUE(reader.open(path)) << reader.reason().toStdString();
    EXPECT_EQ(reader.containerStart(), quint64(kProgram.size()));
    // COURSE.CAB and block 1001 are replaced and LOGO for 1031 is carried over, which gives three
    // entries.
    ASSERT_EQ(reader.entries().size(), 3);
    EXPECT_EQ(reader.read(ResourceKey::named(301, QStringLiteral("COURSE.CAB"))), QByteArrayLiteral("new cabinet"));
    EXPECT_EQ(reader.read(ResourceKey::named(301, QStringLiteral("logo"), 1031)), QByteArrayLiteral("kept"));
    EXPECT_EQ(reader.read(ResourceKey::numeric(6, 1001)), QByteArrayLiteral("new block"));
    // Every payload starts a multiple of 8 bytes past the container start, as in twoEntryFile
    // where 20 = 12 + 8.
    for (const ResourceContainer::Entry& e : reader.entries())
        EXPECT_EQ((e.offset - reader.containerStart()) % 8, 0u);
}

TEST(ResourceContainer, AFailedWriteLeavesTheProgramAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setup"));
    ASSERT_TRUE(TestSupport::writeFile(path, twoEntryFile()));
    ResourceContainerWriter writer(path);
    writer.update(ResourceKey::named(301, QStringLiteral("COURSE.CAB")), QByteArray(4096, 'c'));
    // Injects an ENOSPC write fault, which commit reports as DiskFull; the fault is cleared before
    // any assertion could end the test early.
    SafeSave::Testing::InjectWriteFault(ENOSPC, 100);
    const SafeSave::Error error = writer.commit();
    SafeSave::Testing::ClearFaults();
    EXPECT_EQ(error.reason, SafeSave::Reason::DiskFull);
    // The failed commit leaves the original file unchanged byte for byte.
    EXPECT_EQ(readAll(path), twoEntryFile());

    ResourceContainerWriter missing(dir.filePath(QStringLiteral("nothing")));
    // Committing to a path that does not exist fails and creates no file.
    EXPECT_TRUE(missing.commit().failed());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nothing"))));
}

// One refused input; name becomes the test's name through the generator lambda below, so it must
// be a valid gtest identifier.
struct BrokenCase
{
    const char* name;
    QByteArray bytes;
    const char* reason; // part of the reason the reader gives
};

class BrokenContainer : public testing::TestWithParam<BrokenCase>
{
};

// Each case is fed through a QBuffer; a refused container must leave the reader closed and empty,
// with a reason containing the case's text.
TEST_P(BrokenContainer, GivesNoPayloadWithAReason)
{
    QByteArray bytes = GetParam().bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ResourceContainer reader;
    EXPECT_FALSE(reader.open(&buffer));
    EXPECT_FALSE(reader.isOpen());
    EXPECT_TRUE(reader.entries().isEmpty());
    EXPECT_TRUE(reader.reason().contains(QLatin1StringView(GetParam().reason)))
        << reader.reason().toStdString();
    // Reading by index 0 yields no value once opening has failed.
    EXPECT_FALSE(reader.read(0).has_value());
}

namespace {

// twoEntryFile() with the 8 bytes at offset replaced by a u64, or 4 by a u32.
QByteArray with64(qsizetype at, quint64 v)
{
    // Each helper patches a fresh copy, so a case breaks exactly one field of an otherwise valid
    // file.
    QByteArray f = twoEntryFile();
    f.replace(at, 8, Bytes().u64(v).b);
    return f;
}
QByteArray with32(qsizetype at, quint32 v)
{
    QByteArray f = twoEntryFile();
    f.replace(at, 4, Bytes().u32(v).b);
    return f;
}
QByteArray with16(qsizetype at, quint16 v)
{
    QByteArray f = twoEntryFile();
    f.replace(at, 2, Bytes().u16(v).b);
    return f;
}

// Offsets inside twoEntryFile(): the directory at 24 (first record 48 bytes,
// second 28), the trailer at 100.
constexpr qsizetype kFirstNameLength = 24 + 8;
// Skips type and id (8), name length (2), the 20-byte name and the 16-bit 0 to reach offset 56;
// the size field follows at 64.
constexpr qsizetype kFirstOffset = 24 + 10 + 20 + 2;
constexpr qsizetype kFirstSize = kFirstOffset + 8;
// The second record has no name, so its offset field sits 12 bytes into it, at 84.
constexpr qsizetype kSecondOffset = 24 + 48 + 12;
// Trailer fields relative to this: magic at +0, version +8, count +12, directory offset +16,
// container start +24.
constexpr qsizetype kTrailer = 24 + 48 + 28;

} // namespace

// Worked cases: offset 2 lies inside the 12-byte program; offset 22 with size 4 ends at 26, past
// the directory at 24; offset 12 plus 2^64-5 wraps to 7, so a plain end check would pass yet entry
// 0 must be refused; a second entry at 16 runs to 20 over the first (12..19); three records cannot
// fit in the 76 bytes between 24 and 100; name length 0xFFFF asks for 131070 bytes.
INSTANTIATE_TEST_SUITE_P(
    Reader, BrokenContainer,
    testing::Values(
        BrokenCase{"Empty", QByteArray(), "shorter"},
        BrokenCase{"PlainProgram", kProgram + QByteArray(40, 'x'), "no container trailer"},
        BrokenCase{"WrongMagic", QByteArray(twoEntryFile()).replace("TSLYRSRC", "TSLYRSRX"), "no container trailer"},
        BrokenCase{"WrongVersion", with32(kTrailer + 8, 2), "version 2"},
        BrokenCase{"ContainerStartPastTheEnd", with64(kTrailer + 24, 1u << 30), "past the end"},
        BrokenCase{"DirectoryPastTheEnd", with64(kTrailer + 16, 1u << 30), "directory lies outside"},
        BrokenCase{"DirectoryInsideTheProgram", with64(kTrailer + 16, 4), "directory lies outside"},
        BrokenCase{"DataInsideTheProgram", with64(kFirstOffset, 2), "entry 0 lies outside"},
        BrokenCase{"DataPastTheDirectory", with64(kSecondOffset, 22), "entry 1 lies outside"},
        BrokenCase{"SizeThatWrapsAround", with64(kFirstSize, ~quint64(0) - 4), "entry 0 lies outside"},
        BrokenCase{"OverlappingEntries", with64(kSecondOffset, 16), "overlap"},
        BrokenCase{"CountOfTwoToTheThirtyTwoLessOne", with32(kTrailer + 12, 0xFFFFFFFFu), "do not fit"},
        BrokenCase{"CountOneTooMany", with32(kTrailer + 12, 3), "do not fit"},
        BrokenCase{"NameLengthPastTheDirectory", with16(kFirstNameLength, 0xFFFF), "runs past the directory"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Opened through a QBuffer like the broken cases, the unpatched bytes must yield both entries,
// with the first readable by index 0.
TEST(ResourceContainer, TheHandWrittenFileReadsAsItIsMeant)
{
    // Guards the offsets the broken cases above rely on.
    QByteArray bytes = twoEntryFile();
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ResourceContainer reader;
    ASSERT_TRUE(reader.open(&buffer)) << reader.reason().toStdString();
    ASSERT_EQ(reader.entries().size(), 2);
    EXPECT_EQ(reader.entries()[0].key.name, QStringLiteral("COURSE.CAB"));
    EXPECT_EQ(reader.entries()[1].key.id, 1001u);
    EXPECT_EQ(reader.read(0), QByteArrayLiteral("CABDATA"));
}
