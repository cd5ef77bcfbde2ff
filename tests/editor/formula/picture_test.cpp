// ctest-label: formulamodel
#include "editor/formula/bin_tree.h"
#include "editor/formula/bin_tree_format.h"
#include "editor/formula/fixed_formula_dc.h"
#include "editor/formula/node_kinds.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the PNG export of formula trees pixel by pixel. Most tests build a small tree, save it
// through SaveAsPng with the fixed drawing context, and compare the file with a picture painted
// here from plain rectangles and lines in the two colours below. The other tests save without a
// context factory and check only the size against Measure, that some ink is present, tiny point
// sizes, and the false answers.
const QColor kVariable(0, 0, 128);
const QColor kText(0, 0, 0);

std::unique_ptr<CNode> variable(const char* text)
{
    std::unique_ptr<CNode> node = CreateFormulaNode(FormulaKind::Variable);
    node->SetText(QString::fromLatin1(text));
    return node;
}

// Passed to SaveAsPng as the factory, so the fixed context is built around whatever painter the
// export hands it, with text extents that need no installed font.
std::unique_ptr<IFormulaDC> fixedDC(QPainter* painter)
{
    return std::make_unique<CFixedFormulaDC>(painter);
}

// A white 24-bit picture painted by the test.
QImage expected(int width, int height, const std::function<void(QPainter&)>& paint)
{
    // RGB888 is also the format the saved file is converted to in expectPicture, so the two
    // images' pixel() values can be compared directly.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    return image;
}

void line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& color)
{
    // A width of 0 is Qt's cosmetic pen, which always draws one pixel wide.
    p.setPen(QPen(color, 0));
    p.drawLine(x1, y1, x2, y2);
}

class Picture : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    void expectPicture(CBinTree& tree, const QImage& want)
    {
        const QString file = path(QStringLiteral("formula.png"));
        ASSERT_TRUE(tree.SaveAsPng(file, fixedDC));
        QFile png(file);
        ASSERT_TRUE(png.open(QIODevice::ReadOnly));
        // A PNG starts with an 8-byte signature and then the IHDR chunk's 4-byte length, type,
        // width and height, so bytes 24 and 25 are its bit depth and colour type.
        const QByteArray header = png.read(26);
        EXPECT_EQ(header.at(24), 8); // bits per channel
        EXPECT_EQ(header.at(25), 2); // RGB without alpha
        png.close();
        const QImage got = QImage(file).convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(got.size(), want.size());
        // ASSERT stops at the first differing pixel and names its coordinates, instead of
        // reporting every pixel after it.
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << "at " << x << "," << y;
    }

    // Each test gets a fresh temporary folder, which is removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(Picture, PlusOfTwoVariables)
{
    CBinTree tree;
    CNode* plus = tree.CreateRoot(FormulaKind::Plus);
    plus->SetLeft(variable("a"));
    plus->SetRight(variable("b"));
    // A whole-subtree selection is set so that a highlight would show up in the comparison.
    tree.Select(plus, 2); // pictures highlight nothing
    // Symbols at (1,0)-(11,12), (14,0)-(24,12), (26,0)-(36,12); each character
    // cell 6 x 12 centred in them, drawn 5 wide.
    expectPicture(tree, expected(39, 12, [](QPainter& p) {
        // Each 6-wide cell sits (10 - 6) / 2 = 2 into its 10-wide symbol, so the fills start at 1
        // + 2 = 3, 14 + 2 = 16 and 26 + 2 = 28.
        p.fillRect(3, 0, 5, 12, kVariable);
        p.fillRect(16, 0, 5, 12, kText);
        p.fillRect(28, 0, 5, 12, kVariable);
    }));
}

TEST_F(Picture, Fraction)
{
    CBinTree tree;
    CNode* fraction = tree.CreateRoot(FormulaKind::Division);
    fraction->SetLeft(variable("a"));
    fraction->SetRight(variable("b"));
    // 17 x 32: the bar at y 13 + 2 across the box, a's symbol at (3,0), b's at (3,19).
    expectPicture(tree, expected(17, 32, [](QPainter& p) {
        // 13 + 2 puts the bar on row 15.
        line(p, 0, 15, 17, 15, kText);
        // The same centring as above: 3 + 2 = 5 for both the numerator and the denominator.
        p.fillRect(5, 0, 5, 12, kVariable);
        p.fillRect(5, 19, 5, 12, kVariable);
    }));
}

TEST_F(Picture, SquareRootOfAPlaceholder)
{
    CBinTree tree;
    CNode* root = tree.CreateRoot(FormulaKind::SquareRoot);
    root->SetLeft(CreateFormulaNode(FormulaKind::PlaceHolder));
    // 24 x 16. The sign: a font 9 wide and (16 - 2) * 200 / 27 = 103 tenths
    // (10 pixels) high, left and vertically centred: cell (0,3) 9 x 10; the
    // overline from 9 * 9 / 10 = 8 to the right edge. The placeholder's
    // symbol (11,2)-(21,16) shrunk by 1: hatched and outlined in dark blue.
    expectPicture(tree, expected(24, 16, [](QPainter& p) {
        p.fillRect(0, 3, 8, 10, kText);
        line(p, 8, 0, 24, 0, kText);
        // (11,2)-(21,16) shrunk by 1 gives (12,3)-(20,15), an area 8 wide and 12 high.
        p.fillRect(QRect(12, 3, 8, 12), QBrush(kVariable, Qt::BDiagPattern));
        p.setPen(QPen(kVariable, 0));
        // With a one-pixel pen, Qt's drawRect covers width + 1 by height + 1 pixels, so 7 x 11
        // outlines the same 8 x 12 area.
        p.drawRect(12, 3, 7, 11);
    }));
}

TEST_F(Picture, PainterPictureHasTheMeasuredSize)
{
    CBinTree tree;
    CNode* plus = tree.CreateRoot(FormulaKind::Plus);
    plus->SetLeft(variable("a"));
    plus->SetRight(CreateFormulaNode(FormulaKind::Division));
    plus->GetRight()->SetLeft(variable("x"));
    plus->GetRight()->SetRight(CreateFormulaNode(FormulaKind::Sum));
    // The null painter is used here only for measuring, not for drawing.
    CPainterFormulaDC measuring(nullptr);
    const CFormulaRect box = tree.Measure(measuring);
    ASSERT_FALSE(box.IsEmpty());

    const QString file = path(QStringLiteral("painted.png"));
    ASSERT_TRUE(tree.SaveAsPng(file));
    const QImage image(file);
    // The saved picture must have exactly the measured size, with no margin added.
    EXPECT_EQ(image.size(), QSize(box.Width(), box.Height()));
    // Any pixel that is not white shows that something was drawn; both loops stop at the first one
    // found.
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y)
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(inked);
}

TEST_F(Picture, ZeroPointSizesStaySmall)
{
    CBinTreeFormat tiny;
    // With every point size at zero, the layout must neither collapse to nothing nor grow large,
    // and the picture must still be written.
    for (int i = 0; i < CBinTreeFormat::kSizeCount; ++i)
        tiny.SetSize(i, 0);
    CBinTree tree;
    CNode* plus = tree.CreateRoot(FormulaKind::Plus);
    plus->SetLeft(variable("a"));
    plus->SetRight(variable("b"));
    tree.ApplyFormat(&tiny);
    CPainterFormulaDC measuring(nullptr);
    const CFormulaRect box = tree.Measure(measuring);
    EXPECT_GT(box.Height(), 0);
    EXPECT_LT(box.Height(), 8);
    EXPECT_TRUE(tree.SaveAsPng(path(QStringLiteral("tiny.png"))));
}

TEST_F(Picture, NothingToDrawOrNowhereToWriteAnswersFalse)
{
    CBinTree empty;
    const QString file = path(QStringLiteral("empty.png"));
    // An empty tree has nothing to draw, so the answer is false and no file is left behind.
    EXPECT_FALSE(empty.SaveAsPng(file));
    EXPECT_FALSE(QFileInfo::exists(file));

    CBinTree tree;
    tree.CreateRoot(FormulaKind::Variable);
    // A plain file named "file" means the folder path "file/formula.png" cannot exist, so the save
    // has to fail.
    QFile parent(path(QStringLiteral("file")));
    ASSERT_TRUE(parent.open(QIODevice::WriteOnly));
    parent.close();
    EXPECT_FALSE(tree.SaveAsPng(path(QStringLiteral("file/formula.png"))));
}

} // namespace
