// ctest-label: designedit;webengine
// The element commands of the design view in the engine: the context menu
// follows the element under the click, its commands work on that element as
// one undo step each, a double-click starts the element's tool with one
// argument, and the property sheet writes its changes as one step.
#include "controls/dialogs/multi_page_dlg.h"
#include "editor/editor_ids.h"
#include "editor/html_properties_ppg.h"
#include "editor/html_property_grid.h"
#include "editor/view_design.h"
#include "editor/page_tool_commands.h"
#include "editor/quick_edit_dlg.h"
#include "editor/view_design_ids.h"
#include "framework/core/process_start.h"
#include "framework/xml/xml_dom.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/framework/app/program_checks.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWebEngineScript>

#include <gtest/gtest.h>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every test here loads this page. The image "i" has a src with a space, an escaped quote and a
// query, so the double-click test can check how the tool's argument is cut. "f" gets a formula
// file written beside it by that test. The paragraph "q" sits inside the division "QA7" for the
// question row of the menu test. "s" is the form control that the right-click test selects.
const char kPage[] =
    "<html><head><title>T</title></head><body>"
    "<p id=\"p\">one <b id=\"b\">two</b> three</p>"
    "<img id=\"i\" src=\"pics/a b&quot;.png?v=2\" title=\"\" class=\"c\" onclick=\"go()\" width=\"20\" height=\"20\">"
    "<img id=\"f\" src=\"pics/f1.png\" width=\"20\" height=\"20\">"
    "<table id=\"t\" border=\"1\"><tr><td id=\"td\">cell</td></tr></table>"
    "<div id=\"QA7\"><p id=\"q\">question</p></div>"
    "<form><select id=\"s\"><option>x</option></select></form>"
    "</body></html>";

// Every command of the menu and its submenus.
std::set<uint32_t> commandsOf(const QMenu* menu)
{
    std::set<uint32_t> ids;
    for (QAction* action : menu->actions()) {
        // Submenus are walked recursively, so a command that sits only in a nested submenu, such
        // as the cell menu's merge command, is still listed. Separators carry no command and are
        // skipped.
        if (action->menu())
            ids.merge(commandsOf(action->menu()));
        else if (!action->isSeparator())
            ids.insert(action->data().toUInt());
    }
    return ids;
}

// Each test starts with a design view already showing kPage, with editing on and a first history
// state recorded. A test may replace the process launcher, and TearDown resets it.
class ViewDesignElementsTest : public EngineViewTest<CViewDesign>
{
protected:
    void SetUp() override
    {
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        EngineViewTest<CViewDesign>::SetUp();
        ASSERT_TRUE(TestSupport::writeFile(path(u"s/page.html"_s), kPage));
        view.NavigateTo(path(u"s/page.html"_s));
        ASSERT_TRUE(view.WaitForDocumentComplete(15000));
        // Waiting first for designMode and then for a non-empty body in the history makes every
        // test start from the recorded loaded state. The undo counts and titles checked below rely
        // on that state.
        ASSERT_TRUE(waitUntil([&] { return app(u"document.designMode"_s).toString() == u"on"; }));
        ASSERT_TRUE(waitUntil([&] { return !view.History().Current().body.isEmpty(); }));
    }
    // The recording launchers capture a list that is local to a test, so clearing the launcher
    // here keeps the lambda from being called after that list is gone.
    void TearDown() override { SetProcessLauncher({}); }

    // Scripts run in the ApplicationWorld, which is apart from the page's own script world. The
    // helpers therefore see the DOM but not the page's variables.
    QVariant app(const QString& script) { return runScript(view, script, QWebEngineScript::ApplicationWorld); }
    // A mouse event of the page on the element with the id.
    void mouse(const char* type, const char* id, int button = 0)
    {
        // The event bubbles, so the view's listeners higher up the tree receive it. Button 2 is
        // the DOM's value for the right button. The trailing 1 gives runScript a plain value to
        // wait for.
        app(u"document.getElementById('%1').dispatchEvent(new MouseEvent('%2', {bubbles: true, button: %3})); 1"_s
                .arg(QLatin1String(id), QLatin1String(type))
                .arg(button));
    }
    // The same without waiting for the page's answer, as a person's click.
    void post(const char* type, const char* id)
    {
        // runJavaScript without a callback returns at once. The view handles the event later from
        // the event loop, so tests that use this helper must wait for its effect.
        view.page()->runJavaScript(
            u"document.getElementById('%1').dispatchEvent(new MouseEvent('%2', {bubbles: true})); 1"_s.arg(
                QLatin1String(id), QLatin1String(type)),
            QWebEngineScript::ApplicationWorld);
    }
    void caretIn(const char* id, int offset)
    {
        // Collapses the selection to a caret inside the element's first child, which must be a
        // text node. For example, caretIn("p", 3) puts the caret right after "one".
        app(u"var r = document.createRange(); r.setStart(document.getElementById('%1').firstChild, %2);"
            "getSelection().removeAllRanges(); getSelection().addRange(r); 1"_s.arg(QLatin1String(id))
                .arg(offset));
    }
    // Shows the context menu as the engine asks for it, and chooses the
    // command (0: none); the menu's commands.
    std::set<uint32_t> contextMenu(uint32_t choose = 0)
    {
        std::set<uint32_t> ids;
        bool shown = false;
        // A timer polls every 20 ms for the popup. On its first sight of a menu the handler
        // records the commands, triggers the chosen one if any, and closes the menu. The flag
        // shown keeps it from acting on a later popup.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || shown)
                return;
            shown = true;
            ids = commandsOf(menu);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                // Only actions that are not submenus are compared with choose. A command that
                // exists only in a submenu is listed in ids but is never triggered.
                if (choose != 0 && !action->menu() && action->data().toUInt() == choose)
                    chosen = action;
            }
            if (chosen)
                chosen->trigger();
            menu->close();
        });
        poll.start(20);
        // Every call uses the same point. The kind of menu therefore comes from the element the
        // last mousedown reached, not from this position.
        EXPECT_TRUE(view.OnShowContextMenu(CHtmlView::ContextKind::Default, view.mapToGlobal(QPoint(10, 10))));
        // If no popup appears within 5 seconds this check fails, and ids is returned empty.
        EXPECT_TRUE(waitUntil([&] { return shown; }, 5000));
        return ids;
    }
    bool exists(const char* id)
    {
        // "!!" turns the element or null into a boolean, so a removed element reads as false.
        return app(u"!!document.getElementById('%1')"_s.arg(QLatin1String(id))).toBool();
    }
};

TEST_F(ViewDesignElementsTest, ContextMenuFollowsTheElementUnderTheClick)
{
    const struct
    {
        const char* id;
        // This is also the member by which the other rows are checked to be absent.
        uint32_t present; // a command only this menu has
    } rows[] = {
        {"b", ID_DELETE_ELEMENT}, // an ordinary element: menu 60
        {"i", 32797},             // image: menu 63, "Open"
        {"t", 32566},             // table: menu 61, "Convert to Text"
        {"td", 32561},            // cell: menu 62, "Merge Cells" among the submenus
        {"q", 32779},             // inside a question: menu 70, "Delete" question
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // A right-button press on the row's element, then movement over the paragraph. Only the
        // press is meant to decide which menu appears.
        mouse("mousedown", row.id, 2);
        // Moving over another element changes nothing.
        mouse("mousemove", "p");
        mouse("mouseover", "p");
        const std::set<uint32_t> ids = contextMenu();
        EXPECT_TRUE(ids.count(row.present)) << ::testing::PrintToString(ids);
        for (const auto& other : rows) {
            // The delete command is left out of the absence check because other menus may offer it
            // as well. Only the commands specific to each row must be missing from the other
            // menus.
            if (other.present != row.present && other.present != ID_DELETE_ELEMENT)
                EXPECT_FALSE(ids.count(other.present)) << other.present;
        }
    }
}

TEST_F(ViewDesignElementsTest, DeletingTheSelectedImageIsOneUndoStep)
{
    // Only a right press is given here, with no selection set in the page, yet the image becomes
    // the current element.
    mouse("mousedown", "i", 2);
    // Reading the current element takes the page's latest state too.
    EXPECT_EQ(view.GetCurrentElement().id(), u"i"_s);
    EXPECT_EQ(view.GetSelectedTag(), u"IMG"_s);
    CCmdUI item(ID_DELETE_ELEMENT);
    ASSERT_TRUE(view.OnCmdMsg(ID_DELETE_ELEMENT, CCmdTarget::Route::Update, &item));
    EXPECT_TRUE(item.enabled());
    // The Update route fills the CCmdUI with the enabled state and a text that names the selected
    // tag.
    EXPECT_EQ(item.text(), u"Delete <IMG>."_s);

    ASSERT_TRUE(view.OnCmdMsg(ID_DELETE_ELEMENT, CCmdTarget::Route::Execute, nullptr));
    EXPECT_FALSE(exists("i"));
    // Exactly one step, titled with the delete string, proves the removal was recorded once.
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_DELETE)});
    // Undoing one step brings the image back, so the deletion was a single step.
    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_TRUE(exists("i"));
}

TEST_F(ViewDesignElementsTest, DeleteChosenInTheElementMenu)
{
    // The bold element's contents are selected. Deleting the element then leaves the spaces that
    // flanked it: "one " plus " three" gives "one  three".
    app(u"var r = document.createRange(); r.selectNodeContents(document.getElementById('b'));"
        "getSelection().removeAllRanges(); getSelection().addRange(r); 1"_s);
    mouse("mousedown", "b", 2);
    const std::set<uint32_t> ids = contextMenu(ID_DELETE_ELEMENT);
    ASSERT_TRUE(ids.count(ID_DELETE_ELEMENT));
    // The removal is polled for rather than checked at once, since it follows an action triggered
    // from inside the popup handler.
    EXPECT_TRUE(waitUntil([&] { return !exists("b"); }));
    EXPECT_EQ(app(u"document.getElementById('p').innerHTML"_s).toString(), u"one  three"_s);
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_DELETE)});
}

// A right click on a form control makes it the selection, so its menu's
// Delete takes the control and not the element where the caret was before.
TEST_F(ViewDesignElementsTest, RightClickOnASelectionListSelectsIt)
{
    caretIn("p", 2);
    mouse("mousedown", "s", 2);
    mouse("contextmenu", "s", 2);
    EXPECT_EQ(view.GetCurrentElement().id(), u"s"_s);
    EXPECT_EQ(view.GetSelectedTag(), u"SELECT"_s);
    const std::set<uint32_t> ids = contextMenu(ID_DELETE_ELEMENT);
    ASSERT_TRUE(ids.count(ID_DELETE_ELEMENT));
    EXPECT_TRUE(waitUntil([&] { return !exists("s"); }));
    // The paragraph that held the caret before the right click stays, so Delete acted only on the
    // select.
    EXPECT_TRUE(exists("p"));
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_DELETE)});
}

TEST_F(ViewDesignElementsTest, PageBreakAtTheCaretIsSaved)
{
    // Offset 3 puts the caret after "one". The break splits the paragraph there: "one", then the
    // rule, then a new block holding " <b>two</b> three".
    caretIn("p", 3);
    ASSERT_TRUE(view.OnCmdMsg(ID_PAGE_BREAK, CCmdTarget::Route::Execute, nullptr));
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_PAGE_BREAK)});
    // The rule ends the paragraph there, as reading the saved page does.
    EXPECT_EQ(app(u"document.getElementById('p').innerHTML"_s).toString(), u"one"_s);
    EXPECT_EQ(app(u"document.getElementById('p').nextElementSibling.outerHTML"_s).toString(),
              u"<hr class=\"PageBreak\">"_s);
    EXPECT_EQ(app(u"document.getElementById('p').nextElementSibling.nextElementSibling.innerHTML"_s).toString(),
              u" <b id=\"b\">two</b> three"_s);
    // Saving and reading the file back checks that exactly one HR with the class PageBreak reaches
    // the file.
    ASSERT_TRUE(view.SaveToFile(path(u"s/saved.html"_s)));
    const HtmlDocument saved = HtmlDocument::load(path(u"s/saved.html"_s));
    const HtmlElementList rules = saved.elementsByTag(u"HR"_s);
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules.at(0).className(), u"PageBreak"_s);
}

TEST_F(ViewDesignElementsTest, DoubleClickStartsTheToolOrTheFormulaEditor)
{
    // The tool templates map the tag img to a tool path. SetToolTemplates takes a getter, so the
    // document must outlive the view's use of it within this test.
    XmlDocument templates = XmlDocument::create();
    bool parsed = false;
    templates.loadXML(u"<Templates><Config><tools><tool tag=\"img\">/opt/tools/picture</tool></tools></Config>"
                      "</Templates>"_s,
                      &parsed);
    ASSERT_TRUE(parsed);
    view.SetToolTemplates([&] { return &templates; });
    QList<QStringList> started;
    // Records the argument list instead of starting a process. The first entry of each list is the
    // tool and the rest are its arguments.
    SetProcessLauncher([&](const QStringList& commandArgs, bool) {
        started.append(commandArgs);
        return StartedProcess{true, 1, 0};
    });
    QStringList formulas;
    view.SetFormulaEditor([&](const QString& image, const QString& formula) {
        formulas << QDir::cleanPath(image) << QDir::cleanPath(formula);
        return true;
    });
    // The .form file beside f1.png is what sends "f" to the formula editor. "i" has no such file,
    // so it goes to the tool instead.
    ASSERT_TRUE(TestSupport::writeFile(path(u"s/pics/f1.form"_s), "formula"));
    const QString folder = QDir::cleanPath(path(u"s"_s));

    // The src as written, cut before its "?", as one argument.
    post("dblclick", "i");
    ASSERT_TRUE(waitUntil([&] { return !started.isEmpty(); }));
    // Worked through: the src attribute reads pics/a b".png?v=2. It is cut before "?" and resolved
    // against the page folder, giving folder/pics/a b".png as a single argument with its space and
    // quote kept.
    EXPECT_EQ(started.front(), (QStringList{u"/opt/tools/picture"_s, folder + u"/pics/a b\".png"_s}));

    // An image with a formula file beside it opens the formula editor.
    post("dblclick", "f");
    ASSERT_TRUE(waitUntil([&] { return !formulas.isEmpty(); }));
    EXPECT_EQ(formulas, (QStringList{folder + u"/pics/f1.png"_s, folder + u"/pics/f1.form"_s}));

    // A tag without a tool starts nothing.
    post("dblclick", "p");
    post("dblclick", "td");
    // The events are posted without waiting, so the test pauses to let them be handled. The count
    // must still be 1, because neither p nor td has a tool entry.
    QTest::qWait(300);
    EXPECT_EQ(started.size(), 1);
}

TEST_F(ViewDesignElementsTest, PropertySheetWritesItsChangesAsOneStep)
{
    mouse("mousedown", "i", 2);
    QStringList attributeRows;
    QStringList eventRows;
    // The handler runs when the next dialog opens, and the dialog then ends with IDOK. A failed
    // ASSERT inside it ends only the handler.
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        auto& sheet = static_cast<CMultiPageTabDlg&>(dialog);
        ASSERT_EQ(sheet.GetPageCount(), 2);
        // The attribute page shows first; the event page when chosen.
        CHtmlPropertyGrid* attributes = static_cast<CHtmlPropertiesPPg*>(sheet.GetPageInfo(0).page)->GetGrid();
        ASSERT_TRUE(attributes);
        EXPECT_EQ(sheet.windowTitle(), u"Properties of <IMG>"_s);
        ASSERT_TRUE(sheet.ShowPage(1));
        CHtmlPropertyGrid* events = static_cast<CHtmlPropertiesPPg*>(sheet.GetPageInfo(1).page)->GetGrid();
        ASSERT_TRUE(events);
        for (CGridItemBase* item : attributes->m_items)
            attributeRows << item->m_strName;
        for (CGridItemBase* item : events->m_items)
            eventRows << item->m_strName;
        // Only title and class are changed and marked modified. Every other row keeps its value
        // and its unmodified state.
        for (CGridItemBase* base : attributes->m_items) {
            auto* item = static_cast<CGridItem*>(base);
            if (item->m_strName == u"title")
                item->m_strValue = u"A \"cat\""_s;
            else if (item->m_strName == u"class")
                item->m_strValue.clear();
            else
                continue;
            item->SetModified(true);
        }
        // The event grid holds one row, onclick, so its first item is the handler that gets
        // changed.
        auto* click = static_cast<CGridItem*>(events->m_items.front());
        click->m_strValue = u"stop()"_s;
        click->SetModified(true);
    });
    ASSERT_TRUE(view.OnCmdMsg(ID_ELEMENT_PROPERTIES, CCmdTarget::Route::Execute, nullptr));
    // With a value first, each group by name; the handlers on their own page.
    EXPECT_EQ(attributeRows, (QStringList{u"class"_s, u"height"_s, u"id"_s, u"src"_s, u"width"_s, u"title"_s}));
    EXPECT_EQ(eventRows, QStringList{u"onclick"_s});
    EXPECT_EQ(app(u"document.getElementById('i').getAttribute('title')"_s).toString(), u"A \"cat\""_s);
    // Emptying class removes the attribute rather than writing an empty one.
    EXPECT_FALSE(app(u"document.getElementById('i').hasAttribute('class')"_s).toBool());
    EXPECT_EQ(app(u"document.getElementById('i').getAttribute('onclick')"_s).toString(), u"stop()"_s);
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_PROPERTIES)});

    // A single undo restores class "c", so the title, class and handler changes were applied as
    // one step.
    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_EQ(app(u"document.getElementById('i').getAttribute('class')"_s).toString(), u"c"_s);
}

TEST_F(ViewDesignElementsTest, CreateDivisionAsksForIdAndClassAndIsOneStep)
{
    // The empty class is left out.
    app(u"var p = document.getElementById('p'), r = document.createRange(); r.setStart(p.firstChild, 0);"
        "r.setEnd(p.firstChild, 3); getSelection().removeAllRanges(); getSelection().addRange(r); 1"_s);
    // Only the edit with id 151 is filled, with "a". The class is left empty, so the resulting
    // division has an id and no class attribute.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDialogId(), 3698u);
        EXPECT_EQ(dialog.windowTitle(), u"Attributes"_s);
        dialog.Item<QLineEdit>(151)->setText(u"a"_s);
    });
    ASSERT_TRUE(view.OnCmdMsg(ID_CREATE_DIVISION, CCmdTarget::Route::Execute, nullptr));
    // Offsets 0 to 3 select "one", which becomes the whole content of the new division.
    EXPECT_EQ(app(u"document.getElementById('a').outerHTML"_s).toString(), u"<div id=\"a\">one</div>"_s);
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_FORMATTING)});

    // With an image selected Create Span asks nothing and changes nothing.
    mouse("mousedown", "i");
    // The dialog count is taken before Create Span runs. An equal count afterwards and an undo
    // count still at 1 show that it opened nothing and recorded nothing.
    const qsizetype dialogs = recorder.dialogs().size();
    ASSERT_TRUE(view.OnCmdMsg(ID_CREATE_SPAN, CCmdTarget::Route::Execute, nullptr));
    EXPECT_EQ(recorder.dialogs().size(), dialogs);
    EXPECT_EQ(view.History().UndoCount(), 1);
}

TEST_F(ViewDesignElementsTest, BlockMarkupInAParagraphLeavesThePageWorkable)
{
    // Offsets 1 to 3 select "ne" of "one ". The division splits the paragraph into "o", the
    // division "ne", and a following block holding " <b>two</b> three".
    app(u"var p = document.getElementById('p'), r = document.createRange(); r.setStart(p.firstChild, 1);"
        "r.setEnd(p.firstChild, 3); getSelection().removeAllRanges(); getSelection().addRange(r); 1"_s);
    recorder.QueueDialog(IDOK, [](CDialog& dialog) { dialog.Item<QLineEdit>(151)->setText(u"w"_s); });
    ASSERT_TRUE(view.OnCmdMsg(ID_CREATE_DIVISION, CCmdTarget::Route::Execute, nullptr));
    // The division ends the paragraph there, as reading the saved page does.
    EXPECT_EQ(app(u"document.getElementById('p').outerHTML"_s).toString(), u"<p id=\"p\">o</p>"_s);
    EXPECT_EQ(app(u"document.getElementById('p').nextElementSibling.outerHTML"_s).toString(),
              u"<div id=\"w\">ne</div>"_s);
    EXPECT_EQ(app(u"document.getElementById('w').nextElementSibling.innerHTML"_s).toString(),
              u" <b id=\"b\">two</b> three"_s);

    // A later insertion after the division still reaches the page and the
    // saved file.
    app(u"var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT), t;"
        "while ((t = w.nextNode()) && t.data != ' three') {}"
        "var r = document.createRange(); r.setStart(t, 2); getSelection().removeAllRanges(); getSelection().addRange(r); 1"_s);
    // The walker stops at the text node " three", and offset 2 places the caret after " t". The
    // break is inserted there, after the division.
    ASSERT_TRUE(view.OnCmdMsg(ID_PAGE_BREAK, CCmdTarget::Route::Execute, nullptr));
    EXPECT_EQ(view.History().UndoCount(), 2);
    EXPECT_EQ(app(u"document.querySelectorAll('hr.PageBreak').length"_s).toInt(), 1);
    ASSERT_TRUE(view.SaveToFile(path(u"s/saved.html"_s)));
    const HtmlDocument saved = HtmlDocument::load(path(u"s/saved.html"_s));
    EXPECT_EQ(saved.elementById(u"w"_s).textContent(), u"ne"_s);
    EXPECT_EQ(saved.elementsByTag(u"HR"_s).size(), 1);
    // Worked through: " <b>two</b> t" comes before the rule, so the saved body's text still holds
    // "two t" in one piece.
    EXPECT_TRUE(saved.body().textContent().contains(u"two t"_s)) << saved.body().innerHtml().toStdString();
}

TEST_F(ViewDesignElementsTest, EditHtmlIsOfferedByTheSelectedTag)
{
    const struct
    {
        const char* id;
        bool enabled;
    } rows[] = {{"td", false}, {"t", true}, {"i", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        mouse("mousedown", row.id);
        // After the press on the cell the caret is put inside it as well, and the command must
        // then be disabled.
        if (QByteArray(row.id) == "td")
            caretIn("td", 1);
        // The rows run in order against the same page, so each read has to pick up the latest
        // press.
        view.GetCurrentElement(); // takes the page's latest state
        CCmdUI item(ID_EDIT_ELEMENT_HTML);
        ASSERT_TRUE(view.OnCmdMsg(ID_EDIT_ELEMENT_HTML, CCmdTarget::Route::Update, &item));
        EXPECT_EQ(item.enabled(), row.enabled);
    }
}

TEST_F(ViewDesignElementsTest, EditOpensTheDialogOfTheElementsKind)
{
    const struct
    {
        const char* id;
        bool quickEdit; // else a dialog of its own
    } rows[] = {{"s", false}, {"b", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // The whole element is selected with selectNode, so the command works on that element.
        app(u"var r = document.createRange(); r.selectNode(document.getElementById('%1'));"
            "getSelection().removeAllRanges(); getSelection().addRange(r); 1"_s.arg(QLatin1String(row.id)));
        view.GetCurrentElement(); // takes the page's latest state
        // The dialog is cancelled, so nothing changes. Only which dialog opened is checked: the
        // quick-edit dialog for "b", a dialog of its own for the select.
        recorder.QueueDialog(IDCANCEL);
        const qsizetype before = recorder.dialogs().size();
        ASSERT_TRUE(view.OnCmdMsg(ID_EDIT_ELEMENT, CCmdTarget::Route::Execute, nullptr));
        ASSERT_EQ(recorder.dialogs().size(), before + 1);
        EXPECT_EQ(recorder.dialogs().back().id == IDD_QUICK_EDIT, row.quickEdit);
    }
}

TEST_F(ViewDesignElementsTest, GridwrightButtonStartsItWithOneEmptyArgument)
{
    QList<QStringList> started;
    SetProcessLauncher([&](const QStringList& commandArgs, bool) {
        started.append(commandArgs);
        return StartedProcess{true, 1, 0};
    });
    ASSERT_TRUE(view.OnCmdMsg(ID_RUN_GRIDWRIGHT, CCmdTarget::Route::Execute, nullptr));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.front().size(), 2);
    EXPECT_TRUE(started.front().at(0).endsWith(u"/Gridwright"_s));
    // The second argument is an empty string that is still passed as its own argument, which is
    // why the list has size 2.
    EXPECT_EQ(started.front().at(1), QString());
}

} // namespace
