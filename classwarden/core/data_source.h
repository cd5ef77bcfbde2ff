#pragma once

// What the data source dialog asks for a new connection, and the
// initialisation string it makes of it: "Provider" names the driver,
// "Data Source" is the SQLite file or the PostgreSQL host with its port,
// "Initial Catalog", "User ID" and "Password" the server's database and
// login. The password stays in the string, because the course players open
// the store from the configuration file; messages and logs show the string
// through CInitializationString::Masked only.

#include "framework/sql/database_sql.h"

#include <QString>

struct CDataSourceFields
{
    CDatabaseSql::Driver m_driver = CDatabaseSql::Driver::SQLite;
    QString m_strFile;
    QString m_strHost;
    QString m_strPort; // empty: the server's default
    QString m_strDatabase;
    QString m_strUser;
    QString m_strPassword;

    // The provider names the data layer recognises.
    static QString ProviderName(CDatabaseSql::Driver driver);
    QString InitializationString() const;
};
