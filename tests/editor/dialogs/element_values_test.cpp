// ctest-label: insertdlg
// Edit Image and the script dialog on fixture elements: what is read from
// the element and what is written back.
#include "editor/dialogs/image_values.h"
#include "editor/dialogs/script_values.h"

#include "tests/support/test_environment.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The fixture has one element per reading case: a width in the style that outranks the width
// attribute "7", plain size attributes, an align value that matches no entry, a script known only
// by its language attribute, and a script with src, for and event set.
const char kPage[] =
    "<html><body>"
    "<img id=\"styled\" src=\"images/a.png?v=1F\" title=\"T\" align=\"MIDDLE\" width=\"7\" style=\"color: red; width: 100px\">"
    "<img id=\"plain\" src=\"b.png\" width=\"30\" height=\"20\" border=\"1\">"
    "<img id=\"bare\" src=\"c.png\" align=\"nowhere\">"
    "<script id=\"ecma\" type=\"text/ecmascript\" language=\"JavaScript\">var a;</script>"
    "<script id=\"vbs\" type=\"text/vbs\" src=\"x.vbs\" for=\"window\" event=\"onload\">x = 1</script>"
    "<p id=\"p\">p</p></body></html>";

// Each test builds its own Page, so each test parses a fresh kPage and writes from other tests
// never carry over.
struct Page
{
    HtmlDocument doc = HtmlDocument::fromText(QString::fromLatin1(kPage));
    // The element is looked up again on every call, so the later checks read what was written into
    // doc.
    HtmlElement el(const char* id) const { return doc.elementById(QString::fromLatin1(id)); }
};

TEST(ElementValues, ImagesReadTheirSizeFromTheStyleFirst)
{
    Page page;
    // For "styled" the width is taken from the style's "100px", not from the attribute "7". The
    // style gives no height, so the height stays empty while specifySize is still set.
    const ImageValues styled = ReadImageValues(page.el("styled"));
    EXPECT_EQ(styled.src, QStringLiteral("images/a.png?v=1F"));
    EXPECT_EQ(styled.title, QStringLiteral("T"));
    EXPECT_EQ(styled.alignIndex, 6); // middle, case ignored
    EXPECT_EQ(styled.width, QStringLiteral("100px"));
    EXPECT_EQ(styled.height, QString());
    EXPECT_TRUE(styled.specifySize);

    const ImageValues plain = ReadImageValues(page.el("plain"));
    EXPECT_EQ(plain.width, QStringLiteral("30"));
    EXPECT_EQ(plain.height, QStringLiteral("20"));
    EXPECT_EQ(plain.border, QStringLiteral("1"));

    // "nowhere" matches no alignment, so the index falls back to 0. No size is given in the
    // attributes or the style, so specifySize stays false.
    const ImageValues bare = ReadImageValues(page.el("bare"));
    EXPECT_EQ(bare.alignIndex, 0);
    EXPECT_FALSE(bare.specifySize);
}

TEST(ElementValues, ImagesWriteTheSizeIntoTheStyleAndDropEmptyAttributes)
{
    Page page;
    HtmlElement image = page.el("styled");
    // Clearing the title and setting alignIndex to 0 remove the title and align attributes. The
    // new height is appended to the style after the width. The width attribute "7" is dropped
    // because the size now lives in the style, and the quotes in alt become &quot;.
    ImageValues values = ReadImageValues(image);
    values.title.clear();
    values.alt = QStringLiteral("Alt \"x\"");
    values.height = QStringLiteral("40px");
    values.alignIndex = 0;
    ApplyImageValues(image, values);
    EXPECT_EQ(image.outerHtml().toStdString(), "<img id=\"styled\" src=\"images/a.png?v=1F\" style=\"color: red; width: 100px; "
                                               "height: 40px;\" alt=\"Alt &quot;x&quot;\">");

    // With specifySize off, a second apply removes width and height from the style but keeps the
    // other declaration, which is left as "color: red;".
    values.specifySize = false;
    ApplyImageValues(image, values);
    EXPECT_EQ(image.attributeText(QStringLiteral("style")).toStdString(), "color: red;");

    // "plain" kept its size in attributes. With specifySize off and the border cleared, its width,
    // height and border attributes all go, leaving only id and src.
    HtmlElement plain = page.el("plain");
    ImageValues unsized = ReadImageValues(plain);
    unsized.specifySize = false;
    unsized.border.clear();
    ApplyImageValues(plain, unsized);
    EXPECT_EQ(plain.outerHtml(), QStringLiteral("<img id=\"plain\" src=\"b.png\">"));
}

TEST(ElementValues, UpdateImageReplacesTheQueryWithTheTickCount)
{
    // Everything from the last "?" on becomes "?v=" plus the tick count in upper-case hex. So
    // 0xabc gives "ABC", and 255 gives "FF" while the earlier "?x=1" stays. A source with no "?"
    // gets the query appended, with its space untouched.
    EXPECT_EQ(RefreshedImageSource(QStringLiteral("images/a.png?v=1F"), 0xabc), QStringLiteral("images/a.png?v=ABC"));
    EXPECT_EQ(RefreshedImageSource(QStringLiteral("a.png?x=1?y"), 255), QStringLiteral("a.png?x=1?v=FF"));
    EXPECT_EQ(RefreshedImageSource(QStringLiteral("a b.png"), 1), QStringLiteral("a b.png?v=1"));
}

TEST(ElementValues, TheNaturalSizeComesFromThePictureFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("images"))));
    // The 12 by 7 picture sits under a name with a space and a non-ASCII letter, resolved against
    // dir.path(). The expected size is written with "px".
    ASSERT_TRUE(QImage(12, 7, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("images/pic ä.png"))));
    ASSERT_TRUE(TestSupport::writeFile(dir.filePath(QStringLiteral("fake.png")), "not a picture"));
    ImageValues values;
    values.src = QStringLiteral("images/pic ä.png");
    EXPECT_TRUE(TakeNaturalImageSize(values, dir.path()));
    EXPECT_EQ(values.width, QStringLiteral("12px"));
    EXPECT_EQ(values.height, QStringLiteral("7px"));
    // A picture that is none, and a size the person specified, stay.
    for (const bool specify : {false, true}) {
        ImageValues kept;
        kept.src = specify ? values.src : QStringLiteral("fake.png");
        kept.specifySize = specify;
        kept.width = QStringLiteral("5px");
        EXPECT_FALSE(TakeNaturalImageSize(kept, dir.path()));
        EXPECT_EQ(kept.width, QStringLiteral("5px"));
    }
}

TEST(ElementValues, ScriptsKeepTheirLanguageByTypeOrName)
{
    Page page;
    ScriptValues values;
    // A paragraph is not a script, so the read reports false.
    EXPECT_FALSE(ReadScriptValues(page.el("p"), values));

    // The type "text/ecmascript" is not matched, but the language "JavaScript" gives index 0.
    // Applying rewrites the type as "text/javascript" and leaves the language attribute.
    ASSERT_TRUE(ReadScriptValues(page.el("ecma"), values));
    EXPECT_EQ(values.languageIndex, 0); // by its language
    EXPECT_EQ(values.code, QStringLiteral("var a;"));
    values.code = QStringLiteral("if (a < b && c)\n  go();");
    values.htmlFor = QStringLiteral("b1");
    ApplyScriptValues(page.el("ecma"), values);
    EXPECT_EQ(page.el("ecma").attributeText(QStringLiteral("type")), QStringLiteral("text/javascript"));
    EXPECT_EQ(page.el("ecma").attributeText(QStringLiteral("language")), QStringLiteral("JavaScript"));
    EXPECT_EQ(page.el("ecma").attributeText(QStringLiteral("for")), QStringLiteral("b1"));
    // Reparsed, the code is the same text.
    const HtmlDocument again = HtmlDocument::fromText(page.doc.toHtml());
    EXPECT_EQ(again.elementById(QStringLiteral("ecma")).textContent(), values.code);

    // The type "text/vbs" gives index 2. After clearing src and event, applying removes both
    // attributes and writes the type as "text/vbscript".
    ASSERT_TRUE(ReadScriptValues(page.el("vbs"), values));
    EXPECT_EQ(values.languageIndex, 2);
    EXPECT_EQ(values.src, QStringLiteral("x.vbs"));
    EXPECT_EQ(values.event, QStringLiteral("onload"));
    values.src.clear();
    values.event.clear();
    ApplyScriptValues(page.el("vbs"), values);
    EXPECT_FALSE(page.el("vbs").hasAttribute(QStringLiteral("src")));
    EXPECT_FALSE(page.el("vbs").hasAttribute(QStringLiteral("event")));
    EXPECT_EQ(page.el("vbs").attributeText(QStringLiteral("type")), QStringLiteral("text/vbscript"));

    // The type is compared without regard to case. An unknown type with an unknown language falls
    // back to index 0.
    EXPECT_EQ(ScriptLanguageIndex(QStringLiteral("TEXT/JSCRIPT"), QString()), 1);
    EXPECT_EQ(ScriptLanguageIndex(QStringLiteral("text/other"), QStringLiteral("perl")), 0);
}

} // namespace
