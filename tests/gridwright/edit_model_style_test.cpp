// ctest-label: chartview
#include "gridwright/line_dialog.h"
#include "gridwright/line_style_ctrl.h"
#include "gridwright/model/model_entries_copy.h"
#include "gridwright/model/model_factory.h"
#include "gridwright/model/model_kinds.h"
#include "gridwright/model_style_dialogs.h"
#include "platform/classlib/message_box_recorder.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One parameter of the suite per model kind: which model to build, which dialog its style editor
// must open, what to change in that dialog, and how to see that change on the model afterwards.
struct KindCase
{
    int kind; // the factory's index
    // Compared only with the id of the first dialog the recorder saw, the one opened on the Cancel
    // pass.
    uint32_t dialogId;
    std::function<void(CDialog&)> change;     // what the user changes in the dialog
    std::function<bool(const CModel&)> changed; // whether the model carries that change
};

// Lets gtest name a failing parameter by its kind alone rather than printing the bytes of a struct
// that holds two std::function members.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << "kind " << c.kind;
}

class EditModelStyleTest : public ::testing::TestWithParam<KindCase>
{
protected:
    // Runs before each case, so the entry built from c.kind below gets a model; the ASSERT_NE on
    // m_pModel checks this.
    void SetUp() override { CModelFactory::Get().RegisterModelTypes(); }
};

// Serialises the single entry, so two snapshots compare everything the entry stores and not only
// the field a case changes.
QByteArray BytesOf(const std::shared_ptr<CModelInfo>& entry)
{
    return ModelEntriesBytes({entry});
}

} // namespace

// Cancel leaves the model's bytes as they were; OK writes the change back.
TEST_P(EditModelStyleTest, OkWritesTheChangeBackAndCancelLeavesTheModel)
{
    const KindCase& c = GetParam();
    auto entry = std::make_shared<CModelInfo>(c.kind, u"Curve"_s);
    ASSERT_NE(entry->m_pModel, nullptr);
    const QByteArray before = BytesOf(entry);

    MessageBoxRecorder recorder;
    // Both passes run the same change lambda and differ only in the answer, so any difference in
    // the outcome comes from Cancel against OK.
    recorder.QueueDialog(IDCANCEL, c.change);
    EXPECT_FALSE(EditModelStyle(*entry->m_pModel, nullptr));
    EXPECT_EQ(BytesOf(entry), before);
    // The predicate must be false on a freshly built model, so each case has to set a value that
    // differs from the kind's default.
    EXPECT_FALSE(c.changed(*entry->m_pModel));

    recorder.QueueDialog(IDOK, c.change);
    EXPECT_TRUE(EditModelStyle(*entry->m_pModel, nullptr));
    EXPECT_TRUE(c.changed(*entry->m_pModel));
    EXPECT_NE(BytesOf(entry), before);

    // One dialog per EditModelStyle call, two in all.
    ASSERT_EQ(recorder.dialogs().size(), 2);
    EXPECT_EQ(recorder.dialogs()[0].id, c.dialogId);
    EXPECT_EQ(recorder.unanswered(), 0);
}

// Kind 4 sets combo index 3 and expects lbHatch 3, and kind 5 sets index 40 and expects 40, so in
// both style combos the list index is the stored fill value. Kind 2 checks two edits at once: the
// radio button that gives Centered mode, and the width.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EditModelStyleTest,
    ::testing::Values(
        KindCase{0, 3033, [](CDialog& d) { d.Item<QSpinBox>(501)->setValue(9); },
                 [](const CModel& m) { return static_cast<const CModelMarkers&>(m).m_style.m_nHalfWidth == 9; }},
        KindCase{1, 3036,
                 [](CDialog& d) {
                     // The line dialog's style control is reached through GetLineStyle rather than
                     // by item id; its background is checked before the width is edited.
                     auto* control = static_cast<CLineDialog&>(d).GetLineStyle();
                     EXPECT_EQ(control->background(), 0xFFFFFFu);
                     control->widthBox()->setValue(7);
                 },
                 [](const CModel& m) { return m.m_pen.lopnWidth.x == 7; }},
        KindCase{2, 3041,
                 [](CDialog& d) {
                     d.Item<QRadioButton>(353)->setChecked(true);
                     d.Item<QSpinBox>(501)->setValue(5);
                 },
                 [](const CModel& m) {
                     return static_cast<const CModelSteps&>(m).m_nMode == CModelSteps::Centered && m.m_pen.lopnWidth.x == 5;
                 }},
        KindCase{3, 3049, [](CDialog& d) { d.Item<QSpinBox>(501)->setValue(6); },
                 [](const CModel& m) { return m.m_pen.lopnWidth.x == 6; }},
        KindCase{4, 3034, [](CDialog& d) { d.Item<QComboBox>(451)->setCurrentIndex(3); },
                 [](const CModel& m) { return static_cast<const CModelBars&>(m).m_style.m_fill.lbHatch == 3; }},
        KindCase{5, 3042, [](CDialog& d) { d.Item<QComboBox>(451)->setCurrentIndex(40); },
                 [](const CModel& m) { return static_cast<const CModelAreas&>(m).m_style.m_fill.lbHatch == 40; }}));
