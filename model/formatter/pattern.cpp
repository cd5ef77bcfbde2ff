/*
 * Parses the pattern syntax of format directives into a Pattern of at most Pattern::kMaxElements
 * elements. ParsePattern walks the text up to a space, tab, line end, ")", ";", "," or "=". It
 * stores literal runs itself and hands each "$" element to ParsePatternElement. Every syntax error
 * throws CAdException with a message number and, mostly, the rest of the text from the failing
 * position. Field numbers are 1-based in the text and stored 0-based.
 */
#include "model/formatter/pattern.h"

#include "model/formatter/ad_exception.h"
#include "model/formatter/formatter_messages.h"
#include "model/formatter/text_scan.h"

namespace {

constexpr qsizetype kMaxLiteral = 64;
constexpr qsizetype kMaxName = 63;

bool endsPattern(QChar c)
{
    switch (c.unicode()) {
    case u' ': case u'\t': case u'\r': case u'\n': case u')': case u';': case u',': case u'=': return true;
    default: return false;
    }
}

// A field number 1 to 6 at pos, no larger than highestField.
int readFieldNumber(QStringView text, qsizetype& pos, int highestField)
{
    // ParseNumber gives the position after the digits, or a negative value on failure, and pos
    // moves only on success. For example, "7" throws FieldNumberRange even when highestField is
    // higher, while "3" with highestField 2 throws PatternFieldTooHigh.
    int n = 0;
    const qsizetype next = TextScan::ParseNumber(text, pos, n);
    if (next < 0 || n < 1 || n > 6)
        throw CAdException(FmtMsg::FieldNumberRange, text.mid(pos).toString());
    if (n > highestField)
        throw CAdException(FmtMsg::PatternFieldTooHigh, text.mid(pos).toString());
    pos = next;
    return n;
}

} // namespace

void ParsePatternElement(QStringView text, qsizetype& pos, PatternElement& element, int highestField)
{
    // The slot is reset first, so nothing from an earlier element lingers in it.
    element = PatternElement();
    if (pos >= text.size())
        throw CAdException(FmtMsg::PatternBadElement, QString());
    const QChar c = text[pos];
    if (TextScan::IsAsciiDigit(c)) {
        element.kind = PatternElement::Field;
        element.index = readFieldNumber(text, pos, highestField) - 1;
        // A "[n]" right after the number makes a single-character element. For example, "$2[3]"
        // gives index 1 and offset 3. A missing "]" or a negative offset throws.
        if (pos < text.size() && text[pos] == u'[') {
            int offset = 0;
            const qsizetype next = TextScan::ParseNumber(text, pos + 1, offset);
            if (next < 0 || next >= text.size() || text[next] != u']' || offset < 0)
                throw CAdException(FmtMsg::PatternFieldTooHigh, text.mid(pos).toString());
            element.kind = PatternElement::FieldChar;
            element.offset = offset;
            pos = next + 1;
        }
        return;
    }
    if (c == u'<') {
        ++pos;
        element.kind = PatternElement::FieldToAngle;
        element.index = readFieldNumber(text, pos, highestField) - 1;
        return;
    }
    if (c == u'!') {
        if (pos + 1 >= text.size())
            throw CAdException(FmtMsg::PatternBadElement, text.mid(pos).toString());
        element.kind = PatternElement::Escape;
        // Whatever character follows "!" is kept as is.
        element.text = text[pos + 1];
        pos += 2;
        return;
    }
    // A name, a dot and a digit refer to a field of another tag, e.g. "ref.2" gives text "ref" and
    // index 1. Here the limit is always 6, not highestField.
    if (c.isLetter()) {
        const qsizetype end = TextScan::SkipName(text, pos);
        if (end - pos > kMaxName)
            throw CAdException(FmtMsg::PatternBadElement, text.mid(pos).toString());
        element.text = text.mid(pos, end - pos).toString();
        pos = end;
        if (pos >= text.size() || text[pos] != u'.')
            throw CAdException(FmtMsg::PatternDotMissing, element.text);
        ++pos;
        if (pos >= text.size() || !TextScan::IsAsciiDigit(text[pos]))
            throw CAdException(FmtMsg::PatternDigitMissing, element.text);
        element.kind = PatternElement::TopicField;
        element.index = readFieldNumber(text, pos, 6) - 1;
        return;
    }
    if (c == u'(') {
        const qsizetype close = TextScan::FindClosing(text, pos, u')', false);
        if (close >= text.size() || text[close] != u')')
            throw CAdException(FmtMsg::PatternConstParen, text.mid(pos).toString());
        element.kind = PatternElement::Constant;
        // The text between the parentheses is kept unexpanded.
        element.text = text.mid(pos + 1, close - pos - 1).toString();
        pos = close + 1;
        return;
    }
    throw CAdException(FmtMsg::PatternBadElement, text.mid(pos).toString());
}

void ParsePattern(QStringView text, qsizetype& pos, Pattern& pattern, int highestField)
{
    pattern.count = 0;
    while (pos < text.size() && !endsPattern(text[pos])) {
        // The limit is checked before an element is added, so a pattern may fill every slot, and
        // only one more element throws.
        if (pattern.count == Pattern::kMaxElements)
            throw CAdException(FmtMsg::PatternTooLong, text.mid(pos).toString());
        PatternElement& element = pattern.elements[pattern.count];
        if (text[pos] == u'$') {
            ++pos;
            ParsePatternElement(text, pos, element, highestField);
        } else {
            qsizetype end = pos;
            // A literal runs to the next "$" or ")", so spaces, commas and the like inside it
            // don't end the pattern. A run longer than 64 characters throws.
            while (end < text.size() && text[end] != u'$' && text[end] != u')')
                ++end;
            if (end - pos > kMaxLiteral)
                throw CAdException(FmtMsg::PatternBadElement, text.mid(pos).toString());
            element = PatternElement();
            element.kind = PatternElement::Literal;
            element.text = text.mid(pos, end - pos).toString();
            pos = end;
        }
        ++pattern.count;
    }
}
