// ctest-label: chartview
#include "framework/core/lang_resource_manager.h"
#include "gridwright/model/chart_view.h"
#include "tests/gridwright/model/chart_test_support.h"

#include <gtest/gtest.h>

using ChartTest::RecordingHost;

TEST(ChartAxisCommands, AddAxisNamesTheAxesUpToEightAndStops)
{
    CChartView chart;
    RecordingHost host;
    chart.SetHost(&host);
    ASSERT_EQ(chart.m_yAxes.size(), 1u);
    // The chart starts with one Y axis; the n-th added axis gets index n + 1 and name id n + 4, is
    // visible and becomes current.
    for (int n = 1; n < CChartView::kMaxYAxes; ++n) {
        ASSERT_TRUE(chart.CanAddAxis());
        chart.OnAddAxis();
        const CAxis& added = *chart.m_yAxes.back();
        EXPECT_EQ(added.m_nIndex, n + 1);
        EXPECT_EQ(added.m_nNameId, n + 4);
        EXPECT_EQ(added.m_bVisible, 1);
        EXPECT_EQ(chart.m_pCurYAxis, &added);
    }
    ASSERT_EQ(chart.m_yAxes.size(), 8u);
    // At kMaxYAxes adding is refused, and OnAddAxis then changes nothing.
    EXPECT_FALSE(chart.CanAddAxis());
    chart.OnAddAxis();
    EXPECT_EQ(chart.m_yAxes.size(), 8u);
    // The seventh added axis ("Y-Axis 7") has a name; the eighth has none.
    EXPECT_EQ(LangString(uint32_t(chart.m_yAxes[6]->m_nNameId)), QStringLiteral("Y-Axis 7"));
    EXPECT_TRUE(LangString(uint32_t(chart.m_yAxes[7]->m_nNameId)).isEmpty());
    EXPECT_TRUE(host.messages.empty());
}

TEST(ChartAxisCommands, RemoveAxisRefusesTheLastAxisWhileAModelDrawsAgainstIt)
{
    CChartView chart;
    RecordingHost host;
    chart.SetHost(&host);
    // A single axis cannot be removed.
    EXPECT_FALSE(chart.CanRemoveAxis());
    chart.OnAddAxis();
    chart.OnAddAxis();
    auto onFirst = std::make_shared<CModelInfo>();
    onFirst->m_nAxis = 0;
    auto onLast = std::make_shared<CModelInfo>();
    onLast->m_nAxis = 2;
    // Three axes now; one model draws on the first and one on the last.
    chart.m_models = {onFirst, onLast};

    ASSERT_TRUE(chart.CanRemoveAxis());
    // Removal targets the last axis; it is in use, so it stays and the host gets the in-use
    // message once.
    chart.OnRemoveAxis();
    EXPECT_EQ(chart.m_yAxes.size(), 3u);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], CChartView::kAxisInUseMessage);
    EXPECT_FALSE(LangString(CChartView::kAxisInUseMessage).isEmpty());

    onLast->m_nAxis = 1; // now only the middle axis is in use
    // With the last axis free it is removed and the first axis becomes current, with no further
    // message.
    chart.OnRemoveAxis();
    ASSERT_EQ(chart.m_yAxes.size(), 2u);
    EXPECT_EQ(chart.m_pCurYAxis, chart.m_yAxes.front().get());
    EXPECT_EQ(host.messages.size(), 1u);
}
