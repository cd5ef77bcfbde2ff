// ctest-label: webview
// The live page as an HtmlDocument, without the engine: a snapshot object as
// the page script makes it.
#include "platform/webview/live_document.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lookups by id and name follow what the evaluation writes into the page,
// as they do on an off-screen page.
TEST(LiveDocument, LookupsFollowChangesToThePage)
{
    const QJsonObject snapshot{
        {u"html"_s, u"<html><body><p id=a>1</p><div id=box></div><p name=answer>2</p></body></html>"_s},
        {u"count"_s, 0}};
    HtmlDocument page = LiveDocument::fromSnapshot(snapshot, QString(), QString());
    ASSERT_FALSE(page.isNull());
    ASSERT_TRUE(LiveDocument::isLive(page));
    EXPECT_EQ(page.elementById(u"a"_s).textContent(), u"1"_s);

    ASSERT_TRUE(page.elementById(u"box"_s).setInnerHtml(u"<input name=answer id=given>"_s));
    const HtmlElementList answers = page.elementsByName(u"answer"_s);
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers.first().tagName(), u"INPUT"_s) << "in document order";
    EXPECT_EQ(page.elementById(u"given"_s), answers.first());

    ASSERT_TRUE(page.elementById(u"a"_s).remove());
    EXPECT_TRUE(page.elementById(u"a"_s).isNull());
    ASSERT_TRUE(page.elementById(u"given"_s).setAttribute(u"id"_s, u"a"_s));
    EXPECT_EQ(page.findElement(u"a"_s).tagName(), u"INPUT"_s);
    EXPECT_TRUE(page.elementById(u"given"_s).isNull());
}

} // namespace
