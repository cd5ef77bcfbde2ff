// ctest-label: course
#include "model/course/scorm_export.h"

#include "course_test_files.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/course_namespaces.h"
#include "model/course/manifest.h"
#include "model/course/project_info.h"
#include "model/course/templates.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

using CourseTest::childValues;
using CourseTest::readFile;
using CourseTest::writeFile;

namespace {

// MakeRelativeHref takes the course root (with trailing slash), the folder of the file that holds
// the reference, and the reference itself. It returns a forward-slash href relative to the course
// root, or the cleaned absolute path when the target lies outside the course.
TEST(MakeRelativeHrefTest, Cases)
{
    struct Case
    {
        const char* folder;
        const char* path;
        const char* expected;
    };
    const QString course = QStringLiteral("/srv/course/");
    // In "/srv/courses/z.png" the text "/srv/course" matches, but no folder boundary follows it,
    // so the path stays absolute. "../../other/z.png" climbs above the course and becomes
    // "/srv/other/z.png". An empty path with a file as the folder yields that file's own href.
    const Case cases[] = {
        {"/srv/course/pages", "img/a.png", "pages/img/a.png"},
        {"/srv/course/pages", "img\\a.png", "pages/img/a.png"},
        {"/srv/course/pages", "../img/./a.png", "img/a.png"},
        {"/srv/course/pages/a.html", "", "pages/a.html"},
        {"/srv/course/pages", "/srv/course/x/y.png", "x/y.png"},
        {"/srv/course/pages", "../../other/z.png", "/srv/other/z.png"},
        {"/srv/course/pages", "/srv/courses/z.png", "/srv/courses/z.png"},
        {"/srv/course/pages", "d:\\pics\\z.png", "d:/pics/z.png"},
        {"/srv/course", "./a.html", "a.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeRelativeHref(course, QString::fromUtf8(c.folder), QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.expected))
            << c.folder << " + " << c.path;
    }
    // Each of ".", "." and "/" in "../" becomes "_", as do the space, the inner "/" and the "."
    // before "css". The result is "___st_yles_s_css".
    EXPECT_EQ(StyleSheetResourceIdentifier(QStringLiteral("../st yles/s.css")), u"___st_yles_s_css");
    // The accented letters are kept, while the euro sign and the dot each become "_".
    EXPECT_EQ(StyleSheetResourceIdentifier(QStringLiteral("\u00e9t\u00e9\u20ac.css")), u"\u00e9t\u00e9__css");
    // Always a name (xs:ID): a letter or "_" first, no character a name may not hold.
    EXPECT_EQ(StyleSheetResourceIdentifier(QStringLiteral("2col.css")), u"_2col_css");
    // Each of the three characters after "x" is replaced by "_", and so is the dot, giving four
    // underscores.
    EXPECT_EQ(StyleSheetResourceIdentifier(QStringLiteral("x\u00b2\u00d7\u00aa.css")), u"x____css");
}

// Runs the two preparation steps on a bare manifest. Some resources already carry SCORM attributes
// and some organizations have no items.
TEST(ScormStepsTest, IdentifiersAndResourceTypes)
{
    CManifest manifest;
    XmlDocument document = manifest.GetDocument();
    ASSERT_TRUE(XmlLoadText(document, QStringLiteral(
        "<manifest><organizations><organization><item/></organization><organization/><organization><item/></organization>"
        "<organization><item/></organization></organizations>"
        "<resources><resource identifier='A' adlcp:scormType='asset' type='other' xmlns:adlcp='urn:x'/>"
        "<resource identifier='B'/></resources></manifest>")));
    manifest.PrepareScormIdentifiers();
    manifest.SetScormResourceTypes();
    // A manifest root without an identifier gets "TessalyPackage01".
    EXPECT_EQ(XmlGetAttribute(manifest.SelectManifestElement(), QStringLiteral("identifier")), u"TessalyPackage01");
    // The organization without items is left out of the package.
    const XmlNodeList organizations = XmlSelectNodes(document, QStringLiteral("//organization"));
    ASSERT_EQ(XmlGetLength(organizations), 3);
    // The fourth original organization (index 2 after the itemless one is removed) gets ORG0003.
    // So identifiers are numbered over the organizations that remain, not their original
    // positions.
    EXPECT_EQ(XmlGetAttribute(XmlGetItem(organizations, 0), QStringLiteral("identifier")), u"ORG0001");
    EXPECT_EQ(XmlGetAttribute(XmlGetItem(organizations, 2), QStringLiteral("identifier")), u"ORG0003");
    // With no default given, the default becomes the first organization's new identifier.
    EXPECT_EQ(XmlGetAttribute(XmlSelectSingleNode(document, QStringLiteral("//organizations")),
                              QStringLiteral("default")),
              u"ORG0001");
    const XmlElement a = manifest.FindResource(QStringLiteral("A"));
    const XmlElement b = manifest.FindResource(QStringLiteral("B"));
    // Resource A keeps its existing scormType and type. Resource B, which had neither, gets "sco"
    // and "webcontent".
    EXPECT_EQ(XmlGetAttribute(a, QStringLiteral("adlcp:scormType")), u"asset");
    EXPECT_EQ(XmlGetAttribute(a, QStringLiteral("type")), u"other");
    EXPECT_EQ(XmlGetAttribute(b, QStringLiteral("adlcp:scormType")), u"sco");
    EXPECT_EQ(XmlGetAttribute(b, QStringLiteral("type")), u"webcontent");
    // The changes mark the manifest modified, so a later Save has something to write.
    EXPECT_TRUE(manifest.IsModified());

    // What is there already stays.
    ASSERT_TRUE(XmlLoadText(document, QStringLiteral(
        "<manifest identifier='M'><organizations default='Y'><organization identifier='X'><item/></organization>"
        "<organization identifier='Y'><item/></organization></organizations><resources/></manifest>")));
    // The serialized text is captured first so that the rerun can be shown to change nothing at
    // all.
    const QString before = XmlGetXml(document);
    manifest.PrepareScormIdentifiers();
    EXPECT_EQ(XmlGetXml(document), before);

    // A default that names no organization (any more) becomes the first one;
    // without organizations there is none.
    for (const auto& [text, expected] :
         {std::pair{"<manifest><organizations default='GONE'><organization identifier='X'><item/></organization>"
                    "</organizations></manifest>", "X"},
          {"<manifest><organizations default='E'><organization identifier='E'/></organizations></manifest>", ""}}) {
        // Loading new text into the same document reuses the manifest object for each case.
        ASSERT_TRUE(XmlLoadText(document, QString::fromUtf8(text)));
        manifest.PrepareScormIdentifiers();
        const XmlElement holder = XmlSelectSingleNode(document, QStringLiteral("//organizations"));
        EXPECT_EQ(XmlGetAttribute(holder, QStringLiteral("default")), QString::fromUtf8(expected)) << text;
    }
    // After the last case the default attribute is gone entirely, not merely empty. The itemless
    // organization E was removed, leaving none to name.
    EXPECT_FALSE(XmlSelectSingleNode(document, QStringLiteral("//organizations")).attribute(QStringLiteral("default")));
}

// A course folder written by hand: a page with pictures, a linked style
// sheet that uses a picture, a style block, and a file outside the course.
class ScormExportTest : public ::testing::Test
{
protected:
    // Builds a course in a temporary folder: a manifest, two pages, two style sheets and a
    // templates folder. Every test starts from this course freshly loaded.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // m_course keeps a trailing slash because file names are appended to it by plain
        // concatenation.
        m_course = m_dir.filePath(QStringLiteral("course/"));
        // Item P carries an icon number and Q carries a toolset beside an unrelated element, both
        // in item metadata. Item M points to a resource that does not exist. RP lists a stale
        // file, and RQ's href uses a backslash.
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("imsmanifest.xml"), R"(<?xml version="1.0" encoding="utf-8"?>
<manifest identifier="MANIFEST1">
  <metadata>
    <project><title>Course</title><toolset>1</toolset></project>
  </metadata>
  <organizations default="">
    <organization>
      <title>default</title>
      <item identifier="P" identifierref="RP"><title>A</title>
        <metadata>
          <icon id="3"/>
        </metadata>
      </item>
      <item identifier="Q" identifierref="RQ"><title>B</title><metadata><toolset id="2"/><other/></metadata></item>
      <item identifier="M" identifierref="MISSING"><title>M</title></item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="RP" href="pages/a.html" type="webcontent"><file href="stale.html"/></resource>
    <resource identifier="RQ" href="pages\b.html"/>
  </resources>
</manifest>
)"));
        // a.html refers to x.png twice in different case, plus a picture outside the course, a
        // style-block picture and an in-page anchor. None of these pictures is created on disk.
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/a.html"),
                              "<html><head><link rel=\"stylesheet\" href=\"styles/s.css\">"
                              "<style>div { background-image: url(bg.png) }</style></head>"
                              "<body><img src=\"img/x.png\"><img src=\"IMG/X.png\"><img src=\"../../outside.png\">"
                              "<a href=\"#top\">top</a></body></html>"));
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/styles/s.css"),
                              "body { background-image: url(\"img/b.png\") }"));
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/b.html"),
                              "<html><head><link rel=\"stylesheet\" href=\"plain.css\"></head><body></body></html>"));
        ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/plain.css"), "p { color: red }"));
        // An installation's templates folder with its schema files.
        ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("templates/Templates.xml")), "<templates/>"));
        // Only the top-level .xsd file should be copied by the export. The text file and the
        // nested schema are there to show what is left behind.
        ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("templates/XSD/imscp_v1p1.xsd")), "<schema/>"));
        ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("templates/XSD/readme.txt")), "no"));
        ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("templates/XSD/deeper/other.xsd")), "<schema/>"));
        ASSERT_TRUE(m_manifest.Load(m_course));
    }

    QString xml() const { return XmlGetXml(m_manifest.GetDocument()); }

    QTemporaryDir m_dir;
    QString m_course;
    CManifest m_manifest;
};

TEST_F(ScormExportTest, ScanListsPageFilesAndStyleSheetResources)
{
    // The scan rebuilds each referenced resource's file and dependency lists from the pages on
    // disk.
    m_manifest.UpdateResourceFiles();
    EXPECT_TRUE(m_manifest.IsModified());
    const XmlElement page = m_manifest.FindResource(QStringLiteral("RP"));
    const QString outside = QDir::cleanPath(m_dir.filePath(QStringLiteral("outside.png")));
    // The page itself comes first, then its pictures in document order. "IMG/X.png" adds no second
    // entry, so the duplicate check ignores case. The outside picture is kept as a cleaned
    // absolute path, "#top" is not a file, and the stale entry is gone.
    EXPECT_EQ(childValues(page, QStringLiteral("file"), QStringLiteral("href")),
              (QStringList{QStringLiteral("pages/a.html"), QStringLiteral("pages/img/x.png"), outside,
                           QStringLiteral("pages/bg.png")}));
    // s.css references a picture, so it becomes its own resource, and the page depends on it
    // through the identifier StyleSheetResourceIdentifier gives "styles/s.css".
    EXPECT_EQ(childValues(page, QStringLiteral("dependency"), QStringLiteral("identifierref")),
              QStringList{QStringLiteral("styles_s_css")});
    const XmlElement sheet = m_manifest.FindResource(QStringLiteral("styles_s_css"));
    EXPECT_EQ(XmlGetAttribute(sheet, QStringLiteral("href")), u"pages/styles/s.css");
    // The sheet's "img/b.png" is resolved against the sheet's own folder, giving
    // "pages/styles/img/b.png" rather than a path under pages/img.
    EXPECT_EQ(childValues(sheet, QStringLiteral("file"), QStringLiteral("href")),
              (QStringList{QStringLiteral("pages/styles/s.css"), QStringLiteral("pages/styles/img/b.png")}));

    // A backslash href is rewritten; a sheet without pictures is a file of
    // the page.
    const XmlElement b = m_manifest.FindResource(QStringLiteral("RQ"));
    EXPECT_EQ(XmlGetAttribute(b, QStringLiteral("href")), u"pages/b.html");
    EXPECT_EQ(childValues(b, QStringLiteral("file"), QStringLiteral("href")),
              (QStringList{QStringLiteral("pages/b.html"), QStringLiteral("pages/plain.css")}));

    // A second scan over unchanged files must produce identical text.
    const QString once = xml();
    m_manifest.UpdateResourceFiles();
    EXPECT_EQ(xml(), once);

    // A page that cannot be loaded keeps the files it listed that are still there.
    QFile::remove(m_course + QStringLiteral("pages/b.html"));
    m_manifest.UpdateResourceFiles();
    // With b.html deleted, the page's own entry disappears and plain.css, which still exists,
    // stays listed.
    EXPECT_EQ(childValues(b, QStringLiteral("file"), QStringLiteral("href")), QStringList{QStringLiteral("pages/plain.css")});
}

TEST_F(ScormExportTest, FullExport)
{
    // The scoped registry keeps the templates path written below from outliving this test.
    TestSupport::ScopedRegistry registry;
    ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, CTemplates::RegistryKey, CTemplates::RegistryValue,
                                 Registry::Value::fromString(m_dir.filePath(QStringLiteral("templates")))),
              Registry::Status::Ok);
    CTemplates templates;
    // Before templates.Load the schema folder is empty, so ExportScorm would copy no schema files.
    EXPECT_TRUE(ScormSchemaFolder(templates).isEmpty());
    ASSERT_TRUE(templates.Load());
    ASSERT_TRUE(ExportScorm(m_manifest, ScormExportSteps(), ScormSchemaFolder(templates)));
    EXPECT_TRUE(m_manifest.IsModified());
    ASSERT_TRUE(m_manifest.Save());

    const XmlElement root = m_manifest.SelectManifestElement();
    using namespace CourseNamespace;
    // The export declares the IMS default namespace, the SCORM, schema-instance and metadata
    // prefixes, and the family prefix on the root.
    EXPECT_EQ(XmlGetAttribute(root, QStringLiteral("xmlns")), u"http://www.imsglobal.org/xsd/imscp_v1p1");
    EXPECT_EQ(XmlGetAttribute(root, QStringLiteral("xmlns:adlcp")), u"http://www.adlnet.org/xsd/adlcp_v1p3");
    EXPECT_EQ(XmlGetAttribute(root, QStringLiteral("xmlns:xsi")), u"http://www.w3.org/2001/XMLSchema-instance");
    EXPECT_EQ(XmlGetAttribute(root, QStringLiteral("xmlns:imsmd")), u"http://www.imsglobal.org/xsd/imsmd_v1p2");
    EXPECT_EQ(XmlGetAttribute(root, QStringLiteral("xmlns:tessaly")), Family());
    // schemaLocation pairs each namespace with its schema file name, with the family namespace
    // last.
    EXPECT_EQ(XmlGetAttribute(root, QStringLiteral("xsi:schemaLocation")),
              QStringLiteral("http://www.imsglobal.org/xsd/imscp_v1p1 imscp_v1p1.xsd "
                             "http://www.adlnet.org/xsd/adlcp_v1p3 adlcp_v1p3.xsd ")
                  + Family() + QStringLiteral(" tessaly.xsd"));
    // Only the .xsd file directly inside the XSD folder is copied next to the manifest.
    EXPECT_TRUE(QFileInfo::exists(m_course + QStringLiteral("imscp_v1p1.xsd")));
    EXPECT_FALSE(QFileInfo::exists(m_course + QStringLiteral("readme.txt")));
    EXPECT_FALSE(QFileInfo::exists(m_course + QStringLiteral("other.xsd")));

    // Reloaded, every element lies in the IMS namespace and the same
    // unprefixed queries still answer.
    CManifest reloaded(m_course);
    ASSERT_TRUE(reloaded.IsValid());
    EXPECT_EQ(XmlGetNamespaceURI(reloaded.SelectManifestElement()), u"http://www.imsglobal.org/xsd/imscp_v1p1");
    EXPECT_TRUE(reloaded.HasFamilyNamespace());
    EXPECT_EQ(XmlGetAttribute(reloaded.GetOrganization(-1), QStringLiteral("identifier")), u"ORG0001");
    // The export inserts a metadata element as the root's first child, holding the SCORM schema
    // name and version.
    const XmlNode metadata = XmlGetFirstChild(reloaded.SelectManifestElement());
    EXPECT_EQ(XmlGetNodeName(metadata), u"metadata");
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(metadata, QStringLiteral("schema"))), u"ADL SCORM");
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(metadata, QStringLiteral("schemaversion"))), u"CAM 1.3");

    // The project moved to the family element; the metadata that held only
    // it went with it.
    CProjectInfo project;
    ASSERT_TRUE(project.Load(reloaded));
    EXPECT_EQ(XmlGetNodeName(FindProjectElement(reloaded)), u"tessaly:project");
    EXPECT_EQ(project.m_title, u"Course");
    EXPECT_EQ(project.m_toolset, 1);
    // Exactly one metadata remains under the root, the new SCORM one. The old one held only the
    // project and was removed with it.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(reloaded.GetDocument(), QStringLiteral("/manifest/metadata"))), 1);

    // Item numbers became family attributes.
    const CManifestItem p(reloaded.FindItem(QStringLiteral("P")));
    // P's icon number moved from item metadata to a "tessaly:icon" attribute, and the emptied
    // metadata was removed.
    EXPECT_EQ(XmlGetAttribute(p.GetElement(), QStringLiteral("tessaly:icon")), u"3");
    EXPECT_TRUE(XmlSelectSingleNode(p.GetElement(), QStringLiteral("metadata")).isNull());
    const CManifestItem q(reloaded.FindItem(QStringLiteral("Q")));
    // Q's toolset is still readable through GetToolset. Its metadata survives because it holds
    // another element.
    EXPECT_EQ(q.GetToolset(0), 2u);
    EXPECT_FALSE(XmlSelectSingleNode(q.GetElement(), QStringLiteral("metadata/other")).isNull());

    const XmlNodeList resources = XmlSelectNodes(reloaded.GetDocument(), QStringLiteral("//resource"));
    // There are three resources: RP, RQ and the style-sheet resource created by the scan. Item M's
    // missing target adds none.
    ASSERT_EQ(XmlGetLength(resources), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(XmlGetAttribute(XmlGetItem(resources, i), QStringLiteral("adlcp:scormType")), u"sco");
        EXPECT_EQ(XmlGetAttribute(XmlGetItem(resources, i), QStringLiteral("type")), u"webcontent");
    }

    // Peers: the manifest is well-formed, and the family's element is valid
    // against the family's shipped schema.
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), reloaded.GetFilePath()});
    // Each xmllint run gets 30 seconds. The standard error text is shown if it fails.
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();
    const QString projectFile = m_dir.filePath(QStringLiteral("project.xml"));
    // The project's children are wrapped in a root that declares the family prefix so the file is
    // complete enough for xmllint to validate on its own.
    ASSERT_TRUE(writeFile(projectFile, QStringLiteral("<tessaly:project xmlns:tessaly=\"%1\">%2</tessaly:project>")
                                           .arg(Family(), [&] {
                                               QString inner;
                                               for (XmlNode c = XmlGetFirstChild(FindProjectElement(reloaded)); c;
                                                    c = c.nextSibling())
                                                   inner += XmlGetXml(c);
                                               return inner;
                                           }())
                                           .toUtf8()));
    // The schema as shipped in the templates folder of the source tree.
    const QString schema = QDir::cleanPath(TestSupport::dataPath() + QStringLiteral("/../../templates/XSD/tessaly.xsd"));
    ASSERT_TRUE(QFileInfo::exists(schema));
    QProcess validate;
    validate.start(QStringLiteral("xmllint"),
                   {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, projectFile});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardError().constData();
}

// Checks that self-references and circular dependencies end without repeats. An empty schema
// folder means no schema files are copied.
TEST_F(ScormExportTest, LoopsAndSelfReferencesEndCleanly)
{
    // A style sheet that names itself, resources that depend on each other.
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/styles/s.css"), "body { background-image: url(s.css) }"));
    XmlDocument document = m_manifest.GetDocument();
    ASSERT_TRUE(XmlLoadText(document, QStringLiteral(
        "<manifest><organizations><organization><item identifier='P' identifierref='RP'/></organization>"
        "</organizations><resources>"
        "<resource identifier='RP' href='pages/a.html'><dependency identifierref='X'/></resource>"
        "<resource identifier='X' href='pages/b.html'><dependency identifierref='RP'/></resource>"
        "</resources></manifest>")));
    ASSERT_TRUE(ExportScorm(m_manifest, ScormExportSteps(), QString()));
    const XmlElement sheet = m_manifest.FindResource(QStringLiteral("styles_s_css"));
    // The sheet that names itself is listed once, and it gains no dependency on itself.
    EXPECT_EQ(childValues(sheet, QStringLiteral("file"), QStringLiteral("href")),
              QStringList{QStringLiteral("pages/styles/s.css")});
    // The mutual dependency between X and RP is kept as a single entry on X.
    EXPECT_EQ(childValues(m_manifest.FindResource(QStringLiteral("X")), QStringLiteral("dependency"),
                         QStringLiteral("identifierref")),
              QStringList{QStringLiteral("RP")});
    // CollectResourceFiles copies the listed files into the given folder and returns those it did
    // not copy. Here that is only the outside picture, given in backslash form.
    const QStringList skipped = m_manifest.CollectResourceFiles(m_dir.filePath(QStringLiteral("copy")));
    EXPECT_EQ(readFile(m_dir.filePath(QStringLiteral("copy/pages/styles/s.css"))),
              readFile(m_course + QStringLiteral("pages/styles/s.css")));
    EXPECT_EQ(skipped, QStringList{QStringLiteral("..\\..\\outside.png")});
}

// Files a resource declares that the course folder does not hold are left
// out of the package, and the export says which.
TEST_F(ScormExportTest, ExportListsTheDeclaredFilesItLeavesOut)
{
    XmlDocument document = m_manifest.GetDocument();
    // RP is used by two items but its stale file must be reported only once. RB's xml:base makes
    // its entries "pages/gone.png" and "pages/plain.css". UNUSED is used by no item, so its file
    // is not reported.
    ASSERT_TRUE(XmlLoadText(document, QStringLiteral(
        "<manifest><organizations><organization>"
        "<item identifier='P' identifierref='RP'/><item identifier='P2' identifierref='RP'/>"
        "<item identifier='B' identifierref='RB'/></organization></organizations><resources>"
        "<resource identifier='RP' href='pages/a.html'><file href='stale.html'/><file href='pages/plain.css'/></resource>"
        "<resource identifier='RB' xml:base='pages/' href='b.html'><file href='gone.png'/><file href='plain.css'/></resource>"
        "<resource identifier='UNUSED' href='x.html'><file href='never.png'/></resource>"
        "</resources></manifest>")));
    const ScormExportResult result = ExportScorm(m_manifest, ScormExportSteps(), QString());
    ASSERT_TRUE(result);
    // Dropped files are reported in resource order, as relative hrefs with any base applied.
    EXPECT_EQ(result.droppedFiles, (QStringList{QStringLiteral("stale.html"), QStringLiteral("pages/gone.png")}));
    EXPECT_TRUE(childValues(m_manifest.FindResource(QStringLiteral("RP")), QStringLiteral("file"),
                            QStringLiteral("href")).contains(QStringLiteral("pages/plain.css")));
    EXPECT_FALSE(xml().contains(QStringLiteral("stale.html")));
    EXPECT_FALSE(xml().contains(QStringLiteral("gone.png")));

    // Nothing is left out a second time, nor without the scan.
    EXPECT_TRUE(ExportScorm(m_manifest, ScormExportSteps(), QString()).droppedFiles.isEmpty());
    ASSERT_TRUE(XmlLoadText(document, QStringLiteral(
        "<manifest><organizations><organization><item identifier='P' identifierref='RP'/></organization>"
        "</organizations><resources><resource identifier='RP' href='pages/a.html'><file href='stale.html'/>"
        "</resource></resources></manifest>")));
    ScormExportSteps steps;
    steps.scanDependencies = false;
    // With the dependency scan turned off, the stale file is not reported as dropped.
    EXPECT_TRUE(ExportScorm(m_manifest, steps, QString()).droppedFiles.isEmpty());
}

TEST_F(ScormExportTest, BackupIsWrittenOnce)
{
    // The backup lies next to the manifest, with ".bak" appended to the manifest's file name.
    const QString backup = ScormBackupPath(m_manifest);
    EXPECT_EQ(backup, m_course + QStringLiteral("imsmanifest.xml.bak"));
    ASSERT_TRUE(ExportScorm(m_manifest, ScormExportSteps(), QString()));
    const QByteArray first = readFile(backup);
    // The first export writes the manifest as it was before the export, without namespace
    // declarations.
    EXPECT_FALSE(first.contains("xmlns"));
    EXPECT_TRUE(first.contains("identifier=\"RP\""));
    ASSERT_TRUE(m_manifest.Save());
    ASSERT_TRUE(ExportScorm(m_manifest, ScormExportSteps(), QString()));
    // A second export after saving leaves the existing backup untouched.
    EXPECT_EQ(readFile(backup), first);
}

// Runs only the removal of family entries. Icon and toolset metadata are removed, while other item
// metadata stays.
TEST_F(ScormExportTest, RemovingFamilyEntriesOnly)
{
    ScormExportSteps steps;
    steps.addNamespaces = false;
    steps.scanDependencies = false;
    steps.setDefaultOrganization = false;
    steps.assignResourceTypes = false;
    steps.removeFamilyEntries = true;
    ASSERT_TRUE(ExportScorm(m_manifest, steps, QString()));
    EXPECT_TRUE(XmlSelectSingleNode(m_manifest.GetDocument(), QStringLiteral("//icon")).isNull());
    EXPECT_TRUE(XmlSelectSingleNode(m_manifest.GetDocument(), QStringLiteral("//toolset")).isNull());
    EXPECT_FALSE(XmlSelectSingleNode(m_manifest.GetDocument(), QStringLiteral("//item/metadata/other")).isNull());
    EXPECT_TRUE(m_manifest.IsModified());
}

// Here namespace declaration is off but resource types are still assigned. The type step must
// declare the adlcp prefix itself, or the saved file would not be well-formed.
TEST_F(ScormExportTest, ResourceTypesAloneDeclareTheirPrefix)
{
    ScormExportSteps steps;
    steps.addNamespaces = false;
    steps.scanDependencies = false;
    steps.setDefaultOrganization = false;
    ASSERT_TRUE(ExportScorm(m_manifest, steps, QString()));
    ASSERT_TRUE(m_manifest.Save());
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), m_manifest.GetFilePath()});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0);
    // An empty error stream shows xmllint reported no warning either, not just a zero exit code.
    EXPECT_EQ(lint.readAllStandardError(), QByteArray());
    CManifest reloaded(m_course);
    const XmlNode type = XmlGetAttributes(reloaded.FindResource(QStringLiteral("RP")))
                             .getNamedItem(QStringLiteral("adlcp:scormType"));
    // On reload the scormType attribute resolves to the ADL content packaging namespace, proving
    // the declaration was written.
    EXPECT_EQ(XmlGetNamespaceURI(type), CourseNamespace::AdlContentPackaging());
}

} // namespace
