// ctest-label: pagetools;webengine
// Quick edit on a page of the design view: an element's outer HTML and a
// comment's text edited as text, a new comment at the caret, each one undo
// step that the page shows and the saved file keeps; a comment text that
// would end the comment early is refused with a message.
#include "editor/editor_ids.h"
#include "editor/html_source_ctrl.h"
#include "editor/page_tool_commands.h"
#include "editor/quick_edit_dlg.h"
#include "tests/editor/design_page_test.h"

#include <gtest/gtest.h>

namespace {

// The page gives each test a target: paragraph "a" with inline markup, a " hi " comment, a div "n"
// that may not be edited, and a <comment> element "c".
const char kPage[] = "<html><head><title>T</title></head><body><p id=\"a\">one <b>two</b> three</p><!-- hi -->"
                     "<div id=\"n\" contenteditable=\"false\">fixed</div><comment id=\"c\">old note</comment>"
                     "</body></html>";

class QuickEditTest : public DesignPageTest
{
protected:
    QuickEditTest() : DesignPageTest(kPage) {}
    // The page's body without the view's own placeholders.
    QString body()
    {
        // Works on a clone of the body and strips the view's placeholder elements from it, so
        // comparisons see only page content and the live page is left as it is.
        return app(QStringLiteral("var b = document.body.cloneNode(true);"
                                  "b.querySelectorAll('[data-tessaly-host]').forEach(function (e) { e.remove(); });"
                                  "b.innerHTML"))
            .toString();
    }
    void caretIn(const char* id, int at)
    {
        // Places a collapsed caret at offset `at` in the first text node of the element with that
        // id. The trailing "1" gives the script a result. For example, caretIn("a", 3) puts the
        // caret just after "one".
        app(QStringLiteral("var r = document.createRange(); r.setStart(document.getElementById('%1').firstChild, %2);"
                           "getSelection().removeAllRanges(); getSelection().addRange(r); 1")
                .arg(QLatin1String(id))
                .arg(at));
    }
    // The dialog answered: what it showed is kept, then the text typed.
    void answer(int result, const QString& typed)
    {
        // The callback records the source and title the dialog showed before replacing the text.
        // Tests can then check both what was offered and what was applied.
        recorder.QueueDialog(result, [this, typed](CDialog& dialog) {
            auto& edit = static_cast<CQuickEditDlg&>(dialog);
            shown = edit.GetSource()->GetHtml();
            title = edit.windowTitle();
            edit.GetSource()->SetText(typed);
        });
    }
    // Edits the page's comment as the context menu's Edit does.
    bool editComment()
    {
        // The edit runs between Begin and End. If Begin fails, nothing is edited. Once Begin
        // succeeds, End runs even when the page has no comment.
        IEditingScope& scope = view.Scope();
        if (!scope.Begin())
            return false;
        const HtmlElementList comments = scope.Mirror().documentElement().comments();
        // Only the first comment of the scope's mirror document is edited, and an empty list gives
        // false without a dialog.
        const bool changed = !comments.isEmpty() && EditComment(scope, comments.first(), &view);
        scope.End();
        return changed;
    }
    QString savedComment()
    {
        // Saves the page and reloads the saved file, so the returned text is what the file keeps.
        // It returns an empty string if the file holds no comment.
        EXPECT_TRUE(view.SaveToFile(path(QStringLiteral("s/saved.html"))));
        const HtmlElementList comments
            = HtmlDocument::load(path(QStringLiteral("s/saved.html"))).documentElement().comments();
        return comments.isEmpty() ? QString() : comments.first().textContent();
    }

    QString shown;
    QString title;
};

TEST_F(QuickEditTest, AnElementsOuterHtmlIsShownFormattedAndItsEditReachesTheSavedFile)
{
    caretIn("a", 2);
    answer(IDOK, QStringLiteral("<p id=\"a\">\r\n  new <i>text</i>\r\n</p>"));
    ASSERT_TRUE(view.OnCmdMsg(ID_EDIT_ELEMENT_HTML, CCmdTarget::Route::Execute, nullptr));
    EXPECT_EQ(title, LoadResourceString(IDS_QUICK_EDIT_HTML));
    // The dialog shows the outer HTML formatted with CRLF line ends, while the page receives LF
    // line ends. The edit adds exactly one undo step.
    EXPECT_EQ(shown, QStringLiteral("<p id=\"a\">\r\n  one <b>two</b> three\r\n</p>"));
    EXPECT_TRUE(body().startsWith(QStringLiteral("<p id=\"a\">\n  new <i>text</i>\n</p><!-- hi -->"))) << body().toStdString();
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_FORMATTING)});
    EXPECT_FALSE(view.IsHeld());

    ASSERT_TRUE(view.SaveToFile(path(QStringLiteral("s/saved.html"))));
    const HtmlDocument saved = HtmlDocument::load(path(QStringLiteral("s/saved.html")));
    EXPECT_EQ(saved.elementById(QStringLiteral("a")).innerText(), QStringLiteral("new text"));

    // Cancel changes nothing and leaves no step.
    answer(IDCANCEL, QStringLiteral("<p>gone</p>"));
    caretIn("a", 1);
    // Cancel returns false, and the history keeps only the earlier step.
    EXPECT_FALSE(EditSelectedElementHtml(view));
    EXPECT_EQ(view.History().UndoTitles().size(), 1);
}

TEST_F(QuickEditTest, ACommentShowsItsTextAndTakesTheNewOne)
{
    answer(IDOK, QStringLiteral("x"));
    EXPECT_TRUE(editComment());
    // The shown text keeps the comment's surrounding blanks, and the new text is written without
    // padding, as "<!--x-->". One undo restores the original comment.
    EXPECT_EQ(shown, QStringLiteral(" hi ")); // blanks included
    EXPECT_EQ(title, LoadResourceString(IDS_QUICK_EDIT_COMMENT));
    EXPECT_TRUE(body().contains(QStringLiteral("</p><!--x--><div"))) << body().toStdString();
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_FORMATTING)});
    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_TRUE(body().contains(QStringLiteral("<!-- hi -->")));
}

TEST_F(QuickEditTest, TheCommentMenusEditTakesTheCommentElementItWasOpenedFor)
{
    // A click on the element makes it the one the context menu is for.
    app(QStringLiteral("document.getElementById('c').dispatchEvent(new MouseEvent('mousedown', {bubbles: true})); 1"));
    answer(IDOK, QStringLiteral("new note"));
    // After the mousedown on "c", the menu command edits that <comment> element. The dialog shows
    // its inner text, and its innerHTML becomes the typed text.
    ASSERT_TRUE(view.OnCmdMsg(ID_EDIT_COMMENT, CCmdTarget::Route::Execute, nullptr));
    EXPECT_EQ(shown, QStringLiteral("old note"));
    EXPECT_EQ(app(QStringLiteral("document.getElementById('c').innerHTML")).toString(), QStringLiteral("new note"));
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_FORMATTING)});

    // Any other element: nothing opens.
    app(QStringLiteral("document.getElementById('a').dispatchEvent(new MouseEvent('mousedown', {bubbles: true})); 1"));
    // After a mousedown on paragraph "a", no comment is current, so the call returns false and the
    // dialog count stays at one.
    EXPECT_FALSE(EditCurrentComment(view));
    EXPECT_EQ(recorder.dialogs().size(), 1);
}

TEST_F(QuickEditTest, CommentTextsThatWouldEndTheCommentAreRefusedOthersReadBackUnchanged)
{
    // The three texts marked false are refused. Every other text has to survive the save and
    // reload exactly, dashes included.
    const struct
    {
        const char* typed;
        bool kept;
    } cases[] = {
        {"a-->b", false}, {"a--!>b", false}, {">x", false},     {"a--b", true},
        {"----------", true}, {"x-", true},   {" -- ", true}, {"-", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        const QString before = body();
        const qsizetype messages = recorder.messages().size();
        answer(IDOK, typed);
        EXPECT_EQ(editComment(), c.kept);
        if (c.kept) {
            // A kept text raises no message and reads back from the saved file unchanged.
            EXPECT_EQ(recorder.messages().size(), messages);
            EXPECT_EQ(savedComment(), typed);
        } else {
            // A refused text raises exactly one IDS_COMMENT_TEXT_REFUSED message and leaves the
            // body as it was.
            ASSERT_EQ(recorder.messages().size(), messages + 1);
            EXPECT_EQ(recorder.messages().last().stringId, IDS_COMMENT_TEXT_REFUSED);
            EXPECT_EQ(body(), before);
        }
    }
}

TEST_F(QuickEditTest, ANewCommentGoesInAtTheCaretOnlyInsideEditableContent)
{
    // Offset 3 in "one " puts the new comment between "one" and the space. The dialog opens empty,
    // and the insert is one undo step.
    caretIn("a", 3);
    answer(IDOK, QStringLiteral(" note "));
    ASSERT_TRUE(view.OnCmdMsg(ID_INSERT_COMMENT, CCmdTarget::Route::Execute, nullptr));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(body().startsWith(QStringLiteral("<p id=\"a\">one<!-- note --> <b>two</b>"))) << body().toStdString();
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_INSERT)});

    const QString before = body();
    caretIn("a", 1);
    answer(IDCANCEL, QStringLiteral("no"));
    EXPECT_FALSE(InsertComment(view));
    // Element "n" has contenteditable="false", so no dialog opens. The two dialogs counted are the
    // first insert and the cancelled one, and the body and history stay unchanged.
    caretIn("n", 2); // inside content that may not be edited: no dialog
    EXPECT_FALSE(InsertComment(view));
    EXPECT_EQ(recorder.dialogs().size(), 2);
    EXPECT_EQ(body(), before);
    EXPECT_EQ(view.History().UndoTitles().size(), 1);
}

} // namespace
