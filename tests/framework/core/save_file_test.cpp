// ctest-label: framework
#include "framework/core/save_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns false if the save file cannot be opened or the commit fails, so each caller gets one
// result for the whole save.
bool saveText(const QString& path, const QByteArray& text)
{
    SafeSave::SaveFile file(path);
    if (!OpenSaveFile(file))
        return false;
    file.write(text);
    return CommitSaveFile(file);
}

TEST(SaveFile, KeepsOwnerGroupAndMode)
{
    // Handing the file to ids 4321 and 8765 needs root, so other users skip the test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.config"));
    ASSERT_TRUE(saveText(path, "old"));
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::chown(native.constData(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);

    ASSERT_TRUE(saveText(path, "new"));

    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    // Masking with 07777 keeps only the permission bits and drops the file-type bits of st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "new");
}

TEST(SaveFile, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(saveText(path, "old"));
    // A parent that is a file cannot take the new file.
    EXPECT_FALSE(saveText(path + QStringLiteral("/child.txt"), "x"));
    // The failed save must not have touched a.txt, which still reads old.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
}

} // namespace
