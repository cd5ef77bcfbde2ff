// ctest-label: webview
// The live page as an HtmlDocument, without the engine: a snapshot object as
// the page script makes it.
#include "platform/webview/live_document.h"

#include <QJsonObject>

#include <functional>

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

// A journal the page refused is undone in the mirror: every kind of change
// comes back to the snapshot's markup, and a handle taken before still reads.
TEST(LiveDocument, RollbackGivesBackTheMirrorOfTheRefusedJournal)
{
    const QJsonObject snapshot{
        {u"html"_s,
         u"<html><head><title>t</title></head><body>"
         "<p id=\"a\" class=\"c\" data-tsy-n=\"1\">one <b data-tsy-n=\"2\">two</b></p>"
         "<form data-tsy-n=\"3\"><input id=\"i\" value=\"v\" data-tsy-n=\"4\">"
         "<input id=\"k\" type=\"checkbox\" data-tsy-n=\"5\">"
         "<select id=\"s\" data-tsy-n=\"6\"><option data-tsy-n=\"7\">x</option><option data-tsy-n=\"8\">y</option></select>"
         "<textarea id=\"t\" data-tsy-n=\"9\">text</textarea></form>"
         "<div id=\"gone\" data-tsy-n=\"10\"><span id=\"held\" data-tsy-n=\"11\">held</span></div></body></html>"_s},
        {u"count"_s, 11}};
    HtmlDocument page = LiveDocument::fromSnapshot(snapshot, QString(), QString());
    ASSERT_FALSE(page.isNull());
    const QString before = page.toHtml();
    const HtmlElement held = page.elementById(u"held"_s);

    // A first journal the page took, then one it refused with a change made after it.
    page.elementById(u"a"_s).setAttribute(u"title"_s, u"first"_s);
    ASSERT_TRUE(LiveDocument::takeJournal(page).has_value());
    const QString accepted = page.toHtml();

    const std::function<void(HtmlDocument&)> changes[] = {
        [](HtmlDocument& d) { d.elementById(u"a"_s).setAttribute(u"class"_s, u"d"_s); },
        [](HtmlDocument& d) { d.elementById(u"a"_s).removeAttribute(u"class"_s); },
        [](HtmlDocument& d) { d.elementById(u"a"_s).firstChild().setInnerText(u"changed "_s); },
        [](HtmlDocument& d) { d.elementById(u"a"_s).setInnerHtml(u"<i>new</i> text"_s); },
        [](HtmlDocument& d) { d.elementById(u"a"_s).insertAdjacentHtml(HtmlAdjacent::AfterEnd, u"<hr>"_s); },
        [](HtmlDocument& d) { d.elementById(u"gone"_s).remove(); },
        [](HtmlDocument& d) { d.body().appendChild(d.elementById(u"a"_s)); },
        [](HtmlDocument& d) { d.elementById(u"i"_s).setValue(u"w"_s); },
        [](HtmlDocument& d) { d.elementById(u"k"_s).setChecked(true); },
        [](HtmlDocument& d) { d.elementById(u"s"_s).setSelectedIndex(1); },
        [](HtmlDocument& d) { d.elementById(u"t"_s).setValue(u"other"_s); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i](page);
        ASSERT_NE(page.toHtml(), accepted) << "change " << i;
        ASSERT_TRUE(LiveDocument::takeJournal(page).has_value());
        changes[(i + 1) % std::size(changes)](page); // made after the journal
        ASSERT_TRUE(LiveDocument::rollback(page));
        EXPECT_EQ(page.toHtml().toStdString(), accepted.toStdString()) << "change " << i;
    }
    EXPECT_EQ(held.textContent(), u"held"_s);
    EXPECT_TRUE(held.isAttached());

    // After a rollback the next journal sends only what is new.
    page.elementById(u"a"_s).setAttribute(u"lang"_s, u"en"_s);
    const auto journal = LiveDocument::takeJournal(page);
    ASSERT_TRUE(journal.has_value());
    ASSERT_EQ(journal->size(), 1);
    EXPECT_EQ(journal->at(0).toObject().value(u"k"_s).toString(), u"lang"_s);

    EXPECT_NE(before, accepted);
    EXPECT_FALSE(LiveDocument::rollback(HtmlDocument::fromText(u"<p>x</p>"_s)));
}

} // namespace
