// ctest-label: prettyprint
#include "editor/htmltools/html_tokenizer.h"
#include "tests/editor/htmltools/html_samples.h"
#include "tests/editor/htmltools/html_token_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using K = HtmlTokenKind;

// A token's kind and text without its positions, so expected lists can be written as literals and
// compared with ==.
struct Piece
{
    K kind;
    QString text;
    bool operator==(const Piece& other) const { return kind == other.kind && text == other.text; }
};

// Lets gtest show a Piece in failure output by its kind's name and quoted text.
void PrintTo(const Piece& piece, std::ostream* out)
{
    *out << HtmlTokenKindName(piece.kind) << " \"" << piece.text.toStdString() << "\"";
}

// Collects every token from position on, starting in the given state word; the defaults tokenize
// the whole input from its start.
std::vector<HtmlToken> tokenize(QStringView input, qsizetype position = 0, uint32_t state = HtmlTokenState::Initial)
{
    std::vector<HtmlToken> tokens;
    CHtmlTokenizer tokenizer(input, position, state);
    while (std::optional<HtmlToken> token = tokenizer.Next()) {
        tokens.push_back(*token);
        // 4 × size + 8 tokens is the bound CoverageError uses too: a tokenizer that stops
        // advancing fails here instead of looping forever, and an empty input still allows 8.
        if (tokens.size() > size_t(input.size()) * 4 + 8) {
            ADD_FAILURE() << "the tokenizer does not advance";
            break;
        }
    }
    return tokens;
}

// Drops positions and state and copies each token's text into a QString.
std::vector<Piece> pieces(const QString& input)
{
    std::vector<Piece> result;
    for (const HtmlToken& token : tokenize(input))
        result.push_back({token.kind, token.text.toString()});
    return result;
}

// An empty error means the tokens cover the input in order; failures show the first 80 characters.
void expectCoverage(const QString& input)
{
    EXPECT_EQ(HtmlTokenChecks::CoverageError(input), QString()) << input.left(80).toStdString();
}

struct TokenCase
{
    // Used as the gtest parameter name, so it must be a valid and unique test name.
    const char* name;
    QString input;
    std::vector<Piece> expected;
};

class TokenizerCases : public ::testing::TestWithParam<TokenCase>
{
};

// Each case checks both the exact token list and the coverage rules of CoverageError.
TEST_P(TokenizerCases, GivesTheTokens)
{
    EXPECT_EQ(pieces(GetParam().input), GetParam().expected);
    expectCoverage(GetParam().input);
}

// Each case whose input begins with "<" still yields this empty Text token first.
const Piece kEmptyText{K::Text, QString()};
const Piece kOpen{K::Open, QStringLiteral("<")};
const Piece kClose{K::Close, QStringLiteral(">")};
// An empty token between "<" and "/" that marks an end tag.
const Piece kEndMark{K::EndTagMark, QString()};
const Piece kSlash{K::Slash, QStringLiteral("/")};

Piece tok(K kind, const char* text)
{
    return {kind, QString::fromUtf8(text)};
}

// Zero-width tokens stand at fixed places, such as an empty TagSpace after "=" with no blank and
// after a closing quote. A Comment or Declaration token holds what lies between "<" and ">" but
// not those two; a "<" followed by no name makes the rest OtherMarkup up to ">", and a script or
// style body is one token up to its end tag, whatever that tag's case.
INSTANTIATE_TEST_SUITE_P(
    Html, TokenizerCases,
    ::testing::Values(
        TokenCase{"UnquotedValue", QStringLiteral("<p class=x>"),
                  {kEmptyText, kOpen, tok(K::TagName, "p"), tok(K::TagSpace, " "), tok(K::AttributeName, "class"),
                   tok(K::Equals, "="), tok(K::TagSpace, ""), tok(K::AttributeValue, "x"), kClose}},
        TokenCase{"SpacedSingleQuotedValue", QStringLiteral("<a href = 'y'>"),
                  {kEmptyText, kOpen, tok(K::TagName, "a"), tok(K::TagSpace, " "), tok(K::AttributeName, "href"),
                   tok(K::Equals, "="), tok(K::TagSpace, " "), tok(K::SingleQuote, "'"), tok(K::AttributeValue, "y"),
                   tok(K::SingleQuote, "'"), tok(K::TagSpace, ""), kClose}},
        TokenCase{"DoubleQuotedValueHoldingTheOtherQuote", QStringLiteral("<a t=\"it's\">"),
                  {kEmptyText, kOpen, tok(K::TagName, "a"), tok(K::TagSpace, " "), tok(K::AttributeName, "t"),
                   tok(K::Equals, "="), tok(K::TagSpace, ""), tok(K::DoubleQuote, "\""), tok(K::AttributeValue, "it's"),
                   tok(K::DoubleQuote, "\""), tok(K::TagSpace, ""), kClose}},
        TokenCase{"EndTag", QStringLiteral("</b>"), {kEmptyText, kOpen, kEndMark, kSlash, tok(K::TagName, "b"), kClose}},
        TokenCase{"SelfClose", QStringLiteral("<br/>"), {kEmptyText, kOpen, tok(K::TagName, "br"), tok(K::SelfClose, "/>")}},
        TokenCase{"SpacedSelfClose", QStringLiteral("<br />"),
                  {kEmptyText, kOpen, tok(K::TagName, "br"), tok(K::TagSpace, " "), tok(K::SelfClose, "/>")}},
        TokenCase{"ScriptIsOneToken", QStringLiteral("<script>if (a<b) x();</SCRIPT>t"),
                  {kEmptyText, kOpen, tok(K::TagName, "script"), kClose, tok(K::Script, "if (a<b) x();"), kOpen, kEndMark,
                   kSlash, tok(K::TagName, "SCRIPT"), kClose, tok(K::Text, "t")}},
        TokenCase{"StyleIsOneToken", QStringLiteral("<style>p>b{}</style>"),
                  {kEmptyText, kOpen, tok(K::TagName, "style"), kClose, tok(K::Style, "p>b{}"), kOpen, kEndMark, kSlash,
                   tok(K::TagName, "style"), kClose}},
        TokenCase{"CommentWithInnerHyphens", QStringLiteral("<!-- a -- b -->x"),
                  {kEmptyText, kOpen, tok(K::Comment, "!-- a -- b --"), kClose, tok(K::Text, "x")}},
        TokenCase{"ThreeHyphensDoNotEndAComment", QStringLiteral("<!-- a --->b-->"),
                  {kEmptyText, kOpen, tok(K::Comment, "!-- a --->b--"), kClose}},
        TokenCase{"Declaration", QStringLiteral("<!DOCTYPE html>"),
                  {kEmptyText, kOpen, tok(K::Declaration, "!DOCTYPE html"), kClose}},
        TokenCase{"CData", QStringLiteral("<![CDATA[x]]>"),
                  {kEmptyText, kOpen, tok(K::OtherMarkup, "![CDATA[x]]"), kClose}},
        TokenCase{"LessThanInText", QStringLiteral("a < b"), {tok(K::Text, "a "), kOpen, tok(K::OtherMarkup, " b")}},
        TokenCase{"AspBlock", QStringLiteral("x<%= a > b %>y"),
                  {tok(K::Text, "x"), tok(K::AspBlock, "<%= a > b %>"), tok(K::Text, "y")}},
        TokenCase{"UnendedAspBlock", QStringLiteral("<% x"), {kEmptyText, tok(K::AspBlock, "<% x")}},
        TokenCase{"StrayScriptEndTagStartsScript", QStringLiteral("</script>x<b>y</script>"),
                  {kEmptyText, kOpen, kEndMark, kSlash, tok(K::TagName, "script"), kClose, tok(K::Script, "x<b>y"), kOpen,
                   kEndMark, kSlash, tok(K::TagName, "script"), kClose}},
        TokenCase{"EndSlashBeforeNoName", QStringLiteral("</ 5>"), {kEmptyText, kOpen, kEndMark, kSlash, tok(K::OtherMarkup, " 5"), kClose}},
        TokenCase{"DigitStartsAName", QStringLiteral("</5>"), {kEmptyText, kOpen, kEndMark, kSlash, tok(K::TagName, "5"), kClose}},
        TokenCase{"BogusAttributeKeepsItsStart", QStringLiteral("<p @x>"),
                  {kEmptyText, kOpen, tok(K::TagName, "p"), tok(K::OtherMarkup, " @x"), kClose}},
        TokenCase{"LessThanAtTheEnd", QStringLiteral("ab<"), {tok(K::Text, "ab"), kOpen}},
        TokenCase{"UnclosedComment", QStringLiteral("<!-- a"), {kEmptyText, kOpen, tok(K::Comment, "!-- a")}},
        TokenCase{"UnendedTagName", QStringLiteral("<abc"), {kEmptyText, kOpen, tok(K::OtherMarkup, "abc")}},
        TokenCase{"UnendedAttribute", QStringLiteral("<a b=c"),
                  {kEmptyText, kOpen, tok(K::TagName, "a"), tok(K::TagSpace, " "), tok(K::AttributeName, "b"),
                   tok(K::Equals, "="), tok(K::TagSpace, ""), tok(K::AttributeValue, "c")}},
        TokenCase{"EmptyInput", QString(), {}}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

// For every token, restarts the tokenizer at that token's end with its state word and expects
// exactly the tokens that followed, with the same kind, span and state; for a sample of 10 tokens,
// cutting after token 3 must give the 6 tokens all[4] to all[9]. So the state word carries all the
// tokenizer needs to resume.
TEST(HtmlTokenizer, ContinuesFromAnyTokenWithItsStateWord)
{
    for (const QString& sample : HtmlSamples::Fixtures()) {
        const std::vector<HtmlToken> all = tokenize(sample);
        ASSERT_FALSE(all.empty());
        for (size_t cut = 0; cut < all.size(); ++cut) {
            const std::vector<HtmlToken> rest = tokenize(sample, all[cut].end, all[cut].state);
            ASSERT_EQ(rest.size(), all.size() - cut - 1) << "cut after token " << cut;
            for (size_t i = 0; i < rest.size(); ++i) {
                const HtmlToken& expected = all[cut + 1 + i];
                EXPECT_EQ(rest[i].kind, expected.kind);
                EXPECT_EQ(rest[i].start, expected.start);
                EXPECT_EQ(rest[i].end, expected.end);
                EXPECT_EQ(rest[i].state, expected.state);
            }
        }
    }
}

// Coverage alone is checked here, since these inputs have no expected token list; BadInputs brings
// the 2000-deep nesting and the mebibyte line.
TEST(HtmlTokenizer, BadInputIsCoveredWithoutGaps)
{
    for (const QString& sample : HtmlSamples::BadInputs())
        expectCoverage(sample);
    for (const QString& sample : HtmlSamples::Fixtures())
        expectCoverage(sample);
}

} // namespace
