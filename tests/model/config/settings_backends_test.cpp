// ctest-label: config
// One table of cases over the three back ends holding the same lists. Each
// case gives what the file back end and what the SQL back ends (SQLite and
// PostgreSQL alike) answer; where they differ, they differ on purpose.
#include "tests/model/config/settings_fixture.h"
#include "model/config/tessaly_settings_sql.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using ConfigTest::Kind;

// Runs one table of cases against each kind of seeded settings back end and compares one flattened
// text answer with the expected text for that kind. Each case's run turns a call's results into a
// comma-joined string, using the helpers below. The test then appends every message the recorder
// caught as " ! message", so a message raised by a call becomes part of the expected string.
// Combine crosses every case index with the three kinds, and each generated name joins the case
// name and the kind name. A separate SQLite test writes overlong titles straight into the table
// and checks how they are read back.
QString names(const CContentArray& entries)
{
    QStringList out;
    for (const CContent* entry : entries)
        out << entry->m_strName;
    return out.join(u',');
}

// The first arg call fills %1 to %3 at once, and the two later calls fill %4 and %5 in order. For
// course A with location "/books/A/" this gives "A=Course A/Intro/2//books/A/": the double slash
// is the separator followed by the path's own leading slash.
QString details(const CContentArray& entries)
{
    QStringList out;
    for (const CContent* entry : entries)
        out << QStringLiteral("%1=%2/%3/%4/%5")
                   .arg(entry->m_strName, entry->m_strTitle, entry->m_strGroup)
                   .arg(entry->m_nToolset)
                   .arg(entry->m_strLocation);
    return out.join(u',');
}

// Each group becomes name[courses|tests], with registrations joined by spaces, so a group with
// none gives "O'Neil[|]".
QString groupsOf(CTessalySettings& s)
{
    CUserGroupArray groups;
    s.GetGroups(groups);
    QStringList out;
    for (const CUserGroup* g : groups)
        out << QStringLiteral("%1[%2|%3]").arg(g->m_strName, g->m_arrRegCourses.join(u' '), g->m_arrRegTests.join(u' '));
    return out.join(u',');
}

// A false return adds the prefix "FALSE:", so a failed call is told apart from an empty list. The
// unknown-group case expects an empty string, so that call must return true and give no courses.
QString coursesOf(CTessalySettings& s, const std::optional<QString>& group = std::nullopt)
{
    CCourseArray courses;
    const bool ok = s.GetGroupCourses(courses, group);
    return (ok ? QString() : QStringLiteral("FALSE:")) + names(courses);
}

// Unlike coursesOf, this ignores the return value of GetGroupExams and reports only the names.
QString examsOf(CTessalySettings& s, const std::optional<QString>& group = std::nullopt)
{
    CExamArray exams;
    s.GetGroupExams(exams, group);
    return names(exams);
}

QString flag(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

// One row of the table: xml is the answer expected from the file back end, and sql is the answer
// both SQLite and PostgreSQL must give. run receives the freshly seeded settings.
struct Case
{
    const char* name;
    std::function<QString(CTessalySettings&)> run;
    QString xml;
    QString sql;
};

// Function-local static, built once. The instantiation uses it to count and name the tests, and
// each test body uses it to fetch its case by index.
const std::vector<Case>& cases()
{
    static const std::vector<Case> table{
        {"CourseNamesOfAllCourses",
         [](CTessalySettings& s) {
             // The list is pre-filled with "stale", and neither expected answer contains it, so
             // GetCourseNames must replace the list rather than append to it.
             QStringList labels{QStringLiteral("stale")};
             s.GetCourseNames(labels);
             return labels.join(u',');
         },
         // The file lists every course; SQL only those some group registered.
         QStringLiteral("Intro,Advanced,Basics,Other"), QStringLiteral("Intro,Advanced,Basics")},
        {"CourseNamesOfAGroup",
         [](CTessalySettings& s) {
             QStringList labels;
             s.GetCourseNames(labels, QStringLiteral("G1"));
             return labels.join(u',');
         },
         // The file follows the registration order, SQL the sorted courses.
         QStringLiteral("Basics,Intro"), QStringLiteral("Intro,Basics")},
        {"GroupCoursesWithoutGroup", [](CTessalySettings& s) { return coursesOf(s); },
         QStringLiteral("A,a,b,c,solo"), QStringLiteral("A,a,b,c")},
        {"GroupCoursesOfAGroup",
         [](CTessalySettings& s) {
             CCourseArray courses;
             s.GetGroupCourses(courses, QStringLiteral("G1"));
             return details(courses);
         },
         QStringLiteral("A=Course A/Intro/2//books/A/,b=Course b/Basics/1/%CONFIG%\\b\\"),
         QStringLiteral("A=Course A/Intro/2//books/A/,b=Course b/Basics/1/%CONFIG%\\b\\")},
        {"GroupCoursesOfAnUnknownGroup", [](CTessalySettings& s) { return coursesOf(s, QStringLiteral("nobody")); },
         QString(), QString()},
        {"GroupExamsWithoutGroup", [](CTessalySettings& s) { return examsOf(s); },
         // SQL lists every registration, duplicates kept.
         QStringLiteral("e1,e2"), QStringLiteral("e2,e1,e1")},
        {"GroupExamsOfAGroup", [](CTessalySettings& s) { return examsOf(s, QStringLiteral("G1")); },
         QStringLiteral("e2,e1"), QStringLiteral("e2,e1")},
        {"Groups",
         [](CTessalySettings& s) {
             CUserGroupArray groups;
             s.GetGroups(groups);
             QStringList out;
             for (const CUserGroup* g : groups)
                 out << g->m_strName + u':' + g->m_strDescription + u':' + flag(g->m_bTestMode)
                            + flag(g->m_bNoGroupSelect) + flag(g->m_bTeamwork);
             // The groupsOf part also checks that the registrations came through unchanged
             // alongside the flags.
             return out.join(u',') + u' ' + groupsOf(s);
         },
         // Teamwork is not read from SQL.
         QStringLiteral("g0::FTF,G1:First:TFT,O'Neil:apostrophe:FFF g0[a c|e1],G1[b A|e2 e1],O'Neil[|]"),
         QStringLiteral("g0::FTF,G1:First:TFF,O'Neil:apostrophe:FFF g0[a c|e1],G1[b A|e2 e1],O'Neil[|]")},
        {"UsersByLoginName",
         [](CTessalySettings& s) {
             CUserArray users;
             s.GetUsers(users, false);
             QStringList out;
             for (const CUser* u : users)
                 out << u->m_strLoginName + u'/' + u->m_strFirstName + u'/' + u->m_strLastName + u'/' + u->m_strMemberOf
                            + u'/' + u->m_strUserPath;
             return out.join(u',');
         },
         // The file gives user folders; SQL has none.
         QStringLiteral("amy/Amy/Zorn/G1/,Bob/Robert/Miller/G1/,zed/Zed/Adams/g0//users/zed"),
         QStringLiteral("amy/Amy/Zorn/G1/,Bob/Robert/Miller/G1/,zed/Zed/Adams/g0/")},
        {"UsersByLastName",
         [](CTessalySettings& s) {
             CUserArray users;
             s.GetUsers(users, true);
             QStringList out;
             for (const CUser* u : users)
                 out << u->m_strLoginName;
             return out.join(u',');
         },
         QStringLiteral("bob,amy,zed,Bob"), QStringLiteral("bob,amy,zed,Bob")},
        {"SaveCourseAddsAndUpdates",
         [](CTessalySettings& s) {
             // Saving the unknown ID "m" adds a course, and saving "A" overwrites its title,
             // group, toolset and location. Registering "m" in G1 then makes it appear; its empty
             // location leaves the trailing "m=New/Label/5/".
             const bool added = s.SaveCourse(QStringLiteral("m"), QStringLiteral("New"), QStringLiteral("Label"), 5,
                                             QString());
             const bool updated = s.SaveCourse(QStringLiteral("A"), QStringLiteral("Changed"), QStringLiteral("Intro2"),
                                               9, QStringLiteral("/y/"));
             s.AddGroupCourse(QStringLiteral("m"), QStringLiteral("G1"));
             CCourseArray courses;
             s.GetGroupCourses(courses, QStringLiteral("G1"));
             return flag(added) + flag(updated) + u' ' + details(courses);
         },
         QStringLiteral("TT A=Changed/Intro2/9//y/,b=Course b/Basics/1/%CONFIG%\\b\\,m=New/Label/5/"),
         QStringLiteral("TT A=Changed/Intro2/9//y/,b=Course b/Basics/1/%CONFIG%\\b\\,m=New/Label/5/")},
        {"RemoveCourseInOtherLetterCase",
         [](CTessalySettings& s) {
             const QString removed = flag(s.RemoveCourse(QStringLiteral("B")));
             const QString courses = coursesOf(s);
             return removed + u' ' + courses + u' ' + groupsOf(s);
         },
         // The file finds "b" and drops it with its registrations; SQL removes nothing.
         QStringLiteral("T A,a,c,solo g0[a c|e1],G1[A|e2 e1],O'Neil[|]"),
         QStringLiteral("F A,a,b,c g0[a c|e1],G1[b A|e2 e1],O'Neil[|]")},
        {"RemoveUnknownCourse", [](CTessalySettings& s) { return flag(s.RemoveCourse(QStringLiteral("zz"))); },
         QStringLiteral("F"), QStringLiteral("F")},
        {"AddGroupCourseTwice",
         [](CTessalySettings& s) {
             const bool first = s.AddGroupCourse(QStringLiteral("solo"), QStringLiteral("g0"));
             // In both back ends the repeated registration also reports success.
             const bool second = s.AddGroupCourse(QStringLiteral("solo"), QStringLiteral("g0"));
             const QString courses = coursesOf(s, QStringLiteral("g0"));
             return flag(first) + flag(second) + u' ' + courses + u' ' + groupsOf(s);
         },
         // SQL keeps both rows; the course is still listed once.
         QStringLiteral("TT a,c,solo g0[a c solo|e1],G1[b A|e2 e1],O'Neil[|]"),
         QStringLiteral("TT a,c,solo g0[a c solo solo|e1],G1[b A|e2 e1],O'Neil[|]")},
        {"AddGroupCourseToAGroupWithAnApostrophe",
         [](CTessalySettings& s) {
             const QString added = flag(s.AddGroupCourse(QStringLiteral("solo"), QStringLiteral("O'Neil")));
             return added + u' ' + coursesOf(s, QStringLiteral("O'Neil"));
         },
         QStringLiteral("T solo"), QStringLiteral("T solo")},
        {"AddGroupCourseToAnUnknownGroup",
         [](CTessalySettings& s) { return flag(s.AddGroupCourse(QStringLiteral("solo"), QStringLiteral("nobody"))); },
         // SQL makes no test.
         QStringLiteral("F"), QStringLiteral("T")},
        {"AddGroupExamOnAFreshBackEnd",
         [](CTessalySettings& s) {
             const QString added = flag(s.AddGroupExam(QStringLiteral("e2"), QStringLiteral("g0")));
             return added + u' ' + examsOf(s, QStringLiteral("g0"));
         },
         QStringLiteral("T e1,e2"), QStringLiteral("T e1,e2")},
        {"VeryLongCourseName",
         [](CTessalySettings& s) {
             // The count is the length of the joined list. The file gives "A,a,b,c,solo" (12) plus
             // a comma and 10000 letters, which is 10013. SQL keeps "A,a,b,c", which is 7.
             const QString saved = flag(s.SaveCourse(QString(10000, u'n'), QStringLiteral("Long"),
                                                     QStringLiteral("L"), 1, QStringLiteral("/l/")));
             return saved + u' ' + QString::number(coursesOf(s).size());
         },
         // The file takes it (listed among all courses); SQL refuses, changing nothing.
         QStringLiteral("T 10013"), QStringLiteral("F 7 ! The value of CourseID is longer than 50 characters.")},
        {"NameOfFiftyCharactersOneOutsideTheBmp",
         [](CTessalySettings& s) {
             // 49 letters and U+1D538: 50 characters, 51 UTF-16 units; one more character is too many.
             const QString fifty = QString(49, u'n') + QString::fromUcs4(U"\U0001D538");
             const QString saved = flag(s.SaveCourse(fifty, QStringLiteral("T"), QStringLiteral("L"), 1, QString()));
             // One character past the limit: the file back end accepts it, SQL refuses it and
             // raises the message.
             const QString refused = flag(s.SaveCourse(fifty + u'x', QStringLiteral("T"), QStringLiteral("L"), 1, QString()));
             const QString registered = flag(s.AddGroupCourse(fifty, QStringLiteral("G1")));
             // contains returns a bool, which QString::number prints as "1" when the 50-character
             // name is among G1's courses.
             return saved + refused + registered + u' '
                 + QString::number(coursesOf(s, QStringLiteral("G1")).split(u',').contains(fifty));
         },
         QStringLiteral("TTT 1"), QStringLiteral("TFT 1 ! The value of CourseID is longer than 50 characters.")},
        {"VeryLongRegistration",
         [](CTessalySettings& s) {
             // A 51-character group name is refused by both back ends, but only SQL raises a
             // message, and the registrations stay as seeded.
             const QString added = flag(s.AddGroupCourse(QStringLiteral("solo"), QString(51, u'g')));
             return added + u' ' + groupsOf(s);
         },
         QStringLiteral("F g0[a c|e1],G1[b A|e2 e1],O'Neil[|]"),
         QStringLiteral("F g0[a c|e1],G1[b A|e2 e1],O'Neil[|] ! The value of GroupID is longer than 50 characters.")},
        {"SaveWithoutChanges", [](CTessalySettings& s) { return flag(s.Save()); }, QStringLiteral("T"),
         QStringLiteral("T")},
    };
    return table;
}

// Each parameter is the index of a case in the table and the back end kind.
class SettingsBackEnds : public ::testing::TestWithParam<std::tuple<size_t, Kind>>
{
};

TEST_P(SettingsBackEnds, GiveTheirOwnAnswer)
{
    const auto& [index, kind] = GetParam();
    const Case& c = cases().at(index);
    // Each test builds its own back end, so writes made by one case never reach another.
    ConfigTest::SeededBackEnd backEnd(kind);
    // If IsReady is false, the ASSERT ends this case before run touches Settings().
    ASSERT_TRUE(backEnd.IsReady());
    // Created after seeding, so only messages raised while run executes are recorded.
    ConfigTest::MessageRecorder recorder;
    QString observed = c.run(backEnd.Settings());
    // std::as_const keeps the range-for from detaching the Qt container.
    for (const QString& message : std::as_const(recorder.messages))
        observed += QStringLiteral(" ! ") + message;
    // The file kind is checked against the xml column; SQLite and PostgreSQL are both checked
    // against the sql column.
    EXPECT_EQ(observed, kind == Kind::Xml ? c.xml : c.sql);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsBackEnds,
                         ::testing::Combine(::testing::Range<size_t>(0, cases().size()),
                                            ::testing::Values(Kind::Xml, Kind::SQLite, Kind::PostgreSQL)),
                         [](const auto& info) {
                             // This yields names such as "Groups_SQLite"; case names and KindName
                             // results are plain identifiers, so every generated test name is
                             // valid and unique.
                             return std::string(cases().at(std::get<0>(info.param)).name) + "_"
                                    + ConfigTest::KindName(std::get<1>(info.param));
                         });

// A value that another program wrote longer than its column (SQLite does not
// enforce widths) is cut to the width in characters, never inside a pair.
TEST(SettingsSql, LongValueReadBackIsCutAtACharacter)
{
    ConfigTest::SeededBackEnd backEnd(Kind::SQLite);
    ASSERT_TRUE(backEnd.IsReady());
    // Reference dynamic_cast throws std::bad_cast if the factory made something other than the SQL
    // back end.
    auto& sql = dynamic_cast<CTessalySettingsSql&>(backEnd.Settings());
    const QString pair = QString::fromUcs4(U"\U0001D538");
    struct Case { QString title; QString read; };
    // Each row gives a stored title and the expected read-back, assuming a width of 255
    // characters. 254 't' + pair + "zz" is 257 characters, cut to 254 't' + pair, keeping the pair
    // whole. 300 pairs (600 UTF-16 units) become 255 pairs. 300 't' become 255 't'.
    const Case cases[] = {
        {QString(254, u't') + pair + QStringLiteral("zz"), QString(254, u't') + pair},
        {pair.repeated(300), pair.repeated(255)},
        {QString(300, u't'), QString(255, u't')},
    };
    for (const Case& c : cases) {
        // Written directly with SQL, bypassing SaveCourse, so no width check applies on the way
        // in.
        ASSERT_FALSE(SqlHr::Failed(sql.GetDatabase().ExecuteCommand(
            QStringLiteral("UPDATE Courses SET Title = ? WHERE CourseID = ?"), {c.title, QStringLiteral("a")})));
        CCourseArray courses;
        sql.GetGroupCourses(courses);
        // The placeholder makes a course that vanished fail the comparison visibly.
        QString title = QStringLiteral("<missing>");
        for (const CContent* course : courses) {
            if (course->m_strName == u"a")
                title = course->m_strTitle;
        }
        EXPECT_EQ(title, c.read);
    }
}

} // namespace
