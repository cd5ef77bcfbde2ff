// ctest-label: editorapp
#include "editor/view_tree_content.h"

#include "editor/editor_ids.h"
#include "editor/the_doc.h"
#include "model/course/manifest.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/model/course/course_test_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using CourseTest::readFile;
using CourseTest::writeFile;

namespace {

// The default organization: A (with A1, A2), B, C; a second one with D.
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
        <item identifier="A2" identifierref="R1">
          <title>Alpha two</title>
        </item>
      </item>
      <item identifier="B" identifierref="R3">
        <title>Beta</title>
      </item>
      <item identifier="C">
        <title>Gamma</title>
      </item>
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
  </resources>
</manifest>
)";

class ViewTreeContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath(u"imsmanifest.xml"_s);
        ASSERT_TRUE(writeFile(m_path, kCourse));
        ASSERT_TRUE(m_manifest.Load(m_path));
        ASSERT_TRUE(m_tree.LoadManifest(m_manifest));
    }

    void select(const QString& identifier)
    {
        for (QTreeWidgetItemIterator it(&m_tree); *it; ++it) {
            const auto* object = dynamic_cast<const CTreeItemURL*>(m_tree.GetTreeItem(*it));
            if (object && object->m_strIdentifier == identifier) {
                m_tree.SelectItemInternally(*it);
                return;
            }
        }
        FAIL() << "no item " << identifier.toStdString();
    }

    // The tree's items as nested identifiers: "A(A1,A2),B,C".
    QString treeOutline(QTreeWidgetItem* parent = nullptr) const
    {
        QStringList parts;
        const int count = parent ? parent->childCount() : m_tree.topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* item = parent ? parent->child(i) : m_tree.topLevelItem(i);
            const auto* object = dynamic_cast<const CTreeItemURL*>(m_tree.GetTreeItem(item));
            const QString name = object ? object->m_strIdentifier : u"?"_s;
            const QString children = treeOutline(item);
            parts << (children.isEmpty() ? name : name + u'(' + children + u')');
        }
        return parts.join(u',');
    }

    // The same read from the default organization of the manifest.
    QString manifestOutline(const XmlNode& parent = XmlNode()) const
    {
        const XmlNode from = parent.isNull() ? m_manifest.GetOrganization(-1) : parent;
        QStringList parts;
        for (XmlNode node = from.firstChild(); node; node = node.nextSibling()) {
            if (!node.isElement() || node.nodeName() != u"item"_s)
                continue;
            const QString children = manifestOutline(node);
            const QString name = *node.attribute(u"identifier"_s);
            parts << (children.isEmpty() ? name : name + u'(' + children + u')');
        }
        return parts.join(u',');
    }

    QTemporaryDir m_folder;
    QString m_path;
    CManifest m_manifest;
    CViewTreeContent m_tree;
};

TEST_F(ViewTreeContentTest, ShowsTheDefaultOrganization)
{
    EXPECT_EQ(treeOutline(), u"A(A1,A2),B,C"_s);
    EXPECT_EQ(m_tree.GetSelectedIdentifier(), u"A"_s);
    EXPECT_EQ(m_tree.GetManifestFile(), m_manifest.GetFilePath());
    EXPECT_FALSE(m_tree.IsStructureModified());
    EXPECT_EQ(*m_tree.GetSelectedElement().attribute(u"identifier"_s), u"A"_s);

    m_tree.ClearStructure();
    EXPECT_EQ(m_tree.topLevelItemCount(), 0);
    EXPECT_TRUE(m_tree.GetSelectedElement().isNull());
}

TEST_F(ViewTreeContentTest, StructureCommandsMoveTreeAndManifestAlike)
{
    struct Case
    {
        const char* item;
        std::function<void(CViewTreeContent&)> command;
        const char* outline;
    };
    const Case cases[] = {
        {"B", [](CViewTreeContent& t) { t.OnMoveUp(); }, "B,A(A1,A2),C"},
        {"A", [](CViewTreeContent& t) { t.OnMoveDown(); }, "B,A(A1,A2),C"},
        {"B", [](CViewTreeContent& t) { t.OnIndent(); }, "A(A1,A2,B),C"},
        {"A2", [](CViewTreeContent& t) { t.OnOutdent(); }, "A(A1),A2,B,C"},
        {"A1", [](CViewTreeContent& t) { t.OnMoveDown(); }, "A(A2,A1),B,C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outline);
        SetUp();
        select(QString::fromLatin1(c.item));
        c.command(m_tree);
        EXPECT_EQ(treeOutline(), QString::fromLatin1(c.outline));
        EXPECT_EQ(manifestOutline(), QString::fromLatin1(c.outline));
        EXPECT_TRUE(m_tree.IsStructureModified());
        EXPECT_EQ(m_tree.GetSelectedIdentifier(), QString::fromLatin1(c.item)) << "the moved item stays selected";
    }

    // Commands that have nowhere to go change nothing.
    SetUp();
    select(u"A"_s);
    EXPECT_FALSE(m_tree.CanMoveUp());
    EXPECT_FALSE(m_tree.CanOutdent());
    m_tree.OnMoveUp();
    m_tree.OnOutdent();
    EXPECT_EQ(manifestOutline(), u"A(A1,A2),B,C"_s);
    EXPECT_FALSE(m_tree.IsStructureModified());
}

TEST_F(ViewTreeContentTest, DeleteAsksAndRemovesTheItemWithItsChildren)
{
    MessageBoxRecorder boxes;
    select(u"A"_s);
    boxes.QueueAnswer(IDNO);
    m_tree.DeleteSelectedItem();
    EXPECT_EQ(treeOutline(), u"A(A1,A2),B,C"_s);

    boxes.QueueAnswer(IDYES);
    m_tree.DeleteSelectedItem();
    EXPECT_EQ(treeOutline(), u"B,C"_s);
    EXPECT_EQ(manifestOutline(), u"B,C"_s);
    EXPECT_TRUE(m_manifest.FindResource(u"R1"_s).isNull());
    EXPECT_FALSE(m_manifest.FindResource(u"R3"_s).isNull());
    ASSERT_EQ(boxes.messages().size(), 2);
    EXPECT_EQ(boxes.messages()[0].stringId, IDS_DELETE_GROUP);

    select(u"C"_s);
    boxes.QueueAnswer(IDYES);
    m_tree.DeleteSelectedItem();
    EXPECT_EQ(boxes.messages()[2].stringId, IDS_DELETE_ENTRY);
    EXPECT_EQ(manifestOutline(), u"B"_s);
}

TEST_F(ViewTreeContentTest, DropMakesTheLastChildAndRefusesDescendants)
{
    select(u"A"_s);
    QTreeWidgetItem* a2 = m_tree.topLevelItem(0)->child(1);
    EXPECT_FALSE(m_tree.DropOn(a2, false));
    EXPECT_FALSE(m_tree.DropOn(m_tree.topLevelItem(0), false));

    select(u"C"_s);
    QTreeWidgetItem* a1 = m_tree.topLevelItem(0)->child(0);
    EXPECT_TRUE(m_tree.DropOn(a1, false));
    EXPECT_EQ(treeOutline(), u"A(A1,A2),B,C"_s) << "asking changes nothing";
    EXPECT_TRUE(m_tree.DropOn(a1, true));
    EXPECT_EQ(treeOutline(), u"A(A1(C),A2),B"_s);
    EXPECT_EQ(manifestOutline(), u"A(A1(C),A2),B"_s);
    EXPECT_EQ(m_tree.GetSelectedIdentifier(), u"C"_s);
}

TEST_F(ViewTreeContentTest, TheDocumentSavesWhatTheTreeMoved)
{
    MessageBoxRecorder boxes; // the course has no project settings yet
    CTheDoc doc;
    doc.SetStructureHost(&m_tree);
    ASSERT_TRUE(doc.OnOpenDocument(m_path));
    EXPECT_EQ(m_tree.GetManifest(), &doc.GetManifest());
    select(u"C"_s);
    m_tree.OnMoveUp();
    EXPECT_TRUE(doc.IsProjectModified());
    ASSERT_TRUE(doc.OnSaveDocument(m_path));
    EXPECT_FALSE(doc.IsProjectModified());
    CManifest saved;
    ASSERT_TRUE(saved.Load(m_path));
    const QByteArray text = readFile(m_path);
    EXPECT_LT(text.indexOf("identifier=\"C\""), text.indexOf("identifier=\"B\"")) << text.constData();
}

} // namespace
