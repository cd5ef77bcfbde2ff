// ctest-label: platform
#include "platform/winapi/code_page.h"

#include "tests/platform/winapi/locale_environment.h"

#include <QList>

#include <gtest/gtest.h>

using namespace WinApi;
using namespace Qt::StringLiterals;

namespace {

// Checks the WinApi conversions between code-page bytes and QString, plus the helpers built on
// them. Three parameterised suites feed table rows through one test body each: exact round trips
// against chart bytes, malformed input decoding to U+FFFD, and unmappable text encoding to a
// default character, each also checking the ok flag. Plain tests cover unsupported code pages,
// ASCII through every listed code page, the ANSI code page picked from LANG or from a language ID,
// byte order marks, UTF-16LE sniffing, and charset names in both directions. Each locale case sits
// in its own block, so its ScopedLocaleEnvironment lives only for that block.
struct RoundTrip {
    uint32_t codePage;
    const char16_t* text;
    QByteArray bytes;
};

// QByteArray::fromHex skips characters that are not hex digits, so the tables can use spaces to
// group bytes: "61 e282ac" yields the four bytes 61 E2 82 AC.
QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// Empty fixture; it only binds RoundTrip as the parameter type for TEST_P.
class CodePageRoundTrip : public ::testing::TestWithParam<RoundTrip>
{
};

TEST_P(CodePageRoundTrip, DecodesAndEncodesExactly)
{
    const RoundTrip& c = GetParam();
    // Builds the QString from the row's UTF-16 literal, so the empty row compares an empty string
    // with an empty QByteArray.
    const QString text = QStringView(c.text).toString();
    // ok starts false before each call, so a conversion that never writes the flag fails
    // EXPECT_TRUE instead of passing by accident.
    bool ok = false;
    EXPECT_EQ(multiByteToWide(c.codePage, c.bytes, &ok), text);
    EXPECT_TRUE(ok);
    ok = false;
    // The bytes are compared as spaced hex text so that a failure message shows the mismatch byte
    // by byte.
    EXPECT_EQ(wideToMultiByte(c.codePage, text, &ok).toHex(' '), c.bytes.toHex(' '));
    EXPECT_TRUE(ok);
}

// Bytes written from the code-page charts.
INSTANTIATE_TEST_SUITE_P(
    Charts, CodePageRoundTrip,
    ::testing::Values(RoundTrip{1252, u"\u20AC", hex("80")},
                      RoundTrip{1252, u"Gr\u00FC\u00DFe \u201Equoted\u201C", hex("4772fcdf6520 84 71756f746564 93")},
                      // Czech letters: "Příliš žluťoučký kůň ĚŠČŘŽ"
                      RoundTrip{1250, u"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 \u011A\u0160\u010C\u0158\u017D",
                                hex("50f8ed6c699a 20 9e6c759d6f75e86bfd 20 6bf9f2 20 cc8ac8d88e")},
                      RoundTrip{1250, u"\u20AC\u0142", hex("80b3")},
                      RoundTrip{1251, u"\u041F\u0440\u0438\u0432\u0435\u0442", hex("cff0e8e2e5f2")},
                      RoundTrip{1253, u"\u03A9", hex("d9")},
                      // ZIP entry names of Windows' archivers: "Übung" and box drawing.
                      RoundTrip{437, u"\u00DCbung \u2554\u2550", hex("9a62756e67 20 c9cd")},
                      RoundTrip{874, u"\u0E44\u0E17\u0E22", hex("e4b7c2")},
                      RoundTrip{20866, u"\u041C\u0438\u0440", hex("edc9d2")},
                      RoundTrip{28591, u"\u00E9", hex("e9")},
                      RoundTrip{28592, u"\u0142", hex("b3")},
                      RoundTrip{28605, u"\u20AC", hex("a4")},
                      RoundTrip{932, u"\u65E5\u672C", hex("93fa967b")},
                      RoundTrip{936, u"\u4E2D\u6587", hex("d6d0cec4")},
                      RoundTrip{949, u"\uD55C\uAD6D", hex("c7d1b1b9")},
                      RoundTrip{950, u"\u4E2D\u6587", hex("a4a4a4e5")},
                      RoundTrip{65001, u"a\u20AC\U0001F600", hex("61 e282ac f09f9880")},
                      RoundTrip{1200, u"A\u00E9\U0001F600", hex("4100 e900 3dd8 00de")},
                      RoundTrip{1201, u"A\u00E9", hex("0041 00e9")},
                      // A mark is text to the conversion itself.
                      RoundTrip{65001, u"\uFEFFA", hex("efbbbf 41")},
                      RoundTrip{1200, u"\uFEFFA", hex("fffe 4100")},
                      // Unassigned bytes of a Windows code page are the C1 controls of the same value.
                      RoundTrip{1252, u"\u0081\u008D\u009D", hex("818d9d")},
                      RoundTrip{1252, u"", QByteArray()}));

// A malformed byte sequence for one code page, and the text it must decode to, with U+FFFD where
// bytes are rejected.
struct BadInput {
    uint32_t codePage;
    QByteArray bytes;
    const char16_t* expected;
};

class CodePageBadInput : public ::testing::TestWithParam<BadInput>
{
};

TEST_P(CodePageBadInput, ReplacesWithReplacementCharacterAndReportsFailure)
{
    const BadInput& c = GetParam();
    // ok starts true here, so the test only passes if multiByteToWide clears it on bad input.
    bool ok = true;
    EXPECT_EQ(multiByteToWide(c.codePage, c.bytes, &ok), QStringView(c.expected).toString());
    EXPECT_FALSE(ok);
}

// Decoding goes on after a bad sequence: for 932, "81ff41" gives one U+FFFD for the lead byte, one
// for the invalid trail, and still decodes 0x41 as A; for 1200, "410042" gives A from 41 00 and
// U+FFFD for the lone 42.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CodePageBadInput,
    ::testing::Values(BadInput{65001, hex("61c3"), u"a\uFFFD"},          // truncated sequence
                      BadInput{65001, hex("61ff62"), u"a\uFFFDb"},       // byte that never occurs
                      BadInput{932, hex("6181"), u"a\uFFFD"},            // lead byte at the end
                      BadInput{932, hex("81ff41"), u"\uFFFD\uFFFDA"},    // lead byte with a bad trail
                      BadInput{950, hex("a4"), u"\uFFFD"},
                      BadInput{1253, hex("41aa42"), u"A\uFFFDB"},        // unassigned in Greek
                      BadInput{1200, hex("410042"), u"A\uFFFD"}));      // odd byte count

// Text that the target code page cannot represent, and the bytes expected once each unmappable
// unit is replaced.
struct Unmappable {
    uint32_t codePage;
    const char16_t* text;
    QByteArray expected;
};

class CodePageUnmappable : public ::testing::TestWithParam<Unmappable>
{
};

TEST_P(CodePageUnmappable, WritesDefaultCharacterAndReportsFailure)
{
    const Unmappable& c = GetParam();
    // Starts true so the test only passes if wideToMultiByte clears ok.
    bool ok = true;
    EXPECT_EQ(wideToMultiByte(c.codePage, QStringView(c.text).toString(), &ok).toHex(' '), c.expected.toHex(' '));
    EXPECT_FALSE(ok);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, CodePageUnmappable,
    ::testing::Values(Unmappable{1252, u"a\u4E2Db", QByteArray("a?b")},
                      Unmappable{1252, u"\u010D", QByteArray("?")},
                      Unmappable{1251, u"x\U0001F600", QByteArray("x??")},
                      Unmappable{932, u"a\u0E44b", QByteArray("a?b")},
                      Unmappable{936, u"\U0001F600!", QByteArray("?" "?!")},
                      // An unpaired surrogate has no UTF-8 form.
                      Unmappable{65001, u"a\xD800" "b", hex("61 efbfbd 62")}));

TEST(CodePage, UnknownCodePageConvertsNothing)
{
    // Numbers that match no supported code page, including the all-ones 32-bit value; both
    // directions must return nothing and clear ok.
    for (const uint32_t codePage : {1u, 500u, 1259u, 28600u, 65000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(codePage);
        EXPECT_FALSE(isCodePageSupported(codePage));
        bool ok = true;
        EXPECT_TRUE(multiByteToWide(codePage, "abc", &ok).isEmpty());
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_TRUE(wideToMultiByte(codePage, u"abc"_s, &ok).isEmpty());
        EXPECT_FALSE(ok);
    }
}

TEST(CodePage, EveryListedCodePageConvertsAscii)
{
    QList<uint32_t> codePages{1200, 1201, 65001, 437, 874, 932, 936, 949, 950, 20866,
                              28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605};
    // Adds the Windows code pages 1250 through 1258 to the explicit list.
    for (uint32_t codePage = 1250; codePage <= 1258; ++codePage)
        codePages.append(codePage);
    const QString text = u"Hello, World 0123456789"_s;
    for (const uint32_t codePage : codePages) {
        SCOPED_TRACE(codePage);
        EXPECT_TRUE(isCodePageSupported(codePage));
        bool ok = false;
        const QByteArray bytes = wideToMultiByte(codePage, text, &ok);
        EXPECT_TRUE(ok);
        // UTF-16 pages turn each ASCII character into two bytes, so only the single-byte and
        // multibyte pages are required to match the Latin-1 bytes exactly.
        if (codePage != 1200 && codePage != 1201) {
            EXPECT_EQ(bytes, text.toLatin1());
        }
        EXPECT_EQ(multiByteToWide(codePage, bytes, &ok), text);
        EXPECT_TRUE(ok);
    }
}

// CodePage::Ansi resolves from LANG: Czech gives 1250 (č is E8), German gives 1252 (€ is 80, ä is
// E4), Russian gives 1251 (Я is DF). In both 1250 and 1252, byte 8A decodes to Š.
TEST(CodePage, AnsiCodePageFollowsTheInterfaceLanguage)
{
    {
        ScopedLocaleEnvironment env({{"LANG", "cs_CZ.UTF-8"}});
        EXPECT_EQ(wideToMultiByte(CodePage::Ansi, u"\u010D"_s), hex("e8"));
        EXPECT_EQ(multiByteToWide(CodePage::Ansi, hex("8a")), u"\u0160"_s);
    }
    {
        ScopedLocaleEnvironment env({{"LANG", "de_DE.UTF-8"}});
        EXPECT_EQ(wideToMultiByte(CodePage::Ansi, u"\u20AC\u00E4"_s), hex("80e4"));
        EXPECT_EQ(multiByteToWide(CodePage::Ansi, hex("8a")), u"\u0160"_s);
    }
    {
        ScopedLocaleEnvironment env({{"LANG", "ru_RU.UTF-8"}});
        EXPECT_EQ(wideToMultiByte(CodePage::Ansi, u"\u042F"_s), hex("df"));
    }
}

TEST(CodePage, AnsiCodePageOfLanguages)
{
    // Language IDs paired with their ANSI code page. A language ID keeps its primary language in
    // the low ten bits: 0x1C07 & 0x3FF is 0x07, German, so an unknown German sublanguage still
    // maps to 1252. 0x03FF matches no language and falls back to 1252.
    const std::pair<uint16_t, uint32_t> cases[] = {
        {1033, 1252}, {1031, 1252}, {3082, 1252}, {1036, 1252}, {1029, 1250}, {1045, 1250}, {1038, 1250},
        {1049, 1251}, {1032, 1253}, {1055, 1254}, {1037, 1255}, {1025, 1256}, {1062, 1257}, {1066, 1258},
        {1054, 874},  {1041, 932},  {2052, 936},  {1042, 949},  {1028, 950},
        {0x1C07, 1252}, // unknown German variant: by its primary language
        {0x0405, 1250}, {0x0005, 1250}, // Czech and its neutral form
        {0x03FF, 1252}, // unknown language
    };
    for (const auto& [langId, codePage] : cases) {
        SCOPED_TRACE(langId);
        EXPECT_EQ(ansiCodePageOf(langId), codePage);
    }
}

TEST(ByteOrderMark, DetectsAndWritesMarks)
{
    struct Case {
        QByteArray head;
        uint32_t codePage;
        int length;
    };
    // The partial mark "efbb" and the lone "ff" must not be taken as marks: they report code page
    // 0 and length 0, the same as plain or empty input.
    const Case cases[] = {
        {hex("efbbbf41"), CodePage::Utf8, 3}, {hex("fffe4100"), CodePage::Utf16LE, 2},
        {hex("feff0041"), CodePage::Utf16BE, 2}, {hex("efbb"), 0, 0},
        {hex("ff"), 0, 0},                       {QByteArray("abc"), 0, 0},
        {QByteArray(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.toHex().constData());
        const ByteOrderMark mark = detectByteOrderMark(c.head);
        EXPECT_EQ(mark.codePage, c.codePage);
        EXPECT_EQ(mark.length, c.length);
        // found() must agree with a nonzero length.
        EXPECT_EQ(mark.found(), c.length > 0);
    }
    EXPECT_EQ(byteOrderMark(CodePage::Utf8), hex("efbbbf"));
    EXPECT_EQ(byteOrderMark(CodePage::Utf16LE), hex("fffe"));
    EXPECT_EQ(byteOrderMark(CodePage::Utf16BE), hex("feff"));
    // Code pages that have no mark, such as 1252, give an empty mark.
    EXPECT_TRUE(byteOrderMark(1252).isEmpty());
}

TEST(ByteOrderMark, DecodeUsesTheMarkElseTheFallback)
{
    // A mark picks the code page and is dropped from the result, overriding the fallback: each of
    // the three marked inputs decodes to a single ä even though the fallback is 1252.
    EXPECT_EQ(decodeWithByteOrderMark(hex("efbbbf c3a4"), 1252), u"\u00E4"_s);
    EXPECT_EQ(decodeWithByteOrderMark(hex("fffe e400"), 1252), u"\u00E4"_s);
    EXPECT_EQ(decodeWithByteOrderMark(hex("feff 00e4"), 1252), u"\u00E4"_s);
    // With no mark the fallback decides: C3 A4 is two characters under 1252 and one ä under 65001.
    EXPECT_EQ(decodeWithByteOrderMark(hex("c3a4"), 1252), u"\u00C3\u00A4"_s);
    EXPECT_EQ(decodeWithByteOrderMark(hex("c3a4"), 65001), u"\u00E4"_s);
    bool ok = true;
    // A UTF-8 mark followed by a truncated sequence still decodes as UTF-8, giving U+FFFD and
    // clearing ok.
    EXPECT_EQ(decodeWithByteOrderMark(hex("efbbbf c3"), 1252, &ok), u"\uFFFD"_s);
    EXPECT_FALSE(ok);
}

TEST(TextTest, RecognisesLittleEndianUtf16)
{
    struct Case {
        QByteArray bytes;
        bool unicode;
    };
    // A leading FF FE is accepted even before an odd trailing byte. Without a mark, the text must
    // have an even size and its high bytes must look like little-endian ASCII; a 16-bit zero
    // appended to 8-bit text is not enough.
    const Case cases[] = {
        {hex("fffe"), true},                 // mark alone
        {hex("fffe 41"), true},              // the mark decides
        {hex("feff 0041"), false},           // big-endian
        {hex("efbbbf 41"), false},           // UTF-8
        {hex("4100 6200 6300"), true},       // "Abc" without mark
        {hex("4100 6200 6300 0000"), true},  // with a terminator
        {QByteArray("abcd"), false},         // 8-bit text
        {hex("61626364 0000"), false},       // 8-bit text with an appended 16-bit zero
        {hex("0041 0062"), false},           // big-endian without mark
        {hex("410062"), false},              // odd size
        {QByteArray("a"), false},
        {QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').constData());
        EXPECT_EQ(isTextUnicode(c.bytes), c.unicode);
    }
}

TEST(Charset, NamesMapToCodePages)
{
    // Lookup ignores case and surrounding spaces; unknown and empty names give 0.
    const std::pair<const char*, uint32_t> cases[] = {
        {"utf-8", 65001},       {"UTF-8", 65001},      {" utf-8 ", 65001},   {"unicode", 1200},
        {"windows-1252", 1252}, {"Windows-1250", 1250}, {"iso-8859-2", 28592}, {"ISO-8859-15", 28605},
        {"shift_jis", 932},     {"gb2312", 936},       {"big5", 950},        {"ks_c_5601-1987", 949},
        {"koi8-r", 20866},      {"x-unknown", 0},      {"", 0},
    };
    for (const auto& [name, codePage] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(codePageOfCharset(QString::fromLatin1(name)), codePage);
        // 0 means no match, so only matched code pages are checked as supported.
        if (codePage != 0) {
            EXPECT_TRUE(isCodePageSupported(codePage));
        }
    }
}

TEST(Charset, CodePagesMapBackToTheNamePagesAreWrittenWith)
{
    // Where a code page has several names, the one pages are written with
    // comes back; each name also finds its code page in any case.
    const std::pair<const char*, uint32_t> cases[] = {
        {"utf-8", 65001},     {"unicode", 1200},     {"unicodeFFFE", 1201}, {"windows-1250", 1250},
        {"shift_jis", 932},   {"iso-8859-1", 28591}, {"iso-8859-2", 28592}, {"koi8-r", 20866},
    };
    for (const auto& [name, codePage] : cases) {
        SCOPED_TRACE(name);
        // The name is upper-cased before lookup to check that matching ignores case.
        EXPECT_EQ(codePageOfCharset(QString::fromLatin1(name).toUpper()), codePage);
        // The reverse mapping returns the lower-case name listed here, even where a code page has
        // other names.
        EXPECT_EQ(charsetOfCodePage(codePage), QLatin1String(name));
    }
    EXPECT_EQ(codePageOfCharset(u"x-unknown"), 0u);
    // A code page with no known name gives an empty QString.
    EXPECT_EQ(charsetOfCodePage(12345), QString());
}

} // namespace
