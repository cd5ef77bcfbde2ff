// ctest-label: results
#include "framework/core/file_finder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes any missing parent folders, then an empty file; a failed open ends only this helper, not
// the calling test.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(FileFinder, OwnFilesFirstThenSubfoldersInNameOrder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Made in an order that is not the search order.
    touch(root + QStringLiteral("/b/deep/z.qadb"));
    touch(root + QStringLiteral("/B/y.QADB"));
    touch(root + QStringLiteral("/a/x.txt"));
    touch(root + QStringLiteral("/A/sub/w.qadb"));
    // A is searched before a, B and b, and its subfolder sub is searched before them too, so a
    // match deep in the first folder in name order wins over files in later folders.
    EXPECT_EQ(CFileFinder::FindFirst(root, QStringLiteral("*.qadb")), root + QStringLiteral("/A/sub/w.qadb"));

    // A matching file of the folder itself wins over every subfolder; among
    // names equal ignoring case the ordinal order decides.
    touch(root + QStringLiteral("/report.html"));
    touch(root + QStringLiteral("/Report.html"));
    // Both names can exist only on a file system that tells case apart; the upper-case name sorts
    // first.
    EXPECT_EQ(CFileFinder::FindFirst(root, QStringLiteral("Report.html")), root + QStringLiteral("/Report.html"));
    touch(root + QStringLiteral("/c.qadb"));
    EXPECT_EQ(CFileFinder::FindFirst(root, QStringLiteral("*.qadb")), root + QStringLiteral("/c.qadb"));

    // No match, a missing folder and an empty folder name all give an empty string.
    EXPECT_TRUE(CFileFinder::FindFirst(root, QStringLiteral("*.none")).isEmpty());
    EXPECT_TRUE(CFileFinder::FindFirst(root + QStringLiteral("/missing"), QStringLiteral("*")).isEmpty());
    EXPECT_TRUE(CFileFinder::FindFirst(QString(), QStringLiteral("*")).isEmpty());
}

TEST(FileFinder, ALinkBackToAnAncestorIsSearchedOnce)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(root + QStringLiteral("/a"));
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/a/loop")));
    // The link a/loop points back at the root, yet the search still ends. In the second call it
    // passes a, which sorts before z, and still reaches z.
    EXPECT_TRUE(CFileFinder::FindFirst(root, QStringLiteral("*.qadb")).isEmpty());
    touch(root + QStringLiteral("/z/found.qadb"));
    EXPECT_EQ(CFileFinder::FindFirst(root, QStringLiteral("*.qadb")), root + QStringLiteral("/z/found.qadb"));
}
