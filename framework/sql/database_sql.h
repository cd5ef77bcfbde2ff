#pragma once

// A data source of the settings and user-data back ends, opened from the
// initialisation string of a configured connection. A "Provider" that names
// SQLite opens the file given as "Data Source" with the SQLite driver; one
// that names PostgreSQL opens "Initial Catalog" on the server "Data Source"
// (host, optionally followed by ":" or "," and the port) as "User ID" with
// "Password". Every value goes into a statement as a bound parameter.
//
// A failed call leaves its error records on the data source (the driver's
// texts) and returns a failure code; ReportOleDbErrors turns them into texts
// for the person, each passed to Report. The records stay until they are
// reported or the next failure replaces them. Used on one thread.

#include "framework/sql/sql_result.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QSqlError;

// One error record: where it comes from and what went wrong.
struct SqlErrorRecord
{
    QString source;
    QString description;
};

class CDatabaseSql
{
public:
    enum class Driver { None, SQLite, PostgreSQL };

    CDatabaseSql();
    virtual ~CDatabaseSql();
    CDatabaseSql(const CDatabaseSql&) = delete;
    CDatabaseSql& operator=(const CDatabaseSql&) = delete;

    // Opens the data source the string describes, without asking the person
    // anything; an open data source is closed first. Failures leave their
    // error records: an unknown or missing provider ClassNotRegistered, a
    // provider without a data source InvalidArg, a refused connection Fail.
    HRESULT OpenFromInitializationString(const QString& initializationString);
    void Close();
    bool IsOpen() const;
    Driver GetDriver() const { return m_driver; }
    // The driver for a provider name; None when no driver serves it.
    static Driver DriverForProvider(const QString& provider);

    // Runs one statement that returns no rows, with its "?" placeholders
    // bound to the values in order (a null QString as an empty text). InvalidArg when the data source is not
    // open, ErrorsInCommand (with the driver's records) when it fails.
    HRESULT ExecuteCommand(const QString& statement, const QVariantList& values = {});
    // Runs a statement that returns rows and calls row for each, in the
    // order the database gives them, until it returns false. Failures as
    // ExecuteCommand; a failure while fetching ends the walk.
    using RowHandler = std::function<bool(const QSqlQuery& row)>;
    HRESULT ForEachRow(const QString& statement, const QVariantList& values, const RowHandler& row);
    // The names of the tables the database holds.
    QStringList Tables() const;
    // The columns of the table as the driver describes them, in their
    // order; empty when there is no such table.
    QSqlRecord Record(const QString& table) const;
    // A column name as the driver quotes it, so that a name read from the
    // database's own description goes into a statement as a name only.
    QString EscapeIdentifier(const QString& name) const;

    // Default: one transaction around several statements, so that they
    // reach the disk once. Write: a read-then-write that others must not
    // interleave with; SQLite takes the write lock at the start (waiting
    // out another writer), PostgreSQL runs it serializable, so that a
    // conflict with another writer fails with a conflict (see
    // LastFailureIsConflict) instead of mixing the two. Failures as
    // ExecuteCommand; Begin fails inside a transaction, Commit and Rollback
    // outside one.
    enum class TransactionMode { Default, Write };
    HRESULT BeginTransaction(TransactionMode mode = TransactionMode::Default);
    HRESULT CommitTransaction();
    HRESULT RollbackTransaction();
    bool InTransaction() const { return m_inTransaction; }
    // Whether the last failure was a conflict with another writer that
    // the same work may get past when it runs again: SQLite busy or locked,
    // PostgreSQL serialization failure or deadlock.
    bool LastFailureIsConflict() const { return m_lastConflict; }

    // Reports the error records left by the failed call hr and clears them.
    // S_OK reports nothing and gives false; any other value (a success code
    // too) is reported and gives true. Without records the text names hr
    // and its description.
    bool ReportOleDbErrors(HRESULT hr);
    // Passes the text to Report, cut to 2047 characters.
    void ReportFormatted(const QString& text);
    // Shows the text to the person (the user-message reporter, OK only).
    // Derived classes may send the texts elsewhere.
    virtual void Report(const QString& text);

    // The error records of the last failure; none when there are none.
    const std::optional<std::vector<SqlErrorRecord>>& GetErrorInfo() const { return m_errorInfo; }
    // Replaces them (none clears them).
    void SetErrorInfo(std::optional<std::vector<SqlErrorRecord>> records);
    // The records of a driver error; none when the driver gave no text.
    static std::optional<std::vector<SqlErrorRecord>> RecordsFromError(const QSqlError& error);

private:
    HRESULT fail(HRESULT hr, const QSqlError& error);
    // A query with its statement run: prepared once per statement text and
    // kept on the connection (so that PostgreSQL does not prepare and
    // release it for every call), or run as it is when it has no values.
    // The caller finishes it with release.
    HRESULT run(const QString& statement, const QVariantList& values, std::unique_ptr<QSqlQuery>& query);
    void release(const QString& statement, const QVariantList& values, std::unique_ptr<QSqlQuery> query, bool keep);
    HRESULT endTransaction(const QString& statement, bool (QSqlDatabase::*end)());

    QString m_connectionName;
    Driver m_driver = Driver::None;
    bool m_inTransaction = false;
    TransactionMode m_transactionMode = TransactionMode::Default;
    bool m_lastConflict = false;
    std::optional<std::vector<SqlErrorRecord>> m_errorInfo;
    // Prepared queries by statement text; a query in use (a row handler
    // running the same statement again) is out of the cache meanwhile.
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_prepared;
};
