/*
 * Splits style-sheet text into tokens by scanning it once from left to right. Tokenize makes a
 * fresh scanner whose run loop calls next() until the text is used up. next() looks at the
 * character at m_pos, picks a token kind and moves m_pos past the token through the consume
 * helpers, which share that one position. Each call of next() moves it forward by at least one
 * character, so the loop ends, and each token's start and length follow on from the one before.
 * Lookahead past the end reads a null character instead of failing.
 */
#include "editor/css/css_tokenizer.h"

namespace {

// Only these five count as CSS whitespace; other Unicode spaces become Delim tokens.
bool IsCssSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsNameStart(QChar c)
{
    // Every UTF-16 unit from 0x80 up, surrogate halves included, may start a name, so non-ASCII
    // identifiers stay whole.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-';
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(QChar c)
{
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsNonPrintable(QChar c)
{
    const char16_t u = c.unicode();
    // Tab, line feed, form feed and carriage return fall outside these ranges, so only the other
    // control characters count as non-printable.
    return u <= 0x08 || u == 0x0B || (u >= 0x0E && u <= 0x1F) || u == 0x7F;
}

class TokenScanner
{
public:
    explicit TokenScanner(QStringView text) : m_text(text) {}

    std::vector<CssToken> run()
    {
        std::vector<CssToken> tokens;
        while (m_pos < m_text.size()) {
            const qsizetype start = m_pos;
            const CssToken::Kind kind = next();
            tokens.push_back(CssToken{kind, start, m_pos - start});
        }
        return tokens;
    }

private:
    // Returns a null QChar past the end, so the helpers can peek ahead without checking bounds
    // first, and no test below matches a null.
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text[i] : QChar(); }
    bool atEnd(qsizetype i) const { return i >= m_text.size(); }

    // A backslash not followed by a line break starts an escape.
    bool validEscape(qsizetype i) const
    {
        // A backslash that is the last character is not an escape either.
        return at(i) == u'\\' && !atEnd(i + 1) && at(i + 1) != u'\n' && at(i + 1) != u'\r' && at(i + 1) != u'\f';
    }

    bool startsIdent(qsizetype i) const
    {
        // A leading "-" starts an identifier only before a name start, a second "-" or an escape:
        // "-x", "--var" and "-\31" do, while "-5" and "- " do not.
        if (at(i) == u'-')
            return IsNameStart(at(i + 1)) || at(i + 1) == u'-' || validEscape(i + 1);
        return IsNameStart(at(i)) || validEscape(i);
    }

    // "+5", "-.5" and ".5" start numbers; "+.", "-a" and "." do not.
    bool startsNumber(qsizetype i) const
    {
        QChar c = at(i);
        if (c == u'+' || c == u'-') {
            ++i;
            c = at(i);
        }
        if (IsDigit(c))
            return true;
        return c == u'.' && IsDigit(at(i + 1));
    }

    // Takes up to six hex digits and one whitespace after them, with CRLF counted as one: in "\41
    // b" the token takes "\41 " and leaves "b". A non-hex escape takes the backslash and one
    // character. A backslash at the end takes only itself.
    void consumeEscape()
    {
        ++m_pos; // the backslash
        if (atEnd(m_pos))
            return;
        if (IsHexDigit(m_text[m_pos])) {
            int digits = 0;
            while (digits < 6 && !atEnd(m_pos) && IsHexDigit(m_text[m_pos])) {
                ++m_pos;
                ++digits;
            }
            if (!atEnd(m_pos) && IsCssSpace(m_text[m_pos])) {
                if (m_text[m_pos] == u'\r' && at(m_pos + 1) == u'\n')
                    ++m_pos;
                ++m_pos;
            }
            return;
        }
        ++m_pos;
    }

    void consumeName()
    {
        while (!atEnd(m_pos)) {
            if (IsNameChar(m_text[m_pos]))
                ++m_pos;
            else if (validEscape(m_pos))
                consumeEscape();
            else
                break;
        }
    }

    // Escaped line breaks stay inside the string, CRLF taking three characters. An unescaped break
    // ends it as BadString without taking the break, which then becomes a Whitespace token.
    CssToken::Kind consumeString(QChar quote)
    {
        ++m_pos;
        while (!atEnd(m_pos)) {
            const QChar c = m_text[m_pos];
            if (c == quote) {
                ++m_pos;
                return CssToken::String;
            }
            if (c == u'\n' || c == u'\r' || c == u'\f')
                return CssToken::BadString;
            if (c == u'\\') {
                // A backslash at the very end is taken alone, and the loop then ends, returning
                // String.
                if (atEnd(m_pos + 1)) {
                    ++m_pos;
                    continue;
                }
                if (at(m_pos + 1) == u'\r' && at(m_pos + 2) == u'\n')
                    m_pos += 3;
                else if (at(m_pos + 1) == u'\n' || at(m_pos + 1) == u'\r' || at(m_pos + 1) == u'\f')
                    m_pos += 2;
                else
                    consumeEscape();
                continue;
            }
            ++m_pos;
        }
        return CssToken::String;
    }

    // Runs to and through the next ")", skipping escapes, so "\)" does not end it. The bad part
    // becomes one BadUrl token.
    CssToken::Kind consumeBadUrlRemnants()
    {
        while (!atEnd(m_pos)) {
            if (m_text[m_pos] == u')') {
                ++m_pos;
                break;
            }
            if (validEscape(m_pos))
                consumeEscape();
            else
                ++m_pos;
        }
        return CssToken::BadUrl;
    }

    // "url( a.png )" is a Url. Whitespace is allowed only next to the parentheses, so in "url(a
    // b)" the "b" makes the whole run up to ")" a BadUrl.
    CssToken::Kind consumeUrl()
    {
        while (!atEnd(m_pos) && IsCssSpace(m_text[m_pos]))
            ++m_pos;
        while (!atEnd(m_pos)) {
            const QChar c = m_text[m_pos];
            if (c == u')') {
                ++m_pos;
                return CssToken::Url;
            }
            if (IsCssSpace(c)) {
                while (!atEnd(m_pos) && IsCssSpace(m_text[m_pos]))
                    ++m_pos;
                if (atEnd(m_pos))
                    return CssToken::Url;
                if (m_text[m_pos] == u')') {
                    ++m_pos;
                    return CssToken::Url;
                }
                return consumeBadUrlRemnants();
            }
            if (c == u'"' || c == u'\'' || c == u'(' || IsNonPrintable(c))
                return consumeBadUrlRemnants();
            if (c == u'\\') {
                if (!validEscape(m_pos))
                    return consumeBadUrlRemnants();
                consumeEscape();
                continue;
            }
            ++m_pos;
        }
        return CssToken::Url;
    }

    // A name followed by "(" is a Function whose token includes the "(".
    CssToken::Kind consumeIdentLike()
    {
        const qsizetype start = m_pos;
        consumeName();
        if (at(m_pos) != u'(')
            return CssToken::Ident;
        // Compares the raw text case-insensitively, so "URL(" counts but an escaped spelling of
        // url does not.
        const bool isUrl = m_text.mid(start, m_pos - start).compare(u"url", Qt::CaseInsensitive) == 0;
        ++m_pos;
        if (!isUrl)
            return CssToken::Function;
        // Looks ahead without moving m_pos. For url( "a.png") only "url(" is taken, and the space,
        // the string and ")" become tokens of their own.
        qsizetype look = m_pos;
        while (!atEnd(look) && IsCssSpace(m_text[look]))
            ++look;
        if (at(look) == u'"' || at(look) == u'\'')
            return CssToken::Function; // url("..."): a function with a string argument
        return consumeUrl();
    }

    // "1.5e3px" is one Dimension. In "2em" the "e" has no digit after it, so there is no exponent
    // and "em" becomes the unit. "1." stops before the dot, which becomes a Delim.
    CssToken::Kind consumeNumeric()
    {
        if (at(m_pos) == u'+' || at(m_pos) == u'-')
            ++m_pos;
        while (IsDigit(at(m_pos)))
            ++m_pos;
        if (at(m_pos) == u'.' && IsDigit(at(m_pos + 1))) {
            m_pos += 2;
            while (IsDigit(at(m_pos)))
                ++m_pos;
        }
        if ((at(m_pos) == u'e' || at(m_pos) == u'E')
            && (IsDigit(at(m_pos + 1)) || ((at(m_pos + 1) == u'+' || at(m_pos + 1) == u'-') && IsDigit(at(m_pos + 2))))) {
            m_pos += 2;
            while (IsDigit(at(m_pos)))
                ++m_pos;
        }
        if (startsIdent(m_pos)) {
            consumeName();
            return CssToken::Dimension;
        }
        if (at(m_pos) == u'%') {
            ++m_pos;
            return CssToken::Percentage;
        }
        return CssToken::Number;
    }

    // The order of tests matters. Numbers are tried before "-->" and identifiers, and "-->" is
    // tested before identifiers, since "--" would also start an identifier and swallow the "-->"
    // marker.
    CssToken::Kind next()
    {
        const QChar c = m_text[m_pos];
        if (IsCssSpace(c)) {
            while (!atEnd(m_pos) && IsCssSpace(m_text[m_pos]))
                ++m_pos;
            return CssToken::Whitespace;
        }
        // An unterminated comment runs to the end of the text.
        if (c == u'/' && at(m_pos + 1) == u'*') {
            const qsizetype close = m_text.indexOf(u"*/", m_pos + 2);
            m_pos = close < 0 ? m_text.size() : close + 2;
            return CssToken::Comment;
        }
        if (c == u'"' || c == u'\'')
            return consumeString(c);
        // A "#" with no name character or escape after it is a lone Delim.
        if (c == u'#') {
            if (IsNameChar(at(m_pos + 1)) || validEscape(m_pos + 1)) {
                ++m_pos;
                consumeName();
                return CssToken::Hash;
            }
            ++m_pos;
            return CssToken::Delim;
        }
        if (startsNumber(m_pos))
            return consumeNumeric();
        if (c == u'-' && at(m_pos + 1) == u'-' && at(m_pos + 2) == u'>') {
            m_pos += 3;
            return CssToken::Cdc;
        }
        if (c == u'<' && m_text.mid(m_pos).startsWith(u"<!--")) {
            m_pos += 4;
            return CssToken::Cdo;
        }
        // An "@" not followed by an identifier falls through to the switch below as a Delim.
        if (c == u'@' && startsIdent(m_pos + 1)) {
            ++m_pos;
            consumeName();
            return CssToken::AtKeyword;
        }
        if (startsIdent(m_pos))
            return consumeIdentLike();
        ++m_pos;
        switch (c.unicode()) {
        case u'(': return CssToken::OpenParen;
        case u')': return CssToken::CloseParen;
        case u'[': return CssToken::OpenBracket;
        case u']': return CssToken::CloseBracket;
        case u'{': return CssToken::OpenBrace;
        case u'}': return CssToken::CloseBrace;
        case u',': return CssToken::Comma;
        case u':': return CssToken::Colon;
        case u';': return CssToken::Semicolon;
        default: return CssToken::Delim;
        }
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace

std::vector<CssToken> CssTokenizer::Tokenize(QStringView text)
{
    return TokenScanner(text).run();
}
