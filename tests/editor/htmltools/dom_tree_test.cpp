// ctest-label: pagetools
#include "editor/htmltools/dom_tree.h"

#include "platform/html/html_dom.h"
#include "tests/editor/htmltools/dom_tree_shape.h"

#include <gtest/gtest.h>

namespace {

// The div mixes a text node and a comment with its paragraphs, so the tests can show that only
// elements become tree items.
const char* const kPage = "<html><head><title>T</title></head><body>"
                          "<div id=\"d\">one<p>A</p><!-- c --><p>B <b>x</b></p></div><ul><li>i</li></ul>"
                          "</body></html>";

// Linear search of all items by element; null when the element has no item.
CTreeItemTag* itemOf(const DomTree& tree, const HtmlElement& element)
{
    for (CTreeItemTag* item : tree.Items())
        if (item->Element() == element)
            return item;
    return nullptr;
}

TEST(DomTree, ShowsElementsFromTheHtmlElementDownInOrder)
{
    const HtmlDocument page = HtmlDocument::fromText(QString::fromUtf8(kPage));
    DomTree tree;
    tree.Build(page);
    ASSERT_NE(tree.Root(), nullptr);
    EXPECT_EQ(tree.Root()->Element(), page.documentElement());
    // The text "one" and the comment get no items of their own.
    EXPECT_EQ(DomTreeShape(tree.Root()), QStringLiteral("HTML(HEAD(TITLE),BODY(DIV(P,P(B)),UL(LI)))"));

    QStringList order;
    for (const CTreeItemTag* item : tree.Items())
        order << item->TagName();
    // Items() runs depth first, each parent before its children.
    EXPECT_EQ(order.join(u' '), QStringLiteral("HTML HEAD TITLE BODY DIV P P B UL LI"));
}

TEST(DomTree, EmptyAndDeepPages)
{
    DomTree tree;
    // An empty document yields no root and no items, and any path then finds nothing.
    tree.Build(HtmlDocument());
    EXPECT_EQ(tree.Root(), nullptr);
    EXPECT_TRUE(tree.Items().isEmpty());
    EXPECT_EQ(tree.ItemAt({0, 1}), nullptr);

    // 2,000 nested divs (made through the tree: the page parser caps nesting
    // on its own): built without running out of stack, every level kept.
    HtmlDocument deep = HtmlDocument::create();
    HtmlElement parent = deep.body();
    for (int level = 0; level < 2000; ++level)
        parent = parent.appendChild(deep.createElement(QStringLiteral("div")));
    ASSERT_FALSE(parent.isNull());
    tree.Build(deep);
    const QList<CTreeItemTag*> items = tree.Items();
    // 3 + 2000 = 2003 items; the last div's path is body's index plus one step per div, 1 + 2000 =
    // 2001, because the path starts below the root.
    ASSERT_EQ(items.size(), 2003); // html, head, body and the divs
    EXPECT_EQ(items.last()->TagName(), QStringLiteral("DIV"));
    EXPECT_EQ(tree.IndexPath(items.last()).size(), 2001);
}

TEST(DomTree, SelectionShowsInnerHtmlThroughThePrettyPrinter)
{
    const HtmlDocument page =
        HtmlDocument::fromText(QStringLiteral("<html><body><div><p>First</p><p>Second</p></div></body></html>"));
    const QString text = DomTree::FormattedInnerHtml(page.elementsByTag(QStringLiteral("div")).value(0));
    // The printer indents text by two spaces and breaks lines with CRLF, with no break after the
    // last tag.
    EXPECT_EQ(text.toStdString(), QStringLiteral("<p>\r\n  First\r\n</p>\r\n<p>\r\n  Second\r\n</p>").toStdString());
}

TEST(DomTree, DeleteTakesElementAndSubtreeFromPageAndTree)
{
    HtmlDocument page = HtmlDocument::fromText(QString::fromUtf8(kPage));
    DomTree tree;
    tree.Build(page);
    CTreeItemTag* div = itemOf(tree, page.elementById(QStringLiteral("d")));
    ASSERT_NE(div, nullptr);

    // DeleteElement changes only the page and RemoveItem only the tree; both are needed to keep
    // them in step.
    ASSERT_TRUE(DomTree::DeleteElement(div->Element()));
    ASSERT_TRUE(tree.RemoveItem(div));
    EXPECT_EQ(page.body().innerHtml(), QStringLiteral("<ul><li>i</li></ul>"));
    EXPECT_EQ(DomTreeShape(tree.Root()), QStringLiteral("HTML(HEAD(TITLE),BODY(UL(LI)))"));
    EXPECT_FALSE(tree.RemoveItem(div)); // already out of the tree

    // The tree still agrees with a fresh build of the changed page.
    DomTree fresh;
    fresh.Build(page);
    // A fresh build of the changed page must match the edited tree, showing the removal left no
    // stale items.
    EXPECT_EQ(DomTreeShape(fresh.Root()), DomTreeShape(tree.Root()));
}

TEST(DomTree, UnwrapKeepsChildrenTextAndCommentsInPlace)
{
    HtmlDocument page = HtmlDocument::fromText(QString::fromUtf8(kPage));
    // The div's text, comment and paragraphs take its place in the body, in their original order.
    ASSERT_TRUE(DomTree::UnwrapElement(page.elementById(QStringLiteral("d"))));
    EXPECT_EQ(page.body().innerHtml(), QStringLiteral("one<p>A</p><!-- c --><p>B <b>x</b></p><ul><li>i</li></ul>"));

    DomTree tree;
    tree.Build(page);
    EXPECT_EQ(DomTreeShape(tree.Root()), QStringLiteral("HTML(HEAD(TITLE),BODY(P,P(B),UL(LI)))"));
}

TEST(DomTree, CommandsRefuseTheRootAndDetachedElements)
{
    HtmlDocument page = HtmlDocument::fromText(QString::fromUtf8(kPage));
    const QString before = page.toHtml();
    const HtmlElement detached = page.createElement(QStringLiteral("div"));
    // The root element, an element created but never inserted, and a null element are each refused
    // by both commands.
    for (const HtmlElement& element : {page.documentElement(), detached, HtmlElement()}) {
        EXPECT_FALSE(DomTree::DeleteElement(element));
        EXPECT_FALSE(DomTree::UnwrapElement(element));
    }
    EXPECT_EQ(page.toHtml(), before);
    // A refused command must not even mark the page as modified.
    EXPECT_FALSE(page.isModified());
}

TEST(DomTree, IndexPathFindsTheSameItemAfterARebuild)
{
    const HtmlDocument page = HtmlDocument::fromText(QString::fromUtf8(kPage));
    DomTree tree;
    tree.Build(page);
    const HtmlElement bold = page.elementsByTag(QStringLiteral("b")).value(0);
    const QList<int> path = tree.IndexPath(itemOf(tree, bold));
    // Indices count element children only: 1 is BODY under HTML, 0 is the DIV, 1 is the second P,
    // 0 is its B.
    EXPECT_EQ(path, (QList<int>{1, 0, 1, 0}));

    tree.Build(page);
    ASSERT_NE(tree.ItemAt(path), nullptr);
    EXPECT_EQ(tree.ItemAt(path)->Element(), bold);
    // A path past the tree stops at the deepest item on the way.
    EXPECT_EQ(tree.ItemAt({1, 1, 5})->TagName(), QStringLiteral("UL"));

    DomTree other;
    other.Build(page);
    // Items are matched by identity, not by element, so an item from another tree gives an empty
    // path.
    EXPECT_TRUE(tree.IndexPath(other.ItemAt(path)).isEmpty()); // another tree's item
}

} // namespace
