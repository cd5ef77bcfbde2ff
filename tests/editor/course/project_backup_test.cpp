// ctest-label: editorapp
#include "editor/course/project_backup.h"

#include "editor/course/save_option.h"
#include "model/course/zip_file_reader.h"

#include "tests/model/course/course_test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

using namespace Qt::Literals::StringLiterals;
using CourseTest::readFile;
using CourseTest::writeFile;

// Readable lists in failure messages.
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << list.join(QStringLiteral(" | ")).toStdString();
}

namespace {

// Every entry of the archive as "name=content", read with libzip (whose
// consistency check would refuse the repeated names a backup keeps).
QStringList entries(const QString& archivePath)
{
    // libzip reports the reason for a failure through error, which goes into the returned marker
    // so the test shows why.
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {QStringLiteral("<not a ZIP archive: %1>").arg(error)};
    QStringList result;
    // Entries are read by index rather than by name, so repeated names each appear, in archive
    // order.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        // The buffer is sized from the entry's uncompressed size. A failed or short read is shown
        // as "<unreadable>" instead of partial content.
        QByteArray content(static_cast<qsizetype>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        const zip_int64_t read = file ? zip_fread(file, content.data(), stat.size) : -1;
        if (file)
            zip_fclose(file);
        result << QString::fromUtf8(stat.name) + QLatin1Char('=')
                      + (read == static_cast<zip_int64_t>(stat.size) ? QString::fromUtf8(content) : QStringLiteral("<unreadable>"));
    }
    // zip_discard closes the archive without writing anything back, so checking it never changes
    // what the code under test wrote.
    zip_discard(archive);
    return result;
}

class ProjectBackupTest : public ::testing::Test
{
protected:
    // Each test starts from a project folder that holds one page, whose content is "first".
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_project = m_folder.path() + QLatin1Char('/');
        m_page = m_project + QStringLiteral("pages/page.html");
        ASSERT_TRUE(writeFile(m_page, "first"));
    }

    QTemporaryDir m_folder;
    QString m_project;
    QString m_page;
};

TEST_F(ProjectBackupTest, OnlyOptionThreeWritesTheArchive)
{
    const CProjectBackup backup(m_project);
    // An empty path with option three returns 0 and writes nothing.
    EXPECT_EQ(backup.BackupFile(QString(), SaveOptionBackupUnchanged), 0);
    // Options 0, 1 and 2 come back unchanged and no archive appears, so only option three writes a
    // backup.
    for (int32_t option : {0, 1, 2})
        EXPECT_EQ(backup.BackupFile(m_page, option), option);
    EXPECT_FALSE(QFileInfo::exists(backup.GetArchivePath()));

    // The program's option is the one that applies by default.
    SetSaveOption(SaveOptionDoNotEnquire);
    // Without an option argument, BackupFile uses the program-wide option set through
    // SetSaveOption. The option is set back to Enquire afterwards because that state is shared
    // with every other test.
    EXPECT_EQ(backup.BackupFile(m_page), SaveOptionDoNotEnquire);
    SetSaveOption(SaveOptionEnquire);
}

TEST_F(ProjectBackupTest, EverySaveAddsAnEntryDatedWithTheFile)
{
    const CProjectBackup backup(m_project);
    const QDateTime date(QDate(2019, 5, 17), QTime(13, 24, 36));
    for (const char* content : {"first", "second", "third"}) {
        // Each round rewrites the page and then pins its modification time to the same date, so
        // the entry's date can be checked against it.
        ASSERT_TRUE(writeFile(m_page, content));
        QFile page(m_page);
        ASSERT_TRUE(page.open(QIODevice::ReadWrite));
        ASSERT_TRUE(page.setFileTime(date, QFileDevice::FileModificationTime));
        page.close();
        EXPECT_EQ(backup.BackupFile(m_page, SaveOptionBackupUnchanged), SaveOptionBackupUnchanged);
    }
    EXPECT_EQ(backup.GetArchivePath(), m_project + QStringLiteral("__BACKUP__/Backup.zip"));
    // Each save appends a new entry under the same relative path instead of replacing the earlier
    // one.
    EXPECT_EQ(entries(backup.GetArchivePath()),
              QStringList({u"pages/page.html=first"_s, u"pages/page.html=second"_s, u"pages/page.html=third"_s}));

    // The suite's own reader finds the first of them, with the file's date.
    CZipFileReader reader;
    ASSERT_TRUE(reader.Open(backup.GetArchivePath()));
    EXPECT_EQ(reader.GetEntryCount(), 3u);
    // LocateFile stops at the first entry with the name, which is the oldest content.
    ASSERT_TRUE(reader.LocateFile(QStringLiteral("pages/page.html"), false));
    EXPECT_EQ(reader.ReadCurrentFile().value_or("<unreadable>"), QByteArray("first"));
    const uint32_t dos = reader.GetCurrentEntry().dosDateTime;
    // In the DOS date format the year minus 1980 sits in bits 9 and up, the month in bits 5 to 8
    // and the day in bits 0 to 4. So 2019-05-17 gives (39 << 9) | (5 << 5) | 17.
    EXPECT_EQ(dos >> 16, static_cast<uint32_t>(((2019 - 1980) << 9) | (5 << 5) | 17));
    // DOS time stores seconds in two-second steps, so 36 seconds is stored as 18.
    EXPECT_EQ(dos & 0xffff, static_cast<uint32_t>((13 << 11) | (24 << 5) | 18));
}

TEST_F(ProjectBackupTest, AppendsToAnArchiveWrittenByAnotherProgram)
{
    const CProjectBackup backup(m_project);
    // The archive is built with libzip directly and given an archive comment. This shows that
    // appending keeps the entries and comment already there.
    QDir().mkpath(m_project + QStringLiteral("__BACKUP__"));
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(backup.GetArchivePath()).constData(), ZIP_CREATE, &error);
    ASSERT_NE(archive, nullptr);
    static const char kOld[] = "old";
    zip_file_add(archive, "imsmanifest.xml", zip_source_buffer(archive, kOld, 3, 0), ZIP_FL_ENC_UTF_8);
    zip_set_archive_comment(archive, "kept", 4);
    ASSERT_EQ(zip_close(archive), 0);

    EXPECT_EQ(backup.BackupFile(m_page, SaveOptionBackupUnchanged), SaveOptionBackupUnchanged);
    EXPECT_EQ(entries(backup.GetArchivePath()), QStringList({u"imsmanifest.xml=old"_s, u"pages/page.html=first"_s}));
    // The archive comment sits at the very end of the file, so a file still ending in "kept" shows
    // the comment survived the append.
    EXPECT_TRUE(readFile(backup.GetArchivePath()).endsWith("kept"));
}

TEST_F(ProjectBackupTest, AnArchiveThatCannotBeWrittenAsksTheUser)
{
    const CProjectBackup backup(m_project);
    // Not a ZIP archive: left as it was.
    ASSERT_TRUE(writeFile(backup.GetArchivePath(), "not a zip archive at all, just text"));
    // A file that cannot be opened as ZIP makes BackupFile return Enquire, and the file is left
    // byte for byte as it was.
    EXPECT_EQ(backup.BackupFile(m_page, SaveOptionBackupUnchanged), SaveOptionEnquire);
    EXPECT_EQ(readFile(backup.GetArchivePath()), QByteArray("not a zip archive at all, just text"));

    // The backup folder is a file.
    QDir(m_project + QStringLiteral("__BACKUP__")).removeRecursively();
    // The backup folder's path is taken by a plain file, so no archive can be created there.
    ASSERT_TRUE(writeFile(m_project + QStringLiteral("__BACKUP__"), "x"));
    EXPECT_EQ(backup.BackupFile(m_page, SaveOptionBackupUnchanged), SaveOptionEnquire);

    // A file that does not exist yet has no unchanged version to keep.
    EXPECT_EQ(backup.BackupFile(m_project + QStringLiteral("new.html"), SaveOptionBackupUnchanged),
              SaveOptionBackupUnchanged);
}

} // namespace
