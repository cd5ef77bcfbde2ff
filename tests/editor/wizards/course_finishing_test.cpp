// ctest-label: wizards
// The finishing work of the new-course wizard on a temporary folder with a
// fake configuration back end: each creation mode gives a manifest that
// loads, database paths move with a copy, registration calls go in order,
// and packed courses never write outside the destination.
#include "editor/course/new_course_record.h"
#include "editor/wizards/course_finishing.h"
#include "editor/wizards/wizard_ids.h"
#include "model/course/manifest.h"
#include "model/course/project_info.h"
#include "model/course/templates.h"
#include "platform/registry/registry.h"
#include "tests/editor/course/fake_settings.h"
#include "tests/editor/wizards/zip_fixture.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using ZipFixture::Entry;

namespace {

// The manifest shared by the source folder, the template and the zip fixtures has one item that
// refers to resource R1 at pages/p1.htm. Copy tests compare manifests byte for byte against this
// constant, so changing it changes what counts as an unchanged copy.
const QByteArray kSourceManifest = "<manifest><organizations default='TOC1'><organization identifier='TOC1'>"
                                   "<item identifier='I1' identifierref='R1'><title>P</title></item>"
                                   "</organization></organizations>"
                                   "<resources><resource identifier='R1' href='pages/p1.htm'/></resources></manifest>";

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// expected non-empty content instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CourseFinishing : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_source = m_dir.filePath(QStringLiteral("source/"));
        ASSERT_TRUE(TestSupport::writeFile(m_source + QStringLiteral("imsmanifest.xml"), kSourceManifest));
        ASSERT_TRUE(TestSupport::writeFile(m_source + QStringLiteral("pages/p1.htm"), "<p>one</p>"));

        const QString templates = m_dir.filePath(QStringLiteral("templates/"));
        ASSERT_TRUE(TestSupport::writeFile(
            templates + QStringLiteral("Templates.xml"),
            "<tessaly><projects><project identifier='QM'/>"
            "<project name='Course' manifest='Projects/imsmanifest.xml' database='Questions.qadb'>"
            "<dependency identifierref='CSS'/></project></projects>"
            "<resources><resource identifier='CSS' xml:base='styles' href='course.css'/></resources></tessaly>"));
        // The template manifest is the source manifest with its page renamed to start.htm, so a
        // copied template shows whether the subfolder and file prefix were applied:
        // pages/nc_start.htm is expected later.
        QByteArray templateManifest = kSourceManifest;
        templateManifest.replace("pages/p1.htm", "start.htm");
        ASSERT_TRUE(TestSupport::writeFile(templates + QStringLiteral("Projects/imsmanifest.xml"), templateManifest));
        ASSERT_TRUE(TestSupport::writeFile(templates + QStringLiteral("styles/course.css"), "body{}"));
        // CTemplates finds the templates folder through this registry value; m_registry is
        // declared first, so it is constructed before this write.
        ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, CTemplates::RegistryKey, CTemplates::RegistryValue,
                                     Registry::Value::fromString(templates)),
                  Registry::Status::Ok);

        // The record takes ownership of the settings through the unique_ptr. The raw pointer is
        // taken before the move so tests can still read the fake's log and set writesFail.
        auto settings = std::make_unique<FakeSettings>();
        m_settings = settings.get();
        ASSERT_TRUE(m_record.Initialize(true, true, std::move(settings), [] { return 7u; }));
        // The destination has no trailing slash, while destination() adds one; the expectations
        // use the slashed form, so paths that finishing reports carry the separator.
        m_record.m_destinationFolder = m_dir.filePath(QStringLiteral("new/course"));
        m_record.m_projectInfo.m_title = QStringLiteral("New course");
        m_record.m_projectInfo.m_subfolder = QStringLiteral("pages");
        m_record.m_projectInfo.m_filePrefix = QStringLiteral("nc_");
        m_record.m_projectInfo.m_toolset = 4;
        // Registration is off by default, so only tests that set m_register to true expect entries
        // in the fake's log.
        m_record.m_register = false;
    }

    QString destination() const { return m_dir.filePath(QStringLiteral("new/course/")); }

    // A fresh CTemplates on each call, so repeated finishes in one test read the templates folder
    // the same way.
    CourseFinish finish()
    {
        CTemplates templates;
        return FinishNewCourse(m_record, templates);
    }

    // Members are built in this order, so the registry scope exists before SetUp writes to it.
    TestSupport::ScopedRegistry m_registry;
    QTemporaryDir m_dir;
    QString m_source;
    CNewCourseRecord m_record;
    FakeSettings* m_settings = nullptr;
};

} // namespace

// The log pins the call order: one SaveCourse with id, title, category, toolset and destination,
// one AddGroupCourse per group in the given order, and a final Save. The id is read from
// m_courseId after finish, where finishing has stored it.
TEST_F(CourseFinishing, AnEmptyCourseIsRegisteredInOrderAndGetsTheWizardsMetadata)
{
    m_record.m_creationMode = CNewCourseRecord::EmptyCourse;
    m_record.m_register = true;
    m_record.m_category = QStringLiteral("Physics");
    m_record.m_groups = {QStringLiteral("ALL"), QStringLiteral("Teachers")};
    const CourseFinish done = finish();
    ASSERT_TRUE(done.ok);
    EXPECT_EQ(done.manifestPath, destination() + QStringLiteral("imsmanifest.xml"));
    // The pages folder comes from m_subfolder and is created even though an empty course has no
    // pages.
    EXPECT_TRUE(QFileInfo(destination() + QStringLiteral("pages")).isDir());
    const QString id = m_record.m_courseId;
    EXPECT_EQ(m_settings->log,
              (QStringList{QStringLiteral("SaveCourse %1|New course|Physics|4|%2").arg(id, destination()),
                           QStringLiteral("AddGroupCourse %1|ALL").arg(id),
                           QStringLiteral("AddGroupCourse %1|Teachers").arg(id), QStringLiteral("Save")}));

    // Metadata is written by a separate call after finishing; reloading through CManifest and
    // CProjectInfo shows the title and file prefix round-trip.
    ASSERT_TRUE(WriteWizardMetadata(done.manifestPath, m_record));
    CManifest manifest;
    ASSERT_TRUE(manifest.Load(done.manifestPath));
    EXPECT_FALSE(manifest.GetOrganization(-1).isNull());
    CProjectInfo stored;
    ASSERT_TRUE(stored.Load(manifest));
    EXPECT_EQ(stored.m_title, QStringLiteral("New course"));
    EXPECT_EQ(stored.m_filePrefix, QStringLiteral("nc_"));
}

// m_groups is empty here, so the two logged calls are SaveCourse and Save. Both are refused by the
// fake, yet finish still reports ok and the manifest exists.
TEST_F(CourseFinishing, ARegistrationTheConfigurationRefusesLeavesTheCourseMade)
{
    m_record.m_creationMode = CNewCourseRecord::EmptyCourse;
    m_record.m_register = true;
    m_record.m_category = QStringLiteral("Physics");
    m_settings->writesFail = true;
    const CourseFinish done = finish();
    ASSERT_TRUE(done.ok);
    EXPECT_TRUE(QFile::exists(done.manifestPath));
    EXPECT_EQ(m_settings->log.size(), 2); // SaveCourse and Save were asked, and refused
}

// The template index counts only named projects: index 0 picks "Course" although QM is listed
// first. Index 1 is out of range because QM has no name, so that finish fails.
TEST_F(CourseFinishing, AProjectTemplateFillsTheFolder)
{
    m_record.m_creationMode = CNewCourseRecord::CopyTemplates;
    m_record.m_templateIndex = 0; // the first project with a name
    const CourseFinish done = finish();
    ASSERT_TRUE(done.ok);
    const QByteArray manifest = readAll(done.manifestPath);
    // The template page lands in the subfolder with the nc_ prefix, and the manifest href is
    // rewritten to match.
    EXPECT_TRUE(manifest.contains("href=\"pages/nc_start.htm\"")) << manifest.constData();
    // The template's database name Questions.qadb ends up in m_duzedorivu as an absolute path
    // inside the subfolder.
    EXPECT_EQ(m_record.m_projectInfo.m_duzedorivu, destination() + QStringLiteral("pages/Questions.qadb"));
    // The CSS dependency's xml:base styles and href course.css give styles/course.css below the
    // subfolder; on failure the message lists every file in the destination.
    EXPECT_EQ(readAll(destination() + QStringLiteral("pages/styles/course.css")), "body{}") << TestSupport::filesBelow(destination()).join(u' ').toStdString();
    EXPECT_TRUE(m_settings->log.isEmpty()); // not registered

    m_record.m_templateIndex = 1; // the unnamed project is not offered
    EXPECT_FALSE(finish().ok);
}

// Cases: a database inside the source folder moves to the same relative place in the copy. The
// second row spells the source folder in upper case and still moves, so the folder match ignores
// case. A relative path and a path outside the source stay as given.
TEST_F(CourseFinishing, ACopiedCourseMovesAnAbsoluteDatabaseInsideItAndKeepsOthers)
{
    m_record.m_creationMode = CNewCourseRecord::CopyCourse;
    m_record.m_courseFile = m_source + QStringLiteral("imsmanifest.xml");
    const QString outside = m_dir.filePath(QStringLiteral("shared/q.qadb"));
    const struct
    {
        QString database;
        QString expected;
    } cases[] = {
        {m_source + QStringLiteral("pages/q.qadb"), destination() + QStringLiteral("pages/q.qadb")},
        {m_dir.filePath(QStringLiteral("SOURCE/pages/q.qadb")), destination() + QStringLiteral("pages/q.qadb")},
        {QStringLiteral("pages/q.qadb"), QStringLiteral("pages/q.qadb")},
        {outside, outside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        // The destination and database are set afresh each round, so no round depends on what the
        // previous one left in the record.
        m_record.m_destinationFolder = m_dir.filePath(QStringLiteral("new/course"));
        m_record.m_projectInfo.m_duzedorivu = c.database;
        const CourseFinish done = finish();
        ASSERT_TRUE(done.ok);
        EXPECT_EQ(m_record.m_projectInfo.m_duzedorivu, c.expected);
        // A copied course keeps its manifest byte for byte, unlike the template mode, which
        // rewrites hrefs.
        EXPECT_EQ(readAll(done.manifestPath), kSourceManifest);
        EXPECT_EQ(readAll(destination() + QStringLiteral("pages/p1.htm")), "<p>one</p>");
    }
}

// A dangling symbolic link in the source makes the copy fail. The failure carries
// IDS_COURSE_COPY_FAILED, and its only insertion is the source folder, cleaned so its trailing
// slash is gone.
TEST_F(CourseFinishing, AFailedCopyEndsWithTheSourceFolder)
{
    m_record.m_creationMode = CNewCourseRecord::CopyCourse;
    m_record.m_courseFile = m_source + QStringLiteral("imsmanifest.xml");
    // A file the copy cannot read: a link whose target is gone.
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("nowhere")), m_source + QStringLiteral("pages/lost.htm")));
    const CourseFinish done = finish();
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.failure.id, IDS_COURSE_COPY_FAILED);
    EXPECT_EQ(done.failure.insertions, QStringList{QDir::cleanPath(m_source)});
}

// The zip stores the manifest name in upper case and the pages folder as its own entry. The
// manifest is still found and matches kSourceManifest, and a relative database path is left
// unchanged.
TEST_F(CourseFinishing, APackedCourseIsUnpacked)
{
    const QString zip = m_dir.filePath(QStringLiteral("course.zip"));
    ASSERT_TRUE(ZipFixture::write(zip, {{"IMSMANIFEST.XML", kSourceManifest}, {"pages/", {}, Entry::Folder},
                                        {"pages/p1.htm", "<p>one</p>"}}));
    m_record.m_creationMode = CNewCourseRecord::CopyCourse;
    m_record.m_courseFile = zip;
    m_record.m_projectInfo.m_duzedorivu = QStringLiteral("pages/q.qadb");
    const CourseFinish done = finish();
    ASSERT_TRUE(done.ok);
    EXPECT_EQ(readAll(done.manifestPath), kSourceManifest);
    EXPECT_EQ(readAll(destination() + QStringLiteral("pages/p1.htm")), "<p>one</p>");
    EXPECT_EQ(m_record.m_projectInfo.m_duzedorivu, QStringLiteral("pages/q.qadb"));

    // A course file that does not exist fails with IDS_FILE_NOT_FOUND rather than an unpack error.
    m_record.m_courseFile = m_dir.filePath(QStringLiteral("missing.zip"));
    const CourseFinish missing = finish();
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.failure.id, IDS_FILE_NOT_FOUND);
}

// Each case has its own temporary folder with the destination at a/b/dest/. An escape by one or
// two parent steps would land at a/b/x or a/x, and those paths are checked directly.
// ExtractZipArchive must return false and report the refused entry's name exactly as stored in the
// archive.
TEST_F(CourseFinishing, HostileEntriesAreRefusedAndNothingLandsOutside)
{
    const struct
    {
        const char* name;
        std::vector<Entry> entries;
        const char* refused;
    } cases[] = {
        {"parent step", {{"ok.htm", "fine"}, {"../x", "evil"}}, "../x"},
        {"absolute", {{"/tmp/x", "evil"}}, "/tmp/x"},
        {"drive letter", {{"C:\\x", "evil"}}, "C:\\x"},
        {"backslash steps", {{"a\\..\\..\\x", "evil"}}, "a\\..\\..\\x"},
        {"symbolic link", {{"link", "..", Entry::Link}, {"link/x", "evil"}}, "link"},
        {"encrypted", {{"secret.htm", "hidden", Entry::Encrypted}}, "secret.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString zip = dir.filePath(QStringLiteral("hostile.zip"));
        ASSERT_TRUE(ZipFixture::write(zip, c.entries));
        const QString folder = dir.filePath(QStringLiteral("a/b/dest/"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QString failed;
        EXPECT_FALSE(ExtractZipArchive(zip, folder, &failed));
        EXPECT_EQ(failed, QString::fromUtf8(c.refused));
        // filesBelow gives paths relative to the case folder. The archive itself is dropped from
        // the list, and every other file must lie under a/b/dest/.
        QStringList outside = TestSupport::filesBelow(dir.path());
        outside.removeAll(QStringLiteral("hostile.zip"));
        for (const QString& file : outside)
            EXPECT_TRUE(file.startsWith(QStringLiteral("a/b/dest/"))) << file.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a/b/x"))));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a/x"))));
    }

    // Through the wizard the refusal names the entry.
    const QString zip = m_dir.filePath(QStringLiteral("hostile.zip"));
    // Through FinishNewCourse the same refusal becomes IDS_ZIP_ENTRY_REFUSED with the entry name
    // as its insertion, and new/escape.htm, next to the destination folder, is never created.
    ASSERT_TRUE(ZipFixture::write(zip, {{"imsmanifest.xml", kSourceManifest}, {"../escape.htm", "evil"}}));
    m_record.m_creationMode = CNewCourseRecord::CopyCourse;
    m_record.m_courseFile = zip;
    const CourseFinish done = finish();
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.failure.id, IDS_ZIP_ENTRY_REFUSED);
    EXPECT_EQ(done.failure.insertions, QStringList{QStringLiteral("../escape.htm")});
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("new/escape.htm"))));
}

TEST_F(CourseFinishing, AnExistingCourseIsTakenAsItIsAndItsMetadataNotWrittenBack)
{
    m_record.m_projectType = CNewCourseRecord::ExistingCourse;
    m_record.m_register = true;
    m_record.m_courseFile = QStringLiteral("file://") + m_source + QStringLiteral("imsmanifest.xml");
    const CourseFinish done = finish();
    ASSERT_TRUE(done.ok);
    EXPECT_EQ(done.manifestPath, m_source + QStringLiteral("imsmanifest.xml"));
    EXPECT_TRUE(m_settings->log.isEmpty());

    // With m_bLoaded set, WriteWizardMetadata still returns true but leaves the manifest bytes
    // unchanged.
    m_record.m_projectInfo.m_bLoaded = true; // read from the manifest: nothing to write
    ASSERT_TRUE(WriteWizardMetadata(done.manifestPath, m_record));
    EXPECT_EQ(readAll(done.manifestPath), kSourceManifest);
}
