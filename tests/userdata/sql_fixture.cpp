/*
 * Builds the databases and files the SQL user-data tests start from. NewDataSource gives each
 * driver a fresh, empty data source, and CreateTables fills it with either the program's own
 * schema or a hand-written foreign one. WriteMergeFixture writes a compound file for a merge to
 * read, and Rows flattens a query's result into strings that tests compare whole. The Name
 * overloads give the parameter values readable names in test output.
 */
#include "tests/userdata/sql_fixture.h"

#include "model/config/settings_schema.h"
#include "tests/framework/sql/postgres_fixture.h"
#include "tests/userdata/user_data_fixture.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace UserDataSqlTest {

std::string Name(Driver driver)
{
    // Any driver other than SQLite is named PostgreSQL.
    return driver == Driver::SQLite ? "SQLite" : "PostgreSQL";
}

std::string Name(Layout layout)
{
    return layout == Layout::Ours ? "OurTables" : "ForeignTables";
}

QString NewDataSource(Driver driver, const QTemporaryDir& dir)
{
    // SQLite needs only a file path; "userdata.db" lives in the caller's temporary folder, so it
    // goes away with the folder.
    if (driver == Driver::SQLite)
        return QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("userdata.db"));
    const QString database = TestPostgres::CreateDatabase();
    // An empty database name means no PostgreSQL database could be made, and the empty string
    // passes that on to the caller.
    return database.isEmpty() ? QString() : TestPostgres::InitializationString(database);
}

bool CreateTables(CDatabaseSql& database, Layout layout)
{
    // The settings tables come first; with && the user-data tables are not tried once the settings
    // tables fail.
    if (layout == Layout::Ours)
        return !SqlHr::Failed(SettingsSchema::CreateMissingTables(database))
            && !SqlHr::Failed(SettingsSchema::CreateMissingTables(database, CUserDataSql::UserDataTables()));
    // PostgreSQL has no BLOB type, so the binary columns use BYTEA there.
    const QString blob = database.GetDriver() == CDatabaseSql::Driver::PostgreSQL ? QStringLiteral("BYTEA")
                                                                                    : QStringLiteral("BLOB");
    const QStringList script{
        QStringLiteral("CREATE TABLE Results (UserID TEXT, CourseID TEXT, PageID TEXT, StreamID TEXT, Content %1)").arg(blob),
        QStringLiteral("CREATE TABLE History (UserID TEXT, CourseID TEXT, PageID TEXT, TimeSpent INTEGER)"),
        QStringLiteral("CREATE TABLE Workspaces (UserID TEXT, ToolsetID INTEGER, Name TEXT, Document %1)").arg(blob),
        QStringLiteral("CREATE TABLE Users (UserID TEXT, Secret TEXT, MemberOf TEXT, FirstName TEXT, LastName TEXT, LastBook TEXT)"),
        QStringLiteral("CREATE TABLE Groups (GroupID TEXT, Description TEXT, TestMode INTEGER, NoGroupSelect INTEGER, Teamwork INTEGER)"),
    };
    // The script stops at the first statement that fails; ADD_FAILURE marks the test failed
    // without ending it, and false tells the caller.
    for (const QString& statement : script) {
        if (SqlHr::Failed(database.ExecuteCommand(statement))) {
            ADD_FAILURE() << "cannot run " << statement.toStdString();
            return false;
        }
    }
    return true;
}

bool WriteMergeFixture(const QString& path)
{
    using namespace UserDataTest;
    auto file = CompoundFile::create(path);
    if (!file.ok())
        return false;
    QList<Result> many;
    for (int i = 0; i < 300; ++i)
        many.append({QStringLiteral("question%1").arg(i), 1, 1});
    Workspace workspace;
    workspace.text = QStringLiteral("from the file");
    QByteArray workspaceBytes;
    {
        CArchive ar(&workspaceBytes);
        workspace.Serialize(ar);
    }
    const Storage root = file.value()->root();
    putStream(root, QStringLiteral("User/Data"), userRecord(QStringLiteral("pw"), 2, QStringLiteral("C1")));
    putStream(root, QStringLiteral("C1/ ScoreDbg5"), scoreArchive(QStringLiteral("c1.qadb"), {{QStringLiteral("q1"), 3, 1}}));
    putStream(root, QStringLiteral("C1/p1/Data"),
              le32(2) + le32(1) + str(QStringLiteral("txtname")) + str(QStringLiteral("merged")) + le32(0));
    putStream(root, QStringLiteral("C1/p1/pictchart"), QByteArray("object state"));
    putStream(root, QStringLiteral("C1/Notes"), le32(3) + QByteArray("a\0b\0c\0", 6));
    putStream(root, QStringLiteral("C2/ ScoreDbg5"), scoreArchive(QStringLiteral("c2.qadb"), many));
    putStream(root, QStringLiteral("Workspaces3/alpha"), workspaceBytes);
    // The ASSERTs in putStream return only from putStream, so a fatal failure there is caught here
    // and turned into false.
    return !testing::Test::HasFatalFailure();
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
    // A failing query is reported here, but the rows gathered before the failure are still
    // returned.
    EXPECT_EQ(hr, SqlHr::Ok) << statement.toStdString();
    return rows;
}

} // namespace UserDataSqlTest
