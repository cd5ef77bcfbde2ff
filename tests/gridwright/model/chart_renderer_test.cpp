// ctest-label: gridwright
#include "gridwright/model/chart_renderer.h"

#include "gridwright/model/dib_file.h"
#include "gridwright/model/enh_meta_file.h"
#include "tests/gridwright/model/chart_test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace ChartTest;

namespace {

// BMP header fields are little-endian, so the value is read that way regardless of the host's byte
// order.
uint32_t U32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<uint32_t>(bytes.constData() + offset);
}

uint16_t U16(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<uint16_t>(bytes.constData() + offset);
}

// The chart laid out for a window of 500 x 300 at 96 pixels per inch, as
// the window does after each rendering.
struct WindowedChart
{
    // The renderer's m_relayoutWindow calls Relayout after each rendering, and relayouts counts
    // the calls. The constructor's own call makes it 1, and each rendering that restores the
    // window layout makes it 2.
    WindowedChart()
    {
        chart.SetTable(table.get());
        AddCurve<CModelLine>(chart, 1).m_pen = {0, {3, 3}, 0x0000FF}; // red
        LinearAxes(chart);
        renderer.m_relayoutWindow = [this] { Relayout(); };
        Relayout();
    }
    void Relayout()
    {
        // The layout is computed against a throwaway 500 x 300 image, which stands for the
        // window's size at 96 dpi.
        QImage window(500, 300, QImage::Format_RGB32);
        QPainter painter(&window);
        chart.CalcLayout(painter, CChartTarget{}, WinApi::RECT{0, 0, 500, 300});
        ++relayouts;
    }
    // Members are initialised in declaration order. The table is therefore filled before the
    // constructor body hands it to the chart, and the chart exists before the renderer binds to
    // it.
    std::unique_ptr<CGridModel> table = PointTable({{0, 10}, {50, 90}, {100, 40}});
    NotingChart chart;
    CChartRenderer renderer{chart, 96, 96};
    int relayouts = 0;
};

} // namespace

TEST(DibFile, HeadersAndBottomUpRowsPaddedToFourBytes)
{
    // 3 pixels wide: 9 bytes of pixels, 3 of padding in each row.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    image.setPixel(0, 0, qRgb(0x10, 0x20, 0x30)); // top left
    image.setPixel(2, 1, qRgb(0xA0, 0xB0, 0xC0)); // bottom right
    const QByteArray bytes = CDibFile::Encode(image);
    // Three pixels of 3 bytes make 9 bytes per row, padded to 12. Two rows after the 54 header
    // bytes give 78 bytes.
    ASSERT_EQ(bytes.size(), 14 + 40 + 2 * 12);
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(U32(bytes, 2), uint32_t(bytes.size()));
    EXPECT_EQ(U32(bytes, 6), 0u);
    EXPECT_EQ(U32(bytes, 10), 54u);
    EXPECT_EQ(U32(bytes, 14), 40u);
    // The height is stored positive, which marks the rows as bottom-up.
    EXPECT_EQ(int32_t(U32(bytes, 18)), 3);
    EXPECT_EQ(int32_t(U32(bytes, 22)), 2);
    EXPECT_EQ(U16(bytes, 26), 1);
    EXPECT_EQ(U16(bytes, 28), 24);
    EXPECT_EQ(U32(bytes, 30), 0u); // no compression
    EXPECT_EQ(U32(bytes, 34), 24u);
    EXPECT_EQ(U32(bytes, 46), 0u); // no colour table
    // The first row in the file is the image's bottom row, blue first.
    EXPECT_EQ(bytes.mid(54, 12), QByteArray::fromHex("030201" "030201" "C0B0A0" "000000"));
    EXPECT_EQ(bytes.mid(66, 12), QByteArray::fromHex("302010" "030201" "030201" "000000"));
    // A null image encodes to no bytes at all.
    EXPECT_TRUE(CDibFile::Encode(QImage()).isEmpty());
}

TEST(DibFile, SaveWritesTheFileAndReportsAFolderInTheWay)
{
    QTemporaryDir dir;
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(u"c.bmp"_s);
    ASSERT_TRUE(CDibFile::Save(image, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Save writes exactly the bytes Encode produces.
    EXPECT_EQ(file.readAll(), CDibFile::Encode(image));

    // A parent that is a file (file modes do not stop root).
    CFileException error;
    // A regular file used as a parent folder makes the save fail even for root, unlike a read-only
    // folder. Save returns false and sets a cause in the exception.
    EXPECT_FALSE(CDibFile::Save(image, path + u"/x.bmp"_s, &error));
    EXPECT_NE(error.m_cause, CFileException::none);
}

TEST(ChartRenderer, MarginsInCentimetresAreCutFromThePage)
{
    struct Case
    {
        int dpi;
        double margin;
        int pixels;
    } cases[] = {
        {600, 2.54, 600}, // 25.4 mm print one inch wide
        {300, 2.0, 236},  // 236.2 truncated
        {72, 0.0, 0},
        {96, 1.0, 37},    // 37.8 truncated
    };
    const QRect page(10, 20, 5000, 7000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        const QRect area = CChartRenderer::MarginRect(page, c.dpi, c.dpi, c.margin, c.margin, c.margin, c.margin);
        EXPECT_EQ(area.left(), page.left() + c.pixels);
        EXPECT_EQ(area.top(), page.top() + c.pixels);
        // QRect's right and bottom are inclusive, so each side is cut from page.right() and
        // page.bottom().
        EXPECT_EQ(area.right(), page.right() - c.pixels);
        EXPECT_EQ(area.bottom(), page.bottom() - c.pixels);
    }
    // Each side by its own margin and direction.
    const QRect area = CChartRenderer::MarginRect(QRect(0, 0, 1000, 1000), 254, 127, 1, 2, 3, 4);
    EXPECT_EQ(area, QRect(QPoint(100, 150), QPoint(1000 - 200 - 1, 1000 - 200 - 1)));
}

TEST(ChartRenderer, APrintedPageIsLaidOutWithinTheMarginsAtThePrintersResolution)
{
    for (uint8_t mode : {CChartBase::Gdi, CChartBase::GdiPlus}) {
        SCOPED_TRACE(int(mode));
        WindowedChart w;
        w.chart.m_nRenderMode = mode;
        const WinApi::RECT windowPlot = w.chart.m_rcPlot;
        // 11811 dots per metre is 300 dpi, matching the PrinterTarget below.
        QImage page(2480, 3508, QImage::Format_RGB32); // A4 at 300 per inch
        page.setDotsPerMeterX(11811);
        page.setDotsPerMeterY(11811);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            w.renderer.PrintPage(painter, CChartRenderer::PrinterTarget(300, 300, true), page.rect());
        }
        ASSERT_EQ(w.chart.draws, 1);
        EXPECT_TRUE(w.chart.drawnTarget.printing);
        EXPECT_TRUE(w.chart.drawnTarget.monochrome);
        EXPECT_EQ(w.chart.drawnMode, mode);
        EXPECT_EQ(w.chart.drawnRes, QPoint(300, 300));
        // Margins 2, 2, 3, 3 cm: 236 and 354 pixels.
        EXPECT_TRUE(SameRect(w.chart.drawnClient, {236, 354, 2480 - 236, 3508 - 354}));
        // Nothing is drawn in the margins; something is drawn inside them.
        for (int x = 0; x < page.width(); x += 7) {
            ASSERT_EQ(page.pixel(x, 300), qRgb(255, 255, 255)) << x;
            ASSERT_EQ(page.pixel(x, 3508 - 300), qRgb(255, 255, 255)) << x;
        }
        for (int y = 0; y < page.height(); y += 7) {
            ASSERT_EQ(page.pixel(200, y), qRgb(255, 255, 255)) << y;
            ASSERT_EQ(page.pixel(2480 - 200, y), qRgb(255, 255, 255)) << y;
        }
        int inked = 0, coloured = 0;
        // Every third pixel inside the margins is sampled. It counts as coloured when its three
        // channels differ.
        for (int y = 354; y < 3508 - 354; y += 3)
            for (int x = 236; x < 2480 - 236; x += 3) {
                const QRgb c = page.pixel(x, y);
                inked += c != qRgb(255, 255, 255);
                coloured += qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
            }
        EXPECT_GT(inked, 1000);
        // A printer in grey scale: the aliased drawing maps every colour to grey.
        if (mode == CChartBase::Gdi)
            EXPECT_EQ(coloured, 0);
        // The screen state is back.
        EXPECT_EQ(w.chart.m_nRenderMode, mode);
        // After printing, the printer resolution and mode are undone. The second relayout is the
        // one made through m_relayoutWindow, so the window plot matches the one taken before
        // printing.
        EXPECT_EQ(w.chart.m_nResX, 96);
        EXPECT_EQ(w.chart.m_xAxis.m_nResX, 96);
        EXPECT_EQ(w.relayouts, 2);
        EXPECT_TRUE(SameRect(w.chart.m_rcPlot, windowPlot));
    }
}

TEST(ChartRenderer, TheBitmapIsFilledAndLaidOutForItsSizeAndTheWindowKeepsItsLayout)
{
    WindowedChart w;
    w.chart.m_nRenderMode = CChartBase::GdiPlus;
    w.chart.m_plotBackground = 0x00FFFF; // yellow
    const WinApi::RECT windowPlot = w.chart.m_rcPlot;
    const QImage image = w.renderer.RenderToImage(400, 350, QColor(0x12, 0x34, 0x56));
    ASSERT_EQ(image.size(), QSize(400, 350));
    // The top-right corner lies outside the plot, so it shows the given background and not the
    // yellow plot fill.
    EXPECT_EQ(image.pixel(399, 0), qRgb(0x12, 0x34, 0x56)); // outside the plot
    EXPECT_TRUE(SameRect(w.chart.drawnClient, {0, 0, 400, 350}));
    EXPECT_TRUE(w.chart.drawnTarget.printing);
    EXPECT_FALSE(w.chart.drawnTarget.monochrome);
    EXPECT_EQ(w.chart.drawnMode, CChartBase::GdiPlus);
    EXPECT_EQ(w.chart.m_nRenderMode, CChartBase::GdiPlus);
    EXPECT_TRUE(SameRect(w.chart.m_rcPlot, windowPlot));
    EXPECT_EQ(w.relayouts, 2);

    // With a zero width, a null image is returned without drawing, so the draw count stays at 1.
    EXPECT_TRUE(w.renderer.RenderToImage(0, 350, Qt::white).isNull());
    EXPECT_EQ(w.chart.draws, 1);
}

TEST(ChartRenderer, TheMetafileIsDrawnAliasedWithPrinterColoursAndTheFlagsComeBack)
{
    WindowedChart w;
    w.chart.m_nRenderMode = CChartBase::GdiPlus;
    const WinApi::RECT windowPlot = w.chart.m_rcPlot;
    CEnhMetaFile metafile;
    metafile.m_screenPixels = QSize(1920, 1080);
    // 1920 pixels across 50800 hundredths of a millimetre (508 mm) is 96 pixels per inch. This is
    // the resolution the recording is drawn at.
    metafile.m_screenHimetric = QSize(50800, 28575); // 96 per inch
    ASSERT_TRUE(w.renderer.RenderToMetafile(metafile, 150, 150));
    ASSERT_TRUE(metafile.HasMetaFile());
    // The frame is in hundredths of a millimetre: 150 mm gives 15000.
    EXPECT_EQ(metafile.GetFrame().right, 15000);
    EXPECT_EQ(metafile.GetFrame().bottom, 15000);
    // The recording is drawn aliased even though the chart is set to GdiPlus. Both the mode and
    // m_bMetafile are put back afterwards.
    EXPECT_EQ(w.chart.drawnMode, CChartBase::Gdi);
    EXPECT_EQ(w.chart.drawnMetafile, 1);
    EXPECT_TRUE(w.chart.drawnTarget.printing);
    EXPECT_EQ(w.chart.drawnRes, QPoint(96, 96));
    EXPECT_EQ(w.chart.deviceDpi, 96);
    // 150 mm at 96 per inch.
    EXPECT_TRUE(SameRect(w.chart.drawnClient, {0, 0, 566, 566}));
    EXPECT_EQ(w.chart.m_nRenderMode, CChartBase::GdiPlus);
    EXPECT_EQ(w.chart.m_bMetafile, 0);
    EXPECT_TRUE(SameRect(w.chart.m_rcPlot, windowPlot));

    // Without a reference device no recording can be made: nothing is drawn.
    CEnhMetaFile none;
    // An empty screen size means there is no reference device. RenderToMetafile then returns false
    // before drawing.
    none.m_screenPixels = QSize();
    EXPECT_FALSE(w.renderer.RenderToMetafile(none, 150, 150));
    EXPECT_EQ(w.chart.draws, 1);
}

TEST(ChartRenderer, TheBitmapFileOpensInAnotherReaderWithItsSizeAndPixels)
{
    // Debian's interpreter, which has the imaging package.
    const QString python = u"/usr/bin/python3"_s;
    WindowedChart w;
    const QImage image = w.renderer.RenderToImage(400, 350, QColor(0x12, 0x34, 0x56));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"chart.bmp"_s);
    ASSERT_TRUE(CDibFile::Save(image, path));
    // The point 200, 175 is the image centre inside the plot, the same point the script reads.
    const QRgb plot = image.pixel(image.width() / 2, image.height() / 2);
    QProcess process;
    // Pillow reads the file independently and prints its format, size, mode, and the pixels at the
    // corner and the centre.
    process.start(python, {u"-c"_s, u"import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                                    "print(im.format, im.size[0], im.size[1], im.mode, *im.getpixel((0, 0)), "
                                    "*im.getpixel((200, 175)))"_s,
                           path});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString() << " (install python3-pil)";
    // The expected text is built from the image's own pixels, so the check does not depend on
    // which colours the chart uses.
    const QString expected = u"BMP 400 350 RGB %1 %2 %3 %4 %5 %6"_s.arg(qRed(image.pixel(0, 0)))
                                 .arg(qGreen(image.pixel(0, 0)))
                                 .arg(qBlue(image.pixel(0, 0)))
                                 .arg(qRed(plot))
                                 .arg(qGreen(plot))
                                 .arg(qBlue(plot));
    EXPECT_EQ(out, expected);
}
