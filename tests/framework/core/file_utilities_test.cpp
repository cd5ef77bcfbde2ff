// ctest-label: framework
#include "framework/core/file_utilities.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The fixture gives each test its own QTemporaryDir. path() resolves names inside it, write()
// creates any missing parent folders before writing, and read() returns "<missing>" for a file it
// cannot open, so an absent file shows up as a mismatch in the comparison rather than as a
// separate failure.
class FileUtilities : public testing::Test
{
protected:
    QString path(const QString& relative) const { return dir.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        // A fatal assertion in a void helper leaves only the helper, so a file that cannot be
        // opened stops this write while the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
};

TEST_F(FileUtilities, FileExistsForFilesAndFolders)
{
    write(u"a.txt"_s, "a");
    EXPECT_TRUE(FileExists(path(u"a.txt"_s)));
    // FileExists accepts a folder as well as a file, here the temporary folder itself.
    EXPECT_TRUE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(path(u"b.txt"_s)));
    // An empty path counts as not existing.
    EXPECT_FALSE(FileExists(QString()));
}

TEST_F(FileUtilities, CreateDirectoryPathMakesAllParents)
{
    // One call creates all three missing levels x, x/y and x/y/z.
    EXPECT_TRUE(CreateDirectoryPath(path(u"x/y/z"_s)));
    EXPECT_TRUE(QFileInfo(path(u"x/y/z"_s)).isDir());
    EXPECT_TRUE(CreateDirectoryPath(path(u"x/y/z"_s))); // existing counts
    write(u"file"_s, "f");
    // A path already taken by a file gives false, because it is not a folder.
    EXPECT_FALSE(CreateDirectoryPath(path(u"file"_s)));
    // A folder cannot be created below a file, so this call also gives false.
    EXPECT_FALSE(CreateDirectoryPath(path(u"file/sub"_s)));
}

TEST_F(FileUtilities, CopyFolderByPatternIntoSubFolders)
{
    write(u"src/a.htm"_s, "a");
    write(u"src/B.HTM"_s, "b");
    write(u"src/c.css"_s, "c");
    write(u"src/noext"_s, "n");
    write(u"src/sub/d.htm"_s, "d");

    // "*.htm" also matches "B.HTM", so the pattern ignores case. With the fourth argument false,
    // the sub folder and its d.htm are left out, and c.css and noext do not match.
    EXPECT_TRUE(CopyFolder(path(u"src"_s), path(u"out/one"_s), u"*.htm"_s, false, false));
    // Dirs is listed as well, so a sub folder copied by mistake would appear here and fail the
    // comparison.
    QStringList copied = QDir(path(u"out/one"_s)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    copied.sort();
    EXPECT_EQ(copied, (QStringList{u"B.HTM"_s, u"a.htm"_s}));

    // "*.*" also takes "noext", which has no dot. With the fourth argument true, the sub folder is
    // copied together with its contents.
    EXPECT_TRUE(CopyFolder(path(u"src"_s), path(u"out/all"_s), u"*.*"_s, true, false));
    EXPECT_EQ(read(u"out/all/noext"_s), QByteArray("n"));
    EXPECT_EQ(read(u"out/all/sub/d.htm"_s), QByteArray("d"));

    // A pattern without wildcards selects exactly one file.
    EXPECT_TRUE(CopyFolder(path(u"src"_s), path(u"out/single"_s), u"c.css"_s, false, false));
    EXPECT_EQ(QDir(path(u"out/single"_s)).entryList(QDir::Files), QStringList{u"c.css"_s});
}

TEST_F(FileUtilities, CopyFolderReplacesOnlyWithOverwrite)
{
    write(u"src/a.txt"_s, "new");
    write(u"src/b.txt"_s, "b");
    write(u"dst/a.txt"_s, "old");
    // The kept file was not copied, so not every file was; the others were.
    EXPECT_FALSE(CopyFolder(path(u"src"_s), path(u"dst"_s), u"*"_s, false, false));
    EXPECT_EQ(read(u"dst/a.txt"_s), QByteArray("old"));
    EXPECT_EQ(read(u"dst/b.txt"_s), QByteArray("b"));
    // With the fifth argument true the existing a.txt is replaced, so every file is copied and the
    // result is true.
    EXPECT_TRUE(CopyFolder(path(u"src"_s), path(u"dst"_s), u"*"_s, false, true));
    EXPECT_EQ(read(u"dst/a.txt"_s), QByteArray("new"));
}

TEST_F(FileUtilities, CopyFolderReportsWhatCouldNotBeCopied)
{
    write(u"src/a.txt"_s, "a");
    write(u"src/b.txt"_s, "b");
    // A folder where the copy of b.txt should go makes that copy fail.
    QDir().mkpath(path(u"dst/b.txt"_s));
    EXPECT_FALSE(CopyFolder(path(u"src"_s), path(u"dst"_s), u"*"_s, false, true));
    EXPECT_EQ(read(u"dst/a.txt"_s), QByteArray("a"));

    // A source folder that does not exist gives false.
    EXPECT_FALSE(CopyFolder(path(u"missing"_s), path(u"dst2"_s), u"*"_s, false, false));
    write(u"blocker"_s, "x");
    // The target cannot be created below the file "blocker", so the copy fails.
    EXPECT_FALSE(CopyFolder(path(u"src"_s), path(u"blocker/dst"_s), u"*"_s, false, false));
}

TEST_F(FileUtilities, CopyIntoItsOwnSubFolderEnds)
{
    write(u"src/a.txt"_s, "a");
    // The target lies inside the source and copying is recursive, yet the call returns. The new
    // copy folder is not copied into itself again.
    EXPECT_TRUE(CopyFolder(path(u"src"_s), path(u"src/copy"_s), u"*"_s, true, false));
    EXPECT_EQ(read(u"src/copy/a.txt"_s), QByteArray("a"));
    EXPECT_FALSE(QFileInfo::exists(path(u"src/copy/copy"_s)));
}

TEST_F(FileUtilities, ContainedCopyTakesOneFileAndStaysInsideBothFolders)
{
    write(u"src/img/a.png"_s, "a");
    write(u"src/Pics/B.png"_s, "b");
    write(u"src/img/sub/c.png"_s, "c");
    write(u"secret.txt"_s, "secret");
    QDir().mkpath(path(u"dst"_s));
    QDir().mkpath(path(u"outside"_s));
    ASSERT_TRUE(QFile::link(path(u"secret.txt"_s), path(u"src/link.txt"_s)));
    ASSERT_TRUE(QFile::link(path(u"outside"_s), path(u"dst/out"_s)));
    // Each case gives the text to resolve, the expected result and, for Copied, the place the file
    // should land below "dst". "Refused" marks text that is absolute, empty, climbs out through
    // "..", or passes through a link that leaves either folder. "Failed" marks text that stays
    // inside but does not name a plain file. Backslashes act as separators, and a name found
    // without regard to case keeps the requested spelling at the target.
    const struct
    {
        QString text;
        ContainedCopy expected;
        QString copiedTo; // relative to "dst"
    } cases[] = {
        {u"img/a.png"_s, ContainedCopy::Copied, u"img/a.png"_s},
        {u"img\\a.png"_s, ContainedCopy::Copied, u"img/a.png"_s},
        {u"pics/b.PNG"_s, ContainedCopy::Copied, u"pics/b.PNG"_s},   // found without regard to case
        {u"img/../img/a.png"_s, ContainedCopy::Copied, u"img/a.png"_s},
        {u"../secret.txt"_s, ContainedCopy::Refused, {}},
        {u"img/../../secret.txt"_s, ContainedCopy::Refused, {}},
        {path(u"secret.txt"_s), ContainedCopy::Refused, {}},
        {u"C:\\x\\y.png"_s, ContainedCopy::Refused, {}},
        {u"link.txt"_s, ContainedCopy::Refused, {}},                // a link out of the source folder
        {u"out/a.png"_s, ContainedCopy::Refused, {}},               // a link out of the target folder
        {u""_s, ContainedCopy::Refused, {}},
        {u"img/*.png"_s, ContainedCopy::Failed, {}},                // a name, never a pattern
        {u"img/sub"_s, ContainedCopy::Failed, {}},                  // a folder
        {u"img/missing.png"_s, ContainedCopy::Failed, {}},
    };
    for (const auto& c : cases) {
        // Every case runs with overwrite on, so a repeated target such as img/a.png is replaced
        // rather than kept.
        EXPECT_EQ(CopyContainedFile(path(u"src"_s), c.text, path(u"dst"_s), true), c.expected) << c.text.toStdString();
        if (!c.copiedTo.isEmpty()) {
            EXPECT_TRUE(QFileInfo(path(u"dst/"_s + c.copiedTo)).isFile()) << c.text.toStdString();
        }
    }
    // The link "dst/out" points to "outside"; its staying empty shows that no case wrote through
    // that link.
    EXPECT_TRUE(QDir(path(u"outside"_s)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(u"dst/secret.txt"_s)));
    EXPECT_FALSE(QFileInfo::exists(path(u"dst/img/*.png"_s)));

    // Without overwrite an existing file stays as it was.
    write(u"dst/img/a.png"_s, "mine");
    // Without overwrite an existing target yields Kept, not Copied, and its bytes stay as they
    // were.
    EXPECT_EQ(CopyContainedFile(path(u"src"_s), u"img/a.png"_s, path(u"dst"_s), false), ContainedCopy::Kept);
    EXPECT_EQ(read(u"dst/img/a.png"_s), QByteArray("mine"));
    EXPECT_EQ(CopyContainedFile(path(u"src"_s), u"img/a.png"_s, path(u"dst"_s), true), ContainedCopy::Copied);
    EXPECT_EQ(read(u"dst/img/a.png"_s), QByteArray("a"));
}

} // namespace
