// ctest-label: compoundfile
// Saves never cut a file: a failing sink, a process killed while saving, a
// failed save through the save helper; and they keep what the learner's
// access depends on (mode, symbolic link).
#include "platform/save/safe_save.h"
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
#include <unistd.h>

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

// Faults of the save helper, cleared after each test.
class SaveFaultTest : public SaveTest
{
protected:
    void TearDown() override { SafeSave::Testing::ClearFaults(); }

    ino_t inode() const
    {
        struct stat info{};
        ::stat(QFile::encodeName(path).constData(), &info);
        return info.st_ino;
    }
};

TEST_F(SaveFaultTest, FailedSaveKeepsTheOldFileAndTheChanges)
{
    auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
    ASSERT_TRUE(file.ok());
    file.value()->root().createStream(QStringLiteral("More"), CreateMode::Replace).value()->write("more");
    SafeSave::Testing::Faults faults;
    faults.createErrno = ENOSPC;
    SafeSave::Testing::InjectFaults(faults);
    const SaveResult failed = file.value()->save();
    EXPECT_EQ(failed.error.hr, StorageHr::MediumFull) << qPrintable(failed.error.describe());
    EXPECT_EQ(readAll(path), original);
    EXPECT_TRUE(file.value()->hasChanges());
    // The model still holds the change, so the next save writes it.
    SafeSave::Testing::ClearFaults();
    ASSERT_TRUE(file.value()->close().ok());
    auto reread = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
    EXPECT_EQ(reread.value()->root().openStream(QStringLiteral("More"), StorageAccess::ReadOnly).value()->readAll(), "more");
}

TEST_F(SaveFaultTest, OwnerThatCannotBeKeptWritesInPlace)
{
    // The helper keeps the owner only where it differs from a new file's: give the file another one.
    const QByteArray name = QFile::encodeName(path);
    bool otherOwner = ::chown(name.constData(), 4242, 4242) == 0;
    if (!otherOwner) {
        gid_t groups[64];
        const int count = ::getgroups(64, groups);
        for (int i = 0; i < count && !otherOwner; ++i)
            otherOwner = groups[i] != ::getegid() && ::chown(name.constData(), static_cast<uid_t>(-1), groups[i]) == 0;
    }
    if (!otherOwner)
        GTEST_SKIP() << "the file cannot be given another owner or group here";
    const ino_t before = inode();
    SafeSave::Testing::Faults faults;
    faults.chownErrno = EPERM;
    SafeSave::Testing::InjectFaults(faults);
    auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
    ASSERT_TRUE(file.ok());
    const Storage root = file.value()->root();
    // Content read from the file before the save must survive the file being rewritten under it.
    auto data = root.openStream(QStringLiteral("Data"), StorageAccess::ReadOnly).take();
    root.createStream(QStringLiteral("More"), CreateMode::Replace).value()->write("more");
    ASSERT_TRUE(file.value()->save().ok());
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(data->readAll(), pattern(1, 70000));
    file.value()->close();
    auto reread = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
    ASSERT_TRUE(reread.ok());
    EXPECT_EQ(reread.value()->root().openStream(QStringLiteral("More"), StorageAccess::ReadOnly).value()->readAll(), "more");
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
