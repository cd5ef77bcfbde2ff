// ctest-label: editorpages
// The course structure's New command: the page made from a template, a file
// or the project's questions, the name checked before anything is written,
// and the new item inserted and selected.
#include "editor/new_page_dlg.h"

#include "editor/create_test_dlg.h"
#include "editor/the_doc.h"
#include "editor/tree_test_qa.h"
#include "editor/view_tree_content.h"
#include "controls/tree/tree_item_url.h"
#include "model/course/project_info.h"
#include "model/course/templates.h"
#include "model/formatter/qa/formatter_qa.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/framework/app/program_checks.h"
#include "tests/support/test_environment.h"

#include "tests/model/course/course_test_files.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using CourseTest::readFile;
using CourseTest::writeFile;

namespace {

// Resolves the templates folder two levels above the test data path. cleanPath folds away the
// "..", so SetUp registers the same path that the question test later hands to the formatter.
QString shippedTemplates()
{
    return QDir::cleanPath(TestSupport::dataPath() + u"/../../templates"_s);
}

// Before each test the fixture builds a one-item course on disk and opens it in both the document
// and the course tree. CreateNewPage therefore always starts with a selected item, a file prefix,
// a subfolder and a question file.
class NewPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Seeding language 1033 makes the message texts compared below come out in English.
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        ASSERT_TRUE(m_folder.isValid());
        // The shipped folder is registered first, and Load then reads the templates that the New
        // dialog offers, among them the one titled "Blank page".
        ASSERT_TRUE(CTemplates::RegisterMachineFolder(shippedTemplates(), true));
        ASSERT_TRUE(m_templates.Load());
        // The trailing slash lets every later path be built by plain concatenation, as in
        // m_project + "pages/intro.html".
        m_project = m_folder.path() + u"/course/"_s;
        ASSERT_TRUE(writeFile(m_project + u"pages/intro.html"_s, "<html><body>intro</body></html>"));
        ASSERT_TRUE(writeFile(m_project + u"questions.qadb"_s, R"(<?xml version="1.0" encoding="utf-8"?>
<questestinterop version="200">
  <item ident="QA1" title="Ohm" type="1" duration="60"><text>Which law?</text><answer sel="1">Ohm</answer><answer sel="0">Watt</answer></item>
</questestinterop>
)"));
        CManifest manifest;
        ASSERT_TRUE(manifest.CreateNew());
        manifest.AppendItem(u"Intro"_s, u"pages/intro.html"_s, 10, -1);
        CProjectInfo info;
        info.m_title = u"Course"_s;
        // With subfolder "pages" and prefix "eb_", a new page lands under pages/ and its proposed
        // name starts with eb_. m_duzedorivu is set to the question file written above.
        info.m_subfolder = u"pages"_s;
        info.m_filePrefix = u"eb_"_s;
        info.m_duzedorivu = u"questions.qadb"_s;
        ASSERT_TRUE(info.Save(manifest));
        ASSERT_TRUE(manifest.Save(m_project + u"imsmanifest.xml"_s));
        // The tree becomes the document's structure host before the document opens. After that the
        // tree is bound to the document and filled from its manifest, and each step is asserted so
        // no test runs on a half-loaded tree.
        m_doc.SetStructureHost(&m_tree);
        ASSERT_TRUE(m_doc.OnOpenDocument(m_project + u"imsmanifest.xml"_s));
        m_tree.SetDocument(&m_doc);
        ASSERT_TRUE(m_tree.LoadManifest(m_doc.GetManifest()));
    }

    // Runs the New command once. Each call uses up the dialogs and answers queued on m_boxes
    // beforehand, and returns false when the command is abandoned.
    bool create() { return CreateNewPage(m_tree, m_doc, m_templates, m_formatter); }

    // The items of the tree as "title=href", in display order.
    QStringList items() const
    {
        QStringList list;
        // The iterator needs a non-const tree, hence the const_cast. It walks every item in
        // pre-order, so nested items would be listed too.
        for (QTreeWidgetItemIterator it(const_cast<CViewTreeContent*>(&m_tree)); *it; ++it) {
            // Items without a URL object are still listed, with nothing after the '='.
            const auto* object = dynamic_cast<const CTreeItemURL*>(m_tree.GetTreeItem(*it));
            list << (*it)->text(0) + u'=' + (object ? object->m_strLink : QString());
        }
        return list;
    }

    // Builds a dialog filler. kind picks radio button 353 + kind, so kind 0 is 353 and kind 3 is
    // 356. A null fileName leaves the proposed name in 152 as it is, while title always overwrites
    // 151, even when it is the empty default.
    static std::function<void(CDialog&)> fill(int kind, const QString& fileName, const QString& title = {})
    {
        return [=](CDialog& dialog) {
            dialog.Item<QRadioButton>(353 + uint32_t(kind))->setChecked(true);
            if (!fileName.isNull())
                dialog.Item<QLineEdit>(152)->setText(fileName);
            dialog.Item<QLineEdit>(151)->setText(title);
        };
    }

    // Declared first, so the temporary course folder is removed only after every other member has
    // been destroyed.
    QTemporaryDir m_folder;
    QString m_project;
    CTemplates m_templates;
    CFormatterQA m_formatter;
    CTheDoc m_doc;
    CViewTreeContent m_tree;
    // Answers the dialogs and message boxes the command opens, in the order they were queued, and
    // records the boxes' texts.
    MessageBoxRecorder m_boxes;
};

// The proposed name with the project's prefix; a template's page under it
// with ".html", titled by the template, after the selected item; the new
// item is selected.
TEST_F(NewPageTest, PageFromATemplate)
{
    QString proposed;
    // The callback only records and checks the dialog's defaults and presses nothing, so IDOK
    // accepts the proposed name and the first template kind.
    m_boxes.QueueDialog(IDOK, [&proposed](CDialog& dialog) {
        proposed = dialog.Item<QLineEdit>(152)->text();
        EXPECT_TRUE(dialog.Item<QRadioButton>(351)->isChecked());
        EXPECT_TRUE(dialog.Item<QRadioButton>(353)->isChecked());
        // Entry 1 of the icons is the item image 10.
        EXPECT_EQ(dialog.Item<QComboBox>(451)->currentIndex(), 1);
        EXPECT_TRUE(dialog.Item<QRadioButton>(355)->isEnabled());
        EXPECT_TRUE(dialog.Item<QRadioButton>(356)->isEnabled());
    });
    ASSERT_TRUE(create());
    EXPECT_TRUE(proposed.startsWith(u"eb_"_s)) << proposed.toStdString();
    // mid(3) drops the three characters of "eb_", and the rest must parse as a number above this
    // bound. toLongLong gives 0 for a non-numeric rest, so such a name fails here.
    EXPECT_GT(proposed.mid(3).toLongLong(), 1700000000LL);
    // A proposed "eb_N" becomes "pages/eb_N.html", and the new item follows the selected Intro
    // item.
    const QString href = u"pages/"_s + proposed + u".html"_s;
    EXPECT_EQ(items(), QStringList({u"Intro=pages/intro.html"_s, u"Blank page="_s + href}));
    EXPECT_TRUE(QFileInfo::exists(m_project + href));
    EXPECT_EQ(m_tree.currentItem()->text(0), u"Blank page"_s);
    EXPECT_TRUE(m_tree.IsStructureModified());
    EXPECT_EQ(m_boxes.unanswered(), 0);
}

// A refused character gives 61696 and an existing page 959; No keeps the
// dialog (and the file), Yes overwrites it with a copy of the selected page.
TEST_F(NewPageTest, NameIsCheckedBeforeAnythingIsWritten)
{
    // Kind 0 with "a;b" is refused at once. The queued IDOK closes the error box, and create
    // returns false without writing anything.
    m_boxes.QueueDialog(IDOK, fill(0, u"a;b"_s));
    m_boxes.QueueAnswer(IDOK);
    EXPECT_FALSE(create());
    // An existing "intro" raises the overwrite question. IDNO abandons the command, leaving
    // intro.html and the tree unchanged.
    m_boxes.QueueDialog(IDOK, fill(0, u"intro"_s));
    m_boxes.QueueAnswer(IDNO);
    EXPECT_FALSE(create());
    ASSERT_TRUE(writeFile(m_project + u"pages/old.html"_s, "old"));
    // Kind 2 names the existing "old", so the question comes again. IDYES lets the copy of the
    // selected Intro page replace old.html.
    m_boxes.QueueDialog(IDOK, fill(2, u"old"_s, u"Copy"_s));
    m_boxes.QueueAnswer(IDYES);
    ASSERT_TRUE(create());

    // The three boxes are the refusal, the first overwrite question and the second one.
    ASSERT_EQ(m_boxes.messages().size(), 3);
    EXPECT_EQ(m_boxes.messages()[0].text, u"Invalid filename."_s);
    EXPECT_TRUE(m_boxes.messages()[1].text.startsWith(u"The destination file"_s));
    EXPECT_TRUE(m_boxes.messages()[1].text.contains(u"intro.html"_s));
    EXPECT_EQ(readFile(m_project + u"pages/old.html"_s), "<html><body>intro</body></html>");
    EXPECT_EQ(items(), QStringList({u"Intro=pages/intro.html"_s, u"Copy=pages/old.html"_s}));
    EXPECT_EQ(m_boxes.unanswered(), 0);
}

// A file linked in place keeps its place and gets a link relative to the
// project; one outside the project cannot be linked (506).
TEST_F(NewPageTest, ExistingFileLinkedInPlace)
{
    QTemporaryDir outside;
    ASSERT_TRUE(writeFile(outside.filePath(u"far.html"_s), "far"));
    ASSERT_TRUE(writeFile(m_project + u"extra/near.html"_s, "near"));
    // Kind 1 with a null fileName keeps the proposed name. Unticking 301 is expected to disable
    // field 152, and the source path goes into 153.
    const auto link = [](const QString& source) {
        return [source](CDialog& dialog) {
            fill(1, QString(), u"Linked"_s)(dialog);
            dialog.Item<QCheckBox>(301)->setChecked(false);
            EXPECT_FALSE(dialog.Item<QLineEdit>(152)->isEnabled());
            dialog.Item<QLineEdit>(153)->setText(source);
        };
    };
    // The file lies in a separate temporary folder outside the project. The queued IDOK closes the
    // refusal, and create returns false.
    m_boxes.QueueDialog(IDOK, link(outside.filePath(u"far.html"_s)));
    m_boxes.QueueAnswer(IDOK);
    EXPECT_FALSE(create());
    // A path relative to the project is accepted without a box, so nothing more is queued.
    m_boxes.QueueDialog(IDOK, link(u"extra/near.html"_s));
    ASSERT_TRUE(create());
    ASSERT_EQ(m_boxes.messages().size(), 1);
    EXPECT_TRUE(m_boxes.messages()[0].text.startsWith(u"The files storage location is not relative"_s));
    EXPECT_EQ(items(), QStringList({u"Intro=pages/intro.html"_s, u"Linked=extra/near.html"_s}));
    // pages/ still holds only intro.html, so the linked file was not copied in.
    EXPECT_EQ(QDir(m_project + u"pages"_s).entryList(QDir::Files), QStringList({u"intro.html"_s}));
}

// A test page of the ticked questions, rendered by the question formatter,
// with the test page's scripts copied into the project.
TEST_F(NewPageTest, TestPageFromTheProjectsQuestions)
{
    // The format file has to be loaded before the command, because the test page is rendered
    // through this formatter.
    ASSERT_TRUE(m_formatter.LoadFormatFile(shippedTemplates()));
    m_boxes.QueueDialog(IDOK, fill(3, u"selftest"_s, u"Self test"_s));
    // The second dialog is the question picker. Ticking its single top-level item with its
    // children selects the one question, QA1.
    m_boxes.QueueDialog(IDOK, [](CDialog& dialog) {
        auto& tree = static_cast<CCreateTestDlg&>(dialog).GetTree();
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        tree.SetCheckRecursive(tree.topLevelItem(0), true);
    });
    ASSERT_TRUE(create());
    const QByteArray page = readFile(m_project + u"pages/selftest.html"_s);
    EXPECT_TRUE(page.contains("Which law?")) << page.left(400).constData();
    EXPECT_EQ(items(), QStringList({u"Intro=pages/intro.html"_s, u"Self test=pages/selftest.html"_s}));
    EXPECT_TRUE(QFileInfo::exists(m_project + u"scripts/course.js"_s));
    EXPECT_TRUE(QFileInfo::exists(m_project + u"styles/course.css"_s));
    EXPECT_FALSE(QFileInfo::exists(m_project + u"Pages/Test.html"_s));
    EXPECT_EQ(m_boxes.unanswered(), 0);
}

} // namespace
