// ctest-label: classlib
// This test program carries the bundle "LangFixture" (tests/data/resources/app
// and .../framework): English and German built in, Italian as a bundle file.
#include "framework/core/lang_resource_manager.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using Resources::ResourceLookup;
using Resources::ResourceModule;

namespace {

// Sets the locale variables the interface language is read from, and puts
// the previous values back afterwards.
class ScopedLocaleEnvironment
{
public:
    // Every locale variable is saved and unset before LANG is set. Otherwise a LANGUAGE, LC_ALL or
    // LC_MESSAGES value from the outer environment could override the chosen language.
    explicit ScopedLocaleEnvironment(const char* lang)
    {
        for (const char* name : names) {
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        qputenv("LANG", lang);
    }
    ~ScopedLocaleEnvironment()
    {
        // Variables that were unset before are unset again, not set to an empty value.
        for (const Saved& s : m_saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    // LANG is in the list so its old value is saved before the constructor overwrites it.
    static constexpr const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    struct Saved
    {
        const char* name;
        QByteArray value;
        // wasSet tells an unset variable from an empty one, because qgetenv returns an empty array
        // for both.
        bool wasSet;
    };
    QList<Saved> m_saved;
};

// The Italian bundle is built beside the test program, in the folder named "1040".
QString builtItalianBundle()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/1040/LangFixture.rcc");
}

class LangResourceManagerTest : public ::testing::Test
{
protected:
    // SetUp checks what every test relies on: a usable temporary folder, a bundle in the test
    // program and the built Italian file.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(ResourceModule::program()) << "the test program carries no bundle";
        ASSERT_TRUE(QFile::exists(builtItalianBundle()));
    }
    // The layout direction is static state that SetLocale changes, so it is reset to keep one
    // test's locale from affecting the next.
    void TearDown() override { ResourceLookup::setLayoutDirection(Qt::LeftToRight); }

    // Puts a bundle file into <program folder>/<sub>/LangFixture.rcc.
    void placeBundle(const QString& sub, const QString& source = builtItalianBundle())
    {
        // makeManager uses the temporary folder as the program folder, so a bundle placed in a
        // numbered sub folder here can be found for that language.
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(sub));
        ASSERT_TRUE(QFile::copy(source, bundlePath(sub)));
    }
    // placeGarbage puts bytes at the bundle path that cannot be loaded as a bundle, for testing
    // that broken bundles are skipped.
    void placeGarbage(const QString& sub)
    {
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(sub));
        QFile f(bundlePath(sub));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no bundle");
    }
    QString bundlePath(const QString& sub) const
    {
        return m_folder.filePath(sub + QStringLiteral("/LangFixture.rcc"));
    }
    // Every manager uses the program's module, the temporary folder and the title "LangFixture".
    std::unique_ptr<CLangResourceManager> makeManager()
    {
        return std::make_unique<CLangResourceManager>(ResourceModule::program(), m_folder.path(),
                                                      QStringLiteral("LangFixture"));
    }

    QTemporaryDir m_folder;
};

} // namespace

// No Italian bundle is placed, so the language is stored as 1040 while only the program's module
// is searched.
TEST_F(LangResourceManagerTest, WithoutALanguageBundleEverythingFallsBackToTheProgram)
{
    ScopedLocaleEnvironment env("it_IT.UTF-8");
    auto m = makeManager();
    // The program itself carries German and English.
    EXPECT_EQ(m->GetBuiltInLanguages(), (QList<uint16_t>{1031, 1033}));
    m->SetLanguage(1040);

    EXPECT_EQ(m->GetLanguage(), 1040);
    EXPECT_FALSE(m->GetLanguageLibrary());
    EXPECT_EQ(m->GetModules().size(), 1);
    EXPECT_EQ(m->GetLocale(), 0x0400u); // unchanged

    EXPECT_EQ(m->FindLangString(100), QStringLiteral("Hello"));
    EXPECT_EQ(m->FindLangString(900), QStringLiteral("Framework only"));
    // String 104 exists only in the Italian bundle, so without it there is nothing to find.
    EXPECT_EQ(m->FindLangString(104), std::nullopt);
    EXPECT_EQ(m->LoadDialogTemplate(200)->caption, QStringLiteral("English dialog"));
    // Dialog 201 likewise lives only in the bundle.
    EXPECT_EQ(m->LoadDialogTemplate(201), std::nullopt);
    EXPECT_EQ(m->LoadMenu(300)->items[0].text, QStringLiteral("&File"));
}

TEST_F(LangResourceManagerTest, ALanguageBundleIsSearchedLanguageByLanguage)
{
    ScopedLocaleEnvironment env("C");
    placeBundle(QStringLiteral("1040"));
    auto m = makeManager();
    m->SetLanguage(1040);

    ASSERT_TRUE(m->GetLanguageLibrary());
    EXPECT_EQ(m->GetLanguageLibrary()->filePath(), QFileInfo(bundlePath(QStringLiteral("1040"))).absoluteFilePath());
    // The program stays the first module. The Italian text still wins below because the lookup
    // goes through languages first and modules second.
    ASSERT_EQ(m->GetModules().size(), 2);
    EXPECT_EQ(m->GetModules()[0], ResourceModule::program());
    // Loading the bundle also sets the locale to its language.
    EXPECT_EQ(m->GetLocale(), 1040u);

    // The bundle's Italian beats the program's English of the same id ...
    EXPECT_EQ(m->FindLangString(100), QStringLiteral("Ciao"));
    EXPECT_EQ(m->FindLangString(104), QStringLiteral("Solo italiano"));
    // ... and what it lacks comes from the program in the fallback language.
    EXPECT_EQ(m->FindLangString(101), QStringLiteral("Only English"));
    // Per module the order is unchanged: the program alone has no Italian.
    EXPECT_EQ(m->FindString(*ResourceModule::program(), 100), QStringLiteral("Hello"));

    EXPECT_EQ(m->LoadDialogTemplate(200)->caption, QStringLiteral("Dialogo italiano"));
    EXPECT_EQ(m->LoadDialogTemplate(201)->caption, QStringLiteral("Solo nella libreria"));
    EXPECT_EQ(m->LoadMenu(300)->items[0].text, QStringLiteral("&File"));
    // Dialog 201 exists only in the bundle, so the handle for it is the bundle's module.
    EXPECT_EQ(m->FindLangResourceHandle(QStringLiteral("201"), QString::number(Resources::Type::Dialog)),
              m->GetLanguageLibrary());
}

TEST_F(LangResourceManagerTest, StringsFallBackInOrder)
{
    ScopedLocaleEnvironment env("C");
    auto m = makeManager();
    m->SetLanguage(1031);
    EXPECT_EQ(m->FindLangString(100), QStringLiteral("Hallo"));
    // An empty German string counts as missing, so the English one is used.
    EXPECT_EQ(m->FindLangString(103), QStringLiteral("English 103")); // empty in German
    EXPECT_EQ(m->FindLangString(900), QStringLiteral("Nur im Rahmen"));
    EXPECT_EQ(m->FindLangString(4711), std::nullopt);
    // For the same reason, the program module on its own gives nullopt for 103 in German.
    EXPECT_EQ(m->LoadStringFromModule(*ResourceModule::program(), 103, 1031), std::nullopt);
    EXPECT_EQ(m->LoadDialogTemplate(200)->caption, QStringLiteral("Deutscher Dialog"));
    // Dialog 3010 has no German version, so the English one is used.
    EXPECT_EQ(m->LoadDialogTemplate(3010)->caption, QStringLiteral("Language Selection"));
}

TEST_F(LangResourceManagerTest, AStringFoundInTheChosenLanguageLeavesTheOtherLanguagesUnread)
{
    // A program bundle whose German file is broken: strings found in English
    // never read it; only a string English lacks makes the lookup go on to
    // German, where the broken file is reported and skipped.
    static QStringList warnings;
    // A captureless lambda is needed to convert to QtMessageHandler, so the list it fills has to
    // be static.
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            warnings.append(text);
    });
    QTemporaryDir dir;
    QFile english(dir.filePath(QStringLiteral("1033.xml")));
    ASSERT_TRUE(english.open(QIODevice::WriteOnly));
    english.write(R"(<resources language="1033"><strings><string id="1">Hi</string></strings></resources>)");
    english.close();
    QFile german(dir.filePath(QStringLiteral("1031.xml")));
    ASSERT_TRUE(german.open(QIODevice::WriteOnly));
    german.write("<resources language=\"1031\"><strings>");
    german.close();
    // The English file is complete but the German one breaks off after its opening tags.
    ResourceModule::registerProgramBundle(QStringLiteral("Deferred"), dir.path());
    const CLangResourceManager::ModulePtr program = ResourceModule::program();
    // Registering LangFixture again makes it the program bundle for the other tests. The module
    // taken just before is the Deferred one, which the manager below uses.
    ResourceModule::registerProgramBundle(QStringLiteral("LangFixture"), QStringLiteral(":/tessaly/LangFixture"));

    ScopedLocaleEnvironment env("C");
    CLangResourceManager m(program, m_folder.path(), QStringLiteral("Deferred"));
    m.SetLanguage(1033);
    EXPECT_EQ(m.FindLangString(1), QStringLiteral("Hi"));
    EXPECT_EQ(m.FindString(*program, 1), QStringLiteral("Hi"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(m.FindLangString(2), std::nullopt);
    // The previous handler is restored before asserting, so later messages are not collected into
    // the static list.
    qInstallMessageHandler(previous);
    // Exactly one warning, naming 1031, shows that the German file was read only once, for the
    // string English lacks.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("1031"))) << warnings[0].toStdString();
}

TEST_F(LangResourceManagerTest, ABuiltInLanguageLoadsNoOtherBundleAndKeepsTheLocale)
{
    // The user's interface language is Italian and its bundle is there, yet
    // choosing German, which the program holds, must not bring Italian in.
    ScopedLocaleEnvironment env("it_IT.UTF-8");
    placeBundle(QStringLiteral("1040"));
    // A bundle in "2048" is present as well, and it is not loaded either.
    placeBundle(QStringLiteral("2048"));
    auto m = makeManager();
    m->SetLanguage(1031);
    EXPECT_FALSE(m->GetLanguageLibrary());
    EXPECT_EQ(m->GetModules().size(), 1);
    // With no bundle loaded, the locale keeps its starting value.
    EXPECT_EQ(m->GetLocale(), 0x0400u);
    EXPECT_EQ(m->FindLangString(100), QStringLiteral("Hallo"));
}

TEST_F(LangResourceManagerTest, SettingTheSameLanguageAgainKeepsTheBundle)
{
    ScopedLocaleEnvironment env("C");
    placeBundle(QStringLiteral("1040"));
    auto m = makeManager();
    m->SetLanguage(1040);
    const auto library = m->GetLanguageLibrary();
    ASSERT_TRUE(library);
    m->SetLanguage(1040);
    // Setting the same language again keeps the same bundle object rather than loading a new one.
    EXPECT_EQ(m->GetLanguageLibrary(), library);
    EXPECT_EQ(m->GetModules().size(), 2);

    // Another language frees it.
    const QString root = library->root();
    // A language the program holds releases the bundle from the manager.
    m->SetLanguage(1033);
    EXPECT_FALSE(m->GetLanguageLibrary());
    EXPECT_EQ(m->GetModules().size(), 1);
    EXPECT_EQ(m->FindLangString(104), std::nullopt);
    EXPECT_TRUE(library); // still held here, so still registered
    // Through the pointer held here, the released bundle still answers lookups.
    EXPECT_EQ(library->string(1040, 104), QStringLiteral("Solo italiano"));
    EXPECT_EQ(m->FindLangString(100), QStringLiteral("Hello"));
    Q_UNUSED(root);
}

TEST_F(LangResourceManagerTest, ReleasingTheBundleUnregistersIt)
{
    ScopedLocaleEnvironment env("C");
    placeBundle(QStringLiteral("1040"));
    auto m = makeManager();
    m->SetLanguage(1040);
    // A weak pointer does not keep the bundle alive. Its expiring shows that the manager held the
    // last reference, and that the bundle's registered folder goes away with it.
    std::weak_ptr<const ResourceModule> library = m->GetLanguageLibrary();
    ASSERT_FALSE(library.expired());
    const QString root = library.lock()->root();
    ASSERT_TRUE(QDir(root).exists());

    m->ReleaseLanguageLibrary();
    EXPECT_TRUE(library.expired());
    EXPECT_FALSE(QDir(root).exists()) << "nothing of the bundle stays registered";
    EXPECT_EQ(m->GetModules().size(), 1);
    // The same language loads it again.
    m->SetLanguage(1040);
    EXPECT_EQ(m->FindLangString(104), QStringLiteral("Solo italiano"));
}

// The candidates are the requested language, then the languages from the locale environment, then
// 2048. Under de_AT the environment gives 3079 and then 1031, a request of 0 is left out, and
// under "C" the environment gives 1033.
TEST_F(LangResourceManagerTest, CandidatesFollowTheRequestThenTheInterfaceLanguagesThen2048)
{
    {
        ScopedLocaleEnvironment env("de_AT.UTF-8");
        auto m = makeManager();
        EXPECT_EQ(m->LanguageCandidates(1040), (QList<uint32_t>{1040, 3079, 1031, 2048}));
        EXPECT_EQ(m->LanguageCandidates(0), (QList<uint32_t>{3079, 1031, 2048}));
    }
    {
        ScopedLocaleEnvironment env("C");
        auto m = makeManager();
        EXPECT_EQ(m->LanguageCandidates(1040), (QList<uint32_t>{1040, 1033, 2048}));
    }
}

TEST_F(LangResourceManagerTest, LaterCandidatesAreTriedAndBrokenBundlesSkipped)
{
    ScopedLocaleEnvironment env("C");
    // The bundle in "1040" cannot be loaded, so the next candidate with a bundle, 2048, is used
    // and becomes the locale.
    placeGarbage(QStringLiteral("1040"));
    placeBundle(QStringLiteral("2048"));
    auto m = makeManager();
    m->SetLanguage(1040);
    ASSERT_TRUE(m->GetLanguageLibrary());
    EXPECT_EQ(m->GetLanguageLibrary()->filePath(), QFileInfo(bundlePath(QStringLiteral("2048"))).absoluteFilePath());
    EXPECT_EQ(m->GetLocale(), 2048u);
}

TEST_F(LangResourceManagerTest, SetLocaleDecidesTheLayoutDirection)
{
    auto m = makeManager();
    QList<Qt::LayoutDirection> seen;
    ResourceLookup::setLayoutDirectionHandler([&seen](Qt::LayoutDirection d) { seen.append(d); });
    // The list is cleared after the handler is registered, so only the calls made by the SetLocale
    // loop below are counted.
    seen.clear();

    struct Case
    {
        uint32_t locale;
        Qt::LayoutDirection direction;
    };
    for (const Case c : {Case{1025, Qt::RightToLeft}, Case{1037, Qt::RightToLeft}, Case{5121, Qt::RightToLeft},
                         Case{1031, Qt::LeftToRight}, Case{1033, Qt::LeftToRight}}) {
        // SetLocale returns the locale it stored, and each call reports a direction through the
        // handler, five in all.
        EXPECT_EQ(m->SetLocale(c.locale), c.locale);
        EXPECT_EQ(ResourceLookup::layoutDirection(), c.direction) << c.locale;
    }
    EXPECT_EQ(seen.size(), 5);

    m->SetLocale(1037);
    // A locale of 0 leaves the stored locale in place and returns it.
    EXPECT_EQ(m->SetLocale(0), 1037u); // 0 keeps the stored locale
    EXPECT_EQ(m->GetLocale(), 1037u);
    ResourceLookup::setLayoutDirectionHandler({});
}

TEST_F(LangResourceManagerTest, FindLanguageFileTriesEachPlaceInOrder)
{
    auto m = makeManager();
    const QDir dir(m_folder.path());
    // The places in search order are: a folder named by the language number, a folder named by the
    // language abbreviation, the abbreviation inserted before the extension, and the plain name.
    const QStringList places{QStringLiteral("1031/Help.chm"), QStringLiteral("DEU/Help.chm"),
                             QStringLiteral("HelpDEU.chm"), QStringLiteral("Help.chm")};
    for (const QString& p : places) {
        ASSERT_TRUE(dir.mkpath(QFileInfo(dir.filePath(p)).path()));
        QFile f(dir.filePath(p));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Each place wins while it exists; then the next is found.
    for (const QString& p : places) {
        QString folder; // empty: the program folder
        EXPECT_TRUE(m->FindLanguageFile(folder, QStringLiteral("Help.chm"), 1031));
        EXPECT_EQ(folder, dir.filePath(p));
        // Removing the file that won makes the next round find the following place.
        ASSERT_TRUE(QFile::remove(dir.filePath(p)));
    }
    QString folder = m_folder.path() + u'/';
    // With all four files gone the search fails and the in-out folder is cleared.
    EXPECT_FALSE(m->FindLanguageFile(folder, QStringLiteral("Help.chm"), 1031));
    EXPECT_TRUE(folder.isEmpty());
}

TEST_F(LangResourceManagerTest, FindLanguageFileUsesTheCurrentLanguageAndAGivenFolder)
{
    ScopedLocaleEnvironment env("C");
    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkpath(QStringLiteral("ENU")));
    QFile f(other.filePath(QStringLiteral("ENU/guide.kvhlp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    auto m = makeManager();
    m->SetLanguage(1033);
    // On success the folder argument is replaced with the full path of the file found.
    QString folder = other.path() + u'/'; // one trailing slash is dropped
    EXPECT_TRUE(m->FindLanguageFile(folder, QStringLiteral("guide.kvhlp")));
    EXPECT_EQ(folder, other.filePath(QStringLiteral("ENU/guide.kvhlp")));

    // A title without an extension takes the abbreviation at its end.
    QFile g(other.filePath(QStringLiteral("READMEENU")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    folder = other.path();
    // For a title without an extension, the abbreviation is appended to the title, giving
    // "READMEENU".
    EXPECT_TRUE(m->FindLanguageFile(folder, QStringLiteral("README")));
    EXPECT_EQ(folder, other.filePath(QStringLiteral("READMEENU")));
}

TEST_F(LangResourceManagerTest, OtherResourcesComeFromTheFirstModuleThatHoldsThem)
{
    ScopedLocaleEnvironment env("C");
    auto m = makeManager();
    m->SetLanguage(1031);
    QFile de(TestSupport::dataPath(QStringLiteral("resources/app/data/new_de.qadb")));
    QFile en(TestSupport::dataPath(QStringLiteral("resources/app/data/new.qadb")));
    ASSERT_TRUE(de.open(QIODevice::ReadOnly) && en.open(QIODevice::ReadOnly));
    const QByteArray german = de.readAll();
    const QByteArray english = en.readAll();

    // The interface language comes from the locale: English until German is set.
    EXPECT_EQ(m->custom(QStringLiteral("NEW.QADB"), Resources::Type::Custom), english);
    m->SetLocale(1031);
    EXPECT_EQ(m->custom(QStringLiteral("NEW.QADB"), Resources::Type::Custom), german);
    EXPECT_EQ(m->custom(QStringLiteral("OTHER"), Resources::Type::Custom), std::nullopt);

    // The toolbar exists only in English, and it is still found under the German locale.
    EXPECT_EQ(m->toolbar(300)->buttons, (QList<uint32_t>{57600, 0, 57601})); // English only
    EXPECT_EQ(m->accelerators(300)->entries.size(), 2);
    // Looking up string 100 through FindResourceModule with language 0 is expected to give no
    // module.
    EXPECT_EQ(m->FindResourceModule(QStringLiteral("100"), QString::number(Resources::Type::String), 0), nullptr);
}

TEST_F(LangResourceManagerTest, TheProcessWideManagerServesTheClassLayer)
{
    CLangResourceManager& m = GetLangResourceManager();
    EXPECT_EQ(&GetLangResourceManager(), &m);
    // The process-wide manager is also the current ResourceLookup, so the class layer's lookups go
    // through it.
    EXPECT_EQ(&ResourceLookup::current(), &m);
    EXPECT_EQ(m.GetProgramTitle(), QStringLiteral("LangFixture"));
    EXPECT_EQ(m.GetProgramFolder(), QCoreApplication::applicationDirPath());

    ScopedLocaleEnvironment env("C");
    // Here the program folder is the test program's own folder, where the built Italian bundle
    // lies.
    m.SetLanguage(1040); // the bundle beside the test program
    ASSERT_TRUE(m.GetLanguageLibrary());
    EXPECT_EQ(FindLangString(104), QStringLiteral("Solo italiano"));
    EXPECT_EQ(ResourceLookup::current().text(100), QStringLiteral("Ciao"));
    EXPECT_EQ(ResourceLookup::current().dialog(201)->caption, QStringLiteral("Solo nella libreria"));
    // "NEW.QADB" of type 301 is found in the program module, not in the Italian bundle.
    EXPECT_EQ(FindLangResourceHandle(QStringLiteral("NEW.QADB"), QStringLiteral("301")), ResourceModule::program());
}
