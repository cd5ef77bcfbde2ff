// ctest-label: wizards
// The import on a pair of small courses: what the ticks leave of the source,
// where the pages land in the open course, and that a second import gives
// pages of their own.
#include "editor/wizards/course_import.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/manifest.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// C1 is a chapter with the pages S1 and S2; P2 a page; R5 belongs to no item.
const QByteArray kSource =
    "<manifest identifier='SRC'><organizations default='TOC1'><organization identifier='TOC1'><title>Source</title>"
    "<item identifier='C1' identifierref='R1'><title>C1</title>"
    "<item identifier='S1' identifierref='R2'><title>S1</title></item>"
    "<item identifier='S2' identifierref='R3'><title>S2</title></item></item>"
    "<item identifier='P2' identifierref='R4'><title>P2</title></item>"
    "</organization></organizations><resources>"
    "<resource identifier='R1' href='c1.htm'/><resource identifier='R2' href='s1.htm'/>"
    "<resource identifier='R3' href='s2.htm'/><resource identifier='R4' href='p2.htm'/>"
    "<resource identifier='R5' href='extra.htm'/></resources></manifest>";

// The open course has two top-level pages, D1 and D2, with resources DR1 and DR2. Every expected
// outline of the import tests starts from "D1 D2".
const QByteArray kOpen =
    "<manifest identifier='DOC'><organizations default='TOC1'><organization identifier='TOC1'><title>Open</title>"
    "<item identifier='D1' identifierref='DR1'><title>D1</title></item>"
    "<item identifier='D2' identifierref='DR2'><title>D2</title></item>"
    "</organization></organizations><resources>"
    "<resource identifier='DR1' href='d1.htm'/><resource identifier='DR2' href='d2.htm'/></resources></manifest>";

// The organization's items as "title{children}" and the resources' hrefs.
QString outline(const XmlNode& node)
{
    // Selects only direct item children and recurses into each, so nesting shows as braces. For
    // example, the full source gives "C1{S1 S2} P2", and an item without children adds just its
    // title.
    QStringList parts;
    const XmlNodeList items = XmlSelectNodes(node, QStringLiteral("item"));
    for (int32_t i = 0; i < XmlGetLength(items); ++i) {
        const XmlNode item = XmlGetItem(items, i);
        const QString inner = outline(item);
        parts << XmlGetText(XmlSelectSingleNode(item, QStringLiteral("title"))) + (inner.isEmpty() ? QString() : u'{' + inner + u'}');
    }
    return parts.join(u' ');
}

QString resources(const CManifest& manifest)
{
    QStringList hrefs;
    // The "//resource" query lists every href in document order, so the result also shows where
    // imported resources were appended.
    const XmlNodeList list = XmlSelectNodes(manifest.GetDocument(), QStringLiteral("//resource"));
    for (int32_t i = 0; i < XmlGetLength(list); ++i)
        hrefs << XmlGetAttribute(XmlGetItem(list, i), QStringLiteral("href"));
    return hrefs.join(u' ');
}

ImportTreeItem item(const char* id, bool checked, std::vector<ImportTreeItem> children = {})
{
    // Builds one node of the tick tree that RemoveUncheckedItems walks: an identifier, its checked
    // flag and its child nodes.
    return {QString::fromLatin1(id), checked, std::move(children)};
}

class CourseImport : public testing::Test
{
protected:
    void SetUp() override
    {
        // m_doc is loaded once, for the double-import test. The position test loads its own copy
        // per case so no case sees another's insertions.
        ASSERT_TRUE(TestSupport::writeFile(m_dir.filePath(QStringLiteral("src/imsmanifest.xml")), kSource));
        ASSERT_TRUE(TestSupport::writeFile(m_dir.filePath(QStringLiteral("doc/imsmanifest.xml")), kOpen));
        ASSERT_TRUE(m_doc.Load(m_dir.filePath(QStringLiteral("doc/imsmanifest.xml"))));
    }
    // The source loaded afresh, with the ticks applied and new identifiers.
    void loadSource(CManifest& source, bool c1, bool s1, bool s2, bool p2)
    {
        ASSERT_TRUE(source.Load(m_dir.filePath(QStringLiteral("src/imsmanifest.xml"))));
        // The tree mirrors the source: C1 with children S1 and S2, then P2.
        RemoveUncheckedItems(source, {item("C1", c1, {item("S1", s1), item("S2", s2)}), item("P2", p2)});
    }

    QTemporaryDir m_dir;
    CManifest m_doc;
};

} // namespace

// Cases: a ticked page under an unticked chapter stays and moves up to the organization level. A
// ticked chapter keeps its own resource without its pages. Resources of removed items go, but R5,
// used by no item, stays in every case, even when nothing is ticked.
TEST_F(CourseImport, TicksDecideWhatStaysOfTheSource)
{
    const struct
    {
        const char* name;
        bool c1, s1, s2, p2;
        const char* outline;
        const char* resources;
    } cases[] = {
        {"everything", true, true, true, true, "C1{S1 S2} P2", "c1.htm s1.htm s2.htm p2.htm extra.htm"},
        {"a sub-page of an unticked chapter", false, true, false, false, "S1", "s1.htm extra.htm"},
        {"a chapter without its pages", true, false, false, true, "C1 P2", "c1.htm p2.htm extra.htm"},
        {"nothing", false, false, false, false, "", "extra.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CManifest source;
        loadSource(source, c.c1, c.s1, c.s2, c.p2);
        EXPECT_EQ(outline(source.GetOrganization(-1)), QString::fromLatin1(c.outline));
        EXPECT_EQ(resources(source), QString::fromLatin1(c.resources));
    }
}

// With P2 and S1 ticked, S1 follows P2. Below D1 makes both D1's children; SameLevel puts them
// right after D1, before D2. With an empty target, both positions append them at the end of the
// organization.
TEST_F(CourseImport, PagesLandWhereThePositionSays)
{
    const struct
    {
        const char* name;
        const char* target;
        ImportPosition position;
        const char* outline;
    } cases[] = {
        {"below an item", "D1", ImportPosition::Below, "D1{P2 S1} D2"},
        {"after an item", "D1", ImportPosition::SameLevel, "D1 P2 S1 D2"},
        {"below the root", "", ImportPosition::Below, "D1 D2 P2 S1"},
        {"same level as the root", "", ImportPosition::SameLevel, "D1 D2 P2 S1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CManifest doc;
        ASSERT_TRUE(doc.Load(m_dir.filePath(QStringLiteral("doc/imsmanifest.xml"))));
        // S1 alone of its chapter, so it follows P2 at the end of the organization.
        CManifest source;
        loadSource(source, false, true, false, true);
        // Identifiers are renewed before inserting, so the imported items do not reuse identifiers
        // the open course already has.
        source.RenewIdentifiers();
        const QStringList inserted = InsertImportedPages(doc, source, QString::fromLatin1(c.target), c.position);
        // One identifier is returned per top-level inserted item, here P2 and S1, and the first
        // can be found in the open course.
        ASSERT_EQ(inserted.size(), 2);
        EXPECT_EQ(outline(doc.GetOrganization(-1)), QString::fromLatin1(c.outline));
        // New resources follow the open course's own, in source order: s1, p2, then the
        // unreferenced extra.htm.
        EXPECT_EQ(resources(doc), QStringLiteral("d1.htm d2.htm s1.htm p2.htm extra.htm"));
        EXPECT_FALSE(doc.FindItem(inserted[0]).isNull());
        EXPECT_TRUE(doc.IsModified());
        // Only one organization: nothing landed beside it.
        EXPECT_EQ(doc.GetOrganizationCount(), 1);
    }
}

TEST_F(CourseImport, ImportingTwiceGivesIndependentCopiesAndNothingTickedAddsNothing)
{
    QStringList all;
    // Each round loads and renews the source again and imports C1 with both pages at the end of
    // the organization; each round returns one identifier, and the two must differ.
    for (int round = 0; round < 2; ++round) {
        CManifest source;
        loadSource(source, true, true, true, false);
        source.RenewIdentifiers();
        all << InsertImportedPages(m_doc, source, QString(), ImportPosition::Below);
    }
    EXPECT_EQ(outline(m_doc.GetOrganization(-1)), QStringLiteral("D1 D2 C1{S1 S2} C1{S1 S2}"));
    ASSERT_EQ(all.size(), 2);
    EXPECT_NE(all[0], all[1]);
    const XmlNodeList items = XmlSelectNodes(m_doc.GetDocument(), QStringLiteral("//item"));
    QStringList ids;
    for (int32_t i = 0; i < XmlGetLength(items); ++i)
        ids << XmlGetAttribute(XmlGetItem(items, i), QStringLiteral("identifier"));
    // Every item identifier in the document is unique exactly when removing duplicates leaves the
    // count unchanged.
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), XmlGetLength(items));

    CManifest nothing;
    // With nothing ticked the result is an empty list and the organization's XML stays identical,
    // even with a named target.
    loadSource(nothing, false, false, false, false);
    const QString before = XmlGetXml(m_doc.GetOrganization(-1));
    EXPECT_TRUE(InsertImportedPages(m_doc, nothing, QStringLiteral("D1"), ImportPosition::Below).isEmpty());
    EXPECT_EQ(XmlGetXml(m_doc.GetOrganization(-1)), before);
}
