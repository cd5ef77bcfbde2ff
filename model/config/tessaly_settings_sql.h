#pragma once

// The settings back end on the SQL tables of the selected connection (see
// settings_schema.h). The changes up to Save (or Close) run in one
// transaction, so that many registrations reach the disk once; each change
// runs under a savepoint of its own, so a failing one is undone alone and
// the others keep their results. Others see the changes after Save. Every
// value is a bound parameter. Database failures are reported through the
// data source and end the operation with false (or with what was read
// before the failure left in the output array).

#include "framework/sql/database_sql.h"
#include "model/config/tessaly_settings.h"

class CTessalyConfig;

class CTessalySettingsSql : public CTessalySettings
{
public:
    // "The value of %1 is longer than %2 characters.": a text too long for its column.
    static constexpr uint32_t IDS_VALUE_TOO_LONG = 9190;

    CTessalySettingsSql();
    ~CTessalySettingsSql() override;

    // Opens the configuration's selected connection and creates the tables
    // it lacks. No selected connection gives false without a message; a
    // failure to open or to create is reported.
    bool Open(const CTessalyConfig& config);
    CDatabaseSql& GetDatabase() { return m_db; }

    void GetCourseNames(QStringList& names, const std::optional<QString>& group = std::nullopt) override;
    // Every course registered for the group (for any group without one), in
    // name order, each once; registrations without a Courses row add nothing.
    bool GetGroupCourses(CCourseArray& courses, const std::optional<QString>& group = std::nullopt) override;
    // The same for exams, in registration order, duplicates kept.
    void GetGroupExams(CExamArray& exams, const std::optional<QString>& group = std::nullopt) override;
    void GetGroups(CUserGroupArray& groups) override;
    void GetUsers(CUserArray& users, bool byLastName) override;
    // Inserts the course or updates its row. A value longer than its
    // column is refused with a message, not cut.
    bool SaveCourse(const QString& name, const QString& title, const QString& group, int32_t toolset,
                    const QString& location) override;
    // Not offered here: false, nothing changes.
    bool RemoveCourse(const QString& name) override;
    // Inserts a registration row (no duplicate test).
    bool AddGroupCourse(const QString& courseName, const QString& groupName) override;
    bool AddGroupExam(const QString& examName, const QString& groupName) override;
    // Commits the changes; false, after the message, when that fails (the
    // changes are then undone).
    bool Save() override;
    // Commits what is left, then closes.
    void Close() override;

private:
    // Runs one change under a savepoint (in the transaction it begins when
    // none is open) and undoes it when it gives false.
    template <typename Change>
    bool change(Change&& run);
    // False, with the message, when the value does not fit the column.
    bool fits(const QString& column, const QString& value, int width);
    bool addRegistration(const QString& table, const QString& column, const QString& name, const QString& groupName);
    // Column 2 of every row of the link table (of the group's rows with a group).
    QStringList registeredNames(const QString& table, const std::optional<QString>& group);

    CDatabaseSql m_db;
};
