// ctest-label: cssedit
// The style-sheet model: every byte kept, shorthands read through and split
// only where that is safe, a change confined to its own declaration.
#include "editor/css/css_declaration_block.h"
#include "editor/css/css_style_sheet.h"
#include "tests/support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

// Prints QString values as quoted text in failure messages; gtest finds it through Qt's namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// EXPECT is used rather than ASSERT because gtest's ASSERT macros need a void function; a failed
// open is still reported and the test carries on.
QString FixtureText()
{
    QFile file(TestSupport::dataPath(QStringLiteral("editor/css/fixture.css")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// Returns the first rule whose selector text matches exactly, or nullptr; most callers assert that
// it was found before using it.
CssStyleRule* RuleOf(const CssStyleSheet& sheet, const QString& selector)
{
    for (CssStyleRule* rule : sheet.rules())
        if (rule->selectorText() == selector)
            return rule;
    return nullptr;
}

TEST(CssStyleSheetTest, FixtureComesBackByteForByte)
{
    const QString text = FixtureText();
    // Parsing and then serializing the fixture with no edits must give back every byte.
    const CssStyleSheet sheet(text);
    EXPECT_EQ(sheet.cssText(), text);

    QStringList selectors;
    // Only style rules are listed, each with its selector text as written, including the non-ASCII
    // one.
    for (const CssStyleRule* rule : sheet.rules())
        selectors << rule->selectorText();
    // The rule inside @media belongs to the at-rule's text.
    EXPECT_EQ(selectors, (QStringList{QStringLiteral("body"), QStringLiteral("h1, h2.title"), QStringLiteral(".box"), QStringLiteral(".hint"),
                                      QStringLiteral("ul.steps"), QStringLiteral("td.wide"), QStringLiteral("p.ümlaut")}));

    const CssStyleRule* body = RuleOf(sheet, QStringLiteral("body"));
    ASSERT_NE(body, nullptr);
    // Values come back as written: the quotes inside the family list, the case of the hex color
    // and the url form are all kept.
    EXPECT_EQ(body->style().propertyValue(QStringLiteral("font-family")), u"'Times New Roman', 'Arial'");
    EXPECT_EQ(body->style().propertyValue(QStringLiteral("scrollbar-base-color")), u"#C0C0C0");
    EXPECT_EQ(body->style().propertyValue(QStringLiteral("background-image")), u"url(images/a.png)");
    const CssStyleRule* box = RuleOf(sheet, QStringLiteral(".box"));
    ASSERT_NE(box, nullptr);
    // Non-standard properties such as filter and behavior, and a two-part clip, are read like any
    // other property.
    EXPECT_EQ(box->style().propertyValue(QStringLiteral("filter")), u"alpha(opacity=50)");
    EXPECT_EQ(box->style().propertyValue(QStringLiteral("clip")), u"rect(1px auto)");
    EXPECT_EQ(box->style().propertyValue(QStringLiteral("behavior")), u"url(x.htc)");
    // Property names match without regard to case.
    EXPECT_EQ(RuleOf(sheet, QStringLiteral("h1, h2.title"))->style().propertyValue(QStringLiteral("color")), u"Maroon");
}

TEST(CssStyleSheetTest, OneChangeRewritesOnlyItsDeclaration)
{
    const QString text = FixtureText();
    // before and after are matching fragments of the fixture; the expected text is the whole
    // fixture with only that fragment replaced, so any other change fails the comparison.
    struct Change
    {
        const char* selector;
        const char* property;
        const char* value;
        const char* before;
        const char* after;
    };
    // The COLOR row keeps the upper-case name while only the value changes, and the behavior row
    // shows that the last declaration stays without a semicolon.
    const Change changes[] = {
        {"h1, h2.title", "color", "#123456", "COLOR: Maroon;", "COLOR: #123456;"},
        {"body", "font-size", "12pt", "font-size: 10pt;", "font-size: 12pt;"},
        {".box", "behavior", "url(y.htc)", "behavior: url(x.htc) }", "behavior: url(y.htc) }"},
        {"p.ümlaut", "color", "grün", "", ""}, // the same value: nothing changes
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.property);
        CssStyleSheet sheet(text);
        CssStyleRule* rule = RuleOf(sheet, QString::fromUtf8(change.selector));
        ASSERT_NE(rule, nullptr);
        QString expected = text;
        expected.replace(QString::fromUtf8(change.before), QString::fromUtf8(change.after));
        // setProperty reports whether it changed the text; *change.before != 0 makes that true for
        // every row except the one that sets the value already present.
        EXPECT_EQ(rule->style().setProperty(QString::fromUtf8(change.property), QString::fromUtf8(change.value)), *change.before != 0);
        EXPECT_EQ(sheet.cssText(), expected);
    }
}

struct ReadCase
{
    const char* block;
    const char* property;
    const char* expected;
};

class CssReadTest : public ::testing::TestWithParam<ReadCase>
{
};

// A longhand is answered from a shorthand when the block can split it; the cases that cannot be
// split return empty.
TEST_P(CssReadTest, LonghandThroughShorthand)
{
    const ReadCase& c = GetParam();
    const CssDeclarationBlock block(QString::fromUtf8(c.block));
    EXPECT_EQ(block.propertyValue(QString::fromUtf8(c.property)), QString::fromUtf8(c.expected));
}

// Traced: a missing border width defaults to medium; three margin values give the left a copy of
// the right, 2px; two border widths give the bottom the top value; between a shorthand and a
// longhand the later one wins unless the earlier is !important; font gives the family list, the
// line height after the slash and normal for an absent weight; background keywords fill either
// position axis; inherit reaches every side; var(), a system font and two background layers are
// not split.
INSTANTIATE_TEST_SUITE_P(
    Cases, CssReadTest,
    ::testing::Values(ReadCase{"border: 1px solid red", "border-left-color", "red"},
                      ReadCase{"border: solid", "border-top-width", "medium"},
                      ReadCase{"border-left: thin dotted #0f0", "border-left-style", "dotted"},
                      ReadCase{"margin: 1px 2px 3px", "margin-left", "2px"},
                      ReadCase{"padding: 0 auto", "padding-top", ""}, // auto is no padding: the shorthand is not taken apart
                      ReadCase{"border-width: 1px 2px", "border-bottom-width", "1px"},
                      ReadCase{"margin: 1px; margin-top: 5px", "margin-top", "5px"},
                      ReadCase{"margin-top: 5px; margin: 1px", "margin-top", "1px"},
                      ReadCase{"margin-top: 5px !important; margin: 1px", "margin-top", "5px"},
                      ReadCase{"margin: var(--m)", "margin-top", ""},
                      ReadCase{"font: italic bold 12px/1.5 'Times New Roman', serif", "font-family", "'Times New Roman', serif"},
                      ReadCase{"font: italic bold 12px/1.5 'Times New Roman', serif", "line-height", "1.5"},
                      ReadCase{"font: 12px Arial", "font-weight", "normal"},
                      ReadCase{"font: menu", "font-size", ""},
                      ReadCase{"background: url(\"a b.png\") repeat-x fixed", "background-image", "url(\"a b.png\")"},
                      ReadCase{"background: #fff url(a.png) no-repeat right top", "background-position-x", "right"},
                      ReadCase{"background: top", "background-position-y", "top"},
                      ReadCase{"background: url(a.png), url(b.png)", "background-image", ""},
                      ReadCase{"background-position: bottom left", "background-position-x", "left"},
                      ReadCase{"list-style: none", "list-style-type", "none"},
                      ReadCase{"list-style: square none", "list-style-image", "none"},
                      ReadCase{"text-decoration: underline overline", "text-decoration-line", "underline overline"},
                      ReadCase{"border: inherit", "border-right-style", "inherit"},
                      ReadCase{"color: red !important", "color", "red"},
                      ReadCase{"garbage; color: blue; : ; x", "color", "blue"}));

struct WriteCase
{
    const char* block;
    const char* property;
    const char* value;
    const char* expected;
};

class CssWriteTest : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(CssWriteTest, RewritesTheLeastText)
{
    const WriteCase& c = GetParam();
    CssDeclarationBlock block(QString::fromUtf8(c.block), true);
    // Setting a shorthand such as border drops the longhands it covers, and clearing one side of a
    // padding shorthand rewrites the other three sides as longhands.
    block.setProperty(QString::fromUtf8(c.property), QString::fromUtf8(c.value));
    // A string cut by a line break is already ended, so only the separator follows it, and a
    // trailing backslash escape is kept before the separator.
    EXPECT_EQ(block.cssText(), QString::fromUtf8(c.expected));
    // An empty value removes the property, so there is nothing to read back.
    if (*c.value)
        EXPECT_EQ(block.propertyValue(QString::fromUtf8(c.property)), QString::fromUtf8(c.value));
    // What was written parses back to the same text and the same value.
    const CssDeclarationBlock again(block.cssText(), true);
    EXPECT_EQ(again.cssText(), block.cssText());
    EXPECT_EQ(again.propertyValue(QString::fromUtf8(c.property)), block.propertyValue(QString::fromUtf8(c.property)));
}

// Traced: comments, spacing and !important around a value survive; setting the same value changes
// nothing; an append copies the block's spacing, so color:red; gets width:1px; and a newline-only
// block gets a new line indented four spaces; a missing final semicolon is added first; editing
// part of a shorthand expands it into longhands that each keep !important; a shorthand that cannot
// be split stays and the longhand is appended; an unclosed comment, string, url or bracket is
// closed before appending.
INSTANTIATE_TEST_SUITE_P(
    Cases, CssWriteTest,
    ::testing::Values(
        WriteCase{" color: red /* keep */ ; ", "color", "blue", " color: blue /* keep */ ; "},
        WriteCase{" color : red !important; ", "color", "blue", " color : blue !important; "},
        WriteCase{" color: red; ", "color", "red", " color: red; "},
        WriteCase{" color: red ", "width", "1px", " color: red; width: 1px; "},
        WriteCase{"", "width", "1px", " width: 1px; "},
        WriteCase{"\n", "width", "1px", "\n    width: 1px;\n"},
        WriteCase{"\n  color: red;\n", "width", "1px", "\n  color: red;\n  width: 1px;\n"},
        WriteCase{"color:red;", "width", "1px", "color:red; width:1px;"},
        WriteCase{" border: 1px solid red; ", "border-left-color", "blue",
                  " border-top-width: 1px; border-right-width: 1px; border-bottom-width: 1px; border-left-width: 1px;"
                  " border-top-style: solid; border-right-style: solid; border-bottom-style: solid; border-left-style: solid;"
                  " border-top-color: red; border-right-color: red; border-bottom-color: red; border-left-color: blue; "},
        WriteCase{" margin: 0 auto !important ; color: red; ", "margin-left", "1em",
                  " margin-top: 0 !important; margin-right: auto !important; margin-bottom: 0 !important; margin-left: 1em !important ; color: red; "},
        WriteCase{" margin: var(--m); color: red; ", "margin-left", "1em", " margin: var(--m); color: red; margin-left: 1em; "},
        WriteCase{" margin: 0 frobnicate; ", "margin-left", "1em", " margin: 0 frobnicate; margin-left: 1em; "},
        WriteCase{" margin: 1px; ", "margin-top", "1px", " margin: 1px; "},
        WriteCase{" color: red; width: 2px; ", "color", "", " width: 2px; "},
        WriteCase{" color: red; width: 2px ", "width", "", " color: red; "},
        WriteCase{" padding: 1px 2px; ", "padding-left", "", " padding-top: 1px; padding-right: 2px; padding-bottom: 1px; "},
        WriteCase{" border-top: 1px solid; border-top-color: red; ", "border", "none", " border: none; "},
        WriteCase{" color: \"unterminated\n ", "width", "1px", " color: \"unterminated\n ; width: 1px;"},
        WriteCase{" color: red /* open", "width", "1px", " color: red /* open*/; width: 1px;"},
        WriteCase{" content: 'open", "width", "1px", " content: 'open'; width: 1px;"},
        WriteCase{" b: url(a b", "width", "1px", " b: url(a b); width: 1px;"},
        WriteCase{" b: rgb(1, [2", "width", "1px", " b: rgb(1, [2]); width: 1px;"},
        WriteCase{" c\\\t", "width", "1px", " c\\\t; width: 1px;"},
        WriteCase{" t\\\n", "width", "1px", " t\\\n; width: 1px;"}));

TEST(CssStyleSheetTest, BrokenInputKeepsEveryByte)
{
    // rules counts the style rules left after recovery: a stray } swallows the next selector, a
    // line break ends a string so the later rule still counts, an open comment hides everything,
    // at-rules and the rule inside @media are not counted, a } before any block yields no rule,
    // and HTML comment markers and a url with a space do not stop parsing.
    const struct
    {
        const char* text;
        int rules;
    } cases[] = {
        {"a { color: red", 1},
        {"a { color: red } } b { color: blue }", 1}, // a stray "}" makes part of the next selector
        {"a { content: \"x\n } b { }", 2}, // a line break ends the string
        {"/* open comment a { }", 0},
        {"@import url(x.css); @media screen { a { b: c } } d { }", 1},
        {"a } b { }", 0},
        {"<!-- a { } -->", 1},
        {"a { b: url(x y) } c { }", 2},
        {"\xEF\xBF\xBD { }\r\n", 1},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const CssStyleSheet sheet(text);
        EXPECT_EQ(sheet.cssText(), text);
        EXPECT_EQ(static_cast<int>(sheet.rules().size()), c.rules);
    }
}

// Rules are handed out as pointers that stay valid while other rules are inserted and removed.
TEST(CssStyleSheetTest, RulesKeepTheirAddressesThroughInsertAndRemove)
{
    CssStyleSheet sheet(QStringLiteral("a { color: red }\nb { color: green }\n"));
    CssStyleRule* a = sheet.rules()[0];
    CssStyleRule* b = sheet.rules()[1];
    // Passing a puts the new rule before it, and the body is written inside braces as given.
    CssStyleRule* added = sheet.insertRule(QStringLiteral(".new"), QStringLiteral("width: 1px;"), a);
    EXPECT_EQ(sheet.cssText(), u".new { width: 1px; }\na { color: red }\nb { color: green }\n");
    b->style().setProperty(QStringLiteral("color"), QStringLiteral("blue"));
    EXPECT_EQ(sheet.cssText(), u".new { width: 1px; }\na { color: red }\nb { color: blue }\n");
    // removeRule reports false once the rule is already gone.
    EXPECT_TRUE(sheet.removeRule(a));
    EXPECT_FALSE(sheet.removeRule(a));
    EXPECT_EQ(sheet.cssText(), u".new { width: 1px; }\nb { color: blue }\n");
    // Without a reference rule the new rule is appended, and an empty body is written as { }.
    sheet.insertRule(QStringLiteral("c"), QString());
    // Renaming through the pointer kept since the insert still edits the right rule.
    added->setSelectorText(QStringLiteral("p.x"));
    EXPECT_EQ(sheet.cssText(), u"p.x { width: 1px; }\nb { color: blue }\nc { }\n");

    CssStyleSheet unterminated(QStringLiteral("x {}"));
    // A sheet without a final newline gets one before the appended rule, and the body gets no
    // added semicolon.
    unterminated.insertRule(QStringLiteral("y"), QStringLiteral("a: b"));
    EXPECT_EQ(unterminated.cssText(), u"x {}\ny { a: b }\n");
}

} // namespace
