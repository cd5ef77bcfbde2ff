// ctest-label: compoundfile
// Every open holds the file's lock until close() or discard(): other
// programs (flock on "<file>.lock") and second openers in this process fail.
// Where flock is refused, an owner file stands in.
#include "platform/registry/file_lock.h"
#include "platform/storage/compound_file.h"
#include "tests/platform/storage/peer_tools.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

using namespace StorageTest;

namespace {

bool heldByUs(const QString& path)
{
    // flock(1) in another process: it fails at once while the lock is held.
    return run(QStringLiteral("flock"), {QStringLiteral("-n"), path + QStringLiteral(".lock"), QStringLiteral("true")}).exitCode != 0;
}

class LockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("learner.dat"));
        auto file = CompoundFile::create(path);
        ASSERT_TRUE(file.ok());
        file.value()->root().createStream(QStringLiteral("Data"), CreateMode::Replace).value()->write("record");
        ASSERT_TRUE(file.value()->close().ok());
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(LockTest, HeldWhileOpenForReadingOrWritingAndAfterASave)
{
    for (const StorageAccess access : {StorageAccess::ReadOnly, StorageAccess::ReadWrite}) {
        auto file = CompoundFile::open(path, access);
        ASSERT_TRUE(file.ok());
        EXPECT_TRUE(heldByUs(path));
        if (access == StorageAccess::ReadWrite) {
            file.value()->root().createStream(QStringLiteral("More"), CreateMode::Replace).value()->write("x");
            ASSERT_TRUE(file.value()->save().ok());
            EXPECT_TRUE(heldByUs(path)); // the lock file outlives the rename
        }
        file.value()->close();
        EXPECT_FALSE(heldByUs(path));
    }
}

TEST_F(LockTest, SecondOpenerInThisProcessFailsUntilClose)
{
    auto first = CompoundFile::open(path, StorageAccess::ReadOnly);
    ASSERT_TRUE(first.ok());
    for (const StorageAccess access : {StorageAccess::ReadOnly, StorageAccess::ReadWrite})
        EXPECT_EQ(CompoundFile::open(path, access).error().hr, StorageHr::ShareViolation);
    EXPECT_EQ(CompoundFile::create(path).error().hr, StorageHr::ShareViolation);
    first.value()->close();
    EXPECT_TRUE(CompoundFile::open(path, StorageAccess::ReadWrite).ok());
}

TEST_F(LockTest, DiscardLeavesTheFileAsSavedAndReleasesTheLock)
{
    const QByteArray before = readAll(path);
    auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
    ASSERT_TRUE(file.ok());
    const Storage root = file.value()->root();
    root.destroy(QStringLiteral("Data"));
    root.createStorage(QStringLiteral("Course"), CreateMode::Replace);
    EXPECT_TRUE(file.value()->hasChanges());
    file.value()->discard();
    EXPECT_FALSE(file.value()->isOpen());
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(heldByUs(path));
    // Destroying the object afterwards saves nothing either.
    file = StorageResult<std::unique_ptr<CompoundFile>>(StorageError());
    EXPECT_EQ(readAll(path), before);
}

TEST_F(LockTest, DestroyedWhileOpenSavesLikeClose)
{
    {
        auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
        file.value()->root().createStream(QStringLiteral("Late"), CreateMode::Replace).value()->write("kept");
    }
    EXPECT_FALSE(heldByUs(path));
    auto file = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.value()->root().openStream(QStringLiteral("Late"), StorageAccess::ReadOnly).value()->readAll(), "kept");
}

TEST_F(LockTest, ReadOnlyFileRefusesCommit)
{
    auto file = CompoundFile::open(path, StorageAccess::ReadOnly);
    EXPECT_EQ(file.value()->root().commit().error.hr, StorageHr::AccessDenied);
    EXPECT_EQ(file.value()->root().createStream(QStringLiteral("x"), CreateMode::Replace).error().hr, StorageHr::AccessDenied);
}

int refuseFlock(int, int)
{
    errno = ENOLCK;
    return -1;
}

class OwnerFileTest : public LockTest
{
protected:
    void SetUp() override
    {
        LockTest::SetUp();
        FileLock::setFlockFunctionForTesting(&refuseFlock);
    }
    void TearDown() override { FileLock::setFlockFunctionForTesting(nullptr); }

    QString ownerPath() const { return path + QStringLiteral(".owner"); }
};

TEST_F(OwnerFileTest, StandsInWhereFlockIsRefused)
{
    auto first = CompoundFile::open(path, StorageAccess::ReadWrite);
    ASSERT_TRUE(first.ok()) << qPrintable(first.error().describe());
    EXPECT_TRUE(QFile::exists(ownerPath()));
    EXPECT_TRUE(readAll(ownerPath()).contains(QByteArray::number(static_cast<qlonglong>(::getpid()))));
    EXPECT_EQ(CompoundFile::open(path, StorageAccess::ReadOnly).error().hr, StorageHr::ShareViolation);
    first.value()->close();
    EXPECT_FALSE(QFile::exists(ownerPath()));
    EXPECT_TRUE(CompoundFile::open(path, StorageAccess::ReadOnly).ok());
}

TEST_F(OwnerFileTest, DeadProcessesOwnerFileIsTakenOver)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    writeAll(ownerPath(), QByteArray(host) + '\n' + QByteArray::number(child) + '\n');
    auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
    ASSERT_TRUE(file.ok()) << qPrintable(file.error().describe());
    EXPECT_TRUE(readAll(ownerPath()).contains(QByteArray::number(static_cast<qlonglong>(::getpid()))));

    // A live process on another host keeps its file.
    file.value()->close();
    writeAll(ownerPath(), QByteArray("elsewhere.example\n1\n"));
    EXPECT_EQ(CompoundFile::open(path, StorageAccess::ReadOnly).error().hr, StorageHr::ShareViolation);
}

} // namespace
