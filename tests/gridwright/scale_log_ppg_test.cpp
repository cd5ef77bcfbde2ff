// ctest-label: chartview
#include "gridwright/chart_property_sheet.h"
#include "gridwright/model/chart.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/scale_log_ppg.h"
#include "platform/classlib/message_box_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One scale case: its description, and the log flag and texts typed into minimum, maximum and
// division. It also gives the string id of the expected refusal, a text that refusal must contain,
// and the control id CheckRecord should name.
struct ScaleCase
{
    const char* what;
    bool logarithmic;
    const char* minimum;
    const char* maximum;
    const char* division;
    uint32_t message; // 0: accepted
    const char* bound;
    uint32_t field;
};

class ScalePageTest : public ::testing::TestWithParam<ScaleCase>
{
};

// Types the text into the line edit with the given id.
void Type(CDialog& page, uint32_t id, const char* text)
{
    page.Item<QLineEdit>(id)->setText(QString::fromUtf8(text));
}

} // namespace

TEST_P(ScalePageTest, OkChecksTheShownRecordAndAppliesOnlyWhenItPasses)
{
    const ScaleCase& c = GetParam();
    CChart chart;
    // A division of 20 on 0 to 100, so a refused case can check that the division is still 20.
    chart.m_xAxis.SetRange(0, 100, 20);
    MessageBoxRecorder recorder;
    CScaleLogPPg page(chart, 0);
    // Fills the dialog and answers OK, which the page may still refuse.
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        dialog.Item<QCheckBox>(CScaleLogPPg::IdLogarithmic)->setChecked(c.logarithmic);
        Type(dialog, CScaleLogPPg::IdMinimum, c.minimum);
        Type(dialog, CScaleLogPPg::IdMaximum, c.maximum);
        Type(dialog, CScaleLogPPg::IdDivision, c.division);
        Type(dialog, CScaleLogPPg::IdTitle, "Time");
    });
    const int result = page.DoModal();
    if (c.message == 0) {
        ASSERT_EQ(result, IDOK);
        // Applying is a separate step, taken after the modal returns OK.
        page.ApplyToAxes();
        EXPECT_TRUE(recorder.messages().isEmpty());
        EXPECT_EQ(chart.m_xAxis.m_strTitle, QStringLiteral("Time"));
        EXPECT_EQ(chart.m_xAxis.IsLogarithmic(), c.logarithmic);
        EXPECT_DOUBLE_EQ(chart.m_xAxis.m_dMax, std::stod(c.maximum));
        return;
    }
    EXPECT_NE(result, IDOK);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, c.message);
    // A refusal message carries its bound: a division of 1 on 0 to 100 is below 100 / 50 = 2, so
    // the message names 2.
    EXPECT_TRUE(recorder.messages()[0].text.contains(QString::fromUtf8(c.bound))) << recorder.messages()[0].text.toStdString();
    // Nothing reached the axis.
    EXPECT_TRUE(chart.m_xAxis.m_strTitle.isEmpty());
    EXPECT_FALSE(chart.m_xAxis.IsLogarithmic());
    EXPECT_DOUBLE_EQ(chart.m_xAxis.m_dDiv, 20);
    // CheckRecord on the same numbers names the field at fault: division for the small division,
    // maximum when it equals the minimum, and minimum for a logarithmic 0.
    EXPECT_EQ(CScaleLogPPg::CheckRecord({std::stod(c.minimum), std::stod(c.maximum), std::stod(c.division), 1,
                                         c.logarithmic, 0, {}})
                  .controlId,
              c.field);
}

// Test names are the case indexes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScalePageTest,
    ::testing::Values(
        ScaleCase{"division of 1 on 0 to 100 is below a fiftieth", false, "0", "100", "1", 1016, "2", CScaleLogPPg::IdDivision},
        ScaleCase{"division of 2 is the least allowed", false, "0", "100", "2", 0, "", 0},
        ScaleCase{"maximum not above the minimum", false, "50", "50", "1", 1015, "50", CScaleLogPPg::IdMaximum},
        ScaleCase{"logarithmic minimum of 0", true, "0", "100", "1", 1015, "0", CScaleLogPPg::IdMinimum},
        ScaleCase{"logarithmic ignores the division", true, "1", "1000", "0", 0, "", 0}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(ScalePage, SwitchingAxesKeepsEachRecordAndAFailureKeepsTheAxis)
{
    CChart chart;
    // Two added y axes plus the x axis give the three combo entries checked below.
    chart.AddYAxis(1, 1, 4);
    chart.AddYAxis(2, 1, 5);
    MessageBoxRecorder recorder;
    CScaleLogPPg page(chart, 1);
    // Moves the record into the controls before OnInitDialog.
    page.UpdateData(false);
    ASSERT_TRUE(page.OnInitDialog());
    auto* combo = page.Item<QComboBox>(CScaleLogPPg::IdAxis);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_FALSE(page.GetDlgItem(CScaleLogPPg::IdAdjust)->isEnabled());

    Type(page, CScaleLogPPg::IdMaximum, "70");
    // Switching axes saves the typed 70 into the record being left, index 1.
    combo->setCurrentIndex(2);
    EXPECT_EQ(page.CurrentRecord(), 2);
    EXPECT_DOUBLE_EQ(page.Records()[1].scale.maximum, 70);

    Type(page, CScaleLogPPg::IdMaximum, "-5"); // below the minimum of 0
    // A maximum of -5 fails the check, so the switch is refused: the combo and the current record
    // stay at 2, and one message is shown.
    combo->setCurrentIndex(0);
    EXPECT_EQ(page.CurrentRecord(), 2);
    EXPECT_EQ(combo->currentIndex(), 2);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, 1015u);

    // Logarithmic disables the division and minor ticks fields.
    auto* logarithmic = page.Item<QCheckBox>(CScaleLogPPg::IdLogarithmic);
    // click toggles the box as a user would, and the record follows it.
    logarithmic->click();
    EXPECT_TRUE(page.Records()[2].scale.logarithmic);
    EXPECT_FALSE(page.GetDlgItem(CScaleLogPPg::IdDivision)->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(CScaleLogPPg::IdMinorTicks)->isEnabled());
    EXPECT_TRUE(page.GetDlgItem(CScaleLogPPg::IdMinimum)->isEnabled());
}

TEST(ChartPropertySheet, OkAppliesTheScaleAndARefusedRecordKeepsTheSheetOpen)
{
    CChartView chart;
    MessageBoxRecorder recorder;
    // A division of 1 on 0 to 100 is refused: nothing reaches the axis.
    CChartPropertySheet refused(chart, 1);
    recorder.QueueDialog(IDOK, [&](CDialog&) {
        refused.ShowPage(1);
        Type(refused.ScalePage(), CScaleLogPPg::IdDivision, "1");
    });
    // The refused division keeps Edit from succeeding and shows one message.
    EXPECT_FALSE(refused.Edit());
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, 1016u);
    EXPECT_EQ(refused.windowTitle(), QStringLiteral("Properties"));
    // The first y axis still has its division of 20.
    EXPECT_DOUBLE_EQ(chart.m_yAxes[0]->m_dDiv, 20);

    CChartPropertySheet accepted(chart, 1);
    recorder.QueueDialog(IDOK, [&](CDialog&) {
        accepted.ShowPage(1);
        Type(accepted.ScalePage(), CScaleLogPPg::IdDivision, "2");
    });
    EXPECT_TRUE(accepted.Edit());
    EXPECT_DOUBLE_EQ(chart.m_yAxes[0]->m_dDiv, 2);
    // The recorder still holds only the earlier refusal, so the accepted edit showed no message.
    EXPECT_EQ(recorder.messages().size(), 1);
}
