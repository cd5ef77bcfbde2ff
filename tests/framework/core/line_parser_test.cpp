// ctest-label: framework
#include "framework/core/line_parser.h"

#include "fake_resource_lookup.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct ParseCase
{
    const char* name;
    QString text;
    QStringList fields;
};

class LineParserParse : public testing::TestWithParam<ParseCase>
{
};

// Parse returns true exactly when it yields at least one field; an empty text or one starting with
// a line end yields none, whereas blanks alone yield one empty field.
TEST_P(LineParserParse, SplitsTheFirstLineAtTheDelimiter)
{
    const ParseCase& c = GetParam();
    CLineParser parser;
    EXPECT_EQ(parser.Parse(c.text, u';'), !c.fields.isEmpty());
    EXPECT_EQ(QStringList(parser), c.fields);
}

// Unlike ParseQuoted, Parse drops blanks and tabs at the start of a field but keeps them at its
// end, and a backslash escapes only the delimiter; any other backslash, even a final one, stays.
// Reading stops at the first \r or \n.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineParserParse,
    testing::Values(
        ParseCase{"three", u"a;b;c"_s, {u"a"_s, u"b"_s, u"c"_s}},
        ParseCase{"leadingBlanksAndTabsSkipped", u"a;  \tb"_s, {u"a"_s, u"b"_s}},
        ParseCase{"trailingBlanksKept", u"a  ;b"_s, {u"a  "_s, u"b"_s}},
        ParseCase{"emptyBetween", u"a;;b"_s, {u"a"_s, QString(), u"b"_s}},
        ParseCase{"trailingDelimiter", u"a;b;"_s, {u"a"_s, u"b"_s, QString()}},
        ParseCase{"trailingDelimiterBeforeLineEnd", u"a;\r\nb"_s, {u"a"_s, QString()}},
        ParseCase{"escapedDelimiter", u"a\\;b"_s, {u"a;b"_s}},
        ParseCase{"otherBackslashStays", u"C:\\x;y"_s, {u"C:\\x"_s, u"y"_s}},
        ParseCase{"backslashAtEnd", u"a\\"_s, {u"a\\"_s}},
        ParseCase{"onlyFirstLine", u"a;b\nc;d"_s, {u"a"_s, u"b"_s}},
        ParseCase{"carriageReturnEndsToo", u"a\rb"_s, {u"a"_s}},
        ParseCase{"empty", QString(), {}},
        ParseCase{"startsWithLineEnd", u"\na;b"_s, {}},
        ParseCase{"onlyBlanks", u"   "_s, {QString()}},
        ParseCase{"onlyDelimiter", u";"_s, {QString(), QString()}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(LineParser, ParseReplacesEarlierFields)
{
    // The constructor with text and delimiter parses at once; the later Parse replaces those
    // fields rather than adding to them.
    CLineParser parser(u"x;y;z"_s, u';');
    parser.Parse(u"a"_s, u';');
    EXPECT_EQ(QStringList(parser), QStringList{u"a"_s});
}

TEST(LineParser, JoinEscapesTheDelimiterAndRoundTrips)
{
    CLineParser parser;
    parser << u"a;b"_s << u"C:\\x"_s << QString();
    // Join puts the delimiter between fields and escapes a delimiter inside a field with a
    // backslash, leaving other backslashes alone; an empty last field leaves the line ending in
    // the delimiter, and parsing the line gives the same fields back.
    const QString line = parser.Join(u';');
    EXPECT_EQ(line, u"a\\;b;C:\\x;"_s);
    EXPECT_EQ(QStringList(CLineParser(line, u';')), QStringList(parser));
    EXPECT_EQ(CLineParser().Join(u';'), QString());
}

TEST(LineParser, GetStringAndGetIntFallBackToTheDefault)
{
    // Fields after parsing: "42abc", "", "-7" with its leading blanks dropped, "x" and
    // "99999999999".
    const CLineParser parser(u"42abc;;  -7;x;99999999999"_s, u';');
    // GetInt reads the leading digits and ignores the rest, so "42abc" gives 42.
    EXPECT_EQ(parser.GetInt(0, -1), 42);
    EXPECT_EQ(parser.GetInt(1, -1), -1);   // empty field
    EXPECT_EQ(parser.GetInt(2, -1), -7);
    EXPECT_EQ(parser.GetInt(3, -1), 0);    // no digits: the conversion gives 0
    // The value does not fit in 32 bits and is clamped to INT32_MAX.
    EXPECT_EQ(parser.GetInt(4, -1), INT32_MAX);
    EXPECT_EQ(parser.GetInt(5, -1), -1);   // past the end
    EXPECT_EQ(parser.GetString(0, u"d"_s), u"42abc"_s);
    EXPECT_EQ(parser.GetString(1, u"d"_s), u"d"_s);
    EXPECT_EQ(parser.GetString(9, u"d"_s), u"d"_s);
    // A negative index throws std::invalid_argument, while an index past the end only gives the
    // default.
    EXPECT_THROW(parser.GetString(-1), std::invalid_argument);
    EXPECT_THROW(parser.GetInt(-1), std::invalid_argument);
}

TEST(LineParser, FindFieldWithAndWithoutCase)
{
    const CLineParser parser(u"x;abc;ABC"_s, u';');
    // With true the comparison ignores case and returns the first match, index 1; with false only
    // the exact "ABC" at index 2 matches, and "Abc" matches nothing.
    EXPECT_EQ(parser.FindField(u"ABC"_s, true), 1);
    EXPECT_EQ(parser.FindField(u"ABC"_s, false), 2);
    EXPECT_EQ(parser.FindField(u"Abc"_s, false), -1);
}

TEST(LineParser, FromResourceParsesTheString)
{
    // The fake lookup gives FromResource its strings by id; id 999 has no entry, so that parser
    // has no fields.
    FakeResourceLookup resources;
    resources.strings.insert(1234, u"one,two"_s);
    EXPECT_EQ(QStringList(CLineParser::FromResource(1234, u',')), (QStringList{u"one"_s, u"two"_s}));
    EXPECT_TRUE(CLineParser::FromResource(999, u',').isEmpty());
}

} // namespace
