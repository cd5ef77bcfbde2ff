// ctest-label: pagetools
#include "editor/dom_edit_session.h"
#include "tests/editor/dialogs/fake_design_scope.h"
#include "tests/editor/htmltools/dom_tree_shape.h"

#include <gtest/gtest.h>

namespace {

using FakeScope = FakeDesignScope;

// The page every test opens: a div with id d holding a text node and two paragraphs, then a
// horizontal rule, all inside the body; every expected shape and body string below starts from
// this markup.
const char* const kPage = "<html><head></head><body><div id=\"d\">t<p>A</p><p>B</p></div><hr></body></html>";

CTreeItemTag* divItem(const DomEditSession& session)
{
    // Path {1, 0} goes from the root to its second child (BODY) and then to that child's first
    // child, which is the div built from kPage.
    return session.Tree().ItemAt({1, 0});
}

TEST(DomEditSession, KeepsOneScopeOpenWhileOpen)
{
    FakeScope scope{QString::fromUtf8(kPage)};
    {
        DomEditSession session(scope);
        ASSERT_TRUE(session.Open());
        EXPECT_TRUE(scope.InScope());
        EXPECT_FALSE(session.Open()); // already open: no second scope
        EXPECT_EQ(session.Selected(), session.Tree().Root());
        EXPECT_EQ(session.Selected()->TagName(), QStringLiteral("HTML"));
        // Select returns the selected item's inner markup as text: the text node t stays inline,
        // while each paragraph gets CRLF breaks and two-space indentation of its content.
        EXPECT_EQ(session.Select(divItem(session)).toStdString(),
                  std::string("t<p>\r\n  A\r\n</p>\r\n<p>\r\n  B\r\n</p>"));
        EXPECT_EQ(session.Selected()->Element().id(), QStringLiteral("d"));
        // A null selection clears the selected item and gives an empty string.
        EXPECT_TRUE(session.Select(nullptr).isEmpty());
        EXPECT_EQ(session.Selected(), nullptr);
    } // closed by the destructor
    // The counts show exactly one begin and one end, although Open was called twice and the
    // session was then destroyed.
    EXPECT_EQ(scope.begins, 1);
    EXPECT_EQ(scope.ends, 1);

    // With the fake scope refusing to begin, Open fails, no tree is built, and a command reports
    // NoScope instead of acting.
    scope.canBegin = false;
    DomEditSession busy(scope);
    EXPECT_FALSE(busy.Open());
    EXPECT_EQ(busy.Tree().Root(), nullptr);
    EXPECT_EQ(busy.DeleteSelected(), UnitOutcome::NoScope);
}

TEST(DomEditSession, CommandsKeepPageMirrorAndTreeInStep)
{
    struct Case
    {
        bool removeOuterTag;
        bool refuse;
        const char* body;     // the mirror's body afterwards
        const char* tree;     // the tree afterwards
        const char* selected; // the tag of the selected item afterwards
    };
    // Deleting the div leaves only the rule and selects BODY; removing its outer tag moves the
    // text and both paragraphs into the body and selects a P; with refuse set, both commands
    // report Refused and leave mirror, tree and selection on the div.
    const Case cases[] = {
        {false, false, "<hr>", "HTML(HEAD,BODY(HR))", "BODY"},
        {true, false, "t<p>A</p><p>B</p><hr>", "HTML(HEAD,BODY(P,P,HR))", "P"},
        {false, true, "<div id=\"d\">t<p>A</p><p>B</p></div><hr>", "HTML(HEAD,BODY(DIV(P,P),HR))", "DIV"},
        {true, true, "<div id=\"d\">t<p>A</p><p>B</p></div><hr>", "HTML(HEAD,BODY(DIV(P,P),HR))", "DIV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.removeOuterTag ? "remove outer tag" : "delete") + (c.refuse ? ", refused" : ""));
        FakeScope scope{QString::fromUtf8(kPage)};
        scope.refuse = c.refuse;
        DomEditSession session(scope);
        ASSERT_TRUE(session.Open());
        session.Select(divItem(session));

        const UnitOutcome outcome =
            c.removeOuterTag ? session.RemoveOuterTagOfSelected() : session.DeleteSelected();
        EXPECT_EQ(outcome, c.refuse ? UnitOutcome::Refused : UnitOutcome::Applied);
        EXPECT_EQ(scope.Mirror().body().innerHtml(), QString::fromUtf8(c.body));
        EXPECT_EQ(DomTreeShape(session.Tree().Root()), QString::fromUtf8(c.tree));
        ASSERT_NE(session.Selected(), nullptr);
        EXPECT_EQ(session.Selected()->TagName(), QString::fromUtf8(c.selected));
        // Only an applied command records a title; a refused one records none.
        EXPECT_EQ(scope.titles.size(), c.refuse ? 0 : 1);
        // Every item still points at a node of the mirror's tree.
        for (const CTreeItemTag* item : session.Tree().Items())
            EXPECT_TRUE(item->Element().isAttached()) << item->TagName().toStdString();
    }
}

TEST(DomEditSession, RootCannotBeDeletedOrUnwrapped)
{
    FakeScope scope{QString::fromUtf8(kPage)};
    DomEditSession session(scope);
    ASSERT_TRUE(session.Open());
    // Right after Open the root HTML item is selected, and both commands answer NoScope for it
    // without recording a title or changing the tree.
    EXPECT_EQ(session.DeleteSelected(), UnitOutcome::NoScope);
    EXPECT_EQ(session.RemoveOuterTagOfSelected(), UnitOutcome::NoScope);
    EXPECT_TRUE(scope.titles.isEmpty());
    EXPECT_EQ(DomTreeShape(session.Tree().Root()), QStringLiteral("HTML(HEAD,BODY(DIV(P,P),HR))"));
}

} // namespace
