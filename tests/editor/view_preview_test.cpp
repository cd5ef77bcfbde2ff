// ctest-label: pagepreview;webengine
// The preview and the start page in the engine: a question page renders its
// question and evaluates answers through the preview's host methods, with a
// database of the course only; page scripts run in the preview and not in
// the design view; the start page lists the recent projects and its
// commands run after the script call has returned.
#include "editor/view_design.h"
#include "editor/view_preview.h"
#include "editor/view_start_page.h"
#include "editor/wizards/wizard_ids.h"
#include "model/formatter/formatter_globals.h"
#include "model/formatter/qa/formatter_qa.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the real web engine views through two fixtures: one builds a temporary course folder
// holding a question database and loads the formatter before each page goes into the preview, the
// other points the start page at the shared templates and feeds it a recent-project list and a
// command sink that it records. Tests load a page, then poll with waitUntil because page scripts
// and host calls finish asynchronously, and read results back by running JavaScript in the view.
// The question id serves both as the element id on the page and, prefixed with QA, as the id given
// to the evaluation calls.
const QString kQuestion = u"QA8B1E0D9C7A6F45E3B2C1D0E9F8A7B6C5"_s;

// Resolves a folder two levels above the test data path; the formatter's format file and the start
// page are both read from it.
QString templatesFolder()
{
    return QDir::cleanPath(TestSupport::dataPath() + u"/../../templates"_s);
}

// A course folder with its database beside "pages/", and a database outside
// the course; the question page takes its database from the course's file.
class ViewPreviewTest : public EngineViewTest<CViewPreview>
{
protected:
    void SetUp() override
    {
        EngineViewTest::SetUp();
        // Resetting the formatter globals here and again in TearDown keeps one test's loaded
        // format from carrying into the next.
        CFormatterGlobals::Instance().Reset();
        ASSERT_TRUE(formatter.LoadFormatFile(templatesFolder()));
        course = path(u"course/"_s);
        ASSERT_TRUE(QDir().mkpath(course + u"pages"_s));
        const QString database = TestSupport::dataPath(u"duzedorivu/preview-choice.qadb"_s);
        // One database is copied twice: into the course under a name with an apostrophe and a
        // space, which the EvalQA2 call must escape, and beside the course, where it must be
        // refused although its contents are valid.
        ASSERT_TRUE(QFile::copy(database, course + u"O'Neil quiz.qadb"_s));
        ASSERT_TRUE(QFile::copy(database, path(u"outside.qadb"_s)));
        view.SetFormatter(&formatter);
        // The course is given as two lambdas that capture this and read the course member when
        // called, returning the folder and the database path inside it.
        view.SetCourse({[this] { return course; }, [this] { return course + u"O'Neil quiz.qadb"_s; }});
    }
    void TearDown() override { CFormatterGlobals::Instance().Reset(); }

    // Pages go under pages/, so a "../" path in the page reaches the course folder where the
    // database was copied.
    QString writePage(const QString& name, const QString& body)
    {
        const QString file = course + u"pages/"_s + name;
        EXPECT_TRUE(TestSupport::writeFile(
            file, (u"<html><head><meta charset=\"utf-8\"><title>Q</title></head><body>"_s + body + u"</body></html>"_s)
                      .toUtf8()));
        return file;
    }
    QString pageText() { return runScript(view, u"document.body.innerText"_s).toString(); }
    void answer(int index)
    {
        // Clicks the radio button at a zero-based index; the trailing true gives the script a
        // plain result to return.
        runScript(view, u"document.querySelectorAll('form input[type=radio]')[%1].click(); true"_s.arg(index));
    }

    CFormatterQA formatter;
    QString course;
};

TEST_F(ViewPreviewTest, QuestionPageRendersItsQuestionAndEvaluatesAnswers)
{
    // The page's island names the course's database; its script asks for the question.
    const QString page = writePage(
        u"quiz.html"_s, u"<xml id=\"xmlQA\" src=\"../O'Neil quiz.qadb\"></xml><div id=\"%1\"></div>"
                        "<p id=\"created\"></p><p><input type=\"text\" id=\"note\" value=\"my note\"></p><script>document.getElementById('created').textContent = "
                        "String(window.external.CreateQA('%1'));</script>"_s.arg(kQuestion));
    ASSERT_TRUE(load(page));
    ASSERT_TRUE(waitUntil([&] { return pageText().contains(u"Which city is the capital of France?"_s); }))
        << pageText().toStdString();
    EXPECT_EQ(runScript(view, u"document.getElementById('created').textContent"_s).toString(), u"true"_s);

    // Each case selects an answer and then evaluates it one way: result is what the call returns
    // and feedback is text that must appear on the page afterwards.
    struct Case
    {
        const char* how;
        int answer;
        QString call;
        bool result;
        QString feedback;
    } cases[] = {
        {"the page's button, right", 1, u"document.querySelector('button.QAbutton').click(); true"_s, true,
         u"Correct!"_s},
        {"EvalQA, wrong", 0, u"window.external.EvalQA('QA%1')"_s.arg(kQuestion), true, u"Sorry, but this is wrong."_s},
        {"EvalQA2 with the course's database, right", 1,
         u"window.external.EvalQA2('QA%1', '..\\\\O\\'Neil quiz.qadb')"_s.arg(kQuestion), true, u"Correct!"_s},
    };
    for (const Case& c : cases) {
        answer(c.answer);
        EXPECT_EQ(runScript(view, c.call).toBool(), c.result) << c.how;
        EXPECT_TRUE(waitUntil([&] { return pageText().contains(c.feedback); })) << c.how << "\n"
                                                                                 << pageText().toStdString();
    }

    // Databases the course does not hold are not read: the feedback stays.
    answer(0);
    // Three forms outside the course: a relative path climbing out of it, the absolute path of the
    // outside copy, and a file URL; each must return false.
    for (const QString& outside : {u"../../outside.qadb"_s, path(u"outside.qadb"_s), u"file:///etc/passwd"_s}) {
        EXPECT_FALSE(runScript(view, u"window.external.EvalQA2('QA%1', %2)"_s.arg(kQuestion, u"'"_s + outside + u"'"_s))
                         .toBool())
            << outside.toStdString();
    }
    // Answer 0 is the wrong one, so this feedback appearing would show that one of the refused
    // calls had evaluated the answer.
    EXPECT_FALSE(pageText().contains(u"Sorry, but this is wrong."_s));
    // An unknown question id also returns false rather than evaluating anything.
    EXPECT_FALSE(runScript(view, u"window.external.EvalQA('NOSUCH')"_s).toBool());

    EXPECT_TRUE(runScript(view, u"window.external.IsTessalyStandAlone() && window.external.ScoInit()"
                                u" && window.external.ScoFinish()"_s)
                    .toBool());
    // Only that some language id comes back is checked, not its value.
    EXPECT_FALSE(runScript(view, u"window.external.GetLangId()"_s).toString().isEmpty());
    // Printing preparation turns the text field into the text it shows.
    runScript(view, u"window.external.ScoPreparePrint(); true"_s);
    // The input element is polled until it is gone; its value must then remain in the page text.
    EXPECT_TRUE(waitUntil([&] { return runScript(view, u"document.getElementById('note') === null"_s).toBool(); }));
    EXPECT_TRUE(pageText().contains(u"my note"_s));
}

TEST_F(ViewPreviewTest, PageScriptsRunInThePreviewAndNotInDesign)
{
    const QString page = writePage(u"script.html"_s, u"<p id=\"b\">two</p>"
                                                     "<script>document.getElementById('b').textContent = "
                                                     "'script ran';</script>"_s);
    ASSERT_TRUE(load(page));
    EXPECT_EQ(runScript(view, u"document.getElementById('b').textContent"_s).toString(), u"script ran"_s);

    // The same file is opened in a separately created design view, not the preview fixture's view.
    CViewDesign design;
    design.resize(400, 300);
    design.show();
    design.NavigateTo(page);
    ASSERT_TRUE(design.WaitForDocumentComplete(15000));
    // Queries run in ApplicationWorld, apart from the page's own scripts; waiting for designMode
    // to be on makes sure the design view has finished its setup before the text is checked.
    ASSERT_TRUE(waitUntil([&] {
        return runScript(design, u"document.designMode"_s, QWebEngineScript::ApplicationWorld).toString() == u"on";
    }));
    EXPECT_EQ(runScript(design, u"document.getElementById('b').textContent"_s, QWebEngineScript::ApplicationWorld)
                  .toString(),
              u"two"_s);
}

class ViewStartPageTest : public EngineViewTest<CViewStartPage>
{
protected:
    void SetUp() override
    {
        EngineViewTest::SetUp();
        view.SetStartPage(templatesFolder() + u"/Start.html"_s);
        view.SetRecentProjectsSource([this] { return recent; });
        // The sink records each command and whether the view was still inside a script's external
        // call when it arrived; the test expects false every time.
        view.SetCommandSink([this](CommandId id) {
            commands << id;
            duringCall << view.inExternalCall();
        });
    }
    QStringList listed()
    {
        return runScript(view, u"Array.from(document.querySelectorAll('#recent a')).map(a => a.textContent)"_s)
            .toStringList();
    }
    // Reloading makes the page ask the recent-projects source again, so changes to recent show up.
    bool show()
    {
        view.Reload();
        return view.WaitForDocumentComplete(15000);
    }

    // Three entries make indexes 0 to 2 valid, so OpenRecent(3) is one past the end.
    QStringList recent{u"A"_s, u"B"_s, u"C"_s};
    QList<CommandId> commands;
    QList<bool> duringCall;
};

TEST_F(ViewStartPageTest, ListsTheRecentProjectsAndOpensOneAfterTheCall)
{
    ASSERT_TRUE(show());
    ASSERT_TRUE(waitUntil([&] { return listed() == recent; })) << listed().join(u';').toStdString();

    // A click on the first project: the command comes once the call has returned.
    runScript(view, u"document.querySelector('#recent a').click(); true"_s);
    ASSERT_TRUE(waitUntil([&] { return !commands.isEmpty(); }));
    // The first listed project maps to ID_FILE_MRU_FILE1.
    EXPECT_EQ(commands, QList<CommandId>{ID_FILE_MRU_FILE1});
    EXPECT_EQ(duringCall, QList<bool>{false});

    // Indexes outside the list, and a text, post nothing; the wizards are posted.
    commands.clear();
    // The four OpenRecent calls use indexes outside the list or a string, so only the two wizard
    // commands may be posted.
    for (const QString& call : {u"window.external.OpenRecent(-1)"_s, u"window.external.OpenRecent(3)"_s,
                                u"window.external.OpenRecent(32767)"_s, u"window.external.OpenRecent('x')"_s,
                                u"window.external.CreateCourse()"_s, u"window.external.EditCourse()"_s})
        runScript(view, call + u"; true"_s);
    // The test waits for exactly two commands; any of the invalid calls posting one would break
    // the equality below.
    ASSERT_TRUE(waitUntil([&] { return commands.size() == 2; }));
    EXPECT_EQ(commands, (QList<CommandId>{ID_CREATE_COURSE, ID_EDIT_COURSE}));

    // Shown again, the page lists the projects as they are now.
    recent = {u"D"_s};
    ASSERT_TRUE(show());
    EXPECT_TRUE(waitUntil([&] { return listed() == recent; })) << listed().join(u';').toStdString();
    recent.clear();
    ASSERT_TRUE(show());
    // With no recent projects, the element with id none must be visible in place of the list.
    EXPECT_TRUE(waitUntil([&] {
        return listed().isEmpty() && runScript(view, u"getComputedStyle(document.getElementById('none')).display"_s)
                                             .toString() != u"none";
    }));
}

TEST_F(ViewStartPageTest, AMissingStartPageShowsABlankPage)
{
    // path() points into the test's own folder, where no Start.html is written, so loading falls
    // back to about:blank.
    view.SetStartPage(path(u"Start.html"_s));
    ASSERT_TRUE(show());
    EXPECT_EQ(view.GetLocationURL(), u"about:blank"_s);
}

} // namespace
