// ctest-label: ctlbase
#include "framework/graphics/gdiplus.h"
#include "framework/graphics/memory_dc.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A 40×30 image filled white, so any pixel still white shows that nothing was drawn there.
QImage whiteTarget()
{
    QImage target(40, 30, QImage::Format_ARGB32);
    target.fill(Qt::white);
    return target;
}

TEST(BackBuffer, DrawsAtTheTargetsCoordinatesAndLandsAtItsRectangle)
{
    QImage target = whiteTarget();
    {
        QPainter painter(&target);
        // The buffer covers x 10-29 and y 5-19, and drawing on it uses the target's coordinates.
        CBackBufferDC buffer(&painter, QRect(10, 5, 20, 15));
        buffer.FillBackground(Qt::blue);
        // Logical coordinates of the target: (12, 7) is inside the area.
        buffer.fillRect(QRect(12, 7, 3, 2), Qt::red);
        // Nothing reaches the target before the buffer ends.
        EXPECT_EQ(target.pixel(12, 7), QColor(Qt::white).rgb());
    }
    // The buffer reaches the target only when it is destroyed at the end of the block. The red
    // rectangle (12, 7, 3, 2) covers x 12-14 and y 7-8, so (14, 8) is red and (15, 7) is blue. The
    // points (9, 5), (30, 19) and (29, 20) lie just outside the area.
    EXPECT_EQ(target.pixel(12, 7), QColor(Qt::red).rgb());
    EXPECT_EQ(target.pixel(14, 8), QColor(Qt::red).rgb());
    EXPECT_EQ(target.pixel(15, 7), QColor(Qt::blue).rgb());
    EXPECT_EQ(target.pixel(10, 5), QColor(Qt::blue).rgb());
    EXPECT_EQ(target.pixel(29, 19), QColor(Qt::blue).rgb());
    EXPECT_EQ(target.pixel(9, 5), QColor(Qt::white).rgb());
    EXPECT_EQ(target.pixel(30, 19), QColor(Qt::white).rgb());
    EXPECT_EQ(target.pixel(29, 20), QColor(Qt::white).rgb());
}

TEST(BackBuffer, WithoutRectangleTakesTheClipBox)
{
    QImage target = whiteTarget();
    {
        QPainter painter(&target);
        painter.setClipRect(QRect(2, 3, 4, 5));
        // With no rectangle, the buffer takes the painter's clip rectangle, which covers x 2-5 and
        // y 3-7, so (6, 7) stays white.
        CBackBufferDC buffer(&painter);
        EXPECT_EQ(buffer.GetRect(), QRect(2, 3, 4, 5));
        buffer.FillBackground(Qt::green);
    }
    EXPECT_EQ(target.pixel(2, 3), QColor(Qt::green).rgb());
    EXPECT_EQ(target.pixel(5, 7), QColor(Qt::green).rgb());
    EXPECT_EQ(target.pixel(6, 7), QColor(Qt::white).rgb());
}

TEST(MemoryDC, DetachedBitmapLeavesTheTargetUntouched)
{
    QImage target = whiteTarget();
    QImage detached;
    {
        QPainter painter(&target);
        CMemoryDC memory(&painter, QRect(4, 4, 6, 6));
        memory.fillRect(QRect(4, 4, 6, 6), Qt::red);
        // DetachBitmap takes the 6×6 image out of the buffer, so nothing is copied to the target
        // at destruction. Target pixel (4, 4) becomes pixel (0, 0) of the detached image.
        detached = memory.DetachBitmap();
    }
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            ASSERT_EQ(target.pixel(x, y), QColor(Qt::white).rgb()) << x << "," << y;
    ASSERT_EQ(detached.size(), QSize(6, 6));
    EXPECT_EQ(detached.pixel(0, 0), QColor(Qt::red).rgb());
}

TEST(GGraphics, FillsTranslucentlyAndKeepsTheFailureStatus)
{
    QImage target = whiteTarget();
    QPainter painter(&target);
    Gdiplusplus::GGraphics graphics(&painter);
    EXPECT_FALSE(graphics.IsPrinting());
    // The top byte is alpha, here 0x80, over white, so red and green drop to about 127 and blue
    // stays 255. The 4×4 area from the origin ends before (4, 4).
    EXPECT_EQ(graphics.FillRectangle(0x800000FF, 0, 0, 4, 4), Gdiplusplus::Status::Ok);
    // The painter is ended before the target's pixels are read.
    painter.end();
    const QColor blended = target.pixelColor(1, 1);
    EXPECT_NEAR(blended.red(), 127, 2);
    EXPECT_EQ(blended.blue(), 255);
    EXPECT_EQ(target.pixel(4, 4), QColor(Qt::white).rgb());

    // A failing call returns its status and also keeps it for GetLastStatus.
    EXPECT_EQ(graphics.FillRectangle(0xFF000000, 0, 0, 4, 4), Gdiplusplus::Status::InvalidParameter);
    EXPECT_EQ(graphics.GetLastStatus(), Gdiplusplus::Status::InvalidParameter);

    // The brush value's top byte becomes alpha, and the lower three bytes become red, green and
    // blue.
    Gdiplusplus::GSolidBrush brush(0x40102030);
    const auto copy = brush.Clone();
    EXPECT_EQ(copy->Brush().color(), QColor(0x10, 0x20, 0x30, 0x40));
}

TEST(GetEncoderClsid, MatchesTheMimeTypeExactly)
{
    QByteArray format;
    // The MIME type must match exactly, including case. Failed lookups leave the cleared format
    // empty.
    ASSERT_TRUE(Gdiplusplus::GetEncoderClsid(u"image/png"_s, &format));
    EXPECT_EQ(format, "png");
    format.clear();
    EXPECT_FALSE(Gdiplusplus::GetEncoderClsid(u"IMAGE/PNG"_s, &format));
    EXPECT_FALSE(Gdiplusplus::GetEncoderClsid(u"IMAGE/JPEG"_s, &format));
    EXPECT_FALSE(Gdiplusplus::GetEncoderClsid(u"image/none"_s, &format));
    EXPECT_TRUE(format.isEmpty());
}

} // namespace
