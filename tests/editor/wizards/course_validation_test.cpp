// ctest-label: wizards
// The checks of the chosen course, the destination folder, the course ID
// and the package names: each case with the message it gives, and what a
// chosen course puts into the record.
#include "editor/course/new_course_record.h"
#include "editor/wizards/course_validation.h"
#include "editor/wizards/wizard_ids.h"
#include "tests/editor/course/fake_settings.h"
#include "tests/editor/wizards/zip_fixture.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

using ZipFixture::Entry;

namespace {

// Names one organization whose single item points at resource R1, pages/p1.htm, the page SetUp
// writes beside it; its encoding='UTF-8' text is what utf16WithMark rewrites.
const QByteArray kManifest = "<?xml version='1.0' encoding='UTF-8'?>"
                             "<manifest><organizations default='TOC1'><organization identifier='TOC1'>"
                             "<title>T</title><item identifier='I1' identifierref='R1'><title>P</title></item>"
                             "</organization></organizations>"
                             "<resources><resource identifier='R1' href='pages/p1.htm'/></resources></manifest>";
// Carries a project block under metadata, so a manifest rewritten with it is expected to load with
// the stored title and toolset 3; it has no resources and an organization with no items.
const QByteArray kWithProject = "<manifest><metadata><project><title>Stored title</title><toolset>3</toolset>"
                                "<subfolder>sub</subfolder></project></metadata>"
                                "<organizations default='TOC1'><organization identifier='TOC1'/></organizations>"
                                "<resources/></manifest>";

// Turns UTF-8 XML into UTF-16 bytes for the utf16.ZIP case: the declaration is changed to name
// UTF-16 so it agrees with the bytes, and FF FE, the little-endian byte order mark, comes first;
// the code units follow as QString holds them in memory, two bytes each.
QByteArray utf16WithMark(const QByteArray& utf8)
{
    QString text = QString::fromUtf8(utf8);
    text.replace(QStringLiteral("encoding='UTF-8'"), QStringLiteral("encoding='UTF-16'"));
    QByteArray out("\xFF\xFE", 2);
    out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return out;
}

// Stands in for the wizard's message box: records each message id in the order asked and gives
// every one the same answer.
struct Asked
{
    std::vector<uint32_t> ids;
    int answer = WizardMessage::AnswerOk;
    // The callback captures this, so the Asked must stay alive and in place while the callback may
    // be called; each test keeps it on the stack around the call.
    WizardAsk fn()
    {
        return [this](const WizardMessage& m) {
            ids.push_back(m.id);
            return answer;
        };
    }
};

class CourseValidation : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_course = m_dir.filePath(QStringLiteral("course/"));
        ASSERT_TRUE(TestSupport::writeFile(m_course + QStringLiteral("imsmanifest.xml"), kManifest));
        ASSERT_TRUE(TestSupport::writeFile(m_course + QStringLiteral("pages/p1.htm"), "<p/>"));
        ASSERT_TRUE(TestSupport::writeFile(m_course + QStringLiteral("pages/b.qadb"), "db"));
        ASSERT_TRUE(TestSupport::writeFile(m_course + QStringLiteral("pages/a.qadb/x"), "a folder"));
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void; a failed write is
    // reported, but the path is still returned.
    QString zip(const char* name, const std::vector<Entry>& entries)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(ZipFixture::write(path, entries));
        return path;
    }

    QTemporaryDir m_dir;
    QString m_course;
};

} // namespace

TEST_F(CourseValidation, EachRefusalGivesItsMessage)
{
    // An unterminated tag: the file exists and is named imsmanifest.xml but cannot be parsed.
    QString garbled = m_dir.filePath(QStringLiteral("garbled/imsmanifest.xml"));
    ASSERT_TRUE(TestSupport::writeFile(garbled, "<manifest"));
    const std::vector<Entry> withoutOrganization{{"imsmanifest.xml", "<manifest><resources/></manifest>"}};
    // A ZIP whose end record places the central directory past the end.
    const QString pastEnd = zip("pastend.zip", {{"imsmanifest.xml", kManifest}});
    {
        QFile f(pastEnd);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The end-of-central-directory record is 22 bytes when the archive has no comment, and its
        // bytes 16 to 19 hold the offset where the central directory starts; this overwrites that
        // offset with a value far beyond the file's size.
        ASSERT_TRUE(f.seek(f.size() - 22 + 16));
        ASSERT_EQ(f.write(QByteArray("\xff\xff\xff\x7f", 4)), 4);
    }
    struct Case
    {
        const char* name;
        QString path;
        uint32_t message;
    };
    // Each row must make ValidateCourse fail after exactly one message, the one given: a second
    // message, or none, fails the row just as a wrong one does.
    const Case cases[] = {
        {"web address", QStringLiteral("http://example.org/course/imsmanifest.xml"), IDS_ONLY_FILE_SYSTEM_COURSES},
        {"ftp address", QStringLiteral("ftp://example.org/imsmanifest.xml"), IDS_ONLY_FILE_SYSTEM_COURSES},
        {"missing manifest", m_dir.filePath(QStringLiteral("gone/imsmanifest.xml")), IDS_COURSE_MANIFEST_MISSING},
        {"neither manifest nor zip", m_course + QStringLiteral("pages/p1.htm"), IDS_INVALID_COURSE_FILE},
        {"unloadable manifest", garbled, IDS_CANNOT_OPEN_FILE},
        {"not a zip", m_course + QStringLiteral("pages/b.qadb").replace(QStringLiteral(".qadb"), QStringLiteral(".zip")),
         IDS_INVALID_FILE_FORMAT},
        {"truncated zip", QString(), IDS_INVALID_FILE_FORMAT},
        {"central directory past the end", pastEnd, IDS_INVALID_FILE_FORMAT},
        {"zip without manifest", zip("none.zip", {{"index.htm", "<p/>"}}), IDS_ZIP_WITHOUT_MANIFEST},
        {"zip with empty manifest", zip("empty.zip", {{"imsmanifest.xml", ""}}), IDS_NO_COURSE_STRUCTURE},
        {"zip without organization", zip("noorg.zip", withoutOrganization), IDS_NO_COURSE_STRUCTURE},
        {"zip with encrypted manifest", zip("secret.zip", {{"imsmanifest.xml", kManifest, Entry::Encrypted}}),
         IDS_INVALID_FILE_FORMAT},
    };
    // A ZIP cut in the middle of its central directory.
    const QString whole = zip("whole.zip", {{"imsmanifest.xml", kManifest}, {"pages/p1.htm", "<p/>"}});
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Dropping the last 30 bytes removes the 22-byte end record and the final 8 bytes of the
    // central directory before it.
    ASSERT_TRUE(file.resize(file.size() - 30));
    file.close();
    // Case is taken by value so that the truncated-archive row, held with an empty path because
    // its archive is made after the table, can get its path here.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path.isEmpty())
            c.path = whole;
        CNewCourseRecord record;
        Asked asked;
        EXPECT_FALSE(ValidateCourse(c.path, record, asked.fn()));
        EXPECT_EQ(asked.ids, std::vector<uint32_t>{c.message});
        // A refusal leaves the record's course file empty, as it was when constructed.
        EXPECT_TRUE(record.m_courseFile.isEmpty());
    }
}

TEST_F(CourseValidation, PackedCoursesThatHoldAStructurePass)
{
    // Two entries whose names differ only in case, the first holding the valid manifest and the
    // second unparsable; the archive is still expected to pass.
    const std::vector<Entry> duplicates{{"IMSMANIFEST.XML", kManifest}, {"imsmanifest.xml", "<broken"}};
    // ZIP64 records, as Python's zipfile writes them when asked.
    const QString zip64 = m_dir.filePath(QStringLiteral("zip64.zip"));
    QProcess python;
    // Needs python3 on the path; force_zip64 makes zipfile write ZIP64 records for the entry even
    // though it is small.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                 "    with z.open('imsmanifest.xml', 'w', force_zip64=True) as f:\n"
                                 "        f.write(sys.argv[2].encode())\n"),
                  zip64, QString::fromUtf8(kManifest)});
    // Waits up to 30 seconds; a non-zero exit prints the script's error output as the failure
    // message.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    const QString paths[] = {
        zip64,
        zip("plain.zip", {{"imsmanifest.xml", kManifest}, {"pages/p1.htm", "<p/>"}}),
        zip("utf16.ZIP", {{"imsmanifest.xml", utf16WithMark(kManifest)}}),
        zip("cases.zip", duplicates),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        CNewCourseRecord record;
        // Preset so the loop can show that accepting a packed course clears a subfolder already in
        // the record.
        record.m_projectInfo.m_subfolder = QStringLiteral("typed");
        Asked asked;
        EXPECT_TRUE(ValidateCourse(path, record, asked.fn()));
        EXPECT_TRUE(asked.ids.empty());
        EXPECT_EQ(record.m_courseFile, path);
        EXPECT_TRUE(record.m_projectInfo.m_subfolder.isEmpty());
    }
    // Editing a packed course in place is refused.
    CNewCourseRecord editing;
    // The ZIP64 archive that passed for a new project is refused once the record says an existing
    // course is to be edited.
    editing.m_projectType = CNewCourseRecord::ExistingCourse;
    Asked asked;
    EXPECT_FALSE(ValidateCourse(paths[0], editing, asked.fn()));
    EXPECT_EQ(asked.ids, std::vector<uint32_t>{IDS_PACKED_COURSE_NOT_EDITABLE});
}

TEST_F(CourseValidation, AManifestWithoutMetadataGivesGuessesAndOneWithMetadataItsValues)
{
    CNewCourseRecord record;
    record.m_projectInfo.m_title = QStringLiteral("Typed");
    Asked asked;
    // The manifest is given as a file URL, and the course file stored is the plain local path.
    const QString url = QUrl::fromLocalFile(m_course + QStringLiteral("imsmanifest.xml")).toString();
    ASSERT_TRUE(ValidateCourse(url, record, asked.fn()));
    EXPECT_EQ(record.m_courseFile, m_course + QStringLiteral("imsmanifest.xml"));
    // Without metadata nothing is loaded, and a title already typed is kept rather than guessed
    // over.
    EXPECT_FALSE(record.m_projectInfo.m_bLoaded);
    EXPECT_EQ(record.m_projectInfo.m_title, QStringLiteral("Typed"));
    // The guesses come from the files SetUp wrote: pages holds both the manifest's page and the
    // .qadb entries, and b.qadb is chosen although a.qadb sorts first.
    EXPECT_EQ(record.m_projectInfo.m_subfolder, QStringLiteral("pages"));
    EXPECT_EQ(record.m_projectInfo.m_duzedorivu, QStringLiteral("pages/b.qadb")); // a folder of that name is no database

    ASSERT_TRUE(TestSupport::writeFile(m_course + QStringLiteral("imsmanifest.xml"), kWithProject));
    // toLower applies to the literal only, so this is the same manifest path, now rewritten with
    // kWithProject; the record from the first call is reused, so the loaded title replaces the
    // typed one.
    ASSERT_TRUE(ValidateCourse(m_course + QStringLiteral("IMSMANIFEST.xml").toLower(), record, asked.fn()));
    EXPECT_TRUE(record.m_projectInfo.m_bLoaded);
    EXPECT_EQ(record.m_projectInfo.m_title, QStringLiteral("Stored title"));
    EXPECT_EQ(record.m_projectInfo.m_toolset, 3);
    EXPECT_TRUE(asked.ids.empty());
}

TEST_F(CourseValidation, WriteProtectionAsksOrRefuses)
{
    const QString manifest = m_course + QStringLiteral("imsmanifest.xml");
    // cleanPath drops m_course's trailing slash, so the folder matches the seam's cleaned
    // argument.
    const QString folder = QDir::cleanPath(m_course);
    struct Case
    {
        const char* name;
        QString refused; // the path the seam refuses
        int answer;
        bool passes;
        uint32_t message;
    };
    // Per the rows: an unwritable folder raises a question whose OK keeps the user on the page and
    // whose Cancel lets the course through, while a write-protected manifest in a writable folder
    // is refused outright.
    const Case cases[] = {
        {"folder, OK stays", folder, WizardMessage::AnswerOk, false, IDS_COURSE_FOLDER_NO_RIGHTS},
        {"folder, Cancel goes on", folder, WizardMessage::AnswerCancel, true, IDS_COURSE_FOLDER_NO_RIGHTS},
        {"manifest only", manifest, WizardMessage::AnswerOk, false, IDS_COURSE_WRITE_PROTECTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNewCourseRecord record;
        Asked asked;
        asked.answer = c.answer;
        // Every path counts as writable except the one equal, after cleaning, to the row's refused
        // path.
        const WritableCheck seam = [&](const QString& path) { return QDir::cleanPath(path) != c.refused; };
        EXPECT_EQ(ValidateCourse(manifest, record, asked.fn(), seam), c.passes);
        EXPECT_EQ(asked.ids, std::vector<uint32_t>{c.message});
    }
}

TEST_F(CourseValidation, DestinationFolder)
{
    const QString empty = m_dir.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    struct Case
    {
        const char* name;
        QString folder;
        int answer;
        bool writable;
        bool passes;
        std::vector<uint32_t> asked;
    };
    // Per the rows: a folder that does not exist passes without a question even though the check
    // calls it unwritable, a folder holding files asks whether to go on, and the unwritable rows
    // use the empty folder so only the rights question comes up.
    const Case cases[] = {
        {"empty text", QString(), WizardMessage::AnswerOk, true, false, {IDS_CHOOSE_DESTINATION}},
        {"new folder", m_dir.filePath(QStringLiteral("new/course")), WizardMessage::AnswerOk, false, true, {}},
        {"empty folder", empty, WizardMessage::AnswerOk, true, true, {}},
        {"files, No", m_course, WizardMessage::AnswerNo, true, false, {IDS_FOLDER_NOT_EMPTY}},
        {"files, Yes", m_course, WizardMessage::AnswerYes, true, true, {IDS_FOLDER_NOT_EMPTY}},
        {"unwritable, OK stays", empty, WizardMessage::AnswerOk, false, false, {IDS_FOLDER_NOT_AUTHORIZED}},
        {"unwritable, Cancel takes it", empty, WizardMessage::AnswerCancel, false, true, {IDS_FOLDER_NOT_AUTHORIZED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Asked asked;
        asked.answer = c.answer;
        EXPECT_EQ(ValidateDestinationFolder(c.folder, asked.fn(), [&](const QString&) { return c.writable; }), c.passes);
        EXPECT_EQ(asked.ids, c.asked);
    }
}

TEST(PackageNames, CourseIdsNamesAndFolders)
{
    QTemporaryDir dir;
    CNewCourseRecord record;
    auto settings = std::make_unique<FakeSettings>();
    const QString folder1 = dir.filePath(QStringLiteral("c1/"));
    ASSERT_TRUE(TestSupport::writeFile(folder1 + QStringLiteral("imsmanifest.xml"), "<manifest/>"));
    settings->courses = {{QStringLiteral("Physics"), QStringLiteral("P"), folder1}};
    ASSERT_TRUE(record.Initialize(true, true, std::move(settings)));
    // Empty gives the prompt, a fresh ID gives 0, and PHYSICS, differing from the registered
    // Physics only in case, is reported in use.
    EXPECT_EQ(CheckCourseId(QString(), record), IDS_ENTER_COURSE_ID);
    EXPECT_EQ(CheckCourseId(QStringLiteral("NEW"), record), 0u);
    EXPECT_EQ(CheckCourseId(QStringLiteral("PHYSICS"), record), IDS_COURSE_ID_IN_USE);

    EXPECT_EQ(InvalidNameCharacters(), QStringLiteral("*?[]|<>+=;,\"/\\"));
    // The message for an empty name is the one the caller passes, and course.cab passes, so the
    // extension is not checked.
    EXPECT_EQ(CheckPackageFileName(QString(), IDS_ENTER_ZIP_NAME), IDS_ENTER_ZIP_NAME);
    EXPECT_EQ(CheckPackageFileName(QStringLiteral("course.cab"), IDS_ENTER_ZIP_NAME), 0u);
    // Each character of the list, placed after an a, gives the invalid-characters message whatever
    // message was passed for the empty case.
    for (QChar c : InvalidNameCharacters())
        EXPECT_EQ(CheckPackageFileName(QStringLiteral("a") + c, IDS_ENTER_PROGRAM_NAME), IDS_INVALID_NAME_CHARACTERS);

    // The folder is passed by reference: on success a trailing slash is added to it, as the last
    // check shows.
    QString folder;
    EXPECT_EQ(CheckPackageFolder(folder), IDS_ENTER_FOLDER_NAME);
    folder = dir.filePath(QStringLiteral("missing"));
    EXPECT_EQ(CheckPackageFolder(folder), IDS_FOLDER_DOES_NOT_EXIST);
    folder = dir.path();
    EXPECT_EQ(CheckPackageFolder(folder), 0u);
    EXPECT_EQ(folder, dir.path() + QLatin1Char('/'));
}
