// ctest-label: config
#include "framework/sql/database_sql.h"
#include "framework/sql/initialization_string.h"
#include "tests/framework/sql/postgres_fixture.h"

#include <QDir>
#include <QSqlError>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Overrides the reporting hook so each message is kept in order instead of being shown.
class RecordingDatabase : public CDatabaseSql
{
public:
    void Report(const QString& text) override { reports << text; }
    QStringList reports;
};

// ---------------------------------------------------------------- reporting

TEST(DatabaseSqlReport, SuccessReportsNothingAndEveryOtherCodeIsReported)
{
    RecordingDatabase db;
    // The return value tells whether anything was reported; Ok reports nothing and returns false.
    EXPECT_FALSE(db.ReportOleDbErrors(SqlHr::Ok));
    EXPECT_TRUE(db.reports.isEmpty());

    // A success code other than S_OK is still reported; without records the
    // text names the code given and its description.
    EXPECT_TRUE(db.ReportOleDbErrors(SqlHr::False));
    EXPECT_TRUE(db.ReportOleDbErrors(SqlHr::ErrorsInCommand));
    // Both texts start with the code in hex after "hr = "; the line after the blank one is the
    // code's known description, or, as for 0x1, the code again padded to eight hex digits.
    EXPECT_EQ(db.reports, (QStringList{QStringLiteral("OLE DB Error Information: hr = 0x1\n\n0x00000001"),
                                       QStringLiteral("OLE DB Error Information: hr = 0x80040E14\n\n"
                                                      "The statement could not be run.")}));
}

// Records set through SetErrorInfo each become one message in their order: a source is followed by
// a colon and a blank line, while an empty source leaves the description alone. Reporting consumes
// the records, so the next failure falls back to the generic text for its code, here 0x80004005
// with "Unspecified error".
TEST(DatabaseSqlReport, EachRecordIsOneMessageInOrderAndReadingClearsThem)
{
    RecordingDatabase db;
    db.SetErrorInfo(std::vector<SqlErrorRecord>{{QStringLiteral("Server"), QStringLiteral("first")},
                                                {QString(), QStringLiteral("second without source")}});
    EXPECT_TRUE(db.ReportOleDbErrors(SqlHr::Fail));
    EXPECT_EQ(db.reports,
              (QStringList{QStringLiteral("Server:\n\nfirst"), QStringLiteral("second without source")}));
    EXPECT_FALSE(db.GetErrorInfo().has_value());

    db.reports.clear();
    db.ReportOleDbErrors(SqlHr::Fail);
    EXPECT_EQ(db.reports, QStringList{QStringLiteral("OLE DB Error Information: hr = 0x80004005\n\nUnspecified error")});
}

// A QSqlError with no error gives no records; otherwise one record takes the driver text as source
// and the database text, with its trailing newline cut, as description.
TEST(DatabaseSqlReport, DriverErrorsBecomeRecords)
{
    using Records = std::optional<std::vector<SqlErrorRecord>>;
    // Flattens records to "source|description" and treats no records as an empty list, so both
    // outcomes compare as lists.
    const auto texts = [](const Records& r) {
        QStringList out;
        for (const SqlErrorRecord& rec : r.value_or(std::vector<SqlErrorRecord>{}))
            out << rec.source + u'|' + rec.description;
        return out;
    };
    EXPECT_FALSE(CDatabaseSql::RecordsFromError(QSqlError()).has_value());
    EXPECT_EQ(texts(CDatabaseSql::RecordsFromError(QSqlError(QStringLiteral("Unable to execute"), QStringLiteral("no such table: X\n")))),
              QStringList{QStringLiteral("Unable to execute|no such table: X")});
    EXPECT_EQ(texts(CDatabaseSql::RecordsFromError(QSqlError(QString(), QStringLiteral("only the database")))),
              QStringList{QStringLiteral("|only the database")});
}

// A 3000-character text comes out as one message of 2047 characters.
TEST(DatabaseSqlReport, FormattedTextIsCutTo2047Characters)
{
    RecordingDatabase db;
    db.ReportFormatted(QString(3000, u'x'));
    ASSERT_EQ(db.reports.size(), 1);
    EXPECT_EQ(db.reports.front().size(), 2047);
}

// ---------------------------------------------------------------- opening

struct OpenCase
{
    // Used both as the generated test name and by PrintTo.
    const char* name;
    QString initialization;
    // The code OpenFromInitializationString must return, which is then passed to
    // ReportOleDbErrors.
    HRESULT hr;
    QString report; // exact text, or with a leading "~" a part of it
};

// Lets gtest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class DatabaseSqlOpenFailure : public ::testing::TestWithParam<OpenCase>
{
};

// Every failed open must return its code, leave the database closed with no driver, and yield
// exactly one report for that code.
TEST_P(DatabaseSqlOpenFailure, ReportsTheCauseAndStaysClosed)
{
    const OpenCase& c = GetParam();
    RecordingDatabase db;
    EXPECT_EQ(db.OpenFromInitializationString(c.initialization), c.hr);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.GetDriver(), CDatabaseSql::Driver::None);
    EXPECT_TRUE(db.ReportOleDbErrors(c.hr));
    ASSERT_EQ(db.reports.size(), 1) << db.reports.join(u'\n').toStdString();
    // A leading "~" checks only a part, because the rest of the driver's text is not fixed by this
    // test.
    if (c.report.startsWith(u'~'))
        EXPECT_TRUE(db.reports.front().contains(c.report.mid(1))) << db.reports.front().toStdString();
    else
        EXPECT_EQ(db.reports.front(), c.report);
}

// A missing or unmapped provider gives ClassNotRegistered; a missing data source or a port above
// 65535 gives InvalidArg; a file in a missing folder reaches the driver and fails with the
// driver's own text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseSqlOpenFailure,
    ::testing::Values(
        OpenCase{"NoProvider", QStringLiteral("Data Source=a.db"), SqlHr::ClassNotRegistered,
                 QStringLiteral("The initialization string names no provider.")},
        OpenCase{"UnknownProvider", QStringLiteral("Provider=SQLOLEDB.1;Data Source=srv"), SqlHr::ClassNotRegistered,
                 QStringLiteral("No database driver serves the provider \"SQLOLEDB.1\".")},
        OpenCase{"NoDataSource", QStringLiteral("Provider=SQLite"), SqlHr::InvalidArg,
                 QStringLiteral("The connection names no data source.")},
        OpenCase{"BadPort", QStringLiteral("Provider=PostgreSQL;Data Source=db.local:99999"), SqlHr::InvalidArg,
                 QStringLiteral("The data source \"db.local:99999\" is not a server address.")},
        OpenCase{"MissingFolder",
                 QStringLiteral("Provider=SQLite;Data Source=") + QDir::tempPath()
                     + QStringLiteral("/no-such-folder-7f3a/sub/a.db"),
                 SqlHr::Fail, QStringLiteral("~unable to open database file")}),
    [](const auto& info) { return std::string(info.param.name); });

// The provider text picks the driver even with a version suffix or extra words; Jet and an empty
// name map to None.
TEST(DatabaseSqlOpen, ProvidersMapToTheirDrivers)
{
    EXPECT_EQ(CDatabaseSql::DriverForProvider(QStringLiteral("SQLite")), CDatabaseSql::Driver::SQLite);
    EXPECT_EQ(CDatabaseSql::DriverForProvider(QStringLiteral("System.Data.SQLite.1")), CDatabaseSql::Driver::SQLite);
    EXPECT_EQ(CDatabaseSql::DriverForProvider(QStringLiteral("PostgreSQL OLE DB Provider")),
              CDatabaseSql::Driver::PostgreSQL);
    EXPECT_EQ(CDatabaseSql::DriverForProvider(QStringLiteral("Microsoft.Jet.OLEDB.4.0")), CDatabaseSql::Driver::None);
    EXPECT_EQ(CDatabaseSql::DriverForProvider(QString()), CDatabaseSql::Driver::None);
}

// ---------------------------------------------------------------- statements

// The same statements on SQLite and on PostgreSQL.
class DatabaseSqlStatements : public ::testing::TestWithParam<CDatabaseSql::Driver>
{
protected:
    // SQLite gets a file in this test's own temporary folder and PostgreSQL a fresh database on
    // the shared server, so no test sees another's tables; a failing ASSERT here skips the test
    // body.
    void SetUp() override
    {
        if (GetParam() == CDatabaseSql::Driver::SQLite) {
            // Stored data may come with Windows separators.
            QString path = m_dir.filePath(QStringLiteral("data.db"));
            path.replace(u'/', u'\\');
            m_init = QStringLiteral("Provider=SQLite;Data Source=") + path;
        } else {
            const QString database = TestPostgres::CreateDatabase();
            ASSERT_FALSE(database.isEmpty());
            m_init = TestPostgres::InitializationString(database);
        }
        // The reports are joined into the failure message so a failed open shows the driver's
        // reason.
        ASSERT_EQ(m_db.OpenFromInitializationString(m_init), SqlHr::Ok) << m_db.reports.join(u'\n').toStdString();
        ASSERT_EQ(m_db.GetDriver(), GetParam());
    }

    // Members are destroyed in reverse order, so the database closes before the temporary folder
    // and its file are removed.
    QTemporaryDir m_dir;
    QString m_init;
    RecordingDatabase m_db;
};

TEST_P(DatabaseSqlStatements, BoundValuesRoundTripWhateverTheyHold)
{
    ASSERT_EQ(m_db.ExecuteCommand(QStringLiteral("CREATE TABLE Notes (Name VARCHAR(50) NOT NULL, Number INTEGER)")),
              SqlHr::Ok);
    // A null QString goes in as an empty text, not as NULL.
    const QStringList names{QStringLiteral("O'Brien"), QStringLiteral("x'); DROP TABLE Notes; --"),
                            QStringLiteral("Zoë \"quoted\""), QString()};
    // Numbers run from 1 to 4 in insertion order, which the ORDER BY read below relies on.
    int number = 0;
    for (const QString& name : names)
        ASSERT_EQ(m_db.ExecuteCommand(QStringLiteral("INSERT INTO Notes (Name, Number) VALUES (?, ?)"), {name, ++number}),
                  SqlHr::Ok);
    // PostgreSQL folds unquoted names to lower case, hence the case-insensitive check.
    EXPECT_TRUE(m_db.Tables().contains(QStringLiteral("notes"), Qt::CaseInsensitive));

    QStringList read;
    // The handler runs once per row in result order; returning true asks for the next row.
    EXPECT_EQ(m_db.ForEachRow(QStringLiteral("SELECT * FROM Notes ORDER BY Number"), {},
                              [&](const QSqlQuery& row) {
                                  read << row.value(0).toString() + u'=' + row.value(1).toString();
                                  return true;
                              }),
              SqlHr::Ok);
    EXPECT_EQ(read, (QStringList{names[0] + QStringLiteral("=1"), names[1] + QStringLiteral("=2"),
                                 names[2] + QStringLiteral("=3"), QStringLiteral("=4")}));

    // A handler that says stop ends the walk.
    int seen = 0;
    // Three rows match, but the handler returns false on its first call since ++seen < 1 is 1 < 1,
    // so only one row is seen, and stopping early still returns Ok.
    EXPECT_EQ(m_db.ForEachRow(QStringLiteral("SELECT * FROM Notes WHERE Name <> ?"), {names[0]},
                              [&](const QSqlQuery&) { return ++seen < 1; }),
              SqlHr::Ok);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(m_db.reports.isEmpty());
}

TEST_P(DatabaseSqlStatements, FailedStatementsLeaveTheDriversTextAndClosedSourcesRefuse)
{
    // The missing table gives ErrorsInCommand and leaves the driver's text as a record, so the
    // report names the table.
    const HRESULT hr = m_db.ForEachRow(QStringLiteral("SELECT * FROM Missing"), {}, [](const QSqlQuery&) { return true; });
    EXPECT_EQ(hr, SqlHr::ErrorsInCommand);
    m_db.ReportOleDbErrors(hr);
    ASSERT_EQ(m_db.reports.size(), 1);
    EXPECT_TRUE(m_db.reports.front().contains(u"missing", Qt::CaseInsensitive)) << m_db.reports.front().toStdString();

    m_db.reports.clear();
    m_db.Close();
    EXPECT_FALSE(m_db.IsOpen());
    // Once closed, a command is refused with InvalidArg and no record, so the report is the
    // generic text for that code.
    const HRESULT closed = m_db.ExecuteCommand(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    EXPECT_EQ(closed, SqlHr::InvalidArg);
    m_db.ReportOleDbErrors(closed);
    EXPECT_EQ(m_db.reports,
              QStringList{QStringLiteral("OLE DB Error Information: hr = 0x80070057\n\nAn argument is not valid.")});
}

INSTANTIATE_TEST_SUITE_P(Drivers, DatabaseSqlStatements,
                         ::testing::Values(CDatabaseSql::Driver::SQLite, CDatabaseSql::Driver::PostgreSQL),
                         [](const auto& info) {
                             return info.param == CDatabaseSql::Driver::SQLite ? std::string("SQLite")
                                                                               : std::string("PostgreSQL");
                         });

// The server refuses the login; the single report must carry the server's reason yet not the
// password. The data source puts a comma between host and port, unlike the colon form
// InitializationString builds, and the expected server reason shows this form reaches the server
// too.
TEST(DatabaseSqlPostgres, RefusedLoginNeverShowsThePassword)
{
    const TestPostgres::Server* server = TestPostgres::Shared();
    ASSERT_NE(server, nullptr);
    RecordingDatabase db;
    const QString wrong = QStringLiteral("Wr0ngPassw0rd");
    const HRESULT hr = db.OpenFromInitializationString(
        QStringLiteral("Provider=PostgreSQL;Data Source=%1,%2;Initial Catalog=postgres;User ID=%3;Password=%4")
            .arg(server->host)
            .arg(server->port)
            .arg(server->user, wrong));
    EXPECT_EQ(hr, SqlHr::Fail);
    EXPECT_FALSE(db.IsOpen());
    db.ReportOleDbErrors(hr);
    ASSERT_EQ(db.reports.size(), 1);
    EXPECT_TRUE(db.reports.front().contains(u"password authentication failed")) << db.reports.front().toStdString();
    EXPECT_FALSE(db.reports.front().contains(wrong));
}

} // namespace
