// ctest-label: pagetools
#include "editor/htmltools/comment_rules.h"

#include "platform/html/html_dom.h"

#include <gtest/gtest.h>

namespace {

// What the page parser reads back from the comment written for the text,
// followed by what it sees after it.
QString readBack(const QString& text)
{
    // The comment sits inside a paragraph and before a <b>, so a comment that ended early would
    // leak text into the paragraph or split into more than one comment node.
    const HtmlDocument page = HtmlDocument::fromText(
        QStringLiteral("<html><body><p>") + CommentMarkup(text) + QStringLiteral("<b>after</b></p></body></html>"));
    const HtmlElement paragraph = page.elementsByTag(QStringLiteral("p")).value(0);
    const HtmlElementList comments = paragraph.comments();
    // Yields "comment text|paragraph text", so a kept text reads back as "text|after".
    return (comments.size() == 1 ? comments.first().textContent() : QStringLiteral("<no single comment>")) + u'|' +
           paragraph.innerText();
}

TEST(CommentRules, KeptTextsReadBackUnchanged)
{
    // Dashes, an empty text and markup characters are all expected to pass and survive the round
    // trip unchanged.
    for (const char* text : {" hi ", "a--b", "----------", " ---------- ", "x-", "-", "--", "", "a <b> & c", "<!-"}) {
        SCOPED_TRACE(text);
        const QString comment = QString::fromUtf8(text);
        EXPECT_TRUE(IsCommentTextAllowed(comment));
        EXPECT_EQ(readBack(comment), comment + QStringLiteral("|after"));
    }
}

TEST(CommentRules, TextsThatWouldCloseTheCommentAreRefused)
{
    // Each holds a closing sequence, or begins with ">" or "->", which an HTML parser treats as
    // closing the comment at once.
    for (const char* text : {"a-->b", "a--!>b", "--!>", "-->", ">", "->x"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IsCommentTextAllowed(QString::fromUtf8(text)));
    }
}

} // namespace
