// ctest-label: ziveraro;webengine
// The Results List: a page calling every host method, the shipped score
// list, and the extended report.
#include "model/course/templates.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/registry/registry.h"
#include "reporter/content_pane.h"
#include "reporter/core/result_table.h"
#include "reporter/main_frame.h"
#include "reporter/reporter_ids.h"
#include "reporter/the_app.h"
#include "reporter/the_doc.h"
#include "reporter/view_list.h"
#include "reporter/view_report.h"
#include "tests/framework/app/program_checks.h"
#include "tests/reporter/reporter_fixture.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace ProgramChecks;

namespace {

// Returns empty bytes when the file cannot be opened, so a missing file compares equal to an empty
// one.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Members are built in declaration order. The seeded registry exists before the installation
// registers its configuration in it, and both exist before the app reads them. Destruction runs
// the other way, so the app goes first.
class ReportView : public ::testing::Test
{
protected:
    // The templates folder is written under CTemplates' registry key and the language is seeded
    // before InitInstance, which reads both. The frame is then given a fixed size and shown.
    void start(const QString& templatesFolder)
    {
        ASSERT_TRUE(installation.ok());
        ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, CTemplates::RegistryKey, CTemplates::RegistryValue,
                                     Registry::Value::fromString(templatesFolder)),
                  Registry::Status::Ok);
        SeedLanguage(QStringLiteral("Ziveraro"), 1033);
        ASSERT_TRUE(app.InitInstance());
        frame = app.GetMainFrame();
        doc = app.GetTheDoc();
        frame->resize(900, 600);
        frame->show();
    }
    // frame is only set once start ran, so the check also covers a test whose start failed early.
    void TearDown() override
    {
        if (frame)
            frame->hide();
    }
    // Selects a tree item by kind and data. The search starts at G1's group item, or at index 0 if
    // G1 is not found, and takes the first match from there. FAIL only leaves this function, so
    // the caller goes on.
    void select(int kind, const void* data)
    {
        CTouchTreeModel& tree = *frame->GetContentPane()->GetTree();
        const int g1 = [&] {
            for (int i = 0; i < tree.GetItemCount(); ++i) {
                if (tree.GetItem(i)->m_kind == ContentItem::Group && tree.GetItem(i)->m_data == doc->FindGroup(QStringLiteral("G1")))
                    return i;
            }
            return 0;
        }();
        for (int i = g1; i < tree.GetItemCount(); ++i) {
            if (tree.GetItem(i)->m_kind == kind && tree.GetItem(i)->m_data == data) {
                tree.SetSelection(i);
                return;
            }
        }
        FAIL() << "no item";
    }
    // Shows the Results List and waits until the page's element has text.
    HtmlDocument showReport(const QString& readyId)
    {
        CViewReport* view = frame->GetReportView();
        EXPECT_TRUE(frame->ExecuteCommand(ID_VIEW_RESULTS_LIST));
        EXPECT_TRUE(view->WaitForDocumentComplete(20000));
        HtmlDocument page;
        TestSupport::WaitFor(
            [&] {
                page = view->WaitForSnapshot(CHtmlView::World::Main, 5000);
                const HtmlElement ready = page.isNull() ? HtmlElement() : page.elementById(readyId);
                return !ready.isNull() && !ready.innerText().trimmed().isEmpty();
            },
            20000);
        return page;
    }
    // "<missing>" tells a missing element apart from an element with empty text.
    static QString text(const HtmlDocument& page, const char16_t* id)
    {
        const HtmlElement element = page.isNull() ? HtmlElement() : page.elementById(QString::fromUtf16(id));
        return element.isNull() ? QStringLiteral("<missing>") : element.innerText();
    }

    SeededRegistry registry;
    ReporterInstallation installation;
    MessageBoxRecorder recorder;
    CTheApp app;
    CMainFrame* frame = nullptr;
    CTheDoc* doc = nullptr;
};

TEST_F(ReportView, EveryHostMethodAnswersThePage)
{
    // The test templates hold a page that calls each host method and writes each answer into an
    // element. The element "done" is the one waited for.
    start(TestSupport::dataPath(QStringLiteral("reporter/templates")));
    // anna's user file is read before anything runs, to prove afterwards that nothing was written
    // to it.
    const QByteArray annaBefore = fileBytes(installation.userFile(QStringLiteral("anna")));
    // The tree must list exams before E1 can be selected. Selecting E1 makes the first row, anna,
    // the current user.
    ASSERT_TRUE(frame->ExecuteCommand(ID_SHOW_EXAMS));
    select(ContentItem::Exam, doc->Exams().FindByName(QStringLiteral("E1")));
    ASSERT_EQ(doc->GetCurrentUser(), doc->Users().FindByLogin(QStringLiteral("anna")));
    const HtmlDocument page = showReport(QStringLiteral("done"));
    ASSERT_EQ(text(page, u"done"), QStringLiteral("done"));

    // The fixture gives anna visits to p1 to p3 and an E1 archive with question e1, which these
    // texts echo.
    EXPECT_TRUE(text(page, u"history").contains(QStringLiteral("ident=\"p3\""))) << text(page, u"history").toStdString();
    EXPECT_TRUE(text(page, u"results").contains(QStringLiteral("ident=\"e1\""))) << text(page, u"results").toStdString();
    EXPECT_EQ(text(page, u"resultsNamed"), QStringLiteral("[]"));
    EXPECT_EQ(text(page, u"configName"), installation.configPath());
    EXPECT_TRUE(text(page, u"config").contains(QStringLiteral("<Users>")));
    // The configuration's SQLite init string contains "secret-word", and it must not reach the
    // page.
    EXPECT_FALSE(text(page, u"config").contains(QStringLiteral("secret-word")));
    EXPECT_EQ(text(page, u"lang"), QStringLiteral("ENU"));
    EXPECT_EQ(text(page, u"write"), QStringLiteral("false"));
    // The fixture writes this text into anna's E1/Notes stream.
    EXPECT_EQ(text(page, u"read"), QStringLiteral("anna's notes"));
    EXPECT_EQ(text(page, u"title"), QStringLiteral("Exam One (Adams, Anna)"));
    EXPECT_EQ(text(page, u"UserName"), QStringLiteral("(Adams, Anna)"));
    const HtmlElement tree = page.elementById(QStringLiteral("resTree"));
    ASSERT_FALSE(tree.isNull());
    EXPECT_TRUE(tree.innerHtml().contains(QStringLiteral("Question e1"))) << tree.innerHtml().toStdString();
    // Nothing was written to the learner's file.
    EXPECT_EQ(fileBytes(installation.userFile(QStringLiteral("anna"))), annaBefore);
}

// Without a templates folder the Results List stays blank and says why,
// once, not at every row.
TEST_F(ReportView, AMissingScoreListIsReportedOnce)
{
    // A templates path inside the installation that does not exist.
    start(installation.folder() + QStringLiteral("/no-templates"));
    select(ContentItem::Course, doc->Courses().FindByName(QStringLiteral("C2")));
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_RESULTS_LIST));
    // Moving to the next row shows the list again. One recorded message proves it is reported
    // once, not per row.
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEXT_ROW));
    CViewReport* view = frame->GetReportView();
    EXPECT_TRUE(view->GetPagePath().isEmpty());
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].text,
              QStringLiteral("The Results List needs the page ScoreList.html of the templates folder, which is not "
                             "installed; the list stays empty."));
}

TEST_F(ReportView, ShippedScoreListAndTheExtendedReport)
{
    // The shipped templates from the source tree, two levels above the test data folder.
    start(QStringLiteral(TESSALY_TEST_DATA_DIR "/../../templates"));
    select(ContentItem::Course, doc->Courses().FindByName(QStringLiteral("C1")));
    // anna (the first row) visited three pages and has no score record.
    ASSERT_EQ(doc->GetCurrentUser(), doc->Users().FindByLogin(QStringLiteral("anna")));
    const HtmlDocument first = showReport(QStringLiteral("resTree"));
    EXPECT_EQ(text(first, u"title"), QStringLiteral("Course One (Adams, Anna)"));
    // The report page fills in the visited pages after resTree appears, so the test waits for
    // anna's p3.
    ASSERT_TRUE(TestSupport::WaitFor(
        [&] {
            const HtmlDocument now = frame->GetReportView()->WaitForSnapshot(CHtmlView::World::Main, 5000);
            return !now.isNull() && now.body().innerText().contains(QStringLiteral("p3"));
        },
        10000));
    // The screenshot is only taken when TESSALY_SCREENSHOT_DIR is set. The short wait lets the
    // page finish painting first.
    if (const QByteArray folder = qgetenv("TESSALY_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QTest::qWait(300);
        EXPECT_TRUE(frame->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/results_anna_c1.png")));
    }
    // The next row (ben, with a score record) from the Results List itself.
    ASSERT_TRUE(frame->ExecuteCommand(ID_NEXT_ROW));
    ASSERT_EQ(doc->GetCurrentUser(), doc->Users().FindByLogin(QStringLiteral("ben")));
    const HtmlDocument page = showReport(QStringLiteral("resTree"));
    EXPECT_EQ(text(page, u"title"), QStringLiteral("Course One (Brown, Ben)"));
    EXPECT_TRUE(text(page, u"resTree").contains(QStringLiteral("Question q1")));
    // The columns are named, not left as empty heading cells.
    for (const char16_t* column : {u"Attempts", u"Max. points", u"Points"})
        EXPECT_TRUE(text(page, u"resTree").contains(QString::fromUtf16(column))) << text(page, u"resTree").toStdString();
    // The History section appears later than resTree. Only the last visited page, p4 from ben's
    // history, is asserted afterwards.
    TestSupport::WaitFor([&] {
        const HtmlDocument now = frame->GetReportView()->WaitForSnapshot(CHtmlView::World::Main, 5000);
        return !now.isNull() && now.body().innerHtml().contains(QStringLiteral("History"));
    }, 10000);
    const HtmlDocument later = frame->GetReportView()->WaitForSnapshot(CHtmlView::World::Main, 5000);
    ASSERT_FALSE(later.isNull());
    EXPECT_TRUE(later.body().innerText().contains(QStringLiteral("p4"))) << later.body().innerText().toStdString();

    // C1 has a report page of its own: Extended Report is enabled and shows it.
    CViewReport* view = frame->GetReportView();
    // C1 has a Report.html of its own, so the command is enabled and shows the score list until it
    // is switched on.
    EXPECT_TRUE(view->HasContentPage());
    EXPECT_TRUE(frame->QueryCommandState(ID_EXTENDED_REPORT).enabled());
    EXPECT_TRUE(view->GetPagePath().endsWith(QStringLiteral("ScoreList.html")));
    ASSERT_TRUE(frame->ExecuteCommand(ID_EXTENDED_REPORT));
    EXPECT_TRUE(view->IsExtended());
    EXPECT_TRUE(view->GetPagePath().endsWith(QStringLiteral("courses/C1/Report.html"))) << view->GetPagePath().toStdString();
    EXPECT_TRUE(frame->QueryCommandState(ID_EXTENDED_REPORT).checked());

    // C2 has none: the score list again, and Extended Report is disabled.
    select(ContentItem::Course, doc->Courses().FindByName(QStringLiteral("C2")));
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_RESULTS_LIST));
    EXPECT_FALSE(view->HasContentPage());
    EXPECT_TRUE(view->GetPagePath().endsWith(QStringLiteral("ScoreList.html")));
    EXPECT_FALSE(frame->QueryCommandState(ID_EXTENDED_REPORT).enabled());

    // Export of the score sheet: the header line, then the sheet.
    select(ContentItem::Course, doc->Courses().FindByName(QStringLiteral("C1")));
    // Reselecting C1 starts at the first row, anna. Moving one row on makes ben current, as the
    // header line shows.
    frame->GetSummaryList()->MoveRow(true);
    const QString exported = view->ExportText(QStringLiteral("\t"));
    EXPECT_TRUE(exported.startsWith(QStringLiteral("Course One (Brown, Ben)\tAttempts\tMax. points\tPoints\r\n")))
        << exported.toStdString();
    // ben's C1 archive holds 1 and 2 for q1. The line is tab-separated and ends in CRLF, like the
    // header line.
    EXPECT_TRUE(exported.contains(QStringLiteral("Question q1\t2\t1\t1\r\n"))) << exported.toStdString();
}

} // namespace
