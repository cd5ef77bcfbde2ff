// ctest-label: course
#include "model/course/zip_file_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <zlib.h>

#include <functional>

namespace {

// Archives are written by real peers (Python's zipfile and Info-ZIP's zip),
// never by code of ours, so the reader is checked against what others write.
class ZipReaderTest : public ::testing::Test
{
protected:
    // Resolves a name inside the scratch folder, where every input, archive and output of a test
    // lives.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The working directory is the scratch folder, so the script's relative file names land beside
    // the archives the reader opens. A failed ASSERT returns only from this helper; the test then
    // goes on and fails where it reads.
    void runPython(const QString& script)
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }

    // With stdoutFile set, standard output goes to that file in the scratch folder; zip writing to
    // "-" and unzip -p both deliver their bytes that way.
    void runShell(const QString& program, const QStringList& args, const QByteArray& stdoutFile = {})
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        if (!stdoutFile.isEmpty())
            p.setStandardOutputFile(path(QString::fromUtf8(stdoutFile)));
        p.start(program, args);
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }

    // Runs the usual sequence: Open, then LocateFile with exact case, then ReadCurrentFile. On
    // failure it returns a marker naming the step, and error receives GetError from that step. The
    // damaged-archive test tells a marker from data by its leading '<'.
    static QByteArray readEntry(const QString& archive, const QString& name, int32_t* error = nullptr)
    {
        CZipFileReader reader;
        if (!reader.Open(archive)) {
            if (error)
                *error = reader.GetError();
            return "<open failed>";
        }
        if (!reader.LocateFile(name, false)) {
            if (error)
                *error = reader.GetError();
            return "<not found>";
        }
        const auto data = reader.ReadCurrentFile();
        if (error)
            *error = reader.GetError();
        // An empty optional from ReadCurrentFile counts as a failed read.
        return data ? *data : QByteArray("<read failed>");
    }

    // About 194,390 bytes. Each run of 997 numbers takes 3,878 bytes with the spaces (10 × 2 + 90
    // × 3 + 897 × 4); fifty runs cover 49,850 numbers, and the last 150 add 490. The repeating
    // text deflates well.
    static QByteArray payload()
    {
        QByteArray b;
        for (int i = 0; i < 50000; ++i)
            b += QByteArray::number(i % 997) + ' ';
        return b;
    }

    // The QFile closes at the end of the scope, so the bytes are on disk before a peer reads them.
    void writeFile(const QString& name, const QByteArray& data)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    QTemporaryDir m_dir;
};

// The same payload goes through each layout peers write: stored and deflated entries, data
// descriptors after the data, a stub in front, and Info-ZIP writing both to a file and to a pipe.
TEST_F(ZipReaderTest, ReadsWhatPeersWrite)
{
    writeFile(QStringLiteral("big.txt"), payload());
    writeFile(QStringLiteral("imsmanifest.xml"), "<manifest/>");
    runPython(QStringLiteral(R"PY(
import zipfile, io
data = open('big.txt','rb').read()
with zipfile.ZipFile('stored.zip','w',zipfile.ZIP_STORED) as z:
    z.writestr('a/big.txt', data); z.writestr('imsmanifest.xml', b'<manifest/>')
with zipfile.ZipFile('deflated.zip','w',zipfile.ZIP_DEFLATED) as z:
    z.writestr('a/big.txt', data); z.writestr('imsmanifest.xml', b'<manifest/>')
    z.writestr('\u00fcbung/\u00e4.txt', b'utf8 name')
# A stream that cannot seek makes zipfile write data descriptors (flag bit 3).
class NoSeek(io.RawIOBase):
    def __init__(s, f): s.f = f
    def writable(s): return True
    def write(s, b): return s.f.write(b)
with open('descriptor.zip','wb') as out:
    with zipfile.ZipFile(NoSeek(out),'w',zipfile.ZIP_DEFLATED) as z:
        with z.open('a/big.txt','w') as e: e.write(data)
        with z.open('imsmanifest.xml','w') as e: e.write(b'<manifest/>')
# Data in front of the archive, offsets left relative to the archive.
open('stub.zip','wb').write(b'MZ' + b'\0' * 4093 + open('deflated.zip','rb').read())
)PY"));
    runShell(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("infozip.zip"), QStringLiteral("big.txt"),
                                     QStringLiteral("imsmanifest.xml")});
    // zip writing to a pipe cannot seek back either: data descriptors again.
    runShell(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-"), QStringLiteral("big.txt")}, "piped.zip");

    const QByteArray expected = payload();
    // Entry names differ because Info-ZIP stores big.txt at the top level, while Python wrote it
    // under a/.
    struct Case { const char* archive; const char* entry; } cases[] = {
        {"stored.zip", "a/big.txt"},     {"deflated.zip", "a/big.txt"}, {"descriptor.zip", "a/big.txt"},
        {"stub.zip", "a/big.txt"},       {"infozip.zip", "big.txt"},    {"piped.zip", "big.txt"},
    };
    for (const auto& c : cases) {
        // readEntry writes error on every path, so this start value never reaches the check.
        int32_t error = 1;
        EXPECT_EQ(readEntry(path(QLatin1String(c.archive)), QLatin1String(c.entry), &error), expected) << c.archive;
        EXPECT_EQ(error, CZipFileReader::ZipOk) << c.archive;
    }
    // Python sets the UTF-8 flag for this non-ASCII name, so the lookup by Unicode name only
    // succeeds if the reader decodes it.
    EXPECT_EQ(readEntry(path(QStringLiteral("deflated.zip")), QStringLiteral("\u00fcbung/\u00e4.txt")), "utf8 name");

    CZipFileReader stub;
    ASSERT_TRUE(stub.Open(path(QStringLiteral("stub.zip"))));
    // The stub is "MZ" plus 4,093 zero bytes, so 2 + 4,093 = 4,095 bytes lie in front of the
    // archive.
    EXPECT_EQ(stub.GetArchiveOffset(), 4095);
}

// The 100-byte comment follows the end record; GetCommentLength shows the reader read it from
// there.
TEST_F(ZipReaderTest, LocatesWithAndWithoutCase)
{
    runPython(QStringLiteral(R"PY(
import zipfile
with zipfile.ZipFile('case.zip','w',zipfile.ZIP_DEFLATED) as z:
    z.writestr('first.html', b'1'); z.writestr('IMSManifest.XML', b'<m/>'); z.writestr('last.css', b'3')
    z.comment = b'c' * 100
)PY"));
    CZipFileReader reader;
    ASSERT_TRUE(reader.Open(path(QStringLiteral("case.zip"))));
    EXPECT_EQ(reader.GetEntryCount(), 3u);
    EXPECT_EQ(reader.GetCommentLength(), 100u);
    // Exact case misses IMSManifest.XML, and the failed lookup leaves no current entry, so the
    // size reads 0.
    EXPECT_FALSE(reader.LocateFile(QStringLiteral("imsmanifest.xml"), false));
    EXPECT_EQ(reader.GetError(), CZipFileReader::ZipEndOfList);
    EXPECT_EQ(reader.GetCurrentUncompressedSize(), 0u);
    ASSERT_TRUE(reader.LocateFile(QStringLiteral("imsmanifest.xml"), true));
    EXPECT_EQ(reader.GetCurrentEntry().name, QStringLiteral("IMSManifest.XML"));
    // "<m/>" is 4 bytes.
    EXPECT_EQ(reader.GetCurrentUncompressedSize(), 4u);
    EXPECT_EQ(reader.ReadCurrentFile().value_or("<none>"), "<m/>");
    // A second lookup right after a read needs no reset in between.
    ASSERT_TRUE(reader.LocateFile(QStringLiteral("last.css"), false));
    EXPECT_EQ(reader.ReadCurrentFile().value_or("<none>"), "3");

    // Reading in small pieces gives the same bytes as reading whole.
    ASSERT_TRUE(reader.LocateFile(QStringLiteral("first.html"), false));
    // Piecewise reading runs OpenCurrentFile, then ReadCurrentData, then CloseCurrentFile.
    // ReadCurrentData returns the byte count, and 0 once the entry is used up.
    ASSERT_TRUE(reader.OpenCurrentFile());
    char c = 0;
    EXPECT_EQ(reader.ReadCurrentData(&c, 1), 1);
    EXPECT_EQ(c, '1');
    EXPECT_EQ(reader.ReadCurrentData(&c, 1), 0);
    EXPECT_TRUE(reader.CloseCurrentFile());
    // With nothing open, the second close fails as a parameter error.
    EXPECT_FALSE(reader.CloseCurrentFile());
    EXPECT_EQ(reader.GetError(), CZipFileReader::ZipParamError);
}

// Byte offsets of the fields that the damaged archives below change.
struct Layout { qsizetype localMethod, centralMethod, data, centralSize; };

// Each damaged archive is one change to a fresh copy of one.zip, and each must fail with the given
// code instead of yielding data.
TEST_F(ZipReaderTest, DamagedArchivesFailCleanly)
{
    // One deflated entry "e.txt"; the script reports where its fields lie.
    runPython(QStringLiteral(R"PY(
import zipfile, struct
with zipfile.ZipFile('one.zip','w',zipfile.ZIP_DEFLATED) as z:
    z.writestr('e.txt', b'hello hello hello hello hello ' * 40)
with zipfile.ZipFile('longcomment.zip','w') as z:
    z.writestr('e.txt', b'x'); z.comment = b'c' * 65520
)PY"));
    QFile f(path(QStringLiteral("one.zip")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    // PK\x01\x02 marks the central directory entry and PK\x05\x06 the end record; their offsets
    // anchor the changes below.
    const qsizetype central = good.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    const qsizetype endRecord = good.indexOf(QByteArray("PK\x05\x06", 4));
    // Offsets from the format. The local header's method field is at 8, after signature, version
    // and flags. The directory's method field is at central + 10, one more version field in. The
    // data starts after the 30-byte local header and the 5-byte name "e.txt" with no extra field,
    // at 35.
    const Layout at{8, central + 10, 30 + 5, 0};

    // Writes the changed copy under its own name and returns its path, so every case opens an
    // independent file.
    auto variant = [&](const char* name, const std::function<void(QByteArray&)>& change) {
        QByteArray b = good;
        change(b);
        writeFile(QLatin1String(name), b);
        return path(QLatin1String(name));
    };
    struct Case { QString archive; int32_t error; };
    // short keeps 21 bytes, one less than the 22-byte end record an empty archive needs. pastend
    // sets the top byte of the directory offset (end record bytes 16 to 19) so it points far past
    // the file. huge puts 0xFFFFFFFF into the directory's uncompressed size at central + 24; the
    // format reserves that value for a ZIP64 field this entry lacks. localname makes the local
    // header say "f.txt". An error of 0 accepts any negative code.
    const Case cases[] = {
        {variant("short.zip", [](QByteArray& b) { b = b.left(21); }), CZipFileReader::ZipBadZipFile},
        {variant("noarchive.zip", [](QByteArray& b) { b.fill('x'); }), CZipFileReader::ZipBadZipFile},
        {variant("method.zip", [&](QByteArray& b) { b[at.localMethod] = 12; b[at.centralMethod] = 12; }),
         CZipFileReader::ZipBadZipFile},
        {variant("mismatch.zip", [&](QByteArray& b) { b[at.localMethod] = 0; }), CZipFileReader::ZipBadZipFile},
        // The local header names another file than the directory does.
        {variant("localname.zip", [](QByteArray& b) { b[30] = 'f'; }), CZipFileReader::ZipBadZipFile},
        {variant("corrupt.zip", [&](QByteArray& b) { b[at.data + 3] = char(b[at.data + 3] ^ 0x55); }), 0},
        {variant("truncated.zip", [&](QByteArray& b) { b.remove(central, 10); }), CZipFileReader::ZipBadZipFile},
        {variant("pastend.zip", [&](QByteArray& b) { b[endRecord + 19] = char(0x7F); }), CZipFileReader::ZipBadZipFile},
        {variant("huge.zip", [&](QByteArray& b) { for (int i = 0; i < 4; ++i) b[central + 24 + i] = char(0xFF); }),
         CZipFileReader::ZipBadZipFile},
        {path(QStringLiteral("longcomment.zip")), CZipFileReader::ZipBadZipFile},
        {path(QStringLiteral("missing.zip")), CZipFileReader::ZipBadZipFile},
    };
    for (const auto& c : cases) {
        // readEntry writes this on every path, so the corrupt-data case passes only with a
        // negative code the reader actually reported.
        int32_t error = 0;
        const QByteArray result = readEntry(c.archive, QStringLiteral("e.txt"), &error);
        EXPECT_TRUE(result.startsWith('<')) << qPrintable(c.archive) << " gave data";
        if (c.error != 0)
            EXPECT_EQ(error, c.error) << qPrintable(c.archive);
        else
            EXPECT_LT(error, 0) << qPrintable(c.archive);
    }
}

// An archive without entries is an end record alone; it opens, and every
// lookup ends with the list.
TEST_F(ZipReaderTest, EmptyArchiveOpensWithoutEntries)
{
    // Python's empty archive is exactly 22 bytes, the end record alone; the stub copy puts 4 bytes
    // in front of it.
    runPython(QStringLiteral(R"PY(
import zipfile
with zipfile.ZipFile('empty.zip','w') as z: pass
assert len(open('empty.zip','rb').read()) == 22
open('stubempty.zip','wb').write(b'stub' + open('empty.zip','rb').read())
)PY"));
    for (const char* name : {"empty.zip", "stubempty.zip"}) {
        SCOPED_TRACE(name);
        CZipFileReader reader;
        ASSERT_TRUE(reader.Open(path(QLatin1String(name))));
        EXPECT_EQ(reader.GetError(), CZipFileReader::ZipOk);
        EXPECT_EQ(reader.GetEntryCount(), 0u);
        EXPECT_FALSE(reader.LocateFile(QStringLiteral("imsmanifest.xml"), true));
        EXPECT_EQ(reader.GetError(), CZipFileReader::ZipEndOfList);
    }
}

// Names as archivers write them: bytes in code page 437 without a flag (the
// archivers of Windows), UTF-8 with the flag (Python), and a Unicode path
// extra field beside a plain name, taken only while its CRC-32 is that of the
// name beside it.
TEST_F(ZipReaderTest, EntryNamesByFlagExtraFieldOrCodePage437)
{
    // The placeholder is swapped for the raw bytes after writing, so Python never sets the UTF-8
    // flag; the assert after the swap confirms the flag is clear. unicode_path builds an extra
    // field: header 0x7075, then size 5 plus the name length (a version byte and a CRC-32),
    // version 1, the CRC of the raw name, and the UTF-8 name. stale.zip gets the wrong CRC 1234.
    runPython(QStringLiteral(R"PY(
import zipfile, struct, zlib
def write(archive, name, raw, extra=b''):
    # Written under a placeholder of the raw name's length, whose bytes are
    # then put in both headers, so the name stands there without a flag.
    placeholder = 'x' * len(raw)
    info = zipfile.ZipInfo(placeholder)
    info.extra = extra
    info.compress_type = zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(archive, 'w') as z:
        z.writestr(info, name.encode('utf-8') * 3)
    b = open(archive, 'rb').read()
    assert b.count(placeholder.encode()) == 2
    b = b.replace(placeholder.encode(), raw)
    open(archive, 'wb').write(b)
    assert not zipfile.ZipFile(archive).infolist()[0].flag_bits & 0x800
def unicode_path(raw, name, crc=None):
    utf8 = name.encode('utf-8')
    return struct.pack('<HHBI', 0x7075, 5 + len(utf8), 1, zlib.crc32(raw) if crc is None else crc) + utf8
write('cp437.zip', '\u00dcbung/\u00e4pfel.html', b'\x9abung/\x84pfel.html')
write('extra.zip', '\u00dcbung/\u00e4pfel.html', b'Ubung/apfel.html',
      unicode_path(b'Ubung/apfel.html', '\u00dcbung/\u00e4pfel.html'))
write('stale.zip', 'Ubung/apfel.html', b'Ubung/apfel.html',
      unicode_path(b'Ubung/apfel.html', '\u00dcbung/\u00e4pfel.html', crc=1234))
with zipfile.ZipFile('flagged.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('\u00dcbung/\u00e4pfel.html', '\u00dcbung/\u00e4pfel.html'.encode('utf-8') * 3)
assert zipfile.ZipFile('flagged.zip').infolist()[0].flag_bits & 0x800
# Python's own reading of the archive without the flag is the same.
assert zipfile.ZipFile('cp437.zip').namelist() == ['\u00dcbung/\u00e4pfel.html']
)PY"));
    const struct
    {
        const char* archive;
        QString name;
    } cases[] = {
        {"cp437.zip", QStringLiteral("\u00dcbung/\u00e4pfel.html")},
        {"flagged.zip", QStringLiteral("\u00dcbung/\u00e4pfel.html")},
        {"extra.zip", QStringLiteral("\u00dcbung/\u00e4pfel.html")},
        {"stale.zip", QStringLiteral("Ubung/apfel.html")},
    };
    // Each archive stores its name's UTF-8 bytes three times as content, so the content check also
    // confirms the right entry was read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        CZipFileReader reader;
        ASSERT_TRUE(reader.Open(path(QLatin1String(c.archive))));
        ASSERT_TRUE(reader.LocateFile(c.name, false));
        EXPECT_EQ(reader.GetCurrentEntry().name, c.name);
        // For stale.zip the plain name is expected, because the extra field's CRC does not match
        // the raw name beside it.
        EXPECT_EQ(reader.ReadCurrentFile().value_or("<none>"), c.name.toUtf8().repeated(3));
    }
}

// b[22:26] is the local header's uncompressed size, after signature 4, version 2, flags 2, method
// 2, time 2, date 2, CRC 4 and compressed size 4. c + 24 is the same field in the directory entry.
// Both now state 4 GiB - 1 for 3 real bytes.
TEST_F(ZipReaderTest, StatedSizeCannotForceAHugeAllocation)
{
    runPython(QStringLiteral(R"PY(
import zipfile, struct
with zipfile.ZipFile('z.zip','w',zipfile.ZIP_STORED) as z:
    z.writestr('e.txt', b'abc')
b = bytearray(open('z.zip','rb').read())
c = b.find(b'PK\x01\x02')
# Claim 4 GiB - 1 uncompressed in both headers.
b[22:26] = struct.pack('<I', 0xFFFFFFFF); b[c+24:c+28] = struct.pack('<I', 0xFFFFFFFF)
open('huge.zip','wb').write(b)
)PY"));
    CZipFileReader reader;
    ASSERT_TRUE(reader.Open(path(QStringLiteral("huge.zip"))));
    ASSERT_TRUE(reader.LocateFile(QStringLiteral("e.txt"), false));
    // The read is refused with ZipInternalError rather than sizing a buffer from the stated
    // length.
    EXPECT_FALSE(reader.ReadCurrentFile().has_value());
    EXPECT_EQ(reader.GetError(), CZipFileReader::ZipInternalError);
    // Piecewise reading stops at the real end of the stored data.
    ASSERT_TRUE(reader.OpenCurrentFile());
    char buf[16];
    EXPECT_EQ(reader.ReadCurrentData(buf, sizeof buf), 3);
    EXPECT_EQ(reader.ReadCurrentData(buf, sizeof buf), 0);
}

// 40,001 entries exceed 32,767, where a signed 16-bit count would turn negative. They still fit
// the format's unsigned 16-bit count below 65,535, so Python writes no ZIP64 record.
TEST_F(ZipReaderTest, EntryCountAboveSignedShortRange)
{
    runPython(QStringLiteral(R"PY(
import zipfile
with zipfile.ZipFile('many.zip','w',zipfile.ZIP_STORED) as z:
    for i in range(40000): z.writestr('f%05d' % i, b'')
    z.writestr('last', b'end')
)PY"));
    CZipFileReader reader;
    ASSERT_TRUE(reader.Open(path(QStringLiteral("many.zip"))));
    EXPECT_EQ(reader.GetEntryCount(), 40001u);
    // "last" is entry 40,001, at an index beyond the signed 16-bit range.
    ASSERT_TRUE(reader.LocateFile(QStringLiteral("last"), false));
    EXPECT_EQ(reader.ReadCurrentFile().value_or("<none>"), "end");
}

// ZIP64 records and extra fields, encryption and CRC mismatches, each row an
// archive written by a peer and what reading one entry of it must give.
TEST_F(ZipReaderTest, Zip64EncryptedAndCrcMismatch)
{
    writeFile(QStringLiteral("imsmanifest.xml"), "<manifest/>");
    writeFile(QStringLiteral("empty.txt"), "");
    writeFile(QStringLiteral("big.txt"), payload());
    // -fz makes Info-ZIP write ZIP64 fields even for small files.
    runShell(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-fz"), QStringLiteral("fz.zip"),
                                     QStringLiteral("imsmanifest.xml"), QStringLiteral("big.txt")});
    // -P encrypts both entries; empty.txt has no data, yet reading it must still report
    // encryption.
    runShell(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-P"), QStringLiteral("secret"),
                                     QStringLiteral("encrypted.zip"), QStringLiteral("imsmanifest.xml"),
                                     QStringLiteral("empty.txt")});
    // py64.zip forces ZIP64 per entry, and stub64.zip puts 2 + 999 = 1,001 bytes before fz.zip.
    // crc.zip flips bit 0x20 of one stored data byte, so the sizes stay and only the CRC
    // disagrees. huge64.zip is sparse: the seek leaves the 4.5 GiB of zeros unwritten. Its 32-bit
    // sizes and the manifest's offset hold 0xFFFFFFFF, with the real values in extra field 1. The
    // classic end record leads to the ZIP64 end record through the locator.
    runPython(QStringLiteral(R"PY(
import zipfile, struct, zlib
with zipfile.ZipFile('py64.zip','w',zipfile.ZIP_DEFLATED) as z:
    with z.open('imsmanifest.xml','w',force_zip64=True) as e: e.write(b'<manifest/>')
    with z.open('big.txt','w',force_zip64=True) as e: e.write(open('big.txt','rb').read())
open('stub64.zip','wb').write(b'MZ' + b'\0' * 999 + open('fz.zip','rb').read())
with zipfile.ZipFile('stored.zip','w',zipfile.ZIP_STORED) as z:
    z.writestr('imsmanifest.xml', b'<manifest/>')
b = bytearray(open('stored.zip','rb').read())
b[30 + len('imsmanifest.xml') + 2] ^= 0x20
open('crc.zip','wb').write(b)

# An archive beyond 4 GiB, written by hand from the format's layout, sparse:
# a stored entry of 4.5 GiB of zeros, then the manifest at an offset past
# 4 GiB; every size and offset that needs more than 32 bits goes to ZIP64
# extra fields and the ZIP64 end records.
big = 4 * 1024**3 + 512 * 1024**2
name1, name2 = b'zeros.bin', b'imsmanifest.xml'
text = b'<manifest>far</manifest>'
crc2 = zlib.crc32(text)
with open('huge64.zip','wb') as f:
    f.write(struct.pack('<IHHHIIIIHH', 0x04034B50, 45, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, len(name1), 20))
    f.write(name1 + struct.pack('<HHQQ', 1, 16, big, big))
    f.seek(big, 1)
    off2 = f.tell()
    f.write(struct.pack('<IHHHIIIIHH', 0x04034B50, 20, 0, 0, 0, crc2, len(text), len(text), len(name2), 0))
    f.write(name2 + text)
    cd = f.tell()
    f.write(struct.pack('<IHHHHIIIIHHHHHII', 0x02014B50, 45, 45, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF,
                        len(name1), 20, 0, 0, 0, 0, 0))
    f.write(name1 + struct.pack('<HHQQ', 1, 16, big, big))
    f.write(struct.pack('<IHHHHIIIIHHHHHII', 0x02014B50, 45, 20, 0, 0, 0, crc2, len(text), len(text),
                        len(name2), 12, 0, 0, 0, 0, 0xFFFFFFFF))
    f.write(name2 + struct.pack('<HHQ', 1, 8, off2))
    end64 = f.tell()
    f.write(struct.pack('<IQHHIIQQQQ', 0x06064B50, 44, 45, 45, 0, 0, 2, 2, end64 - cd, cd))
    f.write(struct.pack('<IIQI', 0x07064B50, 0, end64, 1))
    f.write(struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, 2, 2, 0xFFFFFFFF, 0xFFFFFFFF, 0))
)PY"));
    // The hand-written archive is one that a peer reads.
    runShell(QStringLiteral("unzip"), {QStringLiteral("-p"), QStringLiteral("huge64.zip"),
                                       QStringLiteral("imsmanifest.xml")}, "huge64.out");
    // unzip -p printed the manifest into huge64.out; matching text shows the hand-built layout is
    // readable by a peer before the reader is judged by it.
    QFile peer(path(QStringLiteral("huge64.out")));
    ASSERT_TRUE(peer.open(QIODevice::ReadOnly));
    ASSERT_EQ(peer.readAll(), "<manifest>far</manifest>");

    const QByteArray big = payload();
    struct Case
    {
        const char* archive;
        const char* entry;
        QByteArray content; // when the read succeeds
        int32_t error;
    };
    // Encrypted entries and the CRC mismatch both end in readEntry's "<read failed>" marker, so
    // they must fail at reading, not at opening or locating.
    const Case cases[] = {
        {"fz.zip", "imsmanifest.xml", "<manifest/>", CZipFileReader::ZipOk},
        {"fz.zip", "big.txt", big, CZipFileReader::ZipOk},
        {"py64.zip", "imsmanifest.xml", "<manifest/>", CZipFileReader::ZipOk},
        {"py64.zip", "big.txt", big, CZipFileReader::ZipOk},
        {"stub64.zip", "big.txt", big, CZipFileReader::ZipOk},
        {"huge64.zip", "imsmanifest.xml", "<manifest>far</manifest>", CZipFileReader::ZipOk},
        {"encrypted.zip", "imsmanifest.xml", {}, CZipFileReader::ZipEncrypted},
        {"encrypted.zip", "empty.txt", {}, CZipFileReader::ZipEncrypted},
        {"crc.zip", "imsmanifest.xml", {}, CZipFileReader::ZipCrcError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.archive) + " " + c.entry);
        int32_t error = 1;
        const QByteArray got = readEntry(path(QLatin1String(c.archive)), QLatin1String(c.entry), &error);
        EXPECT_EQ(error, c.error);
        if (c.error == CZipFileReader::ZipOk)
            EXPECT_EQ(got, c.content);
        else
            EXPECT_EQ(got, "<read failed>");
    }

    CZipFileReader reader;
    ASSERT_TRUE(reader.Open(path(QStringLiteral("stub64.zip"))));
    // That is 2 + 999 bytes in front of fz.zip.
    EXPECT_EQ(reader.GetArchiveOffset(), 1001);
    // Open on the same reader replaces the previous archive.
    ASSERT_TRUE(reader.Open(path(QStringLiteral("huge64.zip"))));
    EXPECT_EQ(reader.GetArchiveOffset(), 0);
    ASSERT_TRUE(reader.LocateFile(QStringLiteral("ZEROS.BIN"), true));
    // 4,831,838,208 bytes (4 × 1,073,741,824 + 512 × 1,048,576), taken from the ZIP64 extra field,
    // since the 32-bit field holds 0xFFFFFFFF.
    EXPECT_EQ(reader.GetCurrentUncompressedSize(), 4ull * 1024 * 1024 * 1024 + 512 * 1024 * 1024);
    // Too large to read whole, so it is refused like the stated size in the previous test.
    EXPECT_FALSE(reader.ReadCurrentFile().has_value());
    EXPECT_EQ(reader.GetError(), CZipFileReader::ZipInternalError);
    ASSERT_TRUE(reader.OpenCurrentFile());
    // Only byte 0 starts as 1, so finding it 0 afterwards shows the read filled the buffer from
    // the start.
    char buffer[64] = {1};
    EXPECT_EQ(reader.ReadCurrentData(buffer, sizeof buffer), 64);
    EXPECT_EQ(QByteArray(buffer, 64), QByteArray(64, '\0'));
}

// Every entry of a large archive is found by name: a name that comes twice is
// found at its first place, with and without regard to case.
TEST_F(ZipReaderTest, NamesAreIndexedInDirectoryOrder)
{
    // 3,000 entries, plus three entries sharing one name in two spellings of case.
    runPython(QStringLiteral(R"PY(
import zipfile, warnings
warnings.simplefilter('ignore')
with zipfile.ZipFile('index.zip','w',zipfile.ZIP_STORED) as z:
    for i in range(3000): z.writestr('p/%04d.htm' % i, b'%d' % i)
    z.writestr('Twice.txt', b'first'); z.writestr('twice.txt', b'second'); z.writestr('Twice.txt', b'third')
)PY"));
    CZipFileReader reader;
    ASSERT_TRUE(reader.Open(path(QStringLiteral("index.zip"))));
    // Every seventh entry is looked up by its upper-case name, ignoring case: i = 14 asks for
    // "P/0014.HTM", finds "p/0014.htm" and expects "14".
    for (int i = 0; i < 3000; i += 7) {
        ASSERT_TRUE(reader.LocateFile(QStringLiteral("P/%1.HTM").arg(i, 4, 10, QLatin1Char('0')), true)) << i;
        EXPECT_EQ(reader.ReadCurrentFile().value_or("<none>"), QByteArray::number(i));
    }
    struct Case { const char* name; bool ignoreCase; const char* content; };
    // Exact "Twice.txt" gives the first of its two copies, never "third"; ignoring case,
    // "TWICE.TXT" matches all three, and the first in directory order wins.
    const Case cases[] = {
        {"Twice.txt", false, "first"}, {"twice.txt", false, "second"}, {"TWICE.TXT", true, "first"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(reader.LocateFile(QLatin1String(c.name), c.ignoreCase)) << c.name;
        EXPECT_EQ(reader.ReadCurrentFile().value_or("<none>"), c.content) << c.name;
    }
    // Exact case matches none of the three names, and the failed lookup also clears the current
    // entry.
    EXPECT_FALSE(reader.LocateFile(QStringLiteral("TWICE.TXT"), false));
    EXPECT_EQ(reader.GetError(), CZipFileReader::ZipEndOfList);
    EXPECT_FALSE(reader.HasCurrentEntry());
}

// A walk by index reaches every entry in archive order, a name that comes
// again included (which a lookup by name never reaches); a symbolic link is
// named but refused; a directory cut short gives what precedes the cut.
TEST_F(ZipReaderTest, WalksEntriesInArchiveOrder)
{
    // create_system 3 with mode 0o120777 in the high 16 bits of external_attr marks link.html as a
    // Unix symbolic link. cut.zip rewrites end record bytes 8 to 11, the entry counts on this disk
    // and in total, to 7 though only 5 exist.
    runPython(QStringLiteral(R"PY(
import zipfile, struct, warnings
warnings.simplefilter('ignore')
with zipfile.ZipFile('walk.zip','w',zipfile.ZIP_DEFLATED) as z:
    z.writestr('page.html', b'old')
    z.writestr('img/a.png', b'png')
    z.writestr('page.html', b'new')
    link = zipfile.ZipInfo('link.html'); link.create_system = 3; link.external_attr = 0o120777 << 16
    z.writestr(link, b'/etc/passwd')
    z.writestr('last.txt', b'last')
b = bytearray(open('walk.zip','rb').read())
e = b.rfind(b'PK\x05\x06')
b[e+8:e+12] = struct.pack('<HH', 7, 7)
open('cut.zip','wb').write(b)
)PY"));
    CZipFileReader reader;
    ASSERT_TRUE(reader.Open(path(QStringLiteral("walk.zip"))));
    ASSERT_EQ(reader.GetEntryCount(), 5u);
    struct Row { const char* name; const char* data; };
    const Row rows[] = {{"page.html", "old"}, {"img/a.png", "png"}, {"page.html", "new"}, {"link.html", nullptr},
                        {"last.txt", "last"}};
    // Index i reaches row i, so the two page.html entries at 0 and 2 are each reached with their
    // own data.
    for (uint64_t i = 0; i < 5; ++i) {
        const Row& row = rows[i];
        const bool reached = reader.GoToEntry(i);
        EXPECT_EQ(reader.GetCurrentEntry().name, QLatin1String(row.name)) << i;
        // For the link, GetCurrentEntry still names it, but no entry becomes current, so opening
        // fails.
        if (!row.data) {
            EXPECT_FALSE(reached);
            EXPECT_EQ(reader.GetError(), CZipFileReader::ZipSymbolicLink);
            EXPECT_FALSE(reader.HasCurrentEntry());
            EXPECT_FALSE(reader.OpenCurrentFile());
            continue;
        }
        ASSERT_TRUE(reached) << i;
        EXPECT_EQ(reader.ReadCurrentFile().value_or("<none>"), row.data) << i;
    }
    // Index 5 equals the count, one past the last entry.
    EXPECT_FALSE(reader.GoToEntry(5));
    EXPECT_EQ(reader.GetError(), CZipFileReader::ZipParamError);

    // Seven entries stated, five present: the five are walked, the rest fail.
    ASSERT_TRUE(reader.Open(path(QStringLiteral("cut.zip"))));
    EXPECT_EQ(reader.GetEntryCount(), 7u);
    // Entries 0 to 4 are present in the directory, so the last real one reads normally.
    ASSERT_TRUE(reader.GoToEntry(4));
    EXPECT_EQ(reader.ReadCurrentFile().value_or("<none>"), "last");
    // Index 5 is within the stated count of 7 but past the directory's end, so it fails as a
    // damaged archive rather than as a bad index.
    EXPECT_FALSE(reader.GoToEntry(5));
    EXPECT_EQ(reader.GetError(), CZipFileReader::ZipBadZipFile);
}

} // namespace
