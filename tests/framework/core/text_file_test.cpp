// ctest-label: framework
#include "framework/core/text_file.h"

#include "bytes_of.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The helpers work in a temporary folder that is removed with the fixture. read gives <missing>
// for a file it cannot open, so such a file never matches expected bytes.
class TextFileTest : public testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

struct BomCase
{
    uint32_t codePage;
    QByteArray bytes;
};

TEST_F(TextFileTest, WriteStringWithBomPerCodePage)
{
    // Each code page gets its own mark ahead of the text, except 1252, which writes the text bytes
    // alone.
    const BomCase cases[] = {
        {1200, bytesOf({0xFF, 0xFE, 0x61, 0x00, 0x62, 0x00, 0x63, 0x00})},
        {65001, bytesOf({0xEF, 0xBB, 0xBF, 0x61, 0x62, 0x63})},
        {1252, bytesOf({0x61, 0x62, 0x63})},
    };
    for (const BomCase& c : cases) {
        CTextFile file;
        // modeCreate empties out.txt again on each pass, so every case is checked alone.
        ASSERT_TRUE(file.Open(path(u"out.txt"_s), FileMode::modeCreate | FileMode::modeWrite));
        EXPECT_TRUE(file.WriteStringWithBom(u"abc"_s, c.codePage));
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(read(u"out.txt"_s), c.bytes) << c.codePage;
    }
}

TEST_F(TextFileTest, FailedWriteKeepsTheOldFileAndCloseSaysSo)
{
    write(u"keep.txt"_s, "old");
    CTextFile file(path(u"keep.txt"_s), FileMode::modeCreate | FileMode::modeWrite);
    ASSERT_TRUE(file.IsOpen());
    // Code page 99999 is unknown, so the write fails and Close reports the failure through the
    // exception. keep.txt still holds old afterwards, so opening it with modeCreate did not empty
    // it.
    EXPECT_FALSE(file.WriteStringWithBom(u"new"_s, 99999));
    CFileException error;
    EXPECT_FALSE(file.Close(&error));
    EXPECT_EQ(read(u"keep.txt"_s), QByteArray("old"));
}

TEST_F(TextFileTest, SaveKeepsTheOldFilesMode)
{
    write(u"mode.txt"_s, "old");
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    // Group read is set so the check shows that more than the owner's bits survive the save.
    ASSERT_TRUE(QFile::setPermissions(path(u"mode.txt"_s), mode));
    CTextFile file(path(u"mode.txt"_s), FileMode::modeCreate | FileMode::modeWrite);
    ASSERT_TRUE(file.WriteStringWithBom(u"new"_s, 1252));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(read(u"mode.txt"_s), QByteArray("new"));
    // Owner, group and others; the "user" bits only mirror the owner.
    EXPECT_EQ(QFile::permissions(path(u"mode.txt"_s)) & 0x7077, mode);
}

TEST_F(TextFileTest, OpenInAFolderThatIsAFileFails)
{
    write(u"blocker"_s, "x");
    CTextFile file;
    CFileException error;
    // A parent that is a regular file makes the open fail; the exception records a cause and the
    // full path that was asked for.
    EXPECT_FALSE(file.Open(path(u"blocker/out.txt"_s), FileMode::modeCreate | FileMode::modeWrite, &error));
    EXPECT_NE(error.m_cause, CFileException::none);
    EXPECT_EQ(error.m_strFileName, path(u"blocker/out.txt"_s));

    QString text;
    EXPECT_FALSE(CTextFile::ReadWholeFile(path(u"missing.txt"_s), text, &error));
    // A missing file reads as fileNotFound.
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

struct DecodeCase
{
    const char* name;
    QByteArray bytes;
    QString text;
    uint32_t codePage;
};

TEST_F(TextFileTest, ReadWholeFileRecognisesTheEncoding)
{
    // DecodeTextFileBytes gives 0 where neither a mark nor valid unmarked UTF-8 is found,
    // including an empty file and UTF-8 cut off at the end.
    const DecodeCase cases[] = {
        {"utf16Mark", bytesOf({0xFF, 0xFE, 0x61, 0x00, 0xE9, 0x00}), u"a\u00E9"_s, 1200},
        {"utf16WithoutMark", bytesOf({0x61, 0x00, 0x62, 0x00, 0x0A, 0x00}), u"ab\n"_s, 1200},
        {"utf8Mark", bytesOf({0xEF, 0xBB, 0xBF, 0xC3, 0xA9}), u"\u00E9"_s, 65001},
        {"ansi", bytesOf({0x61, 0xE9}), u"a\u00E9"_s, 0},
        {"empty", QByteArray(), QString(), 0},
        {"utf8WithoutMark", bytesOf({0x4D, 0xC3, 0xBC, 0x6C}), u"M\u00FCl"_s, 65001},
        {"utf8CutAtTheEnd", bytesOf({0x61, 0xC3}), u"a\u00C3"_s, 0},
    };
    for (const DecodeCase& c : cases) {
        write(u"in.txt"_s, c.bytes);
        QString text;
        ASSERT_TRUE(CTextFile::ReadWholeFile(path(u"in.txt"_s), text)) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        // 77 is not a result of the detection, so each case shows the code page is written, 0
        // included.
        uint32_t codePage = 77;
        DecodeTextFileBytes(c.bytes, 0, &codePage);
        EXPECT_EQ(codePage, c.codePage) << c.name;
    }
}

TEST_F(TextFileTest, StdioFileWritesLinesInItsCodePage)
{
    CStdioFile file;
    // The third argument picks the code page used for writing; the same object is reopened for
    // each file after Close.
    ASSERT_TRUE(file.Open(path(u"u16.txt"_s), FileMode::modeCreate | FileMode::modeWrite, 1200));
    EXPECT_TRUE(file.WriteString(u"a\n\u00E9\n"_s));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(read(u"u16.txt"_s),
              bytesOf({0xFF, 0xFE, 0x61, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0xE9, 0x00, 0x0D, 0x00, 0x0A, 0x00}));

    ASSERT_TRUE(file.Open(path(u"u8.txt"_s), FileMode::modeCreate | FileMode::modeWrite, 65001));
    EXPECT_TRUE(file.WriteString(u"\u00E9\n"_s));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(read(u"u8.txt"_s), bytesOf({0xEF, 0xBB, 0xBF, 0xC3, 0xA9, 0x0A}));

    ASSERT_TRUE(file.Open(path(u"ansi.txt"_s), FileMode::modeCreate | FileMode::modeWrite, 1252));
    EXPECT_TRUE(file.WriteString(u"\u00E9\n"_s));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(read(u"ansi.txt"_s), bytesOf({0xE9, 0x0A}));
}

TEST_F(TextFileTest, StdioFileReadsLinesOfEveryEncoding)
{
    const DecodeCase cases[] = {
        {"utf16Mark", bytesOf({0xFF, 0xFE, 0x61, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0xE9, 0x00}), {}, 1200},
        {"utf16BigEndianMark", bytesOf({0xFE, 0xFF, 0x00, 0x61, 0x00, 0x0A, 0x00, 0xE9}), {}, 1201},
        {"utf8Mark", bytesOf({0xEF, 0xBB, 0xBF, 0x61, 0x0D, 0x0A, 0xC3, 0xA9}), {}, 65001},
        {"ansi", bytesOf({0x61, 0x0A, 0xE9}), {}, 1252},
        {"utf8WithoutMark", bytesOf({0x61, 0x0A, 0xC3, 0xA9}), {}, 65001},
    };
    for (const DecodeCase& c : cases) {
        write(u"in.txt"_s, c.bytes);
        CStdioFile file;
        // 1252 is only the fallback: a mark or valid unmarked UTF-8 overrides it, as
        // GetDetectedEncoding shows afterwards.
        ASSERT_TRUE(file.Open(path(u"in.txt"_s), FileMode::modeRead, 1252)) << c.name;
        QString line;
        ASSERT_TRUE(file.ReadString(line)) << c.name;
        EXPECT_EQ(line, u"a"_s) << c.name;
        // The first line ended with a line end, which is stripped from the text; the last line has
        // none, and a third read fails.
        EXPECT_TRUE(file.LastLineHadLineEnd()) << c.name;
        ASSERT_TRUE(file.ReadString(line)) << c.name;
        EXPECT_EQ(line, u"\u00E9"_s) << c.name;
        EXPECT_FALSE(file.LastLineHadLineEnd()) << c.name;
        EXPECT_FALSE(file.ReadString(line)) << c.name;
        EXPECT_EQ(file.GetDetectedEncoding(), static_cast<int>(c.codePage)) << c.name;
    }
}

// The whole file decides, also where a character straddles the pieces it is
// checked in or a fault comes late.
TEST_F(TextFileTest, StdioFileTellsUnmarkedUtf8ByTheWholeFile)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int codePage;
        char16_t lastOfFirstLine;
    };
    // 65535 bytes put the following two-byte character at offsets 65535 and 65536, across the 64
    // KiB boundary.
    const QByteArray plain(64 * 1024 - 1, 'a');
    // A bad byte after two such runs still makes the whole file 1252, as does a character cut off
    // at the end; pure ASCII also counts as 1252, not UTF-8.
    const Case cases[] = {
        {"straddling", plain + "\xC3\xA9\n", 65001, u'\u00E9'},
        {"lateFault", plain + plain + "\n\xE9", 1252, u'a'},
        {"cutAtTheEnd", "a\n\xC3\xA9\xC3", 1252, u'a'},
        {"ascii", "a\nb", 1252, u'a'},
    };
    for (const Case& c : cases) {
        write(u"in.txt"_s, c.bytes);
        CStdioFile file;
        ASSERT_TRUE(file.Open(path(u"in.txt"_s), FileMode::modeRead, 1252)) << c.name;
        QString first;
        ASSERT_TRUE(file.ReadString(first)) << c.name;
        EXPECT_EQ(first.back(), QChar(c.lastOfFirstLine)) << c.name;
        EXPECT_EQ(file.GetDetectedEncoding(), c.codePage) << c.name;
    }
}

TEST_F(TextFileTest, EightBitReadGivesAnEmptyLastLineAfterALineFeed)
{
    write(u"in.txt"_s, "a\r\nb\n");
    CStdioFile file;
    ASSERT_TRUE(file.Open(path(u"in.txt"_s), FileMode::modeRead));
    QByteArray line;
    QList<QByteArray> lines;
    while (file.ReadString(line))
        lines << line;
    // The byte read splits only at line feeds, keeps the carriage return, and gives one more empty
    // line after the final line feed.
    EXPECT_EQ(lines, (QList<QByteArray>{"a\r", "b", ""}));

    // The wide read ends at once.
    QString text;
    QStringList wide;
    ASSERT_TRUE(file.Open(path(u"in.txt"_s), FileMode::modeRead));
    while (file.ReadString(text))
        wide << text;
    // The wide read strips the carriage return and gives no empty line after the final line feed.
    EXPECT_EQ(wide, (QStringList{u"a"_s, u"b"_s}));
}

TEST_F(TextFileTest, LongLinesAreReadWhole)
{
    // A 1000-byte line comes back as one line, not in pieces.
    const QByteArray longLine(1000, 'x');
    write(u"in.txt"_s, longLine + "\nshort");
    CStdioFile file;
    ASSERT_TRUE(file.Open(path(u"in.txt"_s), FileMode::modeRead));
    QString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, QString::fromLatin1(longLine));
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, u"short"_s);
}

} // namespace
