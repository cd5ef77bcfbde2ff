// ctest-label: editorapp
#include "editor/view_tree_content.h"

#include "editor/editor_ids.h"
#include "editor/html_edit.h"
#include "editor/item_properties_dlg.h"
#include "framework/core/user_message.h"
#include "framework/widgets/browse_edit.h"
#include "framework/widgets/error_reporter_msg_box.h"
#include "tests/support/test_environment.h"
#include "editor/the_doc.h"
#include "model/course/manifest.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/model/course/course_test_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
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

// SetUp writes kCourse into a fresh imsmanifest.xml, loads it into m_manifest and then fills the
// tree from it. Calling SetUp again rewrites and reloads, so every call starts from the same
// course.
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

    // Walks every item depth first in tree order and selects the first one whose CTreeItemURL has
    // the identifier. Items without such an object are passed over. FAIL returns only from this
    // helper, so the calling test goes on and fails later.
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
        // A null parent means the top level. Each item's children are read by recursion and
        // wrapped in parentheses, so A with A1 and A2 gives "A(A1,A2)" and a leaf gives its bare
        // identifier. An item without a CTreeItemURL shows as "?".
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
        // A null node stands for the default organization's element. Only item children count, so
        // title elements are passed over. The result has the tree outline's format, so the two
        // compare directly.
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

    // Declared first, the folder is destroyed last, after the manifest and tree that refer to its
    // file.
    QTemporaryDir m_folder;
    QString m_path;
    CManifest m_manifest;
    // Declared after m_manifest, the tree is destroyed before the manifest it was loaded from.
    CViewTreeContent m_tree;
};

TEST_F(ViewTreeContentTest, ShowsTheDefaultOrganization)
{
    // A, the first item, is selected after loading. ClearStructure later empties the tree and
    // leaves no selected element.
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
    // Each case selects an item, runs one command and gives the outline expected in both tree and
    // manifest. Moving B up and moving A down give the same order. Indenting B makes it the last
    // child of its previous sibling A. Outdenting A2 places it right after A. Moving A1 down swaps
    // it with A2.
    const Case cases[] = {
        {"B", [](CViewTreeContent& t) { t.OnMoveUp(); }, "B,A(A1,A2),C"},
        {"A", [](CViewTreeContent& t) { t.OnMoveDown(); }, "B,A(A1,A2),C"},
        {"B", [](CViewTreeContent& t) { t.OnIndent(); }, "A(A1,A2,B),C"},
        {"A2", [](CViewTreeContent& t) { t.OnOutdent(); }, "A(A1),A2,B,C"},
        {"A1", [](CViewTreeContent& t) { t.OnMoveDown(); }, "A(A2,A1),B,C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outline);
        // Reloading before each case keeps every case independent of the moves made by the others.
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
    // A is the first top-level item, so it can move neither up nor out. Both commands must leave
    // the manifest and the modified flag unchanged.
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
    // Answering No leaves the tree's outline as it was.
    boxes.QueueAnswer(IDNO);
    m_tree.DeleteSelectedItem();
    EXPECT_EQ(treeOutline(), u"A(A1,A2),B,C"_s);

    boxes.QueueAnswer(IDYES);
    m_tree.DeleteSelectedItem();
    EXPECT_EQ(treeOutline(), u"B,C"_s);
    EXPECT_EQ(manifestOutline(), u"B,C"_s);
    // Deleting A also removes A1 and A2. R1 goes because A and A2 were its only users. R3 stays
    // because B, and D in the second organization, still use it.
    EXPECT_TRUE(m_manifest.FindResource(u"R1"_s).isNull());
    EXPECT_FALSE(m_manifest.FindResource(u"R3"_s).isNull());
    ASSERT_EQ(boxes.messages().size(), 2);
    // A has children, so its question uses the group text. C further down has none, so its
    // question uses the entry text and is the third box in the list.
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
    // A is selected as the dragged item, so dropping it on its own child A2 or on itself is
    // refused.
    QTreeWidgetItem* a2 = m_tree.topLevelItem(0)->child(1);
    EXPECT_FALSE(m_tree.DropOn(a2, false));
    EXPECT_FALSE(m_tree.DropOn(m_tree.topLevelItem(0), false));

    select(u"C"_s);
    QTreeWidgetItem* a1 = m_tree.topLevelItem(0)->child(0);
    // With false the drop is only tested and the outline stays. With true, C becomes the last,
    // here the only, child of A1 and stays selected.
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
    // The structure host is set before opening, so the tree works on the document's manifest, as
    // GetManifest then shows.
    doc.SetStructureHost(&m_tree);
    ASSERT_TRUE(doc.OnOpenDocument(m_path));
    EXPECT_EQ(m_tree.GetManifest(), &doc.GetManifest());
    select(u"C"_s);
    m_tree.OnMoveUp();
    EXPECT_TRUE(doc.IsProjectModified());
    // Saving clears the project modified flag. The saved file must still load, and C's identifier
    // must now come before B's in its text.
    ASSERT_TRUE(doc.OnSaveDocument(m_path));
    EXPECT_FALSE(doc.IsProjectModified());
    CManifest saved;
    ASSERT_TRUE(saved.Load(m_path));
    const QByteArray text = readFile(m_path);
    EXPECT_LT(text.indexOf("identifier=\"C\""), text.indexOf("identifier=\"B\"")) << text.constData();
}

TEST_F(ViewTreeContentTest, RenamingAnItemChangesItsManifestTitle)
{
    select(u"B"_s);
    // CommitLabel writes the label as the manifest title and marks both the structure and the
    // manifest as modified.
    ASSERT_TRUE(m_tree.CommitLabel(m_tree.GetSelectedItem(), u"Beta renamed"_s));
    EXPECT_EQ(CManifestItem(m_manifest.FindItem(u"B"_s)).GetTitle(), u"Beta renamed"_s);
    EXPECT_TRUE(m_tree.IsStructureModified());
    EXPECT_TRUE(m_manifest.IsModified());

    // The same text leaves the manifest as it is, and still marks the structure.
    m_manifest.SetModified(false);
    // Both flags are cleared first, so the effect of an unchanged title on each can be seen.
    m_tree.SetStructureModified(false);
    m_tree.SetSelectedItemTitle(u"Beta renamed"_s);
    EXPECT_FALSE(m_manifest.IsModified());
    EXPECT_TRUE(m_tree.IsStructureModified());
}

TEST_F(ViewTreeContentTest, CopyFileNamePutsThePagesPathOnTheClipboard)
{
    // A1 refers to R2, whose href two.html is joined to the course folder and shown with native
    // separators.
    select(u"A1"_s);
    QApplication::clipboard()->clear();
    ASSERT_TRUE(m_tree.OnCopyFileName());
    EXPECT_EQ(QApplication::clipboard()->text(), QDir::toNativeSeparators(m_folder.filePath(u"two.html"_s)));
    // An item without a page has no file name.
    select(u"C"_s);
    // C has no identifierref, so there is no resource to name.
    EXPECT_FALSE(m_tree.OnCopyFileName());
}

class ViewTreeOrganizations : public ViewTreeContentTest
{
protected:
    // The combo must be set before the base SetUp loads the manifest, so that loading fills it
    // with the organization titles.
    void SetUp() override
    {
        m_tree.SetOrganizationCombo(&m_combo);
        ViewTreeContentTest::SetUp();
    }

    QStringList comboTitles() const
    {
        QStringList titles;
        for (int i = 0; i < m_combo.count(); ++i)
            titles << m_combo.itemText(i);
        return titles;
    }

    // GetOrganizationTitles writes the default organization's index into position. The returned
    // titles are dropped here.
    int defaultOrganization() const
    {
        int32_t position = -1;
        m_manifest.GetOrganizationTitles(&position);
        return position;
    }

    // The next line input answered with the text (OK) or cancelled.
    void answerTitle(const QString& text, int result = IDOK)
    {
        // The dialog's line input is found by its object name id151. ASSERT_NE only leaves the
        // lambda, so a missing input is recorded as a failure without stopping the test.
        m_boxes.QueueDialog(result, [text](CDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>(u"id151"_s);
            ASSERT_NE(edit, nullptr);
            edit->setText(text);
        });
    }

    bool enabled(CommandId id)
    {
        // Runs the tree's update handler for the command on a fresh CCmdUI and reads whether it
        // was enabled.
        CCmdUI ui(id);
        UpdateCommandState(m_tree, ui);
        return ui.enabled();
    }

    MessageBoxRecorder m_boxes;
    QComboBox m_combo;
};

TEST_F(ViewTreeOrganizations, TheListShowsEveryOrganizationAndAChoiceMakesItTheDefault)
{
    EXPECT_EQ(comboTitles(), (QStringList{u"First"_s, u"Second"_s}));
    EXPECT_EQ(m_combo.currentIndex(), 0);
    EXPECT_TRUE(m_combo.isEnabled());
    m_combo.setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which comes only from user interaction, so the
    // signal is emitted by hand to act as a choice.
    emit m_combo.activated(1);
    EXPECT_EQ(treeOutline(), u"D"_s);
    // Choosing Second loads its single item D and makes index 1 the manifest's default.
    EXPECT_EQ(defaultOrganization(), 1);
    EXPECT_TRUE(m_manifest.IsModified());

    m_tree.ClearStructure();
    // ClearStructure empties the combo and disables it.
    EXPECT_EQ(m_combo.count(), 0);
    EXPECT_FALSE(m_combo.isEnabled());
}

TEST_F(ViewTreeOrganizations, NewCopyAndRenameAskForTheTitle)
{
    answerTitle(u"Third"_s);
    // The new organization is appended at index 2, becomes the default and shows an empty tree.
    m_tree.OnNewOrganization();
    EXPECT_EQ(comboTitles(), (QStringList{u"First"_s, u"Second"_s, u"Third"_s}));
    EXPECT_EQ(m_combo.currentIndex(), 2);
    EXPECT_EQ(treeOutline(), QString());
    EXPECT_EQ(defaultOrganization(), 2);
    EXPECT_TRUE(m_tree.IsStructureModified());

    // A copy of the first: its items with new identifiers.
    m_combo.setCurrentIndex(0);
    answerTitle(u"First again"_s);
    // The copy of First is appended at index 3 with First's three top-level items and titles. Its
    // identifiers differ, so A is no longer the selected identifier.
    m_tree.OnCopyOrganization();
    EXPECT_EQ(comboTitles(), (QStringList{u"First"_s, u"Second"_s, u"Third"_s, u"First again"_s}));
    EXPECT_EQ(defaultOrganization(), 3);
    EXPECT_EQ(m_tree.topLevelItemCount(), 3);
    EXPECT_EQ(m_tree.topLevelItem(0)->text(0), u"Alpha"_s);
    EXPECT_NE(m_tree.GetSelectedIdentifier(), u"A"_s);

    m_combo.setCurrentIndex(1);
    answerTitle(u"Second, renamed"_s);
    // Renaming acts on the combo's current entry, index 1, and changes both the combo text and the
    // manifest title.
    m_tree.OnRenameOrganization();
    EXPECT_EQ(m_combo.itemText(1), u"Second, renamed"_s);
    int32_t position = -1;
    EXPECT_EQ(m_manifest.GetOrganizationTitles(&position).value(1), u"Second, renamed"_s);

    // Cancel and an empty title change nothing.
    answerTitle(u"Never"_s, IDCANCEL);
    m_tree.OnNewOrganization();
    answerTitle(u"  "_s);
    m_tree.OnRenameOrganization();
    // After Cancel and a blank title, the counts stay at four: First, Second, Third and First
    // again. The renamed title also stays.
    EXPECT_EQ(m_combo.count(), 4);
    EXPECT_EQ(m_manifest.GetOrganizationCount(), 4);
    EXPECT_EQ(m_combo.itemText(1), u"Second, renamed"_s);
}

TEST_F(ViewTreeOrganizations, DeleteAsksAndTheLastOneStays)
{
    // With two organizations, both commands are enabled.
    EXPECT_TRUE(enabled(ID_ORGANIZATION_DELETE));
    EXPECT_TRUE(enabled(ID_ORGANIZATION_DEFAULT));
    m_combo.setCurrentIndex(0);
    // No keeps both organizations.
    m_boxes.QueueAnswer(IDNO);
    m_tree.OnDeleteOrganization();
    EXPECT_EQ(m_manifest.GetOrganizationCount(), 2);

    m_boxes.QueueAnswer(IDYES);
    m_tree.OnDeleteOrganization();
    ASSERT_EQ(m_boxes.messages().size(), 2);
    // The second box is the confirmation for deleting the current organization, First. After it,
    // Second shows with its item D.
    EXPECT_EQ(m_boxes.messages()[1].stringId, IDS_ORGANIZATION_DELETE);
    EXPECT_EQ(comboTitles(), QStringList{u"Second"_s});
    EXPECT_EQ(m_manifest.GetOrganizationCount(), 1);
    EXPECT_EQ(treeOutline(), u"D"_s);
    // One left: it can be neither deleted nor chosen as the default.
    EXPECT_FALSE(enabled(ID_ORGANIZATION_DELETE));
    EXPECT_FALSE(enabled(ID_ORGANIZATION_DEFAULT));
    // Creating a new organization stays enabled with one left.
    EXPECT_TRUE(enabled(ID_ORGANIZATION_NEW));
}

TEST_F(ViewTreeOrganizations, DefineAsDefaultKeepsTheTreeAsItIs)
{
    // Index 1 becomes the default and marks the manifest, but the tree keeps showing First's
    // items.
    m_combo.setCurrentIndex(1);
    m_manifest.SetModified(false);
    m_tree.OnDefaultOrganization();
    EXPECT_EQ(defaultOrganization(), 1);
    EXPECT_TRUE(m_manifest.IsModified());
    EXPECT_EQ(treeOutline(), u"A(A1,A2),B,C"_s);
}

TEST_F(ViewTreeContentTest, ItemPropertiesChangeTheItemAndItsManifestEntry)
{
    MessageBoxRecorder boxes;
    select(u"A1"_s);
    // The dialog shows the title, the href relative to the folder, and the folder itself with a
    // trailing separator. The icon combo is enabled for an item without children. The edits change
    // the title, href and icon entry, and clear checkbox 301.
    boxes.QueueDialog(IDOK, [this](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDialogId(), CItemPropertiesDlg::IDD);
        EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), u"Alpha one"_s);
        EXPECT_EQ(dialog.Item<QLineEdit>(152)->text(), u"two.html"_s);
        EXPECT_EQ(dialog.Item<QLabel>(101)->text(), QDir::toNativeSeparators(m_folder.path() + u'/'));
        EXPECT_TRUE(dialog.Item<QComboBox>(451)->isEnabled());
        dialog.Item<QLineEdit>(151)->setText(u"Alpha one, revised"_s);
        dialog.Item<QLineEdit>(152)->setText(u"pages/revised.html"_s);
        dialog.Item<QComboBox>(451)->setCurrentIndex(3);
        dialog.Item<QCheckBox>(301)->setChecked(false);
    });
    m_tree.OnItemProperties();
    const CManifestItem item(m_manifest.FindItem(u"A1"_s));
    EXPECT_EQ(item.GetTitle(), u"Alpha one, revised"_s);
    EXPECT_EQ(item.GetHref(), u"pages/revised.html"_s);
    EXPECT_EQ(item.GetIcon(0), 14u); // entry 3
    // Clearing checkbox 301 makes the item invisible in the manifest.
    EXPECT_FALSE(item.IsVisible());
    EXPECT_EQ(m_tree.GetSelectedItem()->text(0), u"Alpha one, revised"_s);
    const auto* object = dynamic_cast<const CTreeItemURL*>(m_tree.GetTreeItem(m_tree.GetSelectedItem()));
    EXPECT_EQ(object->iImage, 14);
    EXPECT_EQ(object->iSelectedImage, 15);
    // The stored href stays relative, while the tree item's href is the folder path joined with
    // it.
    EXPECT_EQ(object->GetHref(), m_folder.path() + u"/pages/revised.html"_s);
    EXPECT_TRUE(m_tree.IsStructureModified());
    EXPECT_TRUE(m_manifest.IsModified());

    // Cancel changes nothing.
    m_manifest.SetModified(false);
    // Cancel discards the edited title, and the manifest stays unmodified after its flag was
    // cleared.
    boxes.QueueDialog(IDCANCEL, [](CDialog& dialog) { dialog.Item<QLineEdit>(151)->setText(u"Never"_s); });
    m_tree.OnItemProperties();
    EXPECT_EQ(CManifestItem(m_manifest.FindItem(u"A1"_s)).GetTitle(), u"Alpha one, revised"_s);
    EXPECT_FALSE(m_manifest.IsModified());
}

// An item with children keeps its folder images and its icon entry.
TEST_F(ViewTreeContentTest, AFolderItemHasNoIconToChoose)
{
    MessageBoxRecorder boxes;
    select(u"A"_s);
    // The icon is read before the dialog so it can be compared after OK.
    const uint32_t icon = CManifestItem(m_manifest.FindItem(u"A"_s)).GetIcon(0);
    boxes.QueueDialog(IDOK, [](CDialog& dialog) {
        // With children, the icon combo is disabled. Only the title changes, and the tree item
        // keeps its callback image.
        EXPECT_FALSE(dialog.Item<QComboBox>(451)->isEnabled());
        dialog.Item<QLineEdit>(151)->setText(u"Alpha folder"_s);
    });
    m_tree.OnItemProperties();
    EXPECT_EQ(CManifestItem(m_manifest.FindItem(u"A"_s)).GetTitle(), u"Alpha folder"_s);
    EXPECT_EQ(CManifestItem(m_manifest.FindItem(u"A"_s)).GetIcon(0), icon);
    EXPECT_EQ(m_tree.GetTreeItem(m_tree.GetSelectedItem())->iImage, I_IMAGECALLBACK);
}

// A page chosen outside the project folder is refused with 506; one inside
// is taken relative to it.
TEST_F(ViewTreeContentTest, ItemPropertiesTakeOnlyPagesInsideTheProject)
{
    MessageBoxRecorder boxes;
    // As in the program, the framework's messages show as message boxes.
    IErrorReporterMsgBox reporter;
    // The reporter is reset to none at the end of the test, before the boxes are counted.
    SetUserMessageReporter(&reporter);
    QTemporaryDir outside;
    ASSERT_TRUE(TestSupport::writeFile(outside.filePath(u"elsewhere.html"_s), "<html/>"));
    ASSERT_TRUE(TestSupport::writeFile(m_folder.filePath(u"pages/inside.html"_s), "<html/>"));
    select(u"B"_s);
    QString refused, taken;
    // Inside the dialog, the browse field runs twice. The outside file is refused and the field
    // keeps B's href three.html. The inside file is taken as pages/inside.html, relative to the
    // course folder.
    boxes.QueueDialog(IDOK, [&](CDialog& dialog) {
        auto* file = dialog.findChild<CBrowseEdit*>(u"id152"_s);
        ASSERT_NE(file, nullptr);
        boxes.QueueFileName(outside.filePath(u"elsewhere.html"_s));
        file->OnBrowse();
        refused = file->text();
        boxes.QueueFileName(m_folder.filePath(u"pages/inside.html"_s));
        file->OnBrowse();
        taken = file->text();
    });
    m_tree.OnItemProperties();
    EXPECT_EQ(refused, u"three.html"_s);
    EXPECT_EQ(taken, u"pages/inside.html"_s);
    SetUserMessageReporter(nullptr);
    // Only the refusal produces a box, and on OK the accepted relative path becomes B's href.
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages()[0].text.startsWith(u"The files storage location is not relative"_s))
        << boxes.messages()[0].text.toStdString();
    EXPECT_EQ(CManifestItem(m_manifest.FindItem(u"B"_s)).GetHref(), u"pages/inside.html"_s);
}

// Indenting makes the previous sibling a folder; outdenting its only child
// makes it a page again.
TEST_F(ViewTreeContentTest, AnItemWithChildrenShowsFolderImages)
{
    // Indenting C makes it B's only child, so B shows the callback image of a folder. Outdenting C
    // again leaves B without children, and it shows page images 10 and 11.
    select(u"C"_s);
    m_tree.OnIndent();
    QTreeWidgetItem* beta = m_tree.topLevelItem(1);
    ASSERT_EQ(beta->text(0), u"Beta"_s);
    EXPECT_EQ(m_tree.GetTreeItem(beta)->iImage, I_IMAGECALLBACK);
    m_tree.OnOutdent();
    EXPECT_EQ(m_tree.GetTreeItem(beta)->iImage, 10);
    EXPECT_EQ(m_tree.GetTreeItem(beta)->iSelectedImage, 11);
}

// The page views' side as the course view uses it.
class RecordingPageEditor : public IHtmlEdit
{
public:
    // Records each ask flag and lets allowLeaving decide whether the open page may be left.
    bool SaveModified(bool ask) override
    {
        asked << ask;
        return allowLeaving;
    }
    // Records only the path and ignores the second argument.
    void OpenPage(const QString& path, const QString&) override { opened << path; }
    void SetPageTitle(const QString& title) override { titles << title; }
    QList<bool> asked;
    QStringList opened;
    QStringList titles;
    bool allowLeaving = true;
};

TEST_F(ViewTreeContentTest, ThePageEditorHearsOfRenamesAndMayKeepAnItemFromDeletion)
{
    RecordingPageEditor editor;
    // The tree reports to this editor. It is detached at the end because it lives only in the test
    // while the tree outlives it.
    m_tree.SetPageEditor(&editor);
    select(u"B"_s);
    // Committing the same title still reports it to the editor.
    ASSERT_TRUE(m_tree.CommitLabel(m_tree.GetSelectedItem(), u"Beta"_s));
    EXPECT_EQ(editor.titles, QStringList{u"Beta"_s}) << "told even when the text stays";

    // The open page cannot be settled: nothing is deleted.
    MessageBoxRecorder boxes;
    // With allowLeaving false, SaveModified(true) returns false and the deletion stops before the
    // tree or manifest changes.
    editor.allowLeaving = false;
    boxes.QueueAnswer(IDYES);
    m_tree.DeleteSelectedItem();
    EXPECT_EQ(editor.asked, QList<bool>{true});
    EXPECT_EQ(treeOutline(), u"A(A1,A2),B,C"_s);
    EXPECT_EQ(manifestOutline(), u"A(A1,A2),B,C"_s);

    editor.allowLeaving = true;
    boxes.QueueAnswer(IDYES);
    // Once leaving is allowed, B is removed from the manifest.
    m_tree.DeleteSelectedItem();
    EXPECT_EQ(manifestOutline(), u"A(A1,A2),C"_s);
    m_tree.SetPageEditor(nullptr);
}

} // namespace
