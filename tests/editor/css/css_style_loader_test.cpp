// ctest-label: cssedit
// The style record and its loaders: what a rule or a style attribute loads
// as, and that saving writes only what the record changed.
#include "editor/css/css_engine_names.h"
#include "editor/css/css_rule_style_loader.h"
#include "editor/css/css_style_loader.h"
#include "editor/css/css_style_sheet.h"
#include "tests/support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Prints QString values as quoted text in failure messages; gtest finds it through Qt's namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Loads only the first rule, with a base path that the empty-rule case reads back as basePath.
CCssRuleStyleLoader Loaded(CssStyleSheet& sheet)
{
    CCssRuleStyleLoader style;
    style.Load(sheet.rules().front(), QStringLiteral("/course/pages/"));
    return style;
}

TEST(CssStyleLoaderTest, LoadAndSaveOfEveryFixtureRuleKeepsTheBytes)
{
    QFile file(TestSupport::dataPath(QStringLiteral("editor/css/fixture.css")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    CssStyleSheet sheet(text);
    // Each rule gets a fresh record that is loaded and saved with no change; the sheet text must
    // then equal the file, so an untouched record writes nothing.
    for (CssStyleRule* rule : sheet.rules()) {
        CCssRuleStyleLoader style;
        style.Load(rule, QString());
        style.Save(rule);
    }
    EXPECT_EQ(sheet.cssText(), text);
}

// field picks one value out of the loaded record as text, so all cases share one check.
struct LoadCase
{
    const char* rule;
    std::function<QString(const CCssStyle&)> field;
    const char* expected;
};

TEST(CssStyleLoaderTest, LoadsTheFields)
{
    // Traced: a lone quoted family loses its quotes while a list keeps them; the font shorthand
    // supplies the family; four equal border sides fold into the top, leaving the left empty; NONE
    // in any case loads as no image; a short clip rect leaves the later sides empty, and commas
    // are accepted; the text-decoration flags print as 1, 0, 1; margin 0 auto gives a right of
    // auto and unequal sides; a single padding value marks all sides equal.
    const LoadCase cases[] = {
        {"a { font-family: 'Times New Roman' }", [](const CCssStyle& s) { return s.fontFamily; }, "Times New Roman"},
        {"a { font-family: 'Times New Roman', 'Arial' }", [](const CCssStyle& s) { return s.fontFamily; }, "'Times New Roman', 'Arial'"},
        {"a { font: bold 9pt \"Courier New\" }", [](const CCssStyle& s) { return s.fontFamily; }, "Courier New"},
        {"a { border: 1px solid red }", [](const CCssStyle& s) { return s.borderColor[3]; }, ""}, // folded into the top
        {"a { border: 1px solid red; border-left-color: blue }", [](const CCssStyle& s) { return s.borderColor[3]; }, "blue"},
        {"a { background-image: NONE }", [](const CCssStyle& s) { return s.backgroundImage; }, ""},
        {"a { background: url(\"a b.png\") }", [](const CCssStyle& s) { return s.backgroundImage; }, "url(\"a b.png\")"},
        {"a { clip: rect(1px 2px 3px 4px) }", [](const CCssStyle& s) { return s.clip.back(); }, "4px"},
        {"a { clip: rect(1px auto) }", [](const CCssStyle& s) { return s.clip[1] + u'|' + s.clip[2]; }, "auto|"},
        {"a { clip: rect(1px, 2px, 3px, 4px) }", [](const CCssStyle& s) { return s.clip[1]; }, "2px"},
        {"a { float: left }", [](const CCssStyle& s) { return s.styleFloat; }, "left"},
        {"a { scrollbar-3dlight-color: #fff }", [](const CCssStyle& s) { return s.scrollbar3dLightColor; }, "#fff"},
        {"a { text-decoration: underline line-through }",
         [](const CCssStyle& s) { return QString::number(s.underline) + QString::number(s.overline) + QString::number(s.lineThrough); },
         "101"},
        {"a { margin: 0 auto }", [](const CCssStyle& s) { return s.margin[1] + u'|' + QString::number(s.sameMargin); }, "auto|0"},
        {"a { padding: 3px }", [](const CCssStyle& s) { return s.padding[0] + u'|' + QString::number(s.samePadding); }, "3px|1"},
        {"a { }", [](const CCssStyle& s) { return QString::number(s.sameBorderWidth) + s.basePath; }, "1/course/pages/"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case builds its own sheet, so no case sees another case's edits.
        CssStyleSheet sheet(QString::fromUtf8(c.rule));
        EXPECT_EQ(c.field(Loaded(sheet)), QString::fromUtf8(c.expected));
    }
}

// change edits the loaded record before it is saved back to the rule.
struct SaveCase
{
    const char* rule;
    std::function<void(CCssStyle&)> change;
    const char* expected;
};

TEST(CssStyleLoaderTest, SavesOnlyWhatChanged)
{
    // Traced: min-height stays untouched; one differing border side expands the shorthand into
    // twelve longhands; a top width set while sides are equal is written to all four; clearing a
    // value removes its declaration; changing color leaves the background shorthand alone and
    // appends color; a short clip is padded with auto; noDecoration writes text-decoration none; a
    // family with spaces is single-quoted but a list is not; an unchanged record keeps double
    // quotes; unknown properties survive.
    const SaveCase cases[] = {
        {"a { color: red; min-height: 1em }", [](CCssStyle& s) { s.color = QStringLiteral("blue"); }, "a { color: blue; min-height: 1em }"},
        {"a { border: 1px solid red; }", [](CCssStyle& s) { s.sameBorderColor = false; s.borderColor = {QStringLiteral("red"), QStringLiteral("red"), QStringLiteral("red"), QStringLiteral("blue")}; },
         "a { border-top-width: 1px; border-right-width: 1px; border-bottom-width: 1px; border-left-width: 1px; border-top-style: solid;"
         " border-right-style: solid; border-bottom-style: solid; border-left-style: solid; border-top-color: red; border-right-color: red;"
         " border-bottom-color: red; border-left-color: blue; }"},
        {"a { }", [](CCssStyle& s) { s.borderWidth[0] = QStringLiteral("1px"); },
         "a { border-top-width: 1px; border-right-width: 1px; border-bottom-width: 1px; border-left-width: 1px; }"},
        {"a { background-image: url(x.png); color: red }", [](CCssStyle& s) { s.backgroundImage.clear(); }, "a { color: red }"},
        {"a { background: #fff url(x.png) }", [](CCssStyle& s) { s.color = QStringLiteral("red"); }, "a { background: #fff url(x.png); color: red; }"},
        {"a { filter: alpha(opacity=50); width: 2px }", [](CCssStyle& s) { s.filter.clear(); s.width.clear(); }, "a { }"},
        {"a { clip: rect(1px auto) }", [](CCssStyle& s) { s.clip[3] = QStringLiteral("4px"); }, "a { clip: rect(1px auto auto 4px) }"},
        {"a { clip: rect(1px 2px 3px 4px) }", [](CCssStyle& s) { s.clip = {}; }, "a { }"},
        {"a { text-decoration: underline }", [](CCssStyle& s) { s.underline = false; }, "a { }"},
        {"a { color: red }", [](CCssStyle& s) { s.noDecoration = true; }, "a { color: red; text-decoration: none; }"},
        {"a { font-family: Arial }", [](CCssStyle& s) { s.fontFamily = QStringLiteral("Times New Roman"); }, "a { font-family: 'Times New Roman' }"},
        {"a { font-family: Arial }", [](CCssStyle& s) { s.fontFamily = QStringLiteral("Verdana, sans-serif"); }, "a { font-family: Verdana, sans-serif }"},
        {"a { font-family: \"Times New Roman\" }", [](CCssStyle&) {}, "a { font-family: \"Times New Roman\" }"},
        {"a { float: none }", [](CCssStyle& s) { s.styleFloat = QStringLiteral("left"); }, "a { float: left }"},
        {"a { display: flex; cursor: zoom-in }", [](CCssStyle&) {}, "a { display: flex; cursor: zoom-in }"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.rule);
        CssStyleSheet sheet(QString::fromUtf8(c.rule));
        CCssRuleStyleLoader style = Loaded(sheet);
        c.change(style);
        CssStyleRule* rule = sheet.rules().front();
        // Only fields that differ from what was loaded reach the rule text, as the untouched cases
        // show.
        style.Save(rule);
        EXPECT_EQ(sheet.cssText(), QString::fromUtf8(c.expected));
    }
}

TEST(CssStyleLoaderTest, InlineStyleOfAnElement)
{
    const HtmlDocument page = HtmlDocument::fromText(QStringLiteral(
        "<html><body><p id='a' style='color: red; 12junk; margin: 0'>a</p><p id='b'>b</p></body></html>"));
    HtmlElement a = page.elementById(QStringLiteral("a"));
    HtmlElement b = page.elementById(QStringLiteral("b"));

    // CCssStyleLoader reads an element's style attribute; the unparsable 12junk stays in place
    // when color is rewritten.
    CCssStyleLoader style;
    style.Load(a, QString());
    EXPECT_EQ(style.color, u"red");
    EXPECT_EQ(style.margin[0], u"0");
    style.color = QStringLiteral("green");
    style.Save(a);
    EXPECT_EQ(a.attributeText(QStringLiteral("style")), u"color: green; 12junk; margin: 0");

    CCssStyleLoader empty;
    empty.Load(b, QString());
    EXPECT_TRUE(empty.color.isEmpty());
    // Saving an empty record to an element without a style attribute creates no attribute.
    empty.Save(b);
    EXPECT_FALSE(b.hasAttribute(QStringLiteral("style")));
    empty.fontWeight = QStringLiteral("bold");
    empty.Save(b);
    // A newly created attribute ends its declaration with a semicolon.
    EXPECT_EQ(b.attributeText(QStringLiteral("style")), u"font-weight: bold;");
    // RemoveAttribute takes the name in its engine form and reports whether a declaration was
    // removed; the second call finds nothing to remove.
    EXPECT_TRUE(empty.RemoveAttribute(b, QStringLiteral("fontWeight")));
    EXPECT_FALSE(empty.RemoveAttribute(b, QStringLiteral("fontWeight")));
}

TEST(CssStyleLoaderTest, FoldFourSides)
{
    // folded is the expected result; folding keeps side 0 and empties the others, which the loop
    // checks on side 2.
    const struct
    {
        CssFourSides sides;
        bool folded;
    } cases[] = {
        {{QStringLiteral("1px"), QStringLiteral("1px"), QStringLiteral("1px"), QStringLiteral("1px")}, true},
        {{}, true},
        {{QStringLiteral("1px"), QStringLiteral("1px"), QStringLiteral("1PX"), QStringLiteral("1px")}, false},
        {{QStringLiteral("1px"), QString(), QString(), QString()}, false},
    };
    for (const auto& c : cases) {
        CssFourSides sides = c.sides;
        // Sides fold only when all four match exactly: 1PX against 1px prevents it, a lone top
        // value prevents it, and four empty sides count as folded.
        EXPECT_EQ(FoldFourSides(sides), c.folded);
        EXPECT_EQ(sides[0], c.sides[0]);
        EXPECT_EQ(sides[2], c.folded ? QString() : c.sides[2]);
    }
}

TEST(CssStyleLoaderTest, EngineNamesAsCssNames)
{
    // Engine names become CSS names by putting a hyphen before capitals and lowering the case;
    // styleFloat maps to float, 3dLight becomes 3dlight and DarkShadow becomes darkshadow with no
    // inner hyphen, Arrow is hyphenated as usual, and Font-Size only loses its capitals.
    const std::pair<const char*, const char*> names[] = {
        {"styleFloat", "float"},
        {"fontFamily", "font-family"},
        {"backgroundPositionX", "background-position-x"},
        {"scrollbar3dLightColor", "scrollbar-3dlight-color"},
        {"scrollbarDarkShadowColor", "scrollbar-darkshadow-color"},
        {"scrollbarArrowColor", "scrollbar-arrow-color"},
        {"zIndex", "z-index"},
        {"Font-Size", "font-size"},
    };
    // Printing the engine name marks the failing row.
    for (const auto& [engine, css] : names)
        EXPECT_EQ(CssEngineNames::ToCssName(QString::fromLatin1(engine)), QString::fromLatin1(css)) << engine;
}

} // namespace
