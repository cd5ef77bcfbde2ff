// ctest-label: framework
#include "framework/graphics/image.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Gdiplusplus::GImage;
using Gdiplusplus::Status;

namespace {

TEST(GImage, LoadsAndReportsTheStatus)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(u"a.png"_s);
    QImage source(3, 2, QImage::Format_RGB32);
    source.fill(Qt::green);
    ASSERT_TRUE(source.save(png));
    const QString garbage = dir.filePath(u"b.png"_s);
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image at all");
    file.close();

    GImage image;
    // The 3×2 green PNG written just above loads with Ok status and keeps its size and colour.
    EXPECT_TRUE(image.LoadFromFile(png, true));
    EXPECT_EQ(image.GetLastStatus(), Status::Ok);
    EXPECT_EQ(image.Image().size(), QSize(3, 2));
    EXPECT_EQ(image.Image().pixelColor(1, 1), QColor(Qt::green));

    // A failed load drops the image loaded before it. The status gives the reason: undecodable
    // content gives UnknownImageFormat, a missing file gives FileNotFound, and an empty path gives
    // InvalidParameter.
    EXPECT_FALSE(image.LoadFromFile(garbage, false));
    EXPECT_EQ(image.GetLastStatus(), Status::UnknownImageFormat);
    EXPECT_TRUE(image.IsEmpty()); // the former image is gone

    EXPECT_FALSE(image.LoadFromFile(dir.filePath(u"missing.png"_s), false));
    EXPECT_EQ(image.GetLastStatus(), Status::FileNotFound);
    EXPECT_FALSE(image.LoadFromFile(QString(), false));
    EXPECT_EQ(image.GetLastStatus(), Status::InvalidParameter);
}

} // namespace
