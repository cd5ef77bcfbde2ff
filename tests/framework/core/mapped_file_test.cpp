// ctest-label: ctlbase
#include "framework/core/file_utilities.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture with a temporary folder: path() makes names into paths inside it, write() creates a file
// with the given bytes and read() returns its content, or "<missing>" when it can't be opened, so
// a missing file never equals expected content.
class FileHelpers : public testing::Test
{
protected:
    QString path(const QString& relative) const { return dir.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const
    {
        QFile file(path(relative));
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

TEST_F(FileHelpers, ReadWriteViewWritesThroughToTheFile)
{
    write(u"data.bin"_s, "0123456789");
    CMappedFile file;
    ASSERT_TRUE(file.Open(path(u"data.bin"_s), CMappedFile::ReadWrite));
    // Map(3, 0) maps from byte 3 to the end, so the view covers 7 of the 10 bytes and view[0] is
    // the file's fourth byte; the second argument adds steps of 4 GiB, as the read-only test
    // shows.
    uchar* view = file.Map(3, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(file.GetViewSize(), 7);
    view[0] = 'x';
    view[6] = 'y';
    // Close writes the changes through: 'x' replaces the '3' and 'y' the final '9'.
    file.Close();
    EXPECT_EQ(read(u"data.bin"_s), "012x45678y");

    // A mapping larger than the file extends it.
    ASSERT_TRUE(file.Open(path(u"data.bin"_s), CMappedFile::ReadWrite));
    // The third argument asks for a view size; 12 bytes on a 10-byte file opened for writing
    // extends it, and the byte between the old end and 'z' reads as zero.
    view = file.Map(0, 0, 12);
    ASSERT_NE(view, nullptr);
    view[11] = 'z';
    file.Close();
    EXPECT_EQ(read(u"data.bin"_s), QByteArray("012x45678y\0z", 12));
}

TEST_F(FileHelpers, ReadOnlyViewGivesTheBytesAndCannotGrow)
{
    write(u"data.bin"_s, "abcdef");
    CMappedFile file;
    ASSERT_TRUE(file.Open(path(u"data.bin"_s), CMappedFile::Read));
    const uchar* view = file.Map(0, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(view), 6), "abcdef");
    // A read-only view can't extend the file, so a size past its end fails, as do a start at the
    // end, a start 4 GiB on and any Map after Close.
    EXPECT_EQ(file.Map(0, 0, 100), nullptr);
    EXPECT_EQ(file.Map(6, 0), nullptr); // at the end
    EXPECT_EQ(file.Map(0, 1), nullptr); // 4 GiB on
    file.Close();
    EXPECT_EQ(file.Map(0, 0), nullptr);
    EXPECT_EQ(read(u"data.bin"_s), "abcdef");
}

TEST_F(FileHelpers, OpeningWhatIsNoRegularFileFailsCleanly)
{
    write(u"plain"_s, "x");
    write(u"empty"_s, "");
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder"_s));
    // mkfifo creates a named pipe, a file that is not a regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(path(u"pipe"_s)).constData(), 0600), 0);
    // "plain/below" names a path below a regular file and "missing" one that does not exist; Open
    // fails for every name in both modes, and Map then gives null.
    for (const QString& name : {u"folder"_s, u"pipe"_s, u"plain/below"_s, u"missing"_s}) {
        for (auto access : {CMappedFile::Read, CMappedFile::ReadWrite}) {
            CMappedFile file;
            EXPECT_FALSE(file.Open(path(name), access)) << name.toStdString();
            EXPECT_EQ(file.Map(0, 0), nullptr);
        }
    }
    // The failed ReadWrite open did not create the missing file.
    EXPECT_FALSE(QFileInfo::exists(path(u"missing"_s))); // never created
    CMappedFile empty;
    ASSERT_TRUE(empty.Open(path(u"empty"_s), CMappedFile::Read));
    // Opening an empty file succeeds, but there are no bytes to map, so Map gives null.
    EXPECT_EQ(empty.Map(0, 0), nullptr);
}

TEST_F(FileHelpers, LinksAndFolders)
{
    write(u"target.txt"_s, "t");
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder"_s));
    ASSERT_TRUE(QFile::link(path(u"target.txt"_s), path(u"link"_s)));
    ASSERT_TRUE(QFile::link(path(u"folder"_s), path(u"folderlink"_s)));
    // loop1 and loop2 point at each other, a link cycle that never reaches a real file.
    ASSERT_TRUE(QFile::link(path(u"loop2"_s), path(u"loop1"_s)));
    ASSERT_TRUE(QFile::link(path(u"loop1"_s), path(u"loop2"_s)));

    // PathIsDirectory follows links, so a link to a folder counts; a file, the unresolvable cycle
    // and an empty path do not.
    EXPECT_TRUE(PathIsDirectory(path(u"folder"_s)));
    EXPECT_TRUE(PathIsDirectory(path(u"folderlink"_s)));
    EXPECT_FALSE(PathIsDirectory(path(u"target.txt"_s)));
    EXPECT_FALSE(PathIsDirectory(path(u"loop1"_s)));
    EXPECT_FALSE(PathIsDirectory(QString()));

    QString link = path(u"link"_s);
    // ResolveShortcut replaces the path with the link's target and returns true; a plain file
    // returns false and keeps its path.
    EXPECT_TRUE(ResolveShortcut(link));
    EXPECT_EQ(link, path(u"target.txt"_s));
    QString plain = path(u"target.txt"_s);
    EXPECT_FALSE(ResolveShortcut(plain));
    EXPECT_EQ(plain, path(u"target.txt"_s));
    QString loop = path(u"loop1"_s);
    EXPECT_TRUE(ResolveShortcut(loop)); // one step, no endless walk
    EXPECT_EQ(loop, path(u"loop2"_s));
}

// The block holds 16 slots, each a 16-bit little-endian length followed by that many 16-bit
// characters without terminator: "ab" takes 2 + 4 = 6 bytes, the empty string and the 14 unused
// slots 2 bytes each, 30 in all, giving 36; an empty list gives 16 zero lengths, 32 bytes.
TEST(BuildStringTableBlock, WritesSixteenCountedSlots)
{
    const QByteArray block = BuildStringTableBlock({u"ab"_s, QString()});
    QByteArray expected("\x02\x00" "a\x00" "b\x00", 6);
    expected.append(QByteArray(30, '\0'));
    EXPECT_EQ(block, expected);
    EXPECT_EQ(block.size(), 36);

    const QByteArray wide = BuildStringTableBlock({QString(), u"\u00e9"_s});
    EXPECT_EQ(wide.mid(0, 6), QByteArray("\x00\x00\x01\x00\xe9\x00", 6));
    EXPECT_EQ(BuildStringTableBlock({}).size(), 32);
}

} // namespace
