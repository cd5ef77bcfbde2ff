#include "model/formatter/text_scan.h"

#include "model/formatter/formatter_messages.h"

#include <climits>
#include <utility>
#include <vector>

namespace TextScan {

bool IsBlank(QChar c)
{
    // Only the six C whitespace characters count; other Unicode spaces are text.
    switch (c.unicode()) {
    case u' ': case u'\t': case u'\n': case u'\v': case u'\f': case u'\r': return true;
    default: return false;
    }
}

bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'/' || c == u'_';
}

qsizetype SkipBlanks(QStringView text, qsizetype pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    return pos;
}

qsizetype SkipBlanksCountLines(QStringView text, qsizetype pos, int& lines)
{
    // Only LF counts as a line, so a CR LF pair adds one.
    while (pos < text.size() && IsBlank(text[pos])) {
        if (text[pos] == u'\n')
            ++lines;
        ++pos;
    }
    return pos;
}

qsizetype SkipNewlines(QStringView text, qsizetype pos, int& lines)
{
    // A CR or a blank stops the skip, so only a run of bare LFs is passed.
    while (pos < text.size() && text[pos] == u'\n') {
        ++lines;
        ++pos;
    }
    return pos;
}

qsizetype SkipBlanksBack(QStringView text, qsizetype pos, qsizetype start)
{
    while (pos > start && IsBlank(text[pos - 1]))
        --pos;
    return pos;
}

qsizetype ParseNumber(QStringView text, qsizetype pos, int& number)
{
    bool negative = false;
    qsizetype p = pos;
    if (p < text.size() && text[p] == u'-') {
        negative = true;
        ++p;
    }
    // The sign must be followed directly by an ASCII digit; otherwise -1 is returned and number is
    // left as it was.
    if (p >= text.size() || !text[p].isDigit() || text[p].unicode() > 127)
        return -1;
    long long value = 0;
    while (p < text.size() && text[p].unicode() >= u'0' && text[p].unicode() <= u'9') {
        // Once value passes INT_MAX it stops growing, so the long long cannot overflow and the
        // clamp below saturates: "-2147483648" lands exactly on INT_MIN and "99999999999" gives
        // INT_MAX.
        if (value <= INT_MAX)
            value = value * 10 + (text[p].unicode() - u'0');
        ++p;
    }
    if (negative)
        value = -value;
    number = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return p;
}

qsizetype StartsWithDigit(QStringView text, qsizetype pos)
{
    pos = SkipBlanks(text, pos);
    if (pos < text.size() && text[pos].unicode() >= u'0' && text[pos].unicode() <= u'9')
        return pos;
    return -1;
}

qsizetype SkipIdentifier(QStringView text, qsizetype pos)
{
    if (pos >= text.size() || !(text[pos].isLetter() || text[pos] == u'_'))
        return -1;
    ++pos;
    while (pos < text.size() && (text[pos].isLetterOrNumber() || text[pos] == u'_'))
        ++pos;
    return SkipBlanks(text, pos);
}

namespace {
QChar partnerOf(QChar open)
{
    switch (open.unicode()) {
    case u'(': return u')';
    case u'<': return u'>';
    case u'[': return u']';
    case u'{': return u'}';
    default: return QChar();
    }
}
} // namespace

qsizetype FindClosing(QStringView text, qsizetype pos, QChar closing, bool nested)
{
    // An explicit stack of expected closing characters: texts from outside
    // may nest brackets deeper than the call stack could.
    std::vector<QChar> expected{closing};
    for (qsizetype p = pos + 1; p < text.size(); ++p) {
        const QChar c = text[p];
        // A closing character other than the expected one is ignored: for "(a[b)c])" from 0 with
        // ")", the ")" at 4 is passed inside "[...]" and 7 is returned.
        if (c == expected.back()) {
            expected.pop_back();
            if (expected.empty())
                return p;
            continue;
        }
        const QChar partner = partnerOf(c);
        if (!partner.isNull()) {
            if (!nested)
                return p;
            expected.push_back(partner);
        }
    }
    return text.size();
}

qsizetype ExpectChar(QStringView text, qsizetype pos, QChar c)
{
    pos = SkipBlanks(text, pos);
    return (pos < text.size() && text[pos] == c) ? pos : -1;
}

qsizetype FindFirstOf(QStringView text, qsizetype pos, QStringView set, qsizetype limit)
{
    // limit counts examined characters: in "abc" from 0 with set "c", limit 2 gives -1 and limit 3
    // gives 2; limit 0 gives -1 unless pos is already at the end.
    for (qsizetype i = 0; i < limit; ++i, ++pos) {
        if (pos >= text.size())
            return text.size();
        if (set.contains(text[pos]))
            return pos;
    }
    return pos >= text.size() ? text.size() : -1;
}

qsizetype FindChar(QStringView text, qsizetype pos, QChar c, qsizetype limit)
{
    const QChar set[1] = {c};
    return FindFirstOf(text, pos, QStringView(set, 1), limit);
}

qsizetype SkipName(QStringView text, qsizetype pos)
{
    while (pos < text.size() && IsNameChar(text[pos]))
        ++pos;
    return pos;
}

QString ReindentLines(QStringView text, int base, int tabSize)
{
    QString out;
    out.reserve(text.size());
    qsizetype p = 0;
    while (p < text.size()) {
        int width = 0;
        // With base 4 and tabSize 8, a line starting with a tab and two blanks has width 10 and
        // gets 6 blanks.
        while (p < text.size() && (text[p] == u' ' || text[p] == u'\t')) {
            width += text[p] == u'\t' ? tabSize : 1;
            ++p;
        }
        if (width - base > 0)
            out += QString(width - base, u' ');
        // Lines split at LF only and keep their LF; a CR stays in the copied text.
        const qsizetype lf = text.indexOf(u'\n', p);
        const qsizetype stop = lf < 0 ? text.size() : lf + 1;
        out += text.mid(p, stop - p);
        p = stop;
    }
    return out;
}

QString MakeFileNameFromTopic(QStringView text)
{
    // Where each "<" is closed (-1: never), found in one pass from the first
    // "<" so that a text full of them costs no more than one scan.
    std::vector<qsizetype> closedAt;
    qsizetype firstAngle = -1;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Backslashes are dropped; letters and digits of any script and "_" are kept.
        if (c == u'\\')
            continue;
        if (c.isLetterOrNumber() || c == u'_') {
            out += c;
            continue;
        }
        if (c == u' ' || c == u'.' || c == u':') {
            out += u'_';
            continue;
        }
        if (c == u'<') {
            // At the first "<", one stack pass records where it and each bracket opened after it
            // close; either that "<" closes, which ends the name, or the pass runs to the end and
            // so covers every later "<".
            if (firstAngle < 0) {
                firstAngle = i;
                closedAt.assign(text.size() - i, -1);
                std::vector<std::pair<qsizetype, QChar>> open{{i, u'>'}};
                for (qsizetype p = i + 1; p < text.size() && !open.empty(); ++p) {
                    if (text[p] == open.back().second) {
                        closedAt[open.back().first - i] = p;
                        open.pop_back();
                    } else if (const QChar partner = partnerOf(text[p]); !partner.isNull()) {
                        open.emplace_back(p, partner);
                    }
                }
            }
            // A closed "<" ends the name, so "List<int>" gives "List"; an unclosed one is encoded,
            // so "a<b" gives "a_3cb".
            if (closedAt[i - firstAngle] >= 0)
                break;
        }
        out += u'_';
        // Any other character becomes "_" and its low byte in lowercase hex without padding, so
        // "-" gives "_2d".
        out += QString::number(c.unicode() & 0xFF, 16);
    }
    return out;
}

int SplitAngleList(QStringView text, qsizetype& pos, QStringList& items, int& lines)
{
    // Find the end first, so that nothing changes when there is none.
    qsizetype end = -1;
    int depth = 0;
    for (qsizetype p = pos; p < text.size(); ++p) {
        const QChar c = text[p];
        if (c == u'<') {
            ++depth;
        } else if (c == u'>') {
            if (depth == 0) {
                // At depth 0 a ">" after a backslash is escaped and does not end the list.
                if (p > pos && text[p - 1] == u'\\')
                    continue;
                end = p;
                break;
            }
            --depth;
        }
    }
    if (end < 0)
        return FmtMsg::AngleListUnclosed;

    // Lines are counted only from here, so an unclosed list leaves lines as it was too.
    QString item;
    bool started = false;
    auto finishItem = [&] {
        items.append(item);
        item.clear();
        started = false;
    };
    qsizetype p = pos;
    while (p < end) {
        const QChar c = text[p];
        if (!started) {
            // Blanks before an item are dropped and their line feeds counted; blanks after an item
            // stay in it.
            if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
                if (c == u'\n')
                    ++lines;
                ++p;
                continue;
            }
            started = true;
        }
        if (c == u':' && p + 1 < end && text[p + 1] == u':') {
            finishItem();
            p += 2;
            continue;
        }
        // The pairs "\:", "\<" and "\>" lose the backslash; any other backslash pair is kept
        // whole.
        if (c == u'\\' && p + 1 < text.size()) {
            const QChar next = text[p + 1];
            if (next == u':' || next == u'<' || next == u'>') {
                item += next;
            } else {
                item += c;
                item += next;
            }
            if (next == u'\n')
                ++lines;
            p += 2;
            continue;
        }
        if (c == u'\n')
            ++lines;
        item += c;
        ++p;
    }
    // So "a::b>" gives a and b, "a::>" gives a and an empty item, and ">" adds nothing when items
    // starts empty.
    if (started || !items.isEmpty())
        items.append(item);
    pos = end + 1;
    return 0;
}

} // namespace TextScan
