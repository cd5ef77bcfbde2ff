// ctest-label: designview;webengine
// The design view in the engine: page scripts never run, edits of the engine
// and of commands become undo steps, scopes apply their units or leave
// everything as it was, and saving writes the page as it stands.
#include "editor/design/design_page_state.h"
#include "editor/view_design.h"
#include "platform/html/html_charset.h"
#include "platform/winapi/code_page.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QCheckBox>
#include <QLineEdit>
#include <QWebEngineScript>

#include <gtest/gtest.h>

namespace {

// There is no fixed page in this fixture. Each test calls open with its own folder and bytes, so
// the saved files of different tests never share a path.
class ViewDesignTest : public EngineViewTest<CViewDesign>
{
protected:
    // Loads a page file and waits until editing is on and its first state is known.
    void open(const QString& relative, const QByteArray& bytes)
    {
        ASSERT_TRUE(TestSupport::writeFile(path(relative), bytes));
        view.NavigateTo(path(relative));
        ASSERT_TRUE(view.WaitForDocumentComplete(15000));
        ASSERT_TRUE(waitUntil([&] { return app("document.designMode").toString() == u"on"; }));
        ASSERT_TRUE(waitUntil([&] { return !view.History().Current().body.isEmpty(); }));
    }
    QVariant app(const char* script)
    {
        // The script text is read as UTF-8. Helpers that build scripts with QStringLiteral convert
        // them back with toUtf8 before calling this.
        return runScript(view, QString::fromUtf8(script), QWebEngineScript::ApplicationWorld);
    }
    // Typing as the engine sees it: text inserted at the caret in the paragraph.
    void type(const char* id, const char* text)
    {
        // selectNodeContents followed by collapse(false) puts the caret at the end of the element.
        // execCommand insertText then types through the engine's own path, which the view records
        // as a Typing step. The text is placed inside single quotes unescaped, so it must contain
        // none.
        app(QStringLiteral("var p = document.getElementById('%1'); var r = document.createRange();"
                           "r.selectNodeContents(p); r.collapse(false); getSelection().removeAllRanges();"
                           "getSelection().addRange(r); document.execCommand('insertText', false, '%2'); 1")
                .arg(QLatin1String(id), QLatin1String(text))
                .toUtf8()
                .constData());
    }
    void selectContents(const char* id)
    {
        app(QStringLiteral("var r = document.createRange(); r.selectNodeContents(document.getElementById('%1'));"
                           "getSelection().removeAllRanges(); getSelection().addRange(r); 1")
                .arg(QLatin1String(id))
                .toUtf8()
                .constData());
    }
    QString liveBody() { return app("document.body.innerHTML").toString(); }
    // A failed ASSERT here ends only this helper; the calling test goes on running.
    void command(CommandId id) { ASSERT_TRUE(view.OnCmdMsg(id, CCmdTarget::Route::Execute, nullptr)); }
    static QString bodyOf(const HtmlDocument& document) { return document.body().innerHtml(); }
    static QByteArray fileBytes(const QString& file)
    {
        QFile f(file);
        // A file that can't be opened gives an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// If page scripts ran, the inline script would replace b's text with "script ran". The tests
// expect "two".
const char kPage[] = "<html><head><title>T</title></head><body><p id=\"a\">one</p><p id=\"b\">two</p>"
                     "<script>document.getElementById('b').textContent = 'script ran';</script></body></html>";

TEST_F(ViewDesignTest, PageScriptsNeverRunAndTheSavedFileKeepsThem)
{
    open(QStringLiteral("s/page.html"), kPage);
    // b still reads "two", which shows that the inline script never ran in the design view.
    EXPECT_EQ(app("document.getElementById('b').textContent").toString(), QStringLiteral("two"));
    EXPECT_FALSE(view.IsModified());
    // Unchanged, the page is written as it was read.
    ASSERT_TRUE(view.SaveToFile(path(QStringLiteral("s/saved.html"))));
    const HtmlDocument saved = HtmlDocument::load(path(QStringLiteral("s/saved.html")));
    EXPECT_EQ(saved.elementById(QStringLiteral("b")).textContent(), QStringLiteral("two"));
    EXPECT_EQ(saved.elementsByTag(QStringLiteral("script")).size(), 1);
    // Both sides go through HtmlDocument, so the parser's own normalisation cancels out and only
    // real changes to the body show.
    EXPECT_EQ(bodyOf(saved), bodyOf(HtmlDocument::fromText(QString::fromLatin1(kPage))));
}

TEST_F(ViewDesignTest, TypingAndBoldAreStepsAndUndoingThemGivesTheLoadedPageBack)
{
    open(QStringLiteral("t/page.html"), kPage);
    // The loaded state is kept so that undoing both steps later can be compared against it.
    const DesignPageState loaded = view.History().Current();
    type("a", "abc");
    EXPECT_TRUE(waitUntil([&] { return view.IsModified(); })) << "an open typing group counts";
    selectContents("a");
    command(32808); // Bold, through the command map
    // Running the command through the map requires the editing scope to have a current page
    // afterwards.
    ASSERT_FALSE(view.EditingScope().CurrentPage().isNull());
    EXPECT_TRUE(liveBody().contains(QStringLiteral("<b>oneabc</b>"))) << liveBody().toStdString();
    ASSERT_EQ(view.History().UndoCount(), 2);
    // Titles are listed newest first: the bold command's Formatting, then the Typing before it.
    EXPECT_EQ(view.History().UndoTitles(), (QStringList{QStringLiteral("Formatting"), QStringLiteral("Typing")}));

    // The bold check follows the engine.
    CCmdUI ui(32808);
    // The Update route reads the bold state from the engine at the current selection, which is
    // still the bolded text.
    view.OnCmdMsg(32808, CCmdTarget::Route::Update, &ui);
    EXPECT_TRUE(ui.checked());

    // Running this command twice takes back both steps. The history state, a snapshot of the
    // current page and the modified flag must all match the loaded page again.
    command(57659);
    command(57659);
    EXPECT_EQ(view.History().Current(), loaded);
    EXPECT_EQ(DesignPageState::of(view.EditingScope().CurrentPage()), loaded);
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(app("document.designMode").toString(), QStringLiteral("on")) << "undo keeps the document";

    // The engine's own undo is refused; Ctrl+Z comes to ours.
    type("a", "x");
    // A cancelable beforeinput of type historyUndo reports defaultPrevented, showing that the view
    // cancels the engine's own undo.
    EXPECT_TRUE(app("var e = new InputEvent('beforeinput', {inputType: 'historyUndo', cancelable: true});"
                    "document.body.dispatchEvent(e); e.defaultPrevented")
                    .toBool());
    // The Ctrl+Z keydown is handled by the view's undo. It removes the typed "x", leaving "one",
    // and puts Typing on the redo list.
    app("document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'z', ctrlKey: true, bubbles: true})); 1");
    EXPECT_TRUE(waitUntil([&] { return app("document.getElementById('a').textContent").toString() == u"one"; }));
    EXPECT_EQ(view.History().RedoTitles(), QStringList{QStringLiteral("Typing")});
}

TEST_F(ViewDesignTest, AScopeAppliesItsUnitsOnOneMirror)
{
    open(QStringLiteral("u/page.html"), kPage);
    IEditingScope& scope = view.Scope();
    // Begin succeeds only once. While the scope is open a save is refused and writes no file, and
    // a second Begin returns false.
    ASSERT_TRUE(scope.Begin());
    EXPECT_FALSE(view.SaveToFile(path(QStringLiteral("u/refused.html")))) << "no save during a scope";
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("u/refused.html"))));
    EXPECT_FALSE(scope.Begin());

    // A dialog: two units, the second on the node the first made.
    EXPECT_EQ(scope.Unit(QStringLiteral("Insert"), [](HtmlDocument& d) {
        d.elementById(QStringLiteral("a")).insertAdjacentHtml(HtmlAdjacent::AfterEnd, QStringLiteral("<p id=\"n\">new</p>"));
    }), UnitOutcome::Applied);
    // The second unit finds "n", which the first unit inserted, so the units share one mirror and
    // each sees the changes before it.
    EXPECT_EQ(scope.Unit(QStringLiteral("Edit"), [](HtmlDocument& d) {
        d.elementById(QStringLiteral("n")).setAttribute(QStringLiteral("class"), QStringLiteral("k"));
    }), UnitOutcome::Applied);
    scope.End();
    EXPECT_EQ(app("document.getElementById('n').className").toString(), QStringLiteral("k"));
    // Each unit became its own step, listed newest first.
    EXPECT_EQ(view.History().UndoTitles(), (QStringList{QStringLiteral("Edit"), QStringLiteral("Insert")}));
}

TEST_F(ViewDesignTest, AUnitWhoseTargetLeftThePageChangesNothing)
{
    open(QStringLiteral("r/page.html"), kPage);
    IEditingScope& scope = view.Scope();
    ASSERT_TRUE(scope.Begin());
    // The element is taken from the mirror before the page changes, to check later that a refused
    // unit leaves it untouched.
    const HtmlElement held = scope.Mirror().elementById(QStringLiteral("b"));
    const QString mirrorBefore = scope.Mirror().toHtml();
    // The person's page lost the paragraph meanwhile.
    app("document.getElementById('b').remove(); 1");
    const QString pageBefore = liveBody();

    // The unit is refused as a whole. Even the removal of "a", which still exists on both sides,
    // is not applied to the page or the mirror, and no step is recorded.
    EXPECT_EQ(scope.Unit(QStringLiteral("Delete"), [](HtmlDocument& d) {
        d.elementById(QStringLiteral("a")).remove();
        d.elementById(QStringLiteral("b")).setInnerText(QStringLiteral("gone"));
    }), UnitOutcome::Refused);
    EXPECT_EQ(liveBody(), pageBefore);
    EXPECT_EQ(scope.Mirror().toHtml(), mirrorBefore);
    EXPECT_EQ(held.textContent(), QStringLiteral("two"));
    EXPECT_EQ(view.History().UndoCount(), 0);
    scope.End();
}

TEST_F(ViewDesignTest, AfterAJournalTimedOutTheScopeEndsWithThePagesRealState)
{
    open(QStringLiteral("o/page.html"), kPage);
    // With the second timeout at 0 the unit's journal gets no answer in time. The first unit
    // reports TimedOut, but its change still reaches the page later, as the wait below shows.
    view.SetPageTimeouts(5000, 0); // the page never answers in time
    IEditingScope& scope = view.Scope();
    ASSERT_TRUE(scope.Begin());
    EXPECT_EQ(scope.Unit(QStringLiteral("Table"), [](HtmlDocument& d) {
        d.elementById(QStringLiteral("a")).setInnerText(QStringLiteral("late"));
    }), UnitOutcome::TimedOut);
    bool ran = false;
    // After a timeout, later units of the same scope report TimedOut without running their
    // function.
    EXPECT_EQ(scope.Unit(QStringLiteral("Cell"), [&](HtmlDocument&) { ran = true; }), UnitOutcome::TimedOut);
    EXPECT_FALSE(ran);
    view.SetPageTimeouts(5000, 5000);
    ASSERT_TRUE(waitUntil([&] { return app("document.getElementById('a').textContent").toString() == u"late"; }));
    scope.End();
    // End takes the page's real state, so the late change is recorded as the one step "Table" and
    // nothing is recorded for "Cell".
    EXPECT_EQ(view.History().UndoTitles(), QStringList{QStringLiteral("Table")});
    EXPECT_TRUE(view.History().Current().body.contains(QStringLiteral("late")));
}

TEST_F(ViewDesignTest, AWindows1252PageIsSavedInItsCharset)
{
    const QByteArray bytes = "<html><head><meta charset=\"windows-1252\"><title>T</title></head><body>"
                             "<p id=\"a\">Preis 5\x80</p><p id=\"b\">K\xe4se</p></body></html>";
    open(QStringLiteral("w/page.html"), bytes);
    // The meta charset windows-1252 is read as the Western code page.
    EXPECT_EQ(view.GetCodePage(), WinApi::CodePage::Western);
    type("b", "!");
    const QString saved = path(QStringLiteral("w/saved.html"));
    ASSERT_TRUE(view.SaveToFile(saved));
    EXPECT_FALSE(view.IsModified());

    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The raw bytes are searched, so the saved text must be in the one-byte charset and not in
    // UTF-8. The \xe4 of the source stands for the ä of the expected text.
    EXPECT_TRUE(written.contains("Preis 5\x80")) << written.toStdString();
    EXPECT_TRUE(written.contains("K\xe4se!"));
    // The saved file still declares windows-1252, so it reads back in the same charset.
    EXPECT_EQ(HtmlCharset::declaredCharset(written).toLower(), QStringLiteral("windows-1252"));
    HtmlDocument expected = HtmlDocument::fromBytes(bytes);
    expected.elementById(QStringLiteral("b")).setInnerText(QStringLiteral(u"K\u00e4se!"));
    EXPECT_EQ(bodyOf(HtmlDocument::load(saved)), bodyOf(expected));
}

// The option a drop-down shows because none is marked stays unmarked in the
// saved page; options marked in the markup keep their marks.
TEST_F(ViewDesignTest, SelectionListsAreSavedWithTheOptionsTheyWereWrittenWith)
{
    // "plain" has no marked option but shows its first one, and must be saved with none marked.
    // "marked" and "many" keep their selected attributes. "box", with size 3, shows none as
    // chosen.
    const char page[] = "<html><head><title>T</title></head><body><p id=\"a\">one</p><form>"
                        "<select id=\"plain\"><option value=\"1\">One</option><option>Two</option></select>"
                        "<select id=\"marked\"><option>One</option><option selected=\"selected\">Two</option></select>"
                        "<select id=\"box\" size=\"3\"><option>One</option><option>Two</option></select>"
                        "<select id=\"many\" multiple=\"multiple\"><option selected=\"selected\">One</option>"
                        "<option selected=\"selected\">Two</option>"
                        "</select></form></body></html>";
    open(QStringLiteral("o/page.html"), page);
    type("a", "!");
    const QString saved = path(QStringLiteral("o/saved.html"));
    ASSERT_TRUE(view.SaveToFile(saved));
    HtmlDocument expected = HtmlDocument::fromText(QString::fromLatin1(page));
    expected.elementById(QStringLiteral("a")).setInnerText(QStringLiteral("one!"));
    // The bodies are compared as std::string so that a mismatch prints both texts in full.
    EXPECT_EQ(bodyOf(HtmlDocument::load(saved)).toStdString(), bodyOf(expected).toStdString());
}

TEST_F(ViewDesignTest, ASaveWithoutTheSnapshotWritesNothing)
{
    open(QStringLiteral("n/page.html"), kPage);
    type("a", "x");
    // With the first timeout at 0 the page's snapshot never arrives. The save returns false,
    // writes no file, keeps the modified flag, and shows exactly one message.
    view.SetPageTimeouts(0, 5000);
    EXPECT_FALSE(view.SaveToFile(path(QStringLiteral("n/saved.html"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("n/saved.html"))));
    EXPECT_TRUE(view.IsModified());
    ASSERT_EQ(recorder.messages().size(), 1);
}

// Broken markup, frames, a base element, handlers and a body of 3 MB: loaded,
// edited and saved without loss.
TEST_F(ViewDesignTest, ALargeAndUntidyPageIsSavedWithoutLoss)
{
    QByteArray page = "<html><head><base href=\"http://example.org/\"><title>Big</title></head>"
                      "<body onload=\"alert(1)\"><p id=\"a\" onclick=\"x()\">first<p>unclosed <b>bold <i>both</b> end"
                      "<iframe src=\"frame.html\"></iframe>";
    // 33000 rows of roughly a hundred bytes each pass 3,000,000 bytes, which the assert checks
    // before the page is loaded.
    for (int i = 0; i < 33000; ++i)
        page += "<p class=\"n\">Paragraph " + QByteArray::number(i) + " of a long page, with enough text to weigh a hundred bytes.</p>\n";
    page += "</body></html>";
    ASSERT_GT(page.size(), 3000000);
    open(QStringLiteral("big/page.html"), page);
    type("a", "!");
    const QString saved = path(QStringLiteral("big/saved.html"));
    ASSERT_TRUE(view.SaveToFile(saved));
    // The expected document comes from the same bytes and the same parser, so the unclosed
    // paragraphs and the misnested b and i are repaired the same way on both sides.
    HtmlDocument expected = HtmlDocument::fromBytes(page);
    expected.elementById(QStringLiteral("a")).setInnerText(QStringLiteral("first!"));
    const HtmlDocument written = HtmlDocument::load(saved);
    EXPECT_EQ(written.elementsByTag(QStringLiteral("p")).size(), expected.elementsByTag(QStringLiteral("p")).size());
    EXPECT_EQ(written.body().attributeText(QStringLiteral("onload")), QStringLiteral("alert(1)"));
    EXPECT_EQ(written.elementById(QStringLiteral("a")).attributeText(QStringLiteral("onclick")), QStringLiteral("x()"));
    EXPECT_EQ(written.elementsByTag(QStringLiteral("base")).size(), 1);
    EXPECT_EQ(written.elementsByTag(QStringLiteral("iframe")).size(), 1);
    EXPECT_EQ(written.elementById(QStringLiteral("a")).innerText(), QStringLiteral("first!"));
    EXPECT_TRUE(written.body().innerText().contains(QStringLiteral("Paragraph 32999 of a long page")));
}

TEST_F(ViewDesignTest, SetPageTitleIsOneStep)
{
    open(QStringLiteral("p/page.html"),
         "<html><head><title>Old</title></head><body><h1 class=\"topic\">Old</h1></body></html>");
    // The title and the h1 both change, yet only one step is recorded.
    ASSERT_TRUE(view.SetPageTitle(QStringLiteral("New")));
    EXPECT_EQ(app("document.title + '|' + document.querySelector('h1').textContent").toString(), QStringLiteral("New|New"));
    EXPECT_EQ(view.History().UndoCount(), 1);
}

// A press on an image, a rule, a frame or a table (not in a cell) selects it
// whole, as a control the commands get from the scope.
TEST_F(ViewDesignTest, APressOnAnObjectSelectsItAsAControl)
{
    open(QStringLiteral("c/page.html"), "<html><body><p>a <img id=\"i\" width=\"20\" height=\"20\"> b</p><hr id=\"h\">"
                                        "<table id=\"t\" border=\"4\"><tr><td id=\"c\">x</td></tr></table></body></html>");
    for (const char* id : {"i", "h", "t", "c"}) {
        SCOPED_TRACE(id);
        app(QStringLiteral("getSelection().removeAllRanges(); document.getElementById('%1')"
                           ".dispatchEvent(new MouseEvent('mousedown', {bubbles: true, cancelable: true, button: 0})); 1")
                .arg(QLatin1String(id))
                .toUtf8()
                .constData());
        // Selection is read inside a scope. The scope is ended on each pass because Begin fails
        // while one is still open.
        ASSERT_TRUE(view.Scope().Begin());
        const auto range = HtmlGetSelectionRange(view.Scope().Selection());
        // A press in the cell must give no control selection, while the image, the rule and the
        // table each become the control with their own id.
        if (QLatin1String(id) == QLatin1String("c")) {
            EXPECT_FALSE(range && range->isControl) << "a press in a cell places the caret";
        } else {
            ASSERT_TRUE(range.has_value());
            EXPECT_TRUE(range->isControl);
            EXPECT_EQ(range->control.id(), QLatin1String(id));
        }
        view.Scope().End();
    }
}

// Details: "All other" shows the tags' glyphs, the frame switch the outlines
// of tables without border; neither reaches the page's markup.
TEST_F(ViewDesignTest, DetailsShowGlyphsAndFramesOnlyOnTheScreen)
{
    open(QStringLiteral("g/page.html"), "<html><body><p id=\"p\">text</p><table id=\"t\"><tr><td>x</td></tr></table></body></html>");
    const auto glyph = [&] { return app("getComputedStyle(document.getElementById('p'), '::before').content").toString(); };
    const auto outline = [&] { return app("getComputedStyle(document.getElementById('t')).outlineStyle").toString(); };
    // These are the defaults: no glyphs, and tables without a border outlined with dotted lines.
    EXPECT_EQ(glyph(), QStringLiteral("none"));
    EXPECT_EQ(outline(), QStringLiteral("dotted"));

    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("id304"))->setChecked(true);
        dialog.findChild<QCheckBox*>(QStringLiteral("id306"))->setChecked(false);
    });
    command(59411);
    EXPECT_EQ(view.GetDetails().glyphFlags, 0xFFF8u);
    EXPECT_EQ(glyph(), QStringLiteral("\"<p>\""));
    EXPECT_EQ(outline(), QStringLiteral("none"));
    // The page state holds no glyphs and no outline styling. The tbody comes from the parser, not
    // from the view.
    EXPECT_EQ(DesignPageState::of(view.EditingScope().CurrentPage()).body,
              QStringLiteral("<p id=\"p\">text</p><table id=\"t\"><tbody><tr><td>x</td></tr></tbody></table>"));
    EXPECT_FALSE(view.IsModified());

    // A new page keeps them.
    open(QStringLiteral("g/next.html"), "<html><body><p id=\"p\">next</p><table id=\"t\"><tr><td>y</td></tr></table></body></html>");
    EXPECT_EQ(glyph(), QStringLiteral("\"<p>\""));
    EXPECT_EQ(outline(), QStringLiteral("none"));
}

TEST_F(ViewDesignTest, HyperlinkAndFontAreOneStepEach)
{
    open(QStringLiteral("h/page.html"), "<html><body><p id=\"a\">one two</p><p id=\"b\">end</p></body></html>");
    const auto address = [&](const char* url) {
        // Queues a dialog answer that writes the address into the edit with id 151 when the next
        // dialog opens.
        recorder.QueueDialog(IDOK, [url](CDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("id151"))->setText(QString::fromLatin1(url));
        });
    };
    // Offsets 4 to 7 select "two" in "one two", and only that word becomes the link.
    app("var t = document.getElementById('a').firstChild; var r = document.createRange(); r.setStart(t, 4);"
        "r.setEnd(t, 7); getSelection().removeAllRanges(); getSelection().addRange(r); 1");
    address("https://example.org/a");
    command(32806);
    EXPECT_EQ(app("document.getElementById('a').innerHTML").toString(),
              QStringLiteral("one <a href=\"https://example.org/a\">two</a>"));
    // At a caret the address is the link's text.
    app("var t = document.getElementById('b').firstChild; getSelection().collapse(t, 3); 1");
    address("file.html");
    command(32806);
    EXPECT_EQ(app("document.getElementById('b').innerHTML").toString(), QStringLiteral("end<a href=\"file.html\">file.html</a>"));
    EXPECT_EQ(view.History().UndoCount(), 2);

    selectContents("a");
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(18);
    font.setItalic(true);
    recorder.QueueFont(font);
    command(32822);
    const QString styled = app("document.getElementById('a').innerHTML").toString();
    EXPECT_TRUE(styled.contains(QStringLiteral("Courier New"))) << styled.toStdString();
    EXPECT_TRUE(styled.contains(QStringLiteral("italic"))) << styled.toStdString();
    EXPECT_EQ(view.History().UndoCount(), 3);
    // A single undo removes only the font step; the link made earlier stays.
    command(57659);
    EXPECT_EQ(app("document.getElementById('a').innerHTML").toString(),
              QStringLiteral("one <a href=\"https://example.org/a\">two</a>"));

    // A block format of our list: the paragraph becomes a heading.
    selectContents("b");
    command(16200 + 2);
    EXPECT_EQ(app("document.body.children[1].localName").toString(), QStringLiteral("h2"));
    // Worked through: three steps, minus the undone font step, plus the heading, leaves the count
    // at 3.
    EXPECT_EQ(view.History().UndoCount(), 3);
}

TEST_F(ViewDesignTest, FindSelectsTheNextPlaceOfTheText)
{
    open(QStringLiteral("f/page.html"), "<html><body><p id=\"a\">one two</p><p id=\"b\">two three</p></body></html>");
    const auto answer = [&](const char* text) {
        recorder.QueueDialog(IDOK, [text](CDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("id151"));
            ASSERT_TRUE(edit);
            edit->setText(QString::fromLatin1(text));
        });
    };
    const auto selected = [&] {
        return app("var s = getSelection(); s.toString() + '@' + (s.anchorNode ? s.anchorNode.parentNode.id : '')").toString();
    };
    // Finding "TWO" selects "two" in "a", so the search ignores case.
    answer("TWO");
    command(57652);
    EXPECT_EQ(selected(), QStringLiteral("two@a"));
    // The next find starts after the current selection, so it reaches the "two" in "b".
    answer("two");
    command(57652);
    EXPECT_EQ(selected(), QStringLiteral("two@b"));
    answer("four");
    command(57652);
    // Text that is not found shows one message naming it, and no step is recorded.
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_TRUE(recorder.messages().first().text.contains(QStringLiteral("four")));
    EXPECT_EQ(view.History().UndoCount(), 0) << "finding changes nothing";

    // Replace: every place, one step.
    answer("two");
    answer("2");
    command(57657);
    // Worked through: "one two" becomes "one 2" and "two three" becomes "2 three". Their joined
    // text is "one 22 three", all recorded as one step.
    EXPECT_EQ(app("document.body.textContent").toString(), QStringLiteral("one 22 three"));
    EXPECT_EQ(view.History().UndoTitles(), QStringList{QStringLiteral("Replace")});
}

} // namespace

// A unit that replaces the content holding the caret, and undo and redo,
// which replace the whole body, leave the caret where it stood.
TEST_F(ViewDesignTest, TheCaretStaysWhereItWasAfterAReplacedContentUndoAndRedo)
{
    open(QStringLiteral("k/page.html"), "<html><body><div id=\"d\"><p id=\"a\">one</p></div><p id=\"b\">two</p></body></html>");
    // Describes the selection as the id of the text's parent, the anchor offset and the selected
    // text, for example "a:1:n".
    const auto caret = [&] {
        return app("var s = getSelection(), n = s.anchorNode; (n && n.nodeType === 3 ? n.parentNode.id : '?') + ':' +"
                   " s.anchorOffset + ':' + s.toString()")
            .toString();
    };
    app("var t = document.getElementById('a').firstChild, r = document.createRange(); r.setStart(t, 1); r.setEnd(t, 2);"
        "getSelection().removeAllRanges(); getSelection().addRange(r); 1");
    ASSERT_EQ(caret(), QStringLiteral("a:1:n"));
    // The unit replaces the whole content of "d", including the paragraph that held the selection.
    // The selection must come back at offset 1 of the new text, now selecting "N".
    ASSERT_EQ(view.Scope().RunCommand(QStringLiteral("Edit"), [](HtmlDocument& d) {
        d.elementById(QStringLiteral("d")).setInnerHtml(QStringLiteral("<p id=\"a\">ONE</p>"));
    }), UnitOutcome::Applied);
    EXPECT_TRUE(waitUntil([&] { return caret() == u"a:1:N"; })) << caret().toStdString();

    // Undo brings back the old text, and redo the new text, each time with the selection at the
    // same offset.
    command(57659);
    EXPECT_TRUE(waitUntil([&] { return caret() == u"a:1:n"; })) << caret().toStdString();
    command(57660);
    EXPECT_TRUE(waitUntil([&] { return caret() == u"a:1:N"; })) << caret().toStdString();
}

// Comments, line breaks and embedded objects stand as placeholders of the
// view's own: the Details boxes show the marks of the first two, an object's
// box takes its size and a press selects the object; content a journal puts
// in gets its placeholders, and neither offsets nor the saved file see them.
TEST_F(ViewDesignTest, PlaceholdersStandForCommentsBreaksAndObjectsOnlyOnTheScreen)
{
    open(QStringLiteral("p/page.html"), "<html><body><p id=\"a\">one<!-- note -->two<br>three</p>"
                                        "<object id=\"o\" data=\"movie.swf\" width=\"40\" height=\"30\"></object></body></html>");
    // For each placeholder under the selector, gives its host kind and the node after it, with a
    // comment shown as "#" and its trimmed text, joined by spaces.
    const auto placed = [&](const char* under) {
        return app(QStringLiteral("Array.prototype.map.call(document.querySelector('%1').querySelectorAll('[data-tessaly-host]'),"
                                  "function (p) { var n = p.nextSibling; return p.getAttribute('data-tessaly-host') + '>' +"
                                  " (n.nodeType === 8 ? '#' + n.data.trim() : n.localName); }).join(' ')")
                       .arg(QLatin1String(under))
                       .toUtf8()
                       .constData())
            .toString();
    };
    // Each comment, break and object gets one placeholder placed right before it.
    EXPECT_EQ(placed("body"), QStringLiteral("comment>#note br>br object>object"));
    EXPECT_EQ(app("getComputedStyle(document.getElementById('o')).display").toString(), QStringLiteral("none"));
    // The object itself is hidden, and its placeholder takes the object's width and height of 40
    // by 30.
    EXPECT_EQ(app("document.getElementById('o').previousSibling.offsetWidth + 'x' +"
                  " document.getElementById('o').previousSibling.offsetHeight").toString(),
              QStringLiteral("40x30"));

    const auto mark = [&](const char* kind) {
        return app(QStringLiteral("getComputedStyle(document.querySelector('[data-tessaly-host=\"%1\"]'), '::before').content")
                       .arg(QLatin1String(kind))
                       .toUtf8()
                       .constData())
            .toString();
    };
    EXPECT_EQ(mark("comment"), QStringLiteral("none"));
    DesignDetails details;
    // With these checks the comment and break placeholders show their marks; before that they show
    // none.
    details.glyphFlags = GlyphFlagsFromChecks(true, false, true, false);
    view.SetDetails(details);
    EXPECT_EQ(mark("comment"), QStringLiteral("\"<!-->\""));
    EXPECT_EQ(mark("br"), QStringLiteral("\"<br>\""));

    // A press on the object's box selects the object; a selection after the
    // break counts the page's text only.
    app("document.getElementById('o').previousSibling.dispatchEvent("
        "new MouseEvent('mousedown', {bubbles: true, cancelable: true, button: 0})); 1");
    ASSERT_TRUE(view.Scope().Begin());
    auto range = HtmlGetSelectionRange(view.Scope().Selection());
    ASSERT_TRUE(range && range->isControl);
    EXPECT_EQ(range->control.id(), QStringLiteral("o"));
    view.Scope().End();
    app("var t = document.getElementById('a').lastChild, r = document.createRange(); r.setStart(t, 1); r.setEnd(t, 2);"
        "getSelection().removeAllRanges(); getSelection().addRange(r); 1");
    ASSERT_TRUE(view.Scope().Begin());
    range = HtmlGetSelectionRange(view.Scope().Selection());
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->startElement.id(), QStringLiteral("a"));
    // The selection inside "three" is reported from the paragraph's start as offset 7, with the
    // placeholders left out of the count.
    EXPECT_EQ(range->startOffset, 7);

    // Content a unit replaces gets its placeholders back; those of what it
    // took away go.
    ASSERT_EQ(view.Scope().Unit(QStringLiteral("Edit"), [](HtmlDocument& d) {
        d.elementById(QStringLiteral("a")).setInnerHtml(QStringLiteral("x<!-- c -->y<br>z<br>"));
    }), UnitOutcome::Applied);
    view.Scope().End();
    // Worked through: the new content gets placeholders for its comment and both breaks, "note"
    // loses its placeholder, and the object's placeholder outside "a" stays.
    EXPECT_EQ(placed("#a"), QStringLiteral("comment>#c br>br br>br"));
    EXPECT_EQ(placed("body"), QStringLiteral("comment>#c br>br br>br object>object"));
    // Undo brings back the original placeholders along with the original content.
    command(57659);
    EXPECT_EQ(placed("body"), QStringLiteral("comment>#note br>br object>object"));

    // The saved file is the same with and without them.
    ASSERT_TRUE(view.SaveToFile(path(QStringLiteral("p/with.html"))));
    // leave() removes every placeholder. A file saved without them must match, byte for byte, the
    // one saved with them.
    app("window.__tsyDesign.leave()");
    ASSERT_EQ(placed("body"), QString());
    ASSERT_TRUE(view.SaveToFile(path(QStringLiteral("p/without.html"))));
    const QByteArray with = fileBytes(path(QStringLiteral("p/with.html")));
    EXPECT_FALSE(with.contains("tessaly"));
    EXPECT_TRUE(with.contains("<!-- note -->two<br>three"));
    EXPECT_EQ(with, fileBytes(path(QStringLiteral("p/without.html"))));
}

// Hidden elements show while the page is designed; "Respect visibility"
// keeps them hidden. Printing shows the page as it is.
TEST_F(ViewDesignTest, HiddenElementsShowUnlessVisibilityIsRespected)
{
    open(QStringLiteral("v/page.html"), "<html><head><style>.off { visibility: hidden; }</style></head><body>"
                                        "<p id=\"a\" class=\"off\">a</p><p id=\"b\" style=\"visibility: hidden\">b</p>"
                                        "<p id=\"c\">c</p></body></html>");
    const auto shown = [&] {
        return app("['a', 'b', 'c'].map(function (id) { return getComputedStyle(document.getElementById(id)).visibility; })"
                   ".join(' ')")
            .toString();
    };
    // While the page is designed, hidden elements show, whether they are hidden by a class or by
    // an inline style.
    EXPECT_EQ(shown(), QStringLiteral("visible visible visible"));
    DesignDetails details;
    details.respectVisibility = true;
    view.SetDetails(details);
    EXPECT_EQ(shown(), QStringLiteral("hidden hidden visible"));
    details.respectVisibility = false;
    view.SetDetails(details);
    EXPECT_EQ(shown(), QStringLiteral("visible visible visible"));
    // decor(false) removes the view's screen-only styling, so the page shows as printed, with its
    // own rules.
    app("window.__tsyDesign.decor(false)");
    EXPECT_EQ(shown(), QStringLiteral("hidden hidden visible")) << "the page as printed";
    // The only "visibility" in the page state is b's inline style, so the view's overrides never
    // reach the markup.
    EXPECT_EQ(DesignPageState::of(view.EditingScope().CurrentPage()).body.count(QStringLiteral("visibility")), 1);
}
