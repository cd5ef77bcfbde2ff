// ctest-label: prettyprint
#include "editor/htmltools/format_html.h"
#include "editor/htmltools/html_tokenizer.h"
#include "tests/editor/htmltools/html_samples.h"
#include "tests/editor/htmltools/html_token_checks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>

namespace {

// Joins the parts with CR LF, the line break the formatter writes, so an expected output reads one
// line per part; lines({"<p>", "</p>"}) gives "<p>\r\n</p>", and a single part gets no break at
// all.
QString lines(std::initializer_list<const char*> parts)
{
    QStringList list;
    for (const char* part : parts)
        list.append(QString::fromUtf8(part));
    return list.join(QStringLiteral("\r\n"));
}

// Runs the one-argument FormatHtml on a copy, which that overload rewrites where it stands, and
// returns the copy, so the caller's input stays as it was for comparing with the output.
QString formatted(const QString& input)
{
    QString text = input;
    FormatHtml(text);
    return text;
}

// The text, script, comment and other non-markup characters without white space, in order; equal
// values before and after formatting mean the formatter dropped or reordered none of them.
QString content(const QString& html)
{
    return HtmlTokenChecks::Content(html);
}

// Gives count copies of "abcde" joined by single blanks, 6 × count − 1 characters long; words(14)
// is 83 characters, which after a two-blank indent ends at column 85.
QString words(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("abcde"));
    return list.join(u' ');
}

// One formatter case; name becomes the gtest parameter name through the lambda at the end of the
// instantiation, so it must be a valid and unique test name.
struct FormatCase
{
    const char* name;
    QString input;
    QString expected;
    // The test checks isNull, so an empty but non-null string here would demand an empty second
    // output rather than the first output again.
    QString again = QString(); // a second run's text when it differs
};

class FormatCases : public ::testing::TestWithParam<FormatCase>
{
};

// Formats three times: the first output must match expected, formatting it again must give again
// (or the same text when again is null), and formatting again must change nothing, so every case
// settles at a fixed point within two runs.
TEST_P(FormatCases, GivesTheLines)
{
    const QString once = formatted(GetParam().input);
    EXPECT_EQ(once, GetParam().expected);
    const QString again = GetParam().again.isNull() ? once : GetParam().again;
    EXPECT_EQ(formatted(once), again);
    EXPECT_EQ(formatted(again), again) << "a third run changed the text";
}

// The two cases with a fourth value settle only on the second run; "<br >" keeps its blank before
// the added " />" at first. In the wrap case each full line of 14 words reaches column 85, while
// 13 words end at column 79, so a line breaks at the first blank past column 80 and the word
// crossing that column stays on it.
INSTANTIATE_TEST_SUITE_P(
    Html, FormatCases,
    ::testing::Values(
        FormatCase{"InlineElementStaysInItsLine", QStringLiteral("<p>Hello <b>world</b></p>"),
                   lines({"<p>", "  Hello <b>world</b>", "</p>"})},
        FormatCase{"HtmlIsFlatBodyIsIndented",
                   QStringLiteral("<!DOCTYPE html><html><head><title>T</title></head><body><div>x</div></body></html>"),
                   lines({"<!DOCTYPE html>", "<html>", "<head>", "  <title>T</title>", "</head>", "<body>", "  <div>",
                          "    x", "  </div>", "</body>", "</html>"})},
        FormatCase{"BreakAfterEmptyElement", QStringLiteral("<p>a<br>b</p>"), lines({"<p>", "  a<br />", "  b", "</p>"})},
        FormatCase{"AttributesNormalised", QStringLiteral("<p><INPUT TYPE=checkbox CHECKED></p>"),
                   lines({"<p>", "  <input type=\"checkbox\" checked=\"\" />", "</p>"})},
        FormatCase{"QuoteInUnquotedValue", QStringLiteral("<p><a title=x\"y>z</a></p>"),
                   lines({"<p>", "  <a title=\"x&quot;y\">z</a>", "</p>"})},
        FormatCase{"PreKeepsItsText", QStringLiteral("<pre>  a\r\n  b</pre>"), QStringLiteral("<pre>  a\r\n  b</pre>")},
        FormatCase{"TagSpaceBeforeClose", QStringLiteral("<p>a<br >b</p>"), lines({"<p>", "  a<br  />", "  b", "</p>"}),
                   lines({"<p>", "  a<br />", "  b", "</p>"})},
        FormatCase{"SpacedSelfClose", QStringLiteral("<p>a<br />b</p>"), lines({"<p>", "  a<br />", "  b", "</p>"})},
        FormatCase{"CommentOnItsOwnLine", QStringLiteral("<p>a</p><!-- c --><p>b</p>"),
                   lines({"<p>", "  a", "</p>", "<!-- c -->", "<p>", "  b", "</p>"})},
        FormatCase{"UnmatchedEndTagDropped", QStringLiteral("<p>a</span>b</p>"), lines({"<p>", "  ab", "</p>"})},
        FormatCase{"EndTagOfEmptyElementDropped", QStringLiteral("<p>a</br>b</p>"), lines({"<p>", "  a", "  b", "</p>"}),
                   lines({"<p>", "  a b", "</p>"})},
        FormatCase{"LongTextWrapsAfterColumn80", QStringLiteral("<p>") + words(30) + QStringLiteral("</p>"),
                   QStringLiteral("<p>\r\n  ") + words(14) + QStringLiteral("\r\n  ") + words(14)
                       + QStringLiteral("\r\n  ") + words(2) + QStringLiteral("\r\n</p>")},
        FormatCase{"TextBeforeAndAfterTagsUnchanged", QStringLiteral("intro  text <p>x</p>  tail   end"),
                   lines({"intro  text <p>", "  x", "</p>  tail   end"})},
        FormatCase{"PrefixedElementKeepsItsLetters", QStringLiteral("<div><O:P Lang=EN>x</O:P></div>"),
                   lines({"<div>", "  <O:P Lang=\"EN\">", "    x", "  </O:P>", "</div>"})},
        FormatCase{"CellEndTagFollowsText", QStringLiteral("<td>x</td>"), lines({"<td>", "  x</td>"})},
        FormatCase{"CellEndTagAfterSpaceOnItsOwnLine", QStringLiteral("<td>x </td>"), lines({"<td>", "  x", "</td>"})},
        FormatCase{"ScriptContentUnchanged", QStringLiteral("<div><script>if (a<b)\n  go();</script></div>"),
                   lines({"<div>", "  <script>if (a<b)\n  go();</script>", "</div>"})},
        FormatCase{"ReferencesPassUnchanged", QStringLiteral("<p title=\"a&amp;b\">&lt;x&gt; &#169; &nbsp;</p>"),
                   lines({"<p title=\"a&amp;b\">", "  &lt;x&gt; &#169; &nbsp;", "</p>"})}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(FormatHtml, ImpliedEndTagsAreWritten)
{
    // The second li follows the first end tag on its line because no white
    // space stood before it; a second run sees the blank after "one" and
    // gives that li a line of its own, and stays so from then on.
    const QString once = formatted(QStringLiteral("<ul><li>one<li>two</ul>"));
    EXPECT_EQ(once, lines({"<ul>", "  <li>", "    one", "  </li><li>", "    two", "  </li>", "</ul>"}));
    const QString twice = formatted(once);
    EXPECT_EQ(twice, lines({"<ul>", "  <li>", "    one", "  </li>", "  <li>", "    two", "  </li>", "</ul>"}));
    // A third run must change nothing, so two runs reach the fixed point.
    EXPECT_EQ(formatted(twice), twice);
}

TEST(FormatHtml, MalformedMarkupKeepsItsTextInOrder)
{
    struct Case
    {
        QString input;
        QString expected;
    };
    // Each input holds a "<" the tokenizer cannot read as a tag, such as one followed by a blank
    // or an unended "</"; the expected outputs show such markup passed through as written.
    const Case cases[] = {
        {QStringLiteral("<p>a < b</p>"), QStringLiteral("<p>a < b</p>")},
        {QStringLiteral("<div>x </ 5> y</div>"), lines({"<div>x </ 5>", "  y", "</div>"})},
        // The ">" right after "</" is part of the markup that follows.
        {QStringLiteral("<div>x </> y</div>"), QStringLiteral("<div>x </> y</div>")},
        {QStringLiteral("<div>before<![CDATA[x]]>after</div>"), lines({"<div>before<![CDATA[x]]>", "  after", "</div>"})},
        {QStringLiteral("<p>text <"), QStringLiteral("<p>text <")},
        {QStringLiteral("<p>text </"), QStringLiteral("<p>text </")},
        {QStringLiteral("<br>< x>"), QStringLiteral("<br>< x>")},
    };
    // Both checks run per case, the exact output and the agreement of Content for output and
    // input, with the input streamed into the message to name a failing case.
    for (const Case& c : cases) {
        const QString out = formatted(c.input);
        EXPECT_EQ(out, c.expected) << c.input.toStdString();
        EXPECT_EQ(content(out), content(c.input)) << c.input.toStdString();
    }
}

// Only Content is compared, not the layout, so this must hold for any input, the 2000-deep nesting
// and the mebibyte line from BadInputs among them.
TEST(FormatHtml, LosesNoTextOfAnyInput)
{
    QStringList inputs = HtmlSamples::BadInputs();
    inputs += HtmlSamples::Fixtures();
    for (const QString& input : inputs) {
        const QString out = formatted(input);
        // left(80) keeps failure messages short, since one input runs past a million characters.
        EXPECT_EQ(content(out), content(input)) << input.left(80).toStdString();
    }
}

TEST(FormatHtml, CoursePageSideBySide)
{
    const QString page = HtmlSamples::CoursePage();
    // CoursePage returns an empty string when its file can't be opened; without this check both
    // Content values would be empty and the test would pass on nothing.
    ASSERT_FALSE(page.isEmpty());
    const QString out = formatted(page);
    EXPECT_EQ(content(out), content(page));
    // Table rows and cells nest two blanks deeper per level, and the pre text keeps its LF breaks
    // and blanks as written.
    EXPECT_TRUE(out.contains(QStringLiteral("<table width=\"100%\">\r\n    <tr>\r\n      <td class=\"title\">")));
    EXPECT_TRUE(out.contains(QStringLiteral("<pre>  keep   this\n    as is</pre>")));
    EXPECT_TRUE(out.contains(QStringLiteral("<o:p Lang=\"EN\">")));
    EXPECT_FALSE(out.contains(QStringLiteral(" \r\n"))) << "a line ends in a blank";
    // The log keeps both texts for a reader to compare.
    const QString folder = QStringLiteral(TESSALY_BINARY_DIR "/test-output/htmltools");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/course_page.formatted.htm"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out.toUtf8());
    // Writes both texts to standard output, where they land in the test log.
    std::printf("--- input ---\n%s\n--- formatted ---\n%s\n", qPrintable(page), qPrintable(out));
}

} // namespace

namespace {

TEST(FormatHtml, WithoutNormalisingNamesFollowTheCaseSettings)
{
    // With normalise off the expected output shows tag names cased by tagCase 1 ("P", "INPUT") and
    // attribute names by attributeCase 2 ("type", "checked"), while the unquoted value, the bare
    // attribute and the missing " />" stay as written.
    HtmlFormatSettings settings;
    settings.normalise = false;
    settings.tagCase = 1;
    settings.attributeCase = 2;
    EXPECT_EQ(FormatHtml(QStringLiteral("<p><INPUT TYPE=checkbox CHECKED></p>"), settings),
              lines({"<P>", "  <INPUT type=checkbox checked>", "</P>"}));
    // Implicitly closed elements get no end tag, only their level back.
    EXPECT_EQ(FormatHtml(QStringLiteral("<ul><li>one<li>two</ul>"), settings),
              lines({"<UL>", "  <LI>", "    one<LI>", "    two", "</UL>"}));
    // With both settings 0 names keep the letters they were written with, "Div" and "ID" alike.
    settings.tagCase = 0;
    settings.attributeCase = 0;
    EXPECT_EQ(FormatHtml(QStringLiteral("<Div ID=a>x</Div>"), settings), lines({"<Div ID=a>", "  x", "</Div>"}));
}

} // namespace
