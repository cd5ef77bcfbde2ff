// ctest-label: frames
#include "framework/app/suite_version.h"
#include "framework/core/file_version.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// This test program carries a version record (product "FileVersionFixture").
TEST(FileVersionTest, ReadsTheTestProgramsOwnRecord)
{
    // The record is read from the test program's own executable file.
    CFileVersion version;
    ASSERT_TRUE(version.Open(QCoreApplication::applicationFilePath()));
    QString text;
    ASSERT_TRUE(version.GetProductName(text));
    EXPECT_EQ(text, u"FileVersionFixture"_s);
    ASSERT_TRUE(version.GetProductVersion(text));
    EXPECT_EQ(text, QString::fromUtf8(TESSALY_PRODUCT_VERSION));
    ASSERT_TRUE(version.GetLegalCopyright(text));
    EXPECT_EQ(text, QString::fromUtf8(TESSALY_LEGAL_COPYRIGHT));
    ASSERT_TRUE(version.GetFileDescription(text));
    EXPECT_EQ(text, u"Version records for tests"_s);
    // A value name that is not in the record gives false.
    EXPECT_FALSE(version.QueryStringValue(u"NoSuchValue"_s, text));
}

TEST(FileVersionTest, FilesWithoutAWholeRecordGiveFalse)
{
    QTemporaryDir dir;
    const QString own = QCoreApplication::applicationFilePath();
    QFile ownFile(own);
    ASSERT_TRUE(ownFile.open(QIODevice::ReadOnly));
    const QByteArray executable = ownFile.readAll();
    // ReadRecordSection returns the raw record bytes. Finding them in the file gives the offset
    // used below to cut the file inside the record.
    const auto section = CFileVersion::ReadRecordSection(own);
    ASSERT_TRUE(section);
    const qsizetype recordAt = executable.indexOf(*section);
    // A positive offset makes sure the record was found and does not start the file, so the cuts
    // below are meaningful.
    ASSERT_GT(recordAt, 0);

    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // Every case is a file that lacks a complete record: text, nothing at all, only the first 64
    // bytes, a cut 10 bytes into the record, or a file missing its last 100 bytes.
    const Case cases[] = {
        {"a plain text file", "just some text\n"},
        {"an empty file", ""},
        {"an ELF header and nothing more", executable.left(64)},
        {"cut inside the record", executable.left(recordAt + 10)},
        {"cut before the section headers", executable.left(executable.size() - 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        CFileVersion version;
        EXPECT_FALSE(version.Open(path));
        // The text is preset so the test can check that a failed getter leaves its output
        // untouched.
        QString text = u"unchanged"_s;
        EXPECT_FALSE(version.GetProductVersion(text));
        EXPECT_EQ(text, u"unchanged"_s);
    }
    // A path that does not exist also gives false.
    EXPECT_FALSE(CFileVersion().Open(dir.filePath(u"missing"_s)));
}

TEST(FileVersionTest, HandWrittenRecordsUseTheFirstTranslation)
{
    // A hand-written record: the marker line, a translation list with two entries, and string
    // values keyed by translation. The second translation's ProductVersion must not be chosen.
    const QByteArray record = "TESSALY-VERSION-RECORD 1\n"
                              "\\VarFileInfo\\Translation=040904b0 04070000\n"
                              "\\StringFileInfo\\040904b0\\ProductVersion=3.1\n"
                              "\\StringFileInfo\\040904b0\\LegalCopyright=\n"
                              "\\StringFileInfo\\04070000\\ProductVersion=9.9\n";
    CFileVersion version;
    // OpenRecord parses bytes directly, without any executable around them.
    ASSERT_TRUE(version.OpenRecord(record));
    QString text;
    ASSERT_TRUE(version.GetProductVersion(text));
    EXPECT_EQ(text, u"3.1"_s);
    // An empty value is there, and empty.
    ASSERT_TRUE(version.GetLegalCopyright(text));
    EXPECT_EQ(text, QString());
    // ProductName appears under no translation, so the getter gives false.
    EXPECT_FALSE(version.GetProductName(text));

    // A file that cannot be read keeps the record loaded before.
    EXPECT_FALSE(version.Open(u"/nonexistent/file"_s));
    ASSERT_TRUE(version.GetProductVersion(text));
    EXPECT_EQ(text, u"3.1"_s);

    // Without a translation list nothing is found; a block without the
    // marker or with a line that is no value is not a record.
    ASSERT_TRUE(version.OpenRecord("TESSALY-VERSION-RECORD 1\n\\StringFileInfo\\040904b0\\ProductVersion=1\n"));
    // The marker is present but there is no translation list, so OpenRecord succeeds while no
    // value is found.
    EXPECT_FALSE(version.GetProductVersion(text));
    EXPECT_FALSE(version.OpenRecord("\\VarFileInfo\\Translation=040904b0\n"));
    EXPECT_FALSE(version.OpenRecord("TESSALY-VERSION-RECORD 1\ngarbage\n"));
}

} // namespace
