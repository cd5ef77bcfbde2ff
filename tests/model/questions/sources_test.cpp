// ctest-label: questions
#include "question_fixture.h"

#include "model/questions/free_text_qa.h"
#include "model/questions/image_switch_qa.h"
#include "model/questions/matrix_qa.h"
#include "model/questions/unscramble_qa.h"

#include <QRegularExpression>

#include <set>

namespace {
// The piece numbers of the cell lines, in order.
std::vector<int> pieces(const QString& source)
{
    // Cells are collected in the order they appear in the source. A cell naming another picture,
    // or one without the CR LF ending, is not counted.
    std::vector<int> out;
    // Every cell shows the puzzle's own picture.
    static const QRegularExpression cell(QStringLiteral("@qaunscramblecell img/tower\\.jpg \\| (\\d+)\r\n"));
    for (auto it = cell.globalMatch(source); it.hasNext();)
        out.push_back(it.next().captured(1).toInt());
    return out;
}
} // namespace

TEST(ItemSources, PuzzlePiecesAreAPermutation)
{
    // A 3 by 4 puzzle is written five times. Each run must match the first run's text, hold each
    // number from 1 to 12 exactly once, and contain three row lines.
    CUnscrambleQA puzzle;
    puzzle.ident = QStringLiteral("P");
    puzzle.picture = QStringLiteral("img/tower.jpg");
    puzzle.rows = 3;
    puzzle.columns = 4;
    QString first;
    for (int run = 0; run < 5; ++run) {
        QString source;
        puzzle.WriteSource(source);
        // The same puzzle gives the same page.
        if (run == 0)
            first = source;
        EXPECT_EQ(source, first);
        std::vector<int> p = pieces(source);
        ASSERT_EQ(p.size(), 12u);
        // After sorting, a permutation of 1 to 12 reads exactly 1, 2, ..., 12, and the loop checks
        // this position by position.
        std::sort(p.begin(), p.end());
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(p[size_t(i)], i + 1);
        EXPECT_EQ(source.count(QLatin1String("@qaunscramblerow\r\n")), 3);
    }

    // Whatever the puzzle, the page never starts solved.
    CUnscrambleQA pair;
    pair.picture = QStringLiteral("img/tower.jpg");
    pair.rows = 1;
    pair.columns = 2;
    // With two pieces the only unsolved order is 2, 1, so each of the 20 idents must give exactly
    // that order.
    for (int k = 0; k < 20; ++k) {
        pair.ident = QStringLiteral("P%1").arg(k);
        QString source;
        pair.WriteSource(source);
        EXPECT_EQ(pieces(source), (std::vector<int>{2, 1})) << k;
    }

    // A fixed draw: with every draw 0 the Fisher-Yates walk moves the first
    // piece to the back step by step.
    puzzle.rows = 1;
    puzzle.columns = 3;
    // The source ignores its argument and answers 0 to every draw, so the resulting order is fixed
    // and does not vary from run to run.
    puzzle.SetRandomSource([](uint32_t) { return 0u; });
    QString source;
    puzzle.WriteSource(source);
    EXPECT_EQ(pieces(source), (std::vector<int>{2, 3, 1}));

    // Nothing to draw: the container and "@qaunscramble" only.
    puzzle.rows = 0;
    source.clear();
    puzzle.WriteSource(source);
    // With no rows, the page ends right after the puzzle's own line and holds no cell.
    EXPECT_TRUE(source.endsWith(QLatin1String("@qaunscramble\r\n")));
    EXPECT_TRUE(pieces(source).empty());

    // Huge stored sizes are drawn capped, and stay stored as they are.
    puzzle.rows = 1000000;
    puzzle.columns = 1000000;
    source.clear();
    puzzle.WriteSource(source);
    // A million by a million is drawn as 100 by 100, which gives 10000 cells, while rows still
    // holds the stored million.
    EXPECT_EQ(pieces(source).size(), 100u * 100u);
    EXPECT_EQ(puzzle.rows, 1000000u);
}

TEST(ItemSources, MatrixColumnsInheritWidthsAndTableUsesItsLayout)
{
    CMatrixQA matrix;
    matrix.ident = QStringLiteral("M");
    // The second column has neither a title nor a width. It takes the width 20 of the column
    // before it and is titled <nbsp>. The row gets one numbered cell per column, 1 to 3.
    matrix.columns = {{QStringLiteral("a"), QStringLiteral("20")}, {QString(), QString()}, {QStringLiteral("c"), QStringLiteral("30")}};
    matrix.rows = {{QStringLiteral("r1"), 0}};
    QString source;
    matrix.WriteSource(source);
    EXPECT_TRUE(source.endsWith(QLatin1String("@qamatrix\r\n@qamatrixcol 20\r\n@qamatrixcol 20\r\n@qamatrixcol 30\r\n"
                                              "@qamatrixtitle a\r\n@qamatrixtitle <nbsp>\r\n@qamatrixtitle c\r\n"
                                              "@qamatrixitem r1|3\r\n@qamatrixcell 1\r\n@qamatrixcell 2\r\n"
                                              "@qamatrixcell 3\r\n\r\n")))
        << source.toStdString();
    // Once the first width is cleared as well, the first column falls back to 10 and the second
    // inherits that 10, while the third keeps its 30.
    matrix.columns[0].width.clear();
    source.clear();
    matrix.WriteSource(source);
    EXPECT_TRUE(source.contains(QLatin1String("@qamatrixcol 10\r\n@qamatrixcol 10\r\n@qamatrixcol 30\r\n")));

    // The truth table names its layout and gives the matrix's rows to tick.
    CTableQA table;
    table.ident = QStringLiteral("T");
    table.columns = {{QStringLiteral("true"), QString()}, {QStringLiteral("false"), QString()}};
    table.rows = {{QStringLiteral("a"), 1}};
    source.clear();
    table.WriteSource(source);
    // Neither column has a width, so each is written with the default 10. The container head and
    // the @qatable line come before the matrix lines.
    EXPECT_EQ(source, QStringLiteral("\r\n@qaContainer T |\r\n| |\r\n|\r\n@qatable images/TruthTable.tvly\r\n"
                                     "@qamatrix\r\n@qamatrixcol 10\r\n@qamatrixcol 10\r\n@qamatrixtitle true\r\n"
                                     "@qamatrixtitle false\r\n@qamatrixitem a|2\r\n@qamatrixcell 1\r\n@qamatrixcell 2\r\n\r\n"));
}

TEST(ItemSources, ImageSelectionWritesBaseEntryLast)
{
    CImageSwitchQA img;
    img.ident = QStringLiteral("I");
    QString source;
    img.WriteSource(source);
    // Without areas, no hot image line is written at all.
    EXPECT_FALSE(source.contains(QLatin1String("@qahotimg")));

    img.areas = {{QStringLiteral("base.png"), QStringLiteral("rect"), QStringLiteral("0,0,1,1"), false},
                 {QStringLiteral("one.png"), QStringLiteral("circle"), QStringLiteral("5,5,2"), true}};
    source.clear();
    img.WriteSource(source);
    // The first area acts as the base. It names the hot image, and its map entry is written after
    // the entries of all the other areas.
    EXPECT_TRUE(source.endsWith(QLatin1String("@qahotimg base.png\r\n"
                                              "\r\n@qamapentry one.png | circle | 5,5,2\r\n"
                                              "\r\n@qamapentry base.png | rect | 0,0,1,1\r\n")))
        << source.toStdString();
}

TEST(ItemSources, FreeTextHeadDependsOnItsConditions)
{
    CFreeTextQA free;
    free.ident = QStringLiteral("F");
    free.height = 4;
    free.text = QStringLiteral("Q");
    free.hint = QStringLiteral("H");
    // With conditions built, the head is @qatxtaform and the hint H follows the text. After
    // DeleteConditions, the head becomes @qatxtaformnf and the hint is left out.
    free.BuildConditions();
    QString source;
    free.WriteSource(source);
    EXPECT_EQ(source, QStringLiteral("@qatxtaform F|4|\r\n|Q|\r\n|H\r\n"));
    free.DeleteConditions();
    source.clear();
    free.WriteSource(source);
    EXPECT_EQ(source, QStringLiteral("@qatxtaformnf F|4|\r\n|Q\r\n"));
}
