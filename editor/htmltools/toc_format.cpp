/*
 * Parses and fills the printf-like line format of a table of contents without calling printf.
 * Parse walks the text once. It gathers the literal text up to each conversion into a Piece with
 * its flags, width, precision and conversion letter, and checks each conversion against the fixed
 * argument order. The text after the last conversion becomes a final Piece with no conversion.
 * Fill walks the pieces in order, appending each literal and then the value for that conversion's
 * position. It escapes texts and formats integers itself.
 */
#include "editor/htmltools/toc_format.h"

#include "framework/html/page_cleanup.h"

namespace {

// Allows at most four conversions and refuses widths or precisions above 1000, which bounds the
// length of a filled line.
constexpr int kMaxTocConversions = 4;
constexpr int kMaxTocWidth = 1000;

// Integer, text, text, integer: the order in which the values are given.
bool tocConversionFits(int index, QChar conversion)
{
    const bool text = conversion == u's';
    // Positions 1 and 2 (counted from zero) take "s", and positions 0 and 3 take an integer
    // letter. So "%d %s %s %d" fits, while a format starting with "%s" does not.
    return (index == 1 || index == 2) ? text : !text;
}

// Reads a run of decimal digits at the position; -1 without any, and false
// when the number is larger than the limit.
bool tocReadNumber(const QString& format, qsizetype& position, int& value)
{
    // Starts at -1 so that a missing number can be told apart from "0"; "12" goes 1, then 12. The
    // check inside the loop stops as soon as the value passes 1000, so the int can never overflow.
    value = -1;
    while (position < format.size() && format[position] >= u'0' && format[position] <= u'9') {
        value = (value < 0 ? 0 : value * 10) + (format[position].unicode() - u'0');
        if (value > kMaxTocWidth)
            return false;
        ++position;
    }
    return true;
}

// Never truncates: a text already as wide as the width comes back unchanged. Otherwise the fill
// goes after the text when left is set and before it when not, so "7" at width 3 gives "  7".
QString tocPad(const QString& text, int width, bool left, QChar fill = u' ')
{
    if (width <= text.size())
        return text;
    const QString padding(width - text.size(), fill);
    return left ? text + padding : padding + text;
}

QString tocFormatInteger(int value, QChar conversion, const QString& flags, int width, int precision)
{
    const bool left = flags.contains(u'-');
    QString sign;
    QString digits;
    if (conversion == u'd' || conversion == u'i') {
        // Widened to 64 bits so that the lowest int can be negated.
        const qint64 wide = value;
        digits = QString::number(wide < 0 ? -wide : wide);
        if (wide < 0)
            sign = QStringLiteral("-");
        else if (flags.contains(u'+'))
            sign = QStringLiteral("+");
        else if (flags.contains(u' '))
            sign = QStringLiteral(" ");
    } else {
        // u, x and X print the value's 32-bit pattern, so -1 with "x" gives "ffffffff".
        const quint32 bits = quint32(value);
        const int base = conversion == u'u' ? 10 : 16;
        digits = QString::number(bits, base);
        if (conversion == u'X')
            digits = digits.toUpper();
        // The 0x prefix is added only to non-zero values. It counts toward the width when zero
        // padding is applied below.
        if (base == 16 && flags.contains(u'#') && bits != 0)
            sign = conversion == u'X' ? QStringLiteral("0X") : QStringLiteral("0x");
    }
    // A precision sets the least number of digits and overrides the 0 flag, and precision 0 prints
    // nothing for zero. For example, 5 with "%.3d" gives "005". With "%05d", -5 has its digits
    // padded to 4 as "0005", and then "-" is added to give "-0005".
    if (precision >= 0) {
        if (precision == 0 && digits == u"0")
            digits.clear();
        digits = tocPad(digits, precision, false, u'0');
    } else if (flags.contains(u'0') && !left && width > 0) {
        digits = tocPad(digits, width - int(sign.size()), false, u'0');
    }
    return tocPad(sign + digits, width, left);
}

} // namespace

std::optional<CTocFormat> CTocFormat::Parse(const QString& format, QString* reason)
{
    // Stores the reason only when the caller asked for it, and returns nullopt, which converts to
    // the empty optional result.
    auto refuse = [&](const QString& why) {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    CTocFormat result;
    Piece piece;
    int count = 0;
    qsizetype position = 0;
    while (position < format.size()) {
        const QChar c = format[position++];
        if (c != u'%') {
            piece.literal += c;
            continue;
        }
        // A doubled percent sign is literal text, not a conversion.
        if (position < format.size() && format[position] == u'%') {
            piece.literal += u'%';
            ++position;
            continue;
        }
        // The position of the percent sign, used in the messages.
        const qsizetype start = position - 1;
        while (position < format.size() && QStringLiteral("-+ #0").contains(format[position]))
            piece.flags += format[position++];
        if (!tocReadNumber(format, position, piece.width))
            return refuse(QStringLiteral("the width at %1 is larger than %2").arg(start).arg(kMaxTocWidth));
        // A dot with no digits means precision 0, as in "%.d".
        if (position < format.size() && format[position] == u'.') {
            ++position;
            if (!tocReadNumber(format, position, piece.precision))
                return refuse(QStringLiteral("the precision at %1 is larger than %2").arg(start).arg(kMaxTocWidth));
            if (piece.precision < 0)
                piece.precision = 0;
        }
        if (position >= format.size())
            return refuse(QStringLiteral("the conversion at %1 is incomplete").arg(start));
        const QChar conversion = format[position++];
        if (!QStringLiteral("diuxXs").contains(conversion))
            return refuse(QStringLiteral("the conversion \"%1\" at %2 is not allowed")
                              .arg(format.mid(start, position - start))
                              .arg(start));
        // count is this conversion's zero-based position in the argument order.
        if (count >= kMaxTocConversions)
            return refuse(QStringLiteral("more than %1 conversions").arg(kMaxTocConversions));
        if (!tocConversionFits(count, conversion))
            return refuse(QStringLiteral("conversion %1 (\"%2\") does not take %3")
                              .arg(count + 1)
                              .arg(format.mid(start, position - start))
                              .arg(count == 1 || count == 2 ? QStringLiteral("a text") : QStringLiteral("an integer")));
        piece.conversion = conversion;
        result.m_pieces.append(piece);
        // Resets the piece after storing it, so the next literal starts empty.
        piece = Piece();
        ++count;
    }
    // Always appends the trailing text, even when it is empty, so a valid format has one more
    // piece than it has conversions.
    result.m_pieces.append(piece);
    return result;
}

QString CTocFormat::Fill(const TocLineValues& values) const
{
    // Values by conversion position: 0 is the level, 1 the heading, 2 the parent id, 3 the page.
    // Texts are indexed by position minus one. Slots 1 and 2 of integers are never read, because
    // Parse lets only "s" stand at those positions.
    const QString texts[] = {values.heading, values.parentId};
    const int integers[] = {values.level, 0, 0, values.page};
    QString line;
    int index = 0;
    for (const Piece& piece : m_pieces) {
        line += piece.literal;
        // The trailing piece ends the line after its literal.
        if (piece.conversion.isNull())
            break;
        const bool left = piece.flags.contains(u'-');
        if (piece.conversion == u's') {
            // The precision counts the characters of the text, the width those
            // shown: the escaped text is padded.
            const QString& text = texts[index - 1];
            line += tocPad(EscapeMarkupText(piece.precision >= 0 ? text.left(piece.precision) : text), piece.width, left);
        } else {
            line += tocFormatInteger(integers[index], piece.conversion, piece.flags, piece.width, piece.precision);
        }
        ++index;
    }
    return line;
}

// The quote replacement runs after HtmlEscape, so the "&" it inserts is not escaped a second time.
QString EscapeMarkupText(const QString& text)
{
    return HtmlEscape(text).replace(u'"', QStringLiteral("&quot;"));
}
