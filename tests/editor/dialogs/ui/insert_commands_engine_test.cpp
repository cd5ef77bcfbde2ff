// ctest-label: insertdlg;webengine
// The insert commands on a page in the engine: what they insert is one undo
// step that the page shows, that one Undo takes back and that the saved file
// keeps.
#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/xml_property_grid.h"
#include "editor/dialogs/ui/insert_flash_dlg.h"
#include "editor/dialogs/ui/insert_snippet_dlg.h"
#include "editor/editor_ids.h"
#include "editor/formula/node_kinds.h"
#include "editor/formula/widgets/formula_dlg.h"
#include "editor/insert_commands.h"
#include "editor/insert_question_dlg.h"
#include "editor/tree_ctrl_qa.h"
#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "framework/core/process_start.h"
#include "model/formatter/qa/formatter_qa.h"
#include "platform/classlib/cmd_target.h"
#include "editor/view_design.h"
#include "model/course/templates.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidgetItemIterator>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWebEngineScript>

#include <gtest/gtest.h>

namespace {

// The whole page is paragraph "a" with the text "one two". caret(3) sets the caret between "one"
// and " two", so a block insert at that point splits the paragraph into "one" and " two".
const char kPage[] = "<html><head><title>T</title></head><body><p id=\"a\">one two</p></body></html>";

// The snippet's code is escaped XML, so it reads as a div whose id is "n" followed by %%ID%% and
// whose content is the parameter $T$, which defaults to "x". The NOTE resource resolves to
// t/images/note.svg through xml:base, and the snippet test expects it under s/images after the
// insert.
const char kTemplates[] = R"(<tessaly><resources>
<resource identifier="NOTE" xml:base="images" href="note.svg"/></resources>
<snippets><snippet identifierref="NOTE"><sdesc>Note</sdesc>
<code>&lt;div id="n%%ID%%"&gt;&lt;img src="images/note.svg"&gt;$T$&lt;/div&gt;</code>
<parameters><item type="2" name="Text" id="$T$" value="x"><value>x</value></item></parameters></snippet></snippets>
</tessaly>)";

// Each test gets a design view in the engine showing s/page.html. The templates come from folder
// t, and the insert commands are pointed at folder s as both the page and the project folder.
class InsertCommandsEngineTest : public EngineViewTest<CViewDesign>
{
protected:
    // The order matters here. The files must exist before RegisterMachineFolder and Load read
    // them, and the context must be set before navigation. The two waits at the end make sure the
    // page is editable and the history holds the loaded body before any test runs a command.
    void SetUp() override
    {
        EngineViewTest<CViewDesign>::SetUp();
        // Writes the page, the template catalog, and the snippet's resource at the path its
        // xml:base and href give.
        ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("s/page.html")), kPage));
        ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("t/Templates.xml")), kTemplates));
        ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("t/images/note.svg")), "<svg/>"));
        // Registers t as the machine templates folder so that templates.Load finds
        // t/Templates.xml.
        ASSERT_TRUE(CTemplates::RegisterMachineFolder(path(QStringLiteral("t")), true));
        ASSERT_TRUE(templates.Load());
        // Creates a 20 by 10 picture at s/images/pic.png. The image tests name it relative to the
        // page as images/pic.png.
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("s/images"))));
        ASSERT_TRUE(QImage(20, 10, QImage::Format_RGB32).save(path(QStringLiteral("s/images/pic.png"))));
        // Copies the current context, changes only the folder and template getters, and writes it
        // back, so every other field keeps its value. The lambdas capture this, so they stay valid
        // only while the fixture lives.
        InsertCommandContext context = view.InsertCommands().Context();
        context.pageFolder = [this] { return path(QStringLiteral("s")); };
        context.projectFolder = context.pageFolder;
        context.templates = [this] { return &templates; };
        view.InsertCommands().SetContext(context);

        // Loads the page from disk. The waits below time out after 15000 ms.
        view.NavigateTo(path(QStringLiteral("s/page.html")));
        ASSERT_TRUE(view.WaitForDocumentComplete(15000));
        // Commands only edit once the page reports designMode "on".
        ASSERT_TRUE(waitUntil([&] { return app(QStringLiteral("document.designMode")).toString() == u"on"; }));
        // A non-empty current body means the view has recorded the loaded page. The first test
        // step is undone back to that body.
        ASSERT_TRUE(waitUntil([&] { return !view.History().Current().body.isEmpty(); }));
    }
    // Runs the script in QWebEngineScript's ApplicationWorld. The DOM is shared between worlds, so
    // these reads see the view's edits.
    QVariant app(const QString& script) { return runScript(view, script, QWebEngineScript::ApplicationWorld); }
    // Collapses the selection to a caret at offset `at` in paragraph a's first text node. The
    // trailing 1 gives the script a plain result.
    void caret(int at)
    {
        app(QStringLiteral("var r = document.createRange(); r.setStart(document.getElementById('a').firstChild, %1);"
                           "getSelection().removeAllRanges(); getSelection().addRange(r); 1")
                .arg(at));
    }
    // Looks only at paragraph a, so markup inserted after it does not change the value.
    QString live() { return app(QStringLiteral("document.getElementById('a').innerHTML")).toString(); }

    // Declared before templates, so it is constructed before templates and destroyed after it.
    TestSupport::ScopedRegistry registry;
    // Loaded in SetUp and handed out by address through the context getter, so it must outlive
    // every command call.
    CTemplates templates;
};

TEST_F(InsertCommandsEngineTest, ASnippetAtTheCaretIsInTheSavedFileWithItsPicture)
{
    caret(3);
    // The queued callback runs on the snippet dialog before the IDOK answer closes it. It sets the
    // first grid property, the $T$ parameter.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        auto& snippet = static_cast<CInsertSnippetDlg&>(dialog);
        // The value holds a tag. Both the shown page and the saved file must contain a real b
        // element, not escaped text.
        snippet.Grid()->GetProperty(0)->SetValue(CPropVariant::Text(QStringLiteral("Mind <b>this</b>")));
    });
    view.InsertCommands().OnInsertSnippet();
    // The whole snippet, box and resource, is exactly one step with the insert title.
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_INSERT)});
    const QString shown = app(QStringLiteral("document.body.innerHTML")).toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Mind <b>this</b>"))) << shown.toStdString();

    // Saves to a second file, so page.html stays as written. Reloading it with the HTML parser
    // checks what is on disk rather than the live DOM.
    ASSERT_TRUE(view.SaveToFile(path(QStringLiteral("s/saved.html"))));
    const HtmlDocument saved = HtmlDocument::load(path(QStringLiteral("s/saved.html")));
    const HtmlElement paragraph = saved.elementById(QStringLiteral("a"));
    ASSERT_FALSE(paragraph.isNull());
    HtmlElement box;
    // Keeps the last DIV whose id starts with 'n', which is the snippet's box, since the page has
    // no other DIV.
    for (const HtmlElement& e : saved.allElements()) {
        if (e.hasTag(QStringLiteral("DIV")) && e.id().startsWith(u'n'))
            box = e;
    }
    ASSERT_FALSE(box.isNull()) << saved.toHtml().toStdString();
    EXPECT_EQ(box.id().size(), 33); // "n" and 32 hexadecimal digits
    // The parameter's markup lies inside the box: its first b element reads "this".
    EXPECT_EQ(box.elementsByTag(QStringLiteral("b")).value(0).textContent(), QStringLiteral("this"));
    // The resource the snippet names is in the page folder.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("s/images/note.svg"))));
}

TEST_F(InsertCommandsEngineTest, AnImageIsInsertedAndUndoneInOneStep)
{
    // Taken before the caret moves. After the undo, paragraph a must equal it exactly.
    const QString before = live();
    caret(3);
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        // Field 151 gets the picture's path relative to the page, and field 152 gets a title that
        // contains double quotes.
        dialog.Item<QLineEdit>(151)->setText(QStringLiteral("images/pic.png"));
        dialog.Item<QLineEdit>(152)->setText(QStringLiteral("A \"pic\""));
    });
    view.InsertCommands().OnInsertImage();
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_INSERT)});
    const QString inserted = live();
    EXPECT_TRUE(inserted.contains(QStringLiteral("src=\"images/pic.png\""))) << inserted.toStdString();
    // The quotes come back as &quot; inside the title attribute, so the text stayed one attribute
    // value.
    EXPECT_TRUE(inserted.contains(QStringLiteral("title=\"A &quot;pic&quot;\""))) << inserted.toStdString();

    // One Undo removes the picture and empties the undo list.
    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_EQ(live(), before);
    EXPECT_TRUE(view.History().UndoTitles().isEmpty());
}

TEST_F(InsertCommandsEngineTest, BlockMarkupInAParagraphLeavesThePageWorkable)
{
    // A snippet's box at a caret inside a paragraph, then a picture in the
    // paragraph's second part: both steps apply, and the saved page reads
    // back as the view shows it.
    caret(3);
    // With no callback, the snippet goes in with its default parameter "x".
    recorder.QueueDialog(IDOK);
    view.InsertCommands().OnInsertSnippet();
    ASSERT_EQ(view.History().UndoTitles().size(), 1);
    // After the box split paragraph a, the second part is the element right after the div. Offset
    // 2 in its text " two" lies between " t" and "wo".
    app(QStringLiteral("var p = document.querySelector('div[id^=n]').nextElementSibling; var r = document.createRange();"
                       "r.setStart(p.firstChild, 2); getSelection().removeAllRanges(); getSelection().addRange(r); 1"));
    // Only the source is set. The saved picture has src alone, as the last check shows.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) { dialog.Item<QLineEdit>(151)->setText(QStringLiteral("images/pic.png")); });
    view.InsertCommands().OnInsertImage();
    EXPECT_EQ(view.History().UndoTitles().size(), 2);

    ASSERT_TRUE(view.SaveToFile(path(QStringLiteral("s/saved.html"))));
    const HtmlDocument saved = HtmlDocument::load(path(QStringLiteral("s/saved.html")));
    const HtmlElement body = saved.body();
    ASSERT_FALSE(body.isNull());
    // The live body and the saved file's body serialize the same way, so saving neither drops nor
    // adds anything the view shows.
    EXPECT_EQ(app(QStringLiteral("document.body.innerHTML")).toString(), body.innerHtml());
    const HtmlElementList parts = body.children();
    // Expects exactly three children: the first part of the paragraph, the box, and the second
    // part.
    ASSERT_EQ(parts.size(), 3) << body.innerHtml().toStdString();
    EXPECT_EQ(parts[0].outerHtml(), QStringLiteral("<p id=\"a\">one</p>"));
    EXPECT_EQ(parts[1].tagName(), QStringLiteral("DIV"));
    // The second part does not carry id "a", keeps its leading space, and holds the picture at
    // offset 2.
    EXPECT_EQ(parts[2].outerHtml(), QStringLiteral("<p> t<img src=\"images/pic.png\">wo</p>"));
}

TEST_F(InsertCommandsEngineTest, UpdateImageReloadsTheClickedPictureAndEditScriptWritesItsScript)
{
    // Adds two pictures of the same file, i with a ?v=1 query and j without one, plus a script
    // typed text/vbs. This lets the test tell the clicked element apart from the first match.
    app(QStringLiteral("document.body.insertAdjacentHTML('beforeend', '<p><img id=\"i\" src=\"images/pic.png?v=1\">"
                       "<img id=\"j\" src=\"images/pic.png\"></p><script id=\"s\" type=\"text/vbs\">x = 1</script>'); 1"));
    // The element the person right-clicked, not the first picture.
    ASSERT_TRUE(waitUntil([&] {
        // A right-button mousedown on j, repeated inside waitUntil until the view reports j as its
        // current element.
        app(QStringLiteral("document.getElementById('j').dispatchEvent(new MouseEvent('mousedown', {bubbles: true, button: 2})); 1"));
        return view.GetCurrentElement().id() == u"j";
    }));
    // Only j gets a fresh ?v= query. i keeps ?v=1. The value after v= is not checked.
    view.InsertCommands().OnUpdateImage();
    const QString src = app(QStringLiteral("document.getElementById('j').getAttribute('src')")).toString();
    EXPECT_TRUE(src.startsWith(QStringLiteral("images/pic.png?v="))) << src.toStdString();
    EXPECT_EQ(app(QStringLiteral("document.getElementById('i').getAttribute('src')")).toString(),
              QStringLiteral("images/pic.png?v=1"));

    ASSERT_TRUE(waitUntil([&] {
        app(QStringLiteral("document.getElementById('s').dispatchEvent(new MouseEvent('mousedown', {bubbles: true, button: 2})); 1"));
        return view.GetCurrentElement().id() == u"s";
    }));
    // Radio 355 is checked at open because it matches the vbs type. Choosing 353 writes
    // text/javascript, as the check after the call shows.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        // It opened with the script's language.
        EXPECT_TRUE(dialog.Item<QRadioButton>(355)->isChecked());
        dialog.Item<QRadioButton>(353)->setChecked(true);
        // The < must reach the script element as a plain character in its text.
        dialog.Item<QPlainTextEdit>(152)->setPlainText(QStringLiteral("var a = 1 < 2;"));
    });
    view.InsertCommands().OnEditScript(false);
    EXPECT_EQ(app(QStringLiteral("document.getElementById('s').getAttribute('type')")).toString(), QStringLiteral("text/javascript"));
    EXPECT_EQ(app(QStringLiteral("document.getElementById('s').textContent")).toString(), QStringLiteral("var a = 1 < 2;"));
}

// Loads a tools config that maps the img tag to the program /opt/tools/picture.
TEST_F(InsertCommandsEngineTest, OpenImageStartsTheTemplatesToolOnTheClickedPicture)
{
    XmlDocument tools = XmlDocument::create();
    bool parsed = false;
    tools.loadXML(QStringLiteral("<Templates><Config><tools><tool tag=\"img\">/opt/tools/picture</tool></tools></Config>"
                                 "</Templates>"),
                  &parsed);
    ASSERT_TRUE(parsed);
    // The getter returns the address of a local, so it is valid only inside this test.
    view.SetToolTemplates([&] { return &tools; });
    QList<QStringList> started;
    // Swaps the process launcher for one that records each argument list and reports a start. The
    // old launcher is put back right after the command.
    const ProcessLauncher previous = SetProcessLauncher([&](const QStringList& commandArgs, bool) {
        started.append(commandArgs);
        return StartedProcess{true, 1, 0};
    });
    // The picture's src carries a ?v=2 query that the launched path must not contain.
    app(QStringLiteral("document.body.insertAdjacentHTML('beforeend', '<p><img id=\"j\" src=\"images/pic.png?v=2\"></p>'); 1"));
    ASSERT_TRUE(waitUntil([&] {
        app(QStringLiteral("document.getElementById('j').dispatchEvent(new MouseEvent('mousedown', {bubbles: true, button: 2})); 1"));
        return view.GetCurrentElement().id() == u"j";
    }));
    // Executes command 32797 through the view's command routing while j is the current element.
    ASSERT_TRUE(view.OnCmdMsg(32797, CCmdTarget::Route::Execute, nullptr));
    SetProcessLauncher(previous);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.front().value(0), QStringLiteral("/opt/tools/picture"));
    // The second argument is the picture's file resolved against folder s, with the query removed.
    EXPECT_TRUE(started.front().value(1).endsWith(QStringLiteral("/s/images/pic.png"))) << started.front().value(1).toStdString();
}

TEST_F(InsertCommandsEngineTest, QuestionsGoInAsOneStepAndAQuestionOfThePageIsDeletedAsOne)
{
    // The format file is loaded from the templates folder two levels above the test data.
    CFormatterQA formatter;
    ASSERT_TRUE(formatter.LoadFormatFile(QDir::cleanPath(TestSupport::dataPath() + QStringLiteral("/../../templates"))));
    // Copies the context from SetUp and adds the formatter and the question database, so the
    // folder getters stay as they were.
    InsertCommandContext context = view.InsertCommands().Context();
    context.formatter = [&] { return &formatter; };
    context.databasePath = [] { return TestSupport::dataPath(QStringLiteral("questions/all_types.qadb")); };
    view.InsertCommands().SetContext(context);

    caret(3);
    // Makes the entry whose ident is QSINGLE current. If several match, the last one wins.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        Editor::CTreeCtrlQA& tree = static_cast<CInsertQuestionDlg&>(dialog).Tree();
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            if (tree.IdentOf(*it) == u"QSINGLE")
                tree.setCurrentItem(*it);
        }
    });
    view.InsertCommands().OnInsertQuestions();
    // Inserted questions are recorded under the paste title, not the insert title.
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_PASTE)});
    // The chosen question appears as exactly one form named QSINGLE.
    EXPECT_EQ(app(QStringLiteral("document.querySelectorAll('form[name=QSINGLE]').length")).toInt(), 1);
    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_EQ(app(QStringLiteral("document.querySelectorAll('form').length")).toInt(), 0);
    // Undo leaves paragraph a as it was loaded.
    EXPECT_EQ(live(), QStringLiteral("one two"));

    // A question element of the page: the caret inside it, then Delete.
    app(QStringLiteral("document.body.insertAdjacentHTML('beforeend', '<div id=\"QAG\"><form name=\"QA1\"><p id=\"q\">text</p>"
                       "</form></div>'); 1"));
    app(QStringLiteral("var r = document.createRange(); r.setStart(document.getElementById('q').firstChild, 2);"
                       "getSelection().removeAllRanges(); getSelection().addRange(r); 1"));
    // With the caret in q, the form goes and the QAG div stays, as one step with the delete title.
    view.InsertCommands().OnDeleteQuestion(false);
    EXPECT_EQ(app(QStringLiteral("document.querySelectorAll('form').length")).toInt(), 0);
    EXPECT_EQ(app(QStringLiteral("document.querySelectorAll('#QAG').length")).toInt(), 1);
    EXPECT_EQ(view.History().UndoTitles().value(0), LoadResourceString(IDS_UNDO_DELETE));
}

TEST_F(InsertCommandsEngineTest, AMovieFromOutsideIsCopiedOnceAndAFailedCopyInsertsNothing)
{
    // The frame rectangle 0..11000 by 0..8000 twips.
    const QByteArray movie = QByteArray("FWS\x0a\x40\x00\x00\x00", 8) + QByteArray::fromHex("7800055f00000fa000");
    ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("outside/m.swf")), movie));
    // A different file already has the destination name, so the copy asks before replacing it.
    ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("s/images/m.swf")), "other bytes"));
    const QString outside = path(QStringLiteral("outside/m.swf"));
    caret(3);
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        // TakeMovie sets the movie from the outside folder as if it had been browsed.
        static_cast<CInsertFlashDlg&>(dialog).TakeMovie(outside);
    });
    // The queued answer is used by the message box the conflict raises.
    recorder.QueueAnswer(IDYES); // replace the other bytes
    view.InsertCommands().OnInsertFlash();
    // Exactly one message is shown, with string id 959.
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().front().stringId, 959u);
    QFile copied(path(QStringLiteral("s/images/m.swf")));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    // The destination now holds the outside movie's bytes, not "other bytes".
    EXPECT_EQ(copied.readAll(), movie);
    // No Flash markup in these templates: the embedded player with the size.
    const QString shown = app(QStringLiteral("document.body.innerHTML")).toString();
    // At 20 twips per pixel, 11000 by 8000 twips gives 550px by 400px.
    EXPECT_TRUE(shown.contains(QStringLiteral("src=\"images/m.swf\" width=\"550px\" height=\"400px\""))) << shown.toStdString();
    ASSERT_EQ(view.History().UndoTitles().size(), 1);

    // "images" cannot hold the copy: a message, and nothing inserted.
    ASSERT_TRUE(QDir(path(QStringLiteral("s/images"))).removeRecursively());
    // A plain file named images stands where the folder should be, so s/images/m.swf cannot be
    // written.
    ASSERT_TRUE(TestSupport::writeFile(path(QStringLiteral("s/images")), "a file"));
    caret(1);
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        static_cast<CInsertFlashDlg&>(dialog).TakeMovie(outside);
    });
    // Collects the reported texts so the test can count them instead of showing them.
    struct Reports final : IErrorReporter
    {
        void Report(const QString& text) override { texts << text; }
        QStringList texts;
    } reports;
    // Stays installed for both calls below, so the count covers the failed copy and the empty OK.
    SetUserMessageReporter(&reports);
    view.InsertCommands().OnInsertFlash();
    // OK without a movie: nothing to copy or insert, nothing to report.
    recorder.QueueDialog(IDOK);
    view.InsertCommands().OnInsertFlash();
    SetUserMessageReporter(nullptr);
    // Only the failed copy is reported, and its text names the movie.
    ASSERT_EQ(reports.texts.size(), 1);
    EXPECT_TRUE(reports.texts.front().contains(QStringLiteral("m.swf"))) << reports.texts.front().toStdString();
    // Still one step: neither call added to the history.
    EXPECT_EQ(view.History().UndoTitles().size(), 1);
}

TEST_F(InsertCommandsEngineTest, AFormulaGoesInAsAPictureWithItsFormulaAndANameOutsideImagesIsRefused)
{
    struct Reports final : IErrorReporter
    {
        void Report(const QString& text) override { texts << text; }
        QStringList texts;
    } reports;
    SetUserMessageReporter(&reports);
    caret(3);
    // Builds a dialog callback that checks the proposed file name, sets the tree to a + b, and
    // types a name into field 151.
    const auto formula = [](const char* name, const char* proposed) {
        return [name, proposed](CDialog& dialog) {
            auto& editor = static_cast<CFormulaDlg&>(dialog);
            EXPECT_EQ(editor.fileName, QString::fromLatin1(proposed));
            CNode* plus = editor.tree.CreateRoot(FormulaKind::Plus);
            for (const char* text : {"a", "b"}) {
                std::unique_ptr<CNode> variable = CreateFormulaNode(FormulaKind::Variable);
                variable->SetText(QString::fromLatin1(text));
                // Variable "a" becomes the left operand and "b" the right one.
                if (*text == 'a')
                    plus->SetLeft(std::move(variable));
                else
                    plus->SetRight(std::move(variable));
            }
            dialog.Item<QLineEdit>(151)->setText(QString::fromLatin1(name));
        };
    };
    // The first free name is proposed; a refused name is asked for again.
    recorder.QueueDialog(IDOK, formula("../x", "Form001.png"));
    // The second dialog opens with the refused name and is given "energy".
    recorder.QueueDialog(IDOK, formula("energy", "../x"));
    view.InsertCommands().OnInsertFormula();
    SetUserMessageReporter(nullptr);
    // Exactly one refusal is reported.
    EXPECT_EQ(reports.texts.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("s/x.png"))));
    // Both the rendered picture and its .form file are written under s/images.
    EXPECT_TRUE(QImage(path(QStringLiteral("s/images/energy.png"))).width() > 0);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("s/images/energy.form"))).size() > 0);
    EXPECT_TRUE(live().contains(QStringLiteral("<img src=\"images/energy.png\">"))) << live().toStdString();

    // The picture opens the formula again; OK writes both files anew.
    QFile::remove(path(QStringLiteral("s/images/energy.png")));
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        auto& editor = static_cast<CFormulaDlg&>(dialog);
        ASSERT_NE(editor.tree.GetRoot(), nullptr);
        EXPECT_EQ(editor.fileName, QStringLiteral("energy.png"));
        // When an existing formula is edited, the file name cannot be changed.
        EXPECT_FALSE(editor.fileNameEditable);
    });
    EXPECT_TRUE(view.InsertCommands().EditFormulaImage(path(QStringLiteral("s/images/energy.png"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("s/images/energy.png"))));
    // A picture without a formula beside it is not one.
    EXPECT_FALSE(view.InsertCommands().EditFormulaImage(path(QStringLiteral("s/images/pic.png"))));
}

TEST_F(InsertCommandsEngineTest, ANewScriptGoesInOnlyAfterOkAndOnlyWhereThePageIsEditable)
{
    caret(3);
    // A cancelled dialog must add neither a script nor an undo step.
    recorder.QueueDialog(IDCANCEL);
    view.InsertCommands().OnInsertScript();
    EXPECT_EQ(app(QStringLiteral("document.scripts.length")).toInt(), 0);
    EXPECT_TRUE(view.History().UndoTitles().isEmpty());

    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        dialog.Item<QPlainTextEdit>(152)->setPlainText(QStringLiteral("if (a < b) go();"));
        // Field 155 sets the new script's id, which the checks below use to find it.
        dialog.Item<QLineEdit>(155)->setText(QStringLiteral("s1"));
    });
    view.InsertCommands().OnInsertScript();
    // A new script gets type text/javascript without a language being chosen.
    EXPECT_EQ(app(QStringLiteral("document.getElementById('s1').getAttribute('type')")).toString(), QStringLiteral("text/javascript"));
    EXPECT_EQ(app(QStringLiteral("document.getElementById('s1').textContent")).toString(), QStringLiteral("if (a < b) go();"));
    EXPECT_EQ(view.History().UndoTitles().size(), 1);

    // Inside a part the page keeps from editing, nothing is asked.
    app(QStringLiteral("document.body.insertAdjacentHTML('beforeend', '<div contenteditable=\"false\"><p id=\"ro\">fixed</p></div>'); 1"));
    app(QStringLiteral("var r = document.createRange(); r.setStart(document.getElementById('ro').firstChild, 2);"
                       "getSelection().removeAllRanges(); getSelection().addRange(r); 1"));
    // Counts the dialogs so far. No dialog may open and no script may be added.
    const int dialogs = recorder.dialogs().size();
    view.InsertCommands().OnInsertScript();
    EXPECT_EQ(recorder.dialogs().size(), dialogs);
    EXPECT_EQ(app(QStringLiteral("document.scripts.length")).toInt(), 1);
}

TEST_F(InsertCommandsEngineTest, CancelChangesNothing)
{
    caret(3);
    // Each cancel is queued right before its command, so each dialog gets its own answer.
    recorder.QueueDialog(IDCANCEL);
    view.InsertCommands().OnInsertImage();
    recorder.QueueDialog(IDCANCEL);
    view.InsertCommands().OnInsertSnippet();
    EXPECT_TRUE(view.History().UndoTitles().isEmpty());
    EXPECT_EQ(live(), QStringLiteral("one two"));
    // After both cancelled dialogs, the view is not left held.
    EXPECT_FALSE(view.IsHeld());
}

} // namespace

