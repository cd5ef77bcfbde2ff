#pragma once

// Helpers of the SQL user-data tests: a fresh data source of each driver,
// tables made by a hand-written script as another installation would make
// them, a back end whose visits last as long as the test says, and a
// recorder of the messages shown.

#include "tests/model/config/settings_fixture.h"
#include "userdata/user_data_sql.h"

#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace UserDataSqlTest {

enum class Driver { SQLite, PostgreSQL };
// Our own tables, or tables made by a script: other names for the free
// columns, TEXT columns, no unique keys.
enum class Layout { Ours, Foreign };

std::string Name(Driver driver);
std::string Name(Layout layout);

// The initialisation string of a new, empty database (a file in the folder
// for SQLite); empty, with a test failure, when none can be made.
QString NewDataSource(Driver driver, const QTemporaryDir& dir);

// Makes the tables of the layout, Users and Groups included.
bool CreateTables(CDatabaseSql& database, Layout layout);

// Visits of a given length: the clock reads the visit's start plus it.
class ClockedSql : public CUserDataSql
{
public:
    int64_t visitLength = 0; // 100-ns units
protected:
    uint64_t CurrentFileTime() const override { return uint64_t(int64_t(m_visitStart) + visitLength); }
};

// Records the texts shown to the person while it lives.
using ConfigTest::MessageRecorder;

// A learner's compound file to merge: courses C1 and C2 (C2's archive of
// 300 results, over 4096 bytes), page "p1" of C1 with form values
// ("txtname" holds "merged") and an object's state ("pictchart"), the text
// stream "Notes" ("abc") of C1, and the workspace "alpha" of toolset 3.
bool WriteMergeFixture(const QString& path);

// The rows a query gives, each as its columns' values joined by "|"
// (a BLOB as hexadecimal), in the database's order.
QStringList Rows(CDatabaseSql& database, const QString& statement, const QVariantList& values = {});

} // namespace UserDataSqlTest
