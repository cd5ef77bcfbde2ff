// ctest-label: designview
#include "editor/design/design_glyphs.h"

#include <gtest/gtest.h>

namespace {

TEST(DesignGlyphsTest, DetailsChecksGiveTheFlagsAndTheSheetShowsTheirTags)
{
    EXPECT_EQ(GlyphFlagsFromChecks(false, false, false, false), 0u);
    EXPECT_EQ(GlyphFlagsFromChecks(true, false, false, false), 1u);
    EXPECT_EQ(GlyphFlagsFromChecks(false, true, true, false), 6u);
    EXPECT_EQ(GlyphFlagsFromChecks(false, false, false, true), 0xFFF8u);

    EXPECT_TRUE(GlyphStyleSheet(0).isEmpty());
    EXPECT_TRUE(GlyphStyleSheet(GlyphFlagsFromChecks(true, false, false, false)).isEmpty())
        << "a comment carries no generated content";

    const QString all = GlyphStyleSheet(GlyphFlagsFromChecks(false, false, false, true));
    for (const char* tag : {"p", "table", "style", "h3", "h4", "span", "div", "form", "b", "strong", "ul"})
        EXPECT_TRUE(all.contains(QStringLiteral("%1::before { content: \"<%1>\"").arg(QLatin1String(tag)))) << tag;
    EXPECT_FALSE(all.contains(QStringLiteral("script")));
    EXPECT_EQ(all.count(QStringLiteral("h3::before")), 1) << "two entries of one tag, one mark";

    const QString scripts = GlyphStyleSheet(GlyphFlagsFromChecks(false, true, false, false));
    EXPECT_TRUE(scripts.contains(QStringLiteral("script::before")));
    EXPECT_FALSE(scripts.contains(QStringLiteral("p::before")));
}

} // namespace
