#pragma once

// The SQL tables of the configuration's lists, as the settings back end and
// the user-data store read them: every query is "SELECT *" and reads the
// columns by position, so each table keeps its columns in this order.
//
//   Users        UserID(50) Password(255) MemberOf(50) FirstName(50) LastName(50) LastBook(255)
//   Groups       GroupID(50) Description(255) TestMode NoGroupSelect Teamwork
//   Courses      CourseID(50) Title(255) GroupLabel(255) Toolset Location(255)
//   Exams        ExamID(50) Title(255) Location(255)
//   GroupCourses GroupID(50) CourseID(50)
//   GroupExams   GroupID(50) ExamID(50)
//
// Texts are VARCHAR of the width given, numbers 4-byte INTEGER. The first
// column of the first four tables is their primary key; the two link tables
// have none, so registering twice keeps two rows.

#include "framework/sql/database_sql.h"

#include <QString>

#include <vector>

namespace SettingsSchema {

inline constexpr int kIdWidth = 50;
inline constexpr int kTextWidth = 255;

struct Column
{
    QString name;
    int width = 0;           // characters of a text column; 0 for an integer
    int integerDefault = 0;  // the value an integer column takes when a row is made without it
};

struct Table
{
    QString name;
    std::vector<Column> columns;
    bool firstColumnIsKey = false;
};

const std::vector<Table>& Tables();
const Table& FindTable(const QString& name);

// "CREATE TABLE <name> (...)" for both drivers.
QString CreateStatement(const Table& table);

// Creates the tables the database does not have yet (names compared
// without regard to case); the first failure, with its records left on the
// data source.
HRESULT CreateMissingTables(CDatabaseSql& database);

} // namespace SettingsSchema
