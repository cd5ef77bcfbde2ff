// ctest-label: prettyprint
#include "editor/htmltools/html_clean_parser.h"
#include "editor/htmltools/html_cloner.h"
#include "tests/editor/htmltools/html_samples.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Reads a file from the htmltools test data folder as UTF-8; an unreadable file gives an empty
// string rather than a failure.
QString readFixture(const QString& name)
{
    QFile file(QStringLiteral(TESSALY_TEST_DATA_DIR "/htmltools/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A page in a folder of its own with the images it names: big.png
// 1200 x 800, small.png 500 x 300, and the placeholder movies/intro.png.
class CleanPage : public ::testing::Test
{
protected:
    // Builds the folder the class comment describes; garbage.png holds bytes that are not image
    // data. Each ASSERT ends the test at once when a folder or file can't be made.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("images"));
        QDir(dir.path()).mkpath(QStringLiteral("movies"));
        ASSERT_TRUE(image(1200, 800).save(dir.filePath(QStringLiteral("images/big.png"))));
        ASSERT_TRUE(image(500, 300).save(dir.filePath(QStringLiteral("images/small.png"))));
        ASSERT_TRUE(image(32, 24).save(dir.filePath(QStringLiteral("movies/intro.png"))));
        QFile garbage(dir.filePath(QStringLiteral("images/garbage.png")));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("not an image");
    }

    // A white image of the given pixel size; save picks PNG from the .png suffix of each path.
    static QImage image(int width, int height)
    {
        QImage result(width, height, QImage::Format_RGB32);
        result.fill(Qt::white);
        return result;
    }

    // Loads the page text written to page.htm.
    bool load(const QString& html)
    {
        // Every call rewrites page.htm, truncating what an earlier call left, and reparses it, so
        // one test may load several pages in turn into the same parser.
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(html.toUtf8());
        // Closed before Run so the whole text is on disk when the parser opens the same path.
        file.close();
        // False when the file can't be written or Run fails.
        return parser.Run(path);
    }

    // The body's markup after the operation, beside that of the expected body.
    static QString body(const QString& html) { return HtmlDocument::fromText(html).body().innerHtml(); }
    // The body markup of the parser's current document, to compare with the static body() of an
    // expected page.
    QString body() const { return parser.Document().body().innerHtml(); }

    // Removed with everything in it when the fixture is destroyed; SetUp asserts that it was
    // created.
    QTemporaryDir dir;
    // One parser serves every load of a test; tests reset m_bModified themselves before an
    // operation whose effect they check.
    CHtmlCleanParser parser;
};

// Runs every operation once, in this order, on the fixture page, then compares with the expected
// fixture; the expected text passes through fromText and both sides come out of toHtml, so both
// are written by the same serialiser.
TEST_F(CleanPage, EveryOperationOnTheFixturePage)
{
    const QString input = readFixture(QStringLiteral("clean_page.htm"));
    ASSERT_TRUE(load(input));
    parser.ReplaceStyleSheets(QStringLiteral("print.css;extra.css"));
    parser.ReplaceScriptSource(QStringLiteral("new.js"));
    parser.ConvertTitleTables();
    parser.SetBodyScripts(QStringLiteral("Init()"), QStringLiteral("Done()"));
    parser.EnableVisualStyles();
    parser.ConvertPictViewObjects();
    // The folder given is where placeholders are looked for; SetUp puts movies/intro.png under it.
    parser.ReplaceFlashObjects(dir.path());
    parser.ReplaceFlashEmbeds(dir.path());
    // The width limit 600 is half of big.png's 1200 pixels; the height limit 10000 is beyond every
    // image made in SetUp.
    parser.LimitImageSize(600, 10000);
    parser.LimitObjectSize(300, 10000);
    EXPECT_TRUE(parser.m_bModified);

    const QString expected = HtmlDocument::fromText(readFixture(QStringLiteral("clean_page_expected.htm"))).toHtml();
    const QString cleaned = parser.Document().toHtml();
    EXPECT_EQ(cleaned, expected);
    // The log keeps the page before and after for a reader to compare.
    std::printf("--- input ---\n%s\n--- cleaned ---\n%s\n", qPrintable(input), qPrintable(cleaned));

    // A fresh parser reading page.htm must get the expected document too, so what SaveToFile wrote
    // is the document the parser held.
    ASSERT_TRUE(parser.SaveToFile());
    CHtmlCleanParser reloaded;
    ASSERT_TRUE(reloaded.Run(dir.filePath(QStringLiteral("page.htm"))));
    EXPECT_EQ(reloaded.Document().toHtml(), expected);
}

TEST_F(CleanPage, OperationsThatFindNothingLeaveThePageAlone)
{
    // Near misses for each operation: small.png fits within 600 × 600, garbage.png is not an
    // image, none.png does not exist, other sources are remote or empty, and ReplaceFlashObjects
    // is given the images folder rather than the page's.
    const QString page = QStringLiteral(
        "<html><head><meta http-equiv=\"msthemecompatible\" content=\"maybe\"><script>x()</script></head>"
        "<body><table><tr><td>plain</td></tr></table><img src=\"images/small.png\">"
        "<img src=\"images/garbage.png\"><img src=\"images/none.png\" width=\"0\"><img src=\"http://host/a.png\">"
        "<object classid=\"clsid:71fbe3a3-3245-4389-bf4a-32b976021e31\"><param name=\"Edit\" value=\"0\"></object>"
        "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\"><param name=\"Movie\" value=\"../outside.swf\"></object>"
        "<embed src=\"http://host/movies/intro.swf\"><embed src=\"\"></body></html>");
    ASSERT_TRUE(load(page));
    // Taken after load, so the comparison is with the parser's own serialisation of the unchanged
    // page.
    const QString before = parser.Document().toHtml();
    parser.ReplaceStyleSheets(QString());
    parser.ReplaceScriptSource(QStringLiteral("new.js"));
    parser.ConvertTitleTables();
    parser.EnableVisualStyles();
    parser.ConvertPictViewObjects();
    parser.ReplaceFlashObjects(dir.path() + QStringLiteral("/images"));
    parser.ReplaceFlashEmbeds(dir.path());
    parser.LimitImageSize(600, 600);
    parser.LimitObjectSize(600, 600);
    EXPECT_FALSE(parser.m_bModified);
    EXPECT_EQ(parser.Document().toHtml(), before);
}

// The head is created on demand; the expected head lists the link before the meta, the order of
// the two calls, and is parsed through HtmlDocument so both heads are serialised alike.
TEST_F(CleanPage, PagesWithoutHeadGetOne)
{
    ASSERT_TRUE(load(QStringLiteral("<p>only text</p>")));
    parser.ReplaceStyleSheets(QStringLiteral("a.css"));
    parser.EnableVisualStyles();
    EXPECT_TRUE(parser.m_bModified);
    const HtmlElement head = parser.Document().head();
    ASSERT_TRUE(head);
    EXPECT_EQ(head.innerHtml(),
              HtmlDocument::fromText(QStringLiteral("<head><link rel=\"stylesheet\" href=\"a.css\">"
                                                    "<meta http-equiv=\"MSTHEMECOMPATIBLE\" content=\"yes\"></head>"))
                  .head()
                  .innerHtml());
}

TEST_F(CleanPage, BodyScriptsOnAPageWithoutBody)
{
    // First a page with no body, on which SetBodyScripts leaves m_bModified false.
    ASSERT_TRUE(load(QStringLiteral("<html><head><title>t</title></head></html>")));
    ASSERT_FALSE(parser.Document().body());
    parser.SetBodyScripts(QStringLiteral("Init()"), QStringLiteral("Done()"));
    EXPECT_FALSE(parser.m_bModified);

    ASSERT_TRUE(load(QStringLiteral("<body onload=\"Init()\" onunload=\"Done()\"><script for=\"Window\" "
                                    "event=\"onload\">x()</script><script src=\"a.js\" for=\"window\" "
                                    "event=\"onload\"></script></body>")));
    // Reset after the second load so the check sees only what SetBodyScripts did.
    parser.m_bModified = false;
    parser.SetBodyScripts(QStringLiteral("Init()"), QStringLiteral("Done()"));
    EXPECT_FALSE(parser.m_bModified) << "the values are set and no script is for the window's onload exactly";
    EXPECT_EQ(parser.Document().elementsByTag(QStringLiteral("SCRIPT")).size(), 2);
}

// A meta naming the theme setting through name instead of http-equiv is rewritten in place: one
// META remains, with http-equiv MSTHEMECOMPATIBLE and content yes.
TEST_F(CleanPage, VisualStylesMetaByNameIsReplaced)
{
    ASSERT_TRUE(load(QStringLiteral("<html><head><meta name=\"MSThemeCompatible\" content=\"no\"></head><body></body></html>")));
    parser.EnableVisualStyles();
    EXPECT_TRUE(parser.m_bModified);
    const HtmlElementList metas = parser.Document().elementsByTag(QStringLiteral("META"));
    ASSERT_EQ(metas.size(), 1);
    EXPECT_EQ(metas[0].attributeText(QStringLiteral("http-equiv")), QStringLiteral("MSTHEMECOMPATIBLE"));
    EXPECT_EQ(metas[0].attributeText(QStringLiteral("content")), QStringLiteral("yes"));
}

TEST_F(CleanPage, SizesAsTheLimitsReadThem)
{
    // Width and height as written, and the style the limit 600 x 400 leaves
    // (empty: the image is left alone).
    struct Case
    {
        const char* attributes;
        const char* style;
    };
    // Worked numbers, one factor scaling both sides: 1200 × 800 shrinks by 0.5 to 600 × 400;
    // height 1000 from the style with width 100 gives 400 / 1000 = 0.4 and width 40; width −5 with
    // height 800 gives −5 × 0.5 = −2.5, written as −2; 500 × 300 fits and is left.
    const Case cases[] = {
        {"width=\"1200\" height=\"800\"", "width: 600px; height: 400px"},
        {"width=\"1200PX\" height=\"800px\"", "width: 600px; height: 400px"},
        {"width=\"500\" height=\"300\"", ""},
        {"width=\"0\" height=\"800\"", "width: 600px; height: 400px"},      // 0: the file's 1200 x 800
        {"width=\"-5\" height=\"800\"", "width: -2px; height: 400px"},      // -5 is a number, 800 too high
        {"width=\"50%\" height=\"12pt\"", "width: 600px; height: 400px"},   // not pixels: the file's size
        {"width=\"0x20\" height=\"20\"", "width: 600px; height: 400px"},    // "0x20" is no decimal size
        {"style=\"height: 1000px\" width=\"100\"", "height: 400px; width: 40px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Each case loads a fresh page with big.png and that case's attributes filled in at %1.
        ASSERT_TRUE(load(QStringLiteral("<img id=\"i\" src=\"images/big.png\" %1>").arg(QLatin1StringView(c.attributes))));
        parser.m_bModified = false;
        parser.LimitImageSize(600, 400);
        const HtmlElement image = parser.Document().elementById(QStringLiteral("i"));
        // m_bModified must be true exactly when a style is expected.
        EXPECT_EQ(parser.m_bModified, *c.style != 0);
        // A limited image carries its size only in style; the width and height attributes are
        // gone.
        if (*c.style) {
            EXPECT_EQ(image.attributeText(QStringLiteral("style")), QLatin1StringView(c.style));
            EXPECT_FALSE(image.hasAttribute(QStringLiteral("width")));
            EXPECT_FALSE(image.hasAttribute(QStringLiteral("height")));
        }
    }
}

TEST_F(CleanPage, TwoFlashObjectsTheFirstWithoutPlaceholder)
{
    // Object a names a movie with no file beside it and stays; b with a backslash and c in
    // capitals both reach movies/intro.png, and each becomes an IMG whose src the test expects to
    // be the fixed file URL below.
    ASSERT_TRUE(load(QStringLiteral(
        "<object id=\"a\" classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\"><param name=\"Movie\" value=\"movies/none.swf\"></object>"
        "<object id=\"b\" classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\"><param name=\"Movie\" value=\"movies\\intro.swf\"></object>"
        "<object id=\"c\" classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\"><param name=\"Movie\" value=\"MOVIES/INTRO.SWF\"></object>")));
    parser.ReplaceFlashObjects(dir.path());
    EXPECT_TRUE(parser.Document().elementById(QStringLiteral("a")));
    EXPECT_FALSE(parser.Document().elementById(QStringLiteral("b")));
    EXPECT_FALSE(parser.Document().elementById(QStringLiteral("c")));
    const HtmlElementList images = parser.Document().elementsByTag(QStringLiteral("IMG"));
    ASSERT_EQ(images.size(), 2);
    for (const HtmlElement& image : images)
        EXPECT_EQ(image.attributeText(QStringLiteral("src")), QStringLiteral("file:///C:/DUMMY/movies/intro.png"));
}

// The page names its image as a%20b.png?v=2 and the copy appears as images/a b.png, so the
// reference is percent-decoded and its query dropped; one reference, the one climbing above the
// course folder, is skipped. A page that does not exist makes ParseFile return false.
TEST(HtmlCloner, CopiesThePageFilesInsideTheCourse)
{
    QTemporaryDir course;
    QTemporaryDir target;
    ASSERT_TRUE(course.isValid() && target.isValid());
    QDir(course.path()).mkpath(QStringLiteral("pages/images"));
    QFile image(course.filePath(QStringLiteral("pages/images/a b.png")));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write("png");
    image.close();
    QFile page(course.filePath(QStringLiteral("pages/page.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><img src=\"images/a%20b.png?v=2\"><img src=\"../../outside.png\"></body></html>");
    page.close();

    CHtmlCloner cloner;
    ASSERT_TRUE(cloner.ParseFile(page.fileName(), target.path(), course.path(), target.path()));
    EXPECT_TRUE(QFileInfo::exists(target.filePath(QStringLiteral("images/a b.png"))));
    EXPECT_EQ(cloner.SkippedReferences().size(), 1);
    EXPECT_FALSE(cloner.ParseFile(course.filePath(QStringLiteral("pages/none.htm")), target.path(), course.path(),
                                  target.path()));
}

} // namespace
