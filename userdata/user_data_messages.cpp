/*
 * Supplies the texts of the user-data messages and the host they are shown through. A text is
 * looked up by number in the program's string resources, falls back to a built-in English text,
 * and then gets its insertions filled. AskUserDataMessage hands the result to whichever host is
 * current. The host lookup prefers one set for the calling thread, then the installed one, then a
 * default that shows the text and answers without a user.
 */
#include "userdata/user_data_messages.h"

#include "framework/core/user_message.h"
#include "platform/resources/message_text.h"
#include "platform/resources/resource_lookup.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUserDataHost, "tessaly.userdata")

namespace {

// Used only when the resource bundle has no text for the number; an unknown number becomes "Error
// <number>", e.g. 42 gives "Error 42".
QString englishText(uint32_t id)
{
    switch (id) {
    case UserDataMsg::CreateFolder:
        return QStringLiteral("The user folder of \"%1\" does not exist.\n\nDo you want to create it?");
    case UserDataMsg::NotRegistered:
        return QStringLiteral("The user \"%1\" is not registered. Please ask your administrator to register you.");
    case UserDataMsg::LoginRequired:
        return QStringLiteral("Please enter your login name.");
    case UserDataMsg::WrongPassword:
        return QStringLiteral("The password is not correct.");
    case UserDataMsg::CannotOpen:
        return QStringLiteral("%1\n\nThe user data file cannot be opened.");
    case UserDataMsg::NoUserRecord:
        return QStringLiteral("Your user record could not be read. A new one without a password has been made.");
    case UserDataMsg::NoUserFolder:
        return QStringLiteral("No user folder is set for you. Please ask your administrator to set one.\n\n"
                              "The program closes now.");
    case UserDataMsg::ReadOnly:
        return QStringLiteral("Your user data file can only be read. What you do now is not saved.");
    case UserDataMsg::ConfigLoad:
        // Uses printf-style conversions, which UserDataConfigLoadText fills instead of
        // FillInsertions.
        return QStringLiteral("The configuration cannot be read:\n\n%s\n\nLine %d: %s");
    case UserDataMsg::ImportWithout:
        return QStringLiteral("\"%1\" holds no workspaces of this toolset.\n\nDo you want to import it all the same?");
    case UserDataMsg::FatalError:
        return QStringLiteral("A fatal error has occurred while accessing your user database:\n\n%1\nTo prevent further "
                              "loss of data you should exit the program and then restart it.\nIf the problem persists, "
                              "consult your system administrator.\n\nDo you wish to exit the program now?");
    case UserDataMsg::GroupChanged:
        return QStringLiteral("You cannot log in as a member of another group than \"%1\".");
    default:
        return QStringLiteral("Error %1").arg(id);
    }
}

class DefaultHost final : public IUserDataHost
{
public:
    UserDataAnswer Ask(uint32_t, const QString& text, UserDataQuestion kind) override
    {
        ShowUserMessage(text);
        // Every message goes to the user-message reporter; an OK message answers Ok and any
        // question No, so a Yes/No choice takes its negative path.
        return kind == UserDataQuestion::Ok ? UserDataAnswer::Ok : UserDataAnswer::No;
    }
    bool RunLogInDialog(QString&, QString&) override { return false; }
    QString SettingsKey() const override { return {}; }
    void RequestClose() override { qCWarning(lcUserDataHost) << "The user data store asks to close the program"; }
};

DefaultHost g_defaultHost;
IUserDataHost* g_host = nullptr;
// A host for one thread only; current() checks it before the installed host.
thread_local IUserDataHost* t_threadHost = nullptr;

} // namespace

IUserDataHost::~IUserDataHost() = default;

IUserDataHost& IUserDataHost::current()
{
    if (t_threadHost)
        return *t_threadHost;
    return g_host ? *g_host : g_defaultHost;
}

IUserDataHost* IUserDataHost::setCurrent(IUserDataHost* host)
{
    // The host is not owned here and must outlive its installation.
    IUserDataHost* previous = g_host;
    g_host = host;
    return previous;
}

void IUserDataHost::setCurrentForThread(IUserDataHost* host)
{
    t_threadHost = host;
}

QString UserDataMessageText(uint32_t id, const QStringList& insertions)
{
    QString text = Resources::ResourceLookup::current().text(id);
    // An empty resource text, missing or blank, falls back to the English one.
    if (text.isEmpty())
        text = englishText(id);
    return Resources::FillInsertions(text, insertions);
}

UserDataAnswer AskUserDataMessage(uint32_t id, UserDataQuestion kind, const QStringList& insertions)
{
    return IUserDataHost::current().Ask(id, UserDataMessageText(id, insertions), kind);
}

QString UserDataConfigLoadText(const QString& file, int line, const QString& reason)
{
    QString text = Resources::ResourceLookup::current().text(UserDataMsg::ConfigLoad);
    if (text.isEmpty())
        text = englishText(UserDataMsg::ConfigLoad);
    // Arguments go in order of appearance: the first %s or %d gets the file, the next the line,
    // the third the reason, and any later one an empty text.
    const QStringList arguments{file, QString::number(line), reason};
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'%' && i + 1 < text.size()) {
            const QChar conversion = text.at(i + 1);
            if (conversion == u'%') {
                result += u'%';
                ++i;
                continue;
            }
            if (conversion == u's' || conversion == u'd') {
                result += arguments.value(next++);
                ++i;
                continue;
            }
        }
        result += text.at(i);
    }
    return result;
}
