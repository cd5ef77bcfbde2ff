// ctest-label: designedit;webengine
// Insertion and wrapping at the page's own selection in the engine: each is
// one undo step that the page shows and the saved file keeps, and one that
// has nothing to work on changes nothing and leaves no step.
#include "editor/design/element_rules.h"
#include "editor/editor_ids.h"
#include "tests/editor/design_page_test.h"

#include <gtest/gtest.h>

namespace {

const char kPage[] = "<html><head><title>T</title></head><body><p id=\"a\">one <b>two</b> three</p>"
                     "<div id=\"d\"><img id=\"i\" src=\"x.png\" width=\"20\" height=\"20\"></div></body></html>";

class ViewDesignSelectionTest : public DesignPageTest
{
protected:
    ViewDesignSelectionTest() : DesignPageTest(kPage) {}
    // Selects from a character offset of the paragraph's first text node to
    // one of its last (equal offsets: a caret).
    void selectText(int from, int to)
    {
        app(QStringLiteral("var p = document.getElementById('a'); var r = document.createRange();"
                           "r.setStart(p.firstChild, %1); r.setEnd(p.lastChild, %2);"
                           "getSelection().removeAllRanges(); getSelection().addRange(r); 1")
                .arg(from)
                .arg(to));
    }
    void caret(int at)
    {
        app(QStringLiteral("var r = document.createRange(); r.setStart(document.getElementById('a').firstChild, %1);"
                           "getSelection().removeAllRanges(); getSelection().addRange(r); 1")
                .arg(at));
    }
    void selectImage()
    {
        app(QStringLiteral("var r = document.createRange(); r.selectNode(document.getElementById('i'));"
                           "getSelection().removeAllRanges(); getSelection().addRange(r); 1"));
    }
    QString live(const char* id)
    {
        return app(QStringLiteral("document.getElementById('%1').innerHTML").arg(QLatin1String(id))).toString();
    }
};

TEST_F(ViewDesignSelectionTest, WrapPutsTheSelectedTextInAnElementAsOneUndoStep)
{
    selectText(2, 1); // "e <b>two</b> "
    ASSERT_TRUE(view.WrapSelection(QStringLiteral("div"), QStringLiteral("a\"b"), QString()));
    // The division ends the paragraph there, as reading the page back does.
    EXPECT_EQ(live("a"), QStringLiteral("on"));
    EXPECT_EQ(live("a\"b"), QStringLiteral("e <b>two</b> "));
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_FORMATTING)});

    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_EQ(live("a"), QStringLiteral("one <b>two</b> three"));
}

TEST_F(ViewDesignSelectionTest, InsertGoesInAtTheCaretOrReplacesTheSelectedImage)
{
    caret(3);
    EXPECT_TRUE(view.IsSelectionEmpty());
    EXPECT_FALSE(view.GetSelectedElement(false));
    const HtmlElement holder = view.GetSelectedElement(true);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder.id(), QStringLiteral("a"));
    ASSERT_TRUE(view.InsertHtmlAtSelection(QStringLiteral("<i>X</i>"), 0));
    EXPECT_EQ(live("a"), QStringLiteral("one<i>X</i> <b>two</b> three"));

    selectImage();
    EXPECT_FALSE(view.IsSelectionEmpty());
    EXPECT_EQ(view.GetSelectedElement(false).id(), QStringLiteral("i"));
    ASSERT_TRUE(view.InsertHtmlAtSelection(PageBreakHtml(), IDS_UNDO_PAGE_TITLE));
    EXPECT_EQ(view.History().UndoTitles(),
              (QStringList{LoadResourceString(IDS_UNDO_PAGE_TITLE), LoadResourceString(IDS_UNDO_INSERT)}));

    ASSERT_TRUE(view.SaveToFile(path(QStringLiteral("s/saved.html"))));
    const HtmlDocument saved = HtmlDocument::load(path(QStringLiteral("s/saved.html")));
    EXPECT_TRUE(saved.elementById(QStringLiteral("i")).isNull());
    EXPECT_EQ(saved.elementById(QStringLiteral("d")).innerHtml(), QStringLiteral("<hr class=\"PageBreak\">"));
    EXPECT_EQ(saved.elementById(QStringLiteral("a")).innerHtml(), QStringLiteral("one<i>X</i> <b>two</b> three"));
}

TEST_F(ViewDesignSelectionTest, NothingToWorkOnChangesNothingAndLeavesNoStep)
{
    selectImage();
    EXPECT_FALSE(view.WrapSelection(QStringLiteral("span"), QString(), QString()));
    caret(1);
    EXPECT_FALSE(view.WrapSelection(QStringLiteral("span"), QString(), QString()));
    EXPECT_TRUE(view.History().UndoTitles().isEmpty());
    EXPECT_EQ(live("a"), QStringLiteral("one <b>two</b> three"));

    // Inside the caller's scope the insertion is a unit of that scope; a
    // page that refuses the journal gives false and no step.
    IEditingScope& scope = view.Scope();
    ASSERT_TRUE(scope.Begin());
    app(QStringLiteral("document.getElementById('a').remove(); 1"));
    EXPECT_FALSE(view.InsertHtmlAtSelection(QStringLiteral("<i>late</i>"), 0));
    EXPECT_TRUE(scope.InScope());
    scope.End();
    EXPECT_EQ(app(QStringLiteral("document.body.innerHTML.indexOf('late')")).toInt(), -1);
    EXPECT_TRUE(view.History().UndoTitles().isEmpty());
}

} // namespace
