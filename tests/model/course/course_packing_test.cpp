// ctest-label: course
#include "model/course/manifest.h"

#include "course_test_files.h"
#include "model/course/ims_file_notifier.h"
#include "model/course/zip_file_reader.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

using CourseTest::readFile;
using CourseTest::writeFile;

namespace {

// Exit code stays -1 unless the process ran to a normal end within the wait, so a program that is
// missing, crashes or hangs fails the exit-code checks instead of passing as 0.
struct ProcessResult
{
    int exitCode = -1;
    QString output;
};

// Runs a program and blocks for at most 60 seconds. Returns its exit code together with standard
// output followed by standard error as one text, which the tests print on failure or parse as
// results. An empty folder keeps the current working directory.
ProcessResult run(const QString& program, const QStringList& arguments, const QString& folder = {})
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ProcessResult result;
    // waitForFinished returns false on a timeout or a failed start, and a crash ends with
    // CrashExit, so only a normal finish replaces the -1.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return result;
}

// Takes the list by value and sorts that copy, so a list in no fixed order can be compared with
// one expected list.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// OnFile decides per file whether it goes into a package, and AcceptFolder decides whether a
// folder is walked. The table shows the decision rests on the last suffix in either letter case:
// "page.tmp" and "f.FORM" stay out, while "a.tmp.html" and a bare "tmp" go in.
TEST(ImsFileNotifierTest, Filters)
{
    CImsFileNotifier notifier;
    const struct
    {
        const char* file;
        bool packed;
    } files[] = {{"/c/index.html", true}, {"/c/page.tmp", false}, {"/c/f.FORM", false},
                 {"/c/form.html", true},  {"/c/tmp", true},        {"/c/a.tmp.html", true}};
    // Streaming the path names the failing row, since every row runs the same check.
    for (const auto& f : files)
        EXPECT_EQ(notifier.OnFile(QString::fromUtf8(f.file)), f.packed) << f.file;
    // The backup folder is refused in any letter case and at any depth, while a plain "backup" is
    // accepted. The first argument is the relative path with a trailing slash, the second the
    // folder name alone.
    EXPECT_FALSE(notifier.AcceptFolder(QStringLiteral("__BACKUP__/"), QStringLiteral("__BACKUP__")));
    EXPECT_FALSE(notifier.AcceptFolder(QStringLiteral("x/__backup__/"), QStringLiteral("__backup__")));
    EXPECT_TRUE(notifier.AcceptFolder(QStringLiteral("backup/"), QStringLiteral("backup")));
}

// A course folder with working files that stay out of packages.
class CoursePackingTest : public ::testing::Test
{
protected:
    // Builds a course whose manifest names a present page (R1), a page linking one picture inside
    // and one outside (R2), a file above the course folder (R3) and a missing file (R4). Beside
    // these lie working files, two backup folders and a non-ASCII name. The secret files sit in
    // the temporary root, one level above the course, so anything that escapes the course folder
    // can be detected there.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_course = m_dir.filePath(QStringLiteral("course/"));
        const QByteArray manifest = "<manifest><organizations/><resources>"
                                    "<resource identifier='R1' href='index.html'/>"
                                    "<resource identifier='R2' href='pages/p.html'/>"
                                    "<resource identifier='R3' href='../secret.txt'/>"
                                    "<resource identifier='R4' href='missing.html'/>"
                                    "</resources></manifest>";
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("imsmanifest.xml"), manifest));
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("index.html"), "<html><body>index</body></html>"));
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("form.html"), "form"));
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("page.tmp"), "tmp"));
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("formula1.form"), "form"));
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("__BACKUP__/old.html"), "old"));
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/__backup__/older.html"), "older"));
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/p.html"),
                              "<html><body><img src=\"pictures/a.png\"><img src=\"../../secret.png\"></body></html>"));
        QByteArray picture;
        // The byte at i is i * 7 truncated to char, giving 5000 varied non-text bytes, so altered
        // or truncated binary data fails the byte comparisons.
        for (int i = 0; i < 5000; ++i)
            picture.append(char(i * 7));
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/pictures/a.png"), picture));
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/\u00fcber.html"), "umlaut"));
        ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("secret.txt")), "secret"));
        ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("secret.png")), "secret"));
        // Load is given the folder with its trailing slash; every test of the fixture reuses this
        // loaded manifest.
        ASSERT_TRUE(m_manifest.Load(m_course));
    }

    QTemporaryDir m_dir;
    QString m_course;
    CManifest m_manifest;
};

TEST_F(CoursePackingTest, ZipLeavesOutBackupsAndWorkingFiles)
{
    // Links that lead out of the course folder are not followed; one that
    // stays inside is packed as the file it names.
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("secret.txt")), m_course + QStringLiteral("leak.txt")));
    // A link to the temporary root would lead back to the secret files and to the course itself if
    // followed; neither "up" nor "leak.txt" is among the expected names.
    ASSERT_TRUE(QFile::link(m_dir.path(), m_course + QStringLiteral("up")));
    // This link stays inside the course, so it is packed under its own name with the bytes of
    // form.html.
    ASSERT_TRUE(QFile::link(m_course + QStringLiteral("form.html"), m_course + QStringLiteral("pages/same.html")));
    // The archive inside the course folder is not packed into itself.
    const QString archive = m_course + QStringLiteral("course.zip");
    // The archive is written into the very folder it packs, and "course.zip" must not appear among
    // its entries.
    ASSERT_TRUE(m_manifest.WriteZip(archive));
    // "unzip -t" checks every entry's data and exits with 0 only for a sound archive.
    const ProcessResult test = run(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    EXPECT_EQ(test.exitCode, 0) << qPrintable(test.output);

    // Python's zipfile lists the entry names one per line. The archive path arrives as
    // sys.argv[1], so it is never quoted into the script.
    const ProcessResult python = run(QStringLiteral("python3"),
                           {QStringLiteral("-c"),
                            QStringLiteral("import sys, zipfile\n"
                                           "z = zipfile.ZipFile(sys.argv[1])\n"
                                           "print('\\n'.join(z.namelist()))"),
                            archive});
    ASSERT_EQ(python.exitCode, 0) << qPrintable(python.output);
    // Left out are the .tmp and .form working files, both backup folders, and the links leaving
    // the course. form.html is packed though no resource names it, so the zip takes the folder's
    // files, not just the manifest's resources. SkipEmptyParts drops the empty piece after the
    // last newline.
    EXPECT_EQ(sorted(python.output.split(u'\n', Qt::SkipEmptyParts)),
              (QStringList{QStringLiteral("form.html"), QStringLiteral("imsmanifest.xml"), QStringLiteral("index.html"),
                           QStringLiteral("pages/p.html"), QStringLiteral("pages/pictures/a.png"),
                           QStringLiteral("pages/same.html"), QStringLiteral("pages/\u00fcber.html")}));

    // The same bytes come back through the peer's reader.
    QProcess raw;
    // "unzip -p" writes the decompressed entry to standard output for a byte-exact comparison.
    raw.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, QStringLiteral("pages/pictures/a.png")});
    ASSERT_TRUE(raw.waitForFinished(30000));
    EXPECT_EQ(raw.readAllStandardOutput(), readFile(m_course + QStringLiteral("pages/pictures/a.png")));

    // Our own reader takes what libzip wrote, UTF-8 names included.
    CZipFileReader reader;
    ASSERT_TRUE(reader.Open(archive));
    // false asks for the name exactly as stored.
    ASSERT_TRUE(reader.LocateFile(QStringLiteral("pages/pictures/a.png"), false));
    // value_or turns a failed read into an empty array, which differs from the 5000-byte file, so
    // the check fails instead of touching an empty optional.
    EXPECT_EQ(reader.ReadCurrentFile().value_or(QByteArray()), readFile(m_course + QStringLiteral("pages/pictures/a.png")));
    // true lets the upper-case name, its umlaut included, match "pages/über.html".
    ASSERT_TRUE(reader.LocateFile(QStringLiteral("PAGES/\u00dcBER.HTML"), true));
    EXPECT_EQ(reader.ReadCurrentFile().value_or(QByteArray()), QByteArray("umlaut"));
    reader.Close();

    EXPECT_FALSE(m_manifest.WriteZip(m_dir.filePath(QStringLiteral("no/such/folder/x.zip"))));
    // A new course has no folder: nothing is packed from the working folder.
    CManifest unsaved;
    // CreateNew leaves the course folder empty, so there is nothing to pack.
    ASSERT_TRUE(unsaved.CreateNew());
    EXPECT_FALSE(unsaved.WriteZip(m_dir.filePath(QStringLiteral("new.zip"))));
    EXPECT_FALSE(unsaved.WriteCabinet(m_dir.filePath(QStringLiteral("new.cab"))));
    // A failed write leaves no partial archive behind.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("new.zip"))));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("new.cab"))));
}

// Unlike the zip, the cabinet keeps the .tmp and .form working files and drops only the backup
// folders. readFile yields "<missing>" for an absent file; every source here exists, so a file
// missing from the extraction fails the comparison.
TEST_F(CoursePackingTest, CabinetLeavesOutBackupsOnly)
{
    const QString cabinet = m_dir.filePath(QStringLiteral("course.cab"));
    ASSERT_TRUE(m_manifest.WriteCabinet(cabinet));
    const QString out = m_dir.filePath(QStringLiteral("out"));
    const ProcessResult extract = run(QStringLiteral("cabextract"), {QStringLiteral("-q"), QStringLiteral("-d"), out, cabinet});
    ASSERT_EQ(extract.exitCode, 0) << qPrintable(extract.output);
    for (const char* name : {"index.html", "page.tmp", "formula1.form", "form.html", "pages/p.html",
                             "pages/pictures/a.png", "imsmanifest.xml"}) {
        EXPECT_EQ(readFile(out + u'/' + QString::fromUtf8(name)), readFile(m_course + QString::fromUtf8(name)))
            << name;
    }
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/__BACKUP__")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/pages/__backup__")));
}

TEST_F(CoursePackingTest, ACabinetInsideTheCourseNeverPacksItself)
{
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("out/keep.txt"), "kept"));
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("out/sub/a.txt"), "below"));
    // Brackets and an asterisk are wildcards in shell patterns; the file must still arrive under
    // this exact name with its content.
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("out/[x]*.txt"), "odd name"));
    // The cabinet lies in a subfolder that also holds files to be packed, so skipping that whole
    // folder would lose them.
    const QString cabinet = m_course + QStringLiteral("out/course.cab");
    // The second run finds the first cabinet where it writes.
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(m_manifest.WriteCabinet(cabinet)) << run;
    // The course's own "out" subfolder is extracted beneath this folder, hence the "out/" prefixes
    // in the names checked below.
    const QString out = m_dir.filePath(QStringLiteral("out"));
    const ProcessResult extract = run(QStringLiteral("cabextract"), {QStringLiteral("-q"), QStringLiteral("-d"), out, cabinet});
    ASSERT_EQ(extract.exitCode, 0) << qPrintable(extract.output);
    QStringList files = TestSupport::filesBelow(out);
    // Had the second run packed the first cabinet, it would appear here.
    EXPECT_FALSE(files.contains(QStringLiteral("out/course.cab")));
    for (const char* name : {"out/keep.txt", "out/sub/a.txt", "out/[x]*.txt", "index.html", "pages/p.html"})
        EXPECT_EQ(readFile(out + u'/' + QString::fromUtf8(name)), readFile(m_course + QString::fromUtf8(name))) << name;
    // Of the fourteen files now in the course, the cabinet and the two backup files stay out, so
    // eleven must be extracted. This catches an extra or lost file that the name checks miss.
    EXPECT_EQ(files.size(), TestSupport::filesBelow(m_course).size() - 3); // the cabinet and two backups
}

// CollectResourceFiles copies the resources, and the files their pages link to, into the target
// folder, and returns the references it refused to follow. The existing "index.html" is kept.
// "missing.html" is neither copied nor listed. Both references leading above the course are
// listed, and nothing is written beside the target.
TEST_F(CoursePackingTest, CollectResourceFilesStaysInsideBothFolders)
{
    const QString target = m_dir.filePath(QStringLiteral("target/"));
    ASSERT_TRUE(writeFile(target + QStringLiteral("index.html"), "mine"));
    const QStringList skipped = m_manifest.CollectResourceFiles(target);

    EXPECT_EQ(readFile(target + QStringLiteral("index.html")), "mine");
    EXPECT_EQ(readFile(target + QStringLiteral("pages/p.html")), readFile(m_course + QStringLiteral("pages/p.html")));
    EXPECT_EQ(readFile(target + QStringLiteral("pages/pictures/a.png")),
              readFile(m_course + QStringLiteral("pages/pictures/a.png")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("missing.html")));
    // The page link "../../secret.png" is reported with backslash separators, the manifest href
    // "../secret.txt" as written, and the page link comes first.
    EXPECT_EQ(skipped, (QStringList{QStringLiteral("..\\..\\secret.png"), QStringLiteral("../secret.txt")}));
    // Nothing was written beside the target folder.
    EXPECT_EQ(sorted(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)),
              (QStringList{QStringLiteral("course"), QStringLiteral("secret.png"), QStringLiteral("secret.txt"),
                           QStringLiteral("target")}));
}

// Hrefs and page links are read as URLs: "%20" and "%2B" are decoded, and query and fragment are
// dropped before the file is looked up. An http URL is neither copied nor reported, while a file
// URL is reported as skipped.
TEST_F(CoursePackingTest, CollectResourceFilesReadsHrefsAsUrls)
{
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/two words.html"), "<html><body><img src=\"x%2By.png?1\"></body></html>"));
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/x+y.png"), "picture"));
    // This overwrites the manifest on disk after the fixture loaded it, so a fresh CManifest reads
    // the new text while m_manifest keeps the old one.
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("imsmanifest.xml"),
                          "<manifest><resources>"
                          "<resource identifier='R1' href='pages/two%20words.html?mode=1#top'/>"
                          "<resource identifier='R2' href='http://example.com/page.html'/>"
                          "<resource identifier='R3' href='file:///etc/hostname'/>"
                          "</resources></manifest>"));
    CManifest manifest;
    ASSERT_TRUE(manifest.Load(m_course));
    const QString target = m_dir.filePath(QStringLiteral("target/"));
    const QStringList skipped = manifest.CollectResourceFiles(target);
    EXPECT_EQ(readFile(target + QStringLiteral("pages/two words.html")),
              readFile(m_course + QStringLiteral("pages/two words.html")));
    // The page's "x%2By.png?1", taken relative to pages/, becomes "pages/x+y.png" once decoded and
    // stripped of its query.
    EXPECT_EQ(readFile(target + QStringLiteral("pages/x+y.png")), "picture");
    EXPECT_EQ(skipped, QStringList{QStringLiteral("file:///etc/hostname")});
}

} // namespace
