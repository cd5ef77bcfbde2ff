// ctest-label: course
#include "model/course/project_info.h"

#include "course_test_files.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/course_namespaces.h"
#include "model/course/manifest.h"

#include <gtest/gtest.h>

namespace {

CManifest manifestFrom(const QString& text)
{
    CManifest manifest;
    XmlDocument document = manifest.GetDocument(); // a handle to the manifest's own document
    EXPECT_TRUE(XmlLoadText(document, text));
    return manifest;
}

// Wraps the inner text in a manifest root that binds the "tessaly" prefix to
// CourseNamespace::Family(). Empty organizations and resources elements follow the inner text, so
// any project element given in it comes first under the root.
QString familyManifest(const QString& inner)
{
    return QStringLiteral("<manifest xmlns:tessaly=\"%1\">%2<organizations/><resources/></manifest>")
        .arg(CourseNamespace::Family(), inner);
}

// Load fails and leaves m_bLoaded false when the manifest has no project element. Save then
// creates a plain, unprefixed project element under a metadata element, because the root binds no
// family prefix.
TEST(ProjectInfoTest, SaveWithoutFamilyNamespaceUsesMetadataProject)
{
    CManifest manifest = manifestFrom(QStringLiteral("<manifest><organizations/><resources/></manifest>"));
    CProjectInfo info;
    EXPECT_FALSE(info.Load(manifest));
    EXPECT_FALSE(info.m_bLoaded);
    info.m_title = QStringLiteral("T");
    info.m_subfolder = QStringLiteral("pages");
    ASSERT_TRUE(info.Save(manifest));
    EXPECT_TRUE(info.m_bLoaded);
    // Children appear in the order title, subfolder. Fields left at their defaults (toolset,
    // prefix, exam data) produce no child here.
    EXPECT_EQ(XmlGetXml(FindProjectElement(manifest)),
              u"<project><title>T</title><subfolder>pages</subfolder></project>");
    EXPECT_EQ(XmlGetNodeName(XmlGetParentNode(FindProjectElement(manifest))), u"metadata");

    // Emptied texts and a toolset of -1 leave no children behind.
    info.Clear();
    // A second Save rewrites the existing element in place rather than adding another, so the
    // emptied record leaves a bare project element.
    ASSERT_TRUE(info.Save(manifest));
    EXPECT_EQ(XmlGetXml(FindProjectElement(manifest)), u"<project/>");
}

TEST(ProjectInfoTest, RoundTripOfEveryField)
{
    CManifest manifest = manifestFrom(QStringLiteral("<manifest><organizations/><resources/></manifest>"));
    CProjectInfo saved;
    // The "<" and "&" check that the title is escaped on save and restored unchanged on load.
    saved.m_title = QStringLiteral("Course <1> & more");
    saved.m_toolset = 5;
    saved.m_subfolder = QStringLiteral("pages");
    saved.m_filePrefix = QStringLiteral("p_");
    saved.m_duzedorivu = QStringLiteral("questions.qadb");
    saved.m_bExam = true;
    saved.m_pages = 20;
    saved.m_duration = 30;
    saved.m_bShuffle = true;
    ASSERT_TRUE(saved.Save(manifest));
    // Exam data is stored as attributes of an "exam" child. The boolean shuffle is written as "1",
    // and the numbers are written in decimal text.
    const XmlNode exam = XmlSelectSingleNode(FindProjectElement(manifest), QStringLiteral("exam"));
    EXPECT_EQ(XmlGetAttribute(exam, QStringLiteral("pages")), u"20");
    EXPECT_EQ(XmlGetAttribute(exam, QStringLiteral("duration")), u"30");
    EXPECT_EQ(XmlGetAttribute(exam, QStringLiteral("shuffle")), u"1");

    CProjectInfo loaded;
    ASSERT_TRUE(loaded.Load(manifest));
    EXPECT_EQ(loaded.m_title, saved.m_title);
    EXPECT_EQ(loaded.m_toolset, 5);
    EXPECT_EQ(loaded.m_subfolder, u"pages");
    EXPECT_EQ(loaded.m_filePrefix, u"p_");
    EXPECT_EQ(loaded.m_duzedorivu, u"questions.qadb");
    EXPECT_TRUE(loaded.m_bExam);
    // m_pages is compared with an unsigned literal because the loaded field is unsigned.
    EXPECT_EQ(loaded.m_pages, 20u);
    EXPECT_EQ(loaded.m_duration, 30);
    EXPECT_TRUE(loaded.m_bShuffle);

    // Saving a record that is no exam leaves the exam element as it was.
    loaded.m_bExam = false;
    loaded.m_toolset = -1;
    ASSERT_TRUE(loaded.Save(manifest));
    EXPECT_FALSE(XmlSelectSingleNode(FindProjectElement(manifest), QStringLiteral("exam")).isNull());
    // With m_toolset set to -1, Save removes the toolset child instead of writing "-1".
    EXPECT_TRUE(XmlSelectSingleNode(FindProjectElement(manifest), QStringLiteral("toolset")).isNull());
    CProjectInfo again;
    // The toolset is preset to 9 so that the check below shows Load resets it to -1 when the
    // element is missing, rather than keeping the old value. m_bExam comes back true because the
    // exam element was kept.
    again.m_toolset = 9;
    ASSERT_TRUE(again.Load(manifest));
    EXPECT_EQ(again.m_toolset, -1);
    EXPECT_TRUE(again.m_bExam);
}

// Checks that once the old metadata form is removed, Save writes the prefixed family form directly
// under the manifest root. It does so because the root declares the family namespace.
TEST(ProjectInfoTest, FamilyNamespaceFormAfterRemoveAndSave)
{
    CManifest manifest = manifestFrom(
        familyManifest(QStringLiteral("<metadata><project><title>T</title><toolset>2</toolset></project></metadata>")));
    CProjectInfo info;
    ASSERT_TRUE(info.Load(manifest));
    RemoveProjectElement(manifest);
    // The metadata element held only the project, so removing the project also removed metadata.
    EXPECT_TRUE(XmlSelectSingleNode(manifest.GetDocument(), QStringLiteral("/manifest/metadata")).isNull());
    ASSERT_TRUE(info.Save(manifest));
    const XmlElement project = FindProjectElement(manifest);
    EXPECT_EQ(XmlGetNodeName(project), u"tessaly:project");
    EXPECT_EQ(XmlGetNodeName(XmlGetParentNode(project)), u"manifest");
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(project, QStringLiteral("tessaly:title"))), u"T");
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(project, QStringLiteral("tessaly:toolset"))), u"2");

    // The saved text binds the children to the family's namespace.
    const CManifest reloaded = manifestFrom(XmlGetXml(manifest.GetDocument()));
    const XmlNode title = XmlSelectSingleNode(FindProjectElement(reloaded), QStringLiteral("tessaly:title"));
    EXPECT_EQ(XmlGetNamespaceURI(title), CourseNamespace::Family());
}

// The manifest holds both the old metadata form and the family form, and Load reads the family
// one.
TEST(ProjectInfoTest, BothFormsPresentReadsFamilyForm)
{
    CManifest manifest = manifestFrom(familyManifest(QStringLiteral(
        "<metadata><project><title>old</title></project><other/></metadata>"
        "<tessaly:project><tessaly:title>new</tessaly:title></tessaly:project>")));
    CProjectInfo info;
    ASSERT_TRUE(info.Load(manifest));
    EXPECT_EQ(info.m_title, u"new");
    // Removing it twice takes the family form, then the other; "metadata"
    // stays while it holds something else.
    RemoveProjectElement(manifest);
    RemoveProjectElement(manifest);
    EXPECT_TRUE(FindProjectElement(manifest).isNull());
    EXPECT_FALSE(XmlSelectSingleNode(manifest.GetDocument(), QStringLiteral("/manifest/metadata/other")).isNull());
}

} // namespace
