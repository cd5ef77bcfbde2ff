// ctest-label: dlgtree
#include "controls/dialogs/icon_caption.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Renders into a transparent ARGB image at 200 by 24, so pixels the caption does not paint stay
// transparent.
QImage render(CIconCaption& caption)
{
    caption.resize(200, 24);
    QImage image(caption.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    caption.render(&image);
    return image;
}

TEST(IconCaption, FlatOrGradientBackgroundWithBorderBand)
{
    CIconCaption caption;
    // With the raised frame off, the pixels at the edges show the background and the border band
    // rather than a frame.
    caption.m_bRaisedFrame = false;
    caption.m_crGradientLeft = caption.m_crGradientRight = QColor(10, 20, 30);
    QImage flat = render(caption);
    // Columns 1 and 198 sit near opposite ends; equal colours there mean a flat fill.
    EXPECT_EQ(flat.pixelColor(1, 12), QColor(10, 20, 30));
    EXPECT_EQ(flat.pixelColor(198, 12), QColor(10, 20, 30));

    caption.m_crGradientLeft = Qt::black;
    caption.m_crGradientRight = Qt::white;
    QImage gradient = render(caption);
    // Black to white runs from dark on the left to bright on the right, and column 60 is darker
    // than column 140.
    EXPECT_LT(gradient.pixelColor(2, 12).value(), 20);
    EXPECT_GT(gradient.pixelColor(197, 12).value(), 235);
    EXPECT_LT(gradient.pixelColor(60, 12).value(), gradient.pixelColor(140, 12).value());

    // A width of 3 paints columns 0 to 2 and row 1 red, while column 3 already shows the
    // background.
    caption.m_nBorderWidth = 3;
    caption.m_crBorder = QColor(255, 0, 0);
    QImage band = render(caption);
    for (int x : {0, 2})
        EXPECT_EQ(band.pixelColor(x, 12), QColor(255, 0, 0)) << x;
    EXPECT_EQ(band.pixelColor(100, 1), QColor(255, 0, 0));
    EXPECT_NE(band.pixelColor(3, 12), QColor(255, 0, 0));

    // The raised frame is drawn over the band: highlight on the left edge, shadow on the right and
    // bottom edges.
    caption.m_bRaisedFrame = true;
    caption.m_crHighlight = Qt::white;
    caption.m_crShadow = QColor(0, 0, 255);
    QImage framed = render(caption);
    EXPECT_EQ(framed.pixelColor(0, 12), QColor(Qt::white));
    EXPECT_EQ(framed.pixelColor(199, 12), QColor(0, 0, 255));
    EXPECT_EQ(framed.pixelColor(100, 23), QColor(0, 0, 255));
}

TEST(IconCaption, TextAndIconPositions)
{
    CIconCaption caption;
    caption.resize(200, 24);
    // Without an icon the text starts 2 + 8 from the left.
    EXPECT_EQ(caption.TextRect().left(), 2 + 8);
    EXPECT_TRUE(caption.IconRect().isNull());

    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::green);
    caption.m_icon = QIcon(pixmap);
    const int small = caption.SmallIconSize();
    EXPECT_EQ(caption.TextRect().left(), 2 + 8); // icon at the right
    // With the icon on the right the text keeps its place and the icon starts at 2 + 196 - 21 =
    // 177.
    EXPECT_EQ(caption.IconRect().left(), 2 + 196 - 21);
    caption.m_bIconAtRight = false;
    // With the icon on the left the text moves past it by the small icon size plus 16, and the
    // icon is centred in the 20 inner pixels: a 16-pixel icon gives top 2 + 2 = 4.
    EXPECT_EQ(caption.TextRect().left(), 2 + small + 16);
    EXPECT_EQ(caption.IconRect().left(), 2 + 8);
    EXPECT_EQ(caption.IconRect().top(), 2 + (20 - small) / 2);

    // A white flat background without a frame means the green pixel at the icon's centre can only
    // come from the icon.
    caption.m_crGradientLeft = caption.m_crGradientRight = Qt::white;
    caption.m_bRaisedFrame = false;
    QImage image = render(caption);
    const QPoint centre = caption.IconRect().center();
    EXPECT_EQ(image.pixelColor(centre), QColor(Qt::green));
}

TEST(IconCaption, SystemColourChangeKeepsOwnerColours)
{
    CIconCaption caption;
    caption.m_crGradientLeft = QColor(1, 2, 3);
    caption.m_crText = QColor(4, 5, 6);
    caption.m_crShadow = QColor(7, 8, 9);
    // The palette is captured before the change event. Afterwards the shadow colour follows the
    // palette's Dark role, while the gradient and text colours keep the values that were set.
    QPalette palette = QApplication::palette();
    QEvent change(QEvent::ApplicationPaletteChange);
    QApplication::sendEvent(&caption, &change);
    EXPECT_EQ(caption.m_crGradientLeft, QColor(1, 2, 3));
    EXPECT_EQ(caption.m_crText, QColor(4, 5, 6));
    EXPECT_EQ(caption.m_crShadow, palette.color(QPalette::Dark));
}

} // namespace
