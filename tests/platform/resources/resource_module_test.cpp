// ctest-label: classlib
// This test program carries the bundle "FixtureApp" (tests/data/resources/app
// and .../framework): English and German compiled in, Italian as the file
// "1040/FixtureApp.rcc" beside the program.
#include "platform/resources/resource_lookup.h"
#include "platform/resources/resource_module.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace Resources;

namespace {

// Reads a fixture file below the test data's resources folder; a file that cannot be opened gives
// an empty array, which the callers rule out with ASSERT_FALSE(isEmpty()) before comparing.
QByteArray fixtureBytes(const char* path)
{
    QFile f(TestSupport::dataPath(QStringLiteral("resources/") + QLatin1StringView(path)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The Italian bundle is found beside the running program, in a "1040" subfolder, not in the test
// data folder.
QString italianBundle()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/1040/FixtureApp.rcc");
}

} // namespace

TEST(ResourceModule, TheProgramBundleIsCompiledIn)
{
    EXPECT_EQ(ResourceModule::programName(), QStringLiteral("FixtureApp"));
    const std::shared_ptr<ResourceModule> m = ResourceModule::program();
    ASSERT_TRUE(m);
    // A second call returns the same shared pointer, so the compiled-in bundle is built once and
    // then shared.
    EXPECT_EQ(ResourceModule::program(), m); // loaded once
    EXPECT_EQ(m->languages(), (QList<uint16_t>{1031, 1033}));
    // The compiled-in bundle has no file on disk, so its path is empty, unlike a module loaded
    // with fromFile.
    EXPECT_TRUE(m->filePath().isEmpty());

    EXPECT_EQ(m->string(1033, 100), QStringLiteral("Hello"));          // program over framework
    EXPECT_EQ(m->string(1033, 900), QStringLiteral("Framework only")); // framework merged in
    EXPECT_EQ(m->string(1031, 100), QStringLiteral("Hallo"));
    EXPECT_EQ(m->string(1031, 103), std::nullopt); // an empty entry is missing
    EXPECT_EQ(m->string(1040, 100), std::nullopt); // not this module's language
    // stringLanguages lists only the languages whose entry is present and not empty: 103 is empty
    // in German (1031), so only 1033 is left, while 100 exists in both.
    EXPECT_EQ(m->stringLanguages(103), (QList<uint16_t>{1033}));
    EXPECT_EQ(m->stringLanguages(100), (QList<uint16_t>{1031, 1033}));

    ASSERT_TRUE(m->menu(1031, 300));
    EXPECT_EQ(m->menu(1031, 300)->items[0].text, QStringLiteral("&Datei"));
    EXPECT_EQ(m->dialog(1033, 200)->caption, QStringLiteral("English dialog"));
    EXPECT_EQ(m->toolbar(1033, 300)->buttons.size(), 3);
    EXPECT_EQ(m->accelerators(1033, 300)->entries.size(), 2);
    // The module does not fall back from one language to another: English has toolbar 300, German
    // has none, and the German request gives nothing.
    EXPECT_FALSE(m->toolbar(1031, 300));
}

TEST(ResourceModule, CustomResourcesKeepTheirBytes)
{
    const std::shared_ptr<ResourceModule> m = ResourceModule::program();
    ASSERT_TRUE(m);
    const QByteArray english = fixtureBytes("app/data/new.qadb");
    ASSERT_FALSE(english.isEmpty());
    // Custom resources are found by type and name, and the name compares without case, so
    // "NEW.QADB" and "new.qadb" give the same English bytes; type "300" with the same name finds
    // nothing.
    EXPECT_EQ(m->custom(1033, QStringLiteral("301"), QStringLiteral("NEW.QADB")), english);
    EXPECT_EQ(m->custom(1033, QStringLiteral("301"), QStringLiteral("new.qadb")), english);
    EXPECT_EQ(m->custom(1031, QStringLiteral("301"), QStringLiteral("NEW.QADB")), fixtureBytes("app/data/new_de.qadb"));
    EXPECT_EQ(m->custom(1033, QStringLiteral("300"), QStringLiteral("NEW.QADB")), std::nullopt);
}

TEST(ResourceModule, HasKnowsEachKind)
{
    const std::shared_ptr<ResourceModule> m = ResourceModule::program();
    ASSERT_TRUE(m);
    const QString n300 = QStringLiteral("300");
    EXPECT_TRUE(m->has(1033, QString::number(Type::Menu), n300));
    EXPECT_TRUE(m->has(1033, QString::number(Type::Toolbar), n300));
    EXPECT_TRUE(m->has(1033, QString::number(Type::Accelerator), n300));
    EXPECT_TRUE(m->has(1033, QString::number(Type::Dialog), QStringLiteral("200")));
    EXPECT_FALSE(m->has(1033, QString::number(Type::Dialog), n300));
    // String 100 exists, yet has() with the String type answers false; the other kinds are all
    // found through has().
    EXPECT_FALSE(m->has(1033, QString::number(Type::String), QStringLiteral("100")));
    EXPECT_TRUE(m->has(1033, QStringLiteral("301"), QStringLiteral("New.Qadb")));
    EXPECT_FALSE(m->has(1040, QString::number(Type::Menu), n300));
}

TEST(ResourceModule, ALanguageBundleFileIsRegisteredWhileItLives)
{
    QString error;
    // fromFile reports why a load failed through the error string, which the ASSERT prints.
    std::shared_ptr<ResourceModule> m = ResourceModule::fromFile(italianBundle(), &error);
    ASSERT_TRUE(m) << qPrintable(error);
    EXPECT_EQ(m->languages(), (QList<uint16_t>{1040}));
    EXPECT_EQ(m->string(1040, 104), QStringLiteral("Solo italiano"));
    EXPECT_EQ(m->dialog(1040, 201)->caption, QStringLiteral("Solo nella libreria"));
    // root is the resource path under which this load is registered; fromRoot finds the module by
    // it only while the module lives.
    const QString root = m->root();

    // A second load of the same file is a module of its own.
    std::shared_ptr<ResourceModule> again = ResourceModule::fromFile(italianBundle(), &error);
    ASSERT_TRUE(again);
    // Each load gets its own root, so releasing one module does not unregister the other.
    EXPECT_NE(again->root(), root);

    // Dropping the last reference to the first module unregisters its root, while the second load
    // keeps serving its strings.
    m.reset();
    EXPECT_FALSE(ResourceModule::fromRoot(root)); // unregistered with its module
    EXPECT_EQ(again->string(1040, 100), QStringLiteral("Ciao"));
}

TEST(ResourceModule, BadBundleFilesGiveNoModule)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.rcc"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given explicitly because the literal holds zero bytes, which would otherwise
    // end it early as a C string.
    f.write("qres\0\0\0\x03 not really a bundle", 28);
    f.close();

    struct Case
    {
        QString path;
        const char* what;
    };
    // Every case must give no module and a non-empty error: a path that does not exist, a file
    // with bad content, and a directory.
    for (const Case& c : {Case{dir.filePath(QStringLiteral("missing.rcc")), "missing"}, Case{garbage, "garbage"},
                          Case{dir.path(), "a folder"}}) {
        QString error;
        EXPECT_FALSE(ResourceModule::fromFile(c.path, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    EXPECT_FALSE(ResourceModule::fromRoot(QStringLiteral(":/no/such/root")));
}

TEST(ResourceLookup, TheDefaultServesTheProgramBundleInEnglishFirst)
{
    // With no lookup installed, current() serves the program bundle, trying English before other
    // languages.
    ResourceLookup& lookup = ResourceLookup::current();
    EXPECT_EQ(lookup.text(100), QStringLiteral("Hello"));
    EXPECT_EQ(lookup.text(103), QStringLiteral("English 103"));
    // An unknown id yields an empty QString rather than an optional, unlike
    // ResourceModule::string.
    EXPECT_EQ(lookup.text(12345), QString());
    EXPECT_EQ(lookup.menu(300)->items[0].text, QStringLiteral("&File"));
    EXPECT_EQ(lookup.dialog(200)->caption, QStringLiteral("English dialog"));
    EXPECT_EQ(lookup.custom(QStringLiteral("NEW.QADB"), Type::Custom), fixtureBytes("app/data/new.qadb"));
    EXPECT_FALSE(lookup.toolbar(1));
}

namespace {
// Answers every string id with "fixed <id>" and offers nothing else, so the test can tell that
// text() goes through the installed lookup's string().
class FixedLookup final : public ResourceLookup
{
public:
    std::optional<QString> string(uint32_t id) const override { return QStringLiteral("fixed %1").arg(id); }
    std::optional<Menu> menu(uint32_t) const override { return std::nullopt; }
    std::optional<Dialog> dialog(uint32_t) const override { return std::nullopt; }
    std::optional<Toolbar> toolbar(uint32_t) const override { return std::nullopt; }
    std::optional<AcceleratorTable> accelerators(uint32_t) const override { return std::nullopt; }
    std::optional<QByteArray> custom(const QString&, const QString&) const override { return std::nullopt; }
};
} // namespace

TEST(ResourceLookup, AnInstalledLookupServesUntilReset)
{
    FixedLookup fixed;
    // setCurrent takes a raw pointer to a stack object, so it must be uninstalled with
    // setCurrent(nullptr) before the test ends; after that current() falls back to the program
    // bundle.
    ResourceLookup::setCurrent(&fixed);
    EXPECT_EQ(ResourceLookup::current().text(7), QStringLiteral("fixed 7"));
    ResourceLookup::setCurrent(nullptr);
    EXPECT_EQ(ResourceLookup::current().text(100), QStringLiteral("Hello"));
}

TEST(ResourceLookup, TheLayoutDirectionHandlerHearsTheDecidedDirection)
{
    // The direction is set before any handler exists; the expected list shows that installing a
    // handler reports the current direction, right to left, straight away.
    ResourceLookup::setLayoutDirection(Qt::RightToLeft);
    QList<Qt::LayoutDirection> seen;
    ResourceLookup::setLayoutDirectionHandler([&seen](Qt::LayoutDirection d) { seen.append(d); });
    ResourceLookup::setLayoutDirection(Qt::LeftToRight);
    // An empty function removes the handler, so the last change to right to left is not heard, yet
    // layoutDirection() still records it.
    ResourceLookup::setLayoutDirectionHandler({});
    ResourceLookup::setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(seen, (QList<Qt::LayoutDirection>{Qt::RightToLeft, Qt::LeftToRight}));
    EXPECT_EQ(ResourceLookup::layoutDirection(), Qt::RightToLeft);
    // Puts the direction back to left to right so later tests do not inherit the right-to-left
    // setting.
    ResourceLookup::setLayoutDirection(Qt::LeftToRight);
}

TEST(ResourceModule, TheProgramBundleReadsALanguageFileWhenThatLanguageIsFirstAskedFor)
{
    // English readable, German broken: a program running in English never
    // reads the German file, and the German file alone is lost when asked for.
    QTemporaryDir dir;
    // Writes one file into the temporary folder; an ASSERT inside the lambda returns only from the
    // lambda, not from the test.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QLatin1StringView(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("1033.xml", R"(<resources language="1033"><strings><string id="1">Hi</string></strings></resources>)");
    // The German file stops in the middle of an element, so it is not well-formed XML.
    write("1031.xml", "<resources language=\"1031\"><strings><string id=\"1\">Hal");

    // registerProgramBundle makes this folder the program bundle under the name "Deferred";
    // program() then builds its module from it.
    ASSERT_TRUE(ResourceModule::registerProgramBundle(QStringLiteral("Deferred"), dir.path()));
    const std::shared_ptr<ResourceModule> m = ResourceModule::program();
    // The fixture bundle is registered again before any ASSERT can leave the test, so later tests
    // find FixtureApp whatever happens here; m keeps the Deferred module alive.
    ResourceModule::registerProgramBundle(QStringLiteral("FixtureApp"), QStringLiteral(":/tessaly/FixtureApp"));
    ASSERT_TRUE(m);
    // languages() lists German although its file is broken, while hasLanguage and the string
    // lookups report German missing once its file fails to read.
    EXPECT_EQ(m->languages(), (QList<uint16_t>{1031, 1033}));
    EXPECT_EQ(m->string(1033, 1), QStringLiteral("Hi"));
    EXPECT_EQ(m->string(1031, 1), std::nullopt);
    EXPECT_FALSE(m->hasLanguage(1031));
    EXPECT_TRUE(m->hasLanguage(1033));
    EXPECT_EQ(m->stringLanguages(1), (QList<uint16_t>{1033}));

    // Read whole, the same root is refused, as every bundle file is.
    QString error;
    // Read as a whole through fromRoot, the folder is refused because of the broken German file,
    // and the error names that file.
    EXPECT_FALSE(ResourceModule::fromRoot(dir.path(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("1031.xml"))) << error.toStdString();
    EXPECT_EQ(ResourceModule::program()->string(1033, 100), QStringLiteral("Hello")); // the fixture's again
}
