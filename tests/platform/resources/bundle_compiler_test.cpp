// ctest-label: classlib
// The build step: the tool that checks bundle sources and lays them out for rcc.
// A broken source must make it fail, which stops the build.
#include "platform/resources/resource_xml_reader.h"

#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Resources;

namespace {

// Outcome of one tool run; exitCode stays -1 when the process does not finish normally, which no
// test expects, so a hang or crash fails every check.
struct ToolRun
{
    int exitCode = -1;
    QString errors;
};

// Runs the tool at the path the TESSALY_RESCOMP macro gives and waits up to 60000 ms; only a
// normal exit fills in the exit code and the standard error text.
ToolRun rescomp(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(TESSALY_RESCOMP), args);
    ToolRun r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Resolves a path under resources/ in the test data; the same string appears in expectations, so
// error messages must quote source paths as they were given on the command line.
QString fixture(const char* path)
{
    return TestSupport::dataPath(QStringLiteral("resources/") + QLatin1StringView(path));
}

} // namespace

TEST(BundleCompiler, ChecksGoodSources)
{
    const ToolRun r = rescomp({QStringLiteral("check"), fixture("app/ENU.xml"), fixture("app/DEU.xml"),
                           fixture("framework/ENU.xml")});
    // Any error output is printed when the check fails.
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors);
}

TEST(BundleCompiler, ABrokenSourceFailsWithFileAndLine)
{
    const ToolRun r = rescomp({QStringLiteral("check"), fixture("app/ENU.xml"), fixture("broken/ENU.xml")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(fixture("broken/ENU.xml") + QStringLiteral(":5:"))) << qPrintable(r.errors);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("defined twice"))) << qPrintable(r.errors);

    // The same source stops the compile step too, and nothing is written for rcc.
    QTemporaryDir out;
    const QString qrc = out.filePath(QStringLiteral("b.qrc"));
    const ToolRun c = rescomp({QStringLiteral("compile"), QStringLiteral("--out-dir"), out.path(), QStringLiteral("--qrc"), qrc,
                           fixture("broken/ENU.xml")});
    EXPECT_EQ(c.exitCode, 1);
    // A failing source gives exit code 1 here as well, and no qrc file is left for rcc to pick up.
    EXPECT_FALSE(QFile::exists(qrc));
}

TEST(BundleCompiler, ASourceOfAnotherLanguageFails)
{
    QTemporaryDir out;
    const ToolRun r = rescomp({QStringLiteral("compile"), QStringLiteral("--out-dir"), out.path(), QStringLiteral("--qrc"),
                           out.filePath(QStringLiteral("b.qrc")), QStringLiteral("--language"), QStringLiteral("1031"),
                           fixture("app/ENU.xml")});
    // Passing language 1031 with an ENU source makes the tool reject it with a message naming the
    // expected language.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("expected 1031"))) << qPrintable(r.errors);
}

TEST(BundleCompiler, MergesProgramBeforeFrameworkAndListsCustomFiles)
{
    QTemporaryDir out;
    const QString qrc = out.filePath(QStringLiteral("b.qrc"));
    const QString dep = out.filePath(QStringLiteral("b.d"));
    // Each --language starts a group: 1033 takes the app and framework ENU sources, 1031 the DEU
    // ones, and within each group the program source comes before the framework source.
    const ToolRun r = rescomp({QStringLiteral("compile"), QStringLiteral("--out-dir"), out.path(), QStringLiteral("--qrc"), qrc,
                           QStringLiteral("--prefix"), QStringLiteral("/x"), QStringLiteral("--depfile"), dep,
                           QStringLiteral("--dep-target"), QStringLiteral("out.cpp"), QStringLiteral("--language"),
                           QStringLiteral("1033"), fixture("app/ENU.xml"), fixture("framework/ENU.xml"),
                           QStringLiteral("--language"), QStringLiteral("1031"), fixture("app/DEU.xml"),
                           fixture("framework/DEU.xml")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors);

    LanguageResources english;
    // The merged file names its custom data by bundle path, which only exists inside the bundle.
    ASSERT_TRUE(ResourceXmlReader().read(out.filePath(QStringLiteral("1033.xml")), english, false).ok);
    EXPECT_EQ(english.strings.value(100), QStringLiteral("Hello")); // the program's text wins
    EXPECT_EQ(english.strings.value(900), QStringLiteral("Framework only"));
    EXPECT_TRUE(english.dialogs.contains(3010));
    const QString alias = english.customFiles.value(CustomKey::make(QStringLiteral("301"), QStringLiteral("NEW.QADB")));
    EXPECT_EQ(alias, QStringLiteral("files/1033/0"));

    LanguageResources german;
    ASSERT_TRUE(ResourceXmlReader().read(out.filePath(QStringLiteral("1031.xml")), german, false).ok);
    EXPECT_EQ(german.strings.value(900), QStringLiteral("Nur im Rahmen"));

    QFile qrcFile(qrc);
    ASSERT_TRUE(qrcFile.open(QIODevice::ReadOnly));
    const QString qrcText = QString::fromUtf8(qrcFile.readAll());
    EXPECT_TRUE(qrcText.contains(QStringLiteral("prefix=\"/x\"")));
    // The qrc lists the custom file under the alias files/1033/0 that the merged XML uses,
    // pointing at the program's data file app/data/new.qadb.
    EXPECT_TRUE(qrcText.contains(QStringLiteral("alias=\"files/1033/0\">") + fixture("app/data/new.qadb")));
    EXPECT_TRUE(qrcText.contains(QStringLiteral("alias=\"1031.xml\"")));

    // The dep file names the custom data, so a change of it rebuilds the bundle.
    QFile depFile(dep);
    ASSERT_TRUE(depFile.open(QIODevice::ReadOnly));
    const QString depText = QString::fromUtf8(depFile.readAll());
    EXPECT_TRUE(depText.startsWith(QStringLiteral("out.cpp:")));
    // new_de.qadb comes from the 1031 group, so the dep file covers every language group, not only
    // the first.
    EXPECT_TRUE(depText.contains(fixture("app/data/new_de.qadb")));
}

TEST(BundleCompiler, UsageErrorsAreNotSuccess)
{
    // Exit code 2 marks a usage error: no command, check without sources, compile without
    // --out-dir and --qrc; a source that does not exist is an ordinary failure with code 1.
    EXPECT_EQ(rescomp({}).exitCode, 2);
    EXPECT_EQ(rescomp({QStringLiteral("check")}).exitCode, 2);
    EXPECT_EQ(rescomp({QStringLiteral("compile"), fixture("app/ENU.xml")}).exitCode, 2);
    EXPECT_EQ(rescomp({QStringLiteral("check"), fixture("no-such.xml")}).exitCode, 1);
}
