// ctest-label: chartview
#include "framework/core/lang_resource_manager.h"
#include "framework/widgets/vs_list_box.h"
#include "gridwright/chart_view_wnd.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/model/model_entries_copy.h"
#include "gridwright/model/model_factory.h"
#include "gridwright/model/model_kinds.h"
#include "gridwright/model_dialog.h"
#include "platform/classlib/document.h"
#include "platform/classlib/message_box_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A chart view on a document with three entries whose kinds, axis, orientation and first row
// differ, so edits and reorders can be told apart.
struct ModelsWindow
{
    ModelsWindow()
    {
        // Registers the kinds before any entry is built from a kind index.
        CModelFactory::Get().RegisterModelTypes();
        document.AddView(&window);
        window.resize(500, 400);
        // Drops whatever entries the chart started with so the three below are the only ones.
        chart().m_models.clear();
        // Lines, bars and points, the bars on Y axis 2 read by rows.
        const int kinds[] = {1, 4, 0};
        for (int i = 0; i < 3; ++i)
            chart().m_models.push_back(std::make_shared<CModelInfo>(kinds[i], u"Curve %1"_s.arg(i + 1)));
        chart().m_models[1]->m_nAxis = 1;
        chart().m_models[1]->m_bIsCol = false;
        chart().m_models[2]->m_nFirst = 3;
    }
    // Detaches the view the constructor attached.
    ~ModelsWindow() { document.RemoveView(&window); }
    CChartView& chart() { return window.GetChart(); }
    QStringList names()
    {
        QStringList result;
        for (const auto& entry : chart().m_models)
            result << entry->m_pModel->m_strName;
        return result;
    }

    CDocument document;
    CChartViewWnd window;
};

CVSListCtrl* ListOf(CDialog& dialog)
{
    return static_cast<CModelDialog&>(dialog).GetModelList()->GetListCtrl();
}

// Adds, deletes and reorders: "New curve" (steps) is added after "Curve 3",
// "Curve 1" is deleted and "Curve 3" moved to the top.
void EditTheList(CDialog& dialog)
{
    // The asker stands in for the prompt for a new entry's kind and name; returning true accepts
    // them.
    static_cast<CModelDialog&>(dialog).SetNewModelAsker([](int& kind, QString& name) {
        kind = 2;
        name = u"New curve"_s;
        return true;
    });
    CVSListCtrl* list = ListOf(dialog);
    ASSERT_EQ(list->GetItemCount(), 3);
    // Trace: New gives Curve 1, 2, 3, New curve; deleting item 0 gives Curve 2, 3, New curve;
    // moving item 1 up gives Curve 3, Curve 2, New curve.
    list->NewItem();
    ASSERT_EQ(list->GetItemCount(), 4);
    list->SelectItem(0);
    list->DeleteItem();
    list->SelectItem(1);
    list->MoveItemUp();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItem(0)->GetText(), u"Curve 3"_s);
}

} // namespace

TEST(ModelsDialog, CancelAfterAddDeleteAndReorderLeavesTheEntriesBytesUnchanged)
{
    ModelsWindow w;
    const QByteArray before = ModelEntriesBytes(w.chart().m_models);
    // The shared pointers themselves, to show later that cancel keeps the same objects.
    const auto originals = w.chart().m_models;
    MessageBoxRecorder recorder;
    // The handler runs inside the next dialog shown, which is then closed with the queued result.
    recorder.QueueDialog(IDCANCEL, [](CDialog& dialog) {
        EditTheList(dialog);
        // An edited field of a copy stays out of the chart as well.
        dialog.Item<QLineEdit>(152)->setText(u"7"_s);
        // Selecting another entry after the edit moves off the edited copy before the cancel.
        ListOf(dialog)->SelectItem(1);
    });
    w.window.OnModels();
    // Zero unanswered means each queued dialog was shown.
    EXPECT_EQ(recorder.unanswered(), 0);
    EXPECT_EQ(ModelEntriesBytes(w.chart().m_models), before);
    EXPECT_EQ(w.chart().m_models, originals); // the same objects, not read back
    EXPECT_FALSE(w.document.IsModified());
}

TEST(ModelsDialog, OkAppliesTheListInItsOrderWithTheFields)
{
    // The dialog's texts come from the program's English resources.
    GetLangResourceManager().SetLanguage(1033);
    ModelsWindow w;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        // Fields shown counted from 1; the combo lists the chart's one Y axis.
        EXPECT_EQ(dialog.Item<QLineEdit>(152)->text(), u"1"_s);
        EXPECT_EQ(dialog.Item<QLineEdit>(153)->text(), u"0"_s);
        EXPECT_EQ(dialog.Item<QComboBox>(452)->count(), 1);
        EXPECT_EQ(static_cast<CModelDialog&>(dialog).GetModelList()->GetCaption(), u"&Models"_s);
        EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), u"&X-axis"_s);
        EditTheList(dialog);
        // "Curve 3" is current at the top; "To" 10 reads rows 0 to 8.
        ListOf(dialog)->SelectItem(0);
        EXPECT_EQ(dialog.Item<QLineEdit>(152)->text(), u"4"_s);
        // Spaces around the number are accepted, and the 1 is stored as first row 0.
        dialog.Item<QLineEdit>(152)->setText(u" 1 "_s);
        dialog.Item<QLineEdit>(153)->setText(u"10"_s);
        // Unchecking box 301 stores false in m_bIsCol for the current entry.
        dialog.Item<QCheckBox>(301)->setChecked(false);
    });
    w.window.OnModels();
    EXPECT_EQ(recorder.unanswered(), 0);
    EXPECT_EQ(w.names(), (QStringList{u"Curve 3"_s, u"Curve 2"_s, u"New curve"_s}));
    EXPECT_EQ(w.chart().m_models[0]->m_nFirst, 0);
    EXPECT_EQ(w.chart().m_models[0]->m_nEnd, 9);
    EXPECT_FALSE(w.chart().m_models[0]->m_bIsCol);
    // The untouched entry keeps what it had, including an axis the combo
    // could not show.
    EXPECT_EQ(w.chart().m_models[1]->m_nAxis, 1);
    EXPECT_FALSE(w.chart().m_models[1]->m_bIsCol);
    // Kind 2 from the asker is built as CModelSteps.
    EXPECT_STREQ(w.chart().m_models[2]->m_pModel->GetArchiveClass().name, "CModelSteps");
    EXPECT_TRUE(w.document.IsModified());
}

TEST(ModelsDialog, RefusesANonNumberAndAnEmptyNewName)
{
    ModelsWindow w;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDCANCEL, [](CDialog& dialog) {
        // An empty name refuses the new entry: the count stays 3 and item 2 stays current.
        static_cast<CModelDialog&>(dialog).SetNewModelAsker([](int& kind, QString& name) {
            kind = 0;
            name.clear();
            return true;
        });
        CVSListCtrl* list = ListOf(dialog);
        list->SelectItem(2);
        list->NewItem();
        EXPECT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(list->GetCurrentItem(), list->GetItem(2));
        dialog.Item<QLineEdit>(151)->setText(u"4x"_s);
        // "4x" is not an integer, so UpdateData fails and shows one message; the dialog is then
        // cancelled and m_nX stays 0.
        EXPECT_FALSE(dialog.UpdateData(true));
    });
    w.window.OnModels();
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, CModelEntryFields::kNotAnInteger);
    EXPECT_EQ(w.chart().m_models[2]->m_nX, 0);
}

TEST(ModelsDialog, CopiesAreNewObjectsWithTheSameBytes)
{
    ModelsWindow w;
    // Each copy is a new entry holding a new model, yet serialises to the same bytes.
    const auto copies = CopyModelEntries(w.chart().m_models);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(ModelEntriesBytes(copies), ModelEntriesBytes(w.chart().m_models));
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_NE(copies[i], w.chart().m_models[i]);
        EXPECT_NE(copies[i]->m_pModel, w.chart().m_models[i]->m_pModel);
    }
}

TEST(ModelsDialog, StyleDialogEditsTheCopyThatOkApplies)
{
    ModelsWindow w;
    auto* bars = dynamic_cast<CModelBars*>(w.chart().m_models[1]->m_pModel.get());
    ASSERT_NE(bars, nullptr);
    const QByteArray before = ModelEntriesBytes(w.chart().m_models);
    // Each round queues the models dialog first, then the style dialog opened from it; the first
    // round cancels the models dialog after the style OK, the second applies it.
    for (int result : {IDCANCEL, IDOK}) {
        MessageBoxRecorder recorder;
        recorder.QueueDialog(result, [](CDialog& dialog) {
            ListOf(dialog)->SelectItem(1);
            ListOf(dialog)->ShowItemProperties();
        });
        // Index 3 of combo 451 ends up as hatch 3 on the bars only after the second round.
        recorder.QueueDialog(IDOK, [](CDialog& style) { style.Item<QComboBox>(451)->setCurrentIndex(3); });
        w.window.OnModels();
        EXPECT_EQ(recorder.unanswered(), 0);
    }
    // The first round's style OK stayed in the cancelled copy.
    auto* applied = dynamic_cast<CModelBars*>(w.chart().m_models[1]->m_pModel.get());
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->m_style.m_fill.lbHatch, 3u);
    EXPECT_NE(ModelEntriesBytes(w.chart().m_models), before);
}
