// ctest-label: designview;webengine
// The page views in the Editor's frame: a course item chosen in the course
// view becomes the page once the changes of the page before are saved or
// dropped; Cancel keeps the page and the course view's selection.
#include "editor/main_frame.h"
#include "editor/page_views_setup.h"
#include "editor/the_doc.h"
#include "editor/view_design.h"
#include "editor/view_tab_html.h"
#include "editor/view_tree_content.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineScript>

#include <gtest/gtest.h>

namespace {

// QFile::copy makes no folders, so pages/ is created first for the course's page files.
void copyCourse(const QString& from, const QString& to)
{
    QDir().mkpath(to + QStringLiteral("/pages"));
    for (const QString& file : TestSupport::filesBelow(from))
        ASSERT_TRUE(QFile::copy(from + u'/' + file, to + u'/' + file)) << file.toStdString();
}

TEST(PageViewsSetupTest, ACourseItemBecomesThePageAfterTheSaveQuestion)
{
    QTemporaryDir dir;
    const QString course = dir.filePath(QStringLiteral("course"));
    copyCourse(TestSupport::dataPath(QStringLiteral("editor/course")), course);
    MessageBoxRecorder recorder;
    CTheDoc document;
    CMainFrame frame(&document);
    // The page views are built and added to the frame before the course is opened, so opening it
    // can show a page in them.
    CViewTabHtml* pages = CreatePageViews(&frame, &document, QString());
    frame.AddView(pages);
    frame.resize(1000, 700);
    frame.show();
    ASSERT_TRUE(document.OnOpenDocument(course + QStringLiteral("/imsmanifest.xml")));
    frame.ActivateDesignPage();
    CViewDesign& design = *pages->GetDesignView();
    const QString intro = QDir::cleanPath(course + QStringLiteral("/pages/intro.html"));
    // Loading is asynchronous, so the test waits until intro.html is the shown path and the design
    // history holds its body before editing.
    ASSERT_TRUE(waitUntil([&] { return pages->GetPagePath() == intro && !design.History().Current().body.isEmpty(); }));
    EXPECT_EQ(document.GetCurrentPage(), intro);

    // An edit applied through the view's scope leaves the page modified, so choosing another item
    // must bring up the save question.
    ASSERT_EQ(design.Scope().RunCommand(QStringLiteral("Edit"), [](HtmlDocument& d) {
        d.elementsByTag(QStringLiteral("p")).first().setInnerText(QStringLiteral("changed"));
    }), UnitOutcome::Applied);
    CViewTreeContent* tree = frame.GetCourseView();
    QTreeWidgetItem* first = tree->GetSelectedItem();
    ASSERT_TRUE(first);
    QTreeWidgetItem* ohm = tree->topLevelItem(1);
    ASSERT_TRUE(ohm);

    // IDCANCEL answers that question: the page stays, the tree's selection returns to the first
    // item, and the edit remains unsaved.
    recorder.QueueAnswer(IDCANCEL);
    tree->setCurrentItem(ohm);
    EXPECT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(pages->GetPagePath(), intro);
    EXPECT_EQ(tree->GetSelectedItem(), first) << "Cancel keeps the selection";
    EXPECT_TRUE(pages->IsPageModified());

    // IDYES saves the edit to intro.html before ohm.html is shown, so the file on disk then holds
    // "changed".
    recorder.QueueAnswer(IDYES);
    tree->setCurrentItem(ohm);
    EXPECT_EQ(pages->GetPagePath(), QDir::cleanPath(course + QStringLiteral("/pages/ohm.html")));
    EXPECT_FALSE(pages->IsPageModified());
    EXPECT_EQ(HtmlDocument::load(intro).elementsByTag(QStringLiteral("p")).first().innerText(), QStringLiteral("changed"));
}

} // namespace
