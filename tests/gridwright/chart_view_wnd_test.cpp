// ctest-label: chartview
#include "gridwright/chart_view_wnd.h"
#include "framework/app/app_frame_wnd.h"
#include "gridwright/gridwright_ids.h"
#include "gridwright/scale_log_ppg.h"
#include "controls/dialogs/multi_page_dlg.h"
#include "platform/classlib/message_box_recorder.h"
#include "gridwright/model/chart_view.h"
#include "platform/classlib/cmd_target.h"
#include "platform/classlib/document.h"

#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ChartWindow
{
    ChartWindow()
    {
        document.AddView(&window);
        // Sized and shown so that axes and plot get pixel positions; the grab forces the first
        // paint.
        window.resize(500, 400);
        window.show();
        // The first paint lays the chart out.
        window.grab();
    }
    ~ChartWindow() { document.RemoveView(&window); }
    CChartView& chart() { return window.GetChart(); }
    // Sends the command along the execute route with no UI object.
    void command(int id) { window.OnCmdMsg(CommandId(id), CCmdTarget::Route::Execute, nullptr); }
    // Runs the update route and returns the filled CCmdUI, whose enabled() tells whether the
    // command is available.
    CCmdUI update(int id)
    {
        CCmdUI ui{CommandId(id)};
        window.OnCmdMsg(CommandId(id), CCmdTarget::Route::Update, &ui);
        return ui;
    }
    // Maps chart values to window pixels through the X axis and the first Y axis.
    QPoint at(double x, double y) { return {chart().m_xAxis.ValueToPixel(x), chart().m_yAxes[0]->ValueToPixel(y)}; }

    CDocument document;
    CChartViewWnd window;
};

} // namespace

TEST(ChartWindow, MouseDrawsTheZoomBandWithTheOverlay)
{
    ChartWindow w;
    w.command(CChart::IdZoomIn);
    EXPECT_TRUE(w.chart().m_bZoomSelect);
    const QPoint from = w.at(23, 77), to = w.at(61, 33);
    const QImage before = w.window.grab().toImage();
    QTest::mousePress(&w.window, Qt::LeftButton, {}, from);
    QTest::mouseMove(&w.window, to);
    // The band's outline is drawn over the chart while the button is held,
    // and only there.
    const QImage withBand = w.window.grab().toImage();
    const QRect band = QRect(from, to).normalized();
    int onOutline = 0, elsewhere = 0;
    // Counts the pixels that changed between the two grabs, split into those on the band's edges
    // and all others.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != withBand.pixel(x, y))
                ++((x == band.left() || x == band.right() || y == band.top() || y == band.bottom()) ? onOutline : elsewhere);
    EXPECT_GT(onOutline, band.width()); // a dotted outline around the band
    EXPECT_EQ(elsewhere, 0);
    QTest::mouseRelease(&w.window, Qt::LeftButton, {}, to);
    EXPECT_TRUE(w.chart().m_bZoomed);
    // The initial X maximum is 100, so a smaller maximum shows that zooming took effect; Zoom Out
    // restores 100 and disables itself.
    EXPECT_LT(w.chart().m_xAxis.m_dMax, 100);
    EXPECT_TRUE(w.update(CChart::IdZoomOut).enabled());
    w.command(CChart::IdZoomOut);
    EXPECT_EQ(w.chart().m_xAxis.m_dMax, 100);
    EXPECT_FALSE(w.update(CChart::IdZoomOut).enabled());
}

TEST(ChartWindow, DroppedTextBecomesALabelAndModifiesTheDocument)
{
    ChartWindow w;
    QMimeData data;
    data.setText(u"dropped"_s);
    // Both actions are offered, and the window is expected to choose Move.
    QDragEnterEvent enter({200, 150}, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w.window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
    QDropEvent drop(QPointF(200, 150), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w.window, &drop);
    ASSERT_EQ(w.chart().m_labels.size(), 1u);
    EXPECT_EQ(w.chart().m_labels[0]->m_strText, u"dropped"_s);
    EXPECT_EQ(w.chart().m_labels[0]->m_bFill, 1);
    EXPECT_TRUE(w.document.IsModified());

    // Without text nothing is offered.
    QMimeData picture;
    picture.setImageData(QImage(2, 2, QImage::Format_RGB32));
    QDragEnterEvent other({200, 150}, Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so an accepted state could only come from the window.
    other.ignore();
    QCoreApplication::sendEvent(&w.window, &other);
    EXPECT_FALSE(other.isAccepted());
}

TEST(ChartWindow, AxisCommandsFollowTheAxisCountAndModifyTheDocument)
{
    ChartWindow w;
    EXPECT_TRUE(w.update(ID_ADD_AXIS).enabled());
    EXPECT_FALSE(w.update(ID_REMOVE_AXIS).enabled());
    EXPECT_FALSE(w.document.IsModified());
    w.command(ID_ADD_AXIS);
    EXPECT_EQ(w.chart().m_yAxes.size(), 2u);
    EXPECT_TRUE(w.document.IsModified());
    EXPECT_TRUE(w.update(ID_REMOVE_AXIS).enabled());
    // Adds axes while the command stays enabled; it stops at 8 Y axes, and Remove then takes one
    // away.
    while (w.update(ID_ADD_AXIS).enabled())
        w.command(ID_ADD_AXIS);
    EXPECT_EQ(w.chart().m_yAxes.size(), 8u);
    w.command(ID_REMOVE_AXIS);
    EXPECT_EQ(w.chart().m_yAxes.size(), 7u);
}

TEST(ChartWindow, DoubleClickOnTheYAxisOpensThePropertySheetAtItsFirstPageWithTheAxisOnTheScale)
{
    ChartWindow w;
    // The page of the last OK gives way to the first page on an axis.
    w.chart().m_nStartPage = 2;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        auto& sheet = static_cast<CMultiPageBaseDlg&>(dialog);
        EXPECT_EQ(sheet.GetCurrentIndex(), 0);
        ASSERT_TRUE(sheet.ShowPage(1));
        auto* page = sheet.findChild<CScaleLogPPg*>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->CurrentRecord(), 1); // Y axis 1
        page->Item<QLineEdit>(CScaleLogPPg::IdMaximum)->setText(u"250"_s);
    });
    const int left = w.chart().m_rcPlot.left;
    // Two pixels left of the plot, at the height of value 50 on the first Y axis, lands on that
    // axis's area.
    QTest::mouseDClick(&w.window, Qt::LeftButton, {}, QPoint(left - 2, w.at(0, 50).y()));
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(w.chart().m_yAxes[0]->m_dMax, 250);
    EXPECT_TRUE(w.document.IsModified());
    // The page showing at OK, the scale page, becomes the start page.
    EXPECT_EQ(w.chart().m_nStartPage, 1);
}

TEST(ChartWindow, PropertiesCommandOpensTheSheetAndCancelChangesNothing)
{
    ChartWindow w;
    EXPECT_TRUE(w.update(ID_CHART_PROPERTIES).enabled());
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDCANCEL);
    w.command(ID_CHART_PROPERTIES);
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_FALSE(w.document.IsModified());
    EXPECT_EQ(w.chart().m_yAxes[0]->m_dMax, 100);
}

TEST(ChartWindow, AFloatingPointErrorAsksWhetherToEndTheProgram)
{
    ChartWindow w;
    QList<int> ends;
    // Replaces the end-of-program hook with one that records the exit codes.
    const CAppFrameWnd::EndProcess previous = CAppFrameWnd::SetEndProcess([&ends](int code) { ends << code; });
    MessageBoxRecorder recorder;
    // The first message is answered No, so nothing ends; the second is answered Yes, which ends
    // with code 3.
    recorder.QueueAnswer(IDNO);
    recorder.QueueAnswer(IDYES);
    w.window.FloatingPointError();
    EXPECT_TRUE(ends.isEmpty());
    w.window.FloatingPointError();
    // Restored before the ASSERT below, which would return early and leave the hook replaced.
    CAppFrameWnd::SetEndProcess(previous);
    EXPECT_EQ(ends, QList<int>{3});
    ASSERT_EQ(recorder.messages().size(), 2);
    for (const MessageBoxRequest& message : recorder.messages()) {
        EXPECT_EQ(message.stringId, 1011u);
        EXPECT_EQ(message.flags & (MB_YESNO | MB_ICONERROR | MB_TASKMODAL), MB_YESNO | MB_ICONERROR | MB_TASKMODAL);
    }
}
