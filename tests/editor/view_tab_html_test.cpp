// ctest-label: designview;webengine
// The tabbed page view in the engine: the page moves between the tabs from
// the tab really left whatever changed the tab, saving writes what the
// active tab holds, write protection is asked about, a held design page
// refuses calls from outside, and the course's folders serve the page's
// style sheets.
#include "editor/design/page_file_access.h"
#include "editor/editor_ids.h"
#include "editor/view_design.h"
#include "editor/view_preview.h"
#include "editor/view_source.h"
#include "editor/view_tab_html.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/webview/page_roots.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWebEngineScript>

#include <gtest/gtest.h>

namespace {

const char kPage[] = "<html><head><title>T</title><link rel=\"stylesheet\" href=\"../css/x.css\"></head>"
                     "<body><p id=\"a\">one</p></body></html>";

class ViewTabHtmlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary folder must exist before any page file is written into it; a failed
        // assertion ends SetUp and skips the test.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("course/pages/page.html")), kPage));
        ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("course/css/x.css")), "p { color: rgb(255, 0, 0); }"));
        // Create builds the view's tabs before ShowEditTabs and OpenPage. The files are written
        // first, so the page and its style sheet exist when the page loads.
        ASSERT_TRUE(view.Create());
        view.resize(800, 600);
        view.show();
        // The course folder is added before OpenPage, so the page's style sheet can be served when
        // the page first loads. The style-sheet test depends on this.
        PageRoots::instance().addFolder(path(QStringLiteral("course")));
        view.ShowEditTabs();
        view.OpenPage(page(), page());
        // Both waits must pass before any test runs. Design mode on means the design tab took the
        // page for editing. A non-empty body in the current history entry means its first state is
        // recorded.
        ASSERT_TRUE(waitUntil([&] { return design("document.designMode").toString() == u"on"; }));
        ASSERT_TRUE(waitUntil([&] { return !view.GetDesignView()->History().Current().body.isEmpty(); }));
    }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    QString page() const { return path(QStringLiteral("course/pages/page.html")); }
    QVariant design(const char* script)
    {
        // ApplicationWorld keeps the script apart from the page's own scripts but works on the
        // same document, so reads and execCommand calls see and change the edited DOM.
        return runScript(*view.GetDesignView(), QString::fromUtf8(script), QWebEngineScript::ApplicationWorld);
    }
    // The person edits the HTML tab's text.
    void editSource(const QString& from, const QString& to)
    {
        // replace changes every occurrence in the copy. SetHtml leaves the source view unmodified,
        // so the flag is set afterwards to look like a typed edit.
        QString text = view.GetSourceView()->GetHtml().replace(from, to);
        view.GetSourceView()->SetHtml(text);
        view.GetSourceView()->SetModified(true);
    }
    // index is the zero-based tab position, and callers pass the tab id minus one. Press and
    // release go straight to the tab control at the tab's centre, so no window-system input is
    // needed.
    void pressTab(int index)
    {
        QRect rect;
        ASSERT_TRUE(view.GetTabControl().GetTabRect(index, rect));
        const QPointF at = rect.center();
        QMouseEvent press(QEvent::MouseButtonPress, at, view.GetTabControl().mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view.GetTabControl(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view.GetTabControl().mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view.GetTabControl(), &release);
    }
    void keyStep(bool forward)
    {
        // Ctrl+PageDown steps one tab forward and Ctrl+PageUp one back. A single step is enough
        // because the tests only move between tabs 1 and 2.
        QKeyEvent key(QEvent::KeyPress, forward ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::ControlModifier);
        QCoreApplication::sendEvent(&view.GetTabControl(), &key);
    }
    QByteArray fileBytes(const QString& file)
    {
        QFile f(file);
        // A missing or unreadable file gives an empty array, so the test's comparison fails
        // instead of the helper.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order, so the view goes first and the temporary folder with
    // the page files outlives it.
    QTemporaryDir dir;
    MessageBoxRecorder recorder;
    CViewTabHtml view;
};

// The same moves whether the tab changed by a press, a key or the program.
TEST_F(ViewTabHtmlTest, ThePageMovesFromTheTabReallyLeft)
{
    // Each change takes a target tab id. The first presses the tab at position id minus one. The
    // second takes one key step, with its direction found by comparing with the active id. The
    // third is the program call.
    const std::function<void(int)> changes[] = {
        [&](int tabId) { pressTab(tabId - 1); },
        [&](int tabId) { keyStep(tabId > view.GetActiveTabId()); },
        [&](int tabId) { view.ActivateTabById(tabId, true); },
    };
    int round = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(round);
        // Each round writes a different word, edit0 to edit2, so no round can pass on text left by
        // an earlier one.
        const QString word = QStringLiteral("edit%1").arg(round++);
        // Tab 2 holds the HTML text. On entering it, the source view must hold the design page,
        // including the paragraph's id.
        change(2);
        ASSERT_EQ(view.GetActiveTabId(), 2);
        EXPECT_TRUE(view.GetSourceView()->GetHtml().contains(QStringLiteral("id=\"a\""))) << "Design gave its page";
        editSource(QStringLiteral("</p>"), word + QStringLiteral("</p>"));
        change(1);
        ASSERT_EQ(view.GetActiveTabId(), 1);
        // Both waits are needed. The word shows the edited text reached the design tab, and design
        // mode on again shows the reloaded page is editable.
        ASSERT_TRUE(waitUntil([&] { return design("document.getElementById('a').textContent").toString().contains(word); }));
        ASSERT_TRUE(waitUntil([&] { return design("document.designMode").toString() == u"on"; }));
        EXPECT_TRUE(view.GetDesignView()->IsModified());
        EXPECT_TRUE(view.IsPageModified());
    }
    // A second report of the active tab moves nothing.
    view.GetSourceView()->SetModified(true);
    // Tab 1 is already active and the source view is marked modified. The repeated report must
    // neither switch tabs nor carry the text over.
    view.OnTabActivated(1);
    EXPECT_EQ(view.GetActiveTabId(), 1);
}

TEST_F(ViewTabHtmlTest, SavingAfterAnHtmlEditShowsTheFileOnReopening)
{
    view.ActivateTabById(2, true);
    editSource(QStringLiteral("one"), QStringLiteral("saved"));
    view.ActivateTabById(1, true);
    ASSERT_TRUE(waitUntil([&] { return design("document.getElementById('a').textContent").toString().trimmed() == u"saved"; }));
    ASSERT_TRUE(waitUntil([&] { return design("document.designMode").toString() == u"on"; }));
    // Design is the active tab here, so the save writes the design page that took the edited text.
    ASSERT_TRUE(view.SavePage());
    EXPECT_FALSE(view.IsPageModified());
    EXPECT_TRUE(fileBytes(page()).contains("saved"));

    // Another page and back: the file on disk, no text of before.
    ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("course/pages/other.html")), "<p id=\"a\">other</p>"));
    // Opening another page and then rewriting page.html on disk checks that reopening reads the
    // file, not text kept from the earlier edit.
    view.OpenPage(path(QStringLiteral("course/pages/other.html")), path(QStringLiteral("course/pages/other.html")));
    ASSERT_TRUE(TestSupport::writeFile(page(), QByteArray(kPage).replace("one", "on disk")));
    view.OpenPage(page(), page());
    ASSERT_TRUE(waitUntil([&] { return design("document.getElementById('a').textContent").toString() == u"on disk"; }));
}

TEST_F(ViewTabHtmlTest, TheCoursesStyleSheetsStyleDesignAndPreview)
{
    const auto colour = [](CHtmlView& v) {
        return runScript(v, QStringLiteral("getComputedStyle(document.getElementById('a')).color"),
                         QWebEngineScript::ApplicationWorld)
            .toString();
    };
    // The red colour comes only from x.css, so the computed colour shows the sheet was loaded. The
    // preview is read only after its document completes, within 15 seconds.
    EXPECT_TRUE(waitUntil([&] { return colour(*view.GetDesignView()) == u"rgb(255, 0, 0)"; }));
    ASSERT_TRUE(view.GetPreviewView()->WaitForDocumentComplete(15000));
    EXPECT_TRUE(waitUntil([&] { return colour(*view.GetPreviewView()) == u"rgb(255, 0, 0)"; }));
}

// File access whose removal of write protection always reports failure.
class FailingRemoval : public IPageFileAccess
{
public:
    bool RemoveWriteProtection(const QString&) override { return false; }
};

TEST_F(ViewTabHtmlTest, AWriteProtectedPageIsAskedAbout)
{
    // Selecting the paragraph's contents and inserting 'x' makes the design page modified. The
    // trailing 1 gives the script a plain result.
    design("var p = document.getElementById('a'); var r = document.createRange(); r.selectNodeContents(p);"
           "getSelection().removeAllRanges(); getSelection().addRange(r); document.execCommand('insertText', false, 'x'); 1");
    // Only the read bits remain, so the save meets a write-protected file.
    ASSERT_TRUE(QFile::setPermissions(page(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray before = fileBytes(page());

    // The answer No refuses the save. The page stays modified and the file's bytes are unchanged.
    recorder.QueueAnswer(IDNO);
    EXPECT_FALSE(view.SavePage());
    EXPECT_TRUE(view.IsPageModified());
    EXPECT_EQ(fileBytes(page()), before);

    FailingRemoval failing;
    view.SetFileAccess(&failing);
    recorder.QueueAnswer(IDYES);
    // With Yes but a failing removal, the save fails, the page path is emptied and the last
    // message names the failure.
    EXPECT_FALSE(view.SavePage());
    EXPECT_TRUE(view.GetPagePath().isEmpty()) << "the next save asks for a name";
    EXPECT_TRUE(recorder.messages().last().text.contains(QStringLiteral("Write protection could not be removed")));

    // The page is reopened because the failed save left no path. A Yes is then expected to remove
    // the protection and write 'y'.
    view.SetFileAccess(nullptr);
    view.OpenPage(page(), page());
    ASSERT_TRUE(waitUntil([&] { return design("document.designMode").toString() == u"on"; }));
    design("document.getElementById('a').focus(); document.execCommand('selectAll'); document.execCommand('insertText', false, 'y'); 1");
    recorder.QueueAnswer(IDYES);
    EXPECT_TRUE(view.SavePage());
    EXPECT_TRUE(fileBytes(page()).contains(">y<"));
}

TEST_F(ViewTabHtmlTest, AHeldDesignPageRefusesCallsFromOutside)
{
    // While the scope is held between Begin and End, saving, asking to save and opening another
    // file all refuse without a message. The path stays on page.html.
    IEditingScope& scope = view.GetDesignView()->Scope();
    ASSERT_TRUE(scope.Begin());
    scope.Unit(QStringLiteral("Edit"), [](HtmlDocument& d) { d.elementById(QStringLiteral("a")).setInnerText(QStringLiteral("held")); });
    EXPECT_FALSE(view.SaveModified(true)) << "the course view keeps its selection";
    EXPECT_FALSE(view.SavePage());
    view.OpenPage(path(QStringLiteral("course/css/x.css")), path(QStringLiteral("course/css/x.css")));
    EXPECT_EQ(view.GetPagePath(), page());
    EXPECT_TRUE(recorder.messages().isEmpty());
    scope.End();
    // After End, the save question is asked again. No leaves the file unsaved and the page no
    // longer modified.
    recorder.QueueAnswer(IDNO);
    EXPECT_TRUE(view.SaveModified(true));
    EXPECT_FALSE(view.IsPageModified());
}

TEST_F(ViewTabHtmlTest, ThePageTitleReachesOnlyTheDesignTab)
{
    // Tab 3 is the preview. A title set there must not reach the design document, which keeps "T"
    // until the title is set with the design tab active.
    view.ActivateTabById(3, true);
    view.SetPageTitle(QStringLiteral("Preview title"));
    view.ActivateTabById(1, true);
    EXPECT_EQ(design("document.title").toString(), QStringLiteral("T"));
    view.SetPageTitle(QStringLiteral("New"));
    EXPECT_EQ(design("document.title").toString(), QStringLiteral("New"));
}

} // namespace
