#include "tests/userdata/sql_fixture.h"

#include "model/config/settings_schema.h"
#include "tests/framework/sql/postgres_fixture.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace UserDataSqlTest {

std::string Name(Driver driver)
{
    return driver == Driver::SQLite ? "SQLite" : "PostgreSQL";
}

std::string Name(Layout layout)
{
    return layout == Layout::Ours ? "OurTables" : "ForeignTables";
}

QString NewDataSource(Driver driver, const QTemporaryDir& dir)
{
    if (driver == Driver::SQLite)
        return QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("userdata.db"));
    const QString database = TestPostgres::CreateDatabase();
    return database.isEmpty() ? QString() : TestPostgres::InitializationString(database);
}

bool CreateTables(CDatabaseSql& database, Layout layout)
{
    if (layout == Layout::Ours)
        return !SqlHr::Failed(SettingsSchema::CreateMissingTables(database))
            && !SqlHr::Failed(SettingsSchema::CreateMissingTables(database, CUserDataSql::UserDataTables()));
    const QString blob = database.GetDriver() == CDatabaseSql::Driver::PostgreSQL ? QStringLiteral("BYTEA")
                                                                                    : QStringLiteral("BLOB");
    const QStringList script{
        QStringLiteral("CREATE TABLE Results (UserID TEXT, CourseID TEXT, PageID TEXT, StreamID TEXT, Content %1)").arg(blob),
        QStringLiteral("CREATE TABLE History (UserID TEXT, CourseID TEXT, PageID TEXT, TimeSpent INTEGER)"),
        QStringLiteral("CREATE TABLE Workspaces (UserID TEXT, ToolsetID INTEGER, Name TEXT, Document %1)").arg(blob),
        QStringLiteral("CREATE TABLE Users (UserID TEXT, Secret TEXT, MemberOf TEXT, FirstName TEXT, LastName TEXT, LastBook TEXT)"),
        QStringLiteral("CREATE TABLE Groups (GroupID TEXT, Description TEXT, TestMode INTEGER, NoGroupSelect INTEGER, Teamwork INTEGER)"),
    };
    for (const QString& statement : script) {
        if (SqlHr::Failed(database.ExecuteCommand(statement))) {
            ADD_FAILURE() << "cannot run " << statement.toStdString();
            return false;
        }
    }
    return true;
}

QStringList Rows(CDatabaseSql& database, const QString& statement, const QVariantList& values)
{
    QStringList rows;
    const HRESULT hr = database.ForEachRow(statement, values, [&](const QSqlQuery& row) {
        QStringList columns;
        for (int i = 0; i < row.record().count(); ++i) {
            const QVariant value = row.value(i);
            if (value.isNull())
                columns << QStringLiteral("NULL");
            else if (value.typeId() == QMetaType::QByteArray)
                columns << QString::fromLatin1(value.toByteArray().toHex());
            else
                columns << value.toString();
        }
        rows << columns.join(u'|');
        return true;
    });
    EXPECT_EQ(hr, SqlHr::Ok) << statement.toStdString();
    return rows;
}

} // namespace UserDataSqlTest
