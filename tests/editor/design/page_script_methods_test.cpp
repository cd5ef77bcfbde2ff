// ctest-label: pagepreview
// What page scripts may ask of the Editor, without a window: the start
// page's recent projects and the commands it may post, and the databases a
// preview page may name for its answers.
#include "editor/design/page_script_methods.h"
#include "editor/wizards/wizard_ids.h"
#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Declared inside Qt's namespace macros so that GoogleTest, which finds PrintTo by
// argument-dependent lookup, prints a failing QString as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Searches the table in order, so with duplicate names the first entry wins. An unknown name
// throws std::logic_error, so a misspelt method name fails the test loudly.
const ExternalMethod& method(const QList<ExternalMethod>& table, const QString& name)
{
    for (const ExternalMethod& m : table) {
        if (m.name == name)
            return m;
    }
    throw std::logic_error("no such method");
}

// Packs the arguments and page into an ExternalCall and hands it to the named handler. When a test
// omits the page, the call carries a default-constructed HtmlDocument, and the EvalQA tests expect
// that to make the handler throw std::invalid_argument.
QVariant invoke(const QList<ExternalMethod>& table, const QString& name, QList<QVariant> arguments = {},
                HtmlDocument page = HtmlDocument())
{
    ExternalCall call;
    call.arguments = std::move(arguments);
    call.page = std::move(page);
    return method(table, name).handler(call);
}

// Both callbacks capture this. recent is read at call time, so a test may change it after the
// table is built, and every posted command is appended to posted. Copying or moving the fixture
// would leave the callbacks pointing at the original object.
struct StartPageFixture
{
    QStringList recent;
    QList<CommandId> posted;
    QList<ExternalMethod> table = StartPageMethods({[this] { return recent; }, [this](CommandId id) { posted << id; }});
};

// Runs an empty, a one-entry and a three-entry list. The empty list gives an empty string, and
// reading the list never posts a command.
TEST(StartPageMethods, RecentProjectsJoinedInListOrder)
{
    StartPageFixture start;
    for (const QStringList& titles : {QStringList(), QStringList{QStringLiteral("A")},
                                      QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}}) {
        start.recent = titles;
        EXPECT_EQ(invoke(start.table, QStringLiteral("GetRecentProjects")).toString(), titles.join(u';'));
    }
    // A literal expectation is needed because the loop compares the handler only against
    // QStringList::join, and so would pass with any separator that join happened to use.
    start.recent = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    EXPECT_EQ(invoke(start.table, QStringLiteral("GetRecentProjects")).toString(), QStringLiteral("A;B;C"));
    EXPECT_TRUE(start.posted.isEmpty());
}

// Indices are truncated toward zero, not rounded down: 2.9 posts offset 2 and -0.5 posts offset 0.
// By contrast -1, 3 (one past the three entries), 32767, 1e300, NaN and infinity post nothing.
TEST(StartPageMethods, OpenRecentPostsOnlyCommandsOfTheRecentList)
{
    struct Case
    {
        // A double, because the index reaches the handler as a script number, which may be
        // fractional, huge or not finite.
        double index;
        int expected; // offset from the first recent-file command, -1: nothing
    };
    const Case cases[] = {{0, 0},  {2, 2},     {2.9, 2},     {-1, -1},      {3, -1},
                          {-0.5, 0}, {32767, -1}, {1e300, -1}, {qQNaN(), -1}, {qInf(), -1}};
    StartPageFixture start;
    start.recent = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (const Case& c : cases) {
        // Cleared for each case so that each expectation sees only that case's post.
        start.posted.clear();
        // {c.index} wraps the double in a QVariant as the call's single argument.
        invoke(start.table, QStringLiteral("OpenRecent"), {c.index});
        if (c.expected < 0)
            EXPECT_TRUE(start.posted.isEmpty()) << c.index;
        else
            EXPECT_EQ(start.posted, QList<CommandId>{ID_FILE_MRU_FILE1 + CommandId(c.expected)}) << c.index;
    }
    // With no recent project no index opens anything.
    start.recent.clear();
    // Cleared so that only the call with an empty list is checked.
    start.posted.clear();
    invoke(start.table, QStringLiteral("OpenRecent"), {0.0});
    EXPECT_TRUE(start.posted.isEmpty());

    // The argument must be a number: the host fails a call with text.
    EXPECT_EQ(method(start.table, QStringLiteral("OpenRecent")).arguments, QList<ExternalArg>{ExternalArg::Number});
}

// Each wizard method posts its own command, in the order the methods were called, and neither one
// reads the recent list.
TEST(StartPageMethods, CourseWizardsArePosted)
{
    StartPageFixture start;
    invoke(start.table, QStringLiteral("EditCourse"));
    invoke(start.table, QStringLiteral("CreateCourse"));
    EXPECT_EQ(start.posted, (QList<CommandId>{ID_EDIT_COURSE, ID_CREATE_COURSE}));
}

// Keeps every reported text in order, so a test can read what the methods told the user.
class Recorder final : public IErrorReporter
{
public:
    void Report(const QString& text) override { texts << text; }
    QStringList texts;
};

// A course folder with a page in "pages/", databases inside the course and
// outside it, and a link inside ("pages/away") that leads out.
class CoursePageTest : public testing::Test
{
protected:
    // Builds root/course/pages/page.html, five copies of one test database and the pages/away
    // link. Because every copy is the same file, in the path cases only a file's location, not its
    // contents, decides the result.
    void SetUp() override
    {
        // Installed first and removed in TearDown. messages is destroyed with the fixture, so it
        // must not stay the reporter for later tests.
        SetUserMessageReporter(&messages);
        ASSERT_TRUE(root.isValid());
        course = root.filePath(QStringLiteral("course"));
        ASSERT_TRUE(QDir().mkpath(course + QStringLiteral("/pages")));
        // outside/deeper must exist before the link to it is made.
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("outside/deeper"))));
        const QString database = TestSupport::dataPath(QStringLiteral("questions/all_types.qadb"));
        // One file name has an apostrophe and a space, to check that such a path is passed through
        // unaltered.
        for (const QString& copy : {course + QStringLiteral("/quiz.qadb"), course + QStringLiteral("/O'Neil quiz.qadb"),
                                    course + QStringLiteral("/pages/local.qadb"),
                                    root.filePath(QStringLiteral("outside/x.qadb")),
                                    root.filePath(QStringLiteral("outside/deeper/x.qadb"))})
            ASSERT_TRUE(QFile::copy(database, copy)) << copy.toStdString();
        // pages/away names a folder under course by its text but resolves to outside/deeper, so
        // only a check on the resolved path can refuse it.
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("outside/deeper")), course + QStringLiteral("/pages/away")));
        pagePath = course + QStringLiteral("/pages/page.html");
        // The radio group QSINGLE has its second button checked, and the feedback div HQSINGLE
        // starts with class "old". A changed class afterwards shows that an evaluation wrote
        // feedback.
        ASSERT_TRUE(TestSupport::writeFile(
            pagePath, QByteArrayLiteral("<html><body><form id=\"QSINGLE\" name=\"QSINGLE\"><input type=\"radio\" "
                                        "id=\"a1\"><input type=\"radio\" id=\"a2\" checked><input type=\"radio\" "
                                        "id=\"a3\"></form><div id=\"HQSINGLE\" class=\"old\"></div></body></html>")));
    }
    void TearDown() override { SetUserMessageReporter(nullptr); }

    // Reads the page from disk on every call, so a change made by one evaluation never reaches the
    // next.
    HtmlDocument loadPage() const { return HtmlDocument::load(pagePath); }

    Recorder messages;
    QTemporaryDir root;
    QString course;
    QString pagePath;
    // The table is built before SetUp runs, while course is still empty. The callback reads course
    // at call time, so it sees the folder that SetUp creates. The second entry is left default.
    QList<ExternalMethod> table = PageScriptMethods({[this] { return course; }, {}});
};

// Relative paths resolve from pages/, and backslashes count as separators. A path is accepted only
// when it names an existing file whose resolved path lies under the course folder. For example,
// "missing.qadb" lies inside the course but does not exist, so it is refused.
TEST_F(CoursePageTest, EvalQA2ReadsOnlyDatabasesOfTheCourse)
{
    struct Case
    {
        const char* path;
        bool inside;
    };
    const Case cases[] = {
        {"../quiz.qadb", true},
        {"..\\O'Neil quiz.qadb", true},
        {"local.qadb", true},
        {"../../outside/x.qadb", false},
        {"away/x.qadb", false},
        // Written as if inside ("pages/x.qadb"), but ".." leaves the link's target.
        {"away/../x.qadb", false},
        {"/etc/x.qadb", false},
        {"\\x.qadb", false},
        {"C:/x.qadb", false},
        {"file:///tmp/x.qadb", false},
        {"http://example.invalid/x.qadb", false},
        {"missing.qadb", false},
    };
    const HtmlDocument page = loadPage();
    ASSERT_FALSE(page.isNull());
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        const QString found = PageDatabaseInCourse(page, path, course);
        EXPECT_EQ(!found.isEmpty(), c.inside) << c.path;
        if (c.inside) {
            // Compared with the canonical course path because the result is a resolved path, and
            // the temporary folder may itself lie under a link.
            EXPECT_TRUE(found.startsWith(QFileInfo(course).canonicalFilePath() + u'/')) << c.path;
        }
    }
    // No course: the page may name no database at all.
    EXPECT_TRUE(PageDatabaseInCourse(page, QStringLiteral("../quiz.qadb"), QString()).isEmpty());
}

// The lambda evaluates a freshly loaded page and returns the call's result together with the
// feedback div's class afterwards. An accepted database returns true and rewrites the class. Each
// refused path, the absolute one included, returns false and leaves the class "old", so refusal
// happens before anything is written.
TEST_F(CoursePageTest, EvalQA2EvaluatesWithACourseDatabaseAndRefusesOthers)
{
    const auto evaluate = [this](const QString& path) {
        const HtmlDocument page = loadPage();
        const bool result = invoke(table, QStringLiteral("EvalQA2"), {QStringLiteral("QSINGLE"), path}, page).toBool();
        return std::make_pair(result, page.elementById(QStringLiteral("HQSINGLE")).className());
    };
    const auto [inside, insideClass] = evaluate(QStringLiteral("../O'Neil quiz.qadb"));
    EXPECT_TRUE(inside);
    EXPECT_NE(insideClass, QStringLiteral("old"));
    for (const QString& path : {QStringLiteral("../../outside/x.qadb"), QStringLiteral("away/x.qadb"),
                                QStringLiteral("away/../x.qadb"), root.filePath(QStringLiteral("outside/x.qadb"))}) {
        const auto [result, feedbackClass] = evaluate(path);
        EXPECT_FALSE(result) << path.toStdString();
        EXPECT_EQ(feedbackClass, QStringLiteral("old")) << path.toStdString();
    }
}

// Without a page both methods throw rather than return false. A course database combined with an
// id the page lacks returns false.
TEST_F(CoursePageTest, EvalQAFindsNoDatabaseOrIdAndFailsWithoutAPage)
{
    // The page has no data island: nothing to evaluate with.
    EXPECT_FALSE(invoke(table, QStringLiteral("EvalQA"), {QStringLiteral("QSINGLE")}, loadPage()).toBool());
    EXPECT_THROW(invoke(table, QStringLiteral("EvalQA"), {QStringLiteral("QSINGLE")}), std::invalid_argument);
    EXPECT_THROW(invoke(table, QStringLiteral("EvalQA2"), {QStringLiteral("QSINGLE"), QString()}), std::invalid_argument);
    // An unknown id with a course database.
    EXPECT_FALSE(invoke(table, QStringLiteral("EvalQA2"), {QStringLiteral("NOSUCH"), QStringLiteral("../quiz.qadb")},
                        loadPage())
                     .toBool());
}

// Freezing removes every input while keeping its typed value in the HTML as text.
TEST_F(CoursePageTest, PrintPreparationFreezesTheFormFields)
{
    HtmlDocument page = HtmlDocument::fromText(
        QStringLiteral("<html><body><form><input type=\"text\" value=\"typed\"><button>Go</button></form></body></html>"));
    // A separate document parsed from the same text; it is prepared below through the other
    // method.
    HtmlDocument other = HtmlDocument::fromText(page.toHtml());
    invoke(table, QStringLiteral("ScoPreparePrint"), {}, page);
    EXPECT_TRUE(page.elementsByTag(QStringLiteral("input")).isEmpty());
    EXPECT_TRUE(page.toHtml().contains(QStringLiteral("typed")));

    // PrepareDocForPrint takes its document from documents rather than from page, with one null
    // argument. The check on other afterwards relies on copies of an HtmlDocument sharing one
    // tree.
    ExternalCall call;
    call.arguments = {QVariant()};
    call.documents = {other};
    method(table, QStringLiteral("PrepareDocForPrint")).handler(call);
    EXPECT_TRUE(other.elementsByTag(QStringLiteral("input")).isEmpty());
}

} // namespace
