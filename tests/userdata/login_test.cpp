// ctest-label: userfile
// Logging in: the configuration's login modes, the user file's place, the
// template of a new user, files held elsewhere and files that are no user
// files, all through answers a user would give.

#include "framework/core/current_user.h"
#include "model/config/tessaly_config.h"
#include "platform/storage/storage_lock.h"
#include "tests/support/test_environment.h"
#include "tests/userdata/user_data_fixture.h"
#include "userdata/user_data_factory.h"
#include "userdata/user_data_storage.h"
#include "userdata/user_file_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace UserDataTest;

namespace {

// A store whose files cannot be opened for writing, as on a share mounted read-only.
class ReadOnlyShare : public CUserDataStorage
{
protected:
    // Only read-write opens fail, with an AccessDenied error marked "injected"; read-only opens
    // still reach the real file. A login can therefore only succeed by falling back to read-only
    // access, which is what FileThatCannotBeWrittenOpensReadOnly checks.
    StorageResult<std::unique_ptr<CompoundFile>> OpenStore(const QString& path, StorageAccess access) override
    {
        if (access == StorageAccess::ReadWrite)
            return StorageError::make(StorageHr::AccessDenied, QStringLiteral("injected"));
        return CUserDataStorage::OpenStore(path, access);
    }
};

// Each test gets a fresh temporary root holding a template user file, the user file of "jdoe"
// (password "secret") and an empty "special" folder. The configuration and the scripted host are
// set up per test.
class LoginTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // If the temporary directory cannot be made, the test stops here, before any file is
        // created.
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        QDir(root).mkpath(QStringLiteral("users/_Template"));
        QDir(root).mkpath(QStringLiteral("users/jdoe"));
        QDir(root).mkpath(QStringLiteral("special"));
        templateFile = root + QStringLiteral("/users/_Template/User.dat");
        {
            // The template's record has no password and last book "Intro". A user made from the
            // template is a byte copy of it, so that user's last book is "Intro". The block ends
            // the file's life, so the file is not still open when a login opens it; holding it
            // open is what FileHeldByAnotherOpener tests.
            auto file = CompoundFile::create(templateFile);
            putStream(file.value()->root(), QStringLiteral("User/Data"), userRecord({}, 2, QStringLiteral("Intro")));
        }
        {
            auto file = CompoundFile::create(root + QStringLiteral("/users/jdoe/jdoe.dat"));
            putStream(file.value()->root(), QStringLiteral("User/Data"), userRecord(QStringLiteral("secret"), 2, {}));
        }
    }

    // Writes the configuration to root/Tessaly.config and loads it. The .arg calls fill %1
    // (NoUnregUser), %2 (Login) and %3 (root) in that order. They leave "%CONFIG%" alone, because
    // arg only replaces numbered markers. The expected paths show that "%CONFIG%" comes out as
    // root.
    void loadConfig(int login, bool noUnregistered)
    {
        const QString text = QStringLiteral(
            "<?xml version='1.0'?><Config Version='101' UserPath='%CONFIG%\\users\\' database='0' "
            "NoUnregUser='%1' Login='%2'><Users>"
            "<User LoginName='jdoe' MemberOf='ALL'/>"
            "<User LoginName='tina' MemberOf='Exam'/>"
            "<User LoginName='bsl' UserPath='%3\\back\\'/>"
            "<User LoginName='dirpath' UserPath='%3/special'/>"
            "<User LoginName='filepath' UserPath='%3/files/fp.dat'/>"
            "<User LoginName='nofolder' UserPath=''/>"
            "</Users><Groups><Group Name='ALL'/><Group Name='Exam' TestMode='1'/></Groups></Config>")
                                 .arg(noUnregistered ? 1 : 0)
                                 .arg(login)
                                 .arg(root);
        const QString path = root + QStringLiteral("/Tessaly.config");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        // An ASSERT inside a void helper only returns from loadConfig; the calling test goes on
        // with whatever configuration it had before.
        ASSERT_TRUE(config.Load(path));
    }

    // Queues one answer for the login dialog. True means the dialog was confirmed. The tests queue
    // {false, {}, {}} to cancel it.
    void answerLogin(const QString& name, const QString& password = {})
    {
        host.logins.push_back({true, name, password});
    }

    QTemporaryDir dir;
    QString root;
    QString templateFile;
    CTessalyConfig config;
    // Records the message ids asked, the names preset in the dialog and the close requests. Its
    // queues (logins, answers) script the user's replies.
    RecordingHost host;
};

TEST_F(LoginTest, CancelAndKnownUser)
{
    loadConfig(0, false);
    CUserDataStorage store;
    // A cancelled first dialog makes LogIn fail without showing any message.
    host.logins.push_back({false, {}, {}});
    EXPECT_FALSE(store.LogIn(config));
    EXPECT_TRUE(host.asked.isEmpty());

    // A wrong password asks again; the right one opens the user's file.
    answerLogin(QStringLiteral("jdoe"), QStringLiteral("wrong"));
    answerLogin(QStringLiteral("jdoe"), QStringLiteral("secret"));
    ASSERT_TRUE(store.LogIn(config));
    // Only one message, 9118, is shown for the wrong password. The second queued answer then logs
    // in.
    EXPECT_EQ(host.ids(), QList<uint32_t>{9118});
    // Both sides are made canonical, because the stored path need not have the same form as the
    // one built here.
    EXPECT_EQ(QFileInfo(store.GetPath()).canonicalFilePath(),
              QFileInfo(root + QStringLiteral("/users/jdoe/jdoe.dat")).canonicalFilePath());
    EXPECT_EQ(store.GetUser().m_strMemberOf, QStringLiteral("ALL"));
    // The last user is remembered, and offered next time.
    EXPECT_EQ(CUserDataBase::ReadLastUser(), QStringLiteral("jdoe"));
    store.Close();
    // After Close, the dialog is cancelled; what matters is that it was preset with the remembered
    // "jdoe".
    host.logins.push_back({false, {}, {}});
    EXPECT_FALSE(store.LogIn(config));
    EXPECT_EQ(host.presets.last(), QStringLiteral("jdoe"));
}

TEST_F(LoginTest, PresetNameAndNewUserFromTheTemplate)
{
    // Mode 1: the account name logs in without the dialog; its folder is made on Yes.
    loadConfig(1, false);
    // In mode 1 the login name comes from the system account, so the test needs a non-empty
    // account name.
    const QString account = GetCurrentUserLogin();
    ASSERT_FALSE(account.isEmpty());
    CUserDataStorage store;
    host.answers = {UserDataAnswer::Yes};
    ASSERT_TRUE(store.LogIn(config));
    // No dialog was shown. The only message is 9115, the folder question, which names the account
    // and is answered Yes.
    EXPECT_TRUE(host.presets.isEmpty());
    EXPECT_EQ(host.ids(), QList<uint32_t>{9115});
    EXPECT_TRUE(host.asked.front().text.contains(account));
    const QString made = root + QStringLiteral("/users/") + account + u'/' + account + QStringLiteral(".dat");
    EXPECT_EQ(store.GetPath(), made);
    EXPECT_EQ(store.GetLastBook(), QStringLiteral("Intro"));
    store.Close();
    // The file is compared after Close, so the bytes checked are the final ones. They equal the
    // template's bytes.
    EXPECT_EQ(fileBytes(made), fileBytes(templateFile));

    // No to the folder: nothing is made.
    QDir(root + QStringLiteral("/users/") + account).removeRecursively();
    host.asked.clear();
    // host.answers is empty now, and the test expects that to act as No: LogIn fails and no folder
    // is made.
    EXPECT_FALSE(store.LogIn(config));
    EXPECT_EQ(host.ids(), QList<uint32_t>{9115});
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/users/") + account));
}

TEST_F(LoginTest, RegistrationGroupsAndFolders)
{
    loadConfig(0, true);
    CUserDataStorage store;
    answerLogin(QStringLiteral("stranger"));
    // With NoUnregUser=1, a name missing from the Users list is refused with 9116.
    EXPECT_FALSE(store.LogIn(config));
    EXPECT_EQ(host.ids(), QList<uint32_t>{9116});

    // A configuration without a user folder for the user: message 9123 and a close request.
    loadConfig(0, false);
    // The global UserPath is cleared after loading, and "nofolder" has an empty UserPath of its
    // own. Neither one gives a folder, so the test expects 9123 and one close request.
    config.m_strUserPath.clear();
    host.asked.clear();
    answerLogin(QStringLiteral("nofolder"));
    EXPECT_FALSE(store.LogIn(config));
    EXPECT_EQ(host.ids(), QList<uint32_t>{9123});
    EXPECT_EQ(host.closeRequests, 1);

    // Mode 100: a change of user keeps to the group of the one before; no last user is offered or kept.
    loadConfig(100, false);
    host.asked.clear();
    host.presets.clear();
    CUserDataBase::WriteLastUser(QStringLiteral("someone"));
    answerLogin(QStringLiteral("jdoe"), QStringLiteral("secret"));
    ASSERT_TRUE(store.LogIn(config));
    store.Close();
    answerLogin(QStringLiteral("tina"));
    // "tina" belongs to "Exam" while the previous user was in "ALL", so the change of user is
    // refused with 9142. The message quotes the earlier group.
    EXPECT_FALSE(store.LogIn(config));
    EXPECT_EQ(host.ids(), QList<uint32_t>{9142});
    EXPECT_TRUE(host.asked.front().text.contains(QStringLiteral("\"ALL\"")));
    // Two dialogs were shown, for jdoe and then tina, and neither was preset with a name.
    EXPECT_EQ(host.presets, (QList<QString>{QString(), QString()}));
    EXPECT_EQ(CUserDataBase::ReadLastUser(), QStringLiteral("someone"));
}

TEST_F(LoginTest, TheUserFilesPlace)
{
    struct Case
    {
        const char* login;
        QString expected;
        bool asksForFolder;
    };
    // "bsl" has a backslash path whose folder is missing, so it is asked about. "dirpath" names an
    // existing folder and gets <login>.dat inside it. "filepath" names the file itself and its
    // missing folder is asked about. "JDoe" lands on the existing lowercase file.
    const Case cases[] = {
        {"bsl", root + QStringLiteral("/back/bsl.dat"), true},
        {"dirpath", root + QStringLiteral("/special/dirpath.dat"), false},
        {"filepath", root + QStringLiteral("/files/fp.dat"), true},
        {"JDoe", root + QStringLiteral("/users/jdoe/jdoe.dat"), false},
    };
    loadConfig(0, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        host.asked.clear();
        // Answers are consumed, so each case queues its own Yes for a possible folder question.
        host.answers = {UserDataAnswer::Yes};
        // Only the case that resolves to jdoe's file needs the password "secret"; the others open
        // new, passwordless files.
        answerLogin(QString::fromLatin1(c.login), c.expected.contains(QStringLiteral("jdoe")) ? QStringLiteral("secret") : QString());
        CUserDataStorage store;
        ASSERT_TRUE(store.LogIn(config));
        EXPECT_EQ(store.GetPath(), c.expected);
        EXPECT_EQ(host.ids(), c.asksForFolder ? QList<uint32_t>{9115} : QList<uint32_t>{});
        EXPECT_TRUE(QFileInfo(c.expected).isFile());
    }
    // The mixed-case login did not create a mixed-case file beside the existing lowercase one.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/users/JDoe.dat")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/users/jdoe/JDoe.dat")));

    // The resolver on its own.
    const UserFileLocation file = ResolveUserFile(QStringLiteral("%1\\special").arg(root), QStringLiteral("x"));
    EXPECT_EQ(file.file, root + QStringLiteral("/special/x.dat"));
    // A path ending in a file name is kept as the file. Its folder is the parent, even though that
    // folder does not exist.
    const UserFileLocation plain = ResolveUserFile(root + QStringLiteral("/missing/own.dat"), QStringLiteral("x"));
    EXPECT_EQ(plain.file, root + QStringLiteral("/missing/own.dat"));
    EXPECT_EQ(plain.folder, root + QStringLiteral("/missing"));
}

TEST_F(LoginTest, FileThatCannotBeWrittenOpensReadOnly)
{
    loadConfig(0, false);
    ReadOnlyShare store;
    answerLogin(QStringLiteral("jdoe"), QStringLiteral("secret"));
    const QByteArray before = fileBytes(root + QStringLiteral("/users/jdoe/jdoe.dat"));
    ASSERT_TRUE(store.LogIn(config));
    EXPECT_TRUE(store.IsReadOnly());
    // Message 9130 reports the read-only fallback. The SetLastBook call that follows must leave
    // the file's bytes untouched.
    EXPECT_EQ(host.ids(), QList<uint32_t>{9130});
    store.SetLastBook(QStringLiteral("C1"));
    EXPECT_EQ(fileBytes(root + QStringLiteral("/users/jdoe/jdoe.dat")), before);
}

TEST_F(LoginTest, FileHeldByAnotherOpener)
{
    loadConfig(0, false);
    const QString path = root + QStringLiteral("/users/jdoe/jdoe.dat");
    // `other` keeps a read-write open on jdoe's file for the whole test.
    auto other = CompoundFile::open(path, StorageAccess::ReadWrite);
    ASSERT_TRUE(other.ok());
    CUserDataStorage store;
    answerLogin(QStringLiteral("jdoe"), QStringLiteral("secret"));
    host.logins.push_back({false, {}, {}});
    EXPECT_FALSE(store.LogIn(config));
    ASSERT_EQ(host.ids(), QList<uint32_t>{9119});
    // The message starts with the path of the held file. The dialog is then shown again, and the
    // second queued answer cancels it.
    EXPECT_TRUE(host.asked.front().text.startsWith(path));
    EXPECT_EQ(host.presets.size(), 2); // asked again after the failure
}

TEST_F(LoginTest, FileWithoutTheSignatureIsKeptBesideTheNewOne)
{
    const QString path = root + QStringLiteral("/foreign.dat");
    const QByteArray foreign("these bytes are not a compound file");
    const QByteArray olderBackup("an older backup");
    ASSERT_TRUE(TestSupport::writeFile(path, foreign));
    ASSERT_TRUE(TestSupport::writeFile(path + QStringLiteral(".bak"), olderBackup));

    // Held by another opener: nothing is renamed, the login fails with 9119.
    {
        // While the lock is held, the foreign file may neither be renamed nor replaced.
        StorageLock held(path);
        ASSERT_TRUE(held.locked());
        CUserDataStorage store;
        EXPECT_FALSE(store.OpenWithPassword(path, QStringLiteral("pw")));
        EXPECT_EQ(host.ids(), QList<uint32_t>{9119});
        EXPECT_EQ(fileBytes(path), foreign);
        // No backup is made while the file is locked.
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".1.bak")));
    }

    host.asked.clear();
    CUserDataStorage store;
    // Once the lock is released, the open succeeds without a message. ".bak" is taken, so the
    // foreign bytes go to ".1.bak", and a fresh file with the password "pw" takes the path.
    ASSERT_TRUE(store.OpenWithPassword(path, QStringLiteral("pw")));
    EXPECT_TRUE(host.asked.isEmpty());
    store.Close();
    EXPECT_EQ(fileBytes(path + QStringLiteral(".bak")), olderBackup);
    EXPECT_EQ(fileBytes(path + QStringLiteral(".1.bak")), foreign);
    EXPECT_EQ(streamBytes(path, QStringLiteral("User/Data")), userRecord(QStringLiteral("pw"), 1, {}));
}

TEST_F(LoginTest, BackEndChoice)
{
    loadConfig(0, false);
    // Every database value except 1 selects the compound-file store.
    for (uint32_t value : {0u, 2u, 3u}) {
        config.m_nDatabase = value;
        EXPECT_FALSE(UsesSqlUserData(config));
        auto backEnd = CreateUserDataBackEnd(config);
        ASSERT_NE(dynamic_cast<CUserDataStorage*>(backEnd.get()), nullptr) << value;
    }
    config.m_nDatabase = 1;
    EXPECT_TRUE(UsesSqlUserData(config));
    // Value 1 selects SQL, and here no back end is created for it.
    EXPECT_EQ(CreateUserDataBackEnd(config), nullptr);
}

} // namespace
