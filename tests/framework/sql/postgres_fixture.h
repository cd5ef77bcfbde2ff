#pragma once

// A PostgreSQL server of the test program's own: a fresh cluster in a
// temporary folder (initdb), listening on a free loopback port (pg_ctl), with
// one superuser "tessaly" whose password is checked. When the program runs
// as root, the server runs as the user "postgres", which owns the cluster.
// The server starts on first use and stops when the tests end.

#include <QString>

namespace TestPostgres {

struct Server
{
    QString host;      // "127.0.0.1"
    int port = 0;
    QString user;
    QString password;
};

// The running server; a failed start fails the calling test (and every
// later one) with the reason, and gives nullptr.
const Server* Shared();

// A new, empty database on the shared server; empty when that fails.
QString CreateDatabase();

// The initialisation string of a database of the shared server.
QString InitializationString(const QString& database);

// Stops the shared server now (programs without the test runner, which
// otherwise stops it when the tests end).
void StopShared();

// Stops the shared server as a crash would (no shutdown checkpoint), and
// starts it again on the same port and data; false, with a test failure,
// when that fails.
bool CrashShared();
bool StartSharedAgain();

// A program of the server's installation (such as "psql"); empty when
// there is none.
QString ToolPath(const QString& tool);

} // namespace TestPostgres
