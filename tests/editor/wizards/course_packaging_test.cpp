// ctest-label: wizards
// The installation packages of a small course: archives read back by unzip
// and gcab, and a setup program made from a small test program, which still
// runs and whose container holds the course's cabinet (extracted by
// cabextract) and a registration block equal to one written by hand.
#include "editor/wizards/course_packaging.h"
#include "editor/wizards/wizard_ids.h"
#include "model/course/manifest.h"
#include "model/course/project_info.h"
#include "model/course/templates.h"
#include "platform/registry/registry.h"
#include "platform/resources/resource_container.h"
#include "platform/resources/resource_container_writer.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace CoursePackage;
using Resources::ResourceContainer;
using Resources::ResourceKey;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened; used on course files, the stub and
    // the built program alike.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ProcessRun
{
    // Stays -1 when the process does not finish within the wait or ends abnormally, so a failed
    // run can never pass as exit code 0.
    int exitCode = -1;
    QString output;
};

ProcessRun run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ProcessRun result;
    // Waits up to 60000 ms, one minute. Standard output and error are joined so failure messages
    // show both.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return result;
}

// A string-table block as the documented layout has it: per slot a 16-bit
// count and the UTF-16LE code units; sixteen slots.
QByteArray handWrittenBlock(const QStringList& strings)
{
    // Always writes sixteen slots, an unused one as a zero count with no text. Counts and code
    // units go low byte first; for example, "OPT_1" becomes the count bytes 05 00 followed by five
    // two-byte units.
    QByteArray out;
    for (int slot = 0; slot < 16; ++slot) {
        const QString s = slot < strings.size() ? strings[slot] : QString();
        out += char(s.size() & 0xFF);
        out += char(s.size() >> 8);
        for (QChar c : s) {
            out += char(c.unicode() & 0xFF);
            out += char(c.unicode() >> 8);
        }
    }
    return out;
}

// Slot i of a block.
QString slotOf(const QByteArray& block, int index)
{
    // Walks slot by slot: it reads the little-endian count, skips 2 × count bytes of text until
    // the requested slot, and returns an empty string if the block ends first.
    qsizetype at = 0;
    for (int slot = 0; slot <= 16 && at + 2 <= block.size(); ++slot) {
        const int n = uchar(block[at]) | (uchar(block[at + 1]) << 8);
        at += 2;
        if (slot == index)
            return QString(reinterpret_cast<const QChar*>(block.constData() + at), n);
        at += 2 * n;
    }
    return {};
}

class CoursePackaging : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_course = m_dir.filePath(QStringLiteral("course/"));
        m_out = m_dir.filePath(QStringLiteral("out/"));
        ASSERT_TRUE(QDir().mkpath(m_out));
        // Three files must be packed, while __BACKUP__/Backup.zip must be left out of every
        // archive.
        const std::pair<const char*, QByteArray> files[] = {
            {"imsmanifest.xml", "<manifest><organizations default='TOC1'><organization identifier='TOC1'/>"
                                "</organizations><resources/></manifest>"},
            {"index.htm", "<p>index</p>"},
            {"pages/p1.htm", QByteArray(5000, 'x')},
            {"__BACKUP__/Backup.zip", "old"},
        };
        for (const auto& [name, bytes] : files)
            ASSERT_TRUE(TestSupport::writeFile(m_course + QLatin1StringView(name), bytes));
        ASSERT_TRUE(m_manifest.Load(m_course + QStringLiteral("imsmanifest.xml")));

        m_templates = m_dir.filePath(QStringLiteral("templates/"));
        // The templates folder starts empty, so a setup template exists only after
        // installSetupTemplate.
        ASSERT_TRUE(QDir().mkpath(m_templates));
        ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, CTemplates::RegistryKey, CTemplates::RegistryValue,
                                     Registry::Value::fromString(m_templates)),
                  Registry::Status::Ok);

        // These values make up the registration block, in the order handWrittenBlock checks:
        // title, target folder with a trailing slash, course id, category, toolset and user group.
        m_info.m_title = QStringLiteral("Optics");
        m_info.m_toolset = 2;
        m_request.folder = m_out;
        m_request.programName = QStringLiteral("OpticsSetup");
        m_request.targetFolder = QStringLiteral("BooksENU/OPT_1");
        m_request.courseId = QStringLiteral("OPT_1");
        m_request.category = QStringLiteral("Physics");
        m_request.userGroup = QStringLiteral("ALL");
    }

    void installSetupTemplate()
    {
        const QString setup = m_templates + QStringLiteral("Setup");
        // QFile::copy does not overwrite, so an earlier copy is removed first. Copying the
        // permissions keeps the stub, and the program built from it, executable.
        QFile::remove(setup);
        ASSERT_TRUE(QFile::copy(QStringLiteral(SETUP_STUB), setup));
        ASSERT_TRUE(QFile::setPermissions(setup, QFile::permissions(QStringLiteral(SETUP_STUB))));
    }

    // The files below the folder, as cabextract unpacks them.
    QStringList extractCabinet(const QString& cabinet, const QString& into)
    {
        // A nonzero cabextract exit is reported with its output, but the file listing is still
        // returned for comparison.
        const ProcessRun r = run(QStringLiteral("cabextract"), {QStringLiteral("-q"), QStringLiteral("-d"), into, cabinet});
        EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
        return TestSupport::filesBelow(into);
    }

    TestSupport::ScopedRegistry m_registry;
    QTemporaryDir m_dir;
    QString m_course;
    QString m_out;
    QString m_templates;
    CManifest m_manifest;
    CProjectInfo m_info;
    SetupRequest m_request;
    CTemplates m_templatesFolder;
};

// The sorted relative names every archive must hold; the backup file is absent.
const QStringList kPackedFiles{QStringLiteral("imsmanifest.xml"), QStringLiteral("index.htm"),
                               QStringLiteral("pages/p1.htm")};

} // namespace

TEST(ArchivePath, AddsTheFormatsExtensionUnlessTheNameHasIt)
{
    // The extension is kept when the name already has it in any case (course.ZIP). Another
    // format's extension does not count, so course.cab becomes course.cab.zip. A folder with or
    // without a trailing slash gives one separator.
    EXPECT_EQ(ArchivePath(QStringLiteral("/p/"), QStringLiteral("course"), Zip), QStringLiteral("/p/course.zip"));
    EXPECT_EQ(ArchivePath(QStringLiteral("/p"), QStringLiteral("course.ZIP"), Zip), QStringLiteral("/p/course.ZIP"));
    EXPECT_EQ(ArchivePath(QStringLiteral("/p/"), QStringLiteral("course.cab"), Zip), QStringLiteral("/p/course.cab.zip"));
    EXPECT_EQ(ArchivePath(QStringLiteral("/p/"), QStringLiteral("course"), Cabinet), QStringLiteral("/p/course.cab"));
}

TEST_F(CoursePackaging, ArchivesHoldTheCourseWithoutBackups)
{
    const QString zip = ArchivePath(m_out, QStringLiteral("course"), Zip);
    ASSERT_TRUE(WriteArchive(m_manifest, zip, Zip));
    const ProcessRun listed = run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    ASSERT_EQ(listed.exitCode, 0) << listed.output.toStdString();
    // unzip -Z1 prints one name per line; the folder entry pages/ is removed so only files are
    // compared.
    QStringList names = listed.output.split(u'\n', Qt::SkipEmptyParts);
    names.removeAll(QStringLiteral("pages/"));
    names.sort();
    EXPECT_EQ(names, kPackedFiles);

    const QString cab = ArchivePath(m_out, QStringLiteral("course"), Cabinet);
    ASSERT_TRUE(WriteArchive(m_manifest, cab, Cabinet));
    const ProcessRun gcab = run(QStringLiteral("gcab"), {QStringLiteral("-l"), cab});
    ASSERT_EQ(gcab.exitCode, 0) << gcab.output.toStdString();
    // No name in the gcab listing may contain BACKUP in any case, and extraction must give exactly
    // the packed files.
    EXPECT_FALSE(gcab.output.contains(QStringLiteral("BACKUP"), Qt::CaseInsensitive));
    EXPECT_EQ(extractCabinet(cab, m_dir.filePath(QStringLiteral("x"))), kPackedFiles);
}

TEST_F(CoursePackaging, ASetupProgramCarriesTheCourseAndItsRegistrationAndStillRuns)
{
    installSetupTemplate();
    const SetupResult result = WriteSetupProgram(m_manifest, m_info, m_request, m_templatesFolder);
    // A messageId of zero marks success.
    ASSERT_EQ(result.messageId, 0u);
    EXPECT_EQ(result.programPath, m_out + QStringLiteral("OpticsSetup"));
    EXPECT_TRUE(result.manifestChanged); // the project element was added
    EXPECT_TRUE(m_manifest.IsModified());
    // The temporary cabinet is deleted after being embedded, leaving only the program in the
    // output folder.
    EXPECT_EQ(QDir(m_out).entryList(QDir::Files), QStringList{QStringLiteral("OpticsSetup")}); // no cabinet left

    EXPECT_EQ(run(result.programPath, {}).exitCode, 42);
    // The program begins with the stub's bytes unchanged, and it still runs and exits with the
    // same code 42 the test program gives.
    EXPECT_TRUE(readAll(result.programPath).startsWith(readAll(QStringLiteral(SETUP_STUB))));

    ResourceContainer container;
    ASSERT_TRUE(container.open(result.programPath)) << container.reason().toStdString();
    // The container holds exactly two entries: the course cabinet named COURSE.CAB and the
    // registration string block.
    ASSERT_EQ(container.entries().size(), 2);
    const auto cabinet = container.read(ResourceKey::named(kCabinetType, QStringLiteral("COURSE.CAB")));
    const auto block = container.read(ResourceKey::numeric(kStringType, kRegistrationBlock));
    ASSERT_TRUE(cabinet && block);
    EXPECT_EQ(*block, handWrittenBlock({QStringLiteral("Optics"), QStringLiteral("BooksENU/OPT_1/"),
                                        QStringLiteral("OPT_1"), QStringLiteral("Physics"), QStringLiteral("2"),
                                        QStringLiteral("ALL")}));
    // slotOf reads the course id back from slot 2, separately from the whole-block comparison.
    EXPECT_EQ(slotOf(*block, 16002 - 16000), QStringLiteral("OPT_1"));

    const QString cab = m_dir.filePath(QStringLiteral("COURSE.CAB"));
    // The embedded cabinet is written out and extracted; the 5000-byte page must come back
    // identical.
    ASSERT_TRUE(TestSupport::writeFile(cab, *cabinet));
    const QString unpacked = m_dir.filePath(QStringLiteral("unpacked/"));
    EXPECT_EQ(extractCabinet(cab, unpacked), kPackedFiles);
    EXPECT_EQ(readAll(unpacked + QStringLiteral("pages/p1.htm")), readAll(m_course + QStringLiteral("pages/p1.htm")));
}

TEST_F(CoursePackaging, ATemplateWithAContainerKeepsItsOtherEntriesAcrossBuilds)
{
    installSetupTemplate();
    // A LOGO entry is added to the template itself before any build.
    Resources::ResourceContainerWriter icon(m_templates + QStringLiteral("Setup"));
    icon.update(ResourceKey::named(kCabinetType, QStringLiteral("LOGO")), QByteArrayLiteral("logo bytes"));
    ASSERT_FALSE(icon.commit().failed());

    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(build);
        m_request.courseId = QStringLiteral("OPT_%1").arg(build);
        const SetupResult result = WriteSetupProgram(m_manifest, m_info, m_request, m_templatesFolder);
        ASSERT_EQ(result.messageId, 0u);
        ResourceContainer container;
        ASSERT_TRUE(container.open(result.programPath)) << container.reason().toStdString();
        // Each build gives three entries: the template's logo plus cabinet and block. The logo is
        // read back as "logo", so the lookup ignores the name's case.
        EXPECT_EQ(container.entries().size(), 3);
        EXPECT_EQ(container.read(ResourceKey::named(kCabinetType, QStringLiteral("logo"))), QByteArrayLiteral("logo bytes"));
        const auto block = container.read(ResourceKey::numeric(kStringType, kRegistrationBlock));
        ASSERT_TRUE(block);
        // Each build's block carries that build's own course id, OPT_0 and then OPT_1.
        EXPECT_EQ(slotOf(*block, 2), m_request.courseId);
        EXPECT_EQ(run(result.programPath, {}).exitCode, 42);
    }
}

TEST_F(CoursePackaging, WithoutTheSetupTemplateNothingIsWrittenButTheProjectInfo)
{
    // Without templates/Setup the result is IDS_PACKAGE_SETUP_MISSING, and the output folder stays
    // empty, hidden files included. The project info is still written into the manifest, which
    // reloads with the title Optics.
    const SetupResult result = WriteSetupProgram(m_manifest, m_info, m_request, m_templatesFolder);
    EXPECT_EQ(result.messageId, IDS_PACKAGE_SETUP_MISSING);
    EXPECT_TRUE(QDir(m_out).entryList(QDir::Files | QDir::Hidden).isEmpty()); // neither program nor cabinet
    EXPECT_TRUE(m_manifest.IsModified());
    CProjectInfo stored;
    ASSERT_TRUE(stored.Load(m_manifest));
    EXPECT_EQ(stored.m_title, QStringLiteral("Optics"));

    // A second run with the same info changes nothing in the manifest.
    m_manifest.SetModified(false);
    // After the flag is cleared, writing the same info again reports manifestChanged false and
    // leaves the manifest unmodified.
    EXPECT_FALSE(WriteSetupProgram(m_manifest, m_info, m_request, m_templatesFolder).manifestChanged);
    EXPECT_FALSE(m_manifest.IsModified());
}

TEST_F(CoursePackaging, AnUnwritableSetupFolderFailsAtTheTemporaryCabinet)
{
    installSetupTemplate();
    // The folder path names an existing plain file, so no temporary cabinet can be created there.
    m_request.folder = m_dir.filePath(QStringLiteral("index-is-a-file/"));
    ASSERT_TRUE(TestSupport::writeFile(m_dir.filePath(QStringLiteral("index-is-a-file")), "x"));
    EXPECT_EQ(WriteSetupProgram(m_manifest, m_info, m_request, m_templatesFolder).messageId,
              IDS_PACKAGE_TEMP_FAILED);
    // The manifest is already modified when the cabinet fails, so the project info is written
    // before the cabinet.
    EXPECT_TRUE(m_manifest.IsModified());
}
