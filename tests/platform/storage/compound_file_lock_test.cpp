// ctest-label: compoundfile
// Every open holds the file's lock until close() or discard(): other
// programs (flock on the file itself) and second openers in this process
// fail, also after a save has put a new file in place. Nothing is left beside
// the file. Where flock is refused, an owner file stands in.
#include "platform/save/safe_save.h"
#include "platform/storage/compound_file.h"
#include "tests/platform/storage/peer_tools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace StorageTest;

namespace {

bool heldByUs(const QString& path)
{
    // flock(1) in another process: it fails at once while the lock is held.
    return run(QStringLiteral("flock"), {QStringLiteral("-n"), path, QStringLiteral("true")}).exitCode != 0;
}

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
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
            EXPECT_TRUE(heldByUs(path)); // the new file was locked before it replaced the old one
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

TEST_F(LockTest, SecondOpenerFailsAfterASaveReplacedTheFile)
{
    auto first = CompoundFile::open(path, StorageAccess::ReadWrite);
    ASSERT_TRUE(first.ok());
    struct stat before{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    first.value()->root().createStream(QStringLiteral("More"), CreateMode::Replace).value()->write("x");
    ASSERT_TRUE(first.value()->save().ok());
    struct stat after{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    ASSERT_NE(before.st_ino, after.st_ino); // the save renamed a new file into place
    for (const StorageAccess access : {StorageAccess::ReadOnly, StorageAccess::ReadWrite})
        EXPECT_EQ(CompoundFile::open(path, access).error().hr, StorageHr::ShareViolation);
    EXPECT_TRUE(heldByUs(path));
    first.value()->close();
    EXPECT_TRUE(CompoundFile::open(path, StorageAccess::ReadWrite).ok());
}

// Two programs that each add to a counter in the file, one open and save at
// a time, lose no addition: every save renames a new file into place, and
// the lock goes with it.
TEST_F(LockTest, TwoProcessesAddingToOneFileLoseNothing)
{
    constexpr int kTimes = 100;
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < 2; ++i) {
        children.push_back(std::make_unique<QProcess>());
        children.back()->start(QStringLiteral(SAVE_CHILD), {path, QStringLiteral("count"), QString::number(kTimes)});
    }
    for (const auto& child : children) {
        ASSERT_TRUE(child->waitForFinished(120000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
    }
    auto file = CompoundFile::open(path, StorageAccess::ReadOnly);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.value()->root().openStream(QStringLiteral("Counter"), StorageAccess::ReadOnly).value()->readAll(),
              QByteArray::number(2 * kTimes));
}

// A save that replaces the file between a locker's open and its flock: the
// old file's lock is worth nothing, so the locker starts again on the new one.
std::function<void()> g_beforeFlock;
int flockAfterHook(int fd, int operation)
{
    if (auto hook = std::exchange(g_beforeFlock, nullptr))
        hook();
    return ::flock(fd, operation);
}

TEST_F(LockTest, LockTakenOnAFileThatWasReplacedMeanwhileIsTakenAgain)
{
    const QString replacement = dir.filePath(QStringLiteral("replacement"));
    ASSERT_TRUE(QFile::copy(path, replacement));
    g_beforeFlock = [&] { ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()), 0); };
    StorageLock::setFlockFunctionForTesting(&flockAfterHook);
    StorageLock lock(path);
    StorageLock::setFlockFunctionForTesting(nullptr);
    ASSERT_TRUE(lock.locked());
    struct stat held{};
    struct stat atPath{};
    ASSERT_EQ(::fstat(lock.descriptor(), &held), 0);
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &atPath), 0);
    EXPECT_EQ(held.st_ino, atPath.st_ino);
    EXPECT_TRUE(heldByUs(path));
}

// Opening, saving, closing and discarding leave nothing beside the file; a
// create whose first save fails leaves no file at all.
TEST_F(LockTest, NothingIsLeftBesideTheFile)
{
    const QStringList before = folderEntries(dir.path());
    const std::vector<std::pair<const char*, std::function<void()>>> uses{
        {"read", [&] { ASSERT_TRUE(CompoundFile::open(path, StorageAccess::ReadOnly).ok()); }},
        {"save and close", [&] {
             auto file = CompoundFile::open(path, StorageAccess::ReadWrite);
             ASSERT_TRUE(file.ok());
             file.value()->root().createStream(QStringLiteral("Data"), CreateMode::Replace).value()->write("changed");
             ASSERT_TRUE(file.value()->save().ok());
             ASSERT_TRUE(file.value()->close().ok());
         }},
        {"discard", [&] { CompoundFile::open(path, StorageAccess::ReadWrite).value()->discard(); }},
        {"refused second opener", [&] {
             auto first = CompoundFile::open(path, StorageAccess::ReadOnly);
             ASSERT_FALSE(CompoundFile::open(path, StorageAccess::ReadWrite).ok());
         }},
        {"failed create", [&] {
             SafeSave::Testing::Faults faults;
             faults.createErrno = ENOSPC;
             SafeSave::Testing::InjectFaults(faults);
             EXPECT_EQ(CompoundFile::create(dir.filePath(QStringLiteral("new.dat"))).error().hr, StorageHr::MediumFull);
             SafeSave::Testing::ClearFaults();
         }},
    };
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        use();
        EXPECT_EQ(folderEntries(dir.path()), before);
    }
}

// The committed fixtures are opened by the reading tests; opening them all
// leaves the fixture folder as it is.
TEST(LockFixtures, OpeningEveryFixtureLeavesNoLockFile)
{
    const QString folder = fixture(QString());
    int opened = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (!file.endsWith(QStringLiteral(".lock")) && !file.endsWith(QStringLiteral(".py")))
            opened += CompoundFile::open(file, StorageAccess::ReadOnly).ok();
    }
    EXPECT_GT(opened, 0);
    QDirIterator left(folder, {QStringLiteral("*.lock"), QStringLiteral("*.owner")}, QDir::Files | QDir::Hidden,
                      QDirIterator::Subdirectories);
    EXPECT_FALSE(left.hasNext()) << left.next().toStdString();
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
        StorageLock::setFlockFunctionForTesting(&refuseFlock);
    }
    void TearDown() override { StorageLock::setFlockFunctionForTesting(nullptr); }

    QString ownerPath() const { return path + QStringLiteral(".owner"); }
};

TEST_F(OwnerFileTest, StandsInWhereFlockIsRefused)
{
    auto first = CompoundFile::open(path, StorageAccess::ReadWrite);
    ASSERT_TRUE(first.ok()) << qPrintable(first.error().describe());
    EXPECT_TRUE(QFile::exists(ownerPath()));
    EXPECT_TRUE(readAll(ownerPath()).contains(QByteArray::number(static_cast<qlonglong>(::getpid()))));
    EXPECT_EQ(CompoundFile::open(path, StorageAccess::ReadOnly).error().hr, StorageHr::ShareViolation);
    // The owner file goes on standing for the new file a save puts in place.
    first.value()->root().createStream(QStringLiteral("More"), CreateMode::Replace).value()->write("x");
    ASSERT_TRUE(first.value()->save().ok());
    EXPECT_TRUE(QFile::exists(ownerPath()));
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
