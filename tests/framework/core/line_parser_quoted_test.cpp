// ctest-label: framework;dzoptions
// Quoted fields as spreadsheets write them.
#include "framework/core/line_parser.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One parse case; name becomes the test name once the name generator below has replaced every
// character that is not a letter or digit.
struct QuotedCase
{
    const char* name;
    QString text;
    QStringList fields; // empty: the parse fails
};

class LineParserQuoted : public testing::TestWithParam<QuotedCase>
{
};

TEST_P(LineParserQuoted, ReadsTheFieldsOfTheFirstLine)
{
    const QuotedCase& c = GetParam();
    CLineParser parser;
    // A field left from before must be gone after ParseQuoted, both when the parse succeeds and
    // when it fails.
    parser << u"left over"_s;
    // ParseQuoted returns true exactly when the case expects fields, so a failed parse also leaves
    // the parser empty.
    EXPECT_EQ(parser.ParseQuoted(c.text, u';'), !c.fields.isEmpty());
    EXPECT_EQ(QStringList(parser), c.fields);
}

// A quote opens a quoted field only as the first character, doubled quotes inside give one quote,
// text after a closing quote fails the whole parse, backslashes escape nothing and a quote never
// closed takes the rest of the text; only the first line is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineParserQuoted,
    testing::Values(
        QuotedCase{"trailing delimiter at the end", u"a;b;"_s, {u"a"_s, u"b"_s, QString()}},
        QuotedCase{"trailing delimiter before a line end", u"a;b;\r\nc"_s, {u"a"_s, u"b"_s, QString()}},
        QuotedCase{"doubled quote", u"\"x\"\"y\""_s, {u"x\"y"_s}},
        QuotedCase{"closing quote then other text", u"\"x\"y;z"_s, {}},
        QuotedCase{"quoted delimiter", u"\"a;b\";x"_s, {u"a;b"_s, u"x"_s}},
        QuotedCase{"quoted field before a line end", u"\"a\"\r\n\"b\""_s, {u"a"_s}},
        QuotedCase{"empty quoted fields", u"\"\";\"\""_s, {QString(), QString()}},
        QuotedCase{"blanks are kept", u" a ; \"b\""_s, {u" a "_s, u" \"b\""_s}},
        QuotedCase{"a quote inside an unquoted field", u"a\"b;c"_s, {u"a\"b"_s, u"c"_s}},
        QuotedCase{"a quote left open runs to the end", u"\"a;b"_s, {u"a;b"_s}},
        QuotedCase{"backslashes are plain", u"\"C:\\x\\\";y\\;z"_s, {u"C:\\x\\"_s, u"y\\"_s, u"z"_s}},
        QuotedCase{"empty line", u"\r\nx"_s, {}},
        QuotedCase{"empty text", QString(), {}}),
    [](const testing::TestParamInfo<QuotedCase>& info) {
        // gtest accepts only letters, digits and underscores in test names, so every other
        // character becomes '_'.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(LineParserQuoted, TakesATabAsDelimiter)
{
    CLineParser parser;
    // With a tab as delimiter, semicolons are plain text, and the trailing tab still adds one
    // empty field.
    ASSERT_TRUE(parser.ParseQuoted(u"\"a;b\"\tx;y\t"_s, u'\t'));
    EXPECT_EQ(QStringList(parser), (QStringList{u"a;b"_s, u"x;y"_s, QString()}));
}

} // namespace
