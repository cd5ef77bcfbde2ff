// ctest-label: platform
#include "platform/winapi/command_line.h"

#include <gtest/gtest.h>

using namespace WinApi;
using namespace Qt::StringLiterals;

namespace {

// Checks how WinApi splits and builds Windows command lines. splitArguments must follow the C
// run-time rules for quotes and backslashes. splitCommandLine takes its first token as the
// program, in which a backslash never escapes. quoteArgument must add quotes and escapes only
// where they are needed. Finally, joinArguments is checked by splitting its output back into the
// same list.
struct SplitCase {
    const char16_t* line;
    QStringList arguments;
};

TEST(SplitArguments, FollowsTheRunTimeRules)
{
    // A backslash is only special before a quote: 2n backslashes and a quote give n backslashes
    // with the quote opening or closing, 2n+1 give n backslashes and a literal quote. For example,
    // a\\\"b has three backslashes, so it gives a\"b.
    const SplitCase cases[] = {
        {uR"("a b c" d e)", {u"a b c"_s, u"d"_s, u"e"_s}},
        {uR"("ab\"c" "\\" d)", {uR"(ab"c)"_s, uR"(\)"_s, u"d"_s}},
        {uR"(a\\\b d"e f"g h)", {uR"(a\\\b)"_s, u"de fg"_s, u"h"_s}},
        {uR"(a\\\"b c d)", {uR"(a\"b)"_s, u"c"_s, u"d"_s}},
        {uR"(a\\\\"b c" d e)", {uR"(a\\b c)"_s, u"d"_s, u"e"_s}},
        {uR"(a"b"" c d)", {uR"(ab" c d)"_s}},      // two quotes inside quotes: one literal quote
        {uR"("""")", {uR"(")"_s}},
        {uR"("")", {u""_s}},                        // an empty argument
        {uR"(a "" b)", {u"a"_s, u""_s, u"b"_s}},
        {u"  a \t  b  ", {u"a"_s, u"b"_s}},
        {uR"("unterminated x)", {u"unterminated x"_s}},
        {uR"(a\)", {uR"(a\)"_s}},
        {uR"(C:\Program Files\x)", {uR"(C:\Program)"_s, uR"(Files\x)"_s}},
        {uR"("C:\my dir\\" next)", {uR"(C:\my dir\)"_s, u"next"_s}},
        {u"", {}},
        {u"   ", {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(QStringView(c.line).toString().toStdString());
        EXPECT_EQ(splitArguments(QStringView(c.line).toString()), c.arguments);
    }
}

TEST(SplitCommandLine, TakesTheProgramWithoutEscapes)
{
    // The program token ends at the closing quote even after a backslash, so "C:\dir\"x y yields
    // C:\dir\x and then y.
    const SplitCase cases[] = {
        {uR"("C:\Program Files\Tessaly\Editor.exe" /lang 1031 "C:\My Courses\a.tvly")",
         {uR"(C:\Program Files\Tessaly\Editor.exe)"_s, u"/lang"_s, u"1031"_s, uR"(C:\My Courses\a.tvly)"_s}},
        {uR"(C:\bin\tool.exe "x")", {uR"(C:\bin\tool.exe)"_s, u"x"_s}},
        {uR"("C:\dir\"x y)", {uR"(C:\dir\x)"_s, u"y"_s}}, // a backslash does not escape in the program
        {uR"(  prog)", {u"prog"_s}},
        {uR"("")", {u""_s}},
        {u"", {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(QStringView(c.line).toString().toStdString());
        EXPECT_EQ(splitCommandLine(QStringView(c.line).toString()), c.arguments);
    }
}

TEST(QuoteArgument, QuotesOnlyWhatNeedsIt)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"abc", u"abc"},
        {uR"(C:\path\x)", uR"(C:\path\x)"},
        {u"", uR"("")"},
        {u"a b", uR"("a b")"},
        {u"a\tb", u"\"a\tb\""},
        {uR"(a"b)", uR"("a\"b")"},
        {uR"(C:\my dir\)", uR"("C:\my dir\\")"},
        {uR"(a\\"b)", uR"("a\\\\\"b")"},
    };
    for (const auto& [argument, quoted] : cases) {
        SCOPED_TRACE(QStringView(argument).toString().toStdString());
        EXPECT_EQ(quoteArgument(QStringView(argument).toString()), QStringView(quoted).toString());
    }
}

TEST(QuoteArgument, JoinedArgumentsSplitBackUnchanged)
{
    // Each list mixes quotes, runs of backslashes, trailing backslashes, whitespace and non-ASCII
    // text, the cases where the escape rules matter.
    const QList<QStringList> lists = {
        {u"plain"_s, u"two words"_s, u""_s},
        {uR"(")"_s, uR"("")"_s, uR"(a"b"c)"_s},
        {uR"(\)"_s, uR"(\\)"_s, uR"(\")"_s, uR"(a\\"b)"_s},
        {uR"(C:\my dir\)"_s, uR"(C:\dir\\)"_s, uR"(trail\ )"_s},
        {u"tab\there"_s, u"line\nend"_s, u"  lead and trail  "_s},
        {u"/lang"_s, u"1031"_s, u"\u010De\u0161tina \u65E5\u672C"_s},
    };
    for (const QStringList& arguments : lists) {
        const QString line = joinArguments(arguments);
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(splitArguments(line), arguments);
        const QString program = uR"(C:\Program Files\Tessaly\Quizmint.exe)"_s;
        // The program path holds spaces, so it goes through quoteArgument before being placed in
        // front of the joined arguments.
        EXPECT_EQ(splitCommandLine(quoteArgument(program) + u' ' + line), QStringList{program} + arguments);
    }
}

} // namespace
