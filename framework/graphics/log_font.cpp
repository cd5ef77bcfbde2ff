/*
 * Converts between Windows LOGFONT and COLORREF records and QFont and QColor field by field. The
 * family nibble maps onto style hints and the pitch bits onto fixed pitch.
 */
#include "framework/graphics/log_font.h"

#include <algorithm>
#include <cstdint>

namespace {

// LOGFONT pitch and family values.
constexpr uint8_t kFixedPitch = 1;
constexpr uint8_t kVariablePitch = 2;
constexpr uint8_t kRoman = 0x10;
constexpr uint8_t kSwiss = 0x20;
constexpr uint8_t kModern = 0x30;
constexpr uint8_t kScript = 0x40;
constexpr uint8_t kDecorative = 0x50;
constexpr uint8_t kDefaultCharset = 1;

} // namespace

QFont LogFontToQFont(const WinApi::LOGFONT& logFont)
{
    QFont font;
    const QString face = WinApi::faceName(logFont);
    if (!face.isEmpty())
        font.setFamily(face);
    if (logFont.lfHeight != 0) {
        // In 64 bits: the height of INT32_MIN has no negation in 32.
        const int64_t height = logFont.lfHeight;
        // Example: -12 and 12 both give pixel size 12; INT32_MIN gives 2147483648, clamped to
        // INT32_MAX.
        font.setPixelSize(int(std::clamp<int64_t>(height < 0 ? -height : height, 1, INT32_MAX)));
    }
    // Example: 0 or -5 give 400, and 1500 is clamped to 1000.
    const int weight = logFont.lfWeight <= 0 ? 400 : std::clamp(int(logFont.lfWeight), 1, 1000);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    // The family sits in the high nibble; any other value leaves the style hint at its default.
    switch (logFont.lfPitchAndFamily & 0xF0) {
    case kRoman: font.setStyleHint(QFont::Serif); break;
    case kSwiss: font.setStyleHint(QFont::SansSerif); break;
    case kModern: font.setStyleHint(QFont::TypeWriter); break;
    case kScript: font.setStyleHint(QFont::Cursive); break;
    case kDecorative: font.setStyleHint(QFont::Decorative); break;
    default: break;
    }
    // The pitch is in the low two bits; only fixed pitch changes the font, while variable and
    // default pitch leave it as is.
    if ((logFont.lfPitchAndFamily & 0x3) == kFixedPitch)
        font.setFixedPitch(true);
    return font;
}

WinApi::LOGFONT QFontToLogFont(const QFont& font)
{
    WinApi::LOGFONT logFont;
    // A pixel size wins over a point size. Example: 9 points give 12 pixels and -12, while 10
    // points give 13.83, truncated to 13 and -13. With neither size set, the record's default
    // height stays.
    if (font.pixelSize() > 0)
        logFont.lfHeight = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        // Points at the 96 DPI of the records' logical units.
        logFont.lfHeight = -int(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    logFont.lfWeight = int32_t(font.weight());
    logFont.lfItalic = font.italic() ? 1 : 0;
    logFont.lfUnderline = font.underline() ? 1 : 0;
    logFont.lfStrikeOut = font.strikeOut() ? 1 : 0;
    logFont.lfCharSet = kDefaultCharset;
    uint8_t family = 0;
    switch (font.styleHint()) {
    case QFont::Serif: family = kRoman; break;
    case QFont::SansSerif: family = kSwiss; break;
    case QFont::TypeWriter: family = kModern; break;
    case QFont::Cursive: family = kScript; break;
    case QFont::Decorative: family = kDecorative; break;
    default: break;
    }
    // A font that is not fixed pitch is marked variable pitch, never default.
    logFont.lfPitchAndFamily = uint8_t(family | (font.fixedPitch() ? kFixedPitch : kVariablePitch));
    WinApi::setFaceName(logFont, font.family());
    return logFont;
}

QColor ColorRefToQColor(WinApi::COLORREF color)
{
    // Example: 0x00FF8000 gives red 0, green 0x80 and blue 0xFF.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

WinApi::COLORREF QColorToColorRef(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return WinApi::COLORREF(rgb.red()) | (WinApi::COLORREF(rgb.green()) << 8) | (WinApi::COLORREF(rgb.blue()) << 16);
}
