// ctest-label: designview
#include "editor/design/design_glyphs.h"

#include <gtest/gtest.h>

namespace {

// The four checks map to separate bits: the first gives 1 (comment marks), the second 2 (script
// marks), the third 4 (line-break marks), and the fourth sets every bit from 8 up to 0xFFF8 (the
// tag marks), so checks two and three together give 2 + 4 = 6.
TEST(DesignGlyphsTest, DetailsChecksGiveTheFlagsAndTheSheetShowsTheirTags)
{
    EXPECT_EQ(GlyphFlagsFromChecks(false, false, false, false), 0u);
    EXPECT_EQ(GlyphFlagsFromChecks(true, false, false, false), 1u);
    EXPECT_EQ(GlyphFlagsFromChecks(false, true, true, false), 6u);
    EXPECT_EQ(GlyphFlagsFromChecks(false, false, false, true), 0xFFF8u);

    // With no flags set there is no style sheet at all, not a sheet with empty rules.
    EXPECT_TRUE(GlyphStyleSheet(0).isEmpty());
    // Comments and line breaks: marks on their placeholders, each by its box.
    const QString comments = GlyphStyleSheet(GlyphFlagsFromChecks(true, false, false, false));
    // Comment and line-break marks select placeholder elements by their data-tessaly-host value,
    // so each flag adds only its own rule and leaves the other placeholder out.
    EXPECT_TRUE(comments.contains(QStringLiteral("[data-tessaly-host=\"comment\"]::before { content: \"<!-->\"")));
    EXPECT_FALSE(comments.contains(QStringLiteral("\"br\"")));
    const QString breaks = GlyphStyleSheet(GlyphFlagsFromChecks(false, false, true, false));
    EXPECT_TRUE(breaks.contains(QStringLiteral("[data-tessaly-host=\"br\"]::before { content: \"<br>\"")));
    EXPECT_FALSE(breaks.contains(QStringLiteral("comment")));

    const QString all = GlyphStyleSheet(GlyphFlagsFromChecks(false, false, false, true));
    for (const char* tag : {"p", "table", "style", "h3", "h4", "span", "div", "form", "b", "strong", "ul"})
        EXPECT_TRUE(all.contains(QStringLiteral("%1::before { content: \"<%1>\"").arg(QLatin1String(tag)))) << tag;
    // The tag flag leaves script out; script marks come only from the second flag, shown by the
    // check below.
    EXPECT_FALSE(all.contains(QStringLiteral("script")));
    // A tag listed more than once in the sheet's tag set still yields one rule.
    EXPECT_EQ(all.count(QStringLiteral("h3::before")), 1) << "two entries of one tag, one mark";

    const QString scripts = GlyphStyleSheet(GlyphFlagsFromChecks(false, true, false, false));
    EXPECT_TRUE(scripts.contains(QStringLiteral("script::before")));
    EXPECT_FALSE(scripts.contains(QStringLiteral("p::before")));
}

} // namespace
