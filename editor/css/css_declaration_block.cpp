/*
 * Keeps a declaration list as entries of their original text. Each entry has a semicolon flag and,
 * when it parses as name: value, the positions of its name and value. cssText joins the entries
 * back, so an edit changes only the entries it touches. Reads take the last matching declaration
 * unless an earlier one is !important, looking through shorthands. setProperty edits a value in
 * place, splits a covering shorthand or appends a new entry laid out like the one before it.
 * removeProperty drops declarations and splits shorthands that cover the name.
 */
#include "editor/css/css_declaration_block.h"

#include "editor/css/css_shorthands.h"
#include "editor/css/css_tokenizer.h"

#include <QSet>

namespace {

QString PropertyKey(QStringView name)
{
    const QString trimmed = name.trimmed().toString();
    // Custom properties keep their case; others are lowercased, e.g. " Color " gives "color".
    return trimmed.startsWith(u"--") ? trimmed : trimmed.toLower();
}

bool IsOpening(CssToken::Kind kind)
{
    return kind == CssToken::Function || kind == CssToken::OpenParen || kind == CssToken::OpenBracket || kind == CssToken::OpenBrace;
}

bool IsClosing(CssToken::Kind kind)
{
    return kind == CssToken::CloseParen || kind == CssToken::CloseBracket || kind == CssToken::CloseBrace;
}

qsizetype LeadingSpace(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r' || text[i] == u'\f'))
        ++i;
    return i;
}

qsizetype TrailingSpaceStart(QStringView text)
{
    qsizetype i = text.size();
    while (i > 0 && (text[i - 1] == u' ' || text[i - 1] == u'\t' || text[i - 1] == u'\n' || text[i - 1] == u'\r' || text[i - 1] == u'\f'))
        --i;
    return i;
}

} // namespace

CssDeclarationBlock::CssDeclarationBlock(QStringView text, bool braced) : m_braced(braced)
{
    setCssText(text);
}

void CssDeclarationBlock::setCssText(QStringView text)
{
    m_entries.clear();
    const std::vector<CssToken> tokens = CssTokenizer::Tokenize(text);
    // Semicolons inside functions or brackets don't split, so "a: f(x;y); b: c" gives two entries.
    // A stray closer never drives depth below zero.
    int depth = 0;
    qsizetype segmentStart = 0;
    for (const CssToken& token : tokens) {
        if (IsOpening(token.kind))
            ++depth;
        else if (IsClosing(token.kind) && depth > 0)
            --depth;
        else if (token.kind == CssToken::Semicolon && depth == 0) {
            m_entries.push_back(ParseEntry(text.mid(segmentStart, token.start - segmentStart).toString(), true));
            segmentStart = token.end();
        }
    }
    // The text after the last semicolon is always one more entry, maybe empty: "a: b;" gives "a:
    // b" and "". The list is therefore never empty, which insertionPoint and padEmptyEnd rely on.
    m_entries.push_back(ParseEntry(text.mid(segmentStart).toString(), false));
}

CssDeclarationBlock::Entry CssDeclarationBlock::ParseEntry(QString text, bool semicolon)
{
    Entry entry;
    entry.text = std::move(text);
    entry.semicolon = semicolon;
    const std::vector<CssToken> tokens = CssTokenizer::Tokenize(entry.text);
    size_t i = 0;
    while (i < tokens.size() && tokens[i].isBlank())
        ++i;
    // Any entry that isn't name, colon and value keeps its text but stays unparsed, and lookups
    // skip it.
    if (i >= tokens.size() || tokens[i].kind != CssToken::Ident)
        return entry;
    const CssToken& name = tokens[i++];
    while (i < tokens.size() && tokens[i].isBlank())
        ++i;
    if (i >= tokens.size() || tokens[i].kind != CssToken::Colon)
        return entry;
    ++i;
    while (i < tokens.size() && tokens[i].isBlank())
        ++i;
    // The significant tokens of the value; a nested block makes it something else.
    std::vector<size_t> significant;
    for (size_t k = i; k < tokens.size(); ++k) {
        if (tokens[k].kind == CssToken::OpenBrace || tokens[k].kind == CssToken::CloseBrace || tokens[k].kind == CssToken::BadString
            || tokens[k].kind == CssToken::BadUrl)
            return entry;
        if (!tokens[k].isBlank())
            significant.push_back(k);
    }
    bool important = false;
    // E.g. "color: red ! important" is important with the value "red", since blanks between tokens
    // are skipped.
    if (significant.size() >= 2) {
        const CssToken& last = tokens[significant.back()];
        const CssToken& bang = tokens[significant[significant.size() - 2]];
        if (last.kind == CssToken::Ident && last.text(entry.text).compare(u"important", Qt::CaseInsensitive) == 0
            && bang.kind == CssToken::Delim && bang.text(entry.text) == u"!") {
            important = true;
            significant.resize(significant.size() - 2);
        }
    }
    // A declaration with no value, such as "color:" or "color: !important", stays unparsed.
    if (significant.empty())
        return entry;
    entry.parsed = true;
    entry.name = PropertyKey(name.text(entry.text));
    entry.nameStart = name.start;
    entry.nameEnd = name.end();
    // The value range runs from the first to the last significant token, without the blanks around
    // it or !important.
    entry.valueStart = tokens[significant.front()].start;
    entry.valueEnd = tokens[significant.back()].end();
    entry.important = important;
    return entry;
}

QString CssDeclarationBlock::cssText() const
{
    QString text;
    for (const Entry& entry : m_entries) {
        text += entry.text;
        if (entry.semicolon)
            text += u';';
    }
    return text;
}

std::optional<CssDeclarationBlock::Source> CssDeclarationBlock::effective(const QString& name) const
{
    std::optional<Source> best;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (!entry.parsed)
            continue;
        Source candidate{i, QString(), entry.important};
        if (entry.name == name) {
            candidate.value = entry.value().toString();
        } else if (CssShorthands::Covers(entry.name, name)) {
            if (const auto expansion = CssShorthands::Expand(entry.name, entry.value())) {
                for (const auto& [longhand, value] : *expansion)
                    if (longhand == name)
                        candidate.value = value;
            }
        } else {
            continue;
        }
        // A later source replaces the best unless the best is important and the later one isn't.
        // So "margin: 1px !important; margin-top: 2px" gives margin-top the shorthand's value, as
        // important.
        if (!best || candidate.important || !best->important)
            best = candidate;
    }
    return best;
}

QString CssDeclarationBlock::propertyValue(const QString& name) const
{
    const auto source = effective(PropertyKey(name));
    return source ? source->value : QString();
}

bool CssDeclarationBlock::isImportant(const QString& name) const
{
    const auto source = effective(PropertyKey(name));
    return source && source->important;
}

QStringList CssDeclarationBlock::declaredNames() const
{
    QStringList names;
    // First-seen order, each name once.
    for (const Entry& entry : m_entries)
        if (entry.parsed && !names.contains(entry.name))
            names << entry.name;
    return names;
}

// Where a new declaration goes: before the blank text that ends the block.
// The declaration or text before it is given its ";" first.
size_t CssDeclarationBlock::insertionPoint()
{
    // A block ending in blank text with no semicolon takes the new entry just before that text,
    // e.g. "a: b; " inserts before " ".
    Entry& last = m_entries.back();
    if (QStringView(last.text).trimmed().isEmpty() && !last.semicolon)
        return m_entries.size() - 1;
    // A comment, string, url or bracket still open at the end of the text
    // would swallow what follows: it is closed first.
    const std::vector<CssToken> tokens = CssTokenizer::Tokenize(last.text);
    // Closers still owed by the last text, innermost last.
    std::vector<QChar> open;
    const CssToken* lastToken = nullptr;
    for (const CssToken& token : tokens) {
        if (token.kind != CssToken::Whitespace)
            lastToken = &token;
        switch (token.kind) {
        case CssToken::Function:
        case CssToken::OpenParen: open.push_back(u')'); break;
        case CssToken::OpenBracket: open.push_back(u']'); break;
        case CssToken::OpenBrace: open.push_back(u'}'); break;
        case CssToken::CloseParen:
        case CssToken::CloseBracket:
        case CssToken::CloseBrace:
            // Only a matching closer pops, so a stray ")" leaves the stack as it is.
            if (!open.empty() && last.text[token.start] == open.back())
                open.pop_back();
            break;
        default: break;
        }
    }
    // An escaped blank at the end belongs to the last token, not to the blank after it.
    qsizetype tail = std::max(TrailingSpaceStart(last.text), lastToken ? lastToken->end() : qsizetype(0));
    QString close;
    if (lastToken) {
        const QStringView token = QStringView(last.text).mid(lastToken->start, lastToken->length);
        if (lastToken->kind == CssToken::BadString) {
            tail = last.text.size(); // the line break ends the string: it stays before the ";"
        } else if (lastToken->kind == CssToken::Delim && token == u"\\") {
            // A backslash is no escape only before a line break, which must stay.
            if (lastToken->end() < last.text.size())
                tail = last.text.size();
            else
                close = QStringLiteral("\n");
        } else if (lastToken->kind == CssToken::Comment && (token.size() < 4 || !token.endsWith(u"*/"))) {
            close = QStringLiteral("*/");
        } else if ((lastToken->kind == CssToken::Url || lastToken->kind == CssToken::BadUrl) && !token.endsWith(u')')) {
            close = QStringLiteral(")");
        } else if (lastToken->kind == CssToken::String) {
            bool closed = false;
            bool danglingEscape = false;
            for (qsizetype i = 1; i < token.size(); ++i) {
                if (token[i] == u'\\') {
                    danglingEscape = i + 1 == token.size();
                    ++i;
                } else if (token[i] == token.front()) {
                    closed = true;
                }
            }
            if (!closed)
                close = danglingEscape ? QString(u'\\') + token.front() : QString(token.front());
        }
    }
    // Open brackets are closed innermost first, after any string or comment closer, e.g. "a: f(x
    // [y" gets "])".
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        close += *it;
    if (!close.isEmpty()) {
        // Closers go right after the last token unless the tail already reaches the end of the
        // text.
        const qsizetype at = tail == last.text.size() ? tail : lastToken->end();
        last.text.insert(at, close);
        tail = std::max(tail, at + close.size());
    }
    // The blank tail moves to a new final entry after the added ";". E.g. "a: b  " becomes "a: b;"
    // plus "  ", and the new declaration is inserted between them.
    QString rest = last.text.mid(tail);
    last.text.truncate(tail);
    last.semicolon = true;
    m_entries.push_back(ParseEntry(std::move(rest), false));
    return m_entries.size() - 1;
}

CssDeclarationBlock::Entry CssDeclarationBlock::makeEntry(const QString& name, const QString& value, bool important, size_t before) const
{
    // Laid out like the declaration before it.
    QString prefix;
    QString colon = QStringLiteral(": ");
    // The nearest parsed entry before the insertion point lends its indentation and the text
    // between name and value.
    for (size_t i = before; i-- > 0;) {
        const Entry& entry = m_entries[i];
        if (!entry.parsed)
            continue;
        prefix = entry.text.left(LeadingSpace(entry.text));
        colon = entry.text.mid(entry.nameEnd, entry.valueStart - entry.nameEnd);
        // A separator with no colon, or one that holds a comment, falls back to ": ".
        if (!colon.contains(u':') || colon.contains(QStringLiteral("/*")))
            colon = QStringLiteral(": ");
        break;
    }
    if (prefix.isEmpty() && before > 0)
        prefix = QStringLiteral(" ");
    // The first declaration of a braced block is indented on a new line when the block's end text
    // has a line break; otherwise it gets one space.
    if (prefix.isEmpty() && before == 0 && m_braced) {
        const QString& tail = m_entries.back().text;
        prefix = tail.contains(u'\n') ? QStringLiteral("\n    ") : QStringLiteral(" ");
    }
    QString text = prefix + name + colon + value;
    if (important)
        text += QStringLiteral(" !important");
    // A made entry always ends with its own semicolon.
    return ParseEntry(text, true);
}

// "{}" given a declaration becomes "{ name: value; }".
void CssDeclarationBlock::padEmptyEnd(size_t added)
{
    // Only when the entry was inserted at index 0 and the block's end text is empty: that text
    // becomes " ", so the brace is spaced.
    if (added == 0 && m_braced && m_entries.back().text.isEmpty() && !m_entries.back().semicolon)
        m_entries.back().text = QStringLiteral(" ");
}

bool CssDeclarationBlock::splitShorthand(size_t index)
{
    // A copy, because the entry is erased below.
    const Entry entry = m_entries[index];
    const auto expansion = CssShorthands::Expand(entry.name, entry.value());
    if (!expansion)
        return false;
    const QString prefix = entry.text.left(LeadingSpace(entry.text));
    const QString nextPrefix = prefix.isEmpty() ? QStringLiteral(" ") : prefix;
    const QString colon = entry.text.mid(entry.nameEnd, entry.valueStart - entry.nameEnd);
    const QString remainder = entry.text.mid(entry.valueEnd); // "!important" and what follows, as written
    std::vector<Entry> longhands;
    for (size_t i = 0; i < expansion->size(); ++i) {
        const bool last = i + 1 == expansion->size();
        QString text = (i == 0 ? prefix : nextPrefix) + (*expansion)[i].first + colon + (*expansion)[i].second;
        // Only the last longhand keeps what followed the value and the original semicolon flag.
        // The others get " !important" when the shorthand had it.
        text += last ? remainder : (entry.important ? QStringLiteral(" !important") : QString());
        longhands.push_back(ParseEntry(text, last ? entry.semicolon : true));
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(index), longhands.begin(), longhands.end());
    return true;
}

bool CssDeclarationBlock::setProperty(const QString& rawName, const QString& rawValue)
{
    const QString name = PropertyKey(rawName);
    // An empty value after trimming means removal.
    const QString value = rawValue.trimmed();
    if (name.isEmpty())
        return false;
    if (value.isEmpty())
        return removeProperty(name);
    auto source = effective(name);
    // Setting the value already in effect changes nothing and reports false.
    if (source && source->value == value)
        return false;
    if (!CssShorthands::Longhands(name).isEmpty()) {
        // A shorthand set anew replaces its longhands.
        const bool inPlace = source && m_entries[source->entry].name == name;
        if (inPlace) {
            bool laterLonghand = false;
            for (size_t i = source->entry + 1; i < m_entries.size(); ++i)
                laterLonghand = laterLonghand || (m_entries[i].parsed && CssShorthands::Covers(name, m_entries[i].name));
            if (!laterLonghand) {
                Entry& entry = m_entries[source->entry];
                entry = ParseEntry(entry.text.left(entry.valueStart) + value + entry.text.mid(entry.valueEnd), entry.semicolon);
                return true;
            }
        }
        removeProperty(name);
        const size_t at = insertionPoint();
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), makeEntry(name, value, false, at));
        padEmptyEnd(at);
        return true;
    }
    // A longhand effective only through a shorthand splits that shorthand, so it can be edited in
    // place. If the shorthand won't expand, the longhand is appended.
    if (source && m_entries[source->entry].name != name && splitShorthand(source->entry))
        source = effective(name);
    if (source && m_entries[source->entry].name == name) {
        Entry& entry = m_entries[source->entry];
        entry = ParseEntry(entry.text.left(entry.valueStart) + value + entry.text.mid(entry.valueEnd), entry.semicolon);
        return true;
    }
    // Not declared, or behind a shorthand that stays: the longhand goes last,
    // as strong as the shorthand it must win over.
    const size_t at = insertionPoint();
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), makeEntry(name, value, source && source->important, at));
    padEmptyEnd(at);
    return true;
}

bool CssDeclarationBlock::removeProperty(const QString& rawName)
{
    const QString name = PropertyKey(rawName);
    const QStringList& longhands = CssShorthands::Longhands(name);
    bool changed = false;
    // Goes backwards, so erasing an entry leaves the indexes still to visit in place.
    for (size_t i = m_entries.size(); i-- > 0;) {
        if (!m_entries[i].parsed)
            continue;
        const QString entryName = m_entries[i].name;
        bool remove = entryName == name || longhands.contains(entryName);
        // When the removed name is a shorthand, an inner shorthand goes too when every one of its
        // longhands is also one of this shorthand's.
        if (!remove && !longhands.isEmpty()) {
            const QStringList& inner = CssShorthands::Longhands(entryName);
            remove = !inner.isEmpty();
            for (const QString& l : inner)
                remove = remove && longhands.contains(l);
        }
        // A shorthand that covers the name is split, so only that part is removed.
        if (!remove && CssShorthands::Covers(entryName, name) && splitShorthand(i)) {
            changed = true;
            i += static_cast<size_t>(CssShorthands::Longhands(entryName).size()); // look at the longhands just made
            continue;
        }
        if (remove) {
            // Keeping the last entry, even as empty text, keeps the list non-empty.
            const bool keepEnd = i + 1 == m_entries.size();
            if (keepEnd) {
                // The last text of the block carries its end: keep the blank after the declaration.
                Entry& last = m_entries[i];
                last = ParseEntry(last.text.mid(TrailingSpaceStart(last.text)), false);
            } else {
                m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            }
            changed = true;
        }
    }
    return changed;
}
