// ctest-label: frames
#include "framework/graphics/log_font.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

WinApi::LOGFONT MakeLogFont(int32_t height, int32_t weight, bool italic, const QString& face, uint8_t pitchAndFamily = 0)
{
    WinApi::LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic ? 1 : 0;
    font.lfPitchAndFamily = pitchAndFamily;
    WinApi::setFaceName(font, face);
    return font;
}

TEST(LogFontTest, LogFontToQFontAndBack)
{
    const QString longFace = u"Abcdefghijklmnopqrstuvwxyz01234"_s; // 31 characters, the most a record holds
    struct Case
    {
        WinApi::LOGFONT logFont;
        int pixelSize;
        int weight;
        bool italic;
        QString family;
        int32_t heightBack;
    };
    const Case cases[] = {
        {MakeLogFont(-13, 400, false, u"Tahoma"_s), 13, 400, false, u"Tahoma"_s, -13},
        // A positive (cell) height becomes the pixel size; it comes back negative.
        {MakeLogFont(16, 700, true, u"Arial"_s), 16, 700, true, u"Arial"_s, -16},
        // Weight 0 ("don't care") is normal.
        {MakeLogFont(-11, 0, false, longFace), 11, 400, false, longFace, -11},
        {MakeLogFont(-20, 300, true, u"Courier New"_s, 0x31), 20, 300, true, u"Courier New"_s, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family.toStdString());
        const QFont font = LogFontToQFont(c.logFont);
        EXPECT_EQ(font.pixelSize(), c.pixelSize);
        EXPECT_EQ(font.weight(), c.weight);
        EXPECT_EQ(font.italic(), c.italic);
        EXPECT_EQ(font.family(), c.family);

        const WinApi::LOGFONT back = QFontToLogFont(font);
        EXPECT_EQ(back.lfHeight, c.heightBack);
        EXPECT_EQ(back.lfWeight, c.weight);
        EXPECT_EQ(back.lfItalic, c.italic ? 1 : 0);
        EXPECT_EQ(WinApi::faceName(back), c.family);
        // Round trip of the round trip: stable.
        EXPECT_EQ(QFontToLogFont(LogFontToQFont(back)), back);
    }

    // A fixed-pitch modern font stays fixed pitch and modern.
    const WinApi::LOGFONT fixed = QFontToLogFont(LogFontToQFont(MakeLogFont(-12, 400, false, u"Courier"_s, 0x31)));
    EXPECT_EQ(fixed.lfPitchAndFamily, 0x31);

    // A face longer than the record holds is cut to 31 characters.
    QFont wide(u"Abcdefghijklmnopqrstuvwxyz0123456789"_s);
    wide.setPixelSize(10);
    EXPECT_EQ(WinApi::faceName(QFontToLogFont(wide)), u"Abcdefghijklmnopqrstuvwxyz01234"_s);

    // Underline and strike-out both ways.
    WinApi::LOGFONT decorated = MakeLogFont(-10, 400, false, u"Arial"_s);
    decorated.lfUnderline = 1;
    decorated.lfStrikeOut = 1;
    const QFont decoratedFont = LogFontToQFont(decorated);
    EXPECT_TRUE(decoratedFont.underline());
    EXPECT_TRUE(decoratedFont.strikeOut());
    EXPECT_EQ(QFontToLogFont(decoratedFont).lfUnderline, 1);
}

TEST(LogFontTest, ExtremeHeightsGiveAPositivePixelSize)
{
    for (int32_t height : {INT32_MIN, INT32_MIN + 1, INT32_MAX}) {
        WinApi::LOGFONT record;
        record.lfHeight = height;
        EXPECT_EQ(LogFontToQFont(record).pixelSize(), INT32_MAX) << height;
    }
}

TEST(LogFontTest, ColorRefIsBlueGreenRed)
{
    struct Case
    {
        WinApi::COLORREF ref;
        QColor color;
    };
    const Case cases[] = {
        {0x000000FF, QColor(255, 0, 0)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x008B1A55, QColor(85, 26, 139)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorRefToQColor(c.ref), c.color) << std::hex << c.ref;
        EXPECT_EQ(QColorToColorRef(c.color), c.ref) << std::hex << c.ref;
    }
    // The top byte is no part of the colour; alpha is dropped.
    EXPECT_EQ(ColorRefToQColor(0xFF0000FF), QColor(255, 0, 0));
    EXPECT_EQ(QColorToColorRef(QColor(1, 2, 3, 4)), 0x00030201u);
}

} // namespace
