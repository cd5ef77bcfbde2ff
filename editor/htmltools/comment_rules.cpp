#include "editor/htmltools/comment_rules.h"

bool IsCommentTextAllowed(const QString& text)
{
    // "-->" and "--!>" close a comment anywhere inside it. A text ending in
    // "-" or "--" meets the closing "-->" and would end as "--->" or "---->",
    // which a parser reads back as the same text, so those are fine; a text
    // starting with ">" or "->" would close the comment at once.
    return !text.contains(QStringLiteral("-->")) && !text.contains(QStringLiteral("--!>")) &&
           !text.startsWith(u'>') && !text.startsWith(QStringLiteral("->"));
}

QString CommentMarkup(const QString& text)
{
    return QStringLiteral("<!--") + text + QStringLiteral("-->");
}
