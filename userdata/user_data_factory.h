#pragma once

// The back end a program uses for the learners' data, chosen by the
// configuration's "database": 1 the SQL tables on the selected connection,
// every other value the per-user compound files.

#include "userdata/user_data_base.h"

#include <memory>

class CTessalyConfig;

// Whether the configuration keeps the learners' data in SQL tables.
bool UsesSqlUserData(const CTessalyConfig& config);

// A new back end for the configuration: for compound files a store with no
// file open (the caller opens a user's file per request); for the SQL
// tables the back end opened on the selected connection, or none when there
// is no connection or it cannot be opened (then the reason was reported).
std::unique_ptr<CUserDataBase> CreateUserDataBackEnd(const CTessalyConfig& config);
