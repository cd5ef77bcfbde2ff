/*
 * Wraps one named Qt SQL connection, SQLite or PostgreSQL, behind HRESULT-style results.
 * OpenFromInitializationString parses the string, picks the driver from the provider and registers
 * a connection under a unique name that every later call looks up; Close tears it down. Statements
 * pass through run and release, and queries with bound values are reused from a cache keyed by
 * statement text. Every failure goes through fail, which stores error records and notes whether
 * the error was a lock or serialization conflict; ReportOleDbErrors later shows those records and
 * clears them.
 */
#include "framework/sql/database_sql.h"

#include "framework/core/user_message.h"
#include "framework/sql/initialization_string.h"

#include <QAtomicInteger>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>

namespace {

// Formatted reports are cut to this many characters.
constexpr qsizetype kMaxReportLength = 2047;
// Seconds a PostgreSQL server may take to answer before the open fails, so
// that an unreachable host does not hold the program for minutes.
constexpr int kConnectTimeoutSeconds = 10;
// Prepared statements kept per connection; the program runs a few dozen
// distinct texts, so a full cache means texts built from changing parts.
constexpr size_t kMaxPreparedStatements = 64;

QString driverName(CDatabaseSql::Driver driver)
{
    switch (driver) {
    case CDatabaseSql::Driver::SQLite:
        return QStringLiteral("QSQLITE");
    case CDatabaseSql::Driver::PostgreSQL:
        return QStringLiteral("QPSQL");
    case CDatabaseSql::Driver::None:
        break;
    }
    return {};
}

// A process-wide atomic counter gives each open a new name, so connections of several objects or
// threads never share one.
QString newConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tessaly-sql-%1").arg(counter.fetchAndAddRelaxed(1));
}

// "host", "host:port", "host,port" or "[v6 address]:port".
bool splitServer(const QString& dataSource, QString* host, int* port)
{
    QString text = dataSource.trimmed();
    QString portText;
    // A bracketed IPv6 address runs to the closing bracket. Only ':' or ',' may follow it, and
    // after that the port.
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return false;
        *host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (rest.front() != u':' && rest.front() != u',')
                return false;
            portText = rest.mid(1);
        }
    } else {
        // The last comma always separates the port. A colon does so only when it is the sole
        // colon, so a bare IPv6 address such as ::1 stays whole as the host. For example,
        // "db,5433" gives db and 5433, and "db:5432" gives db and 5432.
        qsizetype at = text.lastIndexOf(u',');
        if (at < 0 && text.count(u':') == 1)
            at = text.indexOf(u':');
        *host = at < 0 ? text : text.left(at);
        if (at >= 0)
            portText = text.mid(at + 1);
    }
    *host = host->trimmed();
    *port = -1;
    if (host->isEmpty())
        return false;
    // A port must parse as 1..65535. Without a port text the port stays -1, and the caller then
    // leaves the driver's default.
    if (!portText.isNull()) {
        bool ok = false;
        const int number = portText.trimmed().toInt(&ok);
        if (!ok || number <= 0 || number > 65535)
            return false;
        *port = number;
    }
    return true;
}

std::vector<SqlErrorRecord> oneRecord(const QString& description)
{
    return {SqlErrorRecord{QString(), description}};
}

} // namespace

CDatabaseSql::CDatabaseSql() = default;

CDatabaseSql::~CDatabaseSql()
{
    Close();
}

CDatabaseSql::Driver CDatabaseSql::DriverForProvider(const QString& provider)
{
    if (provider.contains(u"sqlite", Qt::CaseInsensitive))
        return Driver::SQLite;
    if (provider.contains(u"postgresql", Qt::CaseInsensitive))
        return Driver::PostgreSQL;
    return Driver::None;
}

HRESULT CDatabaseSql::OpenFromInitializationString(const QString& initializationString)
{
    // Any previous connection is closed first, so a failed open leaves the object closed.
    Close();
    const CInitializationString init = CInitializationString::Parse(initializationString);
    const QString provider = init.Value(CInitializationString::ProviderKey());
    const Driver driver = DriverForProvider(provider);
    if (driver == Driver::None) {
        SetErrorInfo(oneRecord(provider.isEmpty()
                                   ? QStringLiteral("The initialization string names no provider.")
                                   : QStringLiteral("No database driver serves the provider \"%1\".").arg(provider)));
        return SqlHr::ClassNotRegistered;
    }
    if (!QSqlDatabase::isDriverAvailable(driverName(driver))) {
        SetErrorInfo(oneRecord(QStringLiteral("The database driver %1 for the provider \"%2\" is not installed.")
                                   .arg(driverName(driver), provider)));
        return SqlHr::ClassNotRegistered;
    }
    const QString dataSource = init.Value(CInitializationString::DataSourceKey());
    if (dataSource.trimmed().isEmpty()) {
        SetErrorInfo(oneRecord(QStringLiteral("The connection names no data source.")));
        return SqlHr::InvalidArg;
    }

    // The QSqlDatabase handle lives only inside this block, because removeDatabase must not run
    // while a handle to the connection exists. For that reason the error is copied out and the
    // cleanup follows the block.
    const QString name = newConnectionName();
    QSqlError error;
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driverName(driver), name);
        if (driver == Driver::SQLite) {
            QString path = dataSource.trimmed();
            path.replace(u'\\', u'/');
            db.setDatabaseName(path);
            // Several programs share the file: wait for another's write instead of failing at once.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        } else {
            QString host;
            int port = -1;
            if (!splitServer(dataSource, &host, &port)) {
                // The handle is dropped before removeDatabase for the same reason as the block
                // around it.
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
                SetErrorInfo(oneRecord(QStringLiteral("The data source \"%1\" is not a server address.").arg(dataSource)));
                return SqlHr::InvalidArg;
            }
            db.setHostName(host);
            if (port > 0)
                db.setPort(port);
            db.setDatabaseName(init.Value(CInitializationString::InitialCatalogKey()));
            db.setUserName(init.Value(CInitializationString::UserIdKey()));
            db.setPassword(init.Value(CInitializationString::PasswordKey()));
            db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds));
        }
        opened = db.open();
        if (!opened)
            error = db.lastError();
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        return fail(SqlHr::Fail, error);
    }
    m_connectionName = name;
    m_driver = driver;
    return SqlHr::Ok;
}

void CDatabaseSql::Close()
{
    m_inTransaction = false;
    // The queries belong to the connection and must go before it.
    m_prepared.clear();
    if (m_connectionName.isEmpty())
        return;
    {
        // The handle is scoped so that it is gone before removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_driver = Driver::None;
}

bool CDatabaseSql::IsOpen() const
{
    return !m_connectionName.isEmpty();
}

QStringList CDatabaseSql::Tables() const
{
    if (!IsOpen())
        return {};
    return QSqlDatabase::database(m_connectionName, false).tables(QSql::Tables);
}

QSqlRecord CDatabaseSql::Record(const QString& table) const
{
    if (!IsOpen())
        return {};
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Unquoted names are stored folded (PostgreSQL: lower case), and not
    // every driver folds the name it is asked for: the name as listed.
    const QStringList tables = db.tables(QSql::Tables);
    for (const QString& name : tables) {
        // An exact match wins. A case-insensitive match is taken only when the exact name is not
        // listed, so with both "Item" and "item" present, the one asked for is returned.
        if (name.compare(table, Qt::CaseInsensitive) == 0 && (name == table || !tables.contains(table)))
            return db.record(name);
    }
    return {};
}

QString CDatabaseSql::EscapeIdentifier(const QString& name) const
{
    if (!IsOpen())
        return name;
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // The name is quoted the way the open connection's driver expects. On a closed object it comes
    // back unchanged.
    return db.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
}

HRESULT CDatabaseSql::BeginTransaction(TransactionMode mode)
{
    // Nested transactions are refused. The error info is cleared so that a later report does not
    // show an older error.
    if (!IsOpen() || m_inTransaction) {
        SetErrorInfo(std::nullopt);
        return SqlHr::InvalidArg;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (mode == TransactionMode::Write) {
        QSqlQuery query(db);
        // A write transaction starts with an explicit statement: IMMEDIATE takes SQLite's write
        // lock at once, and PostgreSQL gets serializable isolation. Read transactions use the
        // driver's own begin.
        const QString begin = m_driver == Driver::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                         : QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE");
        if (!query.exec(begin))
            return fail(SqlHr::ErrorsInCommand, query.lastError());
    } else if (!db.transaction()) {
        return fail(SqlHr::ErrorsInCommand, db.lastError());
    }
    m_inTransaction = true;
    m_transactionMode = mode;
    return SqlHr::Ok;
}

// Shared by commit and rollback; end is the QSqlDatabase member used for read transactions. On
// failure the transaction flag stays set.
HRESULT CDatabaseSql::endTransaction(const QString& statement, bool (QSqlDatabase::*end)())
{
    if (!IsOpen() || !m_inTransaction) {
        SetErrorInfo(std::nullopt);
        return SqlHr::InvalidArg;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // The driver's own commit keeps no error code, which tells a conflict
    // from other failures; the statement run as a query keeps it.
    if (m_transactionMode == TransactionMode::Write) {
        QSqlQuery query(db);
        if (!query.exec(statement))
            return fail(SqlHr::ErrorsInCommand, query.lastError());
    } else if (!(db.*end)()) {
        return fail(SqlHr::ErrorsInCommand, db.lastError());
    }
    m_inTransaction = false;
    return SqlHr::Ok;
}

HRESULT CDatabaseSql::CommitTransaction()
{
    return endTransaction(QStringLiteral("COMMIT"), &QSqlDatabase::commit);
}

HRESULT CDatabaseSql::RollbackTransaction()
{
    // Noted before the call, because endTransaction leaves the flag set when it fails.
    const bool inside = m_inTransaction;
    const HRESULT hr = endTransaction(QStringLiteral("ROLLBACK"), &QSqlDatabase::rollback);
    // Whatever the answer, the transaction is over.
    if (inside)
        m_inTransaction = false;
    return hr;
}

// SetErrorInfo clears the conflict flag, and then the native code decides it; with any other
// driver it stays false.
HRESULT CDatabaseSql::fail(HRESULT hr, const QSqlError& error)
{
    SetErrorInfo(RecordsFromError(error));
    const QString code = error.nativeErrorCode();
    if (m_driver == Driver::SQLite) {
        // The primary code (the low byte of an extended one): busy or locked.
        const int primary = code.toInt() & 0xFF;
        m_lastConflict = primary == 5 || primary == 6;
    } else if (m_driver == Driver::PostgreSQL) {
        // SQLSTATE 40001 is a serialization failure and 40P01 a deadlock.
        m_lastConflict = code == u"40001" || code == u"40P01";
    }
    return hr;
}

HRESULT CDatabaseSql::run(const QString& statement, const QVariantList& values, std::unique_ptr<QSqlQuery>& query)
{
    // The query stays in the out parameter even after a failure, so the caller can still pass it
    // to release.
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Without values the statement runs as it is: PostgreSQL prepares only
    // queries and changes of rows, not statements such as CREATE TABLE.
    if (values.isEmpty()) {
        // Such a query is never cached, because release drops queries that ran without values.
        query = std::make_unique<QSqlQuery>(db);
        query->setForwardOnly(true);
        if (!query->exec(statement))
            return fail(SqlHr::ErrorsInCommand, query->lastError());
        return SqlHr::Ok;
    }
    // Taken out while it runs, so that a row handler running the same
    // statement gets a query of its own.
    if (const auto it = m_prepared.find(statement); it != m_prepared.end()) {
        query = std::move(it->second);
        m_prepared.erase(it);
    } else {
        // A new text is prepared once; a failed prepare returns before any value is bound.
        query = std::make_unique<QSqlQuery>(db);
        query->setForwardOnly(true);
        if (!query->prepare(statement))
            return fail(SqlHr::ErrorsInCommand, query->lastError());
    }
    // Values bind by position, in the order given.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        // A null QString is an empty text to every caller; bound as it is it would be NULL.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query->bindValue(int(i), QStringLiteral(""));
        else
            query->bindValue(int(i), value);
    }
    if (!query->exec())
        return fail(SqlHr::ErrorsInCommand, query->lastError());
    return SqlHr::Ok;
}

void CDatabaseSql::release(const QString& statement, const QVariantList& values, std::unique_ptr<QSqlQuery> query,
                           bool keep)
{
    if (!query)
        return;
    // Ends the statement: SQLite would otherwise hold its read lock until the next run.
    query->finish();
    // A failed query goes: its statement may be stale (a changed table, a lost connection).
    if (!keep || values.isEmpty() || !IsOpen())
        return;
    // A full cache is emptied entirely instead of losing one entry: the 65th distinct text clears
    // all 64 and starts again.
    if (m_prepared.size() >= kMaxPreparedStatements)
        m_prepared.clear();
    m_prepared.emplace(statement, std::move(query));
}

HRESULT CDatabaseSql::ExecuteCommand(const QString& statement, const QVariantList& values)
{
    if (!IsOpen()) {
        SetErrorInfo(std::nullopt);
        return SqlHr::InvalidArg;
    }
    std::unique_ptr<QSqlQuery> query;
    const HRESULT hr = run(statement, values, query);
    // The query goes back to the cache only when the run succeeded.
    release(statement, values, std::move(query), !SqlHr::Failed(hr));
    return hr;
}

HRESULT CDatabaseSql::ForEachRow(const QString& statement, const QVariantList& values, const RowHandler& row)
{
    if (!IsOpen()) {
        SetErrorInfo(std::nullopt);
        return SqlHr::InvalidArg;
    }
    std::unique_ptr<QSqlQuery> query;
    HRESULT hr = run(statement, values, query);
    bool keep = !SqlHr::Failed(hr);
    try {
        // Rows are read only after a successful run. A handler returning false stops early and
        // still keeps the query, since stopping is not an error.
        while (keep && query->next()) {
            if (!row(*query)) {
                release(statement, values, std::move(query), true);
                return SqlHr::Ok;
            }
        }
    } catch (...) {
        // A handler exception drops the query from the cache and passes the exception on.
        release(statement, values, std::move(query), false);
        throw;
    }
    // next() also returns false on a fetch error. That error is reported like a failed run, and
    // the query is not cached.
    if (keep && query->lastError().type() != QSqlError::NoError) {
        hr = fail(SqlHr::ErrorsInCommand, query->lastError());
        keep = false;
    }
    release(statement, values, std::move(query), keep);
    return hr;
}

void CDatabaseSql::SetErrorInfo(std::optional<std::vector<SqlErrorRecord>> records)
{
    // Storing any error info resets the conflict flag, so only fail can set it again afterwards.
    m_lastConflict = false;
    m_errorInfo = std::move(records);
}

std::optional<std::vector<SqlErrorRecord>> CDatabaseSql::RecordsFromError(const QSqlError& error)
{
    const QString summary = error.driverText().trimmed();
    const QString detail = error.databaseText().trimmed();
    // Both texts make one record with a source, one text makes a record without a source, and two
    // empty texts make no records.
    if (summary.isEmpty() && detail.isEmpty())
        return std::nullopt;
    if (summary.isEmpty() || detail.isEmpty())
        return oneRecord(summary.isEmpty() ? detail : summary);
    return std::vector<SqlErrorRecord>{SqlErrorRecord{summary, detail}};
}

bool CDatabaseSql::ReportOleDbErrors(HRESULT hr)
{
    // Only Ok is silent; every other result is reported, including success codes other than Ok.
    if (hr == SqlHr::Ok)
        return false;
    // Taking the records clears them, as reading an error object does.
    const std::optional<std::vector<SqlErrorRecord>> records = std::exchange(m_errorInfo, std::nullopt);
    if (!records || records->empty()) {
        // Without records, only the result code and its text are shown, cut to kMaxReportLength
        // characters.
        ReportFormatted(QStringLiteral("OLE DB Error Information: hr = %1\n\n%2").arg(SqlResultHex(hr), SqlResultText(hr)));
        return true;
    }
    for (const SqlErrorRecord& record : *records) {
        if (record.source.isEmpty())
            Report(record.description);
        else
            Report(record.source + QStringLiteral(":\n\n") + record.description);
    }
    return true;
}

void CDatabaseSql::ReportFormatted(const QString& text)
{
    Report(text.left(kMaxReportLength));
}

// Every report goes to ShowUserMessage from here.
void CDatabaseSql::Report(const QString& text)
{
    ShowUserMessage(text);
}
