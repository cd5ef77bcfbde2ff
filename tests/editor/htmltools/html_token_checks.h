#pragma once

// Checks the tokenizer tests and the fuzz target share: that tokens cover
// the input, and what of a text the pretty printer must keep.

#include "editor/htmltools/html_tokenizer.h"

#include <QString>

namespace HtmlTokenChecks {

// Empty when the tokens lie in order, each with the text of its span, from
// the first character to the last, and only the blanks before an equals sign
// belong to no token; otherwise what is wrong.
inline QString CoverageError(QStringView input)
{
    CHtmlTokenizer tokenizer(input);
    qsizetype at = 0;
    qsizetype count = 0;
    while (std::optional<HtmlToken> token = tokenizer.Next()) {
        if (++count > input.size() * 4 + 8)
            return QStringLiteral("the tokenizer does not advance");
        if (token->start < at || token->end < token->start)
            return QStringLiteral("token at %1 overlaps or runs backwards").arg(token->start);
        for (qsizetype i = at; i < token->start; ++i) {
            if (!CHtmlTokenizer::IsWhiteSpace(input[i]) || token->kind != HtmlTokenKind::Equals)
                return QStringLiteral("character %1 is in no token").arg(i);
        }
        if (token->text != input.sliced(token->start, token->end - token->start))
            return QStringLiteral("token at %1 has another text than its span").arg(token->start);
        at = token->end;
    }
    return at == input.size() ? QString() : QStringLiteral("the tokens end at %1 of %2").arg(at).arg(input.size());
}

// Everything of a text that is not markup the printer may rewrite: text,
// script and style contents, comments, declarations, ASP blocks and other
// markup, without white space, in order.
inline QString Content(QStringView html)
{
    QString result;
    CHtmlTokenizer tokenizer(html);
    while (std::optional<HtmlToken> token = tokenizer.Next()) {
        switch (token->kind) {
        case HtmlTokenKind::Text:
        case HtmlTokenKind::Script:
        case HtmlTokenKind::Style:
        case HtmlTokenKind::Comment:
        case HtmlTokenKind::Declaration:
        case HtmlTokenKind::AspBlock:
        case HtmlTokenKind::OtherMarkup:
            for (QChar c : token->text) {
                if (!CHtmlTokenizer::IsWhiteSpace(c))
                    result += c;
            }
            break;
        default:
            break;
        }
    }
    return result;
}

// True when every non-blank character of the input's Content() stands in
// the output in the same order (the output may add markup around it, such
// as " />" after a broken tag, but loses and reorders nothing).
inline bool KeepsContent(QStringView input, QStringView output)
{
    const QString wanted = Content(input);
    qsizetype next = 0;
    for (QChar c : output) {
        if (next < wanted.size() && c == wanted[next])
            ++next;
    }
    return next == wanted.size();
}

} // namespace HtmlTokenChecks
