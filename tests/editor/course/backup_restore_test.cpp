// ctest-label: editorpages
#include "editor/course/backup_restore.h"

#include "editor/course/project_backup.h"
#include "editor/course/save_option.h"

#include "tests/model/course/course_test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using CourseTest::readFile;
using CourseTest::writeFile;

// Lets gtest show a failing QStringList comparison as its entries joined by " | ", so mismatched
// names are readable.
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << list.join(QStringLiteral(" | ")).toStdString();
}

namespace {

// Builds the expected name lists from UTF-8 literals, keeping order and duplicates.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList result;
    for (const char* item : items)
        result << QString::fromUtf8(item);
    return result;
}

class BackupRestoreTest : public ::testing::Test
{
protected:
    // m_project ends with "/", so names are appended by plain concatenation; __BACKUP__ is made
    // here because writeArchive runs its script inside it and the scripts write Backup.zip there.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_project = m_root.filePath(QStringLiteral("course/"));
        ASSERT_TRUE(QDir().mkpath(m_project + QStringLiteral("__BACKUP__")));
    }

    // Python's zipfile writes the archive, so the list is read from what
    // another tool wrote.
    void writeArchive(const QString& script)
    {
        // Needs python3 on the path; the script is prefixed with the zipfile and struct imports,
        // gets up to 60 seconds, and a nonzero exit fails the test with Python's error output.
        QProcess p;
        p.setWorkingDirectory(m_project + QStringLiteral("__BACKUP__"));
        p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import zipfile, struct\n") + script});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }

    // Entry names in listing order, duplicates kept, for comparing with list().
    static QStringList names(const CBackupRestore& restore)
    {
        QStringList list;
        for (const CBackupRestore::Entry& e : restore.GetEntries())
            list << e.name;
        return list;
    }

    // The index of every listed entry, so Restore is asked for all of them.
    static std::vector<uint64_t> all(const CBackupRestore& restore)
    {
        std::vector<uint64_t> indexes;
        for (const CBackupRestore::Entry& e : restore.GetEntries())
            indexes.push_back(e.index);
        return indexes;
    }

    QTemporaryDir m_root;
    QString m_project;
};

// Names that are absolute or climb out, and links, are refused; the rest are
// written in list order, so the later version of a name wins.
TEST_F(BackupRestoreTest, RestoresSafeEntriesInOrderAndReportsTheOthers)
{
    // The archive mixes page.html twice (the first with a fixed timestamp), a climbing name, an
    // absolute name, a climbing name with backslashes, and a Unix symbolic link entry (create
    // system 3, link mode in the high 16 bits of external_attr).
    writeArchive(QStringLiteral(R"PY(
with zipfile.ZipFile('Backup.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr(zipfile.ZipInfo('page.html', (2024, 3, 1, 10, 20, 30)), b'old page')
    z.writestr('../evil.txt', b'evil')
    z.writestr('/etc/x', b'abs')
    z.writestr('img/a.png', b'png')
    z.writestr('sub\\..\\..\\win.txt', b'win')
    link = zipfile.ZipInfo('link.html'); link.create_system = 3; link.external_attr = 0o120777 << 16
    z.writestr(link, b'/etc/passwd')
    z.writestr('page.html', b'new page')
)PY"));
    CBackupRestore restore(m_project);
    ASSERT_TRUE(restore.Open());
    // The listing keeps refused names and both page.html entries, in archive order.
    EXPECT_EQ(names(restore), list({"page.html", "../evil.txt", "/etc/x", "img/a.png", "sub\\..\\..\\win.txt",
                                           "link.html", "page.html"}));
    EXPECT_EQ(restore.GetUnlisted(), 0u);
    // Only the first entry has a fixed date; the second page.html is stamped when the script runs.
    EXPECT_EQ(restore.GetEntries()[0].modified, QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));

    // All seven indexes: the two page.html entries are both restored and the later one is written
    // last, so the file ends as "new page".
    const CBackupRestore::Report report = restore.Restore(all(restore));
    EXPECT_EQ(report.restored, list({"page.html", "img/a.png", "page.html"}));
    EXPECT_EQ(report.refused, list({"../evil.txt", "/etc/x", "sub\\..\\..\\win.txt", "link.html"}));
    EXPECT_TRUE(report.failure.isEmpty()) << report.failure.toStdString();
    EXPECT_EQ(readFile(m_project + QStringLiteral("page.html")), "new page");
    EXPECT_EQ(readFile(m_project + QStringLiteral("img/a.png")), "png");
    // From course/, "../evil.txt" and "sub\..\..\win.txt" would both land in m_root, so that is
    // where their absence is checked.
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("evil.txt"))));
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("win.txt"))));
    EXPECT_FALSE(QFileInfo::exists(m_project + QStringLiteral("link.html")));

    // The older version alone, then a folder that is a link out of the project.
    EXPECT_EQ(restore.Restore({0}).restored, list({"page.html"}));
    EXPECT_EQ(readFile(m_project + QStringLiteral("page.html")), "old page");
    QTemporaryDir outside;
    // img is replaced by a link to a folder outside the project; restoring index 3 (img/a.png)
    // through it must be refused and leave the outside folder empty.
    ASSERT_TRUE(QDir(m_project + QStringLiteral("img")).removeRecursively());
    ASSERT_TRUE(QFile::link(outside.path(), m_project + QStringLiteral("img")));
    EXPECT_EQ(restore.Restore({3}).refused, list({"img/a.png"}));
    EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("a.png"))));
}

// The save backup's own archive: three saves of one page give three rows of
// one name, oldest first; restoring the oldest and then the newest leaves the
// newest.
TEST_F(BackupRestoreTest, ListsEveryBackedUpVersion)
{
    // Three saves of p.html, each with its modification time set to base plus 1, 2 and 3 minutes,
    // each backed up through CProjectBackup.
    const QString page = m_project + QStringLiteral("p.html");
    const CProjectBackup backup(m_project);
    const QDateTime base(QDate(2025, 6, 1), QTime(9, 0, 0));
    for (int version = 1; version <= 3; ++version) {
        ASSERT_TRUE(writeFile(page, "v" + QByteArray::number(version)));
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(base.addSecs(60 * version), QFileDevice::FileModificationTime));
        file.close();
        ASSERT_EQ(backup.BackupFile(page, SaveOptionBackupUnchanged), SaveOptionBackupUnchanged);
    }
    // The current text matches no backed-up version, so after the restore the content shows which
    // version was written last.
    ASSERT_TRUE(writeFile(page, "current"));
    CBackupRestore restore(m_project);
    ASSERT_TRUE(restore.Open());
    ASSERT_EQ(names(restore), list({"p.html", "p.html", "p.html"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(restore.GetEntries()[size_t(i)].modified, base.addSecs(60 * (i + 1))) << i;
    // Indexes 0 and 2 are written in that order, v1 then v3, so v3 remains.
    EXPECT_EQ(restore.Restore({0, 2}).restored.size(), 2);
    EXPECT_EQ(readFile(page), "v3");
}

// A missing or foreign archive does not open; a cut directory lists what
// precedes the cut; an entry too large to restore stops the restore with
// its name.
TEST_F(BackupRestoreTest, DamagedArchives)
{
    CBackupRestore restore(m_project);
    // No archive exists yet, and then a file that is no ZIP stands at the archive path; neither
    // opens.
    EXPECT_FALSE(restore.Open());
    ASSERT_TRUE(writeFile(restore.GetArchivePath(), "no ZIP archive at all"));
    EXPECT_FALSE(restore.Open());

    // Three stored entries, then patched: the second central header's size (offset 24) and second
    // local header's size (offset 22) are set near 4 GiB, and the end record claims 5 entries
    // instead of 3.
    writeArchive(QStringLiteral(R"PY(
with zipfile.ZipFile('Backup.zip', 'w', zipfile.ZIP_STORED) as z:
    z.writestr('a.html', b'a')
    z.writestr('huge.html', b'h')
    z.writestr('c.html', b'c')
b = bytearray(open('Backup.zip','rb').read())
c = b.find(b'PK\x01\x02', b.find(b'PK\x01\x02') + 4)
b[c+24:c+28] = struct.pack('<I', 0xFFFFFFF0)
l = b.find(b'PK\x03\x04', 4)
b[l+22:l+26] = struct.pack('<I', 0xFFFFFFF0)
e = b.rfind(b'PK\x05\x06')
b[e+8:e+12] = struct.pack('<HH', 5, 5)
open('Backup.zip','wb').write(b)
)PY"));
    ASSERT_TRUE(restore.Open());
    EXPECT_EQ(names(restore), list({"a.html", "huge.html", "c.html"}));
    // 5 claimed minus 3 found gives 2 unlisted.
    EXPECT_EQ(restore.GetUnlisted(), 2u);
    // The restore stops at huge.html: a.html before it is written, c.html after it is not.
    const CBackupRestore::Report report = restore.Restore({0, 1, 2});
    EXPECT_EQ(report.restored, list({"a.html"}));
    EXPECT_TRUE(report.failure.contains(QStringLiteral("huge.html"))) << report.failure.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_project + QStringLiteral("huge.html")));
    EXPECT_FALSE(QFileInfo::exists(m_project + QStringLiteral("c.html")));
}

} // namespace
