// ctest-label: gridwright
#include "controls/grid/grid_model.h"
#include "framework/core/file_exception.h"
#include "gridwright/model/chart_picture.h"
#include "gridwright/model/chart_view.h"
#include "tests/gridwright/model/archive_bytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ChartPicture, BitmapFileLayout)
{
    // 2 x 2: red, green on top; blue, white below. Rows bottom-up, BGR,
    // each row padded to 8 bytes.
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::green);
    image.setPixelColor(0, 1, Qt::blue);
    image.setPixelColor(1, 1, Qt::white);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    ArchiveBytes expected;
    expected.b.append("BM");
    expected.i32(54 + 16).u16(0).u16(0).i32(54);
    expected.i32(40).i32(2).i32(2).u16(1).u16(24).i32(0).i32(16).i32(3780).i32(3780).i32(0).i32(0);
    expected.b.append(QByteArray::fromHex("FF0000" "FFFFFF" "0000"));
    expected.b.append(QByteArray::fromHex("0000FF" "00FF00" "0000"));
    EXPECT_EQ(CChartPicture::BmpBytes(image).toHex(' '), expected.b.toHex(' '));
}

TEST(ChartPicture, ExportOf400By350LeavesTheWindowsLayout)
{
    CGridModel table(5, 2);
    CChartView chart;
    chart.SetTable(&table);
    chart.m_bLayoutDirty = 0;
    const QImage image = CChartPicture::RenderToImage(chart, 400, 350);
    ASSERT_EQ(image.size(), QSize(400, 350));
    EXPECT_EQ(chart.m_bLayoutDirty, 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"chart.bmp"_s);
    CFileException error;
    ASSERT_TRUE(CChartPicture::WriteBmp(path, image, &error));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const int stride = 1200;
    ASSERT_EQ(bytes.size(), 54 + stride * 350);
    ArchiveBytes head;
    head.b.append("BM");
    head.i32(54 + stride * 350).u16(0).u16(0).i32(54).i32(40).i32(400).i32(350).u16(1).u16(24).i32(0).i32(stride * 350);
    EXPECT_TRUE(bytes.startsWith(head.b));
    // The top-left corner is the window colour, in the file's last row.
    const QColor corner = image.pixelColor(0, 0);
    const qsizetype last = 54 + stride * 349;
    EXPECT_EQ(uchar(bytes[last]), corner.blue());
    EXPECT_EQ(uchar(bytes[last + 1]), corner.green());
    EXPECT_EQ(uchar(bytes[last + 2]), corner.red());

    QFile blocker(dir.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(CChartPicture::WriteBmp(dir.filePath(u"file/chart.bmp"_s), image, &error));
    EXPECT_NE(error.m_cause, CFileException::none);
}

TEST(ChartPicture, MarginsAndThePrintedRectangle)
{
    EXPECT_DOUBLE_EQ(CChartPicture::MarginToMillimetres(2.54), 25.4);
    EXPECT_DOUBLE_EQ(CChartPicture::MarginFromMillimetres(25.4), 2.54);
    EXPECT_DOUBLE_EQ(CChartPicture::MarginToMillimetres(2.00049), 20.0);
    // 254 dpi: 100 pixels a centimetre.
    EXPECT_EQ(CChartPicture::PrintRect(QRect(0, 0, 2100, 2970), 254, 254, 2, 2, 3, 3),
              QRect(QPoint(200, 300), QPoint(1899, 2669)));
    // One inch each side at 600 dpi.
    EXPECT_EQ(CChartPicture::PrintRect(QRect(0, 0, 4800, 6000), 600, 600, 2.54, 2.54, 2.54, 2.54),
              QRect(QPoint(600, 600), QPoint(4199, 5399)));
}
