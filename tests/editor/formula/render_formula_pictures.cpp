// Renders the formulas of the formula tests (and a few with "Symbol" and
// "MT Extra" letters) to "<name>.form" and "<name>.png" in the folder given,
// through the painter context and the fonts of the machine.
#include "editor/formula/bin_tree.h"
#include "editor/formula/node_kinds.h"
#include "editor/formula/typed_nodes.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Builds each listed formula as a node tree, sets it as the root of a CBinTree, and writes the
// tree both as a .form file and as a PNG into the folder named on the command line. It prints one
// status line per formula. Small helpers make leaves, typed nodes with a variant, big operators
// with upper and lower limits, and matrix rows. Every picture that was written is then read back
// and stacked, four times enlarged, into all_enlarged.png. The exit code is 1 when any formula
// failed to save or to draw.
std::unique_ptr<CNode> leaf(uint16_t kind, const QString& text = {}, const QString& face = {})
{
    std::unique_ptr<CNode> node = CreateFormulaNode(kind);
    // An empty text or face leaves the node with whatever CreateFormulaNode gave it.
    if (!text.isEmpty())
        node->SetText(text);
    if (!face.isEmpty())
        node->SetFaceName(face);
    return node;
}

std::unique_ptr<CNode> var(const char* text)
{
    return leaf(FormulaKind::Variable, QString::fromLatin1(text));
}

std::unique_ptr<CNode> greek(const char* letter)
{
    // Uses the same Latin letter as var, but on the Symbol face.
    return leaf(FormulaKind::Variable, QString::fromLatin1(letter), QStringLiteral("Symbol"));
}

std::unique_ptr<CNode> node(uint16_t kind, std::unique_ptr<CNode> left, std::unique_ptr<CNode> right, int variant = 0)
{
    std::unique_ptr<CNode> made = CreateFormulaNode(kind);
    // Only typed nodes carry a variant; for any other node the variant argument is ignored.
    if (auto* typed = dynamic_cast<CTypedNode*>(made.get()))
        typed->SetVariant(variant);
    // A null child is not set, so the node keeps whatever child CreateFormulaNode put in that
    // slot.
    if (left)
        made->SetLeft(std::move(left));
    if (right)
        made->SetRight(std::move(right));
    return made;
}

std::unique_ptr<CNode> bigOperator(uint16_t kind, std::unique_ptr<CNode> upper, std::unique_ptr<CNode> lower,
                                   std::unique_ptr<CNode> operand, int variant = 0)
{
    // Left is passed as null, and the limits are hung under the node's existing left child, so
    // this relies on the kind's CreateFormulaNode supplying that child.
    std::unique_ptr<CNode> made = node(kind, nullptr, std::move(operand), variant);
    made->GetLeft()->SetLeft(std::move(upper));
    made->GetLeft()->SetRight(std::move(lower));
    return made;
}

std::unique_ptr<CNode> row(std::vector<std::unique_ptr<CNode>> cells, std::unique_ptr<CNode> next)
{
    std::unique_ptr<CNode> first;
    // The row is built from the back, so each Element holds a cell on its left and the rest of the
    // row on its right: cells a, b, c give Element(a, Element(b, Element(c, null))).
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        first = node(FormulaKind::Element, std::move(*it), std::move(first));
    // The Line node keeps the next row on its left and the row's first Element on its right; a
    // null next ends the matrix.
    return node(FormulaKind::Line, std::move(next), std::move(first));
}

std::vector<std::unique_ptr<CNode>> cells(std::initializer_list<const char*> texts)
{
    std::vector<std::unique_ptr<CNode>> out;
    for (const char* t : texts)
        out.push_back(var(t));
    return out;
}

using Maker = std::function<std::unique_ptr<CNode>()>;

const std::vector<std::pair<const char*, Maker>>& formulas()
{
    // The list is built once; each entry holds a maker, so every call makes a fresh tree that the
    // caller owns.
    static const std::vector<std::pair<const char*, Maker>> list = {
        {"plus", [] { return node(FormulaKind::Plus, var("a"), var("b")); }},
        {"fraction", [] { return node(FormulaKind::Division, var("a"), var("b")); }},
        {"square_root", [] { return node(FormulaKind::SquareRoot, leaf(FormulaKind::PlaceHolder), nullptr); }},
        {"sum", [] { return bigOperator(FormulaKind::Sum, var("n"), node(FormulaKind::Equation, var("i"), leaf(FormulaKind::Number, QStringLiteral("1"))), var("x")); }},
        {"integral", [] { return bigOperator(FormulaKind::Integral, var("b"), var("a"), node(FormulaKind::Integrand, var("f"), var("x")), 2); }},
        {"matrix", [] {
             // Two rows, a b c above d e f; the second row hangs on the left of the first row's
             // Line node.
             auto matrix = node(FormulaKind::Matrix, row(cells({"a", "b", "c"}), row(cells({"d", "e", "f"}), nullptr)), nullptr);
             return node(FormulaKind::Brace, std::move(matrix), nullptr, 1);
         }},
        {"greek", [] {
             auto left = node(FormulaKind::Plus, greek("a"), greek("b"));
             auto right = node(FormulaKind::Times, greek("p"), node(FormulaKind::PowerTo, greek("w"), var("2")));
             return node(FormulaKind::Equation, std::move(left), std::move(right), 5);
         }},
        {"symbols", [] {
             auto limit = node(FormulaKind::Limes, node(FormulaKind::Operator, var("n"), leaf(FormulaKind::Infinity)), var("x"));
             auto arrows = node(FormulaKind::Arrow, std::move(limit), leaf(FormulaKind::Planck), 6);
             auto rel = node(FormulaKind::Equation, std::move(arrows), node(FormulaKind::Arrow, leaf(FormulaKind::Lambda), leaf(FormulaKind::Nabla), 5), 2);
             return node(FormulaKind::Equation, std::move(rel), node(FormulaKind::Vector, var("v"), nullptr, 5), 16);
         }},
        {"functions", [] {
             auto sine = node(FormulaKind::Func, nullptr, node(FormulaKind::Brace, var("x"), nullptr), 0);
             auto gamma = node(FormulaKind::Func, nullptr, node(FormulaKind::Brace, var("z"), nullptr), 20);
             auto nth = node(FormulaKind::NthRoot, var("y"), var("3"));
             return node(FormulaKind::Plus, node(FormulaKind::Minus, std::move(sine), std::move(gamma)), std::move(nth));
         }},
    };
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    // The GUI application object is created first, so fonts and QPainter drawing are available to
    // the export.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_formula_pictures <output folder>\n");
        // The exit code is 2 for wrong usage, and 1 (below) when the folder can't be made or any
        // formula fails.
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    std::vector<QImage> pictures;
    for (const auto& [name, make] : formulas()) {
        CBinTree tree;
        // ReplaceSubtree is given the root, so a root has to exist before the built formula can
        // take its place.
        tree.CreateRoot(FormulaKind::PlaceHolder);
        tree.ReplaceSubtree(tree.GetRoot(), make());
        const QString base = out.filePath(QString::fromLatin1(name));
        const bool saved = tree.Save(base + QStringLiteral(".form"));
        const bool drawn = tree.SaveAsPng(base + QStringLiteral(".png"));
        std::printf("%s: %s%s\n", qPrintable(base), saved ? "form " : "no form ", drawn ? "png" : "no png");
        // A formula counts as one failure even when both writes fail.
        failures += !saved || !drawn;
        // Only pictures that were actually written are read back for the sheet.
        if (drawn)
            pictures.push_back(QImage(base + QStringLiteral(".png")));
    }
    // All pictures four times enlarged, one below the other, to look at.
    constexpr int kScale = 4;
    int width = 0, height = 0;
    for (const QImage& picture : pictures) {
        width = std::max(width, picture.width() * kScale);
        // Each picture adds its enlarged height plus an 8-pixel gap; for example, pictures of 17 x
        // 32 and 39 x 12 give a sheet 156 wide and 128 + 8 + 48 + 8 = 192 high.
        height += picture.height() * kScale + 8;
    }
    // At least 1 x 1, so an empty list still makes a valid image; the gray shows in the gaps and
    // beside narrower pictures.
    QImage sheet(std::max(width, 1), std::max(height, 1), QImage::Format_RGB888);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    int y = 0;
    for (const QImage& picture : pictures) {
        // Drawing into a rectangle four times the picture's size is what does the enlarging.
        painter.drawImage(QRect(0, y, picture.width() * kScale, picture.height() * kScale), picture);
        y += picture.height() * kScale + 8;
    }
    // Painting is ended before the image is saved.
    painter.end();
    // The result of saving the sheet does not count toward the exit code.
    sheet.save(out.filePath(QStringLiteral("all_enlarged.png")));
    return failures ? 1 : 0;
}
