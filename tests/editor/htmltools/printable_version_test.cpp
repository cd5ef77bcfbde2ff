// ctest-label: pagetools
#include "editor/htmltools/printable_version.h"

#include "editor/htmltools/toc_format.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/manifest.h"
#include "tests/editor/htmltools/print_course_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

using namespace TestSupport;

namespace {

using namespace Qt::Literals::StringLiterals;
using PrintCourse::ReadBytes;

// The fixture course copied into a temporary folder, with the pictures its
// first page names: a 1200 x 800 image and the placeholder of its Flash
// movie.
class PrintableVersion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The copy must yield exactly four files. Because this is an ASSERT, a partial course
        // stops SetUp before any test runs on it.
        ASSERT_EQ(PrintCourse::CopyTo(dir.path()).size(), 4);
        // The pictures are made here rather than copied. big.png is a white 1200 x 800 image, and
        // anim.png is the same picture scaled to 40 x 20.
        QImage picture(1200, 800, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("pages/big.png"))));
        ASSERT_TRUE(picture.scaled(40, 20).save(dir.filePath(QStringLiteral("pages/anim.png"))));
        // The manifest is loaded only after the copy, so it reads the course in the temporary
        // folder. Tests that edit that copy must call Load again.
        ASSERT_TRUE(manifest.Load(dir.filePath(QStringLiteral("imsmanifest.xml"))));

        bool parsed = false;
        templates = XmlDocument::create();
        // load reports failure in two ways: through its HRESULT-style status and, separately,
        // through parsed. Both are checked, so a file that opens but does not parse still stops
        // the test.
        ASSERT_TRUE(!WinApi::Hr::Failed(templates.load(dataPath(QStringLiteral("htmltools/printcourse_templates.xml")), &parsed)));
        ASSERT_TRUE(parsed);
        // "//bookmaker" selects the first bookmaker element anywhere in the templates. Its child
        // fragments are what every BuildPrintableVersion call below receives.
        bookmaker = XmlSelectSingleNode(templates, QStringLiteral("//bookmaker"));
        ASSERT_FALSE(bookmaker.isNull());

        // The output goes beside the pages. With no file name set, this makes the path
        // pages/PrintVersion.html, which outputPath repeats.
        settings.m_outputFolder = dir.filePath(QStringLiteral("pages"));
    }

    // This assumes the default file name, the same one the OutputPath test at the end checks.
    QString outputPath() const { return dir.filePath(QStringLiteral("pages/PrintVersion.html")); }

    // The written file must start with the three-byte UTF-8 mark. EXPECT rather than ASSERT lets
    // the text still be compared when the mark is missing, and mid(3) drops those three bytes
    // before decoding.
    QString writtenText() const
    {
        const QByteArray bytes = ReadBytes(outputPath());
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        return QString::fromUtf8(bytes.mid(3));
    }

    QTemporaryDir dir;
    CManifest manifest;
    XmlDocument templates;
    XmlElement bookmaker;
    CBookMakerSettings settings;
};

TEST_F(PrintableVersion, JoinsTheCleanedPagesAsTheExpectedFile)
{
    QString error;
    // error is only read when the build fails; it is streamed so the failure explains itself.
    ASSERT_TRUE(BuildPrintableVersion(manifest, settings, bookmaker, &error)) << error.toStdString();
    const QString expected =
        QString::fromUtf8(ReadBytes(dataPath(QStringLiteral("htmltools/printcourse_expected.html"))));
    // ReadBytes returns an empty array when it cannot open the file. Without this check, an
    // unreadable expected file would compare against an empty string.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(writtenText(), expected);
}

TEST_F(PrintableVersion, BeforeTheFirstHtmlPageTheFragmentsStandAsWritten)
{
    // Without loadable pages the output keeps "pre", the external block of
    // the PDF and "post"; the title is escaped as it is markup.
    QFile::remove(dir.filePath(QStringLiteral("pages/one.htm")));
    // With both HTML pages gone, only the PDF entry is left to contribute a block.
    QFile::remove(dir.filePath(QStringLiteral("pages/two.html")));
    ASSERT_TRUE(BuildPrintableVersion(manifest, settings, bookmaker));
    // The "&" in the title comes out as "&amp;", and the PDF block's id is "p_" followed by its
    // href.
    EXPECT_EQ(writtenText(), u"<html><head><title>Print &amp; Course</title></head><body>"
                             u"<div class=\"page\" id=\"p_docs/guide.pdf\"><a href=\"docs/guide.pdf\">docs/guide.pdf</a>"
                             u"</div></body></html>");
}

TEST_F(PrintableVersion, FileNamesInTheFragmentsStayText)
{
    // An external file whose name holds a quote and an ampersand: the
    // fragments' "%%FILE%%" is markup, so the name goes in escaped.
    const QString manifestPath = dir.filePath(QStringLiteral("imsmanifest.xml"));
    QByteArray xml = ReadBytes(manifestPath);
    // The href is rewritten with XML entities, so when the manifest is reloaded it names the file
    // a" onclick="x&y.pdf.
    xml.replace("href=\"docs/guide.pdf\"", "href=\"docs/a&quot; onclick=&quot;x&amp;y.pdf\"");
    ASSERT_TRUE(TestSupport::writeFile(manifestPath, xml));
    // The file on disk is renamed to match the new href.
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("docs/guide.pdf")),
                              dir.filePath(QStringLiteral("docs/a\" onclick=\"x&y.pdf"))));
    // The reload is needed because the manifest loaded in SetUp still holds the old href.
    ASSERT_TRUE(manifest.Load(manifestPath));
    QFile::remove(dir.filePath(QStringLiteral("pages/one.htm")));
    QFile::remove(dir.filePath(QStringLiteral("pages/two.html")));
    ASSERT_TRUE(BuildPrintableVersion(manifest, settings, bookmaker));
    // In the expected name, each quote becomes "&quot;" and the ampersand becomes "&amp;". The
    // name is escaped the same way in the id, the href and the link text.
    const QString name = QStringLiteral("docs/a&quot; onclick=&quot;x&amp;y.pdf");
    EXPECT_EQ(writtenText(), u"<html><head><title>Print &amp; Course</title></head><body><div class=\"page\" id=\"p_"_s
                                 + name + u"\"><a href=\""_s + name + u"\">"_s + name + u"</a></div></body></html>"_s);
}

TEST_F(PrintableVersion, OptionsOffKeepThePageParts)
{
    // Every removing or replacing option is switched off, so each snippet below must survive
    // unchanged from the pages.
    settings.m_bRemoveScripts = settings.m_bRemoveButtons = settings.m_bRemoveImageMaps = false;
    settings.m_bRemoveDivs = settings.m_bRemoveIframes = settings.m_bReplaceFlash = settings.m_bLimitWidth = false;
    ASSERT_TRUE(BuildPrintableVersion(manifest, settings, bookmaker));
    const QString text = writtenText();
    // Each snippet is matched as literal text, so attribute order and spacing must stay as the
    // pages wrote them.
    for (const char* kept : {"<script>init();</script>", "type=\"button\"", "<map name=\"m\">", "class=\"NoPrint\"",
                             "<iframe class=\"hidden-print\"", "<img src=\"big.png\" class=\"print\">",
                             "<param name=\"movie\" value=\"anim.swf\">", "<button>Go</button>"})
        EXPECT_TRUE(text.contains(QLatin1StringView(kept))) << kept;
}

TEST_F(PrintableVersion, TableOfContentsFromTheTopicHeadings)
{
    // With an HTML page first, its title page is followed by the
    // "tocpage" fragment whose MyTOC element the table replaces: "Page title"
    // sits in the page title, "Second" and "Too deep" too far from the body,
    // the blank heading has no text; the page break counts.
    ASSERT_TRUE(manifest.DeleteItem(QStringLiteral("I0")));
    settings.m_bTableOfContents = true;
    QString notice;
    // The error pointer is null and only the notice is collected. An empty notice means the table
    // was built without any complaint.
    ASSERT_TRUE(BuildPrintableVersion(manifest, settings, bookmaker, nullptr, &notice));
    EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
    const HtmlDocument written = HtmlDocument::load(outputPath());
    ASSERT_FALSE(written.isNull());
    // The MyTOC placeholder must be gone, because the table replaces it.
    EXPECT_TRUE(written.elementById(QStringLiteral("MyTOC")).isNull());
    const HtmlElementList lists = written.elementsByTag(QStringLiteral("ul"));
    // Exactly one ul in the whole output: the pages contribute none, so this list is the table.
    ASSERT_EQ(lists.size(), 1);
    // The text is escaped, the id in parentheses is that entry's section, and the last number is
    // its page. Third is on page 6, which the comment above attributes to the page break.
    EXPECT_EQ(lists.first().outerHtml(), u"<ul><li class=\"l1\">First &lt;&amp;&gt; (t_one) 1</li>"
                                         u"<li class=\"l1\">Third (p_two) 6</li></ul>");
    // The list must sit directly under BODY, not inside an element kept from the placeholder.
    EXPECT_TRUE(lists.first().parentElement().hasTag(QStringLiteral("BODY")));
}

TEST_F(PrintableVersion, TableOfContentsLeftOutWithoutItsParts)
{
    ASSERT_TRUE(manifest.DeleteItem(QStringLiteral("I0")));
    settings.m_bTableOfContents = true;
    struct Case
    {
        const char* name;
        const char* removed; // below the bookmaker element
        bool noticed;
    };
    // Removing either tocentry or tocpage leaves the table out silently: no notice is given and no
    // list is written.
    const Case cases[] = {
        {"no tocentry", "tocentry", false},
        {"no MyTOC", "tocpage", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlNode copy;
        // Each case clones the bookmaker element deeply, so removing a child leaves the fixture's
        // element whole for the next case and for the format check below.
        ASSERT_TRUE(!WinApi::Hr::Failed(bookmaker.cloneNode(true, &copy)));
        // The path is taken relative to the copy, so it finds the direct child named by the case.
        const XmlNode removed = XmlSelectSingleNode(copy, QString::fromLatin1(c.removed));
        ASSERT_TRUE(!WinApi::Hr::Failed(copy.removeChild(removed)));
        QString notice;
        ASSERT_TRUE(BuildPrintableVersion(manifest, settings, copy, nullptr, &notice));
        EXPECT_EQ(!notice.isEmpty(), c.noticed);
        EXPECT_TRUE(HtmlDocument::load(outputPath()).elementsByTag(QStringLiteral("ul")).isEmpty());
    }

    // A refused format: the file is written, the reason told.
    XmlNode format = XmlSelectSingleNode(bookmaker, QStringLiteral("tocentry/format"));
    // CTocFormat::Parse refuses "%n", as the RefusesWhatWouldReadPastItsValues test shows.
    ASSERT_TRUE(!WinApi::Hr::Failed(format.setText(QStringLiteral("%s %d %n"))));
    QString notice;
    // The build still succeeds with a refused format; only the notice carries the reason.
    ASSERT_TRUE(BuildPrintableVersion(manifest, settings, bookmaker, nullptr, &notice));
    EXPECT_TRUE(notice.contains(u"%n")) << notice.toStdString();
    const HtmlDocument written = HtmlDocument::load(outputPath());
    // Because the table was not built, the MyTOC placeholder stays in the page.
    EXPECT_FALSE(written.elementById(QStringLiteral("MyTOC")).isNull());
}

TEST_F(PrintableVersion, NoPageChosenGivesPreAndPost)
{
    // Deleting these four ids leaves nothing to print, so the output holds only the outer "pre"
    // and "post" fragments. The ASSERT stops at the first id that cannot be deleted.
    for (const char* id : {"I0", "I1", "I3", "I4"})
        ASSERT_TRUE(manifest.DeleteItem(QString::fromLatin1(id)));
    ASSERT_TRUE(BuildPrintableVersion(manifest, settings, bookmaker));
    EXPECT_EQ(writtenText(), u"<html><head><title>Print &amp; Course</title></head><body></body></html>");
}

TEST_F(PrintableVersion, AnOutputFolderThatCannotBeMadeFails)
{
    // An ordinary file named "blocker" makes the folder blocker/out impossible to create.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("blocker")), "a file"));
    settings.m_outputFolder = dir.filePath(QStringLiteral("blocker/out"));
    QString error;
    EXPECT_FALSE(BuildPrintableVersion(manifest, settings, bookmaker, &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed build leaves no output file behind.
    EXPECT_FALSE(QFileInfo::exists(settings.OutputPath()));
}

TEST(ShippedBookmaker, HoldsEveryFragmentAndATableLineFormatThatIsTaken)
{
    XmlDocument shipped = XmlDocument::create();
    bool parsed = false;
    ASSERT_FALSE(WinApi::Hr::Failed(
        shipped.load(QDir::cleanPath(dataPath() + QStringLiteral("/../../templates/Templates.xml")), &parsed)));
    ASSERT_TRUE(parsed);
    const XmlElement bookmaker = XmlSelectSingleNode(shipped, QStringLiteral("//bookmaker"));
    ASSERT_FALSE(bookmaker.isNull());
    // Every fragment the build reads must carry text.
    for (const char* path : {"pre", "post", "page/pre", "page/post", "titlepage/pre", "titlepage/post", "external",
                             "tocpage", "tocentry/pre", "tocentry/format", "tocentry/post"})
        EXPECT_FALSE(XmlSelectSingleNode(bookmaker, QString::fromLatin1(path)).text().isEmpty()) << path;
    // The title placeholder must be in the outer "pre" fragment.
    EXPECT_TRUE(XmlSelectSingleNode(bookmaker, QStringLiteral("pre")).text().contains(u"%%TITLE%%"));
    // tocpage must carry the element that the table replaces.
    EXPECT_TRUE(XmlSelectSingleNode(bookmaker, QStringLiteral("tocpage")).text().contains(u"id=\"MyTOC\""));

    // The first heading is outside any section and gets an empty data-section. The second sits in
    // div s2 and gets "s2".
    const HtmlDocument page = HtmlDocument::fromText(QStringLiteral(
        "<html><body><h1 class=\"Topic\">A &amp; B</h1><div id=\"s2\"><h1 class=\"Topic\">Second</h1></div></body></html>"));
    QString why;
    const QString table =
        BuildTableOfContents(page, XmlSelectSingleNode(bookmaker, QStringLiteral("tocentry")), &why);
    // An empty why means the shipped format passed Parse.
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(table, u"<ul class=\"PrintContents\">"
                     u"<li class=\"TocLevel1\"><span class=\"TocText\">A &amp; B</span> <span class=\"TocPage\" data-section=\"\">1</span></li>"
                     u"<li class=\"TocLevel1\"><span class=\"TocText\">Second</span> <span class=\"TocPage\" data-section=\"s2\">2</span></li>"
                     u"</ul>");
}

TEST(PrintableVersionSettings, OutputPathAddsHtmlOnlyWithoutAnExtension)
{
    CBookMakerSettings settings;
    settings.m_outputFolder = QStringLiteral("/course/pages");
    // With no file name set, "PrintVersion.html" is joined to the folder.
    EXPECT_EQ(settings.OutputPath(), u"/course/pages/PrintVersion.html");
    settings.m_fileName = QStringLiteral("Book.htm");
    // A name that already has an extension is used as given.
    EXPECT_EQ(settings.OutputPath(), u"/course/pages/Book.htm");
}

// ---- The line format.

TEST(TocFormat, AcceptsAndFills)
{
    // The values are level 1, a text containing each character that markup escapes, section "sec"
    // and page 12.
    const TocLineValues values{1, QStringLiteral("A <b> & \"c\""), QStringLiteral("sec"), 12};
    struct Case
    {
        const char* format;
        const char* line;
    };
    // Conversions bind in order: level, text, section, page. For example, "%u %s %s %X" gives 1,
    // the text, sec and 12 in hex, "C". A format may stop early or hold no conversion at all.
    const Case cases[] = {
        {"", ""},
        {"plain 100%%", "plain 100%"},
        {"%d", "1"},
        {"%i|%s", "1|A &lt;b&gt; &amp; &quot;c&quot;"},
        {"%u %s %s %X", "1 A &lt;b&gt; &amp; &quot;c&quot; sec C"},
        {"%03d %.3s %-5s| %#x", "001 A &lt; sec  | 0xc"},
        {"%+d %5s %5s %4d", "+1 A &lt;b&gt; &amp; &quot;c&quot;   sec   12"},
        {"%d%s%s%d", "1A &lt;b&gt; &amp; &quot;c&quot;sec12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QString reason;
        const std::optional<CTocFormat> format = CTocFormat::Parse(QString::fromLatin1(c.format), &reason);
        ASSERT_TRUE(format.has_value()) << reason.toStdString();
        // Precision and width act on the raw text before escaping. "%.3s" keeps "A <", which comes
        // out as "A &lt;", and "%5s" does not pad a text that is already longer.
        EXPECT_EQ(format->Fill(values), QString::fromLatin1(c.line));
    }
}

TEST(TocFormat, RefusesWhatWouldReadPastItsValues)
{
    // Builds a format of 200 "%d" conversions, far more than the four values.
    QString twoHundred;
    for (int i = 0; i < 200; ++i)
        twoHundred += QStringLiteral("%d");
    // Judged against the accepted cases, the refused ones do one of three things. They break the
    // binding order (the text first, two numbers in a row). They use more than four conversions.
    // Or they use forms such as %n, %*, a length modifier, a positional %5$s, %f, %p, an
    // unfinished "%", or an oversized width or precision.
    const QString formats[] = {
        QStringLiteral("%s %d %n"), QStringLiteral("%5$s"),  QStringLiteral("%n"),   twoHundred,
        QStringLiteral("%d%s%s%d%d"), QStringLiteral("%s"),  QStringLiteral("%d %d"), QStringLiteral("%d %s %d"),
        QStringLiteral("%*d"),      QStringLiteral("%ld"),   QStringLiteral("%f"),   QStringLiteral("%p"),
        QStringLiteral("%"),        QStringLiteral("%5"),    QStringLiteral("%99999d"), QStringLiteral("%.2000s"),
    };
    for (const QString& text : formats) {
        SCOPED_TRACE(text.left(40).toStdString());
        QString reason;
        EXPECT_FALSE(CTocFormat::Parse(text, &reason).has_value());
        // Every refusal must come with a reason.
        EXPECT_FALSE(reason.isEmpty());
    }
}

} // namespace
