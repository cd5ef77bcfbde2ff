// ctest-label: cwsettings
// The settings pages' rules without windows: which controls the
// configuration page enables, the initialisation strings a new connection
// writes, the desktop-sharing records and the browser-emulation values.
#include "classwarden/core/data_source.h"
#include "classwarden/core/settings_pages.h"
#include "framework/sql/initialization_string.h"
#include "framework/xml/xml_helpers.h"
#include "model/config/tessaly_config.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using Registry::Hive;

// Each row feeds EnablingFor a loaded flag and a data mode, and compares the whole returned
// Enabling value with one EXPECT_EQ. Enabling therefore needs an equality operator. Its eight
// flags are listed in the order the row comment gives.
TEST(ConfigPageRules, EnablingByDataMode)
{
    using E = ConfigPage::Enabling;
    struct Case
    {
        bool loaded;
        uint32_t mode;
        E expected; // local, database, lms, folder, connection, address, login, noUnregistered
    };
    // When nothing is loaded, all eight flags are off. Mode 0 enables local, lms, folder, login
    // and noUnregistered. Modes 1 and 3 give the same row, with connection and login. Mode 7 is no
    // named mode and keeps only local, lms and login. The database flag is off in every row here.
    const Case cases[] = {
        {false, 0, E{false, false, false, false, false, false, false, false}},
        {true, 0, E{true, false, true, true, false, false, true, true}},
        {true, 1, E{true, false, true, false, true, false, true, false}},
        // LMS: only the address and the mode buttons; no login choice.
        {true, 2, E{true, false, true, false, false, true, false, false}},
        {true, 3, E{true, false, true, false, true, false, true, false}},
        {true, 7, E{true, false, true, false, false, false, true, false}},
    };
    for (const Case& c : cases) {
        // Tags any failure with its row's loaded flag and mode, so the loop shows which case
        // broke.
        SCOPED_TRACE(testing::Message() << "loaded " << c.loaded << " mode " << c.mode);
        EXPECT_EQ(ConfigPage::EnablingFor(c.loaded, c.mode), c.expected);
    }
    // Mode 1 maps to control 352. Mode 3 enables the same controls as mode 1 but maps to 0, so the
    // page checks no mode button for it.
    EXPECT_EQ(ConfigPage::DataModeButton(1), 352u);
    EXPECT_EQ(ConfigPage::DataModeButton(3), 0u); // no button checked
}

// Build followed by Parse must give back each value unchanged. This holds even when the value or a
// key contains the separators ';' and '=', double or single quotes, leading and trailing spaces,
// or more than ten thousand characters.
TEST(InitializationStringWriter, ParseReadsBackWhatBuildWrote)
{
    // The 10000 'x' characters are followed by ';', '=', '"' and '\'', for 10004 characters in
    // all. This checks that quoting a long value still closes right at its end.
    const QString longText = QString(10000, u'x') + QStringLiteral(";=\"'");
    const QStringList passwords = {QStringLiteral("plain"),       QStringLiteral("se;cret"),  QStringLiteral("a=b==c"),
                                   QStringLiteral("say \"hi\""), QStringLiteral("it's"),     QStringLiteral(" padded "),
                                   QStringLiteral("\"quoted\""), QStringLiteral("'single'"), longText};
    for (const QString& password : passwords) {
        // Only the first 40 characters go into the trace, so the long case does not flood the
        // output.
        SCOPED_TRACE(password.left(40).toStdString());
        // The pairs are given in order, and a key such as "Key=with=equals" must come back as a
        // key. Build therefore has to quote keys as well as values.
        const QString text = CInitializationString::Build({{QStringLiteral("Provider"), QStringLiteral("PostgreSQL")},
                                                          {QStringLiteral("Data Source"), QStringLiteral("db:5432")},
                                                          {QStringLiteral("Key=with=equals"), QStringLiteral("v;1")},
                                                          {QStringLiteral("Password"), password},
                                                          {QStringLiteral("User ID"), QStringLiteral("me")}});
        const CInitializationString parsed = CInitializationString::Parse(text);
        EXPECT_EQ(parsed.Value(QStringLiteral("Password")), password);
        EXPECT_EQ(parsed.Value(QStringLiteral("Key=with=equals")), QStringLiteral("v;1"));
        EXPECT_EQ(parsed.Value(QStringLiteral("User ID")), QStringLiteral("me"));
        EXPECT_EQ(parsed.Value(QStringLiteral("Data Source")), QStringLiteral("db:5432"));
        // The masked form keeps the other pairs and none of the password.
        const QString masked = CInitializationString::Masked(text);
        // A plain value is written as key=value with no spaces or quotes. The masked text must
        // keep "User ID=me" in exactly that form.
        EXPECT_TRUE(masked.contains(QStringLiteral("User ID=me")));
        // On failure, only the first 200 characters of the masked text are printed.
        EXPECT_FALSE(masked.contains(password)) << masked.left(200).toStdString();
    }
    // Empty values are left out.
    EXPECT_EQ(CInitializationString::Build({{QStringLiteral("Provider"), QStringLiteral("SQLite")},
                                            {QStringLiteral("Password"), QString()}}),
              QStringLiteral("Provider=SQLite"));
}

// Two field sets are turned into strings and parsed back. One is a default SQLite file and the
// other a PostgreSQL server with host, port, database, user and password.
TEST(DataSourceFields, StringsTheDataLayerOpens)
{
    // Only the file is set, yet the provider maps back to the SQLite driver. A default-constructed
    // CDataSourceFields therefore yields an SQLite string.
    CDataSourceFields sqlite;
    // The ';' and the space in the path check that the file name survives as one Data Source
    // value.
    sqlite.m_strFile = QStringLiteral("/srv/data/users; 2024.db");
    const CInitializationString a = CInitializationString::Parse(sqlite.InitializationString());
    EXPECT_EQ(CDatabaseSql::DriverForProvider(a.Value(QStringLiteral("Provider"))), CDatabaseSql::Driver::SQLite);
    EXPECT_EQ(a.Value(QStringLiteral("Data Source")), sqlite.m_strFile);
    // The SQLite fields set no password, and no Password key is written at all.
    EXPECT_FALSE(a.Has(QStringLiteral("Password")));

    CDataSourceFields server;
    server.m_driver = CDatabaseSql::Driver::PostgreSQL;
    // With an IPv6 host, Data Source is expected as "[::1]:5433". The host goes in brackets so its
    // colons cannot be read as the port separator.
    server.m_strHost = QStringLiteral("::1");
    server.m_strPort = QStringLiteral("5433");
    server.m_strDatabase = QStringLiteral("tessaly");
    server.m_strUser = QStringLiteral("teacher");
    // The password holds ';', '=' and double quotes, and must still parse back to the same text.
    server.m_strPassword = QStringLiteral("p;w=\"x\"");
    const CInitializationString b = CInitializationString::Parse(server.InitializationString());
    EXPECT_EQ(CDatabaseSql::DriverForProvider(b.Value(QStringLiteral("Provider"))), CDatabaseSql::Driver::PostgreSQL);
    EXPECT_EQ(b.Value(QStringLiteral("Data Source")), QStringLiteral("[::1]:5433"));
    EXPECT_EQ(b.Value(QStringLiteral("Initial Catalog")), QStringLiteral("tessaly"));
    EXPECT_EQ(b.Value(QStringLiteral("User ID")), QStringLiteral("teacher"));
    EXPECT_EQ(b.Value(QStringLiteral("Password")), server.m_strPassword);
}

namespace {
// Wraps the given markup in a Config root and loads it. EXPECT_TRUE is used because gtest's ASSERT
// macros only work in functions returning void. A failed load is therefore reported, but a
// document is still returned.
XmlDocument configText(const QString& inner)
{
    XmlDocument document;
    EXPECT_TRUE(XmlLoadText(document, QStringLiteral("<Config>%1</Config>").arg(inner)));
    return document;
}
} // namespace

// An empty Config reads back as exactly one record. That record equals a default CRdpRecord whose
// only change is the name "<<Common>>". So the record defaults are enabled, port 6000 and scan
// time 10.
TEST(RdpSettings, WithoutRecordsOneCommonSetWithTheDefaults)
{
    const XmlDocument document = configText(QString());
    const std::vector<CRdpRecord> records = RdpSettings::Read(document);
    ASSERT_EQ(records.size(), 1u);
    CRdpRecord common;
    common.m_strName = QStringLiteral("<<Common>>");
    EXPECT_EQ(records[0], common);
    EXPECT_TRUE(records[0].m_bEnabled);
    EXPECT_EQ(records[0].m_nPort, 6000);
    EXPECT_EQ(records[0].m_nScanTime, 10);

    // Write then creates /Config/RDP with one Group. The angle brackets of the name are escaped as
    // entities and the booleans are written as 0 or 1. The attributes come in the fixed order
    // Name, Enabled, AutoConnect, ServerCheck, Port, ScanTime. No Address attribute appears for
    // the empty address.
    ASSERT_TRUE(RdpSettings::Write(document, records));
    EXPECT_EQ(XmlGetXml(XmlSelectSingleNode(document, QStringLiteral("/Config/RDP"))),
              QStringLiteral("<RDP><Group Name=\"&lt;&lt;Common&gt;&gt;\" Enabled=\"1\" AutoConnect=\"0\" ServerCheck=\"0\" "
                             "Port=\"6000\" ScanTime=\"10\"/></RDP>"));
}

TEST(RdpSettings, RecordsRoundTripAsSixteenBitValues)
{
    // The config already holds a group named "old", so the test can check that Write replaces the
    // stored groups rather than adding to them.
    const XmlDocument document = configText(QStringLiteral("<RDP><Group Name=\"old\"/></RDP>"));
    std::vector<CRdpRecord> records(3);
    // The ports include 65535, the largest 16-bit value, to check that no bit is lost on the way
    // through the text.
    const uint16_t ports[] = {6000, 50000, 65535};
    for (size_t i = 0; i < 3; ++i) {
        records[i].m_strName = QStringLiteral("Class %1").arg(i);
        records[i].m_nPort = ports[i];
        records[i].m_nScanTime = uint16_t(i * 30);
        // The three flags differ between records, so a swapped or shared flag would break the
        // comparison after reading back.
        records[i].m_bEnabled = i != 1;
        records[i].m_bAutoConnect = i == 1;
        records[i].m_bServerCheck = i == 2;
        records[i].m_strAddress = i == 0 ? QString() : QStringLiteral("10.0.0.%1").arg(i);
    }
    ASSERT_TRUE(RdpSettings::Write(document, records));
    EXPECT_EQ(RdpSettings::Read(document), records); // the old group is gone
    // After Write there is still exactly one RDP element, so the groups go into a single element
    // rather than a second one.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(document, QStringLiteral("//RDP"))), 1);

    // Stored texts that are no 16-bit number keep their low 16 bits.
    const XmlDocument stored = configText(QStringLiteral(
        "<RDP><Group Port=\"abc\"/><Group Port=\"-1\" Enabled=\"7\"/><Group Port=\"99999\" ScanTime=\"70000\"/></RDP>"));
    // Stored numbers keep only their low 16 bits. "abc" reads as 0, "-1" as 65535, 99999 as 34463
    // and ScanTime 70000 as 4464. Enabled="7" reads as true, so any such nonzero value counts as
    // set.
    const std::vector<CRdpRecord> read = RdpSettings::Read(stored);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].m_nPort, 0);
    EXPECT_FALSE(read[0].m_bEnabled); // a missing boolean reads as 0
    EXPECT_EQ(read[1].m_nPort, 65535);
    EXPECT_TRUE(read[1].m_bEnabled);
    EXPECT_EQ(read[2].m_nPort, uint16_t(99999 & 0xFFFF));
    EXPECT_EQ(read[2].m_nScanTime, uint16_t(70000 & 0xFFFF));

    // Typed values must lie between 0 and 65535.
    uint16_t value = 0;
    // ParseWord, used for typed input, is stricter than Read. Surrounding spaces are trimmed, so "
    // 65535 " is accepted.
    EXPECT_TRUE(RdpSettings::ParseWord(QStringLiteral(" 65535 "), value));
    EXPECT_EQ(value, 65535);
    // Rejected: values above 65535, negatives, letters, the empty text, a fraction and a space
    // inside the digits.
    for (const char* bad : {"70000", "-1", "abc", "", "1.5", "12 3"})
        EXPECT_FALSE(RdpSettings::ParseWord(QString::fromLatin1(bad), value)) << bad;
}

// A thousand groups named g0 to g999, each with a port equal to its index. Read must keep document
// order, and Write and Read must round-trip the whole list.
TEST(RdpSettings, AThousandGroups)
{
    QString inner = QStringLiteral("<RDP>");
    // QString::arg fills both %1 markers with the same index, so "g7" gets Port 7.
    for (int i = 0; i < 1000; ++i)
        inner += QStringLiteral("<Group Name=\"g%1\" Port=\"%1\"/>").arg(i);
    const XmlDocument document = configText(inner + QStringLiteral("</RDP>"));
    const std::vector<CRdpRecord> records = RdpSettings::Read(document);
    ASSERT_EQ(records.size(), 1000u);
    EXPECT_EQ(records[999].m_strName, QStringLiteral("g999"));
    EXPECT_EQ(records[999].m_nPort, 999);
    ASSERT_TRUE(RdpSettings::Write(document, records));
    EXPECT_EQ(RdpSettings::Read(document), records);
}

TEST(ConfigConnections, SetConnectionsNamesTheSelectedOne)
{
    CTessalyConfig config;
    // The starting document selects and names connection "a" and holds one connection.
    // SetConnections must replace that list.
    ASSERT_TRUE(XmlLoadText(config.m_doc, QStringLiteral("<Config><Connections Selected=\"a\" Name=\"a\">"
                                                         "<Connection Name=\"a\">x</Connection></Connections></Config>")));
    std::vector<CConnection> connections(2);
    connections[0].m_strName = QStringLiteral("one");
    connections[0].m_strInitString = QStringLiteral("Provider=SQLite;Data Source=1.db");
    connections[1].m_strName = QStringLiteral("two");
    // The second connection turns m_bUserData off, so reading back shows that a false flag
    // survives the round trip.
    connections[1].m_bUserData = false;
    // Index 1 selects "two". The name goes into the Connections element's Name attribute and into
    // m_strSelectedConnection.
    config.SetConnections(connections, 1);
    // This node is read again after the second SetConnections call. That later check holds only if
    // the same Connections element is updated in place.
    const XmlNode element = XmlSelectSingleNode(config.m_doc, QStringLiteral("/Config/Connections"));
    EXPECT_EQ(XmlGetAttribute(element, QStringLiteral("Name")), QStringLiteral("two"));
    EXPECT_EQ(config.m_strSelectedConnection, QStringLiteral("two"));
    std::vector<CConnection> read;
    config.GetConnections(read);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].m_strInitString, connections[0].m_strInitString);
    EXPECT_FALSE(read[1].m_bUserData);

    // Index 5 lies past the two connections. Both the Name attribute and the selected name become
    // empty.
    config.SetConnections(connections, 5);
    EXPECT_EQ(XmlGetAttribute(element, QStringLiteral("Name")), QString());
    EXPECT_EQ(config.m_strSelectedConnection, QString());
}

class BrowserEmulationTest : public ::testing::Test
{
protected:
    // Held for the whole test. Its path() is the folder in which the last test puts the blocking
    // file.
    TestSupport::ScopedRegistry registry;
    // Two executable names: Write sets its values for both, and Read looks at the first one.
    const QString player = QStringLiteral("Tessaly.exe");
    const QString second = QStringLiteral("TessalyX.exe");

    // Returns nullopt when the value is absent under the LocalMachine hive, else its numeric
    // field.
    std::optional<uint64_t> number(const QString& key, const QString& name) const
    {
        const auto value = Registry::value(Hive::LocalMachine, key, name);
        if (!value)
            return std::nullopt;
        return value->number;
    }
};

TEST_F(BrowserEmulationTest, ReadsTheFirstPlayersValues)
{
    using namespace BrowserEmulation;
    // With nothing stored, Read reports kNotSet and GPU off.
    EXPECT_EQ(Read().mode, kNotSet);
    EXPECT_FALSE(Read().gpu);
    struct Case
    {
        Registry::Value value;
        int mode;
    };
    // Read returns the position of the stored DWORD among the mode values, so 11001 is mode 0 and
    // 7000 is mode 8. The number 12345 is not in the table and reads as kNotSet. So does "11001"
    // stored as a string, because only a DWORD counts.
    const Case cases[] = {{Registry::Value::fromDWord(11001), 0},
                          {Registry::Value::fromDWord(7000), 8},
                          {Registry::Value::fromDWord(12345), kNotSet},
                          {Registry::Value::fromString(QStringLiteral("11001")), kNotSet}};
    for (const Case& c : cases) {
        // Each case overwrites the same value for the first executable before Read runs.
        ASSERT_EQ(Registry::setValue(Hive::LocalMachine, EmulationKey(), player, c.value), Registry::Status::Ok);
        EXPECT_EQ(Read().mode, c.mode) << c.value.number;
    }
    // A GPU value of 2 is enough for Read to report GPU on.
    ASSERT_EQ(Registry::setValue(Hive::LocalMachine, GpuKey(), player, Registry::Value::fromDWord(2)),
              Registry::Status::Ok);
    EXPECT_TRUE(Read().gpu);
}

TEST_F(BrowserEmulationTest, WritesBothPlayersAndReportsWhatFailed)
{
    using namespace BrowserEmulation;
    // For each mode, Write returns the list of failure texts and stores kModeValues[mode] for both
    // executables.
    for (int mode = 0; mode < kNotSet; ++mode) {
        // GPU off on a machine without the timers key reports that key missing.
        EXPECT_EQ(Write({mode, false}), QStringList{StatusText(Registry::Status::NotFound)});
        EXPECT_EQ(number(EmulationKey(), player), kModeValues[size_t(mode)]);
        EXPECT_EQ(number(EmulationKey(), second), kModeValues[size_t(mode)]);
    }
    // "Not set" removes both values and keeps the key.
    Write({kNotSet, false});
    EXPECT_FALSE(number(EmulationKey(), player));
    EXPECT_FALSE(number(EmulationKey(), second));
    EXPECT_TRUE(Registry::keyExists(Hive::LocalMachine, EmulationKey()));

    // With GPU on, GpuKey and AlignedTimersKey both get 1 for each executable, and no failures are
    // returned.
    EXPECT_EQ(Write({0, true}), QStringList());
    for (const QString& key : {GpuKey(), AlignedTimersKey()}) {
        EXPECT_EQ(number(key, player), 1u);
        EXPECT_EQ(number(key, second), 1u);
    }
    // Right after turning it on, turning GPU off deletes all four values and reports nothing,
    // since each one existed.
    EXPECT_EQ(Write({0, false}), QStringList());
    for (const QString& key : {GpuKey(), AlignedTimersKey()}) {
        EXPECT_FALSE(number(key, player));
        EXPECT_FALSE(number(key, second));
    }
    // Turning it off again finds the timer values missing, as the system says.
    EXPECT_EQ(Write({0, false}), QStringList{StatusText(Registry::Status::NotFound)});
    // StatusText gives the system's wording for NotFound, which is the text the earlier failure
    // lists hold.
    EXPECT_EQ(StatusText(Registry::Status::NotFound), QStringLiteral("The system cannot find the file specified."));
}

TEST_F(BrowserEmulationTest, AMachineHiveThatCannotBeWrittenIsReported)
{
    using namespace BrowserEmulation;
    // The hive's file lies below a file, so it can never be created (root too).
    const QString blocker = QDir(registry.path()).filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The environment variable is changed for the rest of this process.
    qputenv("TESSALY_REGISTRY_DIR", blocker.toUtf8());
    const QStringList failures = Write({0, true});
    EXPECT_FALSE(failures.isEmpty());
    // Write must report at least one failure, and each failure must come with a text.
    EXPECT_FALSE(failures.contains(QString()));
    // Nothing was written, so Read still finds GPU off.
    EXPECT_FALSE(Read().gpu);
}
