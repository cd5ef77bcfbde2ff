// ctest-label: compoundfile
// Saves never cut a file: a failing sink, a process killed while saving, a
// failed save through the save helper; and they keep what the learner's
// access depends on (mode, symbolic link).
#include "platform/storage/compound_file.h"
#include "tests/platform/storage/peer_tools.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace StorageTest;

namespace {

// Takes this many bytes, then fails every write.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        if (written + size > m_limit) {
            setErrorString(QStringLiteral("the disk is full"));
            return -1;
        }
        written += size;
        return size;
    }

private:
    qint64 m_limit;
};

class SaveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("learner.dat"));
        auto file = CompoundFile::create(path);
        ASSERT_TRUE(file.ok());
        file.value()->root().createStream(QStringLiteral("Data"), CreateMode::Replace).value()->write(pattern(1, 70000));
        ASSERT_TRUE(file.value()->close().ok());
        original = readAll(path);
    }

    // Opens the file, changes it and saves; the file's content before and after.
    SaveResult change()
    {
        auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
        EXPECT_TRUE(file.ok());
        file.value()->root().createStream(QStringLiteral("More"), CreateMode::Replace).value()->write("more");
        return file.value()->close();
    }

    QTemporaryDir dir;
    QString path;
    QByteArray original;
};

TEST_F(SaveTest, SinkFailingAfterSomeBytesReportsTheFailure)
{
    auto file = CompoundFile::open(path, StorageAccess::ReadOnly);
    for (const qint64 limit : {0, 511, 4096, 70000}) {
        FailingDevice sink(limit);
        const StorageError e = file.value()->saveCopyTo(sink);
        EXPECT_EQ(e.hr, StorageHr::WriteFault) << limit;
        EXPECT_TRUE(e.text.contains(QStringLiteral("the disk is full")));
    }
    FailingDevice roomy(1 << 20);
    EXPECT_TRUE(file.value()->saveCopyTo(roomy).ok());
    EXPECT_EQ(roomy.written, original.size());
    file.value()->close();
    EXPECT_EQ(readAll(path), original);
}

TEST_F(SaveTest, ModeAndSymbolicLinkSurvive)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const QString link = dir.filePath(QStringLiteral("link.dat"));
    ASSERT_TRUE(QFile::link(path, link));
    auto file = CompoundFile::open(link, StorageAccess::ReadWrite);
    ASSERT_TRUE(file.ok());
    file.value()->root().createStream(QStringLiteral("More"), CreateMode::Replace).value()->write("more");
    ASSERT_TRUE(file.value()->close().ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_NE(readAll(path), original);
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    auto reread = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
    ASSERT_TRUE(reread.ok());
    EXPECT_EQ(reread.value()->root().openStream(QStringLiteral("More"), StorageAccess::ReadOnly).value()->readAll(), "more");
}

TEST_F(SaveTest, KilledWhileSavingLeavesOneWholeContent)
{
    QRandomGenerator random(20261214);
    for (int round = 0; round < 20; ++round) {
        QProcess child;
        child.start(QStringLiteral(SAVE_CHILD), {path});
        ASSERT_TRUE(child.waitForStarted());
        // Wait for a first save to finish now and then, so that kills land at every stage.
        if (round % 2 == 0)
            child.waitForReadyRead(10000);
        QThread::msleep(random.bounded(5, 120));
        child.kill();
        child.waitForFinished();

        auto file = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
        ASSERT_TRUE(file.ok()) << round << ": " << qPrintable(file.error().describe());
        const Storage root = file.value()->root();
        auto marker = root.openStream(QStringLiteral("Marker"), StorageAccess::ReadOnly);
        if (!marker.ok()) {
            // Not one save finished: the file is the one we made.
            EXPECT_EQ(readAll(path), original) << round;
            continue;
        }
        const QByteArray value = marker.value()->readAll();
        ASSERT_EQ(value.size(), 1);
        EXPECT_EQ(root.openStream(QStringLiteral("Data"), StorageAccess::ReadOnly).value()->readAll(), QByteArray(3 << 20, value[0])) << round;
    }
}

} // namespace
