// ctest-label: course
// Exported packages checked by a peer: xmllint validates the manifest
// against the IMS and ADL schemas and the family's own schema, as shipped in
// the templates folder, with no network (xml.xsd through an XML catalog).

#include "model/course/scorm_export.h"

#include "course_test_files.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/manifest.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

using CourseTest::childValues;
using CourseTest::readFile;
using CourseTest::writeFile;

namespace {

// Resolves to templates/XSD two levels above the test data folder; cleanPath folds the ".." steps.
// The driver schema written in SetUp and the ExportScorm call both take this folder, so the
// package is given the same schema files it is later checked against.
QString shippedSchemaFolder()
{
    return QDir::cleanPath(TestSupport::dataPath() + QStringLiteral("/../../templates/XSD"));
}

// The names of a resource's children in order ("file", "dependency").
QStringList childNames(const XmlNode& resource)
{
    // Only element children are kept, so whitespace text between tags never appears; the ordering
    // checks (files before dependencies) compare against this list.
    QStringList names;
    // The loop ends when nextSibling yields a node that converts to false.
    for (XmlNode c = XmlGetFirstChild(resource); c; c = c.nextSibling()) {
        if (c.isElement())
            names << XmlGetNodeName(c);
    }
    return names;
}

// SetUp writes driver.xsd and catalog.xml into the scratch folder before any test body runs, and
// validate needs both. exportCourse loads whatever imsmanifest.xml a test has already written
// under m_course. So each test writes its course, then exports, then validates.
class ScormSchemaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every path below lies in this folder; without it nothing can be written.
        ASSERT_TRUE(m_dir.isValid());
        // Kept with its trailing slash because the tests join it directly to relative names such
        // as "imsmanifest.xml" and "pages/a.html".
        m_course = m_dir.filePath(QStringLiteral("course/"));
        const QString schemas = shippedSchemaFolder();
        auto url = [&](const char* file) {
            return QUrl::fromLocalFile(schemas + u'/' + QString::fromLatin1(file)).toString();
        };
        // Each namespace a package may use, from its shipped file.
        ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("driver.xsd")),
                              QStringLiteral(R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:test:driver">
  <xs:import namespace="http://www.imsglobal.org/xsd/imscp_v1p1" schemaLocation="%1"/>
  <xs:import namespace="http://www.adlnet.org/xsd/adlcp_v1p3" schemaLocation="%2"/>
  <xs:import namespace="http://www.adlnet.org/xsd/adlseq_v1p3" schemaLocation="%3"/>
  <xs:import namespace="http://www.adlnet.org/xsd/adlnav_v1p3" schemaLocation="%4"/>
  <xs:import namespace="http://www.imsglobal.org/xsd/imsss" schemaLocation="%5"/>
  <xs:import namespace="http://www.orbelin.com/xsd/tessaly_v1" schemaLocation="%6"/>
</xs:schema>
)")
                                  .arg(url("imscp_v1p1.xsd"), url("adlcp_v1p3.xsd"), url("adlseq_v1p3.xsd"),
                                       url("adlnav_v1p3.xsd"), url("imsss_v1p0.xsd"), url("tessaly.xsd"))
                                  .toUtf8()));
        // The imported schemas refer to xml.xsd by its web address, which --nonet forbids
        // fetching. This catalog, passed through XML_CATALOG_FILES in validate, maps that address
        // to the shipped copy, both as a URI and as a system identifier.
        ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("catalog.xml")),
                              QStringLiteral(R"(<?xml version="1.0"?>
<catalog xmlns="urn:oasis:names:tc:entity:xmlns:xml:catalog">
  <uri name="http://www.w3.org/2001/xml.xsd" uri="%1"/>
  <system systemId="http://www.w3.org/2001/xml.xsd" uri="%1"/>
</catalog>
)")
                                  .arg(url("xml.xsd"))
                                  .toUtf8()));
    }

    // xmllint's verdict on the saved manifest; empty when it is valid.
    QString validate(const QString& manifestPath)
    {
        // Checks against driver.xsd, so one schema covers every namespace at once; --noout keeps
        // the document itself off the output, leaving only diagnostics on standard error.
        QProcess lint;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The catalog variable is added to a copy of the current environment, so PATH and the rest
        // still reach xmllint.
        env.insert(QStringLiteral("XML_CATALOG_FILES"), m_dir.filePath(QStringLiteral("catalog.xml")));
        lint.setProcessEnvironment(env);
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"),
                                               m_dir.filePath(QStringLiteral("driver.xsd")), manifestPath});
        // Also false when xmllint cannot be started at all. The returned text is then non-empty,
        // so a test that expects an empty verdict fails instead of passing.
        if (!lint.waitForFinished(60000))
            return QStringLiteral("xmllint did not finish");
        const QString output = QString::fromUtf8(lint.readAllStandardError());
        // Validity is judged by the exit code alone; whatever xmllint prints on success is
        // dropped, so a valid manifest gives an empty string.
        return lint.exitCode() == 0 ? QString() : output;
    }

    // Exports with every standard step and the shipped schemas, saves.
    void exportCourse()
    {
        // The order matters: Load reads the course's manifest, ExportScorm works on the loaded
        // document, and Save writes the result to the manifest's file, which is the path validate
        // then reads. A failing ASSERT here returns only from this helper, which is why callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(m_manifest.Load(m_course));
        ASSERT_TRUE(ExportScorm(m_manifest, ScormExportSteps(), shippedSchemaFolder()));
        ASSERT_TRUE(m_manifest.Save());
    }

    // Holds the course, driver.xsd and catalog.xml; QTemporaryDir removes it when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_course;
    // After exportCourse it holds the exported document and its file path, which the tests both
    // validate and query.
    CManifest m_manifest;
};

// Checks the driver itself: unless it reports these schema errors, an empty verdict in the other
// tests would prove nothing.
TEST_F(ScormSchemaTest, TheDriverRejectsWhatThePackageSchemasForbid)
{
    // A file after a dependency, and an identifier that is no name.
    ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("bad.xml")), R"(<?xml version="1.0"?>
<manifest identifier="M" xmlns="http://www.imsglobal.org/xsd/imscp_v1p1">
  <organizations/>
  <resources>
    <resource identifier="R" type="webcontent"><dependency identifierref="_2col_css"/><file href="a.html"/></resource>
    <resource identifier="2col_css" type="webcontent"/>
  </resources>
</manifest>
)"));
    // Only substrings are compared, so any wording of xmllint's messages passes as long as both
    // the element and the identifier are named.
    const QString verdict = validate(m_dir.filePath(QStringLiteral("bad.xml")));
    EXPECT_TRUE(verdict.contains(QLatin1String("file"))) << verdict.toStdString();
    EXPECT_TRUE(verdict.contains(QLatin1String("2col_css"))) << verdict.toStdString();
}

// The suite's own manifest format has no namespaces and carries project data and item metadata;
// export must turn it into a package that passes every shipped schema.
TEST_F(ScormSchemaTest, TheSuitesOwnCourseExportsValid)
{
    // RES1 declares no type and no files, so whatever file and dependency children it has after
    // export come from the export itself.
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("imsmanifest.xml"), R"(<?xml version="1.0" encoding="utf-8"?>
<manifest identifier="MANIFEST1">
  <metadata>
    <project><title>Course</title><toolset>1</toolset><subfolder>pages</subfolder></project>
  </metadata>
  <organizations default="TOC1">
    <organization identifier="TOC1">
      <title>default</title>
      <item identifier="ITEM1" identifierref="RES1"><title>Start</title><metadata><icon id="3"/></metadata>
        <item identifier="ITEM2" identifierref="RES2"><title>Next</title><metadata><toolset id="2"/></metadata></item>
      </item>
    </organization>
    <organization identifier="TOC2"><title>Not yet written</title></organization>
  </organizations>
  <resources>
    <resource identifier="RES1" href="pages/a.html"/>
    <resource identifier="RES2" href="pages/b.html" type="webcontent"><file href="pages/b.html"/></resource>
  </resources>
</manifest>
)"));
    // The page's stylesheet link and image, and the url() inside the stylesheet, give the export
    // references to follow from pages/a.html.
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/a.html"),
                          "<html><head><link rel=\"stylesheet\" href=\"2col.css\"></head>"
                          "<body><img src=\"img/x.png\"></body></html>"));
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/2col.css"), "body { background: url(img/b.png) }"));
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("pages/b.html"), "<html><body>b</body></html>"));
    ASSERT_NO_FATAL_FAILURE(exportCourse());

    const QString verdict = validate(m_manifest.GetFilePath());
    // On failure, the saved manifest is printed beside xmllint's messages.
    EXPECT_TRUE(verdict.isEmpty()) << verdict.toStdString() << readFile(m_manifest.GetFilePath()).constData();
    // The package carries the schemas it names.
    const QStringList locations = XmlGetAttribute(m_manifest.SelectManifestElement(), QStringLiteral("xsi:schemaLocation"))
                                      .split(u' ', Qt::SkipEmptyParts);
    // schemaLocation alternates namespace and file, so the odd indexes are the files. For "ns1
    // a.xsd ns2 b.xsd" this checks a.xsd and b.xsd, each relative to the course folder.
    for (qsizetype i = 1; i < locations.size(); i += 2)
        EXPECT_TRUE(QFileInfo::exists(m_course + locations[i])) << locations[i].toStdString();
    // No pair names xml.xsd, yet the imported schemas need it, so its presence is checked on its
    // own.
    EXPECT_TRUE(QFileInfo::exists(m_course + QStringLiteral("xml.xsd")));

    const XmlElement page = m_manifest.FindResource(QStringLiteral("RES1"));
    // Two files and then the dependency, because the schema forbids a file after a dependency, as
    // the first test shows.
    EXPECT_EQ(childNames(page), (QStringList{QStringLiteral("file"), QStringLiteral("file"), QStringLiteral("dependency")}));
    // The dependency names the stylesheet as "_2col_css"; the leading underscore keeps it a valid
    // name, which "2col_css" is not (see the first test).
    EXPECT_EQ(childValues(page, QStringLiteral("dependency"), QStringLiteral("identifierref")), QStringList{QStringLiteral("_2col_css")});
    // The organization without items is left out.
    EXPECT_EQ(childValues(m_manifest.SelectManifestElement(), QStringLiteral("organizations/organization"),
                          QStringLiteral("identifier")),
              QStringList{QStringLiteral("TOC1")});
}

// A namespaced SCORM 2004 manifest with sequencing, navigation and references that do not all
// hold; export must keep what is real and valid and drop the rest.
TEST_F(ScormSchemaTest, ARealPackageKeepsWhatItDeclares)
{
    // Of the declared entries, gone.js is never created, the http URL is not in the package, and
    // no_such_resource names no resource. "data/my%20notes.txt" and "data/config.json?v=3#top"
    // name files that do exist once decoded or trimmed.
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("imsmanifest.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="com.example.golf" version="1"
    xmlns="http://www.imsglobal.org/xsd/imscp_v1p1"
    xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_v1p3"
    xmlns:adlseq="http://www.adlnet.org/xsd/adlseq_v1p3"
    xmlns:adlnav="http://www.adlnet.org/xsd/adlnav_v1p3"
    xmlns:imsss="http://www.imsglobal.org/xsd/imsss"
    xmlns:lom="http://ltsc.ieee.org/xsd/LOM"
    xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
    xsi:schemaLocation="http://www.imsglobal.org/xsd/imscp_v1p1 imscp_v1p1.xsd
                        http://www.adlnet.org/xsd/adlcp_v1p3 adlcp_v1p3.xsd
                        http://www.adlnet.org/xsd/adlseq_v1p3 adlseq_v1p3.xsd
                        http://www.adlnet.org/xsd/adlnav_v1p3 adlnav_v1p3.xsd
                        http://www.imsglobal.org/xsd/imsss imsss_v1p0.xsd
                        http://ltsc.ieee.org/xsd/LOM lom.xsd">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>2004 4th Edition</schemaversion>
  </metadata>
  <organizations default="golf_org">
    <organization identifier="golf_org" adlseq:objectivesGlobalToSystem="false">
      <title>Golf Explained</title>
      <item identifier="item_1" identifierref="sco_1">
        <title>Playing the Game</title>
        <adlnav:presentation><adlnav:navigationInterface><adlnav:hideLMSUI>previous</adlnav:hideLMSUI></adlnav:navigationInterface></adlnav:presentation>
        <imsss:sequencing><imsss:deliveryControls tracked="true"/></imsss:sequencing>
      </item>
      <imsss:sequencing><imsss:controlMode choice="true" flow="true"/></imsss:sequencing>
    </organization>
    <organization identifier="later_org"><title>Coming soon</title></organization>
  </organizations>
  <resources>
    <resource identifier="sco_1" type="webcontent" adlcp:scormType="sco" href="shared/launch.html">
      <file href="shared/launch.html"/>
      <file href="data/config.json?v=3#top"/>
      <file href="data/my%20notes.txt"/>
      <file href="gone.js"/>
      <file href="http://example.com/remote.js"/>
      <dependency identifierref="common_files"/>
      <dependency identifierref="API"/>
      <dependency identifierref="no_such_resource"/>
    </resource>
    <resource identifier="common_files" type="webcontent" adlcp:scormType="asset">
      <file href="shared/style.css"/>
    </resource>
    <resource identifier="API" type="webcontent" adlcp:scormType="asset">
      <file href="shared/api.js"/>
    </resource>
  </resources>
</manifest>
)"));
    ASSERT_TRUE(writeFile(m_course + QStringLiteral("shared/launch.html"),
                          "<html><head><script src=\"api.js\"></script></head><body><img src=\"golf.png\"></body></html>"));
    // Creates every declared local file except gone.js, plus the image the launch page references;
    // the content is irrelevant.
    for (const char* file : {"data/config.json", "data/my notes.txt", "shared/style.css", "shared/api.js", "shared/golf.png"})
        ASSERT_TRUE(writeFile(m_course + QString::fromLatin1(file), "x"));
    ASSERT_NO_FATAL_FAILURE(exportCourse());

    const QString verdict = validate(m_manifest.GetFilePath());
    EXPECT_TRUE(verdict.isEmpty()) << verdict.toStdString() << readFile(m_manifest.GetFilePath()).constData();

    // Declared files that exist (named without query or fragment) and
    // dependencies on resources that exist stay, with what the page scan
    // finds; files first.
    const XmlElement sco = m_manifest.FindResource(QStringLiteral("sco_1"));
    // The first three are the declared files: "data/my%20notes.txt" is decoded to "data/my
    // notes.txt", and the query and fragment are cut from config.json. The last two come from
    // launch.html, whose "api.js" and "golf.png" resolve against its folder shared/.
    EXPECT_EQ(childValues(sco, QStringLiteral("file"), QStringLiteral("href")),
              (QStringList{QStringLiteral("shared/launch.html"), QStringLiteral("data/config.json"),
                           QStringLiteral("data/my notes.txt"), QStringLiteral("shared/api.js"),
                           QStringLiteral("shared/golf.png")}));
    EXPECT_EQ(childValues(sco, QStringLiteral("dependency"), QStringLiteral("identifierref")),
              (QStringList{QStringLiteral("common_files"), QStringLiteral("API")}));
    // Holds only when the last file sits right before the first dependency: five files at indexes
    // 0 to 4 put the first dependency at 5.
    EXPECT_EQ(childNames(sco).lastIndexOf(QStringLiteral("file")) + 1, childNames(sco).indexOf(QStringLiteral("dependency")));
    // The scormType of a resource that gained nothing in the export is kept.
    EXPECT_EQ(XmlGetAttribute(m_manifest.FindResource(QStringLiteral("common_files")), QStringLiteral("adlcp:scormType")),
              u"asset");

    // Sequencing and navigation stay, and so do their schema locations; the
    // namespace nothing uses any more loses its pair.
    const QString saved = QString::fromUtf8(readFile(m_manifest.GetFilePath()));
    // One sequencing block belongs to item_1 and the other to the organization.
    EXPECT_EQ(saved.count(QLatin1String("<imsss:sequencing>")), 2);
    EXPECT_TRUE(saved.contains(QLatin1String("<adlnav:hideLMSUI>previous</adlnav:hideLMSUI>")));
    const QStringList locations = XmlGetAttribute(m_manifest.SelectManifestElement(), QStringLiteral("xsi:schemaLocation"))
                                      .split(u' ', Qt::SkipEmptyParts);
    for (const char* uri : {"http://www.imsglobal.org/xsd/imscp_v1p1", "http://www.adlnet.org/xsd/adlcp_v1p3",
                            "http://www.adlnet.org/xsd/adlseq_v1p3", "http://www.adlnet.org/xsd/adlnav_v1p3",
                            "http://www.imsglobal.org/xsd/imsss", "http://www.orbelin.com/xsd/tessaly_v1"})
        EXPECT_TRUE(locations.contains(QString::fromLatin1(uri))) << uri;
    // Checked through the file half of the LOM pair.
    EXPECT_FALSE(locations.contains(QStringLiteral("lom.xsd")));
    // An odd count would mean a namespace left without its file, which shifts every later pair.
    EXPECT_EQ(locations.size() % 2, 0);

    // The organization without items is left out; the default stays.
    EXPECT_EQ(childValues(m_manifest.SelectManifestElement(), QStringLiteral("organizations/organization"),
                          QStringLiteral("identifier")),
              QStringList{QStringLiteral("golf_org")});
    // The default must still name an organization that exists, here the one that was kept.
    EXPECT_EQ(XmlGetAttribute(XmlSelectSingleNode(m_manifest.GetDocument(), QStringLiteral("//organizations")),
                              QStringLiteral("default")),
              u"golf_org");
}

} // namespace
