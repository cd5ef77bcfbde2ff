// ctest-label: framework
#include "framework/core/mem_stream.h"

#include "framework/core/user_message.h"

#include "bytes_of.h"

#include "recording_reporter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Writes the stream into a memory buffer with the given code page and returns the bytes, marking
// the test failed if WriteTo reports failure.
QByteArray writeTo(const CMemStream& stream, uint32_t codePage)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(stream.WriteTo(buffer, codePage));
    return buffer.data();
}

// Accepts a fixed number of bytes, then refuses.
class FailingDevice : public QIODevice
{
public:
    // Opens itself for writing so it can go straight to WriteTo; each write either fits in the
    // remaining room or fails whole with -1.
    explicit FailingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        if (len > m_room)
            return -1;
        m_room -= len;
        return len;
    }

private:
    qint64 m_room;
};

// Even with no text, code page 1200 gets the mark FF FE and 65001 the mark EF BB BF, while 1252
// gets no bytes at all.
TEST(MemStream, UnwrittenStreamIsEmptyAndSavesOnlyTheMark)
{
    const CMemStream stream;
    EXPECT_EQ(stream.Length(), 0);
    EXPECT_EQ(stream.Capacity(), 0u);
    EXPECT_TRUE(stream.Text().isEmpty());
    EXPECT_EQ(writeTo(stream, 1200), bytesOf({0xFF, 0xFE}));
    EXPECT_EQ(writeTo(stream, 65001), bytesOf({0xEF, 0xBB, 0xBF}));
    EXPECT_EQ(writeTo(stream, 1252), QByteArray());
}

TEST(MemStream, SavesBytesPerCodePage)
{
    CMemStream stream;
    stream.WriteText(u"ab\u00E9"_s);
    // 1200 writes two little-endian bytes per character after its mark, 65001 writes UTF-8 after
    // its mark, and 1252 one byte per character, é as E9.
    EXPECT_EQ(writeTo(stream, 1200), bytesOf({0xFF, 0xFE, 0x61, 0x00, 0x62, 0x00, 0xE9, 0x00}));
    EXPECT_EQ(writeTo(stream, 65001), bytesOf({0xEF, 0xBB, 0xBF, 0x61, 0x62, 0xC3, 0xA9}));
    EXPECT_EQ(writeTo(stream, 1252), bytesOf({0x61, 0x62, 0xE9}));
}

// Capacity counts bytes, two per character: 1024 characters fill exactly one 2048-byte block, and
// the 1025th needs a second, giving 4096.
TEST(MemStream, GrowsByBlocksOf1024CharactersKeepingTheText)
{
    CMemStream stream;
    QString first;
    for (int i = 0; i < 1024; ++i)
        first += QChar(u'A' + i % 26);
    stream.WriteText(first);
    EXPECT_EQ(stream.Capacity(), 2048u);
    stream.WriteChar(u'!');
    EXPECT_EQ(stream.Capacity(), 4096u);
    EXPECT_EQ(stream.Text(), first + u'!');

    // The stream-buffer interface writes into the same text.
    std::basic_ostream<char16_t> out(&stream);
    out.write(u"xyz", 3);
    EXPECT_EQ(stream.Text().right(4), u"!xyz"_s);
}

TEST(MemStream, RewindKeepsTheBlock)
{
    CMemStream stream;
    stream.WriteText(QString(1500, u'a'));
    const std::size_t capacity = stream.Capacity();
    // Rewind sets the length to zero but keeps the allocated block, so writing half the capacity
    // again leaves the capacity unchanged.
    stream.Rewind();
    EXPECT_EQ(stream.Length(), 0);
    stream.WriteText(QString(static_cast<qsizetype>(capacity / 2), u'b'));
    EXPECT_EQ(stream.Capacity(), capacity);
    EXPECT_EQ(stream.Text(), QString(static_cast<qsizetype>(capacity / 2), u'b'));
}

TEST(MemStream, WriteAnsiConvertsTheGivenLength)
{
    CMemStream stream;
    // With a length, only that many bytes are taken, here "abc"; without one the text runs to the
    // terminator, and byte E9 becomes é.
    stream.WriteAnsi("abcdef", 3);
    stream.WriteAnsi("\xE9z"); // up to the terminator
    EXPECT_EQ(stream.Text(), u"abc\u00E9z"_s);
    // A null pointer throws std::invalid_argument.
    EXPECT_THROW(stream.WriteAnsi(nullptr), std::invalid_argument);
}

TEST(MemStream, WriteToReportsARefusingDevice)
{
    CMemStream stream;
    stream.WriteText(u"abcdef"_s);
    // Room for 4 bytes only, while 1200 needs a 2-byte mark plus 12 bytes of text, so a write is
    // refused and WriteTo returns false.
    FailingDevice device(4);
    EXPECT_FALSE(stream.WriteTo(device, 1200));
}

class MemStreamSave : public testing::Test
{
protected:
    // SaveToFile reports its failures through this recorder; TearDown unsets it again so later
    // tests don't report into a destroyed object.
    void SetUp() override { SetUserMessageReporter(&reporter); }
    void TearDown() override { SetUserMessageReporter(nullptr); }

    QTemporaryDir dir;
    RecordingReporter reporter;
};

TEST_F(MemStreamSave, SavesAsUtf8WithMark)
{
    CMemStream stream;
    stream.WriteText(u"abc"_s);
    const QString path = dir.filePath(u"out.htm"_s);
    // 65001 saves UTF-8 with its mark; a successful save reports no message.
    ASSERT_TRUE(stream.SaveToFile(path, 65001, true));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytesOf({0xEF, 0xBB, 0xBF, 0x61, 0x62, 0x63}));
    EXPECT_TRUE(reporter.texts.isEmpty());
}

TEST_F(MemStreamSave, FolderThatIsAFileFailsAndReportsOrThrows)
{
    const QString blocker = dir.filePath(u"blocker"_s);
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CMemStream stream;
    stream.WriteText(u"abc"_s);
    // The folder part of this path is a regular file, so the file can't be created.
    const QString path = blocker + u"/out.htm"_s;

    // With true the failure is reported once, naming the path, and SaveToFile returns false.
    EXPECT_FALSE(stream.SaveToFile(path, 65001, true));
    ASSERT_EQ(reporter.texts.size(), 1);
    EXPECT_TRUE(reporter.texts.first().contains(path)) << reporter.texts.first().toStdString();

    // With false the same failure throws CFileException and reports no further message.
    EXPECT_THROW(stream.SaveToFile(path, 65001, false), CFileException);
    EXPECT_EQ(reporter.texts.size(), 1);
}

TEST_F(MemStreamSave, FailedSaveKeepsTheOldFile)
{
    const QString path = dir.filePath(u"keep.htm"_s);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    CMemStream stream;
    stream.WriteText(u"new"_s);
    // The unknown code page makes the save fail: the existing file keeps its old bytes and one
    // message is reported.
    EXPECT_FALSE(stream.SaveToFile(path, 99999, true)); // no such code page
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    EXPECT_EQ(reporter.texts.size(), 1);
}

} // namespace
