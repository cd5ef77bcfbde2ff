// ctest-label: platform
#include "platform/save/safe_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using SafeSave::Reason;

// Returns the marker "<unreadable>" instead of empty bytes when the file cannot be opened, so a
// missing file is told apart from an empty one in comparisons.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A failing stat() is recorded as a non-fatal failure and a zeroed struct is returned, so the
// later checks still run.
struct stat statOf(const QString& path)
{
    struct stat st{};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st;
}

class SafeSaveTest : public ::testing::Test
{
protected:
    // XDG_STATE_HOME is pointed at a "state" folder inside the temporary folder; the previous
    // value is kept so TearDown can restore it.
    void SetUp() override
    {
        // Copies of in-place writes go below the test's own folder.
        m_oldState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("state"))));
        m_path = m_dir.filePath(QStringLiteral("data.config"));
    }
    void TearDown() override
    {
        // Faults are cleared here as well, so an ASSERT that leaves a test early does not leave
        // injected faults for the next test.
        SafeSave::Testing::ClearFaults();
        qputenv("XDG_STATE_HOME", m_oldState);
    }

    // Lists every other file in the test folder, hidden ones included because the temporary save
    // files start with a dot; an empty list means a save left nothing behind.
    QStringList leftovers() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("data.config"));
        return names;
    }

    QTemporaryDir m_dir;
    QByteArray m_oldState;
    QString m_path;
};

TEST_F(SafeSaveTest, FaultsDecideBetweenInPlaceAndFailureAndKeepTheOldFile)
{
    struct Case
    {
        const char* name;
        bool existing;
        // Each fault is an errno value; the cases use the first to make creating a new file fail
        // and the second to make keeping the old owner fail.
        SafeSave::Testing::Faults faults;
        Reason reason;      // None: the save succeeds
        bool inPlace;
    };
    // When a new file cannot be created (EACCES or EPERM) or the owner cannot be kept, an existing
    // file is overwritten in place; with no existing file EACCES gives NoNewFile, and no space,
    // quota, too many open files or a read-only disk fail with their own reasons.
    const Case cases[] = {
        {"plain save", true, {}, Reason::None, false},
        {"new file", false, {}, Reason::None, false},
        {"folder refuses a new file (EACCES)", true, {EACCES, 0, 0}, Reason::None, true},
        {"folder refuses a new file (EPERM)", true, {EPERM, 0, 0}, Reason::None, true},
        {"folder refuses and there is no file", false, {EACCES, 0, 0}, Reason::NoNewFile, false},
        {"no free inode", true, {ENOSPC, 0, 0}, Reason::DiskFull, false},
        {"quota", true, {EDQUOT, 0, 0}, Reason::QuotaExceeded, false},
        {"too many open files", true, {EMFILE, 0, 0}, Reason::TooManyOpenFiles, false},
        {"read-only disk", true, {EROFS, 0, 0}, Reason::ReadOnlyFileSystem, false},
        {"owner cannot be kept", true, {0, EPERM, 0}, Reason::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh: the file is removed and, where the case needs one, written
        // again with a known owner, group and mode.
        QFile::remove(m_path);
        if (c.existing) {
            writePlain(m_path, "old content that is longer than the new");
            // Another owner and group than the saving process's, so that keeping them matters.
            ASSERT_EQ(::chown(QFile::encodeName(m_path).constData(), 4321, 8765), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(m_path).constData(), 0640), 0);
        }
        SafeSave::Testing::InjectFaults(c.faults);
        SafeSave::SaveFile file(m_path);
        bool ok = file.open(QIODevice::WriteOnly);
        if (ok) {
            file.write("new");
            ok = file.commit();
        }
        SafeSave::Testing::ClearFaults();
        EXPECT_EQ(file.saveError().reason, c.reason) << file.saveError().text().toStdString();
        // A save succeeds exactly when the case expects no reason.
        EXPECT_EQ(ok, c.reason == Reason::None);
        if (ok) {
            EXPECT_EQ(file.writesInPlace(), c.inPlace);
            EXPECT_EQ(readAll(m_path), "new");
        } else {
            EXPECT_FALSE(file.saveError().text().isEmpty());
            // A failed save keeps the old content; with no earlier file nothing is created, and
            // readAll returns its marker.
            EXPECT_EQ(readAll(m_path), c.existing ? QByteArray("old content that is longer than the new")
                                                  : QByteArray("<unreadable>"));
        }
        // Whether the save went through a new file or in place, the existing file keeps owner
        // 4321, group 8765 and mode 0640.
        if (c.existing) {
            const struct stat st = statOf(m_path);
            EXPECT_EQ(st.st_uid, 4321u);
            EXPECT_EQ(st.st_gid, 8765u);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
        EXPECT_EQ(leftovers(), QStringList());
        // Nothing may stay in the state folder either, so copies made for an in-place write are
        // removed once it completes.
        EXPECT_EQ(QDir(SafeSave::StateFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }
}

TEST_F(SafeSaveTest, NewFileGetsTheUmaskModeAndALinkStaysALink)
{
    // With umask 027 a new file gets 0666 & ~027 = 0640; umask returns the old mask, which is
    // restored at once because the mask applies to the whole process.
    const mode_t mask = ::umask(027);
    const SafeSave::Error made = SafeSave::SaveBytes(m_path, "a");
    ::umask(mask);
    ASSERT_FALSE(made.failed());
    EXPECT_EQ(statOf(m_path).st_mode & 07777, 0640u);

    const QString link = m_dir.filePath(QStringLiteral("link.config"));
    ASSERT_TRUE(QFile::link(m_path, link));
    // Saving through a symbolic link writes the target's content and leaves the link a link rather
    // than a regular file.
    ASSERT_FALSE(SafeSave::SaveBytes(link, "through the link").failed());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(m_path), "through the link");
}

TEST_F(SafeSaveTest, CancelledOrFailedWritesLeaveNothingBehind)
{
    writePlain(m_path, "old");
    {
        SafeSave::SaveFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
        // After cancelWriting, further writes return -1 and commit fails with Reason::Cancelled.
        file.cancelWriting();
        EXPECT_EQ(file.write("more"), -1);
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.saveError().reason, Reason::Cancelled);
    }
    {
        // A SaveFile destroyed without commit also leaves the old content and no temporary file.
        SafeSave::SaveFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("never committed");
    }
    EXPECT_EQ(readAll(m_path), "old");
    EXPECT_EQ(leftovers(), QStringList());

    // A parent that is a file.
    EXPECT_EQ(SafeSave::SaveBytes(m_path + QStringLiteral("/x"), "x").reason, Reason::NoFolder);
    // A path that names a folder fails with IsFolder.
    EXPECT_EQ(SafeSave::SaveBytes(m_dir.path(), "x").reason, Reason::IsFolder);
}

TEST_F(SafeSaveTest, NextSaveRemovesAKilledSavesTemporaryFileButNotALiveOne)
{
    writePlain(m_path, "old");
    const QString stale = m_dir.filePath(QStringLiteral(".data.config.saving-0"));
    const QString live = m_dir.filePath(QStringLiteral(".data.config.saving-1"));
    writePlain(stale, "killed");
    writePlain(live, "still being written");
    const int liveFd = ::open(QFile::encodeName(live).constData(), O_RDONLY);
    ASSERT_GE(liveFd, 0);
    // An exclusive flock on the live file marks it as in use; the save must remove the unlocked
    // stale file and leave the locked one.
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);

    ASSERT_FALSE(SafeSave::SaveBytes(m_path, "new").failed());
    EXPECT_EQ(readAll(m_path), "new");
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral(".data.config.saving-1")});
    ::close(liveFd);
    // Once the lock is released, the next save removes that file too.
    ASSERT_FALSE(SafeSave::SaveBytes(m_path, "newer").failed());
    EXPECT_EQ(leftovers(), QStringList());
}

// A pending copy in the state folder (an in-place write killed halfway) is
// written back by the loader's call and by the next save.
TEST_F(SafeSaveTest, InterruptedInPlaceWriteIsFinishedFromItsCopy)
{
    writePlain(m_path, "old old old old");
    // What a killed in-place write leaves: the copies, the marker and a cut file.
    const QByteArray target = QFile::encodeName(QFileInfo(m_path).absoluteFilePath());
    // EACCES on the new file forces an in-place write, which leaves exactly one folder in the
    // state folder for this file.
    SafeSave::Testing::InjectFaults({EACCES, 0, 0});
    ASSERT_FALSE(SafeSave::SaveBytes(m_path, "complete new content").failed());
    SafeSave::Testing::ClearFaults();
    const QString copies = SafeSave::StateFolder();
    const QStringList folders = QDir(copies).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    const QString folder = copies + u'/' + folders[0];
    // The marker written below holds the target path and the new content's length: "complete new
    // content" has 20 bytes.
    writePlain(folder + QStringLiteral("/new"), "complete new content");
    writePlain(folder + QStringLiteral("/old"), "old old old old");
    writePlain(folder + QStringLiteral("/pending"), target + "\n20\n");
    writePlain(m_path, "completeld old old"); // cut: new bytes over old ones

    // Restoring writes the saved new content over the cut file and removes the marker, so a second
    // call finds nothing to do.
    EXPECT_EQ(SafeSave::RestoreInterruptedSave(m_path), SafeSave::Recovery::Restored);
    EXPECT_EQ(readAll(m_path), "complete new content");
    EXPECT_EQ(SafeSave::RestoreInterruptedSave(m_path), SafeSave::Recovery::Nothing);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/pending")));
}

TEST_F(SafeSaveTest, KilledInPlaceSavesLeaveTheOldOrTheNewContent)
{
    QByteArray contents[3];
    for (int i = 0; i < 3; ++i)
        contents[i] = QByteArray(256 * 1024 + i * 4096, char('a' + i)) + QByteArray::number(i);
    writePlain(m_path, contents[0]);
    // The fixed seed 7 gives the same kill delays, between 2 and 30 milliseconds, on every run.
    QRandomGenerator random(7);
    int restored = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this branch: it saves contents 1 and 2 in turn (i goes 1, 2, 1,
        // 2) until it is killed.
        if (child == 0) {
            // Slow, chunked overwrites so that a kill lands inside one.
            SafeSave::Testing::InjectFaults({EACCES, 0, 512});
            for (int i = 1;; i = i % 2 + 1)
                SafeSave::SaveBytes(m_path, contents[i]);
        }
        ::usleep(useconds_t(random.bounded(2000, 30000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // After each kill the parent runs the restore, as a program would on its next load, and
        // counts the rounds where it finished an interrupted overwrite.
        if (SafeSave::RestoreInterruptedSave(m_path) == SafeSave::Recovery::Restored)
            ++restored;
        const QByteArray now = readAll(m_path);
        // Whatever the kill hit, the file must hold one of the three whole contents.
        ASSERT_TRUE(now == contents[0] || now == contents[1] || now == contents[2])
            << "round " << round << ": " << now.size() << " bytes";
    }
    // The count is only printed, since how many kills land inside an overwrite depends on timing.
    std::printf("%d of 40 kills interrupted an overwrite that the next load finished\n", restored);
}

TEST_F(SafeSaveTest, DiskWithoutFreeInodesFailsTheSaveAndKeepsTheFile)
{
    const QString mount = m_dir.filePath(QStringLiteral("tmpfs"));
    ASSERT_TRUE(QDir().mkpath(mount));
    const QByteArray native = QFile::encodeName(mount);
    // A 4 MiB tmpfs with only 8 inodes; where mounting fails, for example without the needed
    // privileges, the test is skipped.
    if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=4m,nr_inodes=8") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const QString path = mount + QStringLiteral("/Tessaly.config");
    const QByteArray old(200 * 1024, 'o');
    writePlain(path, old);
    // Creates empty files until the open fails because no inode is left.
    for (int i = 0;; ++i) {
        QFile filler(mount + QStringLiteral("/fill%1").arg(i));
        if (!filler.open(QIODevice::WriteOnly))
            break;
    }
    // The 300 KiB would fit in the remaining space, so only the missing inode can fail the save,
    // which must report DiskFull and keep the old 200 KiB.
    const SafeSave::Error error = SafeSave::SaveBytes(path, QByteArray(300 * 1024, 'n'));
    EXPECT_EQ(error.reason, Reason::DiskFull);
    EXPECT_EQ(readAll(path), old);
    ::umount2(native.constData(), MNT_DETACH);
}

} // namespace
