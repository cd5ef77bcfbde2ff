/*
 * Picks the back end for the learners' data from the configuration. A compound-file store needs no
 * setup here, while the SQL store is made only when a connection is selected and it opens.
 */
#include "userdata/user_data_factory.h"

#include "model/config/tessaly_config.h"
#include "userdata/user_data_sql.h"
#include "userdata/user_data_storage.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUserDataHost)

bool UsesSqlUserData(const CTessalyConfig& config)
{
    return config.m_nDatabase == CTessalyConfig::DatabaseSql;
}

std::unique_ptr<CUserDataBase> CreateUserDataBackEnd(const CTessalyConfig& config)
{
    if (!UsesSqlUserData(config))
        return std::make_unique<CUserDataStorage>();
    CConnection connection;
    if (!config.GetSelectedConnection(connection)) {
        qCWarning(lcUserDataHost) << "The configuration selects SQL user data but names no connection";
        return nullptr;
    }
    auto store = std::make_unique<CUserDataSql>();
    // Open reports its own failure through the store before returning false, so nothing more is
    // logged here.
    if (!store->Open(config))
        return nullptr;
    return store;
}
