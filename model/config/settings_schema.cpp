/*
 * Describes the tables of the settings database and creates the ones that are missing. Tables()
 * holds the fixed list, built on its first call. CreateStatement turns one entry into a CREATE
 * TABLE statement for the current driver, and CreateMissingTables runs it for each listed table
 * that the database does not report yet. The text helpers count characters by code point, treating
 * a surrogate pair as one, so that widths are measured in characters, not UTF-16 units.
 */
#include "model/config/settings_schema.h"

#include "platform/resources/resource_lookup.h"

#include <QSqlRecord>
#include <QStringList>

namespace SettingsSchema {

namespace {

Column text(const char16_t* name, int width)
{
    return TextColumn(QString::fromUtf16(name), width);
}

Column integer(const char16_t* name, int defaultValue = 0)
{
    return IntegerColumn(QString::fromUtf16(name), defaultValue);
}

} // namespace

Column TextColumn(const QString& name, int width)
{
    // A text column carries a width and no integer default; an integer column carries the reverse.
    return Column{name, width, 0, Column::Kind::Text};
}

Column IntegerColumn(const QString& name, int defaultValue)
{
    return Column{name, 0, defaultValue, Column::Kind::Integer};
}

Column BinaryColumn(const QString& name)
{
    return Column{name, 0, 0, Column::Kind::Binary};
}

const std::vector<Table>& Tables()
{
    // A function-local static is initialized once, on first use, and the same vector is returned
    // to every caller.
    static const std::vector<Table> tables{
        {QStringLiteral("Users"),
         {text(u"UserID", kIdWidth), text(u"Password", kTextWidth), text(u"MemberOf", kIdWidth),
          text(u"FirstName", kIdWidth), text(u"LastName", kIdWidth), text(u"LastBook", kTextWidth)},
         true},
        {QStringLiteral("Groups"),
         {text(u"GroupID", kIdWidth), text(u"Description", kTextWidth), integer(u"TestMode"),
          integer(u"NoGroupSelect"), integer(u"Teamwork")},
         true},
        {QStringLiteral("Courses"),
         {text(u"CourseID", kIdWidth), text(u"Title", kTextWidth), text(u"GroupLabel", kTextWidth),
          integer(u"Toolset", -1), text(u"Location", kTextWidth)},
         true},
        {QStringLiteral("Exams"),
         {text(u"ExamID", kIdWidth), text(u"Title", kTextWidth), text(u"Location", kTextWidth)},
         true},
        {QStringLiteral("GroupCourses"), {text(u"GroupID", kIdWidth), text(u"CourseID", kIdWidth)}, false},
        {QStringLiteral("GroupExams"), {text(u"GroupID", kIdWidth), text(u"ExamID", kIdWidth)}, false},
    };
    return tables;
}

const Table& FindTable(const QString& name)
{
    for (const Table& table : Tables()) {
        // The lookup ignores case. An unknown name triggers the assertion in debug builds, while
        // release builds, where Q_ASSERT_X is compiled out, get the "Users" table.
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    Q_ASSERT_X(false, "SettingsSchema::FindTable", "unknown table");
    return Tables().front();
}

QString CreateStatement(const Table& table, CDatabaseSql::Driver driver)
{
    QStringList columns;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const Column& column = table.columns[i];
        QString definition = column.name + u' ';
        switch (column.kind) {
        case Column::Kind::Text:
            // For example, the course Toolset column gives "Toolset INTEGER NOT NULL DEFAULT -1",
            // and a text column gives "Name VARCHAR(width) NOT NULL DEFAULT ''".
            definition += QStringLiteral("VARCHAR(%1) NOT NULL DEFAULT ''").arg(column.width);
            break;
        case Column::Kind::Integer:
            definition += QStringLiteral("INTEGER NOT NULL DEFAULT %1").arg(column.integerDefault);
            break;
        case Column::Kind::Binary:
            // PostgreSQL takes an empty string literal as the BYTEA default; other drivers get the
            // empty hex literal X''.
            definition += driver == CDatabaseSql::Driver::PostgreSQL ? QStringLiteral("BYTEA NOT NULL DEFAULT ''")
                                                                     : QStringLiteral("BLOB NOT NULL DEFAULT X''");
            break;
        }
        // Only the first column can become the primary key, and only for tables that ask for it.
        if (i == 0 && table.firstColumnIsKey)
            definition += QStringLiteral(" PRIMARY KEY");
        columns << definition;
    }
    // The composite UNIQUE constraint follows all column definitions, as table constraints must.
    if (!table.uniqueKey.isEmpty())
        columns << QStringLiteral("UNIQUE (%1)").arg(table.uniqueKey.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, columns.join(QStringLiteral(", ")));
}

HRESULT CreateMissingTables(CDatabaseSql& database)
{
    return CreateMissingTables(database, Tables());
}

HRESULT CreateMissingTables(CDatabaseSql& database, const std::vector<Table>& tables)
{
    const QStringList present = database.Tables();
    for (const Table& table : tables) {
        // Names are compared ignoring case, so a table that the driver reports as "users" counts
        // as present.
        if (present.contains(table.name, Qt::CaseInsensitive))
            continue;
        const HRESULT hr = database.ExecuteCommand(CreateStatement(table, database.GetDriver()));
        // The first failure stops the loop, and tables created before it remain.
        if (SqlHr::Failed(hr))
            return hr;
    }
    return SqlHr::Ok;
}

qsizetype CharacterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count) {
        // A high surrogate followed by a low one counts once, while a lone surrogate counts as one
        // character. For example, "a😀b" has 4 units and 3 characters.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return count;
}

QString ValueTooLongText(const QString& column, int width)
{
    QString text = Resources::ResourceLookup::current().text(IDS_VALUE_TOO_LONG);
    // When the resource has no text, the built-in sentence is used, so %1 and %2 are always
    // filled.
    if (text.isEmpty())
        text = QStringLiteral("The value of %1 is longer than %2 characters.");
    return text.arg(column, QString::number(width));
}

void RequireColumns(CDatabaseSql& database, const QSqlQuery& row, int count)
{
    if (row.record().count() < count) {
        database.SetErrorInfo(std::nullopt);
        // The HRESULT itself is thrown, so callers must catch the SqlHr value type.
        throw SqlHr::BadBindInfo;
    }
}

QString TextAt(const QSqlQuery& row, int index, int width)
{
    const QString text = row.value(index).toString();
    qsizetype units = 0;
    for (int count = 0; units < text.size() && count < width; ++count) {
        // The string is cut after `width` characters without splitting a surrogate pair. For
        // example, with width 2 and "a😀b", units goes 1 and then 3, which gives "a😀".
        units += text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate() ? 2 : 1;
    }
    return text.left(units);
}

} // namespace SettingsSchema
