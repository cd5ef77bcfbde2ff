// ctest-label: cwfiles;webengine
// The user files page as a person uses it: the fixture file's tree, the
// tools through the page's commands, and View As Text in its dialog; the
// page and the text view are saved as pictures in build/tests/artefacts.

#include "classwarden/dat_tree_ctrl.h"
#include "classwarden/html_ctrl.h"
#include "classwarden/view_user_data.h"
#include "classwarden/view_xml_src_dlg.h"
#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/win_app.h"
#include "tests/classwarden/userfiles/gui/page_test_support.h"
#include "tests/classwarden/userfiles/user_file_fixture.h"
#include "tests/platform/storage/peer_tools.h"
#include "tests/support/wait_for.h"
#include "tests/userdata/user_data_fixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace UserDataTest;

namespace {

using PageTest::artefact;
using PageTest::Messages;

// Column 0 text of each direct child, in tree order.
QStringList labels(const QTreeWidgetItem* parent)
{
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i)
        out.append(parent->child(i)->text(0));
    return out;
}

// The first direct child with that label, or nullptr. Only one level is searched.
QTreeWidgetItem* child(const QTreeWidgetItem* parent, const QString& label)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == label)
            return parent->child(i);
    return nullptr;
}

// The member order matters as in the PictView test: the page is destroyed before the message
// collector, the recorder and the temporary folder.
class UserFilesPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Anna.dat"));
        UserFileFixture::build(path);
        page.resize(800, 560);
        page.show();
        page.OnInitialUpdate();
    }

    QTemporaryDir dir;
    QString path;
    RecordingHost host;
    MessageBoxRecorder recorder;
    Messages messages;
    CViewUserData page;
};

TEST_F(UserFilesPageTest, ShowsTheFileAsATreeAndRunsItsTools)
{
    CDatTreeCtrl* tree = page.GetTree();
    ASSERT_TRUE(tree);
    // The tree carries its control id as object name, which is how tests and dialogs find controls
    // here.
    EXPECT_EQ(tree->objectName(), QStringLiteral("id401"));
    // Without a file, only Open.
    EXPECT_TRUE(page.Item<QPushButton>(201)->isEnabled());
    // Buttons 202 to 208 need an open file. They are disabled now and enabled after OnOpen.
    for (uint32_t id = 202; id <= 208; ++id)
        EXPECT_FALSE(page.Item<QPushButton>(id)->isEnabled()) << id;

    // The next file dialog the page opens is answered with this path, so OnOpen runs without a
    // person.
    recorder.QueueFileName(path);
    page.OnOpen();
    ASSERT_TRUE(page.UserFile().IsOpen());
    // Label 101 shows the open file's full path.
    EXPECT_EQ(page.Item<QLabel>(101)->text(), path);
    for (uint32_t id = 202; id <= 208; ++id)
        EXPECT_TRUE(page.Item<QPushButton>(id)->isEnabled()) << id;
    // Streams above the storages at each level, each in the file's order.
    const QTreeWidgetItem* root = tree->invisibleRootItem();
    EXPECT_EQ(labels(root), (QStringList{QStringLiteral("data"), QStringLiteral("C1"), QStringLiteral("C2"),
                                         QStringLiteral("P7"), QStringLiteral("P8"), QStringLiteral("P9"),
                                         QStringLiteral("User"), QStringLiteral("Workspaces0"),
                                         QStringLiteral("Workspaces12")}));
    QTreeWidgetItem* c1 = child(root, QStringLiteral("C1"));
    ASSERT_TRUE(c1);
    // " ScoreDbg5" keeps its leading space, so labels show stored names as they are.
    EXPECT_EQ(labels(c1), (QStringList{QStringLiteral("Empty"), QStringLiteral("Notes"), QStringLiteral(" ScoreDbg5"),
                                       QStringLiteral("P1")}));
    QTreeWidgetItem* data = child(child(c1, QStringLiteral("P1")), QStringLiteral("Data"));
    ASSERT_TRUE(data);
    // The path joins the labels from the top level down, each one preceded by a backslash.
    EXPECT_EQ(CDatTreeCtrl::GetItemPath(data), QStringLiteral("\\C1\\P1\\Data"));
    EXPECT_FALSE(c1->icon(0).isNull());
    EXPECT_FALSE(data->icon(0).isNull());
    c1->setExpanded(true);
    child(c1, QStringLiteral("P1"))->setExpanded(true);
    tree->setCurrentItem(data);
    QCoreApplication::processEvents();
    page.grab().save(artefact(QStringLiteral("user_files_page.png")));

    // Rename onto a name that exists: the store's text, the label stays.
    tree->setCurrentItem(child(c1, QStringLiteral("Notes")));
    // The next dialog runs this callback, which types "Empty" into edit id151, and is then
    // answered OK. Since "Empty" already exists, the store refuses the rename.
    recorder.QueueDialog(IDOK, [](CDialog& d) { d.findChild<QLineEdit*>(QStringLiteral("id151"))->setText(QStringLiteral("Empty")); });
    page.OnRename();
    // Exactly one message, the store's text, and the item keeps the label "Notes".
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_FALSE(messages.texts.front().isEmpty());
    EXPECT_TRUE(child(c1, QStringLiteral("Notes")));
    // A free name renames the entry and the item.
    recorder.QueueDialog(IDOK, [](CDialog& d) { d.findChild<QLineEdit*>(QStringLiteral("id151"))->setText(QStringLiteral("Memo")); });
    page.OnRename();
    // A rename that succeeds adds no message, so the count stays at 1.
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(child(c1, QStringLiteral("Memo")));

    // Delete takes the selected item with its children.
    tree->setCurrentItem(child(c1, QStringLiteral("P1")));
    page.OnDelete();
    EXPECT_FALSE(child(c1, QStringLiteral("P1")));

    // Merging the file into itself: the sharing error, no change.
    recorder.QueueFileName(path);
    // Merging the open file into itself brings the sharing error as a second message.
    page.OnMerge();
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_FALSE(messages.texts.back().isEmpty());

    // Closing empties the path label and the tree and disables the file buttons again.
    page.OnCloseFile();
    EXPECT_TRUE(page.Item<QLabel>(101)->text().isEmpty());
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_FALSE(page.Item<QPushButton>(202)->isEnabled());
    // treeOf reads the file from disk. The rename and the delete must already be stored there
    // after closing.
    const StorageTest::TreeDump after = treeOf(path);
    EXPECT_TRUE(after.contains(QStringLiteral("C1/Memo")));
    EXPECT_FALSE(after.contains(QStringLiteral("C1/Notes")));
    EXPECT_FALSE(after.contains(QStringLiteral("C1/P1")));
    // Every queued file name and dialog answer was used.
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(UserFilesPageTest, ViewAsTextShowsTheColouredXmlAndReportsABadStylesheet)
{
    CWinApp app(QStringLiteral("Classwarden"));
    // A registry key for the application object, so the DatXsl profile setting can be written
    // later.
    app.SetRegistryKey(QStringLiteral("Orbelin"));
    ASSERT_TRUE(page.OpenUserFile(path));

    QString shown;
    // Runs while the dialog is open. It checks that html control id901 fills the dialog and waits
    // up to 20 seconds for the page. It then takes the body text the browser shows and saves a
    // picture.
    recorder.QueueDialog(IDOK, [&](CDialog& d) {
        auto* dialog = dynamic_cast<CViewXMLSrcDlg*>(&d);
        ASSERT_TRUE(dialog);
        CHtmlCtrl* html = dialog->GetHtmlCtrl();
        ASSERT_TRUE(html);
        EXPECT_EQ(html->objectName(), QStringLiteral("id901"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Text"));
        dialog->resize(760, 520);
        dialog->show();
        ASSERT_TRUE(html->WaitForDocumentComplete(20000));
        EXPECT_EQ(html->geometry(), dialog->rect());
        const HtmlDocument document = html->WaitForSnapshot();
        ASSERT_FALSE(document.isNull());
        shown = document.body().textContent();
        // The predicate is never true, so this only waits half a second before the picture is
        // grabbed.
        TestSupport::WaitFor([] { return false; }, 500);
        dialog->grab().save(artefact(QStringLiteral("user_files_text.png")));
    });
    page.OnViewAsText();
    // The dialog shows the XML source as text, with the storage element for C1 and stream bytes in
    // hex, and no root element.
    EXPECT_TRUE(shown.contains(QStringLiteral("<storage ident=\"C1\">"))) << qPrintable(shown.left(300));
    EXPECT_TRUE(shown.contains(QStringLiteral("0102ABFF")));
    EXPECT_FALSE(shown.contains(QStringLiteral("<root")));
    EXPECT_TRUE(messages.texts.isEmpty());

    // A stylesheet in the old dialect: message 156 with libxslt's reason.
    const QString old = dir.filePath(QStringLiteral("old.xsl"));
    StorageTest::writeAll(old, "<?xml version=\"1.0\"?>\n<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/TR/WD-xsl\">\n"
                               "<xsl:template match=\"/\"><xsl:apply-templates/></xsl:template>\n</xsl:stylesheet>\n");
    // Points the DatXsl profile setting at the old-dialect stylesheet, so the next View As Text
    // uses it.
    ASSERT_TRUE(app.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("DatXsl"), old));
    page.OnViewAsText();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.front().startsWith(QStringLiteral("Unable to load file:\n\n") + old))
        << qPrintable(messages.texts.front());
    // Still one dialog in all: when the stylesheet fails to load, no text dialog opens.
    EXPECT_EQ(recorder.dialogs().size(), 1);
    page.OnCloseFile();
}

TEST_F(UserFilesPageTest, AppLinksBecomeCommandsOfTheHoldingWindow)
{
    CViewXMLSrcDlg dialog(QStringLiteral("<html><body><a id='go' href='APP:Export'>export</a>"
                                         "<a id='other' href='app:nothing'>no</a></body></html>"));
    QList<CommandId> received;
    // Registers a handler for command 2005 on the dialog, which is where app links are sent.
    dialog.OnCommand(2005, [&] { received.append(2005); });
    dialog.OnInitDialog();
    dialog.show();
    CHtmlCtrl* html = dialog.GetHtmlCtrl();
    // Maps the link name "export" to command 2005. The link "APP:Export" must still match, so
    // scheme and name are compared case-insensitively.
    html->SetAppCommands({{QStringLiteral("export"), 2005}});
    ASSERT_TRUE(html->WaitForDocumentComplete(20000));
    // The unmapped "app:nothing" link is clicked first, so a stray command from it would be seen.
    html->webView()->page()->runJavaScript(QStringLiteral("document.getElementById('other').click();"
                                                          "document.getElementById('go').click();"));
    EXPECT_TRUE(TestSupport::WaitFor([&] { return !received.isEmpty(); }, 10000));
    // A further 300 ms wait so that any late second command is still collected before the count is
    // checked.
    TestSupport::WaitFor([] { return false; }, 300);
    EXPECT_EQ(received, QList<CommandId>{2005});
    EXPECT_EQ(html->AppCommandOf(QStringLiteral("app:EXPORT")), CommandId(2005));
    // Only the app scheme counts: "app:" inside an https address gives command 0.
    EXPECT_EQ(html->AppCommandOf(QStringLiteral("https://app:export")), CommandId(0));
}

} // namespace
