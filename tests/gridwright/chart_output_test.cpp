// ctest-label: gridwright
// The chart window's pictures and printing beside the frame's own tests:
// dragging out, failed exports, and Print and Page Preview placing the chart
// alike, with the dialogs answered by the recorder.
#include "gridwright/chart_view_wnd.h"

#include "framework/core/user_message.h"
#include "framework/widgets/error_reporter_msg_box.h"
#include "gridwright/export_dialog.h"
#include "gridwright/gridwright_ids.h"
#include "gridwright/model/enh_meta_file.h"
#include "platform/classlib/command_ids.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/view_printing.h"
#include "tests/gridwright/model/chart_test_support.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace ChartTest;

namespace {

// The window with a noting chart over a small table; drags are kept
// instead of run.
class ChartWindow : public CChartViewWnd
{
public:
    ChartWindow()
    {
        // The noting chart is put in the slot before OnChartReplaced, and the table, curve and
        // axes are then set on that chart.
        ChartSlot() = std::make_unique<NotingChart>();
        OnChartReplaced();
        SetTable(table.get());
        AddCurve<CModelLine>(GetChart(), 1).m_pen = {0, {3, 3}, 0x0000FF};
        LinearAxes(GetChart());
        // 500 by 300 is the client rectangle the print test expects back afterwards.
        resize(500, 300);
    }
    // Sends a command through the window's command routing as if it had been chosen; returns
    // whether it was handled.
    bool Run(CommandId id) { return OnCmdMsg(id, Route::Execute, nullptr); }
    // The cast holds because the constructor installed a NotingChart.
    NotingChart& Noting() { return static_cast<NotingChart&>(GetChart()); }
    // Keeps the drag data for the test and reports success instead of starting a drag.
    bool StartDrag(QMimeData* data) override
    {
        dragged.reset(data);
        return true;
    }
    std::unique_ptr<CGridModel> table = PointTable({{0, 10}, {50, 90}, {100, 40}});
    std::unique_ptr<QMimeData> dragged;
};

// The export dialog answered with a format and a file.
void QueueExportToFile(MessageBoxRecorder& recorder, int format, const QString& fileName)
{
    // Answers the export dialog with OK after choosing the format, destination 1 and the file
    // name; the clipboard test uses destination 0.
    recorder.QueueDialog(IDOK, [=](CDialog& dialog) {
        auto& d = static_cast<CExportDialog&>(dialog);
        d.OnFormatChosen(format);
        d.OnDestination(1);
        d.Item<QLineEdit>(151)->setText(fileName);
    });
}

} // namespace

TEST(ChartOutput, DragOutOnlyWithItsFlagAndCarriesTheMetafileAndPng)
{
    MessageBoxRecorder recorder;
    ChartWindow window;
    // With drag-out off, no drag starts and no data is handed over.
    window.GetChart().m_bDragOut = 0;
    EXPECT_FALSE(window.StartChartDrag());
    EXPECT_EQ(window.dragged, nullptr);

    window.GetChart().m_bDragOut = 1;
    // A width of 120 for format 0 is what the metafile header reports as a right edge of 12000.
    window.GetChart().m_export.GetFormat(0).m_nWidth = 120;
    EXPECT_TRUE(window.StartChartDrag());
    ASSERT_NE(window.dragged, nullptr);
    const QByteArray emf = window.dragged->data(u"image/emf"_s);
    ASSERT_GT(emf.size(), 88);
    EXPECT_EQ(qFromLittleEndian<int32_t>(emf.constData()), 1); // the header record
    EXPECT_EQ(qFromLittleEndian<int32_t>(emf.constData() + 32), 12000); // the frame's right edge in 0.01 mm
    EXPECT_EQ(qFromLittleEndian<int32_t>(emf.constData() + 36), 15000);
    // The same metafile bytes are offered under a second MIME type.
    EXPECT_EQ(window.dragged->data(u"image/x-emf"_s), emf);
    QImage png;
    ASSERT_TRUE(png.loadFromData(window.dragged->data(u"image/png"_s), "PNG"));
    CEnhMetaFile screen;
    // The PNG matches the metafile's frame converted to screen pixels.
    const WinApi::RECT pixels = screen.FrameToPixels({0, 0, 12000, 15000});
    EXPECT_EQ(png.size(), QSize(pixels.right, pixels.bottom));
    // The drag leaves the chart out of metafile mode.
    EXPECT_EQ(window.GetChart().m_bMetafile, 0);
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST(ChartOutput, ThePictureExportedToTheClipboardCarriesItsPngAsCopyDoes)
{
    MessageBoxRecorder recorder;
    ChartWindow window;
    // Cleared so the formats checked below can only come from this export.
    QGuiApplication::clipboard()->clear();
    // Format 0 to destination 0 puts the picture on the clipboard.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        auto& d = static_cast<CExportDialog&>(dialog);
        d.OnFormatChosen(0);
        d.OnDestination(0);
    });
    ASSERT_TRUE(window.Run(ID_CHART_EXPORT));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(u"image/emf"_s));
    EXPECT_TRUE(data->hasFormat(u"image/x-emf"_s));
    QImage png;
    EXPECT_TRUE(png.loadFromData(data->data(u"image/png"_s), "PNG"));
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST(ChartOutput, AnExportThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    // A plain file used below as the parent folder of the export, so the write must fail.
    QFile blocker(dir.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // File errors reach the person as the program shows them.
    SetUserMessageReporter(&IErrorReporterMsgBox::Instance());
    // Format 0 writes a .emf, format 1 a .bmp; both must fail the same way.
    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        // A parent that is a file: file modes do not stop root.
        const QString path = dir.filePath(format == 0 ? u"file/chart.emf"_s : u"file/chart.bmp"_s);
        MessageBoxRecorder recorder;
        ChartWindow window;
        QueueExportToFile(recorder, format, path);
        // Answers the single error box the failed write shows.
        recorder.QueueAnswer(IDOK);
        ASSERT_TRUE(window.Run(ID_CHART_EXPORT));
        ASSERT_EQ(recorder.messages().size(), 1);
        // The message names the file.
        EXPECT_TRUE(recorder.messages()[0].text.contains(u"chart."_s)) << recorder.messages()[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(recorder.unanswered(), 0);
    }
    // Reset so later tests do not report through the message box.
    SetUserMessageReporter(nullptr);
    // Cancel draws nothing.
    MessageBoxRecorder recorder;
    ChartWindow window;
    recorder.QueueDialog(IDCANCEL);
    ASSERT_TRUE(window.Run(ID_CHART_EXPORT));
    EXPECT_EQ(window.Noting().draws, 0);
}

TEST(ChartOutput, PrintAndPreviewPlaceTheChartAlikeWithinTheMarginsInGrey)
{
    QTemporaryDir dir;
    MessageBoxRecorder recorder;
    // Reset so print settings from earlier tests do not carry over.
    CPrintSetup::Program().Reset();
    ChartWindow window;
    window.GetChart().m_nRenderMode = CChartBase::GdiPlus;
    window.grab(); // painted once: laid out for the window
    // Kept to check that printing leaves the window's plot layout as it was.
    const WinApi::RECT windowPlot = window.GetChart().m_rcPlot;
    ASSERT_GT(windowPlot.right, 0);
    // Counted from 0 so the print below must draw exactly once.
    window.Noting().draws = 0;
    // The print dialog is accepted with a PDF printer in grey scale, which reaches the chart as a
    // monochrome print target.
    recorder.QueuePrintDialog(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(u"chart.pdf"_s));
        printer.setColorMode(QPrinter::GrayScale);
    });
    ASSERT_TRUE(window.Run(ID_CHART_PRINT_DIRECT));
    ASSERT_EQ(window.Noting().draws, 1);
    const WinApi::RECT printed = window.Noting().drawnClient;
    const CChartTarget target = window.Noting().drawnTarget;
    EXPECT_TRUE(target.printing);
    EXPECT_TRUE(target.monochrome);
    EXPECT_EQ(window.Noting().drawnMode, CChartBase::GdiPlus);
    // At the printer's resolution, at least the margins of 2 and 3 cm in.
    EXPECT_GT(target.dpiX, 96);
    EXPECT_EQ(window.Noting().drawnRes, QPoint(target.dpiX, target.dpiY));
    // 2 cm is 2 / 2.54 inches; at 600 dpi the left edge must be at least int(472.4) = 472 device
    // pixels in, and the top at least int(708.7) = 708.
    EXPECT_GE(printed.left, int(2.0 * target.dpiX / 2.54));
    EXPECT_GE(printed.top, int(3.0 * target.dpiY / 2.54));

    // The recorder sees a preview of one page.
    ASSERT_TRUE(window.Run(ID_FILE_PRINT_PREVIEW));
    ASSERT_EQ(recorder.previewPageCounts(), QList<int>{1});
    ASSERT_GE(window.Noting().draws, 2);
    // Preview places the chart in the same rectangle at the same resolution as the print did.
    EXPECT_TRUE(SameRect(window.Noting().drawnClient, printed));
    EXPECT_EQ(window.Noting().drawnRes, QPoint(target.dpiX, target.dpiY));

    // The window's resolution, mode and layout are back, and due again on the
    // next paint.
    EXPECT_TRUE(SameRect(window.GetChart().m_rcClient, {0, 0, 500, 300}));
    EXPECT_TRUE(SameRect(window.GetChart().m_rcPlot, windowPlot));
    EXPECT_EQ(window.GetChart().m_nResX, window.logicalDpiX());
    EXPECT_EQ(window.GetChart().m_nRenderMode, CChartBase::GdiPlus);
    // The layout is marked dirty, so the next window paint lays the chart out again for the
    // screen.
    EXPECT_EQ(window.GetChart().m_bLayoutDirty, 1);
}
