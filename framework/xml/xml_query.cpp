/*
 * Builds XPath string literals from arbitrary text and rewrites queries so their name tests
 * compare names as written. A hand-written tokenizer splits the expression into tokens with their
 * offsets, telling names, operators, functions and axes apart from the token before and the
 * character after, as XPath 1.0's lexical rules do. XmlQueryNamesAsWritten then replaces each
 * plain name test with a name() predicate and copies everything between tokens unchanged. The
 * expression is never parsed or evaluated, so only lexical errors make it fail.
 */
#include "framework/xml/xml_query.h"

#include <QStringList>

#include <vector>

// Example with both kinds: it's "x" gives concat('it',"'",'s "x"'), each apostrophe quoted on its
// own between apostrophe-quoted chunks. An empty value gives '' from the first branch.
QString XmlQuoteLiteral(const QString& value)
{
    const QChar apostrophe(u'\'');
    const QChar quote(u'"');
    if (!value.contains(apostrophe))
        return apostrophe + value + apostrophe;
    if (!value.contains(quote))
        return quote + value + quote;
    // Both kinds: chunks without an apostrophe in apostrophes, each
    // apostrophe in quotation marks.
    QStringList parts;
    QString chunk;
    for (QChar c : value) {
        if (c == apostrophe) {
            if (!chunk.isEmpty())
                parts << apostrophe + chunk + apostrophe;
            chunk.clear();
            parts << QStringLiteral("\"'\"");
        } else {
            chunk += c;
        }
    }
    if (!chunk.isEmpty())
        parts << apostrophe + chunk + apostrophe;
    if (parts.size() == 1)
        return parts.front();
    return QStringLiteral("concat(") + parts.join(u',') + u')';
}

namespace {

// Only Name tokens are rewritten; the other kinds exist so that names in other roles are
// recognised and left alone.
enum class Tok {
    Punct,    // ( ) [ ] . .. @ , ::
    Operator, // / // | + - = != < <= > >= and or mod div, * as multiplication
    Star,     // * as a name test
    Name,     // QName or NCName:* as a name test
    Function, // function name or node type (followed by "(")
    Axis,     // axis name (followed by "::")
    Literal,
    Number,
    Variable,
};

// begin and end are offsets into the query, end exclusive, and text is that same span, so a token
// can be spliced out by position.
struct Token
{
    Tok kind;
    qsizetype begin;
    qsizetype end;
    QString text;
};

// Colon is not a name character here; prefixes are joined to their local name by the tokenizer
// itself.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c.isMark()
        || c == QChar(0xB7);
}

// Only the four white-space characters XPath allows are skipped.
qsizetype skipSpace(const QString& s, qsizetype i)
{
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\r' || s[i] == u'\n'))
        ++i;
    return i;
}

// Gives i unchanged when no name starts there, which callers test to detect a missing name.
qsizetype scanNCName(const QString& s, qsizetype i)
{
    if (i >= s.size() || !isNameStart(s[i]))
        return i;
    ++i;
    while (i < s.size() && isNameChar(s[i]))
        ++i;
    return i;
}

// The token before may make "*" and a name an operator.
bool precedingAllowsName(const std::vector<Token>& tokens)
{
    // XPath's rule: after nothing, an operator, or one of @ :: ( [ , a star or name is a name
    // test; after anything else it is an operator. Example: in "a * b" the star follows the name a
    // and becomes multiplication, while in "@*" it is a name test.
    if (tokens.empty())
        return true;
    const Token& t = tokens.back();
    if (t.kind == Tok::Operator)
        return true;
    if (t.kind == Tok::Punct)
        return t.text == u"@" || t.text == u"::" || t.text == u"(" || t.text == u"[" || t.text == u",";
    return false;
}

// Gives nullopt for an unterminated literal, a single colon, a "!" without "=", a "$" with no
// name, and any character none of the branches accepts.
std::optional<std::vector<Token>> tokenize(const QString& s)
{
    std::vector<Token> tokens;
    qsizetype i = skipSpace(s, 0);
    while (i < s.size()) {
        const qsizetype begin = i;
        const QChar c = s[i];
        auto push = [&](Tok kind, qsizetype end) {
            tokens.push_back({kind, begin, end, s.mid(begin, end - begin)});
            i = end;
        };
        if (c == u'"' || c == u'\'') {
            const qsizetype close = s.indexOf(c, i + 1);
            if (close < 0)
                return std::nullopt;
            push(Tok::Literal, close + 1);
        } else if (c.isDigit() || (c == u'.' && i + 1 < s.size() && s[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < s.size() && (s[j].isDigit() || s[j] == u'.'))
                ++j;
            push(Tok::Number, j);
        } else if (c == u'.') {
            push(Tok::Punct, (i + 1 < s.size() && s[i + 1] == u'.') ? i + 2 : i + 1);
        } else if (c == u'(' || c == u')' || c == u'[' || c == u']' || c == u'@' || c == u',') {
            push(Tok::Punct, i + 1);
        } else if (c == u':') {
            if (i + 1 >= s.size() || s[i + 1] != u':')
                return std::nullopt;
            push(Tok::Punct, i + 2);
        } else if (c == u'/') {
            push(Tok::Operator, (i + 1 < s.size() && s[i + 1] == u'/') ? i + 2 : i + 1);
        } else if (c == u'|' || c == u'+' || c == u'-' || c == u'=') {
            push(Tok::Operator, i + 1);
        } else if (c == u'!' || c == u'<' || c == u'>') {
            const bool withEquals = i + 1 < s.size() && s[i + 1] == u'=';
            if (c == u'!' && !withEquals)
                return std::nullopt;
            push(Tok::Operator, withEquals ? i + 2 : i + 1);
        } else if (c == u'*') {
            push(precedingAllowsName(tokens) ? Tok::Star : Tok::Operator, i + 1);
        } else if (c == u'$') {
            const qsizetype end = scanNCName(s, i + 1);
            if (end == i + 1)
                return std::nullopt;
            qsizetype j = end;
            // A variable may carry a prefix, as in $p:x, and the whole QName becomes one token.
            if (j + 1 < s.size() && s[j] == u':' && isNameStart(s[j + 1]))
                j = scanNCName(s, j + 1);
            push(Tok::Variable, j);
        } else if (isNameStart(c)) {
            qsizetype end = scanNCName(s, i);
            if (!precedingAllowsName(tokens)) {
                // Only and, or, mod, div can stand here.
                push(Tok::Operator, end);
                i = skipSpace(s, i);
                continue;
            }
            // A prefix: "p:name" or "p:*" (but not the axis separator "::").
            if (end + 1 < s.size() && s[end] == u':' && s[end + 1] != u':') {
                // "p:*" keeps the star inside the name token, which the rewriter recognises by its
                // ":*" ending.
                if (s[end + 1] == u'*')
                    end += 2;
                else if (isNameStart(s[end + 1]))
                    end = scanNCName(s, end + 1);
                else
                    return std::nullopt;
            }
            const qsizetype next = skipSpace(s, end);
            Tok kind = Tok::Name;
            // The next non-space character decides the role: "text()" becomes a function and
            // "child::a" makes child an axis, so neither is rewritten, while a stays a name.
            if (next < s.size() && s[next] == u'(')
                kind = Tok::Function;
            else if (next + 1 < s.size() && s[next] == u':' && s[next + 1] == u':')
                kind = Tok::Axis;
            push(kind, end);
        } else {
            return std::nullopt;
        }
        i = skipSpace(s, i);
    }
    return tokens;
}

} // namespace

std::optional<QString> XmlQueryNamesAsWritten(const QString& query)
{
    const auto tokens = tokenize(query);
    if (!tokens)
        return std::nullopt;
    QString out;
    qsizetype copied = 0;
    for (std::size_t k = 0; k < tokens->size(); ++k) {
        const Token& t = (*tokens)[k];
        // Stars, functions, axes, literals and variables are copied exactly as written.
        if (t.kind != Tok::Name)
            continue;
        // Names on the namespace axis are prefixes, not node names.
        if (k >= 2 && (*tokens)[k - 1].text == u"::" && (*tokens)[k - 2].text == u"namespace")
            continue;
        QString replacement;
        // Example: "p:*" keeps "p:" and becomes *[starts-with(name(),'p:')], matching any name
        // written with that prefix.
        if (t.text.endsWith(u":*")) {
            const QString prefix = t.text.left(t.text.size() - 1);
            replacement = QStringLiteral("*[starts-with(name(),%1)]").arg(XmlQuoteLiteral(prefix));
        } else {
            // Example: "@id" becomes "@*[name()='id']", the star on the attribute axis selecting
            // attributes whose written name is id.
            replacement = QStringLiteral("*[name()=%1]").arg(XmlQuoteLiteral(t.text));
        }
        // copied marks the end of the last replaced token, so text between tokens, white space
        // included, is carried over verbatim.
        out += query.mid(copied, t.begin - copied);
        out += replacement;
        copied = t.end;
    }
    out += query.mid(copied);
    return out;
}
