#pragma once

// What the user-data store needs from the program around it, without
// windows: its questions and messages, the login dialog, the profile key of
// the value "LastUser" and the request to close the main window. The program
// installs its own (userdata/ui builds one on the class layer's message
// boxes); until then the default sends every message to the user-message
// reporter, answers No and never logs anybody in.

#include <QString>

#include <cstdint>
#include <functional>

enum class UserDataQuestion {
    Ok,       // a message with an OK button
    YesNo,    // a question
    YesNoStop // a question about a failure (stop icon)
};

enum class UserDataAnswer { Ok, Yes, No };

class IUserDataHost
{
public:
    virtual ~IUserDataHost();

    // Shows the text of the message (string id messageId, insertions filled)
    // and returns the button pressed.
    virtual UserDataAnswer Ask(uint32_t messageId, const QString& text, UserDataQuestion kind) = 0;
    // The login dialog, preset with the login name; false on Cancel.
    virtual bool RunLogInDialog(QString& loginName, QString& password) = 0;
    // The registry key of the program's profile section "Settings"
    // ("Software\Orbelin\<program>\Settings"); empty when the program keeps
    // no profile.
    virtual QString SettingsKey() const = 0;
    // Asks the program to close its main window (after a fatal store error).
    virtual void RequestClose() = 0;

    // The host in use; never null.
    static IUserDataHost& current();
    // Installs a host (nullptr restores the default) and returns the one
    // installed before; the caller keeps ownership.
    static IUserDataHost* setCurrent(IUserDataHost* host);
    // A host for the calling thread alone, ahead of the installed one
    // (nullptr removes it): a store read on a thread of its own must not
    // show windows from there.
    static void setCurrentForThread(IUserDataHost* host);
};
