// ctest-label: tabledlg;webengine
// The table commands on a page in the engine: a table from a template and a
// cell's properties each go in as one undo step that one Undo takes back,
// and a cancelled dialog leaves no step.
#include "controls/grid/grid_view.h"
#include "editor/design_table_commands.h"
#include "editor/dialogs/ui/edit_select_dlg.h"
#include "editor/dialogs/table_dialog_ids.h"
#include "editor/dialogs/table_templates.h"
#include "editor/view_design.h"
#include "framework/xml/xml_helpers.h"
#include "tests/platform/webview/engine_test_support.h"
#include "tests/support/test_environment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QWebEngineScript>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The page has paragraph a, button btn, a multiple select s with A selected and B valued "b", and
// a 2 by 2 table t with cells c1 to c4.
const char kPage[] = "<html><head><title>T</title></head><body><p id=\"a\">before</p><button id=\"btn\">Go</button>"
                     "<p><select id=\"s\" multiple><option selected>A</option><option value=\"b\">B</option></select></p>"
                     "<table id=\"t\"><tr><td id=\"c1\">one</td><td id=\"c2\">two</td></tr>"
                     "<tr><td id=\"c3\">three</td><td id=\"c4\">four</td></tr></table></body></html>";

class TableCommandsEngineTest : public EngineViewTest<CViewDesign>
{
protected:
    void SetUp() override
    {
        EngineViewTest<CViewDesign>::SetUp();
        ASSERT_TRUE(TestSupport::writeFile(path(u"s/page.html"_s), kPage));
        view.NavigateTo(path(u"s/page.html"_s));
        ASSERT_TRUE(view.WaitForDocumentComplete(15000));
        ASSERT_TRUE(waitUntil([&] { return app(u"document.designMode"_s).toString() == u"on"; }));
        ASSERT_TRUE(waitUntil([&] { return !view.History().Current().body.isEmpty(); }));
    }
    QVariant app(const QString& script) { return runScript(view, script, QWebEngineScript::ApplicationWorld); }
    // Puts the caret at offset 1 in the element's first child. For btn that is inside the text
    // "Go".
    void caretIn(const char* id)
    {
        app(u"var r = document.createRange(); r.setStart(document.getElementById('%1').firstChild, 1);"
            "getSelection().removeAllRanges(); getSelection().addRange(r); 1"_s.arg(QLatin1String(id)));
    }
    QString body() { return app(u"document.body.innerHTML"_s).toString(); }
};

TEST_F(TableCommandsEngineTest, InsertTableFromATemplateIsOneStep)
{
    XmlDocument document;
    // The Grid template gives the table's opening and closing markup, each row's opening and
    // closing markup, and each cell's markup.
    ASSERT_TRUE(XmlLoadText(document, u"<Config><tables><table name=\"Grid\"><pre>&lt;table id=\"new\"&gt;</pre>"
                                      "<row><pre>&lt;tr&gt;</pre><post>&lt;/tr&gt;</post></row>"
                                      "<cell>&lt;td&gt;x&lt;/td&gt;</cell><post>&lt;/table&gt;</post></table>"
                                      "</tables></Config>"_s));
    const CTableTemplates templates(document);
    const QString before = body();
    caretIn("a");
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        // Field 151 gives the cells per row and field 152 gives the rows, as the checks for 3
        // cells and 2 rows show.
        d.Item<QSpinBox>(151)->setValue(3);
        d.Item<QSpinBox>(152)->setValue(2);
    });
    ASSERT_TRUE(view.TableCommands().InsertTable(templates));
    EXPECT_EQ(app(u"document.getElementById('new').rows.length"_s).toInt(), 2);
    EXPECT_EQ(app(u"document.getElementById('new').rows[1].cells.length"_s).toInt(), 3);
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_INSERT_TABLE)});

    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_EQ(body(), before);
}

TEST_F(TableCommandsEngineTest, CellPropertiesIsOneStepAndCancelLeavesNone)
{
    caretIn("c3");
    recorder.QueueDialog(IDCANCEL);
    // A cancelled cell dialog adds no step.
    view.TableCommands().OnCellProperties();
    EXPECT_TRUE(view.History().UndoTitles().isEmpty());

    const QString before = body();
    caretIn("c3");
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        d.Item<QComboBox>(451)->setCurrentIndex(2); // center
        d.Item<QComboBox>(453)->setCurrentIndex(1); // the row
    });
    view.TableCommands().OnCellProperties();
    EXPECT_EQ(app(u"document.getElementById('c3').getAttribute('align')"_s).toString(), u"center"_s);
    // With the row scope, c4 in the same row gets the alignment too, while c1 in the other row has
    // none.
    EXPECT_EQ(app(u"document.getElementById('c4').getAttribute('align')"_s).toString(), u"center"_s);
    EXPECT_TRUE(app(u"document.getElementById('c1').getAttribute('align')"_s).isNull());
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_CELL_PROPERTIES)});

    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_EQ(body(), before);
}

TEST_F(TableCommandsEngineTest, ColumnAndFieldReachTheSavedPage)
{
    caretIn("c2");
    // The column goes right of c2, so each row gets a third cell without an id.
    view.TableCommands().OnTableStructure(ID_INSERT_COLUMN_RIGHT);
    caretIn("a");
    view.TableCommands().OnFormField(ID_INSERT_TEXT_FIELD);
    // The field step was taken last, and it comes first in the list.
    EXPECT_EQ(view.History().UndoTitles(),
              (QStringList{LoadResourceString(37434), LoadResourceString(IDS_UNDO_INSERT_COLUMN)}));

    ASSERT_TRUE(view.SaveToFile(path(u"s/saved.html"_s)));
    const HtmlDocument saved = HtmlDocument::load(path(u"s/saved.html"_s));
    const HtmlElementList rows = saved.elementById(u"t"_s).tableRows();
    ASSERT_EQ(rows.size(), 2);
    for (const HtmlElement& row : rows)
        EXPECT_EQ(row.rowCells().size(), 3);
    EXPECT_EQ(rows.at(0).rowCells().at(2).id(), QString()) << "the new cell comes after the second";
    const HtmlElementList fields = saved.elementById(u"a"_s).elementsByTag(u"input"_s);
    ASSERT_EQ(fields.size(), 1);
    // The field's id is "txt" followed by four uppercase hex digits.
    EXPECT_TRUE(QRegularExpression(u"^txt[0-9A-F]{4}$"_s).match(fields.first().id()).hasMatch());
}

TEST_F(TableCommandsEngineTest, FormFieldsAreOffInsideAControl)
{
    // The fields and the form itself.
    const auto enabledCount = [&] {
        view.EditingScope().CurrentPage(); // the page's latest report
        int on = 0;
        for (const uint32_t id : {ID_INSERT_TEXT_FIELD, ID_INSERT_BUTTON, ID_INSERT_FORM}) {
            CCmdUI ui(id);
            view.OnCmdMsg(id, CCmdTarget::Route::Update, &ui);
            on += ui.enabled() ? 1 : 0;
        }
        return on;
    };
    caretIn("btn");
    // Polled, since the enabled state follows the page's reports.
    EXPECT_TRUE(waitUntil([&] { return enabledCount() == 0; }));
    caretIn("a");
    EXPECT_TRUE(waitUntil([&] { return enabledCount() == 3; }));
}

TEST_F(TableCommandsEngineTest, ListBoxDialogRewritesTheOptionsAsOneStep)
{
    // Selects the select element as a whole, which is what GetSelectedElement hands to the dialog.
    app(u"var r = document.createRange(); r.selectNode(document.getElementById('s'));"
        "getSelection().removeAllRanges(); getSelection().addRange(r); 1"_s);
    const QString before = body();
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        auto& dialog = static_cast<CEditSelectDlg&>(d);
        EXPECT_EQ(dialog.Grid()->GetItemText(2, 2), u"b"_s);
        // Clearing the text in row 1 drops option A. Row 2, column 2 holds B's value "b".
        dialog.Grid()->SetItemText(1, 1, QString()); // A goes
        // Unticking box 302 removes the multiple attribute, as the expected outerHTML shows.
        d.Item<QCheckBox>(302)->setChecked(false);
    });
    view.EditSelectElement(view.GetSelectedElement(false));
    EXPECT_EQ(app(u"document.getElementById('s').outerHTML"_s).toString(),
              u"<select id=\"s\"><option value=\"b\">B</option></select>"_s);
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_EDIT_LIST)});
    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_EQ(body(), before);
}

TEST_F(TableCommandsEngineTest, TableToTextIsUndoneInOneStep)
{
    const QString before = body();
    caretIn("c4");
    view.TableCommands().OnTableStructure(ID_TABLE_TO_TEXT);
    EXPECT_TRUE(app(u"document.getElementById('t')"_s).isNull());
    // (the page shows a glyph beside each line break while it is designed)
    EXPECT_EQ(app(u"document.body.lastElementChild.textContent"_s).toString(), u"\"one\";\"two\"\"three\";\"four\""_s);
    EXPECT_EQ(app(u"document.body.lastElementChild.querySelectorAll('br').length"_s).toInt(), 2);
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_TABLE_TO_TEXT)});
    // One Undo brings back the table and the rest of the body unchanged.
    ASSERT_TRUE(view.EditingScope().Undo(1));
    EXPECT_EQ(body(), before);
}

} // namespace
