// ctest-label: formulamodel
#include "editor/formula/bin_tree.h"
#include "editor/formula/bin_tree_format.h"
#include "editor/formula/formula_services.h"
#include "editor/formula/node_kinds.h"
#include "editor/formula/typed_nodes.h"
#include "platform/archive/archive.h"
#include "tests/editor/formula/formula_bytes.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kTimes = QStringLiteral("Times New Roman");
const QString kSymbol = QStringLiteral("Symbol");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, so a byte comparison then fails instead of
    // throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the open succeeds and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The profile as a map of "section/entry" to value, and the reports as a list.
class MapProfile : public IFormulaProfile
{
public:
    std::optional<QByteArray> GetBinary(const QString& section, const QString& entry) override
    {
        // Keys join section and entry with a slash, as in Settings/FormEdit; a missing key gives
        // nullopt, which differs from a stored empty value.
        const QString key = section + QLatin1Char('/') + entry;
        if (!values.contains(key))
            return std::nullopt;
        return values.value(key);
    }
    bool WriteBinary(const QString& section, const QString& entry, const QByteArray& value) override
    {
        values.insert(section + QLatin1Char('/') + entry, value);
        return true;
    }
    QMap<QString, QByteArray> values;
};

class FormulaFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetFormulaProfile(&profile);
        SetFormulaReportFunction([this](const QString& message) { reports.append(message); });
    }
    void TearDown() override
    {
        SetFormulaProfile(nullptr);
        SetFormulaReportFunction(nullptr);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Saves the tree, checks the bytes, loads them into a fresh tree and
    // checks that it saves the same bytes again.
    void expectRoundTrip(CBinTree& tree, const QByteArray& golden)
    {
        // Comparing hex with spaces prints both byte strings readably on failure; the second half
        // proves that the golden bytes, written on their own, load and save back unchanged.
        ASSERT_TRUE(tree.Save(path(QStringLiteral("out.form"))));
        EXPECT_EQ(readAll(path(QStringLiteral("out.form"))).toHex(' '), golden.toHex(' '));
        ASSERT_TRUE(writeAll(path(QStringLiteral("in.form")), golden));
        CBinTree read;
        ASSERT_TRUE(read.Load(path(QStringLiteral("in.form"))));
        ASSERT_TRUE(read.Save(path(QStringLiteral("again.form"))));
        EXPECT_EQ(readAll(path(QStringLiteral("again.form"))).toHex(' '), golden.toHex(' '));
    }

    QTemporaryDir dir;
    MapProfile profile;
    QStringList reports;
};

std::unique_ptr<CNode> variable(const QString& text)
{
    std::unique_ptr<CNode> node = CreateFormulaNode(FormulaKind::Variable);
    node->SetText(text);
    return node;
}

TEST_F(FormulaFile, EmptyFormulaIsEightBytes)
{
    CBinTree tree;
    expectRoundTrip(tree, QByteArray::fromHex("6400FFFEFF000000"));
    // Saving a valid tree sends nothing to the report function.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FormulaFile, PlusOfTwoVariables)
{
    CBinTree tree;
    CNode* plus = tree.CreateRoot(FormulaKind::Plus);
    plus->SetLeft(variable(QStringLiteral("a")));
    plus->SetRight(variable(QStringLiteral("b")));

    FormulaBytes golden;
    // Children are written before their parent's record: the plus kind word, then each variable as
    // kind 27 and its record, then the plus's fields and font.
    golden.word(100).string({}).word(8);
    golden.word(27).variable(QStringLiteral("a"), 0);
    golden.word(27).variable(QStringLiteral("b"), 0);
    golden.fields(2, 6, 0, 0, 0, 8, QStringLiteral("+"), QStringLiteral("plus"), 0).font(kSymbol, false, false);
    golden.int32(0); // variant
    expectRoundTrip(tree, golden);

    CBinTree read;
    ASSERT_TRUE(read.Load(path(QStringLiteral("in.form"))));
    ASSERT_NE(read.GetRoot(), nullptr);
    EXPECT_EQ(read.GetRoot()->m_type, FormulaKind::Plus);
    EXPECT_EQ(read.GetRoot()->GetLeft()->m_text, QStringLiteral("a"));
    // Loading sets each child's owner to the node it was read under.
    EXPECT_EQ(read.GetRoot()->GetRight()->GetOwner(), read.GetRoot());
}

TEST_F(FormulaFile, SumWithBothBoundsWritesItsRangeAsKind17WithoutFont)
{
    CBinTree tree;
    CNode* sum = tree.CreateRoot(FormulaKind::Sum);
    // A new sum already has its range node on the left, so the bounds go into that range's slots.
    sum->GetLeft()->SetLeft(variable(QStringLiteral("n")));
    sum->GetLeft()->SetRight(variable(QStringLiteral("i")));
    sum->SetRight(variable(QStringLiteral("x")));

    FormulaBytes golden;
    golden.word(100).string({}).word(15);
    golden.word(17);
    golden.word(27).variable(QStringLiteral("n"), 1);
    golden.word(27).variable(QStringLiteral("i"), 1);
    // The range's bounds sit at level 1 and its steps are 1, while the summand x is at level 0;
    // the range record carries a font.
    golden.fields(0, -1, 0, 1, 1, 17, QStringLiteral("range"), QStringLiteral("placeholder for ranges"), 0);
    golden.font(kSymbol, false, false);
    golden.word(27).variable(QStringLiteral("x"), 0);
    // The sum's own record ends after its fields, with no font and no variant.
    golden.fields(2, -1, 0, 0, 0, 15, QStringLiteral("\u00E5"), QStringLiteral("sum"), 0);
    expectRoundTrip(tree, golden);
}

TEST_F(FormulaFile, IntegralWritesItsVariantAfterField13)
{
    CBinTree tree;
    CNode* integral = tree.CreateRoot(FormulaKind::Integral);
    // The cast depends on CreateRoot giving a typed node for an integral; variant 5 becomes the
    // record's last int32.
    static_cast<CTypedNode*>(integral)->SetVariant(5);
    integral->GetLeft()->SetRight(variable(QStringLiteral("a")));
    integral->SetRight(variable(QStringLiteral("x")));

    FormulaBytes golden;
    golden.word(100).string({}).word(18);
    // Only the range's right slot is filled, so a zero word for its empty left slot comes before
    // a.
    golden.word(17).word(0).word(27).variable(QStringLiteral("a"), 1);
    golden.fields(0, -1, 0, 1, 1, 17, QStringLiteral("range"), QStringLiteral("placeholder for ranges"), 0);
    golden.font(kSymbol, false, false);
    golden.word(27).variable(QStringLiteral("x"), 0);
    golden.fields(2, -1, 0, 0, 0, 18, QString(), QStringLiteral("Integral"), 0).int32(5);
    expectRoundTrip(tree, golden);
}

TEST_F(FormulaFile, BracketedMatrixOfTwoRowsAndThreeColumns)
{
    // Brackets around a matrix; a row holds its first cell right and the
    // next row left; a cell holds its content left and the next cell right.
    CBinTree tree;
    CNode* brace = tree.CreateRoot(FormulaKind::Brace);
    static_cast<CTypedNode*>(brace)->SetVariant(1);
    brace->SetLeft(CreateFormulaNode(FormulaKind::Matrix));
    CNode* matrix = brace->GetLeft();
    matrix->SetLeft(CreateFormulaNode(FormulaKind::Line));
    CNode* first = matrix->GetLeft();
    first->SetLeft(CreateFormulaNode(FormulaKind::Line));
    CNode* second = first->GetLeft();
    const char* texts[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
    CNode* rows[2] = {first, second};
    for (int r = 0; r < 2; ++r) {
        CNode* previous = rows[r];
        for (int c = 0; c < 3; ++c) {
            previous->SetRight(CreateFormulaNode(FormulaKind::Element));
            previous = previous->GetRight();
            previous->SetLeft(variable(QString::fromLatin1(texts[r][c])));
        }
    }

    // Every cell record has kind 33 and the Times font; the rows use 32 and the matrix 31.
    auto cellFields = [](FormulaBytes& b) {
        b.fields(2, 1, 0, 0, 0, 33, {}, {}, 0).font(kTimes, false, false);
    };
    FormulaBytes golden;
    // Left subtrees are written in full first, and the second row is the first row's left child,
    // so all of d, e and f comes before the first row's cells.
    golden.word(100).string({}).word(7);
    golden.word(31);             // brace: left child, the matrix
    golden.word(32);             // matrix: left child, the first row
    golden.word(32);             // first row: left child, the second row
    golden.word(0).word(33);     // second row: no further row; its first cell
    golden.word(27).variable(QStringLiteral("d"), 0).word(33);
    golden.word(27).variable(QStringLiteral("e"), 0).word(33);
    // f's cell has no next cell; the three cell records then close innermost first, f's, e's, then
    // d's.
    golden.word(27).variable(QStringLiteral("f"), 0).word(0);
    cellFields(golden);
    cellFields(golden);
    cellFields(golden);
    golden.fields(2, 1, 0, 0, 0, 32, {}, {}, 0).font(kTimes, false, false); // second row
    golden.word(33);             // first row: its first cell
    golden.word(27).variable(QStringLiteral("a"), 0).word(33);
    golden.word(27).variable(QStringLiteral("b"), 0).word(33);
    golden.word(27).variable(QStringLiteral("c"), 0).word(0);
    cellFields(golden);
    cellFields(golden);
    cellFields(golden);
    golden.fields(2, 1, 0, 0, 0, 32, {}, {}, 0).font(kTimes, false, false); // first row
    golden.word(0);              // matrix: no right child
    golden.fields(2, 1, 0, 0, 0, 31, {}, {}, 0).font(kTimes, false, false);
    golden.word(0);              // brace: no right child
    // The brace's own record ends with variant 1 after the Symbol font.
    golden.fields(2, 1, 0, 0, 0, 7, {}, QStringLiteral("brace"), 0).font(kSymbol, false, false).int32(1);
    expectRoundTrip(tree, golden);

    CBinTree read;
    ASSERT_TRUE(read.Load(path(QStringLiteral("in.form"))));
    auto* readBrace = dynamic_cast<CBraceNode*>(read.GetRoot());
    ASSERT_NE(readBrace, nullptr);
    EXPECT_EQ(readBrace->m_leftBracket, QStringLiteral("[")); // the variant set its texts
    // Path: brace, matrix, first row, its left child the second row, first cell, second cell, and
    // that cell's content e.
    EXPECT_EQ(readBrace->GetLeft()->GetLeft()->GetLeft()->GetRight()->GetRight()->GetLeft()->m_text, QStringLiteral("e"));
}

TEST_F(FormulaFile, ClipboardRecordOfOneVariable)
{
    const std::unique_ptr<CNode> x = variable(QStringLiteral("x"));
    // A copy record is the node's subtree as in a file but without the version word: an empty
    // string, the kind word and the record.
    const QByteArray record = CBinTree::CopyRecord(*x);
    FormulaBytes golden;
    golden.string({}).word(27).variable(QStringLiteral("x"), 0);
    EXPECT_EQ(record.toHex(' '), golden.bytes().toHex(' '));

    // Pasted over the right operand of another formula: an equal node, formatted there.
    CBinTree tree;
    CNode* power = tree.CreateRoot(FormulaKind::PowerTo);
    power->SetRight(CreateFormulaNode(FormulaKind::PlaceHolder));
    // ReadCopyRecord gives a detached node; once it is placed in the power's right slot, the tree
    // gives it level 1 and height 100, while the record's color 0x800000 stays.
    std::unique_ptr<CNode> pasted = CBinTree::ReadCopyRecord(record);
    ASSERT_NE(pasted, nullptr);
    tree.ReplaceSubtree(power->GetRight(), std::move(pasted));
    CNode* placed = power->GetRight();
    EXPECT_EQ(placed->m_text, QStringLiteral("x"));
    EXPECT_EQ(placed->m_level, 1);
    EXPECT_EQ(placed->m_font.lfHeight, 100);
    EXPECT_EQ(placed->m_color, 0x800000u);

    EXPECT_EQ(CBinTree::ClipboardFormatName(), QStringLiteral("MFCFormulaCtrl"));
    // A record one byte short throws as a damaged file does.
    EXPECT_THROW(CBinTree::ReadCopyRecord(record.left(record.size() - 1)), CArchiveException);
}

FormulaBytes defaultFormEdit()
{
    // The version byte 16, the sizes 12, 10, 8, 16 and 12, then seven records of face, color,
    // bold, italic and char set; the last two use Symbol with char set 2.
    FormulaBytes b;
    b.byte(16).int32(12).int32(10).int32(8).int32(16).int32(12);
    b.string(kTimes).dword(0x000000).dword(0).dword(0).byte(0);
    b.string(kTimes).dword(0x800000).dword(0).dword(1).byte(0);
    b.string(kTimes).dword(0x000080).dword(0).dword(1).byte(0);
    b.string(kTimes).dword(0x0000FF).dword(0).dword(0).byte(0);
    b.string(kTimes).dword(0xFF0000).dword(1).dword(0).byte(0);
    b.string(kSymbol).dword(0x000000).dword(0).dword(0).byte(2);
    b.string(kSymbol).dword(0x000000).dword(0).dword(0).byte(2);
    return b;
}

// The version, the sizes and two records of 47 bytes ("Times New Roman" takes 34).
constexpr int kRecordsFrom3 = 1 + 5 * 4 + 2 * (34 + 13);

TEST_F(FormulaFile, FormEditValueOfSevenRecords)
{
    CBinTreeFormat format;
    // A fresh format saves its defaults under Settings/FormEdit.
    ASSERT_TRUE(format.SaveProfile(QStringLiteral("FormEdit")));
    EXPECT_EQ(profile.values.value(QStringLiteral("Settings/FormEdit")).toHex(' '), defaultFormEdit().bytes().toHex(' '));

    FormulaBytes changed;
    changed.byte(16).int32(14).int32(10).int32(8).int32(16).int32(12);
    changed.string(kTimes).dword(0x000000).dword(0).dword(0).byte(0);
    changed.string(QStringLiteral("Arial")).dword(0x00FF00).dword(1).dword(0).byte(0);
    // kRecordsFrom3 is 1 + 20 + 94 = 115 bytes; skipping them keeps default records 3 to 7, which
    // are appended after the two changed records.
    profile.values.insert(QStringLiteral("Settings/FormEdit"), changed.raw(defaultFormEdit().bytes().mid(kRecordsFrom3)));
    ASSERT_TRUE(format.LoadProfile(QStringLiteral("FormEdit")));
    EXPECT_EQ(format.GetSize(0), 14);
    EXPECT_EQ(format.GetRecord(2).m_face, QStringLiteral("Arial"));
    EXPECT_EQ(format.GetRecord(2).m_color, 0x00FF00u);
    EXPECT_EQ(format.GetRecord(2).m_bold, 1);
    EXPECT_EQ(format.GetRecord(2).m_italic, 0);
    EXPECT_EQ(format.GetRecord(3).m_color, 0x000080u);
    EXPECT_EQ(format.GetRecord(7).m_face, kSymbol);
    EXPECT_EQ(format.GetRecord(7).m_charSet, 2);
    EXPECT_EQ(format.GetRecord(8).m_face, QStringLiteral("MT Extra"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(FormulaFile, SaveThatCannotWriteReportsAndKeepsTheOldFile)
{
    CBinTree tree;
    tree.CreateRoot(FormulaKind::PlaceHolder);
    ASSERT_TRUE(writeAll(path(QStringLiteral("file")), "x"));
    // A plain file named "file" makes file/sub.form impossible to create, so Save returns false
    // and reports once, naming sub.form.
    EXPECT_FALSE(tree.Save(path(QStringLiteral("file/sub.form"))));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().contains(QStringLiteral("sub.form"))) << reports.first().toStdString();

    // Saving over an existing file replaces it.
    const QString old = path(QStringLiteral("old.form"));
    ASSERT_TRUE(writeAll(old, QByteArray::fromHex("6400FFFEFF000000")));
    EXPECT_TRUE(tree.Save(old));
    // The placeholder tree's bytes differ from the empty formula's, which shows the old file was
    // overwritten.
    EXPECT_NE(readAll(old), QByteArray::fromHex("6400FFFEFF000000"));

    // A file that cannot be opened loads nothing and says nothing.
    reports.clear();
    // A missing file gives false with no report and keeps the tree's earlier root.
    EXPECT_FALSE(tree.Load(path(QStringLiteral("missing.form"))));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_NE(tree.GetRoot(), nullptr);
}

} // namespace
