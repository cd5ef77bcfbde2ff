#pragma once

#include <QString>

// The account name of the process (its effective user); empty when the
// system gives none. Linux account names carry no domain part.
QString GetCurrentUserLogin();
