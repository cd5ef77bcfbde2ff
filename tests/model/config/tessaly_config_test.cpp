// ctest-label: config
// Loading the configuration file and choosing the settings back end.
#include "model/config/tessaly_config.h"
#include "model/config/tessaly_settings_sql.h"
#include "model/config/tessaly_settings_xml.h"
#include "tests/model/config/settings_fixture.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ConfigTest::SeededBackEnd;

// Each test owns a TestSupport::ScopedRegistry and a temporary folder for its whole run. The loads
// without a path rely on nothing being registered.
class TessalyConfigTest : public ::testing::Test
{
protected:
    // Every call writes the same file name, so each write replaces the previous content. A failed
    // write is only EXPECTed and then shows up as a failed load.
    QString write(const QString& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("Tessaly.config"));
        EXPECT_TRUE(ConfigTest::WriteFile(path, text));
        return path;
    }

    TestSupport::ScopedRegistry m_registry;
    QTemporaryDir m_dir;
};

TEST_F(TessalyConfigTest, LoadsTheRootAttributesAndTheSelectedConnection)
{
    CTessalyConfig config;
    ASSERT_TRUE(config.Load(write(SeededBackEnd::ConfigText(QStringLiteral("2"), QString()))));
    EXPECT_EQ(config.m_nVersion, 101);
    EXPECT_EQ(config.m_strBooksPath, QStringLiteral("/books"));
    // The user path keeps its %CONFIG% token and backslash as written; the loader does not expand
    // them.
    EXPECT_EQ(config.m_strUserPath, QStringLiteral("%CONFIG%\\Users"));
    EXPECT_EQ(config.m_nDatabase, 2u);
    EXPECT_EQ(config.m_strLmsUrl, QStringLiteral("http://lms.example/"));
    EXPECT_TRUE(config.m_bNoUnregUser);
    EXPECT_EQ(config.m_nLogin, 2u);
    EXPECT_EQ(config.m_strSelectedConnection, QStringLiteral("Main"));

    CConnection connection;
    ASSERT_TRUE(config.GetSelectedConnection(connection));
    EXPECT_EQ(connection.m_strName, QStringLiteral("Main"));
    EXPECT_EQ(connection.m_strInitString, QStringLiteral("Provider=SQLite;Data Source=main.db"));
    EXPECT_TRUE(connection.m_bUserData);
    EXPECT_TRUE(config.IsWritable());
}

TEST_F(TessalyConfigTest, DefaultsAndTheWordTrue)
{
    CTessalyConfig config;
    // The version is 100 before any load. Loading a file without a Version attribute gives 0, not
    // the earlier value.
    EXPECT_EQ(config.m_nVersion, 100);
    // NoUnregUser='true' must still read as false. The Selected name contains an apostrophe and
    // must still find its connection.
    ASSERT_TRUE(config.Load(write(QStringLiteral("<Config NoUnregUser='true'><Connections Selected=\"it's\">"
                                                 "<Connection Name=\"it's\">x</Connection></Connections></Config>"))));
    EXPECT_EQ(config.m_nVersion, 0);
    EXPECT_FALSE(config.m_bNoUnregUser);
    EXPECT_EQ(config.m_nDatabase, 0u);
    CConnection connection;
    ASSERT_TRUE(config.GetSelectedConnection(connection));
    // A connection without a UserData attribute counts as holding the user data.
    EXPECT_TRUE(connection.m_bUserData);
    EXPECT_EQ(connection.m_strInitString, QStringLiteral("x"));
}

TEST_F(TessalyConfigTest, FilesThatDoNotLoad)
{
    CTessalyConfig config;
    // No path and nothing registered.
    EXPECT_FALSE(config.Load());
    EXPECT_TRUE(config.m_strPath.isEmpty());

    EXPECT_FALSE(config.Load(TestSupport::dataPath(QStringLiteral("config/broken.config"))));
    // A file that does not parse leaves the document null.
    EXPECT_TRUE(config.m_doc.isNull());

    // Another root: false, the document stays.
    EXPECT_FALSE(config.Load(write(QStringLiteral("<Other Version='5'/>"))));
    // A file whose root is not Config returns false but keeps the parsed document.
    EXPECT_FALSE(config.m_doc.isNull());

    CConnection connection;
    ASSERT_TRUE(config.Load(write(QStringLiteral("<Config><Connections Selected='gone'/></Config>"))));
    // A Selected name with no matching Connection, and a file without Connections, both give no
    // selected connection.
    EXPECT_FALSE(config.GetSelectedConnection(connection));
    ASSERT_TRUE(config.Load(write(QStringLiteral("<Config/>"))));
    EXPECT_FALSE(config.GetSelectedConnection(connection));
}

struct FactoryCase
{
    const char* name;
    QString database;
    // A null value keeps the fixture's connections. $DIR is replaced with the temporary folder so
    // that SQLite files land there.
    QString connections; // null: the fixture's ("Main", user data only)
    enum { None, Xml, Sql } result;
    QString message; // part of the one message shown; empty: none
};

class SettingsFactory : public TessalyConfigTest, public ::testing::WithParamInterface<FactoryCase>
{
};

TEST_P(SettingsFactory, ChoosesTheBackEnd)
{
    const FactoryCase& c = GetParam();
    QString connections = c.connections;
    connections.replace(QStringLiteral("$DIR"), m_dir.path());
    CTessalyConfig config;
    ASSERT_TRUE(config.Load(write(SeededBackEnd::ConfigText(c.database, connections))));
    ConfigTest::MessageRecorder recorder;
    // The settings are created while the recorder lives, so every message the factory shows is
    // caught.
    std::unique_ptr<CTessalySettings> settings = config.CreateSettings();
    switch (c.result) {
    case FactoryCase::None:
        EXPECT_EQ(settings, nullptr);
        break;
    case FactoryCase::Xml:
        EXPECT_NE(dynamic_cast<CTessalySettingsXml*>(settings.get()), nullptr);
        break;
    case FactoryCase::Sql:
        EXPECT_NE(dynamic_cast<CTessalySettingsSql*>(settings.get()), nullptr);
        break;
    }
    if (c.message.isEmpty()) {
        EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.messages.join(u'\n').toStdString();
    } else {
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_TRUE(recorder.messages.front().contains(c.message)) << recorder.messages.front().toStdString();
        // Every case with a message has "Password=Secret" in its initialisation string, and no
        // part of it may appear in the message.
        EXPECT_FALSE(recorder.messages.front().contains(u"Secret")) << "the initialisation string leaked";
    }
}

// UserData='0' marks the connection as holding the lists and not only the user data, so database
// "1" chooses the SQL back end.
const QString kSqlite = QStringLiteral(
    "<Connections Selected='Db'><Connection Name='Db' UserData='0'>Provider=SQLite;Data Source=$DIR/lists.db;"
    "Password=Secret</Connection></Connections>");

// Database "0" and "2" both give the file back end. Database "3" gives nothing and no message.
// With database "1" the file back end is still chosen whenever the selected connection holds user
// data, and that holds when the UserData flag is absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFactory,
    ::testing::Values(
        FactoryCase{"File", QStringLiteral("0"), QString(), FactoryCase::Xml, QString()},
        FactoryCase{"Lms", QStringLiteral("2"), QString(), FactoryCase::Xml, QString()},
        FactoryCase{"Unknown", QStringLiteral("3"), QString(), FactoryCase::None, QString()},
        // The fixture's selected connection holds the user data only.
        FactoryCase{"UserDataOnly", QStringLiteral("1"), QString(), FactoryCase::Xml, QString()},
        FactoryCase{"NoUserDataFlag", QStringLiteral("1"),
                    QStringLiteral("<Connections Selected='D'><Connection Name='D'>Provider=x</Connection></Connections>"),
                    FactoryCase::Xml, QString()},
        FactoryCase{"NoSelectedConnection", QStringLiteral("1"),
                    QStringLiteral("<Connections Selected='x'/>"), FactoryCase::None, QString()},
        FactoryCase{"Sql", QStringLiteral("1"), kSqlite, FactoryCase::Sql, QString()},
        FactoryCase{"NoProvider", QStringLiteral("1"),
                    QStringLiteral("<Connections Selected='D'><Connection Name='D' UserData='0'>Data Source=a;"
                                   "Password=Secret</Connection></Connections>"),
                    FactoryCase::None, QStringLiteral("The initialization string names no provider.")},
        FactoryCase{"OtherProvider", QStringLiteral("1"),
                    QStringLiteral("<Connections Selected='D'><Connection Name='D' UserData='0'>Provider=SQLOLEDB;"
                                   "Data Source=srv;Password=Secret</Connection></Connections>"),
                    FactoryCase::None, QStringLiteral("\"SQLOLEDB\"")},
        FactoryCase{"RefusedConnection", QStringLiteral("1"),
                    QStringLiteral("<Connections Selected='D'><Connection Name='D' UserData='0'>Provider=SQLite;"
                                   "Data Source=$DIR/missing/lists.db;Password=Secret</Connection></Connections>"),
                    FactoryCase::None, QStringLiteral("unable to open database file")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TessalyConfigTest, FileBackEndReportsAFileThatIsNotXml)
{
    const QString path = TestSupport::dataPath(QStringLiteral("config/broken.config"));
    // The bytes are kept so the check at the end can show that the failed load and save left the
    // file untouched.
    const QByteArray before = ConfigTest::ReadFile(path).toUtf8();
    ConfigTest::MessageRecorder recorder;
    CTessalySettingsXml settings;
    EXPECT_FALSE(settings.LoadConfig(path));
    EXPECT_FALSE(settings.IsLoaded());
    EXPECT_TRUE(settings.GetDocument().isNull());
    ASSERT_EQ(recorder.messages.size(), 1);
    // The message begins with the fixed heading and must name the file.
    EXPECT_TRUE(recorder.messages.front().startsWith(QStringLiteral("Failed to open document.\n\n")))
        << recorder.messages.front().toStdString();
    EXPECT_TRUE(recorder.messages.front().contains(QStringLiteral("broken.config")));
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(ConfigTest::ReadFile(path).toUtf8(), before);

    // No path and nothing registered: false without a message.
    recorder.messages.clear();
    // Loading without a path, with nothing registered, fails silently, unlike a file that exists
    // but does not parse.
    EXPECT_FALSE(settings.LoadConfig());
    EXPECT_TRUE(recorder.messages.isEmpty());
}

} // namespace
