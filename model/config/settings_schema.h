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
//
// The user-data store describes its own tables with the same records; they
// add binary columns (BLOB in SQLite, BYTEA in PostgreSQL) and unique keys
// over several columns. Widths count characters (code points), as the
// databases do.

#include "framework/sql/database_sql.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace SettingsSchema {

inline constexpr int kIdWidth = 50;
inline constexpr int kTextWidth = 255;

struct Column
{
    enum class Kind { Text, Integer, Binary };

    QString name;
    int width = 0;           // characters of a text column; 0 for the others
    int integerDefault = 0;  // the value an integer column takes when a row is made without it
    Kind kind = Kind::Text;
};

struct Table
{
    QString name;
    std::vector<Column> columns;
    bool firstColumnIsKey = false;
    // Columns whose values together are unique; none when empty.
    QStringList uniqueKey = {};
};

Column TextColumn(const QString& name, int width);
Column IntegerColumn(const QString& name, int defaultValue = 0);
Column BinaryColumn(const QString& name);

// The settings back end's tables.
const std::vector<Table>& Tables();
const Table& FindTable(const QString& name);

// "CREATE TABLE <name> (...)"; the driver decides the binary type only.
QString CreateStatement(const Table& table, CDatabaseSql::Driver driver = CDatabaseSql::Driver::SQLite);

// Creates the tables (the settings tables without a list) the database
// does not have yet (names compared without regard to case); the first
// failure, with its records left on the data source.
HRESULT CreateMissingTables(CDatabaseSql& database);
HRESULT CreateMissingTables(CDatabaseSql& database, const std::vector<Table>& tables);

// ---- Reading and writing rows by position

// The number of characters (code points) of the text.
qsizetype CharacterCount(QStringView text);
// "The value of %1 is longer than %2 characters." (string 9190) filled.
inline constexpr uint32_t IDS_VALUE_TOO_LONG = 9190;
QString ValueTooLongText(const QString& column, int width);
// Ends the operation (throws SqlHr::BadBindInfo, with no records on the
// data source) when the row has fewer columns than are read from it.
void RequireColumns(CDatabaseSql& database, const QSqlQuery& row, int count);
// A text read back, cut to its column's width at a character boundary.
QString TextAt(const QSqlQuery& row, int index, int width);

} // namespace SettingsSchema
