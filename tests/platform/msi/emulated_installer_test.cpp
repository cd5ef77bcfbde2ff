// ctest-label: setup
#include "platform/msi/emulated_installer.h"
#include "platform/msi/installed_component.h"
#include "platform/msi/program_files.h"
#include "platform/msi/property_string.h"
#include "platform/registry/registry.h"
#include "tests/platform/msi/test_packages.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Product code that the tests expect once the package from TestPackages::BuildProductA is
// installed; it is used both as the registry key name and for queries, and one query passes it in
// lower case to show that case does not matter.
const QString kProductA = QStringLiteral("{11111111-1111-1111-1111-111111111111}");
// Component whose key path the tests expect to be readme.txt; the small product built in the
// machine-wide test reuses this code to check which of two installations LocateComponent reports.
const QUuid kMainComponent(QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}"));

// A file that cannot be opened reads as an empty array, the same as an empty file, so tests that
// need a file to be absent use QFile::exists instead.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---------------------------------------------------------------------------
// Property strings

struct PropertyCase
{
    // Command-line fragment handed to ParsePropertyString as UTF-8.
    const char* text;
    // Expected return value of the parse; when false, the properties are not compared.
    bool ok;
    // Expected name/value pairs in parse order, with names as the parser reports them, e.g.
    // "allusers" in the text comes back as "ALLUSERS".
    std::vector<std::pair<const char*, const char*>> properties;
};

// Empty fixture that only carries the PropertyCase parameter type.
class PropertyStringTest : public ::testing::TestWithParam<PropertyCase>
{
};

TEST_P(PropertyStringTest, ReadsByTheInstallersRules)
{
    const PropertyCase& c = GetParam();
    Msi::PropertyList list;
    // ASSERT rather than EXPECT, because checking a list after an unexpected result would only add
    // noise; the input text is streamed so the failing case can be identified.
    ASSERT_EQ(Msi::ParsePropertyString(QString::fromUtf8(c.text), &list), c.ok) << c.text;
    if (!c.ok)
        return;
    // Sizes are compared first so the loop below never indexes past the end of the list.
    ASSERT_EQ(list.size(), qsizetype(c.properties.size())) << c.text;
    for (size_t i = 0; i < c.properties.size(); ++i) {
        EXPECT_EQ(list.at(qsizetype(i)).first, QString::fromUtf8(c.properties[i].first));
        EXPECT_EQ(list.at(qsizetype(i)).second, QString::fromUtf8(c.properties[i].second));
    }
}

// Traced cases: an empty string gives an empty list; quotes around a value are removed; extra
// blanks are ignored; inside quotes a doubled quote gives one, so "/a""b/" becomes /a"b/; "X= Y=2"
// gives X an empty value; an unclosed quote, a name without '=' and '=' without a name all fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyStringTest,
    ::testing::Values(
        PropertyCase{"", true, {}},
        PropertyCase{"COMPANY=\"Orbelin\" VSEXTUI=1 LANG=DEU",
                     true,
                     {{"COMPANY", "Orbelin"}, {"VSEXTUI", "1"}, {"LANG", "DEU"}}},
        PropertyCase{"  allusers=1   APPDIR=\"/opt/My Programs/\" ",
                     true,
                     {{"ALLUSERS", "1"}, {"APPDIR", "/opt/My Programs/"}}},
        PropertyCase{"APPDIR=\"/a\"\"b/\"", true, {{"APPDIR", "/a\"b/"}}},
        PropertyCase{"X= Y=2", true, {{"X", ""}, {"Y", "2"}}},
        PropertyCase{"APPDIR=\"/open", false, {}},
        PropertyCase{"NOVALUE", false, {}},
        PropertyCase{"=1", false, {}}));

// Round trip: whatever QuotePropertyValue produces must parse back as exactly the original folder,
// even when the folder holds blanks, quotes or text that looks like another property.
TEST(PropertyStringQuote, EveryFolderReadsBackAsOneValue)
{
    for (const QString& folder : {QStringLiteral("/plain/"), QStringLiteral("/with blank/"),
                                  QStringLiteral("/a\"b/"), QStringLiteral("/x\" ALLUSERS=\"1/"),
                                  QStringLiteral("\"\"")}) {
        Msi::PropertyList list;
        ASSERT_TRUE(Msi::ParsePropertyString(QStringLiteral("LANG=ENU APPDIR=") + Msi::QuotePropertyValue(folder),
                                             &list))
            << folder.toStdString();
        // Exactly LANG and APPDIR; with "/x\" ALLUSERS=\"1/" a third entry would mean the value
        // had been split into an extra ALLUSERS property.
        ASSERT_EQ(list.size(), 2) << folder.toStdString();
        EXPECT_EQ(list.at(1).second, folder);
    }
}

// ---------------------------------------------------------------------------
// Installation

class InstallerTest : public ::testing::Test
{
protected:
    // Each test gets a fresh package in its own temporary folder, so a ChangePackage edit in one
    // test never reaches another.
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        m_package = m_work.filePath(QStringLiteral("a.msi"));
        QString error;
        ASSERT_TRUE(TestPackages::BuildProductA(m_package, &error)) << error.toStdString();
    }
    // Handlers set in tests capture the test body's locals by reference, and those locals are gone
    // by the time TearDown runs; the handler is therefore reset with an empty function and mask 0.
    void TearDown() override { m_installer.SetExternalUI({}, 0); }

    // SetUp does not create this folder, which lets failure tests check that an install left no
    // trace of it.
    QString Target() const { return m_work.filePath(QStringLiteral("target")); }
    // An empty package argument means the fixture's product A package; the return value is the
    // installer's result code, with 0 for success.
    uint32_t Install(const QString& properties, const QString& package = {})
    {
        return m_installer.InstallProduct(package.isEmpty() ? m_package : package, properties);
    }
    // The files that msiextract takes out of the package, by file name.
    QMap<QString, QByteArray> Reference()
    {
        // The extraction folder is removed when this function returns, after the contents have
        // been read into the map.
        QTemporaryDir out;
        QByteArray listing;
        QString error;
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value; a failed run yields an empty or partial map.
        EXPECT_TRUE(TestPackages::RunTool(QStringLiteral("msiextract"), {QStringLiteral("-C"), out.path(), m_package},
                                          out.path(), &listing, &error))
            << error.toStdString();
        QMap<QString, QByteArray> files;
        for (const QString& relative : TestSupport::filesBelow(out.path()))
            files.insert(QFileInfo(relative).fileName(), ReadAll(out.filePath(relative)));
        return files;
    }

    // Declared first, so it is constructed before the installer and destroyed after it; the
    // machine program folder lies below its path (see the ALLUSERS test).
    TestSupport::ScopedRegistry m_registry;
    QTemporaryDir m_work;
    QString m_package;
    Msi::CEmulatedInstaller m_installer;
};

// Every row that msiinfo exports from the Property table must read back the same through
// GetProductProperty.
TEST_F(InstallerTest, PropertiesAgreeWithMsiinfo)
{
    QByteArray exported;
    QString error;
    ASSERT_TRUE(TestPackages::RunTool(QStringLiteral("msiinfo"), {QStringLiteral("export"), m_package,
                                                                  QStringLiteral("Property")},
                                      m_work.path(), &exported, &error))
        << error.toStdString();
    Msi::PackageHandle handle = 0;
    ASSERT_EQ(m_installer.OpenPackageEx(m_package, Msi::OpenPackageIgnoreMachineState, &handle), 0u);
    // The export separates rows with CRLF; empty lines are skipped.
    const QStringList lines = QString::fromUtf8(exported).split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
    // More than five lines means at least three data rows after the three header lines.
    ASSERT_GT(lines.size(), 5);
    for (const QString& line : lines.mid(3)) {  // after the column names, types and table line
        // fields.value(1) yields an empty string when a row has no tab, which matches a property
        // whose value is empty.
        const QStringList fields = line.split(u'\t');
        QString value;
        EXPECT_EQ(m_installer.GetProductProperty(handle, fields.at(0), &value), 0u) << line.toStdString();
        EXPECT_EQ(value, fields.value(1)) << line.toStdString();
    }
    // An unknown name gives a distinct result code instead of success with an empty value.
    QString missing;
    EXPECT_EQ(m_installer.GetProductProperty(handle, QStringLiteral("NoSuchProperty"), &missing),
              uint32_t(Msi::ResultUnknownProperty));
    EXPECT_EQ(m_installer.CloseHandle(handle), 0u);
    // Closing a handle a second time reports ResultInvalidHandle.
    EXPECT_EQ(m_installer.CloseHandle(handle), uint32_t(Msi::ResultInvalidHandle));
}

TEST_F(InstallerTest, PerUserInstallThenReinstallWithHigherLevel)
{
    // The folder holds a blank, quotes and a trailing slash; QuotePropertyValue keeps it together
    // as one APPDIR value.
    const QString folder = Target() + QStringLiteral("/Product \"A\"/");
    const QString properties = QStringLiteral("COMPANY=\"Orbelin\" LANG=ENU APPDIR=") + Msi::QuotePropertyValue(folder);
    ASSERT_EQ(Install(properties), 0u);

    // Installed path without the trailing slash; the registry value checked below carries the
    // slash again.
    const QString installed = Target() + QStringLiteral("/Product \"A\"");
    const auto reference = Reference();
    EXPECT_EQ(ReadAll(installed + QStringLiteral("/readme.txt")), reference.value(QStringLiteral("readme.txt")));
    EXPECT_EQ(ReadAll(installed + QStringLiteral("/data.bin")), reference.value(QStringLiteral("data.bin")));
    // Three-way agreement: the installed data matches both msiextract's output and the payload the
    // package was built from.
    EXPECT_EQ(ReadAll(installed + QStringLiteral("/data.bin")),
              TestPackages::ProductAPayload().value(QStringLiteral("data.bin")));
    // Without INSTALLLEVEL on the command line, neither optional file under extra is installed.
    EXPECT_FALSE(QFile::exists(installed + QStringLiteral("/extra/opt3.txt")));
    EXPECT_FALSE(QFile::exists(installed + QStringLiteral("/extra/opt5.txt")));

    // The package's own registry value, formatted with the folder.
    EXPECT_EQ(Registry::stringValue(Registry::Hive::LocalMachine, QStringLiteral("Software\\Orbelin\\ProductA"),
                                    QStringLiteral("Folder")),
              installed + u'/');
    // Per-user records: the product and its components in HKCU.
    EXPECT_EQ(Registry::dwordValue(Registry::Hive::CurrentUser, Msi::InstalledProductKey(kProductA),
                                   QStringLiteral("State")),
              5u);
    // A per-user install writes its product record only under the current user, not the machine.
    EXPECT_FALSE(Registry::keyExists(Registry::Hive::LocalMachine, Msi::InstalledProductKey(kProductA)));
    // Product codes are looked up without regard to case.
    EXPECT_EQ(m_installer.QueryProductState(kProductA.toLower()), Msi::ProductState::Default);
    QString assignment;
    EXPECT_EQ(m_installer.GetProductInfo(kProductA, QStringLiteral("AssignmentType"), &assignment), 0u);
    // "0" here for a per-user install, against "1" in the ALLUSERS test.
    EXPECT_EQ(assignment, QStringLiteral("0"));
    EXPECT_EQ(Msi::LocateComponent(kMainComponent), installed + QStringLiteral("/readme.txt"));
    QString path;
    // The component state is the return value and the key path is the out parameter.
    EXPECT_EQ(m_installer.GetComponentPath(kProductA, kMainComponent.toString(), &path), Msi::ComponentStateLocal);
    EXPECT_EQ(path, installed + QStringLiteral("/readme.txt"));

    // A reinstall with INSTALLLEVEL=4 adds opt3.txt while opt5.txt stays absent.
    ASSERT_EQ(Install(properties + QStringLiteral(" REINSTALL=ALL REINSTALLMODE=vomus REBOOT=suppress INSTALLLEVEL=4")),
              0u);
    EXPECT_EQ(ReadAll(installed + QStringLiteral("/extra/opt3.txt")), QByteArray("level 3\n"));
    EXPECT_FALSE(QFile::exists(installed + QStringLiteral("/extra/opt5.txt")));
}

TEST_F(InstallerTest, InstallForEveryoneGoesBelowTheMachinesProgramFolder)
{
    ASSERT_EQ(Install(QStringLiteral("ALLUSERS=1")), 0u);
    const QString installed = Msi::ProgramFilesFolder(true) + QStringLiteral("/ProductA");
    // Confirms that the machine-wide program folder is redirected below the test's registry
    // folder, not a real system folder.
    EXPECT_TRUE(installed.startsWith(m_registry.path()));
    EXPECT_EQ(ReadAll(installed + QStringLiteral("/readme.txt")), QByteArray("Readme of product A\n"));
    EXPECT_EQ(Registry::dwordValue(Registry::Hive::LocalMachine, Msi::InstalledProductKey(kProductA),
                                   QStringLiteral("State")),
              5u);
    EXPECT_EQ(Registry::stringValue(Registry::Hive::LocalMachine, Msi::InstalledProductKey(kProductA),
                                    QStringLiteral("AssignmentType")),
              QStringLiteral("1"));
    EXPECT_EQ(Msi::LocateComponent(kMainComponent), installed + QStringLiteral("/readme.txt"));
    QString product;
    // Maps a component back to the product that installed it.
    EXPECT_EQ(m_installer.GetProductCode(kMainComponent.toString(), &product), 0u);
    EXPECT_EQ(product, kProductA);

    // A per-user installation of the same component is found first.
    TestPackages::SmallProduct small{QStringLiteral("{22222222-2222-2222-2222-222222222222}"), QStringLiteral("B"),
                                     kMainComponent.toString(QUuid::WithBraces)};
    const QString smallPackage = m_work.filePath(QStringLiteral("small.msi"));
    QString error;
    ASSERT_TRUE(TestPackages::BuildSmallProduct(smallPackage, small, &error)) << error.toStdString();
    ASSERT_EQ(Install({}, smallPackage), 0u);
    // Once product B is installed per user with the same component code, its path is reported
    // instead of the machine-wide one.
    EXPECT_EQ(Msi::LocateComponent(kMainComponent), Msi::ProgramFilesFolder(false) + QStringLiteral("/Small/main.txt"));
}

TEST_F(InstallerTest, HandlerSeesTheMessageStreamAndCancelRollsBack)
{
    std::vector<std::pair<uint32_t, QString>> messages;
    int progress = 0;
    // Records each message's kind and text; the return value is 2 on the second progress message
    // and 1 otherwise, and the expected ResultInstallUserExit shows that 2 cancels the install.
    m_installer.SetExternalUI(
        [&](uint32_t type, const QString& text) {
            messages.emplace_back(type & Msi::MessageKindMask, text);
            return (type & Msi::MessageKindMask) == Msi::MessageProgress && ++progress == 2 ? 2 : 1;
        },
        0x7FDF);
    ASSERT_EQ(Install(QStringLiteral("APPDIR=\"") + Target() + QStringLiteral("/\"")), uint32_t(Msi::ResultInstallUserExit));
    // After the cancel only the package itself remains in the work folder: no installed files and
    // no leftover temporary files.
    EXPECT_TRUE(TestSupport::filesBelow(m_work.path()) == QStringList{QStringLiteral("a.msi")})
        << TestSupport::filesBelow(m_work.path()).join(u' ').toStdString();
    EXPECT_FALSE(QDir(Target()).exists());
    EXPECT_EQ(m_installer.QueryProductState(kProductA), Msi::ProductState::Unknown);
    EXPECT_TRUE(Msi::LocateComponent(kMainComponent).isEmpty());
    EXPECT_FALSE(Registry::keyExists(Registry::Hive::LocalMachine, QStringLiteral("Software\\Orbelin\\ProductA")));

    // A run to the end: the kinds in the order a real installation sends them.
    messages.clear();
    // Starting at -100, only the 102nd progress message would reach 2, so this run is expected to
    // finish.
    progress = -100;
    ASSERT_EQ(Install(QStringLiteral("APPDIR=\"") + Target() + QStringLiteral("/\"")), 0u);
    std::vector<uint32_t> kinds;
    // Runs of the same kind are collapsed, e.g. Progress, Progress, ActionStart becomes Progress,
    // ActionStart.
    for (const auto& [kind, text] : messages)
        if (kinds.empty() || kinds.back() != kind)
            kinds.push_back(kind);
    ASSERT_GE(kinds.size(), 6u);
    EXPECT_EQ(kinds.front(), uint32_t(Msi::MessageCommonData));
    EXPECT_EQ(kinds[1], uint32_t(Msi::MessageInitialize));
    EXPECT_EQ(kinds[2], uint32_t(Msi::MessageProgress));
    EXPECT_EQ(kinds[3], uint32_t(Msi::MessageActionStart));
    EXPECT_EQ(kinds.back(), uint32_t(Msi::MessageTerminate));
    // The reset announces the bytes to copy, and the reports add up to them.
    qint64 total = -1;
    qint64 reported = 0;
    int actionData = 0;
    for (const auto& [kind, text] : messages) {
        // For a text such as "1: 0 2: 123 …", section index 3 is "123"; a "1: 0" message sets the
        // total, and "1: 2" messages add their amounts to the reported sum.
        if (kind == Msi::MessageProgress && text.startsWith(QLatin1String("1: 0 ")))
            total = text.section(u' ', 3, 3).toLongLong();
        if (kind == Msi::MessageProgress && text.startsWith(QLatin1String("1: 2 ")))
            reported += text.section(u' ', 3, 3).toLongLong();
        // One "File: " action-data message per copied file; product A has two.
        if (kind == Msi::MessageActionData && text.startsWith(QLatin1String("File: ")))
            ++actionData;
    }
    // The announced total is the sum of the sizes of the two payload files.
    EXPECT_EQ(total, qint64(TestPackages::ProductAPayload().value(QStringLiteral("readme.txt")).size()
                            + TestPackages::ProductAPayload().value(QStringLiteral("data.bin")).size()));
    EXPECT_EQ(reported, total);
    EXPECT_EQ(actionData, 2);
}

TEST_F(InstallerTest, CancelledReinstallPutsTheFormerFilesBack)
{
    const QString properties = QStringLiteral("APPDIR=\"") + Target() + QStringLiteral("/\"");
    ASSERT_EQ(Install(properties), 0u);
    const QString readme = Target() + QStringLiteral("/readme.txt");
    // A user edit that the reinstall overwrites and the rollback must restore.
    ASSERT_TRUE(TestSupport::writeFile(readme, "changed by the user"));
    // Cancel at the report after the last file: both files were overwritten by then.
    int reports = 0;
    m_installer.SetExternalUI(
        [&](uint32_t type, const QString& text) {
            const bool report = (type & Msi::MessageKindMask) == Msi::MessageProgress && text.startsWith(QLatin1String("1: 2 "));
            return report && ++reports == 2 ? 2 : 1;
        },
        0x7FDF);
    EXPECT_EQ(Install(properties + QStringLiteral(" REINSTALL=ALL REINSTALLMODE=vomus INSTALLLEVEL=4")),
              uint32_t(Msi::ResultInstallUserExit));
    // Stays at 2 only if no further "1: 2" report arrived after the handler returned 2.
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(ReadAll(readme), QByteArray("changed by the user"));
    // extra would be new with INSTALLLEVEL=4, so after the rollback it must be gone, while the
    // product stays installed.
    EXPECT_FALSE(QFile::exists(Target() + QStringLiteral("/extra")));
    EXPECT_EQ(m_installer.QueryProductState(kProductA), Msi::ProductState::Default);

    m_installer.SetExternalUI({}, 0);
    // Without REINSTALLMODE, the readme changed by the user is still replaced with the package's
    // copy.
    ASSERT_EQ(Install(properties + QStringLiteral(" REINSTALL=ALL")), 0u);
    EXPECT_EQ(ReadAll(readme), QByteArray("Readme of product A\n"));
}

TEST_F(InstallerTest, UncompressedFilesComeFromBesideThePackage)
{
    const QString package = m_work.filePath(QStringLiteral("loose/small.msi"));
    QDir().mkpath(m_work.filePath(QStringLiteral("loose")));
    QString error;
    ASSERT_TRUE(TestPackages::BuildSmallProduct(package,
                                                {QStringLiteral("{44444444-4444-4444-4444-444444444444}"),
                                                 QStringLiteral("Loose"),
                                                 QStringLiteral("{44444444-0000-0000-0000-000000000001}"),
                                                 QStringLiteral("Loose")},
                                                &error))
        << error.toStdString();
    // With an empty Cabinet for disk 1, the files are read from beside the package instead of from
    // a cabinet.
    ASSERT_TRUE(TestPackages::ChangePackage(package, QStringLiteral("UPDATE `Media` SET `Cabinet`='' WHERE `DiskId`=1"),
                                            &error))
        << error.toStdString();
    const QString properties = QStringLiteral("APPDIR=\"") + Target() + QStringLiteral("\"");
    // Fails first because nothing has been written beside the package yet.
    EXPECT_EQ(Install(properties, package), uint32_t(Msi::ResultInstallFailure));  // the loose file is missing
    // Names of the package's folders and files match without regard to case.
    ASSERT_TRUE(TestSupport::writeFile(m_work.filePath(QStringLiteral("loose/LOOSE/Main.TXT")), "beside the package"));
    // The same install succeeds once the file exists under differently cased names, and the file
    // lands as main.txt.
    ASSERT_EQ(Install(properties, package), 0u);
    EXPECT_EQ(ReadAll(Target() + QStringLiteral("/main.txt")), QByteArray("beside the package"));
}

TEST_F(InstallerTest, LogFileTellsWhatWasChosenAndWhatWasNotDone)
{
    // A condition that would raise the level-5 feature to level 1: it is logged, not evaluated.
    QString error;
    // Creates a Condition table in the package; the row inserted next would move feature Level5 to
    // level 1 when INSTALLEVERYTHING is set.
    ASSERT_TRUE(TestPackages::ChangePackage(
        m_package,
        QStringLiteral("CREATE TABLE `Condition` (`Feature_` CHAR(38) NOT NULL, `Level` SHORT NOT NULL, "
                       "`Condition` CHAR(255) PRIMARY KEY `Feature_`, `Level`)"),
        &error))
        << error.toStdString();
    ASSERT_TRUE(TestPackages::ChangePackage(m_package,
                                            QStringLiteral("INSERT INTO `Condition` (`Feature_`, `Level`, `Condition`) "
                                                           "VALUES ('Level5', 1, 'INSTALLEVERYTHING')"),
                                            &error))
        << error.toStdString();
    const QString log = m_work.filePath(QStringLiteral("install.log"));
    // Logging is enabled before Install, so this run writes to the file.
    m_installer.EnableLog(Msi::LogModeVerbose, log);
    // INSTALLEVERYTHING=1 is set; if the condition were evaluated, opt5.txt would appear, which
    // the last check rules out.
    ASSERT_EQ(Install(QStringLiteral("APPDIR=\"") + Target() + QStringLiteral("/\" INSTALLLEVEL=3 INSTALLEVERYTHING=1")),
              0u);
    const QString text = QString::fromUtf8(ReadAll(log));
    for (const char* line : {"INSTALLLEVEL 3: features Complete, Level3",
                             "condition of feature Level5 (level 1) not evaluated: INSTALLEVERYTHING",
                             "custom action SayHello not run: this installer runs no custom actions", "result 0"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    EXPECT_TRUE(QFile::exists(Target() + QStringLiteral("/extra/opt3.txt")));
    EXPECT_FALSE(QFile::exists(Target() + QStringLiteral("/extra/opt5.txt")));
}

// Packages and property strings the installer refuses; nothing is left behind.
struct BadInstall
{
    const char* name;
    // SQL applied to the fixture's package before the install; nullptr leaves the package
    // unchanged.
    const char* sql;         // change to product A, or nullptr
    const char* properties;  // "%1" is the target folder
    // Result code that Install must return.
    uint32_t result;
};

// Combines the fixture's package and registry setup with the BadInstall parameter.
class BadInstallTest : public InstallerTest, public ::testing::WithParamInterface<BadInstall>
{
};

TEST_P(BadInstallTest, FailsAndWritesNothing)
{
    const BadInstall& c = GetParam();
    QString error;
    if (c.sql) {
        ASSERT_TRUE(TestPackages::ChangePackage(m_package, QString::fromUtf8(c.sql), &error)) << error.toStdString();
    }
    QString properties = QString::fromUtf8(c.properties);
    // Every "%1" in the property string is replaced with the target folder.
    properties.replace(QLatin1String("%1"), Target());
    EXPECT_EQ(Install(properties), c.result);
    // Whatever the failure, no target folder, no product record and no package registry key may
    // remain.
    EXPECT_FALSE(QDir(Target()).exists());
    EXPECT_EQ(m_installer.QueryProductState(kProductA), Msi::ProductState::Unknown);
    EXPECT_FALSE(Registry::keyExists(Registry::Hive::LocalMachine, QStringLiteral("Software\\Orbelin\\ProductA")));
}

// Cases: an unclosed quote fails while parsing the command line; '..' or a slash in a folder name,
// APPDIR's parent set to EXTRA, '..' or a path in a file name, a cabinet stream that is absent and
// a File row whose member the cabinet lacks all fail the install; the lambda names each test after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInstallTest,
    ::testing::Values(
        BadInstall{"UnclosedQuote", nullptr, "APPDIR=\"%1/", Msi::ResultInvalidCommandLine},
        BadInstall{"ParentFolderName", "UPDATE `Directory` SET `DefaultDir`='..:x' WHERE `Directory`='APPDIR'",
                   "ALLUSERS=1", Msi::ResultInstallFailure},
        BadInstall{"FolderNameWithSlash", "UPDATE `Directory` SET `DefaultDir`='a/b' WHERE `Directory`='APPDIR'",
                   "ALLUSERS=1", Msi::ResultInstallFailure},
        BadInstall{"DirectoryLoop",
                   "UPDATE `Directory` SET `Directory_Parent`='EXTRA' WHERE `Directory`='APPDIR'",
                   "INSTALLLEVEL=5", Msi::ResultInstallFailure},
        BadInstall{"FileNameUpwards", "UPDATE `File` SET `FileName`='x|..' WHERE `File`='data'",
                   "APPDIR=\"%1/\"", Msi::ResultInstallFailure},
        BadInstall{"FileNameWithSlash", "UPDATE `File` SET `FileName`='../../escape.txt' WHERE `File`='data'",
                   "APPDIR=\"%1/\"", Msi::ResultInstallFailure},
        BadInstall{"MissingCabinet", "UPDATE `Media` SET `Cabinet`='#nothere.cab' WHERE `DiskId`=1",
                   "APPDIR=\"%1/\"", Msi::ResultInstallFailure},
        BadInstall{"MemberMissing",
                   "INSERT INTO `File` (`File`, `Component_`, `FileName`, `FileSize`, `Attributes`, `Sequence`) "
                   "VALUES ('ghost', 'Main', 'ghost.txt', 3, 512, 2)",
                   "APPDIR=\"%1/\"",
                   Msi::ResultInstallFailure}),
    [](const ::testing::TestParamInfo<BadInstall>& info) { return std::string(info.param.name); });

TEST_F(InstallerTest, PackagesThatAreNoPackages)
{
    const QString text = m_work.filePath(QStringLiteral("text.msi"));
    ASSERT_TRUE(TestSupport::writeFile(text, "not a package"));
    // A file that is not a package and a path that does not exist give distinct results.
    EXPECT_EQ(Install({}, text), uint32_t(Msi::ResultPackageInvalid));
    EXPECT_EQ(Install({}, m_work.filePath(QStringLiteral("missing.msi"))), uint32_t(Msi::ResultPackageOpenFailed));
    Msi::PackageHandle handle = 0;
    EXPECT_EQ(m_installer.OpenPackageEx(text, 1, &handle), uint32_t(Msi::ResultPackageInvalid));
    ASSERT_TRUE(Msi::InstallerErrorText(Msi::ResultPackageInvalid).has_value());
    // Known codes have a text; 1234 has none.
    EXPECT_FALSE(Msi::InstallerErrorText(1234).has_value());
}

TEST_F(InstallerTest, TruncatedCabinetRollsBackWhatWasWritten)
{
    QByteArray cabinet;
    QString error;
    // Takes the cabinet stream out of the package so a damaged copy can be stored back under the
    // same name.
    ASSERT_TRUE(TestPackages::RunTool(QStringLiteral("msiinfo"), {QStringLiteral("extract"), m_package,
                                                                  QStringLiteral("a.cab")},
                                      m_work.path(), &cabinet, &error));
    const QString cut = m_work.filePath(QStringLiteral("cut.cab"));
    // Keeps the first half of the bytes, e.g. 500 of 1000.
    ASSERT_TRUE(TestSupport::writeFile(cut, cabinet.left(cabinet.size() / 2)));
    QByteArray output;
    ASSERT_TRUE(TestPackages::RunTool(QStringLiteral("msibuild"), {m_package, QStringLiteral("-a"),
                                                                   QStringLiteral("a.cab"), cut},
                                      m_work.path(), &output, &error));
    EXPECT_EQ(Install(QStringLiteral("APPDIR=\"") + Target() + QStringLiteral("/\"")),
              uint32_t(Msi::ResultInstallFailure));
    // Files written before the cabinet broke are removed again, along with the target folder
    // itself.
    EXPECT_FALSE(QDir(Target()).exists());
}

TEST_F(InstallerTest, LinkInsideTheTargetIsNotFollowed)
{
    QTemporaryDir outside;
    ASSERT_TRUE(QDir().mkpath(Target()));
    // extra inside the target is a symbolic link to a folder outside it; level 3 needs
    // extra/opt3.txt.
    ASSERT_TRUE(QFile::link(outside.path(), Target() + QStringLiteral("/extra")));
    EXPECT_EQ(Install(QStringLiteral("INSTALLLEVEL=3 APPDIR=\"") + Target() + QStringLiteral("/\"")),
              uint32_t(Msi::ResultInstallFailure));
    // The install fails without writing through the link, and readme.txt is not left in the target
    // either.
    EXPECT_TRUE(TestSupport::filesBelow(outside.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(Target() + QStringLiteral("/readme.txt")));
    EXPECT_EQ(m_installer.QueryProductState(kProductA), Msi::ProductState::Unknown);
}

} // namespace
