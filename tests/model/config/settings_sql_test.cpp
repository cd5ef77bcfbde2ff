// ctest-label: config
// What only the SQL back end does: the tables it creates, and how it
// reports a database that does not answer as expected.
#include "model/config/settings_schema.h"
#include "model/config/tessaly_settings_sql.h"
#include "tests/model/config/settings_fixture.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

using ConfigTest::Kind;

// Each test runs once per SQL kind on a freshly seeded back end. m_sql points into the settings
// that m_backEnd owns, so it is valid only while m_backEnd lives.
class SettingsSql : public ::testing::TestWithParam<Kind>
{
protected:
    void SetUp() override
    {
        m_backEnd = std::make_unique<ConfigTest::SeededBackEnd>(GetParam());
        ASSERT_TRUE(m_backEnd->IsReady());
        // The cast shows that the configuration's factory made the SQL back end for this kind and
        // not the file back end. Later steps reach the SQL-only members through it.
        m_sql = dynamic_cast<CTessalySettingsSql*>(&m_backEnd->Settings());
        ASSERT_NE(m_sql, nullptr);
    }

    // Runs SELECT * on the table and takes the field names from the record of the first row. An
    // empty table gives an empty list. The table name is pasted into the statement, not bound.
    QStringList columnsOf(const QString& table)
    {
        QStringList columns;
        CDatabaseSql& db = m_sql->GetDatabase();
        EXPECT_EQ(db.ForEachRow(QStringLiteral("SELECT * FROM %1").arg(table), {},
                                [&](const QSqlQuery& row) {
                                    // The names are lowercased because drivers report identifier
                                    // case differently; PostgreSQL folds unquoted names to lower
                                    // case, for example.
                                    for (int i = 0; i < row.record().count(); ++i)
                                        columns << row.record().fieldName(i).toLower();
                                    // Returning false after the first row is what keeps the names
                                    // from being collected once per row. Users has three rows, and
                                    // the exact-list checks below would fail if they repeated.
                                    return false;
                                }),
                  SqlHr::Ok);
        return columns;
    }

    std::unique_ptr<ConfigTest::SeededBackEnd> m_backEnd;
    CTessalySettingsSql* m_sql = nullptr;
};

// Column order matters because rows are also read by position. For example, lastbook is index 5 of
// Users, which the read of row.value(5) below relies on.
TEST_P(SettingsSql, CreatesTheTablesInTheirColumnOrder)
{
    EXPECT_EQ(columnsOf(QStringLiteral("Users")), QStringLiteral("userid password memberof firstname lastname lastbook").split(u' '));
    EXPECT_EQ(columnsOf(QStringLiteral("Groups")), QStringLiteral("groupid description testmode nogroupselect teamwork").split(u' '));
    EXPECT_EQ(columnsOf(QStringLiteral("Courses")), QStringLiteral("courseid title grouplabel toolset location").split(u' '));
    EXPECT_EQ(columnsOf(QStringLiteral("Exams")), QStringLiteral("examid title location").split(u' '));
    EXPECT_EQ(columnsOf(QStringLiteral("GroupCourses")), QStringLiteral("groupid courseid").split(u' '));
    EXPECT_EQ(columnsOf(QStringLiteral("GroupExams")), QStringLiteral("groupid examid").split(u' '));

    // The user-data store's statements run on the same tables.
    CDatabaseSql& db = m_sql->GetDatabase();
    EXPECT_EQ(db.ExecuteCommand(QStringLiteral("UPDATE Users SET LastBook=? WHERE UserID=?"),
                                {QStringLiteral("A"), QStringLiteral("zed")}),
              SqlHr::Ok);
    QString lastBook;
    db.ForEachRow(QStringLiteral("SELECT * FROM Users WHERE UserID=?"), {QStringLiteral("zed")}, [&](const QSqlQuery& row) {
        // Index 5 is lastbook in the column order checked above.
        lastBook = row.value(5).toString();
        return false;
    });
    EXPECT_EQ(lastBook, QStringLiteral("A"));

    // A course inserted without the integer column takes the documented default.
    EXPECT_EQ(db.ExecuteCommand(QStringLiteral("INSERT INTO Courses (CourseID) VALUES (?)"), {QStringLiteral("bare")}), SqlHr::Ok);
    // The arguments are the course first, then the group.
    EXPECT_TRUE(m_sql->AddGroupCourse(QStringLiteral("bare"), QStringLiteral("G1")));
    CCourseArray courses;
    EXPECT_TRUE(m_sql->GetGroupCourses(courses, QStringLiteral("G1")));
    // G1 already holds two courses from the fixture, so the inserted course must come third.
    ASSERT_EQ(courses.GetSize(), 3);
    EXPECT_EQ(courses[2]->m_strName, QStringLiteral("bare"));
    // The -1 is the DEFAULT of the Toolset column in the create statement checked at the end of
    // this file.
    EXPECT_EQ(courses[2]->m_nToolset, -1);
}

// The configuration is loaded again from the seeded file, and the first connection is closed
// before the factory opens a new one. The three seeded users must still be there.
TEST_P(SettingsSql, ReopeningKeepsTheRows)
{
    CTessalyConfig config;
    ASSERT_TRUE(config.Load(m_backEnd->ConfigPath()));
    m_sql->Close();
    std::unique_ptr<CTessalySettings> again = config.CreateSettings();
    ASSERT_NE(again, nullptr);
    CUserArray users;
    again->GetUsers(users, false);
    EXPECT_EQ(users.GetSize(), 3);
}

// Users is replaced by a one-column table holding one row, so the query succeeds but its result
// has the wrong layout.
TEST_P(SettingsSql, ATableWithoutTheExpectedColumnsIsReported)
{
    CDatabaseSql& db = m_sql->GetDatabase();
    ASSERT_EQ(db.ExecuteCommand(QStringLiteral("DROP TABLE Users")), SqlHr::Ok);
    ASSERT_EQ(db.ExecuteCommand(QStringLiteral("CREATE TABLE Users (UserID VARCHAR(50))")), SqlHr::Ok);
    ASSERT_EQ(db.ExecuteCommand(QStringLiteral("INSERT INTO Users VALUES (?)"), {QStringLiteral("u")}), SqlHr::Ok);

    ConfigTest::MessageRecorder recorder;
    CUserArray users;
    // The array starts with one entry, so the size of 0 afterwards shows that the bad row was not
    // added and that the earlier entry was cleared.
    users.Add(new CUser); // emptied first
    m_sql->GetUsers(users, false);
    EXPECT_EQ(users.GetSize(), 0);
    // The whole message is compared verbatim, prefix included.
    EXPECT_EQ(recorder.messages, QStringList{QStringLiteral("OLE DB Error Information: hr = 0x80040E08\n\n"
                                                            "The columns of the result do not match the expected layout.")});
}

// With Courses dropped, the read fails. The one message must name the table; the match ignores
// case because drivers word their errors differently.
TEST_P(SettingsSql, AFailedStatementIsReportedAndGivesFalse)
{
    CDatabaseSql& db = m_sql->GetDatabase();
    ASSERT_EQ(db.ExecuteCommand(QStringLiteral("DROP TABLE Courses")), SqlHr::Ok);
    ConfigTest::MessageRecorder recorder;
    CCourseArray courses;
    EXPECT_FALSE(m_sql->GetGroupCourses(courses, QStringLiteral("G1")));
    EXPECT_EQ(courses.GetSize(), 0);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages.front().contains(u"courses", Qt::CaseInsensitive)) << recorder.messages.front().toStdString();

    // The messages are cleared so that the count below covers only the failed SaveCourse.
    recorder.messages.clear();
    EXPECT_FALSE(m_sql->SaveCourse(QStringLiteral("x"), QString(), QString(), 1, QString()));
    EXPECT_EQ(recorder.messages.size(), 1);
    // Nothing of the password reaches a message.
    EXPECT_FALSE(recorder.messages.join(u' ').contains(u"s3cr"));
}

// Only the SQL kinds are instantiated. KindName gives each instance a readable test name.
INSTANTIATE_TEST_SUITE_P(Drivers, SettingsSql, ::testing::Values(Kind::SQLite, Kind::PostgreSQL),
                         [](const auto& info) { return ConfigTest::KindName(info.param); });

TEST(SettingsSchemaText, CreateStatementAsDocumented)
{
    // The lookup is given "courses" in lower case and still finds the Courses table.
    EXPECT_EQ(SettingsSchema::CreateStatement(SettingsSchema::FindTable(QStringLiteral("courses"))),
              QStringLiteral("CREATE TABLE Courses (CourseID VARCHAR(50) NOT NULL DEFAULT '' PRIMARY KEY, "
                             "Title VARCHAR(255) NOT NULL DEFAULT '', GroupLabel VARCHAR(255) NOT NULL DEFAULT '', "
                             "Toolset INTEGER NOT NULL DEFAULT -1, Location VARCHAR(255) NOT NULL DEFAULT '')"));
    EXPECT_EQ(SettingsSchema::CreateStatement(SettingsSchema::FindTable(QStringLiteral("GroupExams"))),
              QStringLiteral("CREATE TABLE GroupExams (GroupID VARCHAR(50) NOT NULL DEFAULT '', "
                             "ExamID VARCHAR(50) NOT NULL DEFAULT '')"));
}

} // namespace
