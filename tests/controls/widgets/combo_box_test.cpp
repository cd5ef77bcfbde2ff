// ctest-label: tabstrip
//
// The icon combo box over a bitmap strip and the font combo box over an
// enumerator that tests control.

#include "controls/widgets/font_combo_box.h"
#include "controls/widgets/icon_combo.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

namespace {

// Tests CIconCombo and CFontComboBox. CIconCombo is filled from a bitmap strip: resource 5100
// gives ten entries valued 1 to 10 with index 3 selected and magenta made transparent, while an
// unknown resource returns false and leaves the box empty. FakeFonts returns a fixed list and
// records the character set it is asked for. Through it the tests check that duplicate names are
// dropped while enumeration order is kept, which entries get a sample font, and that a copied box
// shares its entries. The last test runs against the machine's real fonts.
TEST(IconCombo, TenImagesGiveTenEntriesNumberedFromOne)
{
    CIconCombo combo;
    ASSERT_TRUE(combo.FillFromBitmap(5100, 3));
    ASSERT_EQ(combo.count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(combo.GetItemValue(i), i + 1);
    EXPECT_EQ(combo.currentIndex(), 3);
    // Magenta is transparent.
    const QImage image = combo.itemIcon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(8, 8)), 255);

    EXPECT_FALSE(combo.FillFromBitmap(5999, 0));
    EXPECT_EQ(combo.count(), 0);
}

// Only the name, type and symbol flag are filled in. Everything else keeps CFontEntry's defaults.
CFontEntry Entry(const QString& name, uint8_t type, bool symbol = false)
{
    CFontEntry entry;
    entry.fullName = name;
    entry.type = type;
    entry.symbol = symbol;
    return entry;
}

class FakeFonts : public CFontEnumerator
{
public:
    QList<CFontEntry> Enumerate(uint8_t charSet) const override
    {
        lastCharSet = charSet;
        // "Sans One" appears twice with types 1 and 2 to test de-duplication. Dingbats is a symbol
        // font, and the Ü name is one the font cannot show.
        return {Entry(QStringLiteral("Sans One"), 1), Entry(QStringLiteral("Serif Two"), 2),
                Entry(QStringLiteral("Sans One"), 2), Entry(QStringLiteral("Dingbats"), 1, true),
                Entry(QStringLiteral("Ünicode Face"), 0)};
    }
    bool CoversText(const CFontEntry&, const QString& text) const override
    {
        // The font can show any text except text containing U+00DC (Ü), so only the last entry
        // lacks a glyph for its name.
        return !text.contains(QChar(0xDC));
    }
    // This is mutable because Enumerate is const but records its argument.
    mutable int lastCharSet = -1;
};

TEST(FontComboBox, ListsEachNameOnceWithSamplesWhereTheFontCanShowThem)
{
    auto fonts = std::make_shared<FakeFonts>();
    CFontComboBox box(nullptr, fonts);
    box.EnumerateFonts(kDefaultCharSet);
    EXPECT_EQ(fonts->lastCharSet, 1);
    // Five entries give four items: the second "Sans One" is dropped, and the rest stay in
    // enumeration order.
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(0), QStringLiteral("Sans One"));
    EXPECT_EQ(box.GetEntry(0)->type, 1) << "the first of two equal names";
    EXPECT_EQ(box.itemText(1), QStringLiteral("Serif Two"));
    EXPECT_EQ(box.GetEntry(1)->type, 2);
    EXPECT_EQ(box.findText(QStringLiteral("Dingbats")), 2);

    // Samples: the name in its own 9-point font, except a symbol font and a
    // font that lacks a glyph of the name.
    EXPECT_EQ(box.ItemFont(1).family(), QStringLiteral("Serif Two"));
    EXPECT_EQ(box.ItemFont(1).pointSize(), 9);
    // Dingbats is a symbol font, so it draws in the box's own font.
    EXPECT_EQ(box.ItemFont(2), box.font());
    // The Ü face cannot show its own name, so it also falls back to the box font.
    EXPECT_EQ(box.ItemFont(3), box.font());
    box.drawSamples = false;
    EXPECT_EQ(box.ItemFont(1), box.font());

    CFontComboBox copy(nullptr, fonts);
    copy.CopyFontsFrom(box);
    ASSERT_EQ(copy.count(), 4);
    EXPECT_EQ(copy.GetEntry(1), box.GetEntry(1)) << "the entries are shared";
    EXPECT_EQ(box.TypeImages().size(), 3);
}

TEST(FontComboBox, TheScreensFontsHaveTypesAndNoVerticalVariants)
{
    CFontComboBox box;
    box.EnumerateFonts(kDefaultCharSet);
    ASSERT_GT(box.count(), 0) << "the test machine has fonts";
    for (int i = 0; i < box.count(); ++i) {
        // Vertical variants, whose names start with '@', are left out.
        EXPECT_FALSE(box.itemText(i).startsWith(QLatin1Char('@')));
        EXPECT_LE(box.GetEntry(i)->type, 2);
        EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(box.itemText(i)));
    }
}

} // namespace
