// ctest-label: usersql
// The BLOB device: the stream calls' results, the 4096-byte loader, and a
// framework archive written and read through it.

#include "model/questions/database_qa.h"
#include "platform/archive/archive.h"
#include "platform/storage/storage_error.h"
#include "userdata/sql_blob.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// A source that gives at most `block` bytes a read, and fails after `failAfter` reads.
class ChunkedSource : public QIODevice
{
public:
    ChunkedSource(QByteArray bytes, qint64 block, int failAfter = -1) : m_bytes(std::move(bytes)), m_block(block), m_failAfter(failAfter)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    int reads = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_failAfter >= 0 && reads >= m_failAfter)
            return -1;
        ++reads;
        const qint64 count = std::min({maxSize, m_block, qint64(m_bytes.size() - m_at)});
        std::memcpy(data, m_bytes.constData() + m_at, size_t(count));
        m_at += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_block;
    int m_failAfter;
    qint64 m_at = 0;
};

TEST(SqlBlob, StreamCallsKeepTheirResults)
{
    CSqlBlob blob(QByteArray("abcdef"));
    char buffer[8] = {};
    uint32_t count = 99;
    EXPECT_EQ(blob.Read(nullptr, 4, &count), StorageHr::InvalidPointer);
    EXPECT_EQ(blob.Read(buffer, 0, &count), WinApi::Hr::Ok);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(blob.Read(buffer, 4, &count), WinApi::Hr::Ok);
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("abcd"));
    // Past the end: what was left, and S_FALSE.
    EXPECT_EQ(blob.Read(buffer, 8, &count), WinApi::Hr::False);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(QByteArray(buffer, 2), QByteArray("ef"));
    EXPECT_EQ(blob.Read(buffer, 1, &count), WinApi::Hr::False);
    EXPECT_EQ(count, 0u);

    uint64_t position = 0;
    EXPECT_EQ(blob.Seek(-2, CSqlBlob::Origin::End, &position), WinApi::Hr::Ok);
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(blob.Seek(-5, CSqlBlob::Origin::Current, &position), WinApi::Hr::False);
    EXPECT_EQ(position, 4u);
    // Writing past the end grows the bytes, with zeros in the gap.
    EXPECT_EQ(blob.Seek(8, CSqlBlob::Origin::Begin, nullptr), WinApi::Hr::Ok);
    EXPECT_EQ(blob.Write(nullptr, 1, &count), StorageHr::InvalidPointer);
    EXPECT_EQ(blob.Write("xy", 0, &count), WinApi::Hr::Ok);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(blob.Write("xy", 2, &count), WinApi::Hr::Ok);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(blob.Data(), QByteArray("abcdef\0\0xy", 10));
    EXPECT_EQ(blob.GetLength(), 10);
    // A read after a write over bytes read before sees the new bytes.
    blob.SeekToBegin();
    EXPECT_EQ(blob.Write("XY", 2, &count), WinApi::Hr::Ok);
    blob.SeekToBegin();
    EXPECT_EQ(blob.Read(buffer, 4, &count), WinApi::Hr::Ok);
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("XYcd"));
}

TEST(SqlBlob, LoaderReadsWholeBlocksAndEndsAtTheStart)
{
    struct Case
    {
        qint64 size;
        int reads; // a short read ends the loading
    };
    for (const Case c : {Case{0, 1}, Case{4095, 1}, Case{4096, 2}, Case{4097, 2}, Case{3 * 4096, 4}}) {
        QByteArray bytes(c.size, '\0');
        for (qint64 i = 0; i < c.size; ++i)
            bytes[i] = char(i * 7);
        ChunkedSource source(bytes, 4096);
        CSqlBlob blob(QByteArray("kept"));
        EXPECT_EQ(blob.LoadFromStream(source), WinApi::Hr::Ok) << c.size;
        EXPECT_EQ(source.reads, c.reads) << c.size;
        EXPECT_EQ(blob.Data(), QByteArray("kept") + bytes) << c.size;
        EXPECT_EQ(blob.pos(), 0) << c.size;
    }
    // A source that fails: its failure, with what came before.
    ChunkedSource failing(QByteArray(10000, 'z'), 4096, 1);
    CSqlBlob blob;
    EXPECT_EQ(blob.LoadFromStream(failing), StorageHr::ReadFault);
    EXPECT_EQ(blob.GetLength(), 4096);
}

TEST(SqlBlob, FrameworkArchiveThroughIt)
{
    CDatabaseQA database;
    database.path = QStringLiteral("course/db.qadb");
    for (int q = 0; q < 500; ++q) {
        auto result = std::make_unique<CResultQA>(QStringLiteral("question%1").arg(q), 1);
        result->score = q % 7;
        result->retries = q % 3;
        database.results[QStringLiteral("question%1").arg(q)] = std::move(result);
    }
    CSqlBlob blob;
    {
        CArchive ar(&blob, CArchive::store);
        database.SerializeResults(ar);
    }
    ASSERT_GT(blob.GetLength(), 4096);
    // The bytes are those the archive writes into memory.
    QByteArray direct;
    {
        CArchive ar(&direct);
        database.SerializeResults(ar);
    }
    EXPECT_EQ(blob.Data(), direct);

    blob.SeekToBegin();
    CDatabaseQA loaded;
    CArchive ar(&blob, CArchive::load);
    loaded.SerializeResults(ar);
    EXPECT_EQ(loaded.path, database.path);
    ASSERT_EQ(loaded.results.size(), 500u);
    EXPECT_EQ(loaded.results.at(QStringLiteral("question499"))->score, 499 % 7);
}

} // namespace
