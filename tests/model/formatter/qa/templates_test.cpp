// ctest-label: qaformat
// The templates folder: where the registry says it is, "Templates.xml", and
// copying templates and resources into a course folder.

#include "framework/core/error_reporter.h"
#include "framework/core/system_utilities.h"
#include "model/course/templates.h"
#include "platform/registry/registry.h"
#include "tests/model/formatter/qa/qa_format_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace {

using TestSupport::filesBelow;

using Registry::Hive;

// Writes the given folder as a string under CTemplates' registry key and value in one hive; the
// ASSERT_EQ inside this void helper only leaves the helper on failure, so the calling test goes on
// running.
void setFolder(Hive hive, const QString& folder)
{
    ASSERT_EQ(Registry::setValue(hive, CTemplates::RegistryKey, CTemplates::RegistryValue,
                                 Registry::Value::fromString(folder)),
              Registry::Status::Ok);
}

// Each test gets its own scoped registry, an empty templates folder, an empty course folder and a
// recorder for error reports, so registry values and files never carry over from one test to the
// next.
class TemplatesTest : public ::testing::Test
{
protected:
    // Reports go to the recorder so tests can count them; TearDown clears the reporter before the
    // recorder member is destroyed.
    void SetUp() override { SetErrorReporter(&reports); }
    void TearDown() override { SetErrorReporter(nullptr); }

    // A templates folder of its own with the given "Templates.xml" and files.
    void makeFolder(const QByteArray& xml, const QStringList& files)
    {
        // Each listed file gets its own relative path as its content, so a copied file shows which
        // source it came from (the letter-case test reads "styles/img/box.png" back this way).
        writeFile(tmpl.filePath(QStringLiteral("Templates.xml")), xml);
        for (const QString& file : files)
            writeFile(tmpl.filePath(file), file.toUtf8());
        // The folder goes under the machine hive, so a current-user value would take precedence
        // over it.
        setFolder(Hive::LocalMachine, tmpl.path());
    }

    TestSupport::ScopedRegistry registry;
    QTemporaryDir tmpl;
    QTemporaryDir course;
    MessageRecorder reports;
};

TEST_F(TemplatesTest, FolderComesFromUserBeforeMachineWithLanguageFilledIn)
{
    // With no registry value there is no folder, no file can be found and loading fails.
    CTemplates none;
    EXPECT_FALSE(none.ReadTemplatesFolder());
    EXPECT_TRUE(none.GetFolder().isEmpty());
    EXPECT_TRUE(none.FindFile(QStringLiteral("Templates.xml")).isEmpty());
    EXPECT_FALSE(none.Load());
    EXPECT_FALSE(none.IsLoaded());

    // The "%s" in the recorded folder is filled in with the language abbreviation, so the result
    // keeps the prefix and loses the placeholder.
    setFolder(Hive::LocalMachine, QStringLiteral("C:\\Tmpl\\%s"));
    CTemplates machine;
    EXPECT_EQ(machine.GetFolder(), FormatWithLanguageAbbrev(QStringLiteral("C:\\Tmpl\\%s")));
    EXPECT_TRUE(machine.GetFolder().startsWith(QLatin1String("C:\\Tmpl\\")));
    EXPECT_FALSE(machine.GetFolder().contains(QLatin1String("%s")));

    // A current-user value takes precedence over the machine value set above and is used exactly
    // as written.
    setFolder(Hive::CurrentUser, QStringLiteral("/home/me/templates"));
    CTemplates user;
    EXPECT_EQ(user.GetFolder(), QStringLiteral("/home/me/templates"));
}

TEST_F(TemplatesTest, RegisteringTheShippedFolderMakesItFound)
{
    const QString shipped = shippedTemplatesFolder();
    // Passing false keeps an already recorded folder that still works; here none is recorded yet,
    // so the shipped folder is stored.
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(shipped, false));
    CTemplates t;
    EXPECT_EQ(t.GetFolder(), shipped);
    EXPECT_EQ(t.FindFile(QStringLiteral("CourseQA.fmt")), shipped + QStringLiteral("/CourseQA.fmt"));
    // A name that differs in letter case only is found too; names that leave the folder are not.
    EXPECT_EQ(t.FindFile(QStringLiteral("courseqa.FMT")), shipped + QStringLiteral("/CourseQA.fmt"));
    // "../README.md" resolves outside the templates folder, so it is not found even though the
    // file can exist there.
    EXPECT_TRUE(t.FindFile(QStringLiteral("../README.md")).isEmpty());
    EXPECT_TRUE(t.FindFile(QStringLiteral("Missing.xml")).isEmpty());

    // A recorded folder that still works is kept, unless replacing is asked for.
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(tmpl.path(), false));
    // The shipped folder recorded first still works, so the new empty folder is not stored.
    EXPECT_EQ(CTemplates().GetFolder(), shipped);
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(tmpl.path(), true));
    // With replacing asked for, the folder is stored as its absolute path.
    EXPECT_EQ(CTemplates().GetFolder(), QDir(tmpl.path()).absolutePath());
    // A recorded folder without "Templates.xml" is replaced.
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(shipped, false));
    EXPECT_EQ(CTemplates().GetFolder(), shipped);
}

TEST_F(TemplatesTest, ShippedTemplatesListAndCopyIntoAnEmptyCourse)
{
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(shippedTemplatesFolder(), true));
    CTemplates t;
    ASSERT_TRUE(t.Load());
    // The base folder carries a trailing slash, which callers append relative paths to.
    EXPECT_EQ(t.GetBaseFolder(), shippedTemplatesFolder() + u'/');

    QList<QPair<QString, QString>> list;
    t.GetTemplateList(list);
    // Each entry pairs a template's display name with its identifier.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], qMakePair(QStringLiteral("Blank page"), QStringLiteral("TPL_BLANK")));
    EXPECT_EQ(list[2].second, QStringLiteral("TPL_TEST"));
    QStringList projects;
    t.GetProjectNames(projects);
    EXPECT_EQ(projects, QStringList{QStringLiteral("Empty course")});
    // Every project names a manifest that ships.
    EXPECT_TRUE(QFileInfo::exists(t.GetBaseFolder() + QStringLiteral("Projects/Empty/imsmanifest.xml")));

    // The template's page is copied under the caller's name "P0001.html", and its resources are
    // copied along with it.
    ASSERT_TRUE(t.InsertTemplate(QStringLiteral("TPL_PICTURE"), course.path(), QStringLiteral("P0001.html")));
    EXPECT_TRUE(t.FailedCopies().isEmpty()) << t.FailedCopies().join(u',').toStdString();
    EXPECT_EQ(filesBelow(course.path()),
              (QStringList{QStringLiteral("P0001.html"), QStringLiteral("images/PictView.html"),
                           QStringLiteral("images/PictView.js"), QStringLiteral("images/PictView.svg"),
                           QStringLiteral("pictview/images/placeholder.svg"), QStringLiteral("pictview/pictview.js"),
                           QStringLiteral("scripts/course.js"), QStringLiteral("styles/course.css"),
                           QStringLiteral("styles/print.css")}));
    // The page content comes from "Pages/Picture.html", although the copy is named by the caller.
    EXPECT_EQ(readAll(course.filePath(QStringLiteral("P0001.html"))),
              readAll(t.GetBaseFolder() + QStringLiteral("Pages/Picture.html")));
    EXPECT_EQ(readAll(course.filePath(QStringLiteral("styles/print.css"))),
              readAll(t.GetBaseFolder() + QStringLiteral("styles/print.css")));
    // Every file a shipped page refers to was copied with it.
    const QString page = QString::fromUtf8(readAll(course.filePath(QStringLiteral("P0001.html"))));
    for (const QString& ref : {QStringLiteral("styles/course.css"), QStringLiteral("scripts/course.js"),
                               QStringLiteral("pictview/pictview.js"), QStringLiteral("pictview/images/placeholder.svg")})
        EXPECT_TRUE(page.contains(ref)) << ref.toStdString();
}

TEST_F(TemplatesTest, ExistingPageIsKeptWhileResourcesAreReplaced)
{
    ASSERT_TRUE(CTemplates::RegisterMachineFolder(shippedTemplatesFolder(), true));
    CTemplates t;
    ASSERT_TRUE(t.Load());
    // Both files exist before the insert so that one test can show the two overwrite rules: the
    // page is kept and the resource is replaced.
    writeFile(course.filePath(QStringLiteral("P0001.html")), "my page");
    writeFile(course.filePath(QStringLiteral("styles/course.css")), "old style");
    ASSERT_TRUE(t.InsertTemplate(QStringLiteral("TPL_BLANK"), course.path(), QStringLiteral("P0001.html")));
    EXPECT_EQ(readAll(course.filePath(QStringLiteral("P0001.html"))), QByteArray("my page"));
    EXPECT_EQ(readAll(course.filePath(QStringLiteral("styles/course.css"))),
              readAll(t.GetBaseFolder() + QStringLiteral("styles/course.css")));

    // An identifier that no template has copies nothing.
    QTemporaryDir empty;
    // An unknown identifier gives FALSE and leaves the target folder empty.
    EXPECT_FALSE(t.InsertTemplate(QStringLiteral("RES0010"), empty.path(), QStringLiteral("P.html")));
    EXPECT_TRUE(filesBelow(empty.path()).isEmpty());
}

TEST_F(TemplatesTest, TargetsOutsideTheCourseFolderAreRefusedAndReported)
{
    // Three entries try to leave the course folder: a file href with "../../", a dependency whose
    // xml:base is "../up", and a dependency whose dest is "../escape2.txt"; only the page and
    // "ok.txt" stay inside.
    makeFolder(R"(<t><templates><template name="Evil" identifier="T" identifierref="R"/></templates>
        <resources>
          <resource identifier="R" href="page.html">
            <file href="../../escape1.txt"/>
            <file href="ok.txt"/>
            <dependency identifierref="UP"/>
            <dependency identifierref="DEST"/>
          </resource>
          <resource identifier="UP" xml:base="../up" href="x.txt"/>
          <resource identifier="DEST" href="y.txt" dest="../escape2.txt"/>
        </resources></t>)",
               {QStringLiteral("page.html"), QStringLiteral("ok.txt"), QStringLiteral("up/x.txt"),
                QStringLiteral("y.txt")});
    QTemporaryDir outer;
    // The target sits two levels below outer, so every escape still lands inside outer, where
    // filesBelow can show that nothing was written.
    const QString target = outer.filePath(QStringLiteral("course/inner"));
    QDir().mkpath(target);
    CTemplates t;
    ASSERT_TRUE(t.Load());
    ASSERT_TRUE(t.InsertTemplate(QStringLiteral("T"), target, QStringLiteral("index.html")));
    EXPECT_EQ(filesBelow(outer.path()),
              (QStringList{QStringLiteral("course/inner/index.html"), QStringLiteral("course/inner/ok.txt")}));
    // All three escapes are refused, yet the insert gives one report, and that report names
    // escape2.txt.
    EXPECT_EQ(t.FailedCopies().size(), 3);
    ASSERT_EQ(reports.texts.size(), 1);
    EXPECT_TRUE(reports.texts[0].contains(QLatin1String("escape2.txt")));

    // Copying a resource alone refuses and reports the same way.
    QStringList copied;
    // UP on its own is refused as a whole; its failure is recorded as its xml:base "../up", not as
    // a file path, and it adds one report.
    t.CopyResource(QStringLiteral("UP"), target, copied, true, false);
    EXPECT_EQ(t.FailedCopies(), QStringList{QStringLiteral("../up")});
    EXPECT_EQ(reports.texts.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(outer.filePath(QStringLiteral("course/up/x.txt"))));

    // The caller's page name may not leave the folder either: no page, FALSE.
    EXPECT_FALSE(t.InsertTemplate(QStringLiteral("T"), target, QStringLiteral("../index.html")));
    EXPECT_FALSE(QFileInfo::exists(outer.filePath(QStringLiteral("course/index.html"))));
}

TEST_F(TemplatesTest, TargetsThroughALinkOutOfTheCourseFolderAreRefused)
{
    makeFolder(R"(<t><resources>
          <resource identifier="R"><file href="linked/a.txt"/><file href="ok.txt"/></resource>
          <resource identifier="L" xml:base="linked"><file href="b.txt"/></resource>
        </resources></t>)",
               {QStringLiteral("linked/a.txt"), QStringLiteral("ok.txt"), QStringLiteral("linked/b.txt")});
    QTemporaryDir outside;
    // The course's "linked" entry is a link to a folder outside the course, so any write below it
    // would land outside.
    ASSERT_TRUE(QFile::link(outside.path(), course.filePath(QStringLiteral("linked"))));
    CTemplates t;
    ASSERT_TRUE(t.Load());
    QStringList copied;
    t.CopyResource(QStringLiteral("R"), course.path(), copied, true, false);
    // Only "ok.txt" is copied; "linked/a.txt" is refused and recorded by its full target path.
    EXPECT_EQ(filesBelow(course.path()), QStringList{QStringLiteral("ok.txt")});
    EXPECT_EQ(t.FailedCopies(), QStringList{course.filePath(QStringLiteral("linked/a.txt"))});
    t.CopyResource(QStringLiteral("L"), course.path(), copied, true, false);
    // Each CopyResource call replaces the failure list: now it holds only L's base "linked", not
    // the earlier file.
    EXPECT_EQ(t.FailedCopies(), QStringList{QStringLiteral("linked")});
    EXPECT_TRUE(filesBelow(outside.path()).isEmpty());
    // Each of the two refused calls adds one report.
    EXPECT_EQ(reports.texts.size(), 2);

    // A link whose target does not exist yet is written through too, so it
    // is refused wherever its chain ends outside, whatever the overwrite flag.
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("new.txt")), course.filePath(QStringLiteral("hop.txt"))));
    QFile::remove(course.filePath(QStringLiteral("ok.txt")));
    ASSERT_TRUE(QFile::link(course.filePath(QStringLiteral("hop.txt")), course.filePath(QStringLiteral("ok.txt"))));
    // The refusal must hold both when existing files are kept and when they are overwritten.
    for (const bool overwrite : {false, true}) {
        t.CopyResource(QStringLiteral("R"), course.path(), copied, overwrite, false);
        EXPECT_TRUE(t.FailedCopies().contains(course.filePath(QStringLiteral("ok.txt")))) << overwrite;
        EXPECT_TRUE(filesBelow(outside.path()).isEmpty()) << overwrite;
    }
}

TEST_F(TemplatesTest, SourcesAreFoundWhateverTheLetterCaseOfTheirFolders)
{
    // The XML names "Styles/Img/Box.PNG" while the source on disk is all lower case; the source is
    // still found, and the copy keeps the letter case of the XML.
    makeFolder(R"(<t><resources><resource identifier="R" xml:base="Styles"><file href="Img/Box.PNG"/></resource>
        </resources></t>)",
               {QStringLiteral("styles/img/box.png")});
    CTemplates t;
    ASSERT_TRUE(t.Load());
    QStringList copied;
    t.CopyResource(QStringLiteral("R"), course.path(), copied, true, false);
    EXPECT_TRUE(t.FailedCopies().isEmpty()) << t.FailedCopies().join(u',').toStdString();
    EXPECT_EQ(readAll(course.filePath(QStringLiteral("Styles/Img/Box.PNG"))), QByteArray("styles/img/box.png"));
}

TEST_F(TemplatesTest, DependenciesAreCopiedOnceAndCyclesEnd)
{
    // A and B depend on each other, and C is a dependency of both, so copying A reaches A twice
    // and C twice.
    makeFolder(R"(<t><templates><template name="A" identifier="TA" identifierref="A"/></templates>
        <resources>
          <resource identifier="A" xml:base="a" href="a.html"><dependency identifierref="B"/><dependency identifierref="C"/></resource>
          <resource identifier="B" xml:base="b" href="b.txt"><dependency identifierref="A"/><dependency identifierref="C"/></resource>
          <resource identifier="C" href="c.txt"/>
        </resources></t>)",
               {QStringLiteral("a/a.html"), QStringLiteral("b/b.txt"), QStringLiteral("c.txt")});
    CTemplates t;
    ASSERT_TRUE(t.Load());
    QStringList copied;
    t.CopyResource(QStringLiteral("A"), course.path(), copied, true, true);
    // A without its main file; B below A; A again below B, now with its main
    // file, where the cycle ends; C once, below A where it was first reached.
    EXPECT_EQ(filesBelow(course.path()), (QStringList{QStringLiteral("a/b/a/a.html"), QStringLiteral("a/b/a/c.txt"),
                                                      QStringLiteral("a/b/b.txt")}));
    // Each identifier is recorded once, although A and C were each reached twice.
    EXPECT_EQ(copied, (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}));
}

TEST_F(TemplatesTest, BrokenTemplatesDocumentsFailCleanly)
{
    // The document is cut off, so loading fails.
    makeFolder("<t><templates><template identifier='X' identifierref='R'/>", {});
    CTemplates t;
    EXPECT_FALSE(t.Load());
    EXPECT_FALSE(t.IsLoaded());
    QStringList names;
    // Asking for project names before a successful load throws instead of returning an empty list.
    EXPECT_THROW(t.GetProjectNames(names), std::invalid_argument);
    EXPECT_FALSE(t.InsertTemplate(QStringLiteral("X"), course.path(), QStringLiteral("p.html")));

    // A template whose page is missing: FALSE, and the rest is still copied.
    makeFolder(R"(<t><templates><template identifier="X" identifierref="R"/></templates>
        <projects><project name=""/><project name="Named"/></projects>
        <resources><resource identifier="R" href="gone.html"><file href="here.txt"/></resource></resources></t>)",
               {QStringLiteral("here.txt")});
    // The same object loads again once the folder holds a readable document.
    ASSERT_TRUE(t.Load());
    t.GetProjectNames(names);
    // A project with an empty name is skipped.
    EXPECT_EQ(names, QStringList{QStringLiteral("Named")});
    EXPECT_FALSE(t.InsertTemplate(QStringLiteral("X"), course.path(), QStringLiteral("p.html")));
    EXPECT_EQ(filesBelow(course.path()), QStringList{QStringLiteral("here.txt")});
    // The missing page is recorded by its target path, while "here.txt" was still copied.
    EXPECT_EQ(t.FailedCopies(), QStringList{course.filePath(QStringLiteral("p.html"))});
}

} // namespace
