// ctest-label: gridwright
#include "controls/grid/grid_model.h"
#include "framework/core/file_exception.h"
#include "gridwright/model/chart_picture.h"
#include "gridwright/model/chart_renderer.h"
#include "gridwright/model/dib_file.h"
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
    ArchiveBytes expected;
    expected.b.append("BM");
    // A 14-byte file header and a 40-byte info header put the pixels at offset 54. Each 2-pixel
    // row takes 6 bytes, padded to 8, so the file is 54 + 16 bytes.
    expected.i32(54 + 16).u16(0).u16(0).i32(54);
    expected.i32(40).i32(2).i32(2).u16(1).u16(24).i32(0).i32(16).i32(0).i32(0).i32(0).i32(0);
    // The image's bottom row comes first: blue, then white.
    expected.b.append(QByteArray::fromHex("FF0000" "FFFFFF" "0000"));
    expected.b.append(QByteArray::fromHex("0000FF" "00FF00" "0000"));
    EXPECT_EQ(CDibFile::Encode(image).toHex(' ').toStdString(), expected.b.toHex(' ').toStdString());
}

TEST(ChartPicture, MarginsInTheDialogsUnitsAndOnThePage)
{
    EXPECT_DOUBLE_EQ(CChartPicture::MarginToMillimetres(2.54), 25.4);
    EXPECT_DOUBLE_EQ(CChartPicture::MarginFromMillimetres(25.4), 2.54);
    // The result is rounded, so 2.00049 cm compares equal to exactly 20.0 mm.
    EXPECT_DOUBLE_EQ(CChartPicture::MarginToMillimetres(2.00049), 20.0);
    // One inch each side at 600 dpi.
    const QRect area = CChartRenderer::MarginRect(QRect(0, 0, 4800, 6000), 600, 600, 2.54, 2.54, 2.54, 2.54);
    EXPECT_EQ(area.left(), 600);
    EXPECT_EQ(area.top(), 600);
    // 2.54 cm at 600 dpi is 600 pixels. QRect's right and bottom are inclusive (width - 1), so
    // 4800 - 600 may land one off; the tolerance of 1 allows for that.
    EXPECT_NEAR(area.right(), 4200, 1);
    EXPECT_NEAR(area.bottom(), 5400, 1);
}
