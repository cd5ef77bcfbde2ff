/*
 * Splits a sheet's text into an ordered list of items, each either a style rule object or a run of
 * text kept as written: blank, HTML comment markers, whole at-rules and rule-like text that is not
 * sound. Joining the items' texts gives the sheet text, so an edit through a rule object changes
 * only that rule. setCssText discards every item, so pointers from rules() or insertRule no longer
 * point to valid rules after it, and removeRule destroys its rule. insertRule and removeRule add
 * and drop line-break text items next to a rule.
 */
#include "editor/css/css_style_sheet.h"

#include "editor/css/css_tokenizer.h"

namespace {

// Only the four kinds that Opens accepts are passed in here.
CssToken::Kind CloserOf(CssToken::Kind opener)
{
    switch (opener) {
    case CssToken::OpenBrace: return CssToken::CloseBrace;
    case CssToken::OpenBracket: return CssToken::CloseBracket;
    default: return CssToken::CloseParen; // "(" and functions
    }
}

bool Opens(CssToken::Kind kind)
{
    return kind == CssToken::Function || kind == CssToken::OpenParen || kind == CssToken::OpenBracket || kind == CssToken::OpenBrace;
}

// From an opening token, the index of the token that closes it; tokens.size()
// when the text ends first. Closers that do not match the innermost opener
// are ordinary tokens.
size_t MatchingClose(const std::vector<CssToken>& tokens, size_t open)
{
    // Each nested opener pushes its own closer, so in "f(a[b)c])" the ")" after b is skipped
    // because "]" is expected, and the last ")" ends the group.
    std::vector<CssToken::Kind> expected{CloserOf(tokens[open].kind)};
    for (size_t i = open + 1; i < tokens.size(); ++i) {
        if (Opens(tokens[i].kind))
            expected.push_back(CloserOf(tokens[i].kind));
        else if (tokens[i].kind == expected.back()) {
            expected.pop_back();
            if (expected.empty())
                return i;
        }
    }
    return tokens.size();
}

} // namespace

CssStyleSheet::CssStyleSheet(QStringView text)
{
    setCssText(text);
}

void CssStyleSheet::appendText(QStringView text)
{
    if (text.isEmpty())
        return;
    // Text pieces next to each other merge into one item, so after parsing no two text items are
    // adjacent.
    if (!m_items.empty() && !m_items.back().rule)
        m_items.back().text += text;
    else
        m_items.push_back(Item{text.toString(), nullptr});
}

void CssStyleSheet::setCssText(QStringView text)
{
    m_items.clear();
    const std::vector<CssToken> tokens = CssTokenizer::Tokenize(text);
    size_t i = 0;
    while (i < tokens.size()) {
        const CssToken& token = tokens[i];
        // Blank tokens and the HTML comment markers stay as text between rules.
        if (token.isBlank() || token.kind == CssToken::Cdo || token.kind == CssToken::Cdc) {
            appendText(token.text(text));
            ++i;
            continue;
        }
        if (token.kind == CssToken::AtKeyword) {
            // An at-rule runs to its ";" or to the end of its block.
            size_t k = i + 1;
            // Nested groups are skipped whole, so a ";" or "{" inside parentheses or brackets does
            // not end the at-rule's prelude.
            while (k < tokens.size() && tokens[k].kind != CssToken::Semicolon && tokens[k].kind != CssToken::OpenBrace) {
                if (Opens(tokens[k].kind))
                    k = MatchingClose(tokens, k);
                // Keeps k at tokens.size() for a group that never closes, which the checks below
                // read as the end of the text.
                if (k < tokens.size())
                    ++k;
            }
            if (k < tokens.size() && tokens[k].kind == CssToken::OpenBrace)
                k = MatchingClose(tokens, k);
            // With no ";" and no closing "}", the at-rule takes the rest of the text; i then
            // passes the end and the loop stops.
            const qsizetype end = k < tokens.size() ? tokens[k].end() : text.size();
            appendText(text.mid(token.start, end - token.start));
            i = k + 1;
            continue;
        }
        // A rule: its prelude up to "{", then its block.
        size_t k = i;
        bool sound = true;
        while (k < tokens.size() && tokens[k].kind != CssToken::OpenBrace) {
            const CssToken::Kind kind = tokens[k].kind;
            // Such a token before the "{" makes the text no rule, but it still runs to the end of
            // the block: "a; b { c }" is kept whole as text.
            if (kind == CssToken::CloseBrace || kind == CssToken::BadString || kind == CssToken::BadUrl || kind == CssToken::Semicolon)
                sound = false;
            if (Opens(kind))
                k = MatchingClose(tokens, k);
            if (k < tokens.size())
                ++k;
        }
        // Without any "{" there is no block, so the rest is kept as text and parsing ends.
        if (k >= tokens.size()) {
            appendText(text.mid(token.start));
            break;
        }
        // An unclosed block runs to the end of the text and the rule is built as open.
        const size_t close = MatchingClose(tokens, k);
        const bool closed = close < tokens.size();
        const qsizetype blockStart = tokens[k].end();
        const qsizetype blockEnd = closed ? tokens[close].start : text.size();
        const qsizetype end = closed ? tokens[close].end() : text.size();
        // For example "{ c }" at the start of a sheet has an empty prelude.
        if (QStringView(text).mid(token.start, tokens[k].start - token.start).trimmed().isEmpty())
            sound = false; // a block without a selector is no rule
        if (!sound) {
            appendText(text.mid(token.start, end - token.start));
        } else {
            m_items.push_back(Item{QString(), std::make_unique<CssStyleRule>(text.mid(token.start, tokens[k].start - token.start).toString(),
                                                                            text.mid(blockStart, blockEnd - blockStart), closed)});
        }
        // For an unclosed block close is tokens.size(), so the loop ends.
        i = close + 1;
    }
}

QString CssStyleSheet::cssText() const
{
    QString text;
    for (const Item& item : m_items)
        text += item.rule ? item.rule->cssText() : item.text;
    return text;
}

std::vector<CssStyleRule*> CssStyleSheet::rules() const
{
    std::vector<CssStyleRule*> rules;
    for (const Item& item : m_items)
        if (item.rule)
            rules.push_back(item.rule.get());
    return rules;
}

CssStyleRule* CssStyleSheet::insertRule(const QString& selector, const QString& declarations, const CssStyleRule* before)
{
    const QString body = declarations.trimmed();
    // Selector "p" with "color: red" gives prelude "p " and block " color: red "; empty
    // declarations give a block of one space.
    auto rule = std::make_unique<CssStyleRule>(selector.trimmed() + u' ', body.isEmpty() ? QStringLiteral(" ") : u' ' + body + u' ', true);
    CssStyleRule* added = rule.get();
    auto at = m_items.end();
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (before && it->rule.get() == before)
            at = it;
    if (at != m_items.end()) {
        // insert returns the line break's position, so the rule goes in front of it, giving rule,
        // "\n", then before.
        at = m_items.insert(at, Item{QStringLiteral("\n"), nullptr});
        m_items.insert(at, Item{QString(), std::move(rule)});
        return added;
    }
    // The whole text is built only to check its last character, so the new rule starts on its own
    // line.
    const QString text = cssText();
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        m_items.push_back(Item{QStringLiteral("\n"), nullptr});
    m_items.push_back(Item{QString(), std::move(rule)});
    m_items.push_back(Item{QStringLiteral("\n"), nullptr});
    return added;
}

bool CssStyleSheet::removeRule(const CssStyleRule* rule)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->rule.get() != rule)
            continue;
        it = m_items.erase(it);
        // The line break after the rule goes with it.
        if (it != m_items.end() && !it->rule) {
            qsizetype n = 0;
            while (n < it->text.size() && (it->text[n] == u' ' || it->text[n] == u'\t'))
                ++n;
            if (n < it->text.size() && it->text[n] == u'\r')
                ++n;
            if (n < it->text.size() && it->text[n] == u'\n')
                it->text.remove(0, n + 1);
            // A text item emptied this way is dropped.
            if (it->text.isEmpty())
                m_items.erase(it);
        }
        return true;
    }
    return false;
}
