// ctest-label: chartview
#include "controls/widgets/color_control.h"
#include "gridwright/area_combo.h"
#include "gridwright/area_dialog.h"
#include "gridwright/bar_combo.h"
#include "gridwright/bar_dialog.h"
#include "gridwright/drawn_preview.h"
#include "gridwright/marker_list_box.h"
#include "gridwright/sel_mark_dlg.h"
#include "platform/classlib/message_box_recorder.h"

#include <QCheckBox>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QSize kItemSize(100, 24);

// The distinct pictures among the items, and which items drew the same.
struct Pictures
{
    QList<QImage> images;
    QList<std::pair<int, int>> equalPairs;
};

Pictures RenderAll(const CDrawnComboBox& combo)
{
    Pictures result;
    for (int i = 0; i < combo.count(); ++i) {
        // Not the selected item, so that no check mark tells them apart.
        result.images << combo.RenderItem(i, kItemSize);
        for (int j = 0; j < i; ++j)
            if (j != combo.currentIndex() && i != combo.currentIndex() && result.images[j] == result.images[i])
                result.equalPairs.append({j, i});
    }
    return result;
}

bool OnlyBlackAndWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0) && image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace

// "Vector" on lists the six hatches, off the 26 patterns; every item draws
// its own fill in black and white (patterns 1 and 7 are the same pattern).
TEST(BarCombo, OffersHatchesOrPatternsAsTheVectorBoxChangesEachDrawnApart)
{
    CBarStyle style;
    style.m_fill.lbStyle = CBarDialog::kHatchFill;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDCANCEL, [](CDialog& d) {
        auto* combo = d.Item<CBarCombo>(451);
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->count(), CBarCombo::kHatchCount);
        combo->setCurrentIndex(-1);
        const Pictures hatches = RenderAll(*combo);
        EXPECT_TRUE(hatches.equalPairs.isEmpty());
        for (const QImage& image : hatches.images)
            EXPECT_TRUE(OnlyBlackAndWhite(image));

        d.Item<QCheckBox>(301)->click();
        ASSERT_EQ(combo->count(), CBarCombo::kPatternCount);
        EXPECT_EQ(combo->currentIndex(), 0);
        combo->setCurrentIndex(-1);
        const Pictures patterns = RenderAll(*combo);
        EXPECT_EQ(patterns.equalPairs, (QList<std::pair<int, int>>{{1, 7}}));
        for (const QImage& image : patterns.images)
            EXPECT_TRUE(OnlyBlackAndWhite(image));
        // Hatch 0 and pattern 0 are different fills.
        EXPECT_NE(patterns.images[0], hatches.images[0]);
    });
    CBarDialog(style).DoModal();
    EXPECT_EQ(recorder.unanswered(), 0);
}

// In the open list the selected item carries a mark the others lack, and
// the highlighted one is inverted.
TEST(BarCombo, MarksTheSelectedAndInvertsTheHighlightedItem)
{
    CBarCombo combo;
    combo.Fill(true, 2);
    ASSERT_EQ(combo.currentIndex(), 2);
    const QImage selected = combo.RenderItem(2, kItemSize);
    combo.setCurrentIndex(0);
    const QImage unselected = combo.RenderItem(2, kItemSize);
    EXPECT_NE(selected, unselected);
    // The mark lies left of the sample, where the unselected item is white.
    EXPECT_NE(selected.copy(0, 0, 12, kItemSize.height()), unselected.copy(0, 0, 12, kItemSize.height()));
    EXPECT_EQ(selected.copy(20, 0, 80, kItemSize.height()), unselected.copy(20, 0, 80, kItemSize.height()));
    QImage inverted = combo.RenderItem(2, kItemSize, true);
    inverted.invertPixels();
    EXPECT_EQ(inverted, unselected);
}

TEST(AreaCombo, ListsTheHatchesWhiteOnBlackEachDrawnApart)
{
    CAreaStyle style;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDCANCEL, [](CDialog& d) {
        auto* combo = d.Item<CAreaCombo>(451);
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->count(), CAreaCombo::kHatchCount);
        EXPECT_EQ(combo->currentIndex(), 5); // the style's hatch
        const Pictures pictures = RenderAll(*combo);
        EXPECT_TRUE(pictures.equalPairs.isEmpty());
        // Inside the frame: the hatch's lines white over black.
        const QImage cross = pictures.images[4].copy(10, 6, 16, 8);
        QSet<QRgb> colours;
        for (int y = 0; y < cross.height(); ++y)
            for (int x = 0; x < cross.width(); ++x)
                colours.insert(cross.pixel(x, y));
        EXPECT_EQ(colours, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    });
    CAreaDialog(style).DoModal();
    EXPECT_EQ(recorder.unanswered(), 0);
}

// The sample area at 97 x 53: each step a percentage rounded to the
// nearest pixel (60% of 53 is 31.8, so 32 up from the bottom).
TEST(AreaDialog, SampleAreaAndItsPreviewInTheStylesFill)
{
    const QPolygon expected({QPoint(0, 52), QPoint(10, 48), QPoint(29, 21), QPoint(58, 1), QPoint(87, 42), QPoint(96, 52)});
    EXPECT_EQ(CAreaDialog::SamplePolygon(QRect(0, 0, 97, 53)), expected);
    EXPECT_EQ(CAreaDialog::SamplePolygon(QRect(5, 7, 97, 53)), expected.translated(5, 7));

    CAreaStyle style;
    style.m_fill.lbHatch = 0; // horizontal lines: every eighth row in the fill colour
    style.m_fill.lbColor = 0x0000FF;
    style.m_background = 0x00FF00;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDCANCEL, [](CDialog& base) {
        const QImage image = static_cast<CAreaDialog&>(base).Preview()->Render(QSize(97, 53));
        EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255)); // outside the area
        QSet<QRgb> inside;
        for (int y = 30; y < 46; ++y)
            inside.insert(image.pixel(58, y));
        EXPECT_TRUE(inside.contains(qRgb(255, 0, 0)));
        EXPECT_TRUE(inside.contains(qRgb(0, 255, 0)));
    });
    CAreaDialog(style).DoModal();
}

// The bar preview is one bar: framed in the frame pen and filled as the
// chart fills bars, here a solid fill.
TEST(BarDialog, PreviewIsOneBarInTheWorkingStyle)
{
    CBarStyle style;
    style.m_fill = {0, 0x00FF00, 0};
    style.m_frame.lopnColor = 0xFF0000;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDCANCEL, [](CDialog& base) {
        auto& d = static_cast<CBarDialog&>(base);
        QImage image = d.Preview()->Render(QSize(40, 30));
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
        EXPECT_EQ(image.pixel(39, 29), qRgb(0, 0, 255));
        EXPECT_EQ(image.pixel(20, 15), qRgb(0, 255, 0));
        d.Item<CColorControl>(903)->SetColor(0x00FFFF);
        emit d.Item<CColorControl>(903)->colorChosen();
        image = d.Preview()->Render(QSize(40, 30));
        EXPECT_EQ(image.pixel(20, 15), qRgb(255, 255, 0));
    });
    CBarDialog(style).DoModal();
}

// Each cell shows its own marker as the chart draws it, on the style's cell
// background; the selected cell is framed black.
TEST(MarkerListBox, CellsDrawTheirMarkersAndFrameTheSelectedOne)
{
    CMarkerStyle style;
    style.m_cellBackground = 0xFFFFFF;
    style.m_pen.lopnColor = 0x0000FF;
    CMarkerListBox list(style);
    list.resize(260, 60);
    list.Fill();
    ASSERT_EQ(list.count(), CMarkerStyle::kShapeCount);
    const QSize cell = list.CellSize();
    const QSize client = list.viewport()->size();
    EXPECT_EQ(cell.height(), client.height());
    EXPECT_EQ(cell.width(), client.width() / (client.width() / client.height()));

    QList<QImage> shapes;
    for (int i = 0; i < list.count(); ++i)
        shapes << list.RenderCell(i, false);
    for (int i = 0; i < shapes.size(); ++i)
        for (int j = 0; j < i; ++j)
            EXPECT_NE(shapes[i], shapes[j]) << j << " and " << i;
    // The filled square (shape 2) in the pen's colour at the centre.
    const QPoint centre = QRect(QPoint(0, 0), cell).center();
    EXPECT_EQ(shapes[2].pixel(centre), qRgb(255, 0, 0));
    const QImage selected = list.RenderCell(2, true);
    EXPECT_EQ(selected.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_NE(shapes[2].pixel(1, 1), qRgb(0, 0, 0));
    // The style itself keeps its own shape.
    EXPECT_EQ(style.m_nShape, 0);

    style.m_bCharacter = 1;
    WinApi::setFaceName(style.m_font, u"DejaVu Sans");
    style.m_cChar = 'B';
    list.Fill();
    ASSERT_EQ(list.count(), CMarkerListBox::kCharacterCount);
    EXPECT_EQ(list.currentRow(), 'B' - 33);
    EXPECT_NE(list.RenderCell('A' - 33, false), list.RenderCell('B' - 33, false));
    EXPECT_EQ(list.ItemStyle('A' - 33).m_cChar, uint8_t('A'));
}
