// ctest-label: editorpages
#include "editor/course/html_line_colouring.h"

#include <gtest/gtest.h>

#include <QString>

#include <ostream>

namespace {

using namespace HtmlLineState;
// One-letter colour names keep each expected run list on a single line.
constexpr int N = HtmlColour::Normal, T = HtmlColour::Tag, C = HtmlColour::Comment, V = HtmlColour::Value;

// One line to colour: a description, the state carried in from the line before, the line, the
// expected runs as start and colour, and the state carried out.
struct LineCase
{
    const char* what;
    uint32_t entry;
    const char* line;
    std::vector<HtmlColourRun> runs;
    uint32_t exit;
};

// Prints only the description, so a failing case is named rather than dumped.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.what;
}

class ParseHtmlLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ParseHtmlLineTest, ColoursRunsAndExitState)
{
    const LineCase& c = GetParam();
    // Starts with a dummy run, so the test shows ParseHtmlLine replaces the vector's contents
    // instead of appending.
    std::vector<HtmlColourRun> runs{{99, 9}};
    EXPECT_EQ(ParseHtmlLine(c.entry, QString::fromUtf8(c.line), &runs), c.exit);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].start, c.runs[i].start) << "run " << i;
        EXPECT_EQ(runs[i].colour, c.runs[i].colour) << "run " << i;
    }
}

// Runs record colour changes only: in <p class="a">x</p> the value runs from its opening quote at
// 9, the tag resumes at the closing ">" at 12, the text "x" at 13 and the end tag at 14; an empty
// line gives no runs and passes its state through.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseHtmlLineTest,
    ::testing::Values(
        LineCase{"empty line keeps the state", Comment | Tag, "", {}, Comment | Tag},
        LineCase{"plain text", 0, "Hello", {{0, N}}, 0},
        // <p class="a">x</p>
        LineCase{"tag with a quoted value", 0, "<p class=\"a\">x</p>",
                 {{0, T}, {9, V}, {12, T}, {13, N}, {14, T}}, 0},
        LineCase{"single-quoted value", 0, "<a href='x'>", {{0, T}, {8, V}, {11, T}}, 0},
        LineCase{"a '>' inside a value does not end the tag", 0, "<a title=\"a>b\">t",
                 {{0, T}, {9, V}, {14, T}, {15, N}}, 0},
        LineCase{"quotes outside a tag are text", 0, "it's \"so\"", {{0, N}}, 0},
        LineCase{"tag left open", 0, "<img src=\"a.png\"", {{0, T}, {9, V}}, Tag},
        LineCase{"value left open", 0, "<img alt=\"two", {{0, T}, {9, V}}, Tag | DoubleQuoted},
        LineCase{"value continued from the line before", Tag | DoubleQuoted, "lines\">",
                 {{0, V}, {6, T}}, 0},
        LineCase{"comment in one line", 0, "a<!-- b -->c", {{0, N}, {1, C}, {11, N}}, 0},
        LineCase{"comment left open, no tag state behind it", 0, "<!-- open", {{0, C}}, Comment},
        LineCase{"comment closed on a later line", Comment, "still -->after", {{0, C}, {9, N}}, 0},
        LineCase{"tags inside a comment are comment", Comment, "<b>x</b>", {{0, C}}, Comment},
        LineCase{"'->' alone does not close a comment", Comment, "a->b", {{0, C}}, Comment},
        LineCase{"script code in the normal colour", 0, "<script>if (a<b && s=='<') x=\"'\";</script>",
                 {{0, T}, {8, N}, {33, T}}, 0},
        LineCase{"script element left open", 0, "<SCRIPT type=\"x\">var a = 1 < 2;",
                 {{0, T}, {17, N}}, Script},
        LineCase{"script ends on a later line", Script, "y = \"<\"; </Script> <b>",
                 {{0, N}, {9, T}, {18, N}, {19, T}}, 0},
        LineCase{"only a complete 'script' name counts", 0, "<scripts>x", {{0, T}, {9, N}}, 0}));

// Bytes that are no HTML (NUL, text of another charset read as Latin-1, a
// very long line) colour without harm and in linear time.
TEST(ParseHtmlLine, OddInputColoursWhole)
{
    // Eleven bytes including a NUL and two bytes above 0x7F, read as Latin-1; the line must still
    // parse to state 0 and begin with a tag run.
    QString line = QString::fromLatin1(QByteArray("<p\0 a=\"\xe4\xf6\">", 11));
    std::vector<HtmlColourRun> runs;
    EXPECT_EQ(ParseHtmlLine(0, line, &runs), 0u);
    EXPECT_EQ(runs.front(), (HtmlColourRun{0, T}));

    // Inside a comment, two million "<" and a stray quote stay one comment run and the state stays
    // Comment; appending "-->" closes it, and a null run vector is accepted.
    const QString longLine = QStringLiteral("<!-- ") + QString(2 * 1024 * 1024, u'<') + QStringLiteral("\"");
    EXPECT_EQ(ParseHtmlLine(0, longLine, &runs), Comment);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(ParseHtmlLine(Comment, longLine + QStringLiteral("-->"), nullptr), 0u);
}

} // namespace
