// ctest-label: pagetools
#include "editor/htmltools/clean_course.h"
#include "editor/htmltools/html_clean_parser.h"

#include "model/course/manifest.h"
#include "tests/editor/htmltools/print_course_fixture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <map>

using namespace TestSupport;

namespace {

using PrintCourse::ReadBytes;

// A page file whose bytes and time stamp tell whether the cleaner wrote it.
struct PageFile
{
    // Path the page was written to.
    QString path;
    // Bytes written, compared with the file's current content.
    QByteArray bytes;
    // Modification time read back after it was set into the past.
    QDateTime modified;

    // Writes the page and then moves its modification time two days back, reading the stamp only
    // after that, so Unchanged() compares against the old stamp.
    static PageFile Write(const QString& path, const QString& html)
    {
        EXPECT_TRUE(writeFile(path, html.toUtf8()));
        // An old time stamp, so that a rewrite within the same second shows.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-2);
        EXPECT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        return {path, html.toUtf8(), QFileInfo(path).lastModified()};
    }
    // Both must match: the bytes catch a changed text, and the stamp catches a rewrite with
    // identical bytes.
    bool Unchanged() const { return ReadBytes(path) == bytes && QFileInfo(path).lastModified() == modified; }
};

struct OptionCase
{
    // Also becomes the suffix of the generated test name.
    const char* name;
    // Sets one option on default settings.
    std::function<void(CCleanerSettings&)> choose;
    const char* needing;   // a page the option changes
    const char* changedTo; // a piece of markup the cleaned page holds
};

class CleanerOption : public ::testing::TestWithParam<OptionCase>
{
protected:
    QTemporaryDir dir;
};

// Each option alone: it changes a page that needs it, and a second run (the
// page no longer needs it) writes nothing: neither bytes nor time stamp.
TEST_P(CleanerOption, ChangesOnlyWhatNeedsIt)
{
    // Runs twice: once on a page the option changes, then on its own output.
    const OptionCase& c = GetParam();
    CCleanerSettings settings;
    c.choose(settings);
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    PageFile::Write(path, QString::fromUtf8(c.needing));
    CHtmlCleanParser parser;
    // CleanPage returns true when the page was loaded and processed.
    ASSERT_TRUE(parser.CleanPage(path, settings));
    const QString cleaned = QString::fromUtf8(ReadBytes(path));
    EXPECT_TRUE(cleaned.contains(QString::fromUtf8(c.changedTo))) << cleaned.toStdString();

    // The output is written again with an old stamp, so any write by the second run would show.
    const PageFile again = PageFile::Write(path, cleaned);
    ASSERT_TRUE(parser.CleanPage(path, settings));
    EXPECT_TRUE(again.Unchanged()) << ReadBytes(path).toStdString();
}

// One case per option; each page needs exactly that option, and changedTo is a piece of markup the
// cleaned page is expected to contain.
INSTANTIATE_TEST_SUITE_P(
    Options, CleanerOption,
    ::testing::Values(
        OptionCase{"Title",
                   [](CCleanerSettings& s) {
                       s.m_bSynchronizeTitles = true;
                       // The title is given here directly, with no course structure involved.
                       s.m_structureTitle = QStringLiteral("Same");
                   },
                   "<html><head><title>Old</title></head><body><p>x</p></body></html>", "<title>Same</title>"},
        OptionCase{"BodyClass",
                   [](CCleanerSettings& s) {
                       // The page's own class differs from the one chosen, so the option has work
                       // to do.
                       s.m_bChangeBodyClass = true;
                       s.m_bodyClass = QStringLiteral("Main");
                   },
                   "<html><head></head><body class=\"other\"><p>x</p></body></html>", "<body class=\"Main\">"},
        OptionCase{"TitleTables", [](CCleanerSettings& s) { s.m_bConvertTitleTables = true; },
                   "<html><body><table><tr><td class=\"title\">Heading</td></tr></table></body></html>",
                   ">Heading</h1>"},
        OptionCase{"VisualStyles", [](CCleanerSettings& s) { s.m_bEnableVisualStyles = true; },
                   "<html><head><meta name=\"MSTHEMECOMPATIBLE\" content=\"no\"></head><body></body></html>",
                   "content=\"yes\""},
        OptionCase{"Html5", [](CCleanerSettings& s) { s.m_bMarkAsHtml5 = true; },
                   "<html><head><title>t</title></head><body></body></html>", "IE=edge"},
        OptionCase{"PictView", [](CCleanerSettings& s) { s.m_bConvertPictView = true; },
                   "<html><body><object classid=\"CLSID:71FBE3A3-3245-4389-BF4A-32B976021E31\" id=\"pv\" width=\"100\" "
                   "height=\"80\"><param name=\"Picture\" value=\"a.png\"></object></body></html>",
                   "<iframe"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST(FileCleaner, ActingOptionsRewriteEveryTime)
{
    // The script, style-sheet and body-script options mark the page changed
    // whenever they act, so a second run writes again.
    QTemporaryDir dir;
    // The style-sheet option acts even on a page that already holds the wanted links.
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    CCleanerSettings settings;
    settings.m_bChangeStyleSheets = true;
    settings.m_styleSheets = QStringLiteral("a.css;b.css");
    PageFile::Write(path, QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"old.css\"></head><body></body></html>"));
    CHtmlCleanParser parser;
    ASSERT_TRUE(parser.CleanPage(path, settings));
    const QString cleaned = QString::fromUtf8(ReadBytes(path));
    EXPECT_FALSE(cleaned.contains(u"old.css"));
    // Sheets are linked in the order of the semicolon-separated list.
    EXPECT_LT(cleaned.indexOf(u"a.css"), cleaned.indexOf(u"b.css"));
    const PageFile again = PageFile::Write(path, cleaned);
    ASSERT_TRUE(parser.CleanPage(path, settings));
    // The second run rewrites the page even though its links already match.
    EXPECT_FALSE(again.Unchanged());
    // Two links after the second run: the old ones were replaced, not added to.
    EXPECT_EQ(QString::fromUtf8(ReadBytes(path)).count(u"stylesheet"), 2);
}

TEST(FileCleaner, PageThatCannotBeLoadedIsLeftAlone)
{
    QTemporaryDir dir;
    CCleanerSettings settings;
    settings.m_bMarkAsHtml5 = true;
    CHtmlCleanParser parser;
    // A missing page gives false, and no file is created in its place.
    EXPECT_FALSE(parser.CleanPage(dir.filePath(QStringLiteral("missing.htm")), settings));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.htm"))));
}

// The fixture course, each file's bytes and time stamp noted.
class CleanCourseTest : public ::testing::Test
{
protected:
    // Each fixture file is rewritten with its own bytes to give it an old stamp before any
    // cleaning runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const QString& file : PrintCourse::CopyTo(dir.path()))
            pages[file] = PageFile::Write(dir.filePath(file), QString::fromUtf8(ReadBytes(dir.filePath(file))));
        // The fixture course copies four files.
        ASSERT_EQ(pages.size(), 4u);
        ASSERT_TRUE(manifest.Load(dir.filePath(QStringLiteral("imsmanifest.xml"))));
    }

    // Current content of a course file, read as UTF-8.
    QString text(const QString& file) const { return QString::fromUtf8(ReadBytes(dir.filePath(file))); }

    QTemporaryDir dir;
    CManifest manifest;
    std::map<QString, PageFile> pages;
};

// With the option on and no sheets named, linked sheets are removed from the HTML pages.
TEST_F(CleanCourseTest, EmptyStyleSheetListRemovesLinkedSheetsOfHtmlPagesOnly)
{
    CCleanerSettings settings;
    settings.m_bChangeStyleSheets = true;
    EXPECT_TRUE(CleanCourse(manifest, settings));
    EXPECT_FALSE(text(QStringLiteral("pages/one.htm")).contains(u"course.css"));
    // The page that linked course.css was rewritten.
    EXPECT_FALSE(pages[QStringLiteral("pages/one.htm")].Unchanged());
    // Nothing to remove there, and never touched: the PDF and the manifest.
    for (const char* file : {"pages/two.html", "docs/guide.pdf", "imsmanifest.xml"})
        EXPECT_TRUE(pages[QString::fromLatin1(file)].Unchanged()) << file;
    // Cleaning leaves no pages/missing.htm behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("pages/missing.htm"))));
}

TEST_F(CleanCourseTest, TitlesFollowTheStructure)
{
    CCleanerSettings settings;
    settings.m_bSynchronizeTitles = true;
    EXPECT_TRUE(CleanCourse(manifest, settings));
    // Each page takes its title from its item in the manifest.
    EXPECT_EQ(HtmlDocument::load(dir.filePath(QStringLiteral("pages/one.htm"))).title(), u"Page One");
    EXPECT_EQ(HtmlDocument::load(dir.filePath(QStringLiteral("pages/two.html"))).title(), u"Page Two");

    // A second run (one.htm is reached twice) finds nothing to change.
    const PageFile one = PageFile::Write(dir.filePath(QStringLiteral("pages/one.htm")), text(QStringLiteral("pages/one.htm")));
    EXPECT_TRUE(CleanCourse(manifest, settings));
    EXPECT_TRUE(one.Unchanged());
}

TEST_F(CleanCourseTest, CurrentPageTakesItsTitleFromItsItemOrKeepsItsOwn)
{
    // The page's title is looked up by its path in the manifest.
    EXPECT_EQ(StructureTitleOfPage(manifest, dir.filePath(QStringLiteral("pages/two.html"))), u"Page Two");
    const QString loose = dir.filePath(QStringLiteral("pages/loose.htm"));
    const PageFile page = PageFile::Write(loose, QStringLiteral("<html><head><title>Own</title></head><body></body></html>"));
    // A page outside the structure has no title there.
    const std::optional<QString> none = StructureTitleOfPage(manifest, loose);
    EXPECT_FALSE(none.has_value());

    CCleanerSettings settings;
    settings.m_bSynchronizeTitles = true;
    // Synchronizing with no structure title keeps the page's own title, so neither its bytes nor
    // its stamp may change.
    settings.m_structureTitle = none;
    CHtmlCleanParser parser;
    ASSERT_TRUE(parser.CleanPage(loose, settings));
    EXPECT_TRUE(page.Unchanged());
}

} // namespace
