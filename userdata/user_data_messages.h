#pragma once

// Messages of the user-data store. Their texts are string resources of the
// same number in the shared model bundle; the English text stands in where a
// program's bundle has none.

#include "userdata/user_data_host.h"

#include <QString>
#include <QStringList>

namespace UserDataMsg {
enum : uint32_t {
    CreateFolder = 9115,     // "%1": the login name; Yes/No
    NotRegistered = 9116,    // "%1": the login name
    LoginRequired = 9117,
    WrongPassword = 9118,
    CannotOpen = 9119,       // "%1": the path
    NoUserRecord = 9121,
    NoUserFolder = 9123,
    ReadOnly = 9130,
    ConfigLoad = 9134,       // "%s", "%d", "%s": the file, the line, the reason
    ImportWithout = 9136,    // "%1": the other file's title; Yes/No
    FatalError = 9138,       // "%1": the error's text; Yes/No
    GroupChanged = 9142,     // "%1": the former group
};
} // namespace UserDataMsg

// The message's text with "%1", "%2", ... filled.
QString UserDataMessageText(uint32_t id, const QStringList& insertions = {});
// Asks the message through the current host.
UserDataAnswer AskUserDataMessage(uint32_t id, UserDataQuestion kind, const QStringList& insertions = {});
// Message 9134 with its "%s", "%d", "%s" filled with the file, the line
// (0: none) and the reason, as the configuration loader fills it.
QString UserDataConfigLoadText(const QString& file, int line, const QString& reason);
