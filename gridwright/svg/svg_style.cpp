/*
 * Builds the style texts that the SVG writer puts into attributes and the style element: colours,
 * stroke declarations and font-family values.
 */
#include "gridwright/svg/svg_style.h"

#include <algorithm>

QString FormatSvgColor(WinApi::COLORREF color)
{
    // The COLORREF holds red in its low byte, then green and blue; for example, 0x00FF8000 gives
    // "#0080ff".
    return QString::asprintf("#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QString FormatSvgStroke(const WinApi::LOGPEN& pen, int32_t width)
{
    // Only the low four bits choose the dash style.
    const uint32_t style = pen.lopnStyle & 0x0F;
    if (style == 5) // the null pen
        return QStringLiteral("stroke:none;");
    const QString color = FormatSvgColor(pen.lopnColor);
    const int32_t w = width == 0 ? 1 : width;
    const char* dashes = nullptr;
    if (style == 1)
        dashes = "4,2,1,2";
    else if (style == 2)
        dashes = "2,1";
    else if (style > 5)
        dashes = "1,1";
    if (!dashes)
        return QStringLiteral("stroke:%1;stroke-width:%2px;").arg(color).arg(w);
    return QStringLiteral("stroke:%1;stroke-width:%2px;stroke-dasharray:%3;")
        .arg(color)
        .arg(w)
        .arg(QLatin1StringView(dashes));
}

QString FormatSvgFontFamily(const QString& face)
{
    auto plain = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' '
               || c == u'-' || c == u'_';
    };
    // A plain name is returned bare; anything else is quoted as a whole.
    if (std::all_of(face.begin(), face.end(), plain))
        return face;
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < face.size(); ++i) {
        const QChar c = face[i];
        if (plain(c)) {
            out += c;
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair is joined into one code point, so the escape names the character rather
        // than its halves. For example, é becomes "\e9 ".
        if (c.isHighSurrogate() && i + 1 < face.size() && face[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, face[++i]);
        // A CSS escape: the code in hexadecimal ended by a blank.
        out += QStringLiteral("\\%1 ").arg(uint32_t(code), 0, 16);
    }
    out += u'"';
    return out;
}
