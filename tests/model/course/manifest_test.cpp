// ctest-label: course
#include "model/course/manifest.h"

#include "course_test_files.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/course_namespaces.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using CourseTest::writeFile;

namespace {

// Two organizations; items A and B share the resource R1, C shows R2, D has
// no page. The default is the second organization.
const char* const kCourse = R"(<?xml version="1.0" encoding="utf-8"?>
<manifest identifier="M"%1>
  <organizations default="ORG_B">
    <organization identifier="ORG_A">
      <title>First</title>
      <item identifier="A" identifierref="R1"><title>Alpha</title>
        <metadata><icon id="3"/><toolset id="0x10"/></metadata>
        <item identifier="C" identifierref="R2" isvisible="0"><title>Gamma</title></item>
      </item>
    </organization>
    <organization identifier="ORG_B">
      <title>Second</title>
      <item identifier="B" identifierref="R1" parameters="?x=1"><title>Beta</title></item>
      <item identifier="D"><title>Delta</title></item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="R1" href="pages/one.html" type="webcontent"/>
    <resource identifier="R2" xml:base="pages/" href="two.html" type="webcontent"/>
  </resources>
</manifest>
)";

// Puts the given text into the manifest start tag through %1, so one course serves with and
// without a default namespace; an empty argument leaves the tag as written.
QByteArray courseText(const QString& rootAttributes = {})
{
    return QString::fromUtf8(kCourse).arg(rootAttributes).toUtf8();
}

// Generated identifiers take this form: an upper-case prefix such as ITEM or RES, then exactly 32
// upper-case hexadecimal digits.
const QRegularExpression kGuidName(QStringLiteral("^[A-Z]+[0-9A-F]{32}$"));

class ManifestTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Loads the text from "course/imsmanifest.xml" in the temporary folder.
    void load(const QByteArray& text)
    {
        ASSERT_TRUE(writeFile(m_dir.filePath(QStringLiteral("course/imsmanifest.xml")), text));
        // Here Load gets the manifest file's path, while other tests pass the course folder.
        ASSERT_TRUE(m_manifest.Load(m_dir.filePath(QStringLiteral("course/imsmanifest.xml"))));
    }

    // For the sample course this yields "A,C,B,D": nested C follows its parent A, and
    // organizations come in document order.
    QString itemIds() const
    {
        QStringList ids;
        for (const XmlElement& item : m_manifest.SelectAllItems())
            ids << CManifestItem(item).GetIdentifier();
        return ids.join(u',');
    }

    QTemporaryDir m_dir;
    CManifest m_manifest;
};

// The same queries answer alike whether or not the IMS namespace is the
// document's default namespace.
class ManifestNamespaceTest : public ManifestTest, public ::testing::WithParamInterface<const char*>
{
};

// Runs with no namespace and with the IMS namespace as default, so every query must match either
// way.
TEST_P(ManifestNamespaceTest, QueriesMatchNamesAsWritten)
{
    load(courseText(QString::fromUtf8(GetParam())));
    EXPECT_TRUE(m_manifest.IsValid());
    // -1 follows the default attribute to ORG_B, and 0 takes the first organization in document
    // order. An index past the last gives a null element.
    EXPECT_EQ(XmlGetAttribute(m_manifest.GetOrganization(-1), QStringLiteral("identifier")), u"ORG_B");
    EXPECT_EQ(XmlGetAttribute(m_manifest.GetOrganization(0), QStringLiteral("identifier")), u"ORG_A");
    EXPECT_TRUE(m_manifest.GetOrganization(2).isNull());
    EXPECT_EQ(itemIds(), u"A,C,B,D");
    // Only B and D, the items of ORG_B, are default items.
    ASSERT_EQ(m_manifest.SelectDefaultItems().size(), 2u);

    const CManifestItem a(m_manifest.FindItem(QStringLiteral("A")));
    EXPECT_EQ(a.GetTitle(), u"Alpha");
    // The argument is a fallback for an absent value. The toolset "0x10" is read as hexadecimal,
    // giving 16.
    EXPECT_EQ(a.GetIcon(99), 3u);
    EXPECT_EQ(a.GetToolset(99), 16u);
    // A has no isvisible attribute and counts as visible; C carries isvisible="0".
    EXPECT_TRUE(a.IsVisible());
    const CManifestItem c(m_manifest.FindItem(QStringLiteral("C")));
    EXPECT_FALSE(c.IsVisible());
    // GetHref joins the resource's xml:base "pages/" with "two.html"; GetResourceHref returns the
    // href alone, and GetItemPath prefixes the course folder.
    EXPECT_EQ(c.GetHref(), u"pages/two.html");
    EXPECT_EQ(c.GetResourceHref(), u"two.html");
    EXPECT_EQ(m_manifest.GetItemPath(c), m_manifest.GetCourseFolder() + QStringLiteral("pages/two.html"));
    // B and A share R1, so B's new href changes A's path. Backslashes turn into "/" in the path,
    // and an absolute href comes back without the course folder.
    CManifestItem(m_manifest.FindItem(QStringLiteral("B"))).SetHref(QStringLiteral("pages\\one.html"));
    EXPECT_EQ(m_manifest.GetItemPath(a), m_manifest.GetCourseFolder() + QStringLiteral("pages/one.html"));
    CManifestItem(m_manifest.FindItem(QStringLiteral("B"))).SetHref(QStringLiteral("/abs/one.html"));
    EXPECT_EQ(m_manifest.GetItemPath(a), u"/abs/one.html");
    CManifestItem(m_manifest.FindItem(QStringLiteral("B"))).SetHref(QStringLiteral("pages/one.html"));
    EXPECT_EQ(CManifestItem(m_manifest.FindItem(QStringLiteral("B"))).GetParameters(), u"?x=1");
    EXPECT_EQ(CManifestItem(m_manifest.FindItem(QStringLiteral("D"))).GetHref(), u"");
    EXPECT_EQ(m_manifest.GetFirstResourceFolder(), u"pages");
    // A's 0x10 is the only toolset in the course, and the result is 16, not the 7 passed in.
    EXPECT_EQ(m_manifest.GetCommonToolset(7), 16u);
    EXPECT_EQ(m_manifest.GetPrintOrganizationIndex(), -1);

    // New elements take the namespace of their parent, so they are found
    // by the same queries after a reload.
    CManifestItem(m_manifest.FindItem(QStringLiteral("D"))).SetHref(QStringLiteral("pages\\four.html"));
    // CreateItem builds an item that refers to a resource for "five.html". Appended to ORG_A after
    // A, it must survive Save and reload in the document's namespace.
    XmlAppendChild(m_manifest.GetOrganization(0),
                   m_manifest.CreateItem(QStringLiteral("Epsilon"), QStringLiteral("five.html"), 10, -1));
    ASSERT_TRUE(m_manifest.Save());
    // The path constructor loads the saved file into a second, separate manifest.
    CManifest reloaded(m_manifest.GetFilePath());
    // D had no resource, so SetHref created one with "/" separators, unlike an edit of an existing
    // resource.
    EXPECT_EQ(CManifestItem(reloaded.FindItem(QStringLiteral("D"))).GetHref(), u"pages/four.html");
    EXPECT_EQ(CManifestItem(reloaded.FindItem(QStringLiteral("A"))).GetHref(), u"pages/one.html");
    // "item" selects direct children only: A and the new item, not C nested in A.
    const XmlNodeList first = XmlSelectNodes(reloaded.GetOrganization(0), QStringLiteral("item"));
    ASSERT_EQ(XmlGetLength(first), 2);
    EXPECT_EQ(CManifestItem(XmlGetItem(first, 1)).GetTitle(), u"Epsilon");
    EXPECT_EQ(CManifestItem(XmlGetItem(first, 1)).GetHref(), u"five.html");
}

INSTANTIATE_TEST_SUITE_P(Namespaces, ManifestNamespaceTest,
                         ::testing::Values("", " xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\""));

// A new manifest has no course folder, the identifiers MANIFEST1 and TOC1, and one selected
// organization named "default". It has no pending change, and its XML holds no line break.
TEST_F(ManifestTest, CreateNewAndFolderPaths)
{
    ASSERT_TRUE(m_manifest.CreateNew());
    EXPECT_TRUE(m_manifest.GetCourseFolder().isEmpty());
    EXPECT_EQ(XmlGetAttribute(m_manifest.SelectManifestElement(), QStringLiteral("identifier")), u"MANIFEST1");
    const XmlElement organization = m_manifest.GetOrganization(-1);
    EXPECT_EQ(XmlGetAttribute(organization, QStringLiteral("identifier")), u"TOC1");
    // -2 is neither an index nor -1, so the check proves the selected index is written.
    int32_t selected = -2;
    EXPECT_EQ(m_manifest.GetOrganizationTitles(&selected), QStringList{QStringLiteral("default")});
    EXPECT_EQ(selected, 0);
    EXPECT_FALSE(m_manifest.IsModified());
    EXPECT_FALSE(XmlGetXml(m_manifest.SelectManifestElement()).contains(u'\n'));

    // A folder with either separator at the end names its manifest.
    writeFile(m_dir.filePath(QStringLiteral("course/imsmanifest.xml")), courseText());
    // Either separator after the folder name finds imsmanifest.xml inside it, and in both cases
    // the course folder ends in "/".
    for (const QString& suffix : {QStringLiteral("/"), QStringLiteral("\\")}) {
        CManifest loaded;
        ASSERT_TRUE(loaded.Load(m_dir.filePath(QStringLiteral("course")) + suffix));
        EXPECT_EQ(loaded.GetCourseFolder(), m_dir.filePath(QStringLiteral("course")) + u'/');
    }
    // A manifest cut off mid-element fails to load and leaves no course folder; a folder without a
    // manifest fails too.
    CManifest broken;
    writeFile(m_dir.filePath(QStringLiteral("bad/imsmanifest.xml")), "<manifest><organizations>");
    EXPECT_FALSE(broken.Load(m_dir.filePath(QStringLiteral("bad/"))));
    EXPECT_TRUE(broken.GetCourseFolder().isEmpty());
    EXPECT_FALSE(broken.Load(m_dir.filePath(QStringLiteral("missing/"))));
}

// A default that names no organization gives none rather than the first. An empty default falls
// back to the first, and a matching default wins. An empty or absent organizations element gives
// none.
TEST_F(ManifestTest, DefaultOrganizationLookup)
{
    struct Case
    {
        const char* organizations;
        const char* expected; // identifier, or "" for none
    };
    const Case cases[] = {
        {"<organizations default='X'><organization identifier='A'/></organizations>", ""},
        {"<organizations default=''><organization identifier='A'/><organization identifier='B'/></organizations>", "A"},
        {"<organizations default='B'><organization identifier='A'/><organization identifier='B'/></organizations>", "B"},
        {"<organizations/>", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Each load replaces the previous manifest, so the checks after the loop run on the last
        // case, which has no organizations element.
        load(QByteArray("<manifest>") + c.organizations + "<resources/></manifest>");
        EXPECT_EQ(XmlGetAttribute(m_manifest.GetOrganization(-1), QStringLiteral("identifier")),
                  QString::fromUtf8(c.expected))
            << c.organizations;
    }
    // Without an organizations element nothing throws.
    EXPECT_FALSE(m_manifest.RemoveOrganization(XmlElement()));
    // With no organizations element, these calls report failure through false, a null element or
    // an empty list.
    EXPECT_FALSE(m_manifest.DeleteOrganization(0));
    EXPECT_TRUE(m_manifest.AddOrganization(QStringLiteral("T"), -1).isNull());
    EXPECT_TRUE(m_manifest.SelectDefaultItems().empty());
}

// Identifiers and references are xs:ID and xs:IDREF values: blanks around
// them, which a schema-valid manifest may hold, do not count.
TEST_F(ManifestTest, BlanksAroundIdentifiersDoNotCount)
{
    // Each case puts spaces, tabs or line breaks around a different mix of default, organization
    // identifier, item reference and resource identifier.
    struct Case
    {
        const char* defaultId;
        const char* organizationId;
        const char* reference;
        const char* resourceId;
    };
    const Case cases[] = {
        {"CASETEST", "   CASETEST   ", "R1", "R1"},
        {" CASETEST\t", "CASETEST", "  R1  ", "R1"},
        {"CASETEST", "\nCASETEST\r\n", "R1", "\tR1 "},
        {"CASETEST", "CASETEST", " R1", " R1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.organizationId) + "|" + c.reference + "|" + c.resourceId);
        load(QStringLiteral("<manifest identifier='M'><organizations default='%1'>"
                            "<organization identifier='FIRST'><title>first</title></organization>"
                            "<organization identifier='%2'><title>wanted</title>"
                            "<item identifier='I' identifierref='%3'><title>t</title></item></organization>"
                            "</organizations><resources><resource identifier='%4' href='page.htm' type='webcontent'/>"
                            "</resources></manifest>")
                 .arg(QString::fromUtf8(c.defaultId), QString::fromUtf8(c.organizationId),
                      QString::fromUtf8(c.reference), QString::fromUtf8(c.resourceId))
                 .toUtf8());
        // The organization titled "wanted" must be found as the default whatever blanks surround
        // either identifier.
        EXPECT_EQ(XmlGetText(XmlSelectSingleNode(m_manifest.GetOrganization(-1), QStringLiteral("title"))),
                  QStringLiteral("wanted"));
        // The default's position is written through the pointer: 1 for the second organization.
        int32_t position = -1;
        m_manifest.GetOrganizationTitles(&position);
        EXPECT_EQ(position, 1);
        const std::vector<XmlElement> items = m_manifest.SelectDefaultItems();
        ASSERT_EQ(items.size(), 1u);
        // The href is found only if the reference matches the resource identifier after trimming.
        EXPECT_EQ(CManifestItem(items[0]).GetHref(), QStringLiteral("page.htm"));
        EXPECT_FALSE(m_manifest.FindResource(QStringLiteral("R1")).isNull());
        // The resource goes with the last item that shows it.
        EXPECT_TRUE(m_manifest.DeleteItem(QStringLiteral("I")));
        // DeleteItem also trims when it looks for other users, so the resource goes with its one
        // item.
        EXPECT_TRUE(m_manifest.FindResource(QStringLiteral("R1")).isNull());
    }
}

// A rename is refused for an empty title, for the title already held and for an index past the
// last. None of these marks the manifest modified; only the real rename does.
TEST_F(ManifestTest, OrganizationEditing)
{
    load(courseText());
    EXPECT_FALSE(m_manifest.RenameOrganization(QString(), 0));
    EXPECT_FALSE(m_manifest.RenameOrganization(QStringLiteral("First"), 0));
    EXPECT_FALSE(m_manifest.RenameOrganization(QStringLiteral("X"), 5));
    EXPECT_FALSE(m_manifest.IsModified());
    EXPECT_TRUE(m_manifest.RenameOrganization(QStringLiteral("Renamed"), 0));
    EXPECT_TRUE(m_manifest.IsModified());

    EXPECT_FALSE(m_manifest.SetDefaultOrganization(2));
    EXPECT_TRUE(m_manifest.SetDefaultOrganization(0));
    int32_t selected = -1;
    // Titles come in document order with the rename applied, and the selected index follows the
    // new default.
    EXPECT_EQ(m_manifest.GetOrganizationTitles(&selected), (QStringList{QStringLiteral("Renamed"), QStringLiteral("Second")}));
    EXPECT_EQ(selected, 0);

    // -1 names no organization to copy from; the identifier takes the generated form.
    const XmlElement added = m_manifest.AddOrganization(QStringLiteral("Third"), -1);
    EXPECT_TRUE(kGuidName.match(XmlGetAttribute(added, QStringLiteral("identifier"))).hasMatch());
    EXPECT_EQ(m_manifest.GetOrganizationCount(), 3);
    // With three organizations index 3 is out of range, and 2 removes the one just added.
    EXPECT_FALSE(m_manifest.DeleteOrganization(3));
    EXPECT_TRUE(m_manifest.DeleteOrganization(2));
    EXPECT_EQ(m_manifest.GetOrganizationCount(), 2);
}

TEST_F(ManifestTest, CopiedOrganizationRenewsEveryItemAndSharesResources)
{
    load(courseText());
    // A source index past the last yields a null element and adds nothing, as the later count of
    // three shows.
    EXPECT_TRUE(m_manifest.AddOrganization(QStringLiteral("Copy"), 2).isNull());
    const XmlElement copy = m_manifest.AddOrganization(QStringLiteral("Copy"), 0, QStringLiteral("ORG_C"));
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(m_manifest.GetOrganizationCount(), 3);
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(copy, QStringLiteral("title"))), u"Copy");

    // The six items are A, C, B and D plus the copies of A and C. Every item, originals included,
    // gets a unique ITEM-prefixed identifier, so the copies cannot clash with their sources.
    const std::vector<XmlElement> items = m_manifest.SelectAllItems();
    ASSERT_EQ(items.size(), 6u);
    QStringList ids;
    for (const XmlElement& item : items) {
        const QString id = CManifestItem(item).GetIdentifier();
        EXPECT_TRUE(kGuidName.match(id).hasMatch()) << qPrintable(id);
        EXPECT_TRUE(id.startsWith(u"ITEM"));
        EXPECT_FALSE(ids.contains(id));
        ids << id;
    }
    // ".//item" also reaches the nested copy; both copies keep the hrefs of A and C.
    const XmlNodeList copied = XmlSelectNodes(copy, QStringLiteral(".//item"));
    ASSERT_EQ(XmlGetLength(copied), 2);
    EXPECT_EQ(CManifestItem(XmlGetItem(copied, 0)).GetHref(), u"pages/one.html");
    EXPECT_EQ(CManifestItem(XmlGetItem(copied, 1)).GetHref(), u"pages/two.html");
}

TEST_F(ManifestTest, PrintableVersionIsReplacedNotAdded)
{
    load(courseText());
    // The second call replaces the first printable organization, so only one exists, at index 2,
    // holding one item for the latest page.
    m_manifest.CreatePrintableVersion(QStringLiteral("print.html"));
    m_manifest.CreatePrintableVersion(QStringLiteral("print2.html"));
    EXPECT_EQ(m_manifest.GetOrganizationCount(), 3);
    EXPECT_EQ(m_manifest.GetPrintOrganizationIndex(), 2);
    const XmlNodeList items = XmlSelectNodes(m_manifest.GetOrganization(2), QStringLiteral(".//item"));
    ASSERT_EQ(XmlGetLength(items), 1);
    const CManifestItem item(XmlGetItem(items, 0));
    EXPECT_EQ(item.GetTitle(), u"Printable Version");
    EXPECT_EQ(item.GetHref(), u"print2.html");
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(m_manifest.GetOrganization(2), QStringLiteral("title"))),
              u"Printable Version");
}

TEST_F(ManifestTest, DeletingItemsRemovesTheirResourceWithTheLastUser)
{
    load(courseText());
    EXPECT_FALSE(m_manifest.DeleteItem(QStringLiteral("nope")));
    // A still refers to R1, so the resource outlives B.
    ASSERT_TRUE(m_manifest.DeleteItem(QStringLiteral("B")));
    EXPECT_FALSE(m_manifest.FindResource(QStringLiteral("R1")).isNull());
    // A takes C with it; R2 of the sub-item stays, R1 goes.
    ASSERT_TRUE(m_manifest.DeleteItem(QStringLiteral("A")));
    EXPECT_TRUE(m_manifest.FindResource(QStringLiteral("R1")).isNull());
    EXPECT_TRUE(m_manifest.FindItem(QStringLiteral("C")).isNull());
    EXPECT_FALSE(m_manifest.FindResource(QStringLiteral("R2")).isNull());
}

// After RenewIdentifiers, A and B, which shared R1, refer to one new RES-prefixed resource that
// keeps its href. R1 is gone, and the manifest is not marked modified.
TEST_F(ManifestTest, RenewIdentifiersKeepsSharedResourcesShared)
{
    load(courseText());
    m_manifest.RenewIdentifiers();
    const CManifestItem a(m_manifest.SelectAllItems().at(0));
    // Index 2 in A, C, B, D is item B.
    const CManifestItem b(m_manifest.SelectAllItems().at(2));
    const QString shared = XmlGetAttribute(a.GetElement(), QStringLiteral("identifierref"));
    EXPECT_TRUE(kGuidName.match(shared).hasMatch());
    EXPECT_TRUE(shared.startsWith(u"RES"));
    EXPECT_EQ(XmlGetAttribute(b.GetElement(), QStringLiteral("identifierref")), shared);
    EXPECT_EQ(XmlGetAttribute(m_manifest.FindResource(shared), QStringLiteral("href")), u"pages/one.html");
    EXPECT_TRUE(m_manifest.FindResource(QStringLiteral("R1")).isNull());
    EXPECT_EQ(a.GetHref(), u"pages/one.html");
    EXPECT_FALSE(m_manifest.IsModified());
}

// An identifier holding both quote characters must still be found. One made of query syntax must
// find nothing rather than widen the query to every element.
TEST_F(ManifestTest, IdentifiersWithQuotesGoIntoQueriesAsLiterals)
{
    const QString odd = QStringLiteral("it's \"odd\"");
    load(QByteArray("<manifest><organizations/><resources>"
                    "<resource identifier=\"it's &quot;odd&quot;\" href=\"x.html\"/></resources></manifest>"));
    EXPECT_EQ(XmlGetAttribute(m_manifest.FindResource(odd), QStringLiteral("href")), u"x.html");
    EXPECT_TRUE(m_manifest.FindItem(QStringLiteral("']|//*|x['")).isNull());
}

// Without the family namespace, icon and toolset live as elements inside the item's metadata
// child.
TEST_F(ManifestTest, ItemMetadataInElementForm)
{
    load(QByteArray("<manifest><organizations><organization>"
                    "<item identifier='I'><metadata><icon id='3'/></metadata></item>"
                    "<item identifier='T'><metadata><toolset id='2'/></metadata></item>"
                    "<item identifier='N'/>"
                    "</organization></organizations><resources/></manifest>"));
    CManifestItem i(m_manifest.FindItem(QStringLiteral("I")));
    const QString before = XmlGetXml(i.GetElement());
    // Removing a toolset that the item lacks leaves its XML unchanged.
    i.SetMetadata(QStringLiteral("toolset"), -1);
    EXPECT_EQ(XmlGetXml(i.GetElement()), before);
    i.SetIcon(10);
    // After SetIcon(10) the icon goes, and with it the metadata element, which is then empty.
    EXPECT_TRUE(XmlSelectSingleNode(i.GetElement(), QStringLiteral("metadata")).isNull());

    CManifestItem t(m_manifest.FindItem(QStringLiteral("T")));
    t.SetMetadata(QStringLiteral("toolset"), -1);
    EXPECT_TRUE(XmlSelectSingleNode(t.GetElement(), QStringLiteral("metadata")).isNull());
    // With the toolset gone, GetToolset returns the fallback passed in.
    EXPECT_EQ(t.GetToolset(42), 42u);

    CManifestItem n(m_manifest.FindItem(QStringLiteral("N")));
    n.SetMetadata(QStringLiteral("toolset"), -1);
    EXPECT_TRUE(XmlSelectSingleNode(n.GetElement(), QStringLiteral("metadata")).isNull());
    // An item without metadata gets a new metadata element; the expected XML fixes icon before
    // toolset.
    n.SetIcon(5);
    n.SetMetadata(QStringLiteral("toolset"), 7);
    EXPECT_EQ(XmlGetXml(n.GetElement()),
              u"<item identifier=\"N\"><metadata><icon id=\"5\"/><toolset id=\"7\"/></metadata></item>");
}

TEST_F(ManifestTest, ItemMetadataInFamilyNamespace)
{
    // The namespace is declared in upper case and still recognized, so it is compared without
    // regard to case.
    load(QString::fromUtf8("<manifest xmlns:tessaly='%1'><organizations><organization>"
                           "<item identifier='I'><metadata><icon id='4'/></metadata></item>"
                           "<item identifier='N'/>"
                           "</organization></organizations><resources/></manifest>")
             .arg(CourseNamespace::Family().toUpper())
             .toUtf8());
    EXPECT_TRUE(m_manifest.HasFamilyNamespace());
    CManifestItem n(m_manifest.FindItem(QStringLiteral("N")));
    // Here an item without metadata stores the icon as a "tessaly:icon" attribute instead of an
    // element.
    n.SetIcon(3);
    EXPECT_EQ(XmlGetAttribute(n.GetElement(), QStringLiteral("tessaly:icon")), u"3");
    EXPECT_TRUE(XmlSelectSingleNode(n.GetElement(), QStringLiteral("metadata")).isNull());
    EXPECT_EQ(n.GetIcon(0), 3u);
    n.SetIcon(10);
    // SetIcon(10) removes the attribute, so the default "gone" comes back.
    EXPECT_EQ(XmlGetAttribute(n.GetElement(), QStringLiteral("tessaly:icon"), QStringLiteral("gone")), u"gone");

    // An existing element still wins over the attribute.
    CManifestItem i(m_manifest.FindItem(QStringLiteral("I")));
    i.SetIcon(9);
    EXPECT_EQ(i.GetIcon(0), 4u);
}

// SetHref edits a shared resource in place. It drops only the item's reference while others still
// use the resource, and deletes the resource with its last user. An item that had no resource gets
// a new webcontent one.
TEST_F(ManifestTest, SetHrefCreatesSharesAndReleasesResources)
{
    load(courseText());
    CManifestItem b(m_manifest.FindItem(QStringLiteral("B")));
    // The existing resource takes the text as given; A sees it too.
    b.SetHref(QStringLiteral("pages\\uno.html"));
    // The existing resource keeps the backslash as given, unlike a newly created one.
    EXPECT_EQ(CManifestItem(m_manifest.FindItem(QStringLiteral("A"))).GetHref(), u"pages\\uno.html");

    // B lets go: its reference goes, the resource stays for A.
    b.SetHref(QString());
    EXPECT_TRUE(XmlGetAttribute(b.GetElement(), QStringLiteral("identifierref")).isEmpty());
    EXPECT_FALSE(m_manifest.FindResource(QStringLiteral("R1")).isNull());
    // A was the last user: the resource goes.
    CManifestItem(m_manifest.FindItem(QStringLiteral("A"))).SetHref(QString());
    EXPECT_TRUE(m_manifest.FindResource(QStringLiteral("R1")).isNull());

    // A new page gets a new resource with "/" separators.
    CManifestItem d(m_manifest.FindItem(QStringLiteral("D")));
    // Clearing an item without a reference creates nothing.
    d.SetHref(QString());
    EXPECT_TRUE(XmlGetAttribute(d.GetElement(), QStringLiteral("identifierref")).isEmpty());
    d.SetHref(QStringLiteral("sub\\dir\\page.html"));
    const QString reference = XmlGetAttribute(d.GetElement(), QStringLiteral("identifierref"));
    EXPECT_TRUE(reference.startsWith(u"RES") && kGuidName.match(reference).hasMatch());
    const XmlElement resource = m_manifest.FindResource(reference);
    EXPECT_EQ(XmlGetAttribute(resource, QStringLiteral("href")), u"sub/dir/page.html");
    EXPECT_EQ(XmlGetAttribute(resource, QStringLiteral("type")), u"webcontent");
}

// A failed save keeps the modified flag and the file's bytes, and reports one message. A
// successful save elsewhere clears the flag, moves the course folder and reports nothing.
TEST_F(ManifestTest, SaveFailuresKeepStateAndTellWhy)
{
    load(courseText());
    CourseTest::MessageRecorder recorder;
    m_manifest.SetModified();
    const QString path = m_manifest.GetFilePath();
    const QString folder = m_manifest.GetCourseFolder();

    // Read-only: the file's own mode, whatever the folder allows.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray before = CourseTest::readFile(path);
    // The file's owner-read mode alone blocks the write.
    EXPECT_FALSE(m_manifest.Save());
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.at(0),
              QStringLiteral("Unable to write to %1, it is read-only or opened by someone else.").arg(path));
    EXPECT_TRUE(m_manifest.IsModified());
    EXPECT_EQ(CourseTest::readFile(path), before);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A folder in the target's place: it exists but cannot be written.
    const QString blocked = m_dir.filePath(QStringLiteral("blocked.xml"));
    // mkpath makes a directory named "blocked.xml", which cannot be opened as a file.
    QDir().mkpath(blocked);
    EXPECT_FALSE(m_manifest.Save(blocked));
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages.at(1), QStringLiteral("An unexpected error occurred while writing %1.\n\n"
                                                      "A folder of that name exists (Is a directory)")
                                           .arg(blocked));
    // A failed save to another path leaves the course folder where it was.
    EXPECT_EQ(m_manifest.GetCourseFolder(), folder);
    EXPECT_TRUE(m_manifest.IsModified());

    const QString elsewhere = m_dir.filePath(QStringLiteral("other/imsmanifest.xml"));
    QDir().mkpath(QFileInfo(elsewhere).path());
    ASSERT_TRUE(m_manifest.Save(elsewhere));
    EXPECT_FALSE(m_manifest.IsModified());
    // After saving elsewhere, the course folder follows the new file.
    EXPECT_EQ(m_manifest.GetCourseFolder(), m_dir.filePath(QStringLiteral("other/")));
    EXPECT_EQ(recorder.messages.size(), 2);
}

} // namespace

// A manifest saved without a change keeps its bytes, whichever line breaks
// the tool that wrote it used.
TEST_F(ManifestTest, SavedUnchangedKeepsItsLineBreaks)
{
    // Both LF and CRLF files must come back byte for byte after a save with no change.
    for (const QByteArray& lineBreak : {QByteArray("\n"), QByteArray("\r\n")}) {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<manifest identifier=\"M\">\n"
                          "  <organizations default=\"O\">\n"
                          "    <organization identifier=\"O\"><title>T</title></organization>\n"
                          "  </organizations>\n"
                          "  <resources/>\n"
                          "</manifest>\n";
        // Every "\n", including the one after the XML declaration, takes the line break under
        // test.
        text.replace("\n", lineBreak);
        load(text);
        ASSERT_TRUE(m_manifest.Save());
        QFile file(m_dir.filePath(QStringLiteral("course/imsmanifest.xml")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // As std::string, a mismatch prints both texts; the streamed size, 1 or 2, names the
        // failing pass.
        EXPECT_EQ(file.readAll().toStdString(), text.toStdString()) << lineBreak.size();
    }
}
