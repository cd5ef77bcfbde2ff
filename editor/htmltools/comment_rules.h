#pragma once

// What a comment typed into a page may hold. The comment is written as
// "<!--" + text + "-->", so a text that would end it early is refused; any
// other text, "--" included, is kept as typed (pages hold separator comments
// such as "<!-- ---------- -->").

#include <QString>

// True when the text can stand between "<!--" and "-->" and be read back
// as the same text.
bool IsCommentTextAllowed(const QString& text);

// The markup of a comment holding the text (which must be allowed).
QString CommentMarkup(const QString& text);
