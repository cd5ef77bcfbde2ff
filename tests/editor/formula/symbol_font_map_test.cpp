// ctest-label: formulamodel
#include "editor/formula/symbol_font_map.h"

#include <gtest/gtest.h>

namespace {

// Checks from a table that MapSymbolText turns text written for the Symbol and MT Extra faces into
// the characters listed. The face name is matched regardless of case. Spaces, digits, signs and
// brackets pass through unchanged, and text on any other face comes back as it was. IsSymbolFace
// also ignores case but needs the whole face name, so a longer name that starts with Symbol is not
// a symbol face.
TEST(SymbolFontMap, SymbolAndExtraLettersBecomeTheirUnicodeCharacters)
{
    struct Case
    {
        const char* face;
        const char16_t* text;
        const char16_t* shown;
    };
    const Case cases[] = {
        {"Symbol", u"abgpw", u"\u03B1\u03B2\u03B3\u03C0\u03C9"},
        {"symbol", u"ADGLPSW", u"\u0391\u0394\u0393\u039B\u03A0\u03A3\u03A9"},
        {"Symbol", u"\u00D6\u00E5\u00D5\u00F2", u"\u221A\u2211\u220F\u222B"},
        {"Symbol", u"\u00AE\u00B3\u00A3\u00B9\u00BA\u00BB", u"\u2192\u2265\u2264\u2260\u2261\u2248"},
        {"Symbol", u"\u00C7\u00C8\u00CC\u00CE\u00CF", u"\u2229\u222A\u2282\u2208\u2209"},
        {"Symbol", u"\u00D1\u00B6\u00A5\u00D7\u00B4", u"\u2207\u2202\u221E\u22C5\u00D7"},
        {"Symbol", u"\u00E1\u00F1\"$'@", u"\u2329\u232A\u2200\u2203\u220B\u2245"},
        {"Symbol", u" = 1+(x)", u" = 1+(\u03BE)"},
        {"MT Extra", u"hDbc", u"\u210F\u019B\u2195\u21D5"},
        {"mt extra", u"x", u"x"},
        {"Times New Roman", u"a\u00D6", u"a\u00D6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapSymbolText(QString::fromLatin1(c.face), QString::fromUtf16(c.text)), QString::fromUtf16(c.shown))
            << c.face;
    EXPECT_TRUE(IsSymbolFace(QStringLiteral("SYMBOL")));
    EXPECT_TRUE(IsSymbolFace(QStringLiteral("MT Extra")));
    EXPECT_FALSE(IsSymbolFace(QStringLiteral("Symbola")));
}

} // namespace
