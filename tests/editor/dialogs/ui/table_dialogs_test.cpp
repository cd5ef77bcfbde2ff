// ctest-label: tabledlg
// The table, viewer and list box dialogs: what they show of their records,
// what OK writes back, and the values they refuse.
#include "controls/grid/grid_view.h"
#include "editor/dialogs/table_dialog_ids.h"
#include "editor/dialogs/ui/edit_select_dlg.h"
#include "editor/dialogs/ui/insert_viewer_dlg.h"
#include "editor/dialogs/ui/table_insert_dlg.h"
#include "editor/dialogs/ui/table_properties_dlg.h"
#include "framework/widgets/browse_edit.h"
#include "framework/xml/xml_helpers.h"
#include "platform/classlib/message_box_recorder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns a label's text or a group box's title, and an empty string for any other widget, so the
// before and after lists below keep one entry per matched widget.
QString widgetText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    return QString();
}

// Both templates carry pre, row, cell and post parts, and their ldesc values are what label 101
// shows. EXPECT_TRUE rather than ASSERT_TRUE is used because gtest allows ASSERT_* only in
// functions returning void; on a failed load the test goes on with whatever the document holds.
XmlDocument twoTemplates()
{
    XmlDocument document;
    EXPECT_TRUE(XmlLoadText(document, u"<Config><tables>"
                                      "<table name=\"One\" ldesc=\"First\"><pre/><row/><cell/><post/></table>"
                                      "<table name=\"Two\" ldesc=\"Second\"><pre/><row/><cell/><post/></table>"
                                      "</tables></Config>"_s));
    return document;
}

// Combo 451 lists the templates, label 101 follows the selected template's ldesc, spin 151 takes
// the columns and spin 152 the rows.
TEST(TableInsertDlg, TemplatesListAndTheRangesOfTheCounts)
{
    const CTableTemplates templates(twoTemplates());
    MessageBoxRecorder recorder;
    CTableInsertDlg dialog(templates);
    // The callback works the open dialog before the recorder answers it with OK.
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        auto* list = d.Item<QComboBox>(451);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(d.Item<QLabel>(101)->text(), u"First"_s);
        list->setCurrentIndex(1);
        EXPECT_EQ(d.Item<QLabel>(101)->text(), u"Second"_s);
        // 101 columns is one past the limit the refusal message names; 1000 rows passes, as the
        // second run shows.
        d.Item<QSpinBox>(151)->setValue(101);
        d.Item<QSpinBox>(152)->setValue(1000);
    });
    // 101 columns are refused with the range message; the dialog stays open,
    // so the recorder's OK does not count.
    EXPECT_NE(dialog.DoModal(), IDOK);
    // Exactly one message is raised, the range refusal, and its text carries the upper bound 100.
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_TRUE(recorder.messages().first().text.contains(u"100"_s));

    // Both counts sit exactly on their upper bounds (100 columns, 1000 rows), and OK writes them
    // back together with the chosen template index 1.
    CTableInsertDlg second(templates);
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        d.Item<QComboBox>(451)->setCurrentIndex(1);
        d.Item<QSpinBox>(151)->setValue(100);
        d.Item<QSpinBox>(152)->setValue(1000);
    });
    ASSERT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(second.m_columns, 100);
    EXPECT_EQ(second.m_rows, 1000);
    EXPECT_EQ(second.m_templateIndex, 1);
}

TEST(TableInsertDlg, WithoutTemplatesThePlainTable)
{
    const CTableTemplates none{XmlDocument()};
    MessageBoxRecorder recorder;
    CTableInsertDlg dialog(none);
    // With no templates the list is disabled, so nothing can be selected.
    recorder.QueueDialog(IDOK, [](CDialog& d) { EXPECT_FALSE(d.Item<QComboBox>(451)->isEnabled()); });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // -1 is the index meaning the plain table.
    EXPECT_EQ(dialog.m_templateIndex, -1);
    // BuildHtml with index -1 and the dialog's default column and row counts produces 16 td cells.
    EXPECT_EQ(none.BuildHtml(dialog.m_templateIndex, dialog.m_columns, dialog.m_rows).count(u"<td>"_s), 16);

    XmlDocument empty;
    ASSERT_TRUE(XmlLoadText(empty, u"<Config/>"_s));
    // A Config without a tables element behaves like an empty document: the list stays empty and
    // OK with no callback leaves the index at -1.
    const CTableTemplates noTables(empty);
    CTableInsertDlg emptyList(noTables);
    recorder.QueueDialog(IDOK);
    ASSERT_EQ(emptyList.DoModal(), IDOK);
    EXPECT_EQ(emptyList.m_templateIndex, -1) << "nothing selected: the plain table";
}

TEST(TablePropertiesDlg, OkWithoutChangesKeepsEveryValue)
{
    CTableAttributes table;
    table.rules = u"cols"_s;
    table.frame = u"hsides"_s;
    table.align = u"justify"_s; // not in the list: kept, not emptied
    table.border = u"2"_s;
    table.bgColor = u"#FF0000"_s;
    table.width = u"80%"_s;
    table.cellpadding = u"3px"_s;
    table.background = u"images/back.png"_s;
    // The copy is kept so each field can be compared after OK.
    const CTableAttributes before = table;
    MessageBoxRecorder recorder;
    // The empty browse function is enough because browsing is never triggered here.
    CTablePropertiesDlg dialog(table, {});
    // The rules combo 453 opens on the stored value cols.
    recorder.QueueDialog(IDOK, [](CDialog& d) { EXPECT_EQ(d.Item<QComboBox>(453)->currentText(), u"cols"_s); });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(table.rules, before.rules);
    EXPECT_EQ(table.frame, before.frame);
    EXPECT_EQ(table.align, before.align);
    EXPECT_EQ(table.border, before.border);
    EXPECT_EQ(table.bgColor, before.bgColor);
    EXPECT_EQ(table.width, before.width);
    EXPECT_EQ(table.cellpadding, before.cellpadding);
    EXPECT_EQ(table.background, before.background);
    // OK does not fill height, which was never set, even though every other field is written back.
    EXPECT_TRUE(table.height.isEmpty());
}

TEST(CellPropertiesDlg, ApplyToAndSpansComeBack)
{
    CCellAttributes cell;
    cell.colSpan = 2;
    cell.vAlign = u"top"_s;
    cell.noWrap = true;
    MessageBoxRecorder recorder;
    CCellPropertiesDlg dialog(cell, {});
    // Combo 453 offers four apply-to choices, index 2 being Column. Spin 155 sets rowSpan to 3
    // while colSpan stays 2, and vAlign and noWrap come back unchanged.
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        auto* applyTo = d.Item<QComboBox>(453);
        ASSERT_EQ(applyTo->count(), 4);
        EXPECT_EQ(applyTo->itemText(2), u"Column"_s);
        applyTo->setCurrentIndex(2);
        d.Item<QSpinBox>(155)->setValue(3);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_applyTo, 2);
    EXPECT_EQ(cell.colSpan, 2);
    EXPECT_EQ(cell.rowSpan, 3);
    EXPECT_EQ(cell.vAlign, u"top"_s);
    EXPECT_TRUE(cell.noWrap);
}

TEST(TablePropertiesDlg, BrowseAnswersWithTheCommandsFunction)
{
    CCellAttributes cell;
    QList<uint32_t> filters;
    MessageBoxRecorder recorder;
    // The browse callback records each filter it is asked for and writes the chosen path into its
    // reference parameter. Returning true accepts that path, which then lands in cell.background.
    CCellPropertiesDlg dialog(cell, [&](QString& path, uint32_t filter) {
        filters << filter;
        path = u"images/chosen.png"_s;
        return true;
    });
    // OnBrowse is called directly on the CBrowseEdit 151, so the only route to a path is the
    // dialog's own function.
    recorder.QueueDialog(IDOK, [](CDialog& d) { d.Item<CBrowseEdit>(151)->OnBrowse(); });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(cell.background, u"images/chosen.png"_s);
    // The callback is asked exactly once, with the image filter.
    EXPECT_EQ(filters, QList<uint32_t>{IDS_FILTER_IMAGES});
    EXPECT_TRUE(recorder.fileRequests().isEmpty()) << "the edit opens no file dialog of its own";
}

TEST(InsertViewerDlg, PictViewNeedsAFileAndSizesStartAsGiven)
{
    MessageBoxRecorder recorder;
    // With no file entered, OK is refused with the IDS_ENTER_FILENAME message and the dialog stays
    // open.
    CInsertPictViewDlg pict(true, {});
    recorder.QueueDialog(IDOK);
    EXPECT_NE(pict.DoModal(), IDOK);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().first().stringId, IDS_ENTER_FILENAME);

    CInsertPictViewDlg withFile(false, {});
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        // A file name containing a space is returned exactly as typed.
        d.Item<QLineEdit>(151)->setText(u"images/a b.wmf"_s);
        d.Item<QLineEdit>(152)->setText(u"Figure"_s);
    });
    ASSERT_EQ(withFile.DoModal(), IDOK);
    EXPECT_EQ(withFile.m_values.file, u"images/a b.wmf"_s);
    EXPECT_EQ(withFile.m_values.caption, u"Figure"_s);
    // Sizes that were never touched keep their starting values: 400pt by 300pt for a picture view
    // here, 470pt by 330pt for a table view below. In both dialogs shown, the first constructor
    // argument comes back as m_values.iframe.
    EXPECT_EQ(withFile.m_values.width, u"400pt"_s);
    EXPECT_EQ(withFile.m_values.height, u"300pt"_s);
    EXPECT_FALSE(withFile.m_values.iframe);

    CInsertDivorIvedDlg table(true, {});
    recorder.QueueDialog(IDOK);
    ASSERT_EQ(table.DoModal(), IDOK) << "a table view needs no file";
    EXPECT_EQ(table.m_values.width, u"470pt"_s);
    EXPECT_EQ(table.m_values.height, u"330pt"_s);
    EXPECT_TRUE(table.m_values.iframe);
}

// Each option is listed as text, value and selected. The second option has the same text and
// value, so a round trip that swapped the two would go unnoticed for it.
CSelectElementData listWithTwo()
{
    CSelectElementData data;
    data.id = u"s1"_s;
    data.size = 3;
    data.options = {{u"A"_s, u"a"_s, true}, {u"B"_s, u"B"_s, false}};
    return data;
}

TEST(EditSelectDlg, ShowsTheOptionsInTheGridAndTakesThemBack)
{
    CSelectElementData data = listWithTwo();
    MessageBoxRecorder recorder;
    CEditSelectDlg dialog(data);
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        // Row 0 is the header and column 0 numbers the rows. With two options the grid has 21
        // rows: the header and rows numbered 1 to 20. Columns 1 to 3 hold text, value and the
        // selected flag, which is shown as 1 when set.
        const CGridControl* grid = static_cast<CEditSelectDlg&>(d).Grid();
        ASSERT_EQ(grid->GetRowCount(), 21);
        ASSERT_EQ(grid->GetColumnCount(), 4);
        EXPECT_EQ(grid->GetColumnWidth(0), 34);
        EXPECT_EQ(grid->GetColumnWidth(2), 159);
        EXPECT_EQ(grid->GetColumnWidth(3), 82);
        EXPECT_EQ(grid->GetItemText(0, 1), u"Text"_s);
        EXPECT_EQ(grid->GetItemText(0, 3), u"Selected"_s);
        EXPECT_EQ(grid->GetItemText(20, 0), u"20"_s);
        EXPECT_EQ(grid->GetItemText(1, 1), u"A"_s);
        EXPECT_EQ(grid->GetItemText(1, 2), u"a"_s);
        EXPECT_EQ(grid->GetItemText(1, 3), u"1"_s);
        EXPECT_EQ(grid->GetItemText(2, 1), u"B"_s);
        EXPECT_NE(grid->GetItemText(2, 3), u"1"_s);
        EXPECT_EQ(d.Item<QLineEdit>(151)->text(), u"s1"_s);
        EXPECT_EQ(d.Item<QSpinBox>(153)->value(), 3);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // OK without edits returns the same option list.
    EXPECT_EQ(data.options, listWithTwo().options);

    CEditSelectDlg cleared(data);
    // Clearing row 1's text drops option A entirely, so only B is written back.
    recorder.QueueDialog(IDOK, [](CDialog& d) { static_cast<CEditSelectDlg&>(d).Grid()->SetItemText(1, 1, QString()); });
    ASSERT_EQ(cleared.DoModal(), IDOK);
    EXPECT_EQ(data.options, (QList<SelectOption>{{u"B"_s, u"B"_s, false}}));
}

TEST(EditSelectDlg, ManyOptionsAllShownAndSizesOutOfRangeRefused)
{
    CSelectElementData data;
    // Only the 25th option is selected, so a lost or shifted flag would show in the comparison.
    for (int i = 1; i <= 25; ++i)
        data.options.append({u"Option %1"_s.arg(i), u"v%1"_s.arg(i), i == 25});
    const QList<SelectOption> options = data.options;
    MessageBoxRecorder recorder;
    CEditSelectDlg dialog(data);
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        const CGridControl* grid = static_cast<CEditSelectDlg&>(d).Grid();
        // With 25 options the grid grows to 31 rows, numbered up to 30, and option 25 sits on row
        // 25.
        EXPECT_EQ(grid->GetRowCount(), 31);
        EXPECT_EQ(grid->GetItemText(25, 1), u"Option 25"_s);
        EXPECT_EQ(grid->GetItemText(30, 0), u"30"_s);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(data.options, options) << "no option is lost beyond the twentieth";

    // Both sizes, -1 and 1001, are refused. Each refusal raises one message, which is why the
    // total below is 2. The same data is reused, so each dialog starts from the list the previous
    // run wrote back.
    for (const int size : {-1, 1001}) {
        CEditSelectDlg refused(data);
        recorder.QueueDialog(IDOK, [size](CDialog& d) { d.Item<QSpinBox>(153)->setValue(size); });
        EXPECT_NE(refused.DoModal(), IDOK) << size;
    }
    EXPECT_EQ(recorder.messages().size(), 2);
}

// The labels and groups take the resources' static texts in the order they
// were made; a label out of place would show another control's text.
TEST(TableDialogTexts, EveryLabelGetsItsOwnText)
{
    // Every dialog is built with empty or default data because only its static texts are compared.
    const CTableTemplates none{XmlDocument()};
    CTableAttributes table;
    CCellAttributes cell;
    CRowAttributes row;
    CSelectElementData list;
    std::vector<std::unique_ptr<CDialog>> dialogs;
    dialogs.push_back(std::make_unique<CTableInsertDlg>(none));
    dialogs.push_back(std::make_unique<CTablePropertiesDlg>(table, TableBrowseFunction()));
    dialogs.push_back(std::make_unique<CCellPropertiesDlg>(cell, TableBrowseFunction()));
    dialogs.push_back(std::make_unique<CRowPropertiesDlg>(row));
    dialogs.push_back(std::make_unique<CInsertPictViewDlg>(false, TableBrowseFunction()));
    dialogs.push_back(std::make_unique<CInsertDivorIvedDlg>(true, TableBrowseFunction()));
    dialogs.push_back(std::make_unique<CEditSelectDlg>(list));
    for (const auto& dialog : dialogs) {
        QStringList before;
        // Collects the widgets whose object name is ObjectNameOf(0xFFFF), in creation order, and
        // reads their texts.
        for (const QWidget* widget : dialog->findChildren<QWidget*>(CDialog::ObjectNameOf(0xFFFF)))
            before << widgetText(widget);
        MessageBoxRecorder recorder;
        // Cancel is used so nothing is written back; any change between the two lists comes from
        // running the dialog itself.
        recorder.QueueDialog(IDCANCEL);
        dialog->DoModal();
        QStringList after;
        for (const QWidget* widget : dialog->findChildren<QWidget*>(CDialog::ObjectNameOf(0xFFFF)))
            after << widgetText(widget);
        // The dialog id is streamed so a failure names the dialog it happened in.
        EXPECT_EQ(after, before) << dialog->GetDialogId();
        EXPECT_FALSE(dialog->windowTitle().isEmpty()) << dialog->GetDialogId();
    }
}

} // namespace
