// ctest-label: editorapp
#include "editor/course/course_structure.h"

#include "framework/xml/xml_helpers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two organizations; A holds A1 and A2. A and C share R1, A2 and D share R3.
const char* const kCourse = R"(<?xml version="1.0" encoding="utf-8"?>
<manifest identifier="M">
  <organizations default="ORG_A">
    <organization identifier="ORG_A">
      <title>First</title>
      <item identifier="A" identifierref="R1">
        <title>Alpha</title>
        <item identifier="A1" identifierref="R2">
          <title>Alpha one</title>
        </item>
        <item identifier="A2" identifierref="R3">
          <title>Alpha two</title>
        </item>
      </item>
      <item identifier="B" identifierref="R4">
        <title>Beta</title>
      </item>
      <item identifier="C" identifierref="R1"><title>Gamma</title></item>
    </organization>
    <organization identifier="ORG_B">
      <title>Second</title>
      <item identifier="D" identifierref="R3">
        <title>Delta</title>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="R1" href="one.html" type="webcontent"/>
    <resource identifier="R2" href="two.html" type="webcontent"/>
    <resource identifier="R3" href="three.html" type="webcontent"/>
    <resource identifier="R4" href="four.html" type="webcontent"/>
  </resources>
</manifest>
)";

// Each SetUp writes kCourse to imsmanifest.xml, loads it into m_manifest, and keeps its serialized
// bytes as m_original, the baseline refused or reversed operations must reproduce.
class CourseStructureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QFile file(m_folder.filePath(QStringLiteral("imsmanifest.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kCourse);
        file.close();
        ASSERT_TRUE(m_manifest.Load(file.fileName()));
        m_original = text();
    }

    // A nonzero result from serialize fails the calling test; the bytes are returned either way.
    QByteArray text() const
    {
        QByteArray bytes;
        EXPECT_EQ(m_manifest.GetDocument().serialize(&bytes), 0);
        return bytes;
    }

    // The items of each organization as nested identifiers, then the
    // resources: "ORG_A[A(A1,A2),B,C] ORG_B[D] | R1 R2 R3 R4". A new item
    // shows as its title.
    QString outline() const
    {
        // std::function lets the lambda call itself for nested items; only element children named
        // item count, so titles and whitespace text are skipped.
        std::function<QString(const XmlNode&)> items = [&](const XmlNode& parent) {
            QStringList parts;
            for (XmlNode node = parent.firstChild(); node; node = node.nextSibling()) {
                if (!node.isElement() || node.nodeName() != QStringLiteral("item"))
                    continue;
                QString name = XmlGetAttribute(node, QStringLiteral("identifier"));
                // Identifiers beginning "ITEM" or "RES" are treated as generated ones and shown by
                // title or href, so expectations need not know them.
                if (name.startsWith(QStringLiteral("ITEM")))
                    name = CManifestItem(node).GetTitle();
                const QString children = items(node);
                parts << (children.isEmpty() ? name : name + QLatin1Char('(') + children + QLatin1Char(')'));
            }
            return parts.join(QLatin1Char(','));
        };
        QStringList result;
        for (int32_t i = 0; i < m_manifest.GetOrganizationCount(); ++i) {
            const XmlElement organization = m_manifest.GetOrganization(i);
            result << XmlGetAttribute(organization, QStringLiteral("identifier")) + QLatin1Char('[')
                          + items(organization) + QLatin1Char(']');
        }
        QStringList resources;
        // Every resource element in document order, wherever it sits.
        const XmlNodeList list = XmlSelectNodes(m_manifest.GetDocument(), QStringLiteral("//resource"));
        for (int32_t i = 0; i < XmlGetLength(list); ++i) {
            const XmlNode resource = XmlGetItem(list, i);
            const QString identifier = XmlGetAttribute(resource, QStringLiteral("identifier"));
            resources << (identifier.startsWith(QStringLiteral("RES")) ? XmlGetAttribute(resource, QStringLiteral("href"))
                                                                        : identifier);
        }
        return result.join(QLatin1Char(' ')) + QStringLiteral(" | ") + resources.join(QLatin1Char(' '));
    }

    QTemporaryDir m_folder;
    CManifest m_manifest;
    QByteArray m_original;
};

// The outline of kCourse as loaded; refused operations must leave it so.
const QString kUnchanged = QStringLiteral("ORG_A[A(A1,A2),B,C] ORG_B[D] | R1 R2 R3 R4");

// One operation on the structure, whether it should report done, and the outline expected
// afterwards.
struct StructureCase
{
    const char* name;
    std::function<bool(CCourseStructure&)> operation;
    bool done;
    QString outline;
};

TEST_F(CourseStructureTest, OperationsChangeTheManifest)
{
    // Deleting A also drops R2, used only by A1, but keeps R1 (still used by C) and R3 (still used
    // by D); an empty href adds no resource, and a new entry without selection goes last in the
    // first organization.
    const StructureCase cases[] = {
        {"move down", [](CCourseStructure& s) { return s.MoveDown(u"A"_s); }, true, u"ORG_A[B,A(A1,A2),C] ORG_B[D] | R1 R2 R3 R4"_s},
        {"move down inside a parent", [](CCourseStructure& s) { return s.MoveDown(u"A1"_s); }, true, u"ORG_A[A(A2,A1),B,C] ORG_B[D] | R1 R2 R3 R4"_s},
        {"move down the last", [](CCourseStructure& s) { return s.MoveDown(u"C"_s); }, false, kUnchanged},
        {"move up", [](CCourseStructure& s) { return s.MoveUp(u"C"_s); }, true, u"ORG_A[A(A1,A2),C,B] ORG_B[D] | R1 R2 R3 R4"_s},
        {"move up the first", [](CCourseStructure& s) { return s.MoveUp(u"A"_s); }, false, kUnchanged},
        {"indent", [](CCourseStructure& s) { return s.Indent(u"B"_s); }, true, u"ORG_A[A(A1,A2,B),C] ORG_B[D] | R1 R2 R3 R4"_s},
        {"indent into an item without children", [](CCourseStructure& s) { return s.Indent(u"C"_s); }, true, u"ORG_A[A(A1,A2),B(C)] ORG_B[D] | R1 R2 R3 R4"_s},
        {"indent the first", [](CCourseStructure& s) { return s.Indent(u"A1"_s); }, false, kUnchanged},
        {"outdent", [](CCourseStructure& s) { return s.Outdent(u"A1"_s); }, true, u"ORG_A[A(A2),A1,B,C] ORG_B[D] | R1 R2 R3 R4"_s},
        {"outdent from the top", [](CCourseStructure& s) { return s.Outdent(u"B"_s); }, false, kUnchanged},
        {"drop", [](CCourseStructure& s) { return s.DropOn(u"C"_s, u"A1"_s); }, true, u"ORG_A[A(A1(C),A2),B] ORG_B[D] | R1 R2 R3 R4"_s},
        {"drop into another organization", [](CCourseStructure& s) { return s.DropOn(u"B"_s, u"D"_s); }, true, u"ORG_A[A(A1,A2),C] ORG_B[D(B)] | R1 R2 R3 R4"_s},
        {"drop on a descendant", [](CCourseStructure& s) { return s.DropOn(u"A"_s, u"A2"_s); }, false, kUnchanged},
        {"drop on itself", [](CCourseStructure& s) { return s.DropOn(u"B"_s, u"B"_s); }, false, kUnchanged},
        {"delete a parent", [](CCourseStructure& s) { return s.DeleteItem(u"A"_s); }, true, u"ORG_A[B,C] ORG_B[D] | R1 R3 R4"_s},
        {"delete a shared page", [](CCourseStructure& s) { return s.DeleteItem(u"C"_s); }, true, u"ORG_A[A(A1,A2),B] ORG_B[D] | R1 R2 R3 R4"_s},
        {"delete the only user", [](CCourseStructure& s) { return s.DeleteItem(u"B"_s); }, true, u"ORG_A[A(A1,A2),C] ORG_B[D] | R1 R2 R3"_s},
        {"delete an unknown item", [](CCourseStructure& s) { return s.DeleteItem(u"X"_s); }, false, kUnchanged},
        {"new entry after the selected", [](CCourseStructure& s) { return !s.InsertNewItem(u"New entry"_s, u"new.html"_s, u"A1"_s, true, 10).isEmpty(); },
         true, u"ORG_A[A(A1,New entry,A2),B,C] ORG_B[D] | R1 R2 R3 R4 new.html"_s},
        {"new entry below the selected", [](CCourseStructure& s) { return !s.InsertNewItem(u"New entry"_s, u""_s, u"B"_s, false, 10).isEmpty(); },
         true, u"ORG_A[A(A1,A2),B(New entry),C] ORG_B[D] | R1 R2 R3 R4"_s},
        {"new entry without a selection", [](CCourseStructure& s) { return !s.InsertNewItem(u"New entry"_s, u"n.html"_s, u""_s, true, 10).isEmpty(); },
         true, u"ORG_A[A(A1,A2),B,C,New entry] ORG_B[D] | R1 R2 R3 R4 n.html"_s},
    };
    for (const StructureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloads kCourse before every case, so each operation starts from the original manifest
        // and not from the previous case's result.
        SetUp();
        CCourseStructure structure(m_manifest);
        EXPECT_EQ(c.operation(structure), c.done);
        EXPECT_EQ(outline(), c.outline);
        if (!c.done)
            EXPECT_EQ(text(), m_original) << "a refused operation leaves the XML as it was";
        // What is written reads back as the same structure.
        const QString saved = m_folder.filePath(QStringLiteral("saved.xml"));
        // Saving and loading again must give the same bytes as the manifest in memory.
        ASSERT_TRUE(m_manifest.Save(saved));
        CManifest reread;
        ASSERT_TRUE(reread.Load(saved));
        QByteArray again;
        reread.GetDocument().serialize(&again);
        EXPECT_EQ(again, text());
    }
}

// Moved items take the indentation of their new place, and moving them back restores the original
// bytes exactly.
TEST_F(CourseStructureTest, MovedItemsTakeTheIndentationOfTheirPlace)
{
    CCourseStructure structure(m_manifest);
    ASSERT_TRUE(structure.Indent(u"B"_s));
    EXPECT_TRUE(text().contains(R"(        <item identifier="A2" identifierref="R3">
          <title>Alpha two</title>
        </item>
        <item identifier="B" identifierref="R4">
          <title>Beta</title>
        </item>
      </item>
      <item identifier="C" identifierref="R1">)"))
        << text().constData();

    // Back where it was, byte for byte.
    ASSERT_TRUE(structure.Outdent(u"B"_s));
    EXPECT_EQ(text(), m_original);
    ASSERT_TRUE(structure.MoveDown(u"A"_s));
    ASSERT_TRUE(structure.MoveUp(u"A"_s));
    EXPECT_EQ(text(), m_original);

    // An item written on one line gets its first child on a line of its own.
    ASSERT_TRUE(structure.DropOn(u"A1"_s, u"C"_s));
    EXPECT_TRUE(text().contains(R"(      <item identifier="C" identifierref="R1"><title>Gamma</title>
        <item identifier="A1" identifierref="R2">
          <title>Alpha one</title>
        </item>
      </item>
    </organization>)"))
        << text().constData();
}

// The Can checks agree with the operations' refusals: D is first in its organization so it cannot
// be indented, A is top level so it cannot be outdented, A cannot go onto its descendant A1, and
// an unknown identifier enables nothing.
TEST_F(CourseStructureTest, EnablingFollowsTheNeighbours)
{
    CCourseStructure structure(m_manifest);
    EXPECT_FALSE(structure.CanMoveUp(u"A"_s));
    EXPECT_TRUE(structure.CanMoveDown(u"A"_s));
    EXPECT_TRUE(structure.CanMoveUp(u"C"_s));
    EXPECT_FALSE(structure.CanMoveDown(u"C"_s));
    EXPECT_TRUE(structure.CanIndent(u"A2"_s));
    EXPECT_FALSE(structure.CanIndent(u"D"_s));
    EXPECT_TRUE(structure.CanOutdent(u"A2"_s));
    EXPECT_FALSE(structure.CanOutdent(u"A"_s));
    EXPECT_FALSE(structure.CanDropOn(u"A"_s, u"A1"_s));
    EXPECT_TRUE(structure.CanDropOn(u"A1"_s, u"A"_s));
    EXPECT_FALSE(structure.CanMoveDown(u"missing"_s));
}

// InsertNewItem returns the new item's identifier, used as the next parent, so 200 levels nest
// under B; deleting B removes the whole chain, its 200 resources and R4.
TEST_F(CourseStructureTest, DeepNestingIsDeletedWhole)
{
    CCourseStructure structure(m_manifest);
    QString parent = QStringLiteral("B");
    for (int i = 0; i < 200; ++i)
        parent = structure.InsertNewItem(QStringLiteral("Level"), QStringLiteral("l%1.html").arg(i), parent, false, 10);
    ASSERT_FALSE(parent.isEmpty());
    ASSERT_TRUE(structure.DeleteItem(u"B"_s));
    EXPECT_EQ(outline(), QStringLiteral("ORG_A[A(A1,A2),C] ORG_B[D] | R1 R2 R3"));
}

// Entry e maps to image 8 + 2e (entry 5 gives 18); both the image and the following one map back
// to e, and an image below 8, such as 3, gives entry 0.
TEST(IconEntryTest, EntriesAreEverySecondImageFromEight)
{
    const std::pair<int32_t, int32_t> cases[] = {{0, 8}, {1, 10}, {5, 18}};
    for (const auto& [entry, image] : cases) {
        EXPECT_EQ(ItemImageOfIconEntry(entry), image);
        EXPECT_EQ(IconEntryOfItemImage(image), entry);
        EXPECT_EQ(IconEntryOfItemImage(image + 1), entry) << "the selected image belongs to its entry";
    }
    EXPECT_EQ(IconEntryOfItemImage(3), 0);
}

} // namespace
