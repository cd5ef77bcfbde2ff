#include "model/config/settings_schema.h"

#include <QStringList>

namespace SettingsSchema {

namespace {

Column text(const char16_t* name, int width)
{
    return Column{QString::fromUtf16(name), width, 0};
}

Column integer(const char16_t* name, int defaultValue = 0)
{
    return Column{QString::fromUtf16(name), 0, defaultValue};
}

} // namespace

const std::vector<Table>& Tables()
{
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
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    Q_ASSERT_X(false, "SettingsSchema::FindTable", "unknown table");
    return Tables().front();
}

QString CreateStatement(const Table& table)
{
    QStringList columns;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const Column& column = table.columns[i];
        QString definition = column.name + u' ';
        if (column.width > 0)
            definition += QStringLiteral("VARCHAR(%1) NOT NULL DEFAULT ''").arg(column.width);
        else
            definition += QStringLiteral("INTEGER NOT NULL DEFAULT %1").arg(column.integerDefault);
        if (i == 0 && table.firstColumnIsKey)
            definition += QStringLiteral(" PRIMARY KEY");
        columns << definition;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, columns.join(QStringLiteral(", ")));
}

HRESULT CreateMissingTables(CDatabaseSql& database)
{
    const QStringList present = database.Tables();
    for (const Table& table : Tables()) {
        if (present.contains(table.name, Qt::CaseInsensitive))
            continue;
        const HRESULT hr = database.ExecuteCommand(CreateStatement(table));
        if (SqlHr::Failed(hr))
            return hr;
    }
    return SqlHr::Ok;
}

} // namespace SettingsSchema
