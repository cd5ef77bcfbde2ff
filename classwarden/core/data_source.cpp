/*
 * Builds the connection string for the chosen driver. SQLite gives only the provider and the file;
 * a server driver also gives its host with an optional port, database, user and password.
 */
#include "classwarden/core/data_source.h"

#include "framework/sql/initialization_string.h"

QString CDataSourceFields::ProviderName(CDatabaseSql::Driver driver)
{
    switch (driver) {
    case CDatabaseSql::Driver::SQLite:
        return QStringLiteral("SQLite");
    case CDatabaseSql::Driver::PostgreSQL:
        return QStringLiteral("PostgreSQL");
    case CDatabaseSql::Driver::None:
        break;
    }
    // None gives an empty provider name.
    return {};
}

QString CDataSourceFields::InitializationString() const
{
    using Init = CInitializationString;
    if (m_driver == CDatabaseSql::Driver::SQLite)
        return Init::Build({{Init::ProviderKey(), ProviderName(m_driver)}, {Init::DataSourceKey(), m_strFile}});
    QString server = m_strHost.trimmed();
    const QString port = m_strPort.trimmed();
    // Examples: host 'fe80::1' with port '5432' gives '[fe80::1]:5432'; 'db' without a port stays
    // 'db'; a port without a host is dropped.
    if (!server.isEmpty() && !port.isEmpty()) {
        // An IPv6 address goes in brackets, so that its own colons are not
        // taken for the port's.
        if (server.contains(u':') && !server.startsWith(u'['))
            server = u'[' + server + u']';
        server += u':' + port;
    }
    return Init::Build({{Init::ProviderKey(), ProviderName(m_driver)},
                        {Init::DataSourceKey(), server},
                        {Init::InitialCatalogKey(), m_strDatabase},
                        {Init::UserIdKey(), m_strUser},
                        {Init::PasswordKey(), m_strPassword}});
}
