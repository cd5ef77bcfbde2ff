// ctest-label: ziveraro
// The statistics tables of the fixture installation, checked against
// figures worked out by hand (see reporter_fixture.h for the data).
#include "reporter/core/cell_texts.h"
#include "reporter/core/reporter_config.h"
#include "reporter/core/reporter_data.h"
#include "reporter/core/result_table.h"
#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "tests/reporter/reporter_fixture.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the table tests: each test gets a fresh installation and a CReporterData loaded from
// its configuration, plus the G1 group pointer that most tables are built for. A fatal assertion
// in SetUp means the test body is not run.
class ResultTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installation.ok());
        // The tests find rows by login text such as "anna", so the shared name mode is switched to
        // logins before any table is built.
        SetReporterNameMode(kNameLogin);
        // The installation must already exist on disk, because the configuration is read from its
        // path. G1 can only be looked up after this load.
        ASSERT_TRUE(data.LoadConfiguration(installation.configPath()));
        g1 = data.FindGroup(QStringLiteral("G1"));
        ASSERT_NE(g1, nullptr);
    }
    // The name mode is set through a free function, so it is restored here; otherwise it would
    // carry into later tests.
    void TearDown() override { SetReporterNameMode(kNameLast | kNameFirst); }

    // Linear search for the row whose first cell text equals label. When no row matches, it
    // records a non-fatal failure and returns an empty six-cell row. That way callers' at(0) to
    // at(5) still succeed instead of throwing out_of_range, and the test goes on to report the
    // remaining checks.
    const std::vector<CellDescription>& row(const ResultTable& table, const QString& label)
    {
        for (const auto& cells : table.rows) {
            if (cells.at(0).text == label)
                return cells;
        }
        ADD_FAILURE() << "no row " << label.toStdString();
        // Static, so that the returned reference outlives the call.
        static const std::vector<CellDescription> none(6);
        return none;
    }
    // Looks in the courses first and falls back to the exams. A name found in neither gives
    // whatever the exam lookup returns.
    CContent* content(const QString& name)
    {
        CContent* found = data.Courses().FindByName(name);
        return found ? found : data.Exams().FindByName(name);
    }
    // Checks that the cell is a bar and compares all five BarValues fields separately. The
    // callers' brace lists fill the fields in BarValues' declaration order. The cell text is
    // streamed with each mismatch so a failure shows which row it came from.
    static void expectBar(const CellDescription& cell, BarValues expected)
    {
        EXPECT_EQ(cell.type, ResultCell::Bar);
        EXPECT_EQ(cell.bar.maximum, expected.maximum) << cell.text.toStdString();
        EXPECT_EQ(cell.bar.single, expected.single) << cell.text.toStdString();
        EXPECT_EQ(cell.bar.first, expected.first) << cell.text.toStdString();
        EXPECT_EQ(cell.bar.second, expected.second) << cell.text.toStdString();
        EXPECT_EQ(cell.bar.alternative, expected.alternative) << cell.text.toStdString();
    }

    // The members are built in this order: installation first, then data, which SetUp loads from
    // the installation's files.
    ReporterInstallation installation;
    CReporterData data;
    // Points into data; it is set in SetUp and asserted non-null.
    CUserGroup* g1 = nullptr;
};

// Each count cell is right-aligned in five characters, e.g. "    4". The Empty group shows 0 in
// the first count and 1 in the second.
TEST_F(ResultTables, RootListsTheGroupsWithTheirCounts)
{
    CResultTableBuilder builder(data);
    const ResultTable table = builder.Build(ContentItem::Root, nullptr, nullptr);
    ASSERT_TRUE(table.present);
    EXPECT_EQ(table.title, QStringLiteral("2 groups"));
    ASSERT_EQ(table.rows.size(), 2u);
    const auto& g = row(table, QStringLiteral("G1"));
    EXPECT_EQ(g.at(1).text, QStringLiteral("    4"));
    EXPECT_EQ(g.at(2).text, QStringLiteral("    2"));
    EXPECT_EQ(g.at(3).text, QStringLiteral("    2"));
    const auto& empty = row(table, QStringLiteral("Empty"));
    EXPECT_EQ(empty.at(1).text, QStringLiteral("    0"));
    EXPECT_EQ(empty.at(2).text, QStringLiteral("    1"));
    EXPECT_EQ(empty.at(3).text, QStringLiteral("    0"));
}

TEST_F(ResultTables, GroupMembersWithCourses)
{
    CResultTableBuilder builder(data);
    const ResultTable table = builder.Build(ContentItem::UsersHeading, g1, nullptr);
    EXPECT_EQ(table.title, QStringLiteral("Group \"G1\", 4 members, 2 course(s)"));
    ASSERT_EQ(table.rows.size(), 4u);
    struct Expected
    {
        const char16_t* login;
        uint32_t completed;
        uint32_t working;
    };
    // The completed and working counts per member are 0/1, 1/0, 0/1 and 0/0. Each member's bar is
    // checked against the same numbers as its count cells, so the bar and the text must agree. The
    // first bar field is 2 for everyone, matching the title's two courses.
    for (const Expected& e : {Expected{u"anna", 0, 1}, Expected{u"ben", 1, 0}, Expected{u"dora", 0, 1},
                              Expected{u"carl", 0, 0}}) {
        const auto& cells = row(table, QString::fromUtf16(e.login));
        expectBar(cells.at(0), {2, 0, e.completed, e.working, 0});
        EXPECT_EQ(cells.at(2).text, CountText(e.completed));
        EXPECT_EQ(cells.at(3).text, CountText(e.working));
        // The first cell carries the CUser pointer of its row, not just the login text.
        EXPECT_EQ(cells.at(0).user, data.Users().FindByLogin(QString::fromUtf16(e.login)));
    }
    // The fixture writes anna three C1 visits of 20, 20 and 21 seconds. The text here is
    // WorkingTimeText of the seconds stored in the cell.
    EXPECT_EQ(WorkingTimeText(row(table, QStringLiteral("anna")).at(1).seconds), QStringLiteral("00:02"));
    // carl gets no user file in the fixture, so his seconds are 0.
    EXPECT_EQ(row(table, QStringLiteral("carl")).at(1).seconds, 0);
}

TEST_F(ResultTables, GroupMembersWithExams)
{
    // Course mode has to be switched off before Build, so that the same UsersHeading item lists
    // exams instead of courses.
    data.SetCourseMode(false);
    CResultTableBuilder builder(data);
    const ResultTable table = builder.Build(ContentItem::UsersHeading, g1, nullptr);
    EXPECT_EQ(table.title, QStringLiteral("Group \"G1\", 4 members, 2 tests(s)"));
    const auto& anna = row(table, QStringLiteral("anna"));
    // anna's E1 archive holds points 4 and 3, and she reads 70%. Her bar parts 700 and 300 add up
    // to 1000, as do ben's 0 and 1000 below.
    expectBar(anna.at(0), {2000, 0, 700, 300, 0});
    EXPECT_EQ(anna.at(2).text, QStringLiteral("    1"));
    EXPECT_EQ(anna.at(3).text, QStringLiteral("   70%"));
    const auto& ben = row(table, QStringLiteral("ben"));
    expectBar(ben.at(0), {2000, 0, 0, 1000, 0});
    EXPECT_EQ(ben.at(2).text, QStringLiteral("    1"));
    EXPECT_EQ(ben.at(3).text, QStringLiteral("    0%"));
    // No exam done: nothing to divide by, so no bar and no percentage.
    for (const char16_t* login : {u"carl", u"dora"}) {
        const auto& cells = row(table, QString::fromUtf16(login));
        expectBar(cells.at(0), {2000, 0, 0, 0, 0});
        EXPECT_EQ(cells.at(2).text, QStringLiteral("    0"));
        EXPECT_TRUE(cells.at(3).text.isEmpty());
    }
}

// C1 rows in course mode. The fixture gives anna, ben and dora 3, 4 and 2 visited C1 pages, and
// column 2 reads 75, 100 and 50 percent. Only ben and dora have a C1 score archive; anna's empty
// columns 3 and 4 follow from that.
TEST_F(ResultTables, CourseAndExamRows)
{
    CResultTableBuilder builder(data);
    const ResultTable course = builder.Build(ContentItem::Course, content(QStringLiteral("C1")), g1);
    EXPECT_EQ(course.title, QStringLiteral("Course One (8 questions)"));
    const auto& anna = row(course, QStringLiteral("anna"));
    expectBar(anna.at(0), {400, 300, 0, 0, 0});
    EXPECT_EQ(anna.at(2).text, QStringLiteral("   75%"));
    EXPECT_TRUE(anna.at(3).text.isEmpty());
    EXPECT_TRUE(anna.at(4).text.isEmpty());
    const auto& ben = row(course, QStringLiteral("ben"));
    expectBar(ben.at(0), {400, 0, 100, 300, 0});
    EXPECT_EQ(ben.at(2).text, QStringLiteral("  100%"));
    EXPECT_EQ(ben.at(3).text, QStringLiteral("   25%"));
    EXPECT_EQ(ben.at(4).text, QStringLiteral("   50%"));
    const auto& dora = row(course, QStringLiteral("dora"));
    // dora's bar parts 25 and 175 add up to 200, ben's 100 and 300 to 400.
    expectBar(dora.at(0), {400, 0, 25, 175, 0});
    EXPECT_EQ(dora.at(2).text, QStringLiteral("   50%"));
    EXPECT_EQ(dora.at(3).text, QStringLiteral("   13%")); // 12.5 rounds up
    EXPECT_EQ(dora.at(4).text, QStringLiteral("    0%"));
    EXPECT_EQ(anna.at(0).content, content(QStringLiteral("C1")));

    // The same builder is reused after the mode switch: Build reads the mode from data at each
    // call.
    data.SetCourseMode(false);
    const ResultTable exam = builder.Build(ContentItem::Exam, content(QStringLiteral("E1")), g1);
    EXPECT_EQ(exam.title, QStringLiteral("Exam One (Maximum 10 points)"));
    // Column 3, the grade text, is the one that is sized automatically in the exam table.
    EXPECT_EQ(exam.autoSizeColumn, 3);
    const auto& benExam = row(exam, QStringLiteral("ben"));
    expectBar(benExam.at(0), {100, 0, 0, 0, 100});
    EXPECT_EQ(benExam.at(2).text, QStringLiteral("    0%"));
    const auto& carl = row(exam, QStringLiteral("carl"));
    // carl has no E1 result, so every bar field is 0; he still shows "0%" and the grade "0 (NA)".
    expectBar(carl.at(0), {0, 0, 0, 0, 0});
    EXPECT_EQ(carl.at(2).text, QStringLiteral("    0%"));
    EXPECT_EQ(carl.at(3).text, QStringLiteral("0 (NA)"));
    // The statistics' grade text has a percent sign after the lower bound too.
    EXPECT_EQ(row(exam, QStringLiteral("anna")).at(3).text, QStringLiteral("3 (67%-80%)"));
}

// The course and exam overviews of G1, a single user's table, and an item kind that yields no
// table, all from one builder.
TEST_F(ResultTables, GroupContentsAndOneUser)
{
    CResultTableBuilder builder(data);
    const ResultTable courses = builder.Build(ContentItem::CoursesHeading, g1, nullptr);
    EXPECT_EQ(courses.title, QStringLiteral("Courses for G1"));
    const auto& c1 = row(courses, QStringLiteral("Course One"));
    // C1's bar has 1000 in its second field and zeros elsewhere. The next cells give 4 and 8; the
    // course title names 8 questions.
    expectBar(c1.at(0), {1000, 1000, 0, 0, 0});
    EXPECT_EQ(c1.at(1).text, QStringLiteral("    4"));
    EXPECT_EQ(c1.at(2).text, QStringLiteral("    8"));
    EXPECT_EQ(row(courses, QStringLiteral("Course Two")).at(1).text, QStringLiteral("    0"));

    const ResultTable exams = builder.Build(ContentItem::ExamsHeading, g1, nullptr);
    EXPECT_EQ(exams.title, QStringLiteral("Exams for G1"));
    EXPECT_EQ(row(exams, QStringLiteral("Exam Two")).at(2).text, QStringLiteral("   20"));

    CUser* anna = data.Users().FindByLogin(QStringLiteral("anna"));
    // The user table takes the user as the item and the group as the context. In course mode anna
    // gets one row per course of G1, hence two rows.
    const ResultTable user = builder.Build(ContentItem::User, anna, g1);
    EXPECT_EQ(user.title, QStringLiteral("anna, member of G1"));
    ASSERT_EQ(user.rows.size(), 2u);
    // A course without pages shows 0 percent.
    EXPECT_EQ(row(user, QStringLiteral("Course Two")).at(2).text, QStringLiteral("    0%"));

    // A group item, or nothing, leaves the grid without rows and columns.
    EXPECT_FALSE(builder.Build(ContentItem::Group, g1, nullptr).present);
}

// The rating of E1 across ben's group G1, one row per grade label. Every bar's first field is 4,
// the group's member count.
TEST_F(ResultTables, RatingOfAnExamForTheCurrentUsersGroup)
{
    CResultTableBuilder builder(data);
    // BuildRating works from data's current user and current content, so it yields no table until
    // both are set below.
    EXPECT_FALSE(builder.BuildRating().present); // no current user or content
    data.SetCurrentUser(data.Users().FindByLogin(QStringLiteral("ben")));
    data.SetCurrentContent(content(QStringLiteral("E1")));
    const ResultTable table = builder.BuildRating();
    ASSERT_TRUE(table.present);
    EXPECT_EQ(table.title, QStringLiteral("Exam One (10 points)"));
    ASSERT_GE(table.rows.size(), 7u);
    // carl and dora have no E1 result, hence a count of 2. anna's 70% lands in "3 (67-80%)" and
    // ben's 0% in "6 (0-29%)", each with a count of 1.
    const auto& na = row(table, QStringLiteral("0 (NA)"));
    expectBar(na.at(0), {4, 0, 2, 0, 0});
    EXPECT_EQ(na.at(2).text, QStringLiteral("    2"));
    const auto& good = row(table, QStringLiteral("3 (67-80%)"));
    expectBar(good.at(0), {4, 0, 1, 0, 0});
    EXPECT_EQ(good.at(3).text, QStringLiteral("   70%"));
    const auto& poor = row(table, QStringLiteral("6 (0-29%)"));
    expectBar(poor.at(0), {4, 0, 1, 0, 0});
    EXPECT_EQ(poor.at(3).text, QStringLiteral("    0%"));
    // Every other grade row must show a zero count, no percentage and a blank second cell.
    for (const auto& cells : table.rows) {
        const QString label = cells.at(0).text;
        if (label == u"0 (NA)" || label == u"3 (67-80%)" || label == u"6 (0-29%)")
            continue;
        EXPECT_EQ(cells.at(2).text, QStringLiteral("    0")) << label.toStdString();
        EXPECT_TRUE(cells.at(3).text.isEmpty()) << label.toStdString();
        EXPECT_TRUE(cells.at(1).blank);
    }
}

// A grade condition that does not parse: its message shows once, the
// Scoring cells stay empty and the rest of the table is built; the rating
// stays empty.
TEST(ResultTableGrades, BrokenConditionEndsOnlyTheScoringCells)
{
    ReporterInstallation installation;
    ASSERT_TRUE(installation.ok());
    // Rewrites E1's question file in the installation before the configuration is loaded. The
    // outcome condition ends in "SCORE >" with nothing after the operator.
    ASSERT_TRUE(TestSupport::writeFile(
        installation.folder() + QStringLiteral("/exams/E1/e1.qadb"),
        QByteArray("<questestinterop title=\"Exam One\">\n"
                   "  <outcomes><outcome condition=\"SCORE &gt;\" rating=\"never\"/></outcomes>\n"
                   "  <item title=\"Question e1\" ident=\"e1\" type=\"1\" score=\"4\"/>\n"
                   "  <item title=\"Question e2\" ident=\"e2\" type=\"1\" score=\"6\"/>\n"
                   "</questestinterop>\n")));
    // Collects every reported message text instead of showing it.
    struct Reports : IErrorReporter
    {
        QStringList texts;
        void Report(const QString& text) override { texts << text; }
    } reports;
    // The collector is installed before LoadConfiguration, so any message raised during loading or
    // building lands in texts.
    SetUserMessageReporter(&reports);
    CReporterData data;
    ASSERT_TRUE(data.LoadConfiguration(installation.configPath()));
    data.SetCourseMode(false);
    CResultTableBuilder builder(data);
    const ResultTable table =
        builder.Build(ContentItem::Exam, data.Exams().FindByName(QStringLiteral("E1")), data.FindGroup(QStringLiteral("G1")));
    // Building the whole four-row table raises the message exactly once, not once per row.
    EXPECT_EQ(reports.texts.size(), 1);
    ASSERT_EQ(table.rows.size(), 4u);
    for (const auto& cells : table.rows) {
        // Only the Scoring cells, column 3, are left empty. Column 2 is still filled for every
        // row.
        EXPECT_TRUE(cells.at(3).text.isEmpty()) << cells.at(0).text.toStdString();
        EXPECT_FALSE(cells.at(2).text.isEmpty());
    }
    data.SetCurrentUser(data.Users().FindByLogin(QStringLiteral("anna")));
    data.SetCurrentContent(data.Exams().FindByName(QStringLiteral("E1")));
    const ResultTable rating = builder.BuildRating();
    // reports is a local object, so the global pointer is cleared again before it goes out of
    // scope.
    SetUserMessageReporter(nullptr);
    EXPECT_FALSE(rating.present);
    EXPECT_TRUE(rating.conditionFailed);
    // The rating build adds a second message, making two in total.
    EXPECT_EQ(reports.texts.size(), 2);
}

} // namespace
