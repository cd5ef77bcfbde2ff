/*
 * Implements the settings interface on the SQL tables, reading every row by position through the
 * schema's helpers. Every read runs inside a try that catches the HRESULT thrown by ThrowOnFailure
 * or RequireColumns and reports it through m_db. Link tables are read in full into a list of names
 * before the detail rows are queried, so no two statements deliver rows at once. Writes first
 * check each value against its column width with fits, then run inside change, which opens the
 * transaction that Save commits and wraps each write in a savepoint. Close, which the destructor
 * calls, ends with Save.
 */
#include "model/config/tessaly_settings_sql.h"

#include "model/config/settings_schema.h"
#include "model/config/tessaly_config.h"

#include <QSqlRecord>

#include <memory>

namespace {

using SettingsSchema::kIdWidth;
using SettingsSchema::kTextWidth;
using SettingsSchema::CharacterCount;
using SettingsSchema::RequireColumns;
using SettingsSchema::TextAt;

int32_t integerAt(const QSqlQuery& row, int index)
{
    // QVariant::toInt yields 0 for NULL or for a value that does not convert, so a missing flag
    // reads as off.
    return row.value(index).toInt();
}

} // namespace

CTessalySettingsSql::CTessalySettingsSql() = default;

CTessalySettingsSql::~CTessalySettingsSql()
{
    // Pending changes are committed by Close when the object goes away.
    Close();
}

bool CTessalySettingsSql::Open(const CTessalyConfig& config)
{
    CConnection connection;
    // With no selected connection m_db is left untouched and nothing is reported.
    if (!config.GetSelectedConnection(connection))
        return false;
    HRESULT hr = m_db.OpenFromInitializationString(connection.m_strInitString);
    if (SqlHr::Failed(hr)) {
        m_db.ReportOleDbErrors(hr);
        return false;
    }
    hr = SettingsSchema::CreateMissingTables(m_db);
    if (SqlHr::Failed(hr)) {
        m_db.ReportOleDbErrors(hr);
        // A failure to create the tables closes the just-opened connection, so a failed Open
        // leaves no open connection behind.
        m_db.Close();
        return false;
    }
    return true;
}

template <typename Change>
bool CTessalySettingsSql::change(Change&& run)
{
    // A transaction is begun only when none is open. The first change after Open or Save starts it
    // and later changes join it until Save. A failed begin has its error info cleared so it is not
    // reported later.
    if (!m_db.InTransaction() && SqlHr::Failed(m_db.BeginTransaction()))
        m_db.SetErrorInfo(std::nullopt); // then each statement commits itself, as before
    // The savepoint's name is reused by every change; that works because each call releases it
    // before it returns. When it cannot be set, the change runs without a guard and a failure is
    // not undone.
    const bool guarded = SqlHr::Ok == m_db.ExecuteCommand(QStringLiteral("SAVEPOINT change"));
    if (!guarded)
        m_db.SetErrorInfo(std::nullopt);
    const bool done = run();
    if (guarded) {
        // ROLLBACK TO undoes only this change's statements and leaves the savepoint in place; the
        // RELEASE that follows in both cases removes it and keeps the transaction open for Save.
        if (!done)
            m_db.ExecuteCommand(QStringLiteral("ROLLBACK TO SAVEPOINT change"));
        m_db.ExecuteCommand(QStringLiteral("RELEASE SAVEPOINT change"));
    }
    return done;
}

bool CTessalySettingsSql::fits(const QString& column, const QString& value, int width)
{
    // Counts code points, so a character outside the BMP counts as one. For example, a
    // 51-character CourseID fails against kIdWidth 50 and reports "The value of CourseID is longer
    // than 50 characters."; at 50 characters it passes.
    if (CharacterCount(value) <= width)
        return true;
    m_db.Report(SettingsSchema::ValueTooLongText(column, width));
    return false;
}

QStringList CTessalySettingsSql::registeredNames(const QString& table, const std::optional<QString>& group)
{
    QStringList names;
    // Returning true keeps the rows coming. A row with fewer than 2 columns makes RequireColumns
    // throw, and the calling method's catch reports that.
    const auto collect = [&](const QSqlQuery& row) {
        RequireColumns(m_db, row, 2);
        names << TextAt(row, 1, kIdWidth);
        return true;
    };
    // The group is a bound parameter; only the table name is put into the text, and it comes from
    // the callers' literals.
    if (group)
        ThrowOnFailure(m_db.ForEachRow(QStringLiteral("SELECT * FROM %1 WHERE (GroupID=?)").arg(table), {*group}, collect));
    else
        ThrowOnFailure(m_db.ForEachRow(QStringLiteral("SELECT * FROM %1").arg(table), {}, collect));
    return names;
}

void CTessalySettingsSql::GetCourseNames(QStringList& names, const std::optional<QString>& group)
{
    // The labels follow the courses' name order, first occurrence kept: courses A "Math", B "Art",
    // C "Math" give "Math", "Art". On a failure the labels of the courses read so far remain.
    names.clear();
    CCourseArray courses;
    GetGroupCourses(courses, group);
    for (const CContent* course : courses) {
        if (!names.contains(course->m_strGroup))
            names.append(course->m_strGroup);
    }
}

bool CTessalySettingsSql::GetGroupCourses(CCourseArray& courses, const std::optional<QString>& group)
{
    try {
        // All registered IDs are read before the first Courses query runs.
        const QStringList ids = registeredNames(QStringLiteral("GroupCourses"), group);
        for (const QString& id : ids) {
            // One query per registration row, so an ID registered twice is queried twice.
            ThrowOnFailure(m_db.ForEachRow(QStringLiteral("SELECT * FROM Courses WHERE (CourseID=?)"), {id},
                                           [&](const QSqlQuery& row) {
                                               RequireColumns(m_db, row, 5);
                                               auto course = std::make_unique<CCourse>();
                                               course->m_strName = TextAt(row, 0, kIdWidth);
                                               course->m_strTitle = TextAt(row, 1, kTextWidth);
                                               course->m_strGroup = TextAt(row, 2, kTextWidth);
                                               course->m_nToolset = integerAt(row, 3);
                                               course->m_strLocation = TextAt(row, 4, kTextWidth);
                                               // When InsertSorted gives a negative result the
                                               // array has not taken the course, and the unique_ptr
                                               // deletes it; that is how a doubly registered course
                                               // appears once.
                                               if (courses.InsertSorted(course.get()) >= 0)
                                                   course.release();
                                               // Stops after the first row; CourseID is the table's
                                               // key, so there is at most one.
                                               return false; // the first row only
                                           }));
        }
        return true;
    } catch (HRESULT hr) {
        m_db.ReportOleDbErrors(hr);
        return false;
    }
}

void CTessalySettingsSql::GetGroupExams(CExamArray& exams, const std::optional<QString>& group)
{
    try {
        const QStringList ids = registeredNames(QStringLiteral("GroupExams"), group);
        for (const QString& id : ids) {
            ThrowOnFailure(m_db.ForEachRow(QStringLiteral("SELECT * FROM Exams WHERE (ExamID=?)"), {id},
                                           [&](const QSqlQuery& row) {
                                               RequireColumns(m_db, row, 3);
                                               auto exam = std::make_unique<CExam>();
                                               exam->m_strName = TextAt(row, 0, kIdWidth);
                                               exam->m_strTitle = TextAt(row, 1, kTextWidth);
                                               exam->m_strLocation = TextAt(row, 2, kTextWidth);
                                               // Add appends without a check, so the exams keep
                                               // registration order and duplicates.
                                               exams.Add(exam.release());
                                               return false;
                                           }));
        }
    } catch (HRESULT hr) {
        // Exams read so far stay; the caller has no result that shows the failure.
        m_db.ReportOleDbErrors(hr);
    }
}

void CTessalySettingsSql::GetGroups(CUserGroupArray& groups)
{
    // Emptied first, unlike the XML back end's arrays, which are only added to.
    groups.DeleteAll();
    try {
        // All group rows first: a second statement must not run while the first still delivers rows.
        std::vector<std::unique_ptr<CUserGroup>> read;
        ThrowOnFailure(m_db.ForEachRow(QStringLiteral("SELECT * FROM Groups"), {}, [&](const QSqlQuery& row) {
            RequireColumns(m_db, row, 4);
            auto group = std::make_unique<CUserGroup>();
            group->m_strName = TextAt(row, 0, kIdWidth);
            group->m_strDescription = TextAt(row, 1, kTextWidth);
            group->m_bTestMode = integerAt(row, 2) != 0;
            group->m_bNoGroupSelect = integerAt(row, 3) != 0;
            read.push_back(std::move(group));
            return true;
        }));
        for (std::unique_ptr<CUserGroup>& group : read) {
            // Two more queries per group, run only after the Groups statement has finished.
            group->m_arrRegCourses = registeredNames(QStringLiteral("GroupCourses"), group->m_strName);
            group->m_arrRegTests = registeredNames(QStringLiteral("GroupExams"), group->m_strName);
            if (groups.InsertSorted(group.get()) >= 0)
                group.release();
        }
    } catch (HRESULT hr) {
        m_db.ReportOleDbErrors(hr);
    }
}

void CTessalySettingsSql::GetUsers(CUserArray& users, bool byLastName)
{
    users.DeleteAll();
    // Users are handed to the placement one by one; Finish after the catch completes whatever was
    // placed.
    CUserPlacement placement(users, byLastName);
    try {
        ThrowOnFailure(m_db.ForEachRow(QStringLiteral("SELECT * FROM Users"), {}, [&](const QSqlQuery& row) {
            RequireColumns(m_db, row, 5);
            auto user = std::make_unique<CUser>();
            user->m_strLoginName = TextAt(row, 0, kIdWidth);
            // Column 1, the password, is skipped, so it never reaches the CUser.
            user->m_strMemberOf = TextAt(row, 2, kIdWidth);
            user->m_strFirstName = TextAt(row, 3, kIdWidth);
            user->m_strLastName = TextAt(row, 4, kIdWidth);
            placement.Place(std::move(user));
            return true;
        }));
    } catch (HRESULT hr) {
        m_db.ReportOleDbErrors(hr);
    }
    // What was read before a failure stays.
    placement.Finish();
}

bool CTessalySettingsSql::SaveCourse(const QString& name, const QString& title, const QString& group,
                                     int32_t toolset, const QString& location)
{
    // All four widths are checked before any statement runs. The first value that is too long is
    // reported and ends the call, so a refused course opens no transaction.
    if (!fits(QStringLiteral("CourseID"), name, kIdWidth) || !fits(QStringLiteral("Title"), title, kTextWidth)
        || !fits(QStringLiteral("GroupLabel"), group, kTextWidth)
        || !fits(QStringLiteral("Location"), location, kTextWidth))
        return false;
    return change([&] {
        try {
            bool exists = false;
            // Probes for an existing row and stops at the first one; that choice decides between
            // UPDATE and INSERT.
            ThrowOnFailure(m_db.ForEachRow(QStringLiteral("SELECT * FROM Courses WHERE CourseID=?"), {name},
                                           [&](const QSqlQuery&) {
                                               exists = true;
                                               return false;
                                           }));
            if (exists)
                ThrowOnFailure(m_db.ExecuteCommand(
                    QStringLiteral("UPDATE Courses SET Title=?, GroupLabel=?, Toolset=?, Location=? WHERE CourseID=?"),
                    {title, group, toolset, location, name}));
            else
                ThrowOnFailure(m_db.ExecuteCommand(
                    QStringLiteral("INSERT INTO Courses (CourseID, Title, GroupLabel, Toolset, Location) VALUES (?, ?, ?, ?, ?)"),
                    {name, title, group, toolset, location}));
            return true;
        } catch (HRESULT hr) {
            m_db.ReportOleDbErrors(hr);
            return false;
        }
    });
}

bool CTessalySettingsSql::RemoveCourse(const QString&)
{
    return false;
}

bool CTessalySettingsSql::addRegistration(const QString& table, const QString& column, const QString& name,
                                          const QString& groupName)
{
    // The group name is checked first; the message names the link column, for example "ExamID".
    if (!fits(QStringLiteral("GroupID"), groupName, kIdWidth) || !fits(column, name, kIdWidth))
        return false;
    return change([&] {
        // For example, AddGroupExam("E1", "G") runs "INSERT INTO GroupExams (GroupID,ExamID)
        // VALUES (?,?)" with G and E1 bound. The table has no key, so a second call adds a second
        // row.
        const HRESULT hr = m_db.ExecuteCommand(QStringLiteral("INSERT INTO %1 (GroupID,%2) VALUES (?,?)").arg(table, column),
                                               {groupName, name});
        if (SqlHr::Failed(hr)) {
            m_db.ReportOleDbErrors(hr);
            return false;
        }
        return true;
    });
}

bool CTessalySettingsSql::AddGroupCourse(const QString& courseName, const QString& groupName)
{
    return addRegistration(QStringLiteral("GroupCourses"), QStringLiteral("CourseID"), courseName, groupName);
}

bool CTessalySettingsSql::AddGroupExam(const QString& examName, const QString& groupName)
{
    return addRegistration(QStringLiteral("GroupExams"), QStringLiteral("ExamID"), examName, groupName);
}

bool CTessalySettingsSql::Save()
{
    // With no transaction there is nothing to commit: either nothing changed, or each change ran
    // unguarded and committed itself.
    if (!m_db.InTransaction())
        return true;
    const HRESULT hr = m_db.CommitTransaction();
    if (SqlHr::Failed(hr)) {
        m_db.ReportOleDbErrors(hr);
        // The rollback undoes every change since the transaction began, not just the last one; the
        // error info is then cleared so only the commit failure is reported.
        m_db.RollbackTransaction();
        m_db.SetErrorInfo(std::nullopt);
        return false;
    }
    return true;
}

void CTessalySettingsSql::Close()
{
    if (m_db.IsOpen())
        Save();
    m_db.Close();
}
