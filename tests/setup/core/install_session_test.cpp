// ctest-label: setup
#include "setup/core/install_session.h"
#include "setup/core/installer_error.h"

#include "platform/msi/emulated_installer.h"
#include "platform/msi/property_string.h"
#include "tests/platform/msi/test_packages.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Product codes the searches are expected to report. No code is passed to BuildProductA, so kCodeA
// has to match the code that builder writes. kCodeC also appears literally in the [Upgrade]
// section of kUpgrade.
const QString kCodeA = QStringLiteral("{11111111-1111-1111-1111-111111111111}");
const QString kCodeB = QStringLiteral("{22222222-2222-2222-2222-222222222222}");
const QString kCodeC = QStringLiteral("{33333333-3333-3333-3333-333333333333}");

// The packages every test copies into its tree, built once.
class PackageCache
{
public:
    // The function-local static is constructed on first use, so the three packages are built once
    // per test process and every test shares them. C++ makes this first construction thread-safe.
    static PackageCache& Get()
    {
        static PackageCache cache;
        return cache;
    }
    // These paths inside the cache's temporary folder are valid before any file exists. The
    // constructor uses them as build targets, and tests later copy from them.
    QString A() const { return m_dir.filePath(QStringLiteral("a.msi")); }
    QString B() const { return m_dir.filePath(QStringLiteral("b.msi")); }
    QString C() const { return m_dir.filePath(QStringLiteral("c.msi")); }
    // Stays empty when all three builds succeed. SetUp checks it, so a failed build stops every
    // test with this message.
    QString error;

private:
    // The builds are chained with &&, so the first failure skips the rest and its message stays in
    // error. The members are initialised before this body runs, so m_dir already exists when A(),
    // B() and C() are called.
    PackageCache()
    {
        const bool ok = TestPackages::BuildProductA(A(), &error)
            && TestPackages::BuildSmallProduct(B(),
                                               {kCodeB, QStringLiteral("Product B"),
                                                QStringLiteral("{BBBBBBBB-0000-0000-0000-000000000001}"),
                                                QStringLiteral("ProductB")},
                                               &error)
            && TestPackages::BuildSmallProduct(C(),
                                               {kCodeC, QStringLiteral("Product C"),
                                                QStringLiteral("{CCCCCCCC-0000-0000-0000-000000000001}"),
                                                QStringLiteral("ProductC")},
                                               &error);
        // A builder may return false without writing a message. The fallback keeps error non-empty
        // so that SetUp's isEmpty check still fails.
        if (!ok && error.isEmpty())
            error = QStringLiteral("package build failed");
    }
    // QTemporaryDir removes its folder when destroyed, so the packages last until the static is
    // destroyed at program exit.
    QTemporaryDir m_dir;
};

// Each test gets a fresh temporary tree and an emulated installer, with a session bound to that
// installer. Tests can reach the installer directly to install products before the session looks
// at them.
class SessionTest : public ::testing::Test
{
protected:
    // An ASSERT in SetUp ends the test before its body runs, so no test works with missing
    // packages.
    void SetUp() override { ASSERT_TRUE(PackageCache::Get().error.isEmpty()) << PackageCache::Get().error.toStdString(); }

    // Writes the description and copies packages ("a", "b", "c" or "text") to the relative paths.
    void MakeTree(const QString& ini, const std::vector<std::pair<QString, QString>>& files)
    {
        // Setup.ini sits at the tree root, and LoadDescription reads it from there after all the
        // files exist. Later tests show that relative names in the description are resolved
        // against this folder.
        ASSERT_TRUE(TestSupport::writeFile(m_tree.filePath(QStringLiteral("Setup.ini")), ini.toUtf8()));
        // Besides the kinds listed above, "dir" creates an empty folder. Any kind other than
        // "text", "dir", "a" or "b" copies package C.
        for (const auto& [relative, kind] : files) {
            const QString target = m_tree.filePath(relative);
            // Parent folders such as de/packages are created first, because QFile::copy does not
            // create directories.
            QDir().mkpath(QFileInfo(target).path());
            if (kind == QLatin1String("text"))
                ASSERT_TRUE(TestSupport::writeFile(target, "no package"));
            else if (kind == QLatin1String("dir"))
                ASSERT_TRUE(QDir().mkpath(target));
            else
                ASSERT_TRUE(QFile::copy(kind == QLatin1String("a")   ? PackageCache::Get().A()
                                        : kind == QLatin1String("b") ? PackageCache::Get().B()
                                                                     : PackageCache::Get().C(),
                                        target));
        }
        // The description is loaded last so that it sees the finished tree. Calling MakeTree again
        // reloads into the same session, which ReadmeAndAcceptance relies on.
        ASSERT_TRUE(m_session.LoadDescription(m_tree.filePath(QStringLiteral("Setup.ini"))));
    }
    // Codes are returned in the order of Packages(), and QStringList equality is order-sensitive,
    // so the expectations check the order of discovery as well as the set.
    QStringList FoundCodes() const
    {
        QStringList codes;
        for (const auto& package : m_session.Packages())
            codes.append(package->productCode);
        return codes;
    }

    TestSupport::ScopedRegistry m_registry;
    QTemporaryDir m_tree;
    // m_session keeps a reference to m_installer. Declaring the installer first means it is built
    // before the session and destroyed after it.
    Msi::CEmulatedInstaller m_installer;
    CInstallSession m_session{m_installer};
};

// name becomes the test-name suffix, and ini may contain %s, which is replaced by the chosen
// language's Dir. When installCFirst is set, package C is installed before the tree is built.
// codes lists the expected product codes in discovery order.
struct SearchCase
{
    const char* name;
    const char* ini;
    std::vector<std::pair<QString, QString>> files;
    bool installCFirst;
    QStringList codes;
};

class SearchTest : public SessionTest, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(SearchTest, FindsWhatTheDescriptionOffers)
{
    const SearchCase& c = GetParam();
    // C is installed from the cache path, not from the tree, so the product already counts as
    // installed before the search runs.
    if (c.installCFirst) {
        ASSERT_EQ(m_installer.InstallProduct(PackageCache::Get().C(), {}), 0u);
    }
    MakeTree(QString::fromUtf8(c.ini), c.files);
    // Language 0 is chosen before preparing, so %s in the patterns resolves to the Dir of section
    // [0], or to its AltDir.
    m_session.ChooseLanguage(0);
    bool skipPages = false;
    // A successful search returns 0 and leaves failed unset, even when some files in the tree are
    // not packages.
    EXPECT_EQ(m_session.PreparePackages({}, &skipPages), 0u);
    EXPECT_FALSE(m_session.failed);
    EXPECT_EQ(FoundCodes(), c.codes);
}

// This description is shared by the two upgrade cases. Its [Upgrade] section lists product C, so C
// is found only when it is already installed, which is what installCFirst controls.
const char* const kUpgrade = "[Data]\n01=%s\\*.msi\n[0]\nDir=en\n[Upgrade]\n01={33333333-3333-3333-3333-333333333333}\n";

// FolderAndWildcardInAnyCase shows that "Packages\*.MSI" finds de/packages/a.msi, so folder and
// extension match regardless of case, and readme.txt is ignored. CopyUnderAnotherNameIsOnePackage
// yields two codes from four files, keeping each product code once, in first-found order.
// AltDirWhenDirFindsNothing falls back to en because fr holds no package. PatternWithParentFolder
// shows that "sub\..\de" resolves through an existing sub folder. The lambda uses each case's name
// as the test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTest,
    ::testing::Values(
        SearchCase{"FolderAndWildcardInAnyCase",
                   "[Data]\n01=%s\\Packages\\*.MSI\n[0]\nDir=de\n",
                   {{QStringLiteral("de/packages/a.msi"), QStringLiteral("a")},
                    {QStringLiteral("de/packages/readme.txt"), QStringLiteral("text")}},
                   false,
                   {kCodeA}},
        SearchCase{"CopyUnderAnotherNameIsOnePackage",
                   "[Data]\n01=%s\\*.msi\n02=copies\\*.msi\n[0]\nDir=de\n",
                   {{QStringLiteral("de/a.msi"), QStringLiteral("a")},
                    {QStringLiteral("de/copy of a.msi"), QStringLiteral("a")},
                    {QStringLiteral("copies/b.msi"), QStringLiteral("b")},
                    {QStringLiteral("copies/z.msi"), QStringLiteral("a")}},
                   false,
                   {kCodeA, kCodeB}},
        SearchCase{"AltDirWhenDirFindsNothing",
                   "[Data]\n01=%s\\*.msi\n[0]\nDir=fr\nAltDir=en\n",
                   {{QStringLiteral("fr/readme.txt"), QStringLiteral("text")},
                    {QStringLiteral("en/b.msi"), QStringLiteral("b")}},
                   false,
                   {kCodeB}},
        SearchCase{"UpgradeNotInstalledIsNotOffered", kUpgrade,
                   {{QStringLiteral("en/b.msi"), QStringLiteral("b")}, {QStringLiteral("en/c.msi"), QStringLiteral("c")}},
                   false,
                   {kCodeB}},
        SearchCase{"UpgradeInstalledIsOfferedAgain", kUpgrade,
                   {{QStringLiteral("en/b.msi"), QStringLiteral("b")}, {QStringLiteral("en/c.msi"), QStringLiteral("c")}},
                   true,
                   {kCodeB, kCodeC}},
        SearchCase{"PatternWithParentFolder",
                   "[Data]\n01=sub\\..\\%s\\*.msi\n[0]\nDir=de\n",
                   {{QStringLiteral("sub/x"), QStringLiteral("dir")}, {QStringLiteral("de/a.msi"), QStringLiteral("a")}},
                   false,
                   {kCodeA}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// The tree's own copy of A is installed with ALLUSERS=1 before preparing. The session must then
// find A installed, skip the pages, and take allUsers and the folder from that installation. The
// expected name "AB" is the decoded form, as in the DecodePackageText cases.
TEST_F(SessionTest, NameIsDecodedAndInstalledProductKeepsItsChoices)
{
    MakeTree(QStringLiteral("[Data]\n01=*.msi\n"), {{QStringLiteral("a.msi"), QStringLiteral("a")}});
    ASSERT_EQ(m_installer.InstallProduct(m_tree.filePath(QStringLiteral("a.msi")), QStringLiteral("ALLUSERS=1")), 0u);
    m_session.ChooseLanguage(0);
    bool skipPages = false;
    ASSERT_EQ(m_session.PreparePackages({}, &skipPages), 0u);
    ASSERT_EQ(m_session.Packages().size(), 1);
    // Packages() holds pointers, which is why the first entry is dereferenced. The reference stays
    // valid because the session is not changed afterwards.
    const CPackageInfo& a = *m_session.Packages().first();
    EXPECT_EQ(a.name, QStringLiteral("AB"));
    EXPECT_TRUE(a.installed);
    EXPECT_TRUE(skipPages);
    EXPECT_EQ(m_session.setupType, int(CInstallSession::SetupTypeSkipped));
    EXPECT_EQ(m_session.allUsers, 1);
    // The installed folder ends with a slash, and installFolder is copied from it unchanged.
    EXPECT_TRUE(a.installedFolder.endsWith(QLatin1String("/ProductA/")));
    EXPECT_EQ(m_session.installFolder, a.installedFolder);

    // The property string is parsed back into pairs so that each value and the order are compared
    // exactly. For an installed product the list carries REINSTALL and REINSTALLMODE, ALLUSERS
    // from the earlier install, INSTALLLEVEL, and APPDIR set to the installed folder.
    Msi::PropertyList properties;
    ASSERT_TRUE(Msi::ParsePropertyString(m_session.BuildPropertyString(0), &properties));
    QStringList names;
    for (const auto& [name, value] : properties)
        names.append(name + u'=' + value);
    EXPECT_EQ(names, (QStringList{QStringLiteral("COMPANY=Orbelin"), QStringLiteral("VSEXTUI=1"),
                                  QStringLiteral("LANG=ENU"), QStringLiteral("REINSTALL=ALL"),
                                  QStringLiteral("REINSTALLMODE=vomus"), QStringLiteral("REBOOT=suppress"),
                                  QStringLiteral("ALLUSERS=1"), QStringLiteral("INSTALLLEVEL=4"),
                                  QStringLiteral("APPDIR=") + a.installedFolder}));
}

// ForceConfig=1 keeps the pages although A is installed. In that case neither installFolder nor
// allUsers is taken from the installation.
TEST_F(SessionTest, ForceConfigKeepsThePages)
{
    MakeTree(QStringLiteral("[Data]\n01=*.msi\nForceConfig=1\n"), {{QStringLiteral("a.msi"), QStringLiteral("a")}});
    ASSERT_EQ(m_installer.InstallProduct(m_tree.filePath(QStringLiteral("a.msi")), {}), 0u);
    // This starts as true, so the test proves that PreparePackages writes false rather than
    // leaving the value untouched.
    bool skipPages = true;
    ASSERT_EQ(m_session.PreparePackages({}, &skipPages), 0u);
    EXPECT_FALSE(skipPages);
    EXPECT_TRUE(m_session.installFolder.isEmpty());
    EXPECT_EQ(m_session.allUsers, 0);
}

TEST_F(SessionTest, InstallsIntoAFolderWithAQuote)
{
    MakeTree(QStringLiteral("[Data]\n01=*.msi\nLogFile=install.log\n[0]\nLang=1031\n"),
             {{QStringLiteral("a.msi"), QStringLiteral("a")}, {QStringLiteral("b.msi"), QStringLiteral("b")}});
    m_session.ChooseLanguage(0);
    // PreparePackages also accepts nullptr when the caller does not need the skip flag.
    ASSERT_EQ(m_session.PreparePackages({}, nullptr), 0u);
    ASSERT_EQ(m_session.Packages().size(), 2);
    // The folder name contains double quotes, which must be escaped inside the property string.
    // The readme.txt check below proves the install still landed there.
    m_session.installFolder = m_tree.filePath(QStringLiteral("my \"a\" folder"));
    // Marks the second package as skipped. InstallPackage(1) then returns true but leaves that
    // package not installed.
    m_session.Packages().at(1)->skip = true;
    // Lang=1031 in [0] becomes LANG=DEU. The leading space shows that LANG is not the first
    // property.
    EXPECT_TRUE(m_session.BuildPropertyString(0).contains(QLatin1String(" LANG=DEU")));
    EXPECT_FALSE(m_session.BuildPropertyString(1).contains(QLatin1String("APPDIR")));

    // The value 99 is a sentinel, so the next check proves InstallPackage wrote the result.
    uint32_t result = 99;
    ASSERT_TRUE(m_session.InstallPackage(0, &result));
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(QFile::exists(m_session.installFolder + QStringLiteral("/readme.txt")));
    EXPECT_TRUE(m_session.Packages().first()->installed);
    EXPECT_EQ(m_session.Packages().first()->installedFolder, m_session.installFolder + u'/');
    ASSERT_TRUE(m_session.InstallPackage(1, &result));
    EXPECT_FALSE(m_session.Packages().at(1)->installed);
    // An index past the end returns false and does not set failed.
    EXPECT_FALSE(m_session.InstallPackage(2, &result));
    EXPECT_FALSE(m_session.failed);
    // The log named relative to Setup's folder.
    QFile log(m_tree.filePath(QStringLiteral("install.log")));
    // LogFile=install.log was resolved against the tree root, and each install appends its result
    // to that file.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("result 0"));
}

// b.msi is a text file. Even though a.msi is valid, preparing fails with ResultInstallFailure,
// sets failed, and keeps ResultPackageInvalid as the open error.
TEST_F(SessionTest, PackageThatIsNoPackageEndsTheSearch)
{
    MakeTree(QStringLiteral("[Data]\n01=*.msi\n"),
             {{QStringLiteral("a.msi"), QStringLiteral("a")}, {QStringLiteral("b.msi"), QStringLiteral("text")}});
    EXPECT_EQ(m_session.PreparePackages({}, nullptr), uint32_t(Msi::ResultInstallFailure));
    EXPECT_TRUE(m_session.failed);
    EXPECT_EQ(m_session.OpenError(), uint32_t(Msi::ResultPackageInvalid));
}

// With no files at all, preparing fails, but OpenError stays 0 because no package was ever opened.
TEST_F(SessionTest, NothingFoundFails)
{
    MakeTree(QStringLiteral("[Data]\n01=%s\\*.msi\n[0]\nDir=de\n"), {});
    EXPECT_EQ(m_session.PreparePackages({}, nullptr), uint32_t(Msi::ResultInstallFailure));
    EXPECT_TRUE(m_session.failed);
    EXPECT_EQ(m_session.OpenError(), 0u);
}

// Installer results other than success, from a fake installer.
class ResultInstaller : public Msi::CEmulatedInstaller
{
public:
    // This value is returned by every InstallProduct call. The path and properties are ignored,
    // and nothing is installed.
    uint32_t result = 0;
    uint32_t InstallProduct(const QString&, const QString&) override { return result; }
};

TEST_F(SessionTest, ResultsSetTheOutcome)
{
    MakeTree(QStringLiteral("[Data]\n01=*.msi\n"), {{QStringLiteral("a.msi"), QStringLiteral("a")}});
    struct Outcome
    {
        uint32_t result;
        bool cancelled;
        bool failed;
        bool restart;
    };
    // In this table only 3010 sets restartNeeded and marks the package installed. 1641 sets
    // neither failed nor restart. 1603 and 1602 set failed, except that 1602 does not when
    // cancelled was set before the install.
    for (const Outcome& o : {Outcome{3010, false, false, true}, Outcome{1641, false, false, false},
                             Outcome{1603, false, true, false}, Outcome{1602, false, true, false},
                             Outcome{1602, true, false, false}}) {
        // A fresh installer and session for each outcome keep flags from one row out of the next.
        // The description written once by MakeTree is reloaded each time.
        ResultInstaller installer;
        installer.result = o.result;
        CInstallSession session(installer);
        ASSERT_TRUE(session.LoadDescription(m_tree.filePath(QStringLiteral("Setup.ini"))));
        ASSERT_EQ(session.PreparePackages({}, nullptr), 0u);
        // cancelled is set after preparing and before installing, which is when it decides how a
        // 1602 result counts.
        session.cancelled = o.cancelled;
        uint32_t result = 0;
        ASSERT_TRUE(session.InstallPackage(0, &result));
        EXPECT_EQ(result, o.result);
        EXPECT_EQ(session.failed.load(), o.failed) << o.result;
        EXPECT_EQ(session.restartNeeded.load(), o.restart) << o.result;
        EXPECT_EQ(session.Packages().first()->installed, o.result == 3010) << o.result;
    }
}

// Languages offered by the description and the folders beside Setup.
TEST_F(SessionTest, LanguagesOfferedAndTheChoice)
{
    // Sections [0] to [3] test the ways a language is offered. The tree holds de, EN/packages and
    // es but no it. Patterns use %s\Packages, and [Data] supplies the defaults.
    MakeTree(QStringLiteral("[Data]\nAppName=Data Name\nDefAppDir=Suite\n01=%s\\Packages\\*.msi\n02=plain\\*.msi\n"
                            "[0]\nDir=de\nLang=1031\nAppName=Deutscher Name\n"
                            "[1]\nDir=it\nLang=1040\n"
                            "[2]\nEnable=1\n"
                            "[3]\nDir=ES\n"),
             {{QStringLiteral("de"), QStringLiteral("dir")}, {QStringLiteral("EN/packages"), QStringLiteral("dir")},
              {QStringLiteral("es"), QStringLiteral("dir")}});
    EXPECT_TRUE(m_session.IsLanguageOffered(0));   // de exists
    EXPECT_FALSE(m_session.IsLanguageOffered(1));  // "it" missing
    EXPECT_TRUE(m_session.IsLanguageOffered(2));   // Enable
    EXPECT_TRUE(m_session.IsLanguageOffered(3));   // ES found as es
    EXPECT_FALSE(m_session.IsLanguageOffered(4));  // no section

    // An entry has a code and a label. In oneOnly only code 0 is offered, and the result is that
    // code, not its index 1. When neither 1 nor 4 is offered the result is 0. When two entries, 2
    // and 0, are offered it is -1.
    const QList<SetupLanguage> oneOnly{{1, QStringLiteral("en")}, {0, QStringLiteral("de")}};
    EXPECT_EQ(m_session.GetOfferedLanguage(oneOnly), 0);
    EXPECT_EQ(m_session.GetOfferedLanguage({{1, {}}, {4, {}}}), 0);
    EXPECT_EQ(m_session.GetOfferedLanguage({{1, {}}, {2, {}}, {0, {}}}), -1);

    // Before a language is chosen, lookups read [Data]. After ChooseLanguage(0), AppName comes
    // from [0], while DefAppDir, absent from [0], still comes from [Data]. A key found in neither
    // returns the given default.
    EXPECT_EQ(m_session.GetIniString(QStringLiteral("AppName"), QStringLiteral("default")), QStringLiteral("Data Name"));
    m_session.ChooseLanguage(0);
    // The language id comes from Lang=1031 in the chosen section.
    EXPECT_EQ(m_session.LanguageId(), 1031);
    EXPECT_EQ(m_session.GetIniString(QStringLiteral("AppName")), QStringLiteral("Deutscher Name"));
    EXPECT_EQ(m_session.GetDefaultAppDir(), QStringLiteral("Suite"));
    EXPECT_EQ(m_session.GetIniString(QStringLiteral("Nothing"), QStringLiteral("default")), QStringLiteral("default"));
}

TEST_F(SessionTest, ScanPathLooksForThePatternsFolder)
{
    // With ScanPath=1 a language is offered only when its pattern folder, Dir\Packages, exists. It
    // is not enough for the Dir folder alone to exist. The existing fixed folder of pattern 02
    // does not count for de.
    MakeTree(QStringLiteral("[Data]\nScanPath=1\n01=%s\\Packages\\*.msi\n02=fixed\\*.msi\n"
                            "[0]\nDir=de\n[1]\nDir=en\n"),
             {{QStringLiteral("de"), QStringLiteral("dir")}, {QStringLiteral("en/packages"), QStringLiteral("dir")},
              {QStringLiteral("fixed"), QStringLiteral("dir")}});
    EXPECT_FALSE(m_session.IsLanguageOffered(0));  // de exists, de/Packages does not
    EXPECT_TRUE(m_session.IsLanguageOffered(1));
}

struct AcceptanceCase
{
    // data is inserted into [Data]. hasDialog is the argument to AcceptanceAsked, and asked is the
    // expected answer.
    const char* data;
    bool hasDialog;
    bool asked;
};

TEST_F(SessionTest, ReadmeAndAcceptance)
{
    // Without FRMA nothing is asked. FRMA=1 alone is asked only when there is no dialog. FRMA=1
    // with RMAL=1 is asked only with a dialog. RMAL=1 alone with a dialog is not asked.
    for (const AcceptanceCase& c : {AcceptanceCase{"", true, false}, AcceptanceCase{"FRMA=1\n", false, true},
                                    AcceptanceCase{"FRMA=1\nRMAL=1\n", false, false},
                                    AcceptanceCase{"FRMA=1\nRMAL=1\n", true, true},
                                    AcceptanceCase{"RMAL=1\n", true, false}}) {
        // Each iteration overwrites Setup.ini and reloads it into the same session, so the cases
        // do not depend on each other.
        MakeTree(QStringLiteral("[Data]\n") + QString::fromUtf8(c.data) + QStringLiteral("[0]\nReadme=Docs\\ReadMe.rtf\n"),
                 {{QStringLiteral("docs/readme.rtf"), QStringLiteral("text")}});
        EXPECT_EQ(m_session.AcceptanceAsked(c.hasDialog), c.asked) << c.data;
    }
    // The readme name comes from the language section, so it stays empty until a language is
    // chosen. After that, "Docs\ReadMe.rtf" resolves to the lowercase docs/readme.rtf with forward
    // slashes.
    EXPECT_TRUE(m_session.ReadmePath().isEmpty());  // no language chosen yet
    m_session.ChooseLanguage(0);
    EXPECT_EQ(m_session.ReadmePath(), m_tree.filePath(QStringLiteral("docs/readme.rtf")));
}

TEST(LanguageList, ReadsCodesAndLabelsUpToTheFirstGap)
{
    // Each string is a code and a label separated by a newline, and the code " 1" parses despite
    // its leading space. Ids 19094 to 19096 are read, 19097 is missing, so 19098 is never reached
    // and the list has three entries.
    const QHash<int, QString> strings{{19094, QStringLiteral("0\nDeutsche Version installieren")},
                                      {19095, QStringLiteral(" 1\nInstall english version")},
                                      {19096, QStringLiteral("22\nInstall english version (Australia)")},
                                      {19098, QStringLiteral("2\nafter the gap")}};
    // QHash::value returns an empty QString for a missing id, and that empty string is the gap
    // that ends the list.
    const auto list = ParseLanguageList([&](int id) { return strings.value(id); });
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(1).code, 1);
    EXPECT_EQ(list.at(1).label, QStringLiteral("Install english version"));
    EXPECT_EQ(list.at(2).code, 22);
}

TEST(DecodePackageText, HexRuns)
{
    // Each run of four hex digits in brackets is one UTF-16 unit, low byte first: "[ac20]" gives
    // U+20AC. Text around the runs is kept. Non-hex digits, an empty run, or a digit count not
    // divisible by four leave the brackets as they are.
    const std::pair<const char*, QString> cases[] = {
        {"[41004200]", QStringLiteral("AB")},
        {"x [41004200] y [4300]", QStringLiteral("x AB y C")},
        {"[ac20]", QStringLiteral("\u20ac")},
        {"[41zz]", QStringLiteral("[41zz]")},
        {"[]", QStringLiteral("[]")},
        {"[410]", QStringLiteral("[410]")},
        {"plain", QStringLiteral("plain")},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(DecodePackageText(QString::fromUtf8(input)), expected) << input;
}

} // namespace

namespace {

// Codes in the first list produce no message. 2, 3, 123 and 1619 all show the text for 1619. 1620
// and 1639 show their own text. Any other code, such as 1625, fills %1 of the fallback with the
// number.
TEST(InstallerErrorMessage, WhatIsShownForEachResult)
{
    const QString fallback = QStringLiteral("returned '%1'.");
    for (const uint32_t silent : {1602u, 1603u, 1604u, 1641u, 3010u, 1259u})
        EXPECT_FALSE(InstallerErrorMessage(silent, fallback).has_value()) << silent;
    for (const uint32_t asOpenFailure : {2u, 3u, 123u, 1619u})
        EXPECT_EQ(InstallerErrorMessage(asOpenFailure, fallback), Msi::InstallerErrorText(1619)) << asOpenFailure;
    EXPECT_EQ(InstallerErrorMessage(1620, fallback), Msi::InstallerErrorText(1620));
    EXPECT_EQ(InstallerErrorMessage(1639, fallback), Msi::InstallerErrorText(1639));
    EXPECT_EQ(InstallerErrorMessage(1625, fallback), QStringLiteral("returned '1625'."));
}

} // namespace
