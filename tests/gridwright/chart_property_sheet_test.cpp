// ctest-label: chartview
#include "controls/widgets/color_control.h"
#include "controls/widgets/line_input_dlg.h"
#include "framework/core/lang_resource_manager.h"
#include "gridwright/chart_property_sheet.h"
#include "gridwright/chart_view_wnd.h"
#include "gridwright/line_combo.h"
#include "gridwright/line_style_ctrl.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/model/model_entries_copy.h"
#include "gridwright/model/model_factory.h"
#include "gridwright/model/model_kinds.h"
#include "gridwright/select_model_dlg.h"
#include "platform/classlib/document.h"
#include "platform/classlib/message_box_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kModelsPage = 0;
constexpr int kGridPage = 2;
constexpr int kZeroLinesPage = 3;

// A chart window on a document with two curves: lines and bars.
struct ChartSheetWindow
{
    // Registers the model kinds, attaches the window to the document, then replaces the chart's
    // entries with exactly two known ones: kind 1 "Curve 1" and kind 4 "Curve 2". Kind 4 is the
    // one the select dialog lists as "Bars", and a later test casts that entry's model to
    // CModelBars.
    ChartSheetWindow()
    {
        CModelFactory::Get().RegisterModelTypes();
        document.AddView(&window);
        chart().m_models.clear();
        chart().m_models.push_back(std::make_shared<CModelInfo>(1, u"Curve 1"_s));
        chart().m_models.push_back(std::make_shared<CModelInfo>(4, u"Curve 2"_s));
        // Stored rows are shown plus one, so this entry's first row appears as "4" on the Models
        // page.
        chart().m_models[1]->m_nFirst = 3;
    }
    // The body runs while window and document still exist; after it the members are destroyed in
    // reverse order: recorder, window, then document.
    ~ChartSheetWindow() { document.RemoveView(&window); }
    CChartView& chart() { return window.GetChart(); }
    // Lists the model names in entry order, so a test can check both which entries OK applied and
    // their order.
    QStringList names()
    {
        QStringList result;
        for (const auto& entry : chart().m_models)
            result << entry->m_pModel->m_strName;
        return result;
    }
    // The next sheet: `input` acts on it before the answer.
    void queueSheet(int answer, std::function<void(CChartPropertySheet&)> input)
    {
        // The cast assumes the next dialog the recorder answers is the sheet. Dialogs that `input`
        // itself opens must therefore be queued after this call.
        recorder.QueueDialog(answer, [input](CDialog& sheet) { input(static_cast<CChartPropertySheet&>(sheet)); });
    }
    // Opens the sheet as Properties does.
    bool openSheet() { return CChartPropertySheet(chart(), chart().m_nHitAxis, &window).Edit(); }
    // Returns what Edit returns. The tests expect true for OK, and false for cancel or for an OK
    // refused by a field that does not convert.
    bool runSheet(int answer, std::function<void(CChartPropertySheet&)> input)
    {
        queueSheet(answer, std::move(input));
        return openSheet();
    }

    // Declared first so it is destroyed last, after the window that was added as its view.
    CDocument document;
    CChartViewWnd window;
    MessageBoxRecorder recorder;
};

// Looks up a page's line edit by control id.
QLineEdit* Field(CDialog& page, uint32_t id)
{
    return page.Item<QLineEdit>(id);
}

// The next add dialog picks the kind and types the name.
void QueueNewModel(MessageBoxRecorder& recorder, int kind, const QString& name)
{
    // The row in the kinds list is the model kind's index in the factory's list. An empty name
    // makes the page add no entry, as one test relies on.
    recorder.QueueDialog(IDOK, [kind, name](CDialog& dialog) {
        dialog.Item<QListWidget>(CSelectModelDlg::IdKinds)->setCurrentRow(kind);
        dialog.Item<QLineEdit>(CSelectModelDlg::IdName)->setText(name);
    });
}

} // namespace

TEST(SelectModelDialog, OffersTheFactoryKindsWithTheFirstSelectedAndGivesBackTheChoice)
{
    // The dialog's texts come from the program's English resources.
    GetLangResourceManager().SetLanguage(1033);
    CModelFactory::Get().RegisterModelTypes();
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        auto* kinds = dialog.Item<QListWidget>(CSelectModelDlg::IdKinds);
        ASSERT_EQ(kinds->count(), 6);
        EXPECT_EQ(kinds->currentRow(), 0);
        EXPECT_EQ(kinds->item(4)->text(), u"Bars"_s);
        EXPECT_EQ(dialog.Item<QLineEdit>(CSelectModelDlg::IdName)->text(), u"Model"_s);
        EXPECT_EQ(dialog.windowTitle(), u"Models"_s);
        kinds->setCurrentRow(4);
        // The proposed name is selected: a typed name replaces it.
        QTest::keyClicks(dialog.Item<QLineEdit>(CSelectModelDlg::IdName), u"Sales"_s);
    });
    // Cancels the second Ask, which must then return false and leave `kind` as the first call set
    // it.
    recorder.QueueDialog(IDCANCEL);
    int kind = -1;
    QString name;
    ASSERT_TRUE(CSelectModelDlg::Ask(nullptr, kind, name));
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(name, u"Sales"_s);
    EXPECT_FALSE(CSelectModelDlg::Ask(nullptr, kind, name));
    EXPECT_EQ(kind, 4);
}

// `from` and `to` are typed into the first and end fields. `first` and `end` are the values
// expected to be stored after OK, one less than typed: "10" stores 9 and "0" stores -1.
struct IndexCase
{
    const char* from;
    const char* to;
    int32_t first;
    int32_t end;
};

class ModelsPageIndices : public ::testing::TestWithParam<IndexCase>
{
};

TEST_P(ModelsPageIndices, ShowsTheStoredIndexPlusOneAndStoresTheTypedOneMinusOne)
{
    const IndexCase& c = GetParam();
    ChartSheetWindow w;
    ASSERT_TRUE(w.runSheet(IDOK, [&](CChartPropertySheet& sheet) {
        CChartDataPPg& page = sheet.DataPage();
        // Selecting the second entry loads its stored values into the shared fields.
        page.Item<QComboBox>(CChartDataPPg::IdModel)->setCurrentIndex(1);
        // "Curve 2" starts at row 3 and reads to the end.
        EXPECT_EQ(Field(page, CModelEntryFields::IdFirst)->text(), u"4"_s);
        EXPECT_EQ(Field(page, CModelEntryFields::IdEnd)->text(), u"0"_s);
        EXPECT_EQ(Field(page, CModelEntryFields::IdXSource)->text(), u"1"_s);
        EXPECT_EQ(Field(page, CModelEntryFields::IdYSource)->text(), u"2"_s);
        Field(page, CModelEntryFields::IdFirst)->setText(QString::fromLatin1(c.from));
        Field(page, CModelEntryFields::IdEnd)->setText(QString::fromLatin1(c.to));
        // The source fields follow the same minus-one rule: "5" is stored as m_nY 4.
        Field(page, CModelEntryFields::IdYSource)->setText(u"5"_s);
    }));
    const CModelInfo& entry = *w.chart().m_models[1];
    EXPECT_EQ(entry.m_nFirst, c.first);
    EXPECT_EQ(entry.m_nEnd, c.end);
    EXPECT_EQ(entry.m_nY, 4);
}

// The third case types " 3 ", so the surrounding spaces must not stop the conversion: it stores 2.
INSTANTIATE_TEST_SUITE_P(Cases, ModelsPageIndices,
                         ::testing::Values(IndexCase{"1", "0", 0, -1}, IndexCase{"1", "10", 0, 9},
                                           IndexCase{" 3 ", "5", 2, 4}));

TEST(ModelsPage, SwitchingStoresTheFieldsAndARefusedFieldStillSwitches)
{
    ChartSheetWindow w;
    ASSERT_TRUE(w.runSheet(IDOK, [&](CChartPropertySheet& sheet) {
        CChartDataPPg& page = sheet.DataPage();
        auto* combo = page.Item<QComboBox>(CChartDataPPg::IdModel);
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemText(1), u"Curve 2"_s);
        EXPECT_EQ(page.Item<QComboBox>(CModelEntryFields::IdAxis)->count(), 1);
        // "2x" does not convert, while "8" and the cleared column box do. Switching therefore
        // shows one kNotAnInteger message yet still moves to entry 1, and entry 0 keeps end 7 and
        // no column flag.
        Field(page, CModelEntryFields::IdFirst)->setText(u"2x"_s);
        Field(page, CModelEntryFields::IdEnd)->setText(u"8"_s);
        page.Item<QCheckBox>(CModelEntryFields::IdColumn)->setChecked(false);
        combo->setCurrentIndex(1);
        EXPECT_EQ(page.CurrentEntry(), 1);
        ASSERT_EQ(w.recorder.messages().size(), 1);
        EXPECT_EQ(w.recorder.messages()[0].stringId, CModelEntryFields::kNotAnInteger);
        // The fields now show entry 1's own values: stored first 3, shown as "4".
        EXPECT_EQ(Field(page, CModelEntryFields::IdFirst)->text(), u"4"_s);
        // Back on the first entry: what converted was kept.
        combo->setCurrentIndex(0);
        // Entry 0's first row stayed 0 because "2x" was refused, so it shows as "1". A valid value
        // is back in the field before OK.
        EXPECT_EQ(Field(page, CModelEntryFields::IdFirst)->text(), u"1"_s);
        EXPECT_EQ(Field(page, CModelEntryFields::IdEnd)->text(), u"8"_s);
        EXPECT_FALSE(page.Item<QCheckBox>(CModelEntryFields::IdColumn)->isChecked());
    }));
    // OK adds no second message, since every field holds a convertible value by then.
    EXPECT_EQ(w.recorder.messages().size(), 1);
    EXPECT_EQ(w.chart().m_models[0]->m_nFirst, 0);
    EXPECT_EQ(w.chart().m_models[0]->m_nEnd, 7);
    EXPECT_FALSE(w.chart().m_models[0]->m_bIsCol);
}

TEST(ModelsPage, ANonNumberKeepsTheSheetOpenOnTheModelsPage)
{
    ChartSheetWindow w;
    // Takes the entries' serialized bytes so the comparison after the refused OK covers every
    // stored field.
    const QByteArray before = ModelEntriesBytes(w.chart().m_models);
    EXPECT_FALSE(w.runSheet(IDOK, [&](CChartPropertySheet& sheet) {
        Field(sheet.DataPage(), CModelEntryFields::IdXSource)->setText(u"one"_s);
        // Whether leaving the page or the OK raises it, only one message results. Edit returns
        // false with the entries and the modified flag unchanged.
        sheet.ShowPage(kGridPage);
    }));
    ASSERT_EQ(w.recorder.messages().size(), 1);
    EXPECT_EQ(w.recorder.messages()[0].stringId, CModelEntryFields::kNotAnInteger);
    EXPECT_EQ(ModelEntriesBytes(w.chart().m_models), before);
    EXPECT_FALSE(w.document.IsModified());
}

TEST(ModelsPage, CancelAfterNewTwiceLeavesTheEntriesButTheDocumentModified)
{
    ChartSheetWindow w;
    const QByteArray before = ModelEntriesBytes(w.chart().m_models);
    // Copies the shared pointers, so the comparison after cancel checks that the chart still holds
    // the very same objects, not equal copies.
    const auto originals = w.chart().m_models;
    w.queueSheet(IDCANCEL, [&](CChartPropertySheet& sheet) {
        sheet.DataPage().OnNew();
        sheet.DataPage().OnNew();
        // Two News on the page's own list: 2 + 2 = 4 entries, with the newest, index 3, current.
        EXPECT_EQ(sheet.DataPage().GetEntries().size(), 4u);
        EXPECT_EQ(sheet.DataPage().CurrentEntry(), 3);
        EXPECT_TRUE(w.document.IsModified()); // at once, before the sheet closes
    });
    // Queued after the sheet because the sheet is answered first; OnNew then opens these two add
    // dialogs in this order.
    QueueNewModel(w.recorder, 0, u"Points"_s);
    QueueNewModel(w.recorder, 5, u"Area"_s);
    EXPECT_FALSE(w.openSheet());
    // Zero unanswered means every queued dialog was actually opened.
    EXPECT_EQ(w.recorder.unanswered(), 0);
    EXPECT_EQ(ModelEntriesBytes(w.chart().m_models), before);
    EXPECT_EQ(w.chart().m_models, originals);
    EXPECT_TRUE(w.document.IsModified());
}

TEST(ModelsPage, DeleteAndRenameMarkTheDocumentAtOnceAndCancelKeepsTheEntries)
{
    const std::function<void(CChartDataPPg&, MessageBoxRecorder&)> edits[] = {
        [](CChartDataPPg& page, MessageBoxRecorder&) { page.OnDelete(); },
        [](CChartDataPPg& page, MessageBoxRecorder& recorder) {
            // The rename dialog's text is replaced through its line edit before OK.
            recorder.QueueDialog(IDOK, [](CDialog& rename) { rename.findChild<QLineEdit*>()->setText(u"Other"_s); });
            page.OnRename();
        },
    };
    // Each edit runs on a fresh window, so the document starts unmodified both times.
    for (const auto& edit : edits) {
        ChartSheetWindow w;
        const QByteArray before = ModelEntriesBytes(w.chart().m_models);
        w.queueSheet(IDCANCEL, [&](CChartPropertySheet& sheet) {
            edit(sheet.DataPage(), w.recorder);
            EXPECT_TRUE(w.document.IsModified());
        });
        EXPECT_FALSE(w.openSheet());
        EXPECT_EQ(w.recorder.unanswered(), 0);
        EXPECT_EQ(ModelEntriesBytes(w.chart().m_models), before);
        EXPECT_TRUE(w.document.IsModified());
    }
}

TEST(ModelsPage, OkAppliesTheNewDeletedAndRenamedEntriesInOrder)
{
    ChartSheetWindow w;
    // A second Y axis gives the axis combo two items, and clearing the flag afterwards lets the
    // test see that OK sets it.
    w.chart().OnAddAxis();
    w.document.SetModifiedFlag(false);
    w.queueSheet(IDOK, [&](CChartPropertySheet& sheet) {
        CChartDataPPg& page = sheet.DataPage();
        auto* combo = page.Item<QComboBox>(CChartDataPPg::IdModel);
        page.OnNew();
        page.OnNew();
        // Three, not four: the second add dialog gives an empty name, so only "Steps" is added.
        ASSERT_EQ(combo->count(), 3);
        // The new entry shows its defaults and takes Y axis 2.
        EXPECT_EQ(Field(page, CModelEntryFields::IdEnd)->text(), u"0"_s);
        // Index 1 picks Y axis 2, which is stored as m_nAxis 1 after OK.
        page.Item<QComboBox>(CModelEntryFields::IdAxis)->setCurrentIndex(1);
        combo->setCurrentIndex(0);
        // Deletes "Curve 1", leaving "Curve 2" at index 0 and "Steps" at index 1.
        page.OnDelete();
        EXPECT_EQ(page.CurrentEntry(), 1); // the last one
        combo->setCurrentIndex(0);
        // Renames "Curve 2", now at index 0. The rename dialog starts from the current name, as
        // the queued check below expects.
        page.OnRename();
        EXPECT_EQ(combo->itemText(0), u"Revenue"_s);
        EXPECT_EQ(combo->currentIndex(), 0);
    });
    QueueNewModel(w.recorder, 2, u"Steps"_s);
    QueueNewModel(w.recorder, 0, QString()); // a nameless entry is not added
    w.recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Rename"_s);
        EXPECT_EQ(static_cast<CLineInputDialog&>(dialog).m_strText, u"Curve 2"_s);
        dialog.findChild<QLineEdit*>()->setText(u"Revenue"_s);
    });
    ASSERT_TRUE(w.openSheet());
    EXPECT_EQ(w.recorder.unanswered(), 0);
    EXPECT_EQ(w.names(), (QStringList{u"Revenue"_s, u"Steps"_s}));
    // Kind 2 from the add dialog gives the new entry a CModelSteps model.
    EXPECT_STREQ(w.chart().m_models[1]->m_pModel->GetArchiveClass().name, "CModelSteps");
    EXPECT_EQ(w.chart().m_models[1]->m_nAxis, 1);
    EXPECT_TRUE(w.document.IsModified());
}

TEST(ModelsPage, DeletingTheLastEntryLeavesNoneCurrentAndDisablesTheFields)
{
    ChartSheetWindow w;
    ASSERT_TRUE(w.runSheet(IDOK, [&](CChartPropertySheet& sheet) {
        CChartDataPPg& page = sheet.DataPage();
        page.OnDelete();
        page.OnDelete();
        // With no entries left, none is current (-1), the fields are cleared and the source, axis
        // and delete controls are disabled.
        EXPECT_EQ(page.CurrentEntry(), -1);
        EXPECT_EQ(page.Item<QComboBox>(CChartDataPPg::IdModel)->count(), 0);
        EXPECT_TRUE(Field(page, CModelEntryFields::IdFirst)->text().isEmpty());
        EXPECT_EQ(page.Item<QComboBox>(CModelEntryFields::IdAxis)->currentIndex(), -1);
        EXPECT_FALSE(page.GetDlgItem(CModelEntryFields::IdXSource)->isEnabled());
        EXPECT_FALSE(page.GetDlgItem(CModelEntryFields::IdYSource)->isEnabled());
        EXPECT_FALSE(page.GetDlgItem(CChartDataPPg::IdDelete)->isEnabled());
    }));
    EXPECT_TRUE(w.chart().m_models.empty());
}

TEST(GridAndZeroLinePages, OkGivesTheChartThePensAndBackgroundAndCancelLeavesThem)
{
    // Cancel runs first, then OK, each on a fresh window with the default pens saved for
    // comparison.
    for (int answer : {IDCANCEL, IDOK}) {
        ChartSheetWindow w;
        const CChartView& chart = w.chart();
        const WinApi::LOGPEN gridV = chart.m_penGridV, gridH = chart.m_penGridH;
        const WinApi::LOGPEN zeroX = chart.m_penZeroX, zeroY = chart.m_penZeroY;
        // Answers the color dialog that OnBackground opens.
        w.recorder.QueueColor(QColor(0, 0, 255));
        w.runSheet(answer, [&](CChartPropertySheet& sheet) {
            ASSERT_TRUE(sheet.ShowPage(kGridPage));
            CGridPPg& grid = sheet.GridPage();
            auto* vertical = grid.Item<CLineCombo>(CGridPPg::IdVerticalStyle);
            EXPECT_EQ(vertical->currentData().toInt(), 8);
            // Picks the style item whose data is 2; OK stores that as lopnStyle 2.
            vertical->setCurrentIndex(vertical->findData(2));
            grid.Item<CColorControl>(CGridPPg::IdHorizontalColor)->SetColor(0x0000FF);
            grid.OnBackground();
            ASSERT_TRUE(sheet.ShowPage(kZeroLinesPage));
            auto* yZero = sheet.ZeroLinePage().Item<CLineStyleCtrl>(CZeroLinePPg::IdYZeroLine);
            // The grid page has just picked blue, yet this page still shows white, so the pending
            // background is not passed between the pages.
            EXPECT_EQ(yZero->background(), 0xFFFFFFu); // the chart's background
            yZero->widthBox()->setValue(3);
        });
        if (answer == IDCANCEL) {
            EXPECT_EQ(chart.m_penGridV, gridV);
            EXPECT_EQ(chart.m_penGridH, gridH);
            EXPECT_EQ(chart.m_penZeroY, zeroY);
            EXPECT_EQ(chart.m_plotBackground, 0xFFFFFFu);
            EXPECT_FALSE(w.document.IsModified());
            continue;
        }
        // Only the members that were edited differ; the others must equal the saved pens.
        EXPECT_EQ(chart.m_penGridV.lopnStyle, 2u);
        EXPECT_EQ(chart.m_penGridV.lopnColor, gridV.lopnColor);
        EXPECT_EQ(chart.m_penGridH.lopnStyle, gridH.lopnStyle);
        EXPECT_EQ(chart.m_penGridH.lopnColor, 0x0000FFu);
        EXPECT_EQ(chart.m_plotBackground, 0xFF0000u); // blue as a COLORREF
        EXPECT_EQ(chart.m_penZeroX, zeroX);
        EXPECT_EQ(chart.m_penZeroY.lopnWidth.x, 3);
        EXPECT_EQ(chart.m_penZeroY.lopnStyle, zeroY.lopnStyle);
        EXPECT_TRUE(w.document.IsModified());
        // OK stores the page showing at that moment as the next start page.
        EXPECT_EQ(chart.m_nStartPage, kZeroLinesPage);
    }
}

TEST(GridPage, PreviewDrawsSixLinesEachWayOnTheBackground)
{
    // The expected positions equal i * (size - 1) / 5 in integer arithmetic. For size 53: 52/5 =
    // 10, 104/5 = 20, 156/5 = 31, 208/5 = 41, then 52.
    EXPECT_EQ(CGridPreview::LinePositions(101), (std::array<int, 6>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(CGridPreview::LinePositions(53), (std::array<int, 6>{0, 10, 20, 31, 41, 52}));
    WinApi::LOGPEN vertical, horizontal;
    vertical.lopnColor = 0x0000FF;   // red
    horizontal.lopnColor = 0xFF0000; // blue
    const WinApi::COLORREF background = 0x00FF00;
    CGridPreview preview(vertical, horizontal, background);
    preview.setMinimumSize(0, 0);
    // At 101×51 the vertical lines fall at x 0, 20, … 100 and the horizontal ones at y 0, 10, …
    // 50.
    preview.resize(101, 51);
    const QImage image = preview.grab().toImage();
    // Points on a line show that line's pen color; points between lines, such as (7, 5) and (21,
    // 5), show the background.
    EXPECT_EQ(image.pixelColor(20, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(100, 25), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(7, 10), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(7, 50), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(7, 5), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(21, 5), QColor(Qt::green));
}

TEST(ChartPropertySheet, OpensAtThePageOfTheLastOkUntilAnAxisIsHit)
{
    ChartSheetWindow w;
    EXPECT_TRUE(w.runSheet(IDOK, [](CChartPropertySheet& sheet) {
        EXPECT_EQ(sheet.GetCurrentIndex(), kModelsPage);
        sheet.ShowPage(kGridPage);
    }));
    // Cancel keeps the start page of the last OK.
    EXPECT_FALSE(w.runSheet(IDCANCEL, [](CChartPropertySheet& sheet) {
        EXPECT_EQ(sheet.GetCurrentIndex(), kGridPage);
        sheet.ShowPage(kZeroLinesPage);
    }));
    EXPECT_EQ(w.chart().m_nStartPage, kGridPage);
    // The plot keeps it; an axis area resets it to the first page.
    CChartView& chart = w.chart();
    // Fixing the plot rectangle makes the hit points predictable: y 350 lies below its bottom of
    // 300, and x 50 lies left of its left edge of 100.
    chart.m_rcPlot = {100, 10, 400, 300};
    const struct { int x, y, start; } hits[] = {{200, 100, kGridPage}, {200, 350, 0}};
    for (const auto& hit : hits) {
        chart.m_nStartPage = kGridPage;
        chart.HitTest(hit.x, hit.y);
        EXPECT_EQ(chart.m_nStartPage, hit.start) << hit.x << "," << hit.y;
    }
    chart.m_nStartPage = kGridPage;
    chart.HitTest(50, 100);
    EXPECT_EQ(chart.m_nStartPage, 0);
}

TEST(ModelsPage, PropertiesEditsTheStyleOfThePageCopyThatOnlyOkApplies)
{
    for (int answer : {IDCANCEL, IDOK}) {
        ChartSheetWindow w;
        // The hatch is saved and checked not to be 3 already, so a change to 3 after OK can be
        // told apart.
        const uint32_t hatch = dynamic_cast<CModelBars&>(*w.chart().m_models[1]->m_pModel).m_style.m_fill.lbHatch;
        ASSERT_NE(hatch, 3u);
        w.queueSheet(answer, [](CChartPropertySheet& sheet) {
            sheet.DataPage().Item<QComboBox>(CChartDataPPg::IdModel)->setCurrentIndex(1);
            sheet.DataPage().OnProperties();
        });
        // The style dialog opened by OnProperties is queued after the sheet. It sets control 451
        // to index 3, which the check below reads back as lbHatch 3.
        w.recorder.QueueDialog(IDOK, [](CDialog& style) { style.Item<QComboBox>(451)->setCurrentIndex(3); });
        w.openSheet();
        EXPECT_EQ(w.recorder.unanswered(), 0);
        auto* bars = dynamic_cast<CModelBars*>(w.chart().m_models[1]->m_pModel.get());
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(bars->m_style.m_fill.lbHatch, answer == IDOK ? 3u : hatch);
    }
}

TEST(ChartPropertySheet, ACopyThatCannotBeMadeIsReportedAndNothingOpensOrChanges)
{
    // A model that writes itself as a data set, which no curve entry may
    // hold: its copy cannot be read back.
    class ForeignModel : public CModel
    {
    public:
        // Reports the archive class "CData", so the entries' copy cannot be read back.
        ArchiveClass GetArchiveClass() const override { return {"CData", 0}; }
        void Serialize(CArchive&) override {}
    };
    ChartSheetWindow w;
    w.chart().m_models[1]->m_pModel = std::make_shared<ForeignModel>();
    const auto originals = w.chart().m_models;
    // Edit fails before any dialog opens and reports one non-empty message, leaving the same entry
    // objects and an unmodified document.
    EXPECT_FALSE(w.openSheet());
    EXPECT_TRUE(w.recorder.dialogs().isEmpty());
    ASSERT_EQ(w.recorder.messages().size(), 1);
    EXPECT_FALSE(w.recorder.messages()[0].text.isEmpty());
    EXPECT_EQ(w.chart().m_models, originals);
    EXPECT_FALSE(w.document.IsModified());
}
