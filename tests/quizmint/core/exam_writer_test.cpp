// ctest-label: qmexam
// The exam writer into a temporary folder: pages, database, manifest and
// files of the exam and of the printable variant, the formatter sources it
// generates, the resource files it refuses or cannot copy, and where it stops.

#include "tests/quizmint/core/exam_writer_fixture.h"

#include "framework/xml/xml_helpers.h"
#include "model/course/manifest.h"
#include "model/course/project_info.h"
#include "model/questions/database_qa.h"
#include "quizmint/core/exam_writer.h"
#include "quizmint/core/material_list.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {

using TestSupport::filesBelow;

// An unreadable or missing file gives an empty array, which compares unequal to any expected
// content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the ident attribute of each node the query selects, in the order the selection returns
// them.
QStringList identsOf(const XmlDocument& document, const QString& query)
{
    QStringList idents;
    const XmlNodeList nodes = XmlSelectNodes(document, query);
    for (int32_t i = 0; i < XmlGetLength(nodes); ++i)
        idents.append(XmlGetAttribute(XmlGetItem(nodes, i), QStringLiteral("ident")));
    return idents;
}

class ExamWriterTest : public ExamWriterFixture
{
protected:
    // Uses a fresh writer on every call and counts its progress callbacks. The sources map is
    // refilled from this call only, so a second write in one test never sees the first one's
    // pages.
    ExamWriteResult write(bool printable = false)
    {
        CExamWriter writer(*formatter);
        int calls = 0;
        writer.SetProgress([&] { ++calls; });
        const ExamWriteResult result = writer.Write(rows, settings, printable);
        sources.clear();
        for (const auto& [file, source] : writer.GeneratedSources())
            sources.insert(file, source);
        progressCalls = calls;
        return result;
    }

    QMap<QString, QString> sources;
    int progressCalls = 0;
};

TEST_F(ExamWriterTest, ExamFolderHoldsPagesDatabaseManifestAndTheIntendedFiles)
{
    const ExamWriteResult result = write();
    // Pool A's bad resource entries make the outcome "with files left out" rather than plain
    // Written.
    EXPECT_EQ(result.outcome, ExamWriteOutcome::WrittenWithFilesLeftOut);
    EXPECT_EQ(settings.folder, examFolder);
    // The counter must be above 5; a writer that never calls back fails here.
    EXPECT_GT(progressCalls, 5);

    // The resource texts that are absolute, leave the pool folder, name a
    // pattern or a folder are left out and listed once; the rest is copied.
    EXPECT_EQ(result.filesLeftOut, (QStringList{QStringLiteral("../../x"), QStringLiteral("/etc/passwd"),
                                                QStringLiteral("img/*.png"), QStringLiteral("img/sub")}));
    // One message for all four entries left out, not one per file.
    ASSERT_EQ(messages.texts.size(), 1) << messages.texts.join(u'\n').toStdString();
    EXPECT_TRUE(messages.texts[0].startsWith(QLatin1String("These files could not be copied into the exam folder:\n\n")));
    EXPECT_TRUE(messages.texts[0].contains(QLatin1String("../../x\n/etc/passwd\nimg/*.png\nimg/sub")));
    // Welcome T0001, pages T0010 to T0012 for the three rows and the finish page T9000, plus
    // Report.html. img/b.png and img/sub/inner.png are absent because their entries were refused,
    // the backslash entry arrives as a/b.png, and the empty entry adds nothing.
    EXPECT_EQ(filesBelow(examFolder),
              (QStringList{QStringLiteral("Report.html"), QStringLiteral("T0001.html"), QStringLiteral("T0010.html"),
                           QStringLiteral("T0011.html"), QStringLiteral("T0012.html"), QStringLiteral("T9000.html"),
                           QStringLiteral("a/b.png"), QStringLiteral("dbCopy.qadb"), QStringLiteral("img/a.png"),
                           QStringLiteral("imsmanifest.xml"), QStringLiteral("pics/c.png"),
                           QStringLiteral("scripts/course.js"), QStringLiteral("styles/course.css"),
                           QStringLiteral("styles/print.css")}));
    EXPECT_EQ(readAll(examFolder + QStringLiteral("img/a.png")), QByteArray("png a"));
    EXPECT_EQ(readAll(examFolder + QStringLiteral("a/b.png")), QByteArray("a b"));
    // Nothing from "../../x" is written next to the exam folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out/x"))));
    // Every page must be over 100 bytes, which rules out empty or stub pages.
    for (const QString& page : filesBelow(examFolder).filter(QStringLiteral(".html")))
        EXPECT_GT(QFileInfo(examFolder + page).size(), 100) << page.toStdString();

    // The database: three page elements in row order, the group holding
    // copies (the same question twice), the script without CR, new idents.
    CDatabaseQA exam;
    ASSERT_TRUE(exam.Load(examFolder + QStringLiteral("dbCopy.qadb")));
    const XmlNodeList pages = XmlSelectNodes(exam.document, QStringLiteral("/questestinterop/item"));
    ASSERT_EQ(XmlGetLength(pages), 3);
    EXPECT_EQ(XmlGetAttribute(XmlGetItem(pages, 0), QStringLiteral("title")), QStringLiteral("QA1"));
    const XmlNode group = XmlGetItem(pages, 1);
    EXPECT_EQ(XmlGetAttribute(group, QStringLiteral("title")), QStringLiteral("Group B"));
    // The group page has no type attribute, unlike the questions built by question().
    EXPECT_TRUE(XmlGetAttribute(group, QStringLiteral("type")).isEmpty());
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(group, QStringLiteral("userscript"))),
              QStringLiteral("var one = 1;\nvar two = 2;"));
    const XmlNodeList inGroup = XmlSelectNodes(group, QStringLiteral("item"));
    ASSERT_EQ(XmlGetLength(inGroup), 3);
    EXPECT_EQ(XmlGetAttribute(XmlGetItem(inGroup, 1), QStringLiteral("title")), QStringLiteral("QA1"));
    // Only the third row, marked newPage, carries newpage="1".
    EXPECT_EQ(XmlGetAttribute(XmlGetItem(pages, 2), QStringLiteral("newpage")), QStringLiteral("1"));
    EXPECT_TRUE(XmlGetAttribute(XmlGetItem(pages, 0), QStringLiteral("newpage")).isEmpty());
    // Material and resource lists also use item elements, so they are excluded to count only
    // pages, the group and questions.
    const QStringList idents = identsOf(exam.document, QStringLiteral("//item[not(parent::material) and not(parent::resources)]"));
    EXPECT_EQ(idents.size(), 6); // QA1, the group, QB1, QA1 again, QB2, QC1
    // All six idents differ, even for the two copies of QA1, and none of them equals a pool ident.
    EXPECT_EQ(QSet<QString>(idents.begin(), idents.end()).size(), 6);
    for (const QString& pooled : {QStringLiteral("QA1"), QStringLiteral("QB1"), QStringLiteral("QB2"), QStringLiteral("QC1")})
        EXPECT_FALSE(idents.contains(pooled)) << pooled.toStdString();
    // Material rows keep their idents; the global feedback of both pools, once each.
    EXPECT_EQ(identsOf(exam.document, QStringLiteral("//material/item")),
              (QStringList{QStringLiteral("CALC"), QStringLiteral("CALC"), QStringLiteral("calc"), QStringLiteral("RULER")}));
    EXPECT_EQ(identsOf(exam.document, QStringLiteral("/questestinterop/global/feedback")),
              (QStringList{QStringLiteral("qafb001"), QStringLiteral("it's"), QStringLiteral("qafb999")}));

    // The manifest: the exam's organization and its project data, then the
    // printable one.
    CManifest manifest;
    ASSERT_TRUE(manifest.Load(examFolder + QStringLiteral("imsmanifest.xml")));
    QStringList titles;
    QStringList hrefs;
    // The default organization has a welcome item, one item per row and a finish item.
    for (const XmlElement& item : manifest.SelectDefaultItems()) {
        titles.append(XmlGetText(XmlSelectSingleNode(item, QStringLiteral("title"))));
        hrefs.append(manifest.GetItemPath(CManifestItem(item)));
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Welcome"), QStringLiteral("Page 1"), QStringLiteral("Page 2"),
                                   QStringLiteral("Page 3"), QStringLiteral("Finished")}));
    // hrefs[1] is the first row's page, which is numbered T0010, not T0002.
    EXPECT_TRUE(hrefs[1].endsWith(QLatin1String("T0010.html"))) << hrefs.join(u',').toStdString();
    // The printable organization is the second one, at index 1.
    EXPECT_EQ(manifest.GetPrintOrganizationIndex(), 1);
    CProjectInfo info;
    ASSERT_TRUE(info.Load(manifest));
    EXPECT_EQ(info.m_title, QStringLiteral("Final exam"));
    // The database file name stored in the project data.
    EXPECT_EQ(info.m_duzedorivu, QStringLiteral("dbCopy.qadb"));
    EXPECT_TRUE(info.m_bExam);
    // One page per row: 3.
    EXPECT_EQ(info.m_pages, 3u);
    EXPECT_EQ(info.m_duration, 1799);
}

TEST_F(ExamWriterTest, GeneratedSourcesFollowTheSettingsAndTheRows)
{
    ASSERT_NE(write().outcome, ExamWriteOutcome::Stopped);
    // 1799 s are 29 whole minutes; the material table merges "CALC" and
    // "calc" under the first name with the larger count.
    const QString material = QStringLiteral("@qmMatTab CALC|3|Calculator\r\n@qmMatTab RULER|2|Ruler\r\n");
    // Each generated line ends in CR LF. The welcome line carries the label and the whole minutes,
    // followed by the merged material table and the footer.
    EXPECT_EQ(sources.value(QStringLiteral("T0001.html")),
              QStringLiteral("@doc\r\n@qaPageStart T0001\r\n@qaExamWelcome\r\nFinal exam|29\r\n\r\n") + material
                  + QStringLiteral("@qaexamfooter\r\n"));
    EXPECT_EQ(sources.value(QStringLiteral("T9000.html")),
              QStringLiteral("@doc\r\n@qaPageStart T9000\r\n@qaExamDone\r\nFinal exam\r\n"));
    const QString group = sources.value(QStringLiteral("T0011.html"));
    // The script keeps its inner LF while the surrounding generated lines end in CR LF.
    EXPECT_TRUE(group.startsWith(QLatin1String("@doc\r\n@qaExamPage Group B\r\n\r\n@qaUserScript\r\nvar one = 1;\nvar two = 2;\r\n")))
        << group.toStdString();
    EXPECT_TRUE(group.endsWith(QLatin1String("@qaxml dbCopy.qadb\r\n")));
    // The group page shows its own copy of QA1 once; the other copy belongs to page T0010.
    EXPECT_EQ(group.count(QLatin1String("First question of pool A?")), 1);

    // The printable page: a page break before the first page and before the
    // one marked for a new page only.
    const QString report = sources.value(QStringLiteral("Report.html"));
    EXPECT_TRUE(report.startsWith(QStringLiteral("@doc\r\n@qaPageStartPrint Exam\r\n@qaExamWelcomePrint\r\nFinal exam|29\r\n\r\n")
                                  + material + QStringLiteral("@pagebreak\r\n@qaExamPagePrint QA1\r\n")))
        << report.toStdString();
    // Two breaks: one before the first page and one before QC1, the row marked for a new page.
    EXPECT_EQ(report.count(QLatin1String("@pagebreak")), 2);
    EXPECT_TRUE(report.contains(QLatin1String("@pagebreak\r\n@qaExamPagePrint QC1")));
    EXPECT_FALSE(report.contains(QLatin1String("@pagebreak\r\n@qaExamPagePrint Group B")));

    // 1800 s are 30 minutes; with the result shown the final page is another.
    settings.duration = 1800;
    settings.showResult = true;
    // Only row A remains, so pool B's material and the group page drop out of this second write.
    rows.resize(1);
    messages.texts.clear();
    ASSERT_NE(write().outcome, ExamWriteOutcome::Stopped);
    EXPECT_TRUE(sources.value(QStringLiteral("T0001.html")).contains(QLatin1String("Final exam|30\r\n")));
    // showResult changes both the page-start line and the closing line of the finish page.
    EXPECT_EQ(sources.value(QStringLiteral("T9000.html")),
              QStringLiteral("@doc\r\n@qaPageExamDone T9000\r\n@qaExamDoneRes\r\nFinal exam\r\n"));
}

TEST_F(ExamWriterTest, EachExportGivesNewIdents)
{
    rows.resize(1);
    // Two writes of the same row into the same folder. The second overwrites dbCopy.qadb, and the
    // first page's ident must still differ.
    ASSERT_NE(write().outcome, ExamWriteOutcome::Stopped);
    CDatabaseQA first;
    ASSERT_TRUE(first.Load(examFolder + QStringLiteral("dbCopy.qadb")));
    ASSERT_NE(write().outcome, ExamWriteOutcome::Stopped);
    CDatabaseQA second;
    ASSERT_TRUE(second.Load(examFolder + QStringLiteral("dbCopy.qadb")));
    const QString a = identsOf(first.document, QStringLiteral("/questestinterop/item")).value(0);
    const QString b = identsOf(second.document, QStringLiteral("/questestinterop/item")).value(0);
    // The ident must start with "QA" and be 34 characters long.
    EXPECT_TRUE(a.startsWith(QLatin1String("QA")) && a.size() == 34) << a.toStdString();
    EXPECT_NE(a, b);
}

TEST_F(ExamWriterTest, PrintableVariantWritesNoExamPages)
{
    // Into the printable version's own folder; the exam's is not touched.
    settings.printFolder = settings.folder;
    settings.folder = dir.filePath(QStringLiteral("exam elsewhere"));
    const ExamWriteResult result = write(true);
    // The trailing slash is added to printFolder as it is to folder in an exam write.
    EXPECT_EQ(settings.printFolder, examFolder);
    EXPECT_EQ(settings.folder, dir.filePath(QStringLiteral("exam elsewhere")));
    EXPECT_FALSE(QFileInfo::exists(settings.folder));
    EXPECT_EQ(result.outcome, ExamWriteOutcome::WrittenWithFilesLeftOut);
    const QStringList files = filesBelow(examFolder);
    // Matches only pages named T plus four digits, so Report.html does not count.
    EXPECT_TRUE(files.filter(QRegularExpression(QStringLiteral("^T\\d{4}\\.html$"))).isEmpty()) << files.join(u',').toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("Report.html")));
    EXPECT_TRUE(files.contains(QStringLiteral("dbCopy.qadb")));
    EXPECT_TRUE(files.contains(QStringLiteral("pics/c.png")));
    CManifest manifest;
    ASSERT_TRUE(manifest.Load(examFolder + QStringLiteral("imsmanifest.xml")));
    // Starts at -2, which is no valid index, so a call that leaves it unset fails the comparison.
    int32_t defaultPosition = -2;
    manifest.GetOrganizationTitles(&defaultPosition);
    EXPECT_EQ(defaultPosition, manifest.GetPrintOrganizationIndex());
    EXPECT_EQ(defaultPosition, 1);
    CProjectInfo info;
    // The printable manifest carries no project data that CProjectInfo can load.
    EXPECT_FALSE(info.Load(manifest));
}

TEST_F(ExamWriterTest, OnlyGoodResourcesGiveACompleteFolder)
{
    // Leaves only row C, whose single resource exists.
    rows.erase(rows.begin(), rows.begin() + 2); // only pool B's question
    const ExamWriteResult result = write();
    EXPECT_EQ(result.outcome, ExamWriteOutcome::Written);
    EXPECT_TRUE(result.filesLeftOut.isEmpty());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
}

TEST_F(ExamWriterTest, FilesTheQuestionsShowTravelWithTheExamAndMissingOnesAreNamed)
{
    // Pictures named only in a question's text or as its hot image, none of
    // them in a "resources" list; one that does not exist (named twice),
    // one by an absolute path, and a link that is no file.
    const QString poolC = dir.filePath(QStringLiteral("pools/c/PoolC.qadb"));
    // The question texts hold escaped HTML. "%20" must be decoded to find "in text.png", gone.png
    // is named twice but listed once, the backslash absolute path is left out and the http link is
    // ignored. QT2's picture is named only by its map area.
    writeBytes(poolC, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<questestinterop version=\"200\">\n")
                          + question("QT1", "Look: &lt;img src=\"pics/in%20text.png\"&gt; &lt;img src=\"pics/gone.png\"&gt;"
                                            " &lt;a href=\"http://example.org/x.png\"&gt;more&lt;/a&gt;")
                          + "<item title=\"Map\" ident=\"QT2\" type=\"6\" score=\"1\" duration=\"30\">"
                            "<text>Click on Paris.</text><map><area src=\"maps/France.png\" shape=\"rect\" "
                            "coords=\"0,0,1,1\" sel=\"1\"/></map></item>\n"
                          + question("QT3", "&lt;img src=\"C:\\pics\\abs.png\"&gt; and again &lt;img src=\"pics/gone.png\"&gt;")
                          + "</questestinterop>\n");
    writeBytes(dir.filePath(QStringLiteral("pools/c/pics/in text.png")), "in text");
    writeBytes(dir.filePath(QStringLiteral("pools/c/maps/France.png")), "france");
    rows = {examRow(poolC, QStringLiteral("QT1"), {QStringLiteral("QT1")}),
            examRow(poolC, QStringLiteral("Maps"), {QStringLiteral("QT2"), QStringLiteral("QT3")})};

    // Both variants write into examFolder; the folder is removed at the end of each pass so the
    // second starts empty.
    for (const bool printable : {false, true}) {
        SCOPED_TRACE(printable ? "printable version" : "exam");
        messages.texts.clear();
        // The exam uses folder and the printable variant uses printFolder; setting both to the
        // same path lets one set of checks cover either variant.
        settings.printFolder = settings.folder;
        const ExamWriteResult result = write(printable);
        EXPECT_EQ(result.outcome, ExamWriteOutcome::WrittenWithFilesLeftOut);
        EXPECT_EQ(readAll(examFolder + QStringLiteral("pics/in text.png")), QByteArray("in text"));
        EXPECT_EQ(readAll(examFolder + QStringLiteral("maps/France.png")), QByteArray("france"));
        EXPECT_EQ(result.filesMissing, QStringList{QStringLiteral("pics/gone.png")});
        EXPECT_EQ(result.filesLeftOut, QStringList{QStringLiteral("C:\\pics\\abs.png")});
        // One closing message names both.
        ASSERT_EQ(messages.texts.size(), 1) << messages.texts.join(u'|').toStdString();
        EXPECT_TRUE(messages.texts[0].contains(
            QLatin1String("The questions show these files, which do not exist; the exam was written without them:\n\n"
                          "pics/gone.png")))
            << messages.texts[0].toStdString();
        EXPECT_TRUE(messages.texts[0].contains(QLatin1String("C:\\pics\\abs.png")));
        ASSERT_TRUE(QDir(examFolder).removeRecursively());
    }
}

// Where the writer stops: the message, the outcome and what was not written.
// A folder the writer made is gone again; one that was there keeps what
// was written into it.
struct StopCase
{
    // Names the instantiated test case.
    const char* name;
    std::function<void(ExamWriterTest&)> prepare;
    const char* messagePart; // in the last message
    const char* notWritten;  // relative to the exam folder
    // Whether prepare creates the exam folder before the write; only then should it still exist
    // after a stop.
    bool folderWasThere = false;
};

class ExamWriterStops : public ExamWriterTest, public ::testing::WithParamInterface<StopCase>
{
};

TEST_P(ExamWriterStops, ShowsWhyAndWritesNothingAfter)
{
    // prepare runs before messages are cleared, so only the write's own messages are checked.
    GetParam().prepare(*this);
    messages.texts.clear();
    const ExamWriteResult result = write();
    EXPECT_EQ(result.outcome, ExamWriteOutcome::Stopped);
    ASSERT_FALSE(messages.texts.isEmpty());
    // "<exam>" becomes examFolder, which FolderUnderAFile changes in prepare.
    const QString expected = QString::fromUtf8(GetParam().messagePart).replace(QLatin1String("<exam>"), examFolder);
    EXPECT_TRUE(messages.texts.last().contains(expected)) << messages.texts.join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo(examFolder + QString::fromUtf8(GetParam().notWritten)).isFile());
    // A folder the writer made itself must be gone after a stop.
    EXPECT_EQ(QFileInfo::exists(examFolder), GetParam().folderWasThere);
    // Even the parent "out" folder, made on the way, must be gone.
    if (!GetParam().folderWasThere)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out"))));
}

// Each case stops at a different step; notWritten names a file that step comes before.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExamWriterStops,
    ::testing::Values(
        StopCase{"PageIsADirectory",
                 [](ExamWriterTest& t) { ASSERT_TRUE(QDir().mkpath(t.examFolder + QStringLiteral("T0011.html"))); },
                 "The file \n\n<exam>T0011.html\n\ncannot be saved.", "T9000.html", true},
        StopCase{"DatabaseIsADirectory",
                 [](ExamWriterTest& t) { ASSERT_TRUE(QDir().mkpath(t.examFolder + QStringLiteral("dbCopy.qadb"))); },
                 "The file \n\n<exam>dbCopy.qadb\n\ncannot be saved.", "T0001.html", true},
        StopCase{"ManifestIsADirectory",
                 [](ExamWriterTest& t) { ASSERT_TRUE(QDir().mkpath(t.examFolder + QStringLiteral("imsmanifest.xml"))); },
                 "<exam>imsmanifest.xml", "imsmanifest.xml", true},
        StopCase{"FolderUnderAFile",
                 [](ExamWriterTest& t) {
                     // A plain file where a parent folder is needed, so the exam folder cannot be
                     // made.
                     writeBytes(t.dir.filePath(QStringLiteral("file")), "x");
                     t.settings.folder = t.dir.filePath(QStringLiteral("file/exam"));
                     t.examFolder = t.settings.folder + u'/';
                 },
                 "The file \n\n<exam>\n\ncannot be saved.", "dbCopy.qadb"},
        // Rows 1 and 2 have files to copy; none of them is left behind.
        StopCase{"IdentNotInItsPool",
                 [](ExamWriterTest& t) { t.rows[2].idents = {QStringLiteral("it's")}; },
                 "The exam cannot be written: row 3, \"QC1\", names the question it's, which is no longer in its pool",
                 "dbCopy.qadb"},
        StopCase{"PoolDoesNotLoad",
                 [](ExamWriterTest& t) { writeBytes(t.poolB, "<questestinterop><item"); }, "", "dbCopy.qadb"},
        StopCase{"TemplatesWithoutExamProject",
                 [](ExamWriterTest& t) {
                     // Registers a template folder whose projects list is empty.
                     writeBytes(t.dir.filePath(QStringLiteral("tmpl/Templates.xml")), "<tessaly><projects/></tessaly>");
                     ASSERT_TRUE(CTemplates::RegisterMachineFolder(t.dir.filePath(QStringLiteral("tmpl")), true));
                 },
                 "An invalid argument was encountered.", "dbCopy.qadb"}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A and a merge under A with the larger count 5 and A's name Calculator. B has no count and b has
// 1, so Ruler gets 1. A count of 70000 comes out as 65535, and an item without an ident gets an
// empty one.
TEST(MaterialList, MergesIdentsWithoutRegardToCaseKeepingTheFirstName)
{
    XmlDocument document;
    ASSERT_TRUE(XmlLoadText(document, QStringLiteral(
        "<r><material><item ident=\"A\" count=\"2\">Calculator</item><item ident=\"B\">Ruler</item></material>"
        "<material><item ident=\"a\" count=\"5\">calc</item><item ident=\"b\" count=\"1\">ruler</item>"
        "<item count=\"70000\">No ident</item></material></r>")));
    CMaterialList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.GetSource().isEmpty());
    const XmlNodeList lists = XmlSelectNodes(document, QStringLiteral("/r/material"));
    list.Collect(XmlGetItem(lists, 0));
    list.Collect(XmlGetItem(lists, 1));
    // A default-constructed node adds nothing to the list.
    list.Collect(XmlNode());
    EXPECT_EQ(list.GetSource(), QStringLiteral("@qmMatTab A|5|Calculator\r\n@qmMatTab B|1|Ruler\r\n"
                                               "@qmMatTab |65535|No ident\r\n"));
}

} // namespace
