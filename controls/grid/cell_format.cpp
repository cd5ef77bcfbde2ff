/*
 * Builds the shared cell formats and turns them into CSS. The constructor takes its colours from
 * the application palette and its font from the system when a GUI application is running;
 * otherwise it keeps the member defaults and falls back to a fixed face. Serialize reads and
 * writes the fields in one fixed order. GetCssStyle writes inline declarations, either all of them
 * or, given a base format, only the ones that differ from the base. It uses the helpers in the
 * unnamed namespace for colour, quoting and alignment text.
 */
#include "controls/grid/cell_format.h"

#include "framework/graphics/log_font.h"
#include "platform/archive/archive.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

bool CCellFormat::UseSystemFont = true;

CCellFormat::CCellFormat()
{
    // A palette only exists under a GUI application; without one, such as in a plain core
    // application, the member defaults of white back and black text stay.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QPalette palette = QGuiApplication::palette();
        BackColor = QColorToColorRef(palette.color(QPalette::Base));
        TextColor = QColorToColorRef(palette.color(QPalette::Text));
    }
    // The system font also needs a GUI application, so when one is missing the format gets the
    // fixed fallback even while UseSystemFont is on.
    if (UseSystemFont && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        Font = QFontToLogFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    } else {
        Font = WinApi::LOGFONT();
        // A negative LOGFONT height gives the character height. GetCssStyle writes its absolute
        // value, so this turns into "font-size:12px;".
        Font.lfHeight = -12;
        WinApi::setFaceName(Font, QStringLiteral("Arial"));
    }
}

// The order of the fields is the record layout, and reading must follow the same order. Name is
// not part of the record.
void CCellFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(TextFlags);
        ar.WriteDWord(BackColor);
        ar.WriteDWord(TextColor);
        ar.WriteLogFont(Font);
        ar.WriteInt32(UsageCount);
    } else {
        TextFlags = ar.ReadDWord();
        BackColor = ar.ReadDWord();
        TextColor = ar.ReadDWord();
        Font = ar.ReadLogFont();
        UsageCount = ar.ReadInt32();
    }
}

namespace {

// COLORREF keeps red in the low byte, so the bytes come out in reverse order: 0x0000FF gives
// "#FF0000", and 0x336699 gives "#996633".
QString cssColour(WinApi::COLORREF c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// A face name inside a single-quoted CSS string.
QString cssString(const QString& text)
{
    QString out;
    for (QChar ch : text) {
        // A quote or backslash gets a backslash in front, so the face cannot close the quoted
        // string; "O'Neil" becomes "O\'Neil".
        if (ch == u'\'' || ch == u'\\')
            out += u'\\';
        // Control characters become a CSS hex escape followed by a space that ends it; a tab turns
        // into "\9 ".
        if (ch.unicode() < 0x20) {
            out += QStringLiteral("\\%1 ").arg(ch.unicode(), 0, 16);
            continue;
        }
        out += ch;
    }
    return out;
}

// Right takes precedence over Center. Left is 0 and has no bit, so it gives an empty string, which
// callers read as no declaration.
QString textAlign(uint32_t flags)
{
    if (flags & CellText::Right)
        return QStringLiteral("right");
    if (flags & CellText::Center)
        return QStringLiteral("center");
    return {};
}

} // namespace

// Each property is written when there is no base or the base's value differs. With no base,
// properties that hold their CSS default (left alignment, not italic) are left out.
void CCellFormat::GetCssStyle(QString& out, const CCellFormat* base) const
{
    out.clear();
    if (!base || base->BackColor != BackColor)
        out += QStringLiteral("background-color:%1;").arg(cssColour(BackColor));
    if (!base || base->TextColor != TextColor)
        out += QStringLiteral("color:%1;").arg(cssColour(TextColor));
    // Under a base that differs, "no alignment" and "not italic" are said
    // out loud, or a class cascade would hand the base's on.
    const QString align = textAlign(TextFlags);
    if (!base) {
        if (!align.isEmpty())
            out += QStringLiteral("text-align:%1;").arg(align);
    } else if (align != textAlign(base->TextFlags)) {
        // Left alignment has no text of its own, so under a base aligned right or centre it is
        // written as "left" explicitly.
        out += QStringLiteral("text-align:%1;").arg(align.isEmpty() ? QStringLiteral("left") : align);
    }
    const QString face = WinApi::faceName(Font);
    // Faces are compared by name only, so two fonts that differ just in character set or pitch
    // produce no declaration.
    if (!base || WinApi::faceName(base->Font) != face)
        out += QStringLiteral("font-family:'%1';").arg(cssString(face));
    if (!base || base->Font.lfHeight != Font.lfHeight)
        out += QStringLiteral("font-size:%1px;").arg(std::abs(Font.lfHeight));
    // A weight of 0 means no weight was chosen. It is never written, even when the base has a
    // weight.
    if (Font.lfWeight != 0 && (!base || base->Font.lfWeight != Font.lfWeight))
        out += QStringLiteral("font-weight:%1;").arg(Font.lfWeight);
    // Italic is compared as a flag, so any non-zero lfItalic counts as italic whatever its value.
    if (!base) {
        if (Font.lfItalic)
            out += QStringLiteral("font-style:italic;");
    } else if (bool(Font.lfItalic) != bool(base->Font.lfItalic)) {
        out += Font.lfItalic ? QStringLiteral("font-style:italic;") : QStringLiteral("font-style:normal;");
    }
}
