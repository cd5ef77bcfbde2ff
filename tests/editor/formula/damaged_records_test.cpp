// ctest-label: formulamodel
#include "editor/formula/bin_tree.h"
#include "editor/formula/bin_tree_format.h"
#include "editor/formula/formula_services.h"
#include "editor/formula/node_kinds.h"
#include "platform/archive/archive.h"
#include "tests/editor/formula/formula_bytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kTimes = QStringLiteral("Times New Roman");
const QString kSymbol = QStringLiteral("Symbol");

// "a + b" as a ".form" file.
QByteArray plusFile()
{
    // Traced through FormulaBytes: version word 100, an empty title, the root kind, then each
    // child as a kind word followed by its record, and last the root's own fields, font and
    // variant.
    FormulaBytes b;
    b.word(100).string({}).word(8);
    b.word(27).variable(QStringLiteral("a"), 0);
    b.word(27).variable(QStringLiteral("b"), 0);
    b.fields(2, 6, 0, 0, 0, 8, QStringLiteral("+"), QStringLiteral("plus"), 0).font(kSymbol, false, false).int32(0);
    return b;
}

// A root of a typed kind without children and with the given variant.
QByteArray typedRootFile(uint16_t kind, int32_t variant)
{
    FormulaBytes b;
    // The two zero words after the kind say the root has no left and no right child; the trailing
    // int32 is the variant each case sets.
    b.word(100).string({}).word(kind).word(0).word(0);
    b.fields(2, 1, 0, 0, 0, kind, {}, {}, 0).font(kSymbol, false, false).int32(variant);
    return b;
}

QByteArray integralFile(int32_t variant)
{
    FormulaBytes b;
    b.word(100).string({}).word(18).word(0).word(0);
    // The record ends with the variant right after the fields, with no font, as the integral
    // written in formula_file_test also does.
    return b.fields(2, -1, 0, 0, 0, 18, {}, QStringLiteral("Integral"), 0).int32(variant);
}

QByteArray deeplyNestedFile(int levels)
{
    // Only kind words, each announcing another left child, and no record is ever closed, so the
    // file is both deeply nested and cut short.
    FormulaBytes b;
    b.word(100).string({});
    for (int i = 0; i < levels; ++i)
        b.word(1); // a node whose left child is a node whose left child ...
    return b;
}

// Plain nodes, each the left child of the one before, complete records.
QByteArray wellFormedNesting(int levels)
{
    // After the levels kind words and the closing zero, each of the levels records gives its empty
    // right slot, fields and font; 256 levels load and 257 throw in the test of odd files.
    FormulaBytes b;
    b.word(100).string({});
    for (int i = 0; i < levels; ++i)
        b.word(1); // the root's kind, then each node's left child
    b.word(0);     // the deepest node has no left child
    for (int i = 0; i < levels; ++i) {
        b.word(0); // no right child
        b.fields(0, -1, 0, 0, 0, 1, {}, {}, 0).font(kTimes, false, false);
    }
    return b;
}

// "a + b" whose left child is announced as a variable but whose record says
// it is a sum: written back, it would read as something else.
QByteArray mismatchedKindFile()
{
    FormulaBytes b;
    b.word(100).string({}).word(8);
    b.word(27).word(0).word(0).fields(3, 0, 0, 0, 0, 15, QStringLiteral("a"), QStringLiteral("variable"), 0x800000);
    // After the font come a real and two integers as in the helper's variable record, so only the
    // kind inside the fields disagrees with the kind word 27 before it.
    b.font(kTimes, true, false).real(0.0).int32(1).int32(1);
    b.word(27).variable(QStringLiteral("b"), 0);
    b.fields(2, 6, 0, 0, 0, 8, QStringLiteral("+"), QStringLiteral("plus"), 0).font(kSymbol, false, false).int32(0);
    return b;
}

struct DamagedCase
{
    const char* name;
    QByteArray bytes;
};

class DamagedFormFile : public ::testing::TestWithParam<DamagedCase>
{
};

// Each case writes the damaged bytes, then loads them into a tree that already holds a selected
// variable, expecting CArchiveException with the same root object still in place.
TEST_P(DamagedFormFile, FailsAndLeavesTheTreeAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.form"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    file.close();

    CBinTree tree;
    CNode* root = tree.CreateRoot(FormulaKind::Variable);
    root->SetText(QStringLiteral("kept"));
    tree.Select(root, 1);
    // CopyRecord serializes the root, so comparing its bytes catches any change to its fields, not
    // only a swapped pointer.
    const QByteArray before = CBinTree::CopyRecord(*root);
    EXPECT_THROW(tree.Load(path), CArchiveException);
    EXPECT_EQ(tree.GetRoot(), root);
    EXPECT_EQ(CBinTree::CopyRecord(*tree.GetRoot()), before);
}

// Cut lengths traced: 2 bytes hold only the version, 4 end inside the title's marker, 10 end after
// the root kind and the first child's kind word, and 60 end inside the name string of variable a.
const QByteArray kPlus = plusFile();

// The variant cases put an out-of-range value into an otherwise complete record;
// deeplyNestedFile(258) goes past the 256 levels that still load, and title_longer_than_the_file
// announces 200 units but holds one.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFormFile,
    ::testing::Values(DamagedCase{"only_the_version", kPlus.left(2)},
                      DamagedCase{"cut_in_the_title", kPlus.left(4)},
                      DamagedCase{"cut_after_the_root_kind", kPlus.left(10)},
                      DamagedCase{"cut_in_a_string", kPlus.left(60)},
                      DamagedCase{"last_byte_missing", kPlus.left(kPlus.size() - 1)},
                      DamagedCase{"title_longer_than_the_file",
                                  FormulaBytes().word(100).byte(0xFF).word(0xFFFE).byte(200).word('a')},
                      DamagedCase{"relation_variant_99", typedRootFile(12, 99)},
                      DamagedCase{"relation_variant_minus_5", typedRootFile(12, -5)},
                      DamagedCase{"bracket_variant_25", typedRootFile(7, 25)},
                      DamagedCase{"function_variant_21", typedRootFile(20, 21)},
                      DamagedCase{"arrow_variant_minus_1", typedRootFile(37, -1)},
                      DamagedCase{"integral_variant_9", integralFile(9)},
                      DamagedCase{"record_of_another_kind", mismatchedKindFile()},
                      DamagedCase{"nested_100000_levels", deeplyNestedFile(100000)},
                      DamagedCase{"nested_257_levels", deeplyNestedFile(258)}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(FormFileOddButReadable, ReadAsTheFormatSays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.form"));
    auto load = [&](const QByteArray& bytes, CBinTree& tree) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        return tree.Load(path);
    };

    // Another version word is read all the same.
    QByteArray otherVersion = kPlus;
    // The first two bytes now read 0x1234 instead of 100 as a little-endian word, and Load still
    // takes the rest as a plus.
    otherVersion[0] = char(0x34);
    otherVersion[1] = char(0x12);
    CBinTree tree;
    ASSERT_TRUE(load(otherVersion, tree));
    ASSERT_NE(tree.GetRoot(), nullptr);
    EXPECT_EQ(tree.GetRoot()->m_type, FormulaKind::Plus);

    // A kind the factory does not know in a child slot: a plain node with a
    // base record, formatted with the text record.
    FormulaBytes unknown;
    unknown.word(100).string({}).word(8);
    // Kind 99 gets two zero words for no children, then fields and font with no variant.
    unknown.word(99).word(0).word(0).fields(2, -1, 0, 0, 0, 99, QStringLiteral("?"), {}, 0).font(kTimes, false, false);
    // The plus's right slot is empty, so the root's own record follows directly.
    unknown.word(0);
    unknown.fields(2, 6, 0, 0, 0, 8, QStringLiteral("+"), QStringLiteral("plus"), 0).font(kSymbol, false, false).int32(0);
    ASSERT_TRUE(load(unknown, tree));
    CNode* odd = tree.GetRoot()->GetLeft();
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->m_type, 99);
    EXPECT_EQ(odd->m_text, QStringLiteral("?"));
    EXPECT_EQ(tree.GetRoot()->GetRight(), nullptr);

    // 256 levels are still a formula, 257 are not; functions accept variant -1.
    ASSERT_TRUE(load(wellFormedNesting(256), tree));
    EXPECT_THROW(load(wellFormedNesting(257), tree), CArchiveException);
    // A function root with variant -1 loads, while an arrow root with -1 in the damaged table
    // throws.
    ASSERT_TRUE(load(typedRootFile(20, -1), tree));
    EXPECT_EQ(tree.GetRoot()->m_type, FormulaKind::Func);

    // The text of a damaged file was never put in place: an empty file
    // replaces the formula only when read whole.
    ASSERT_TRUE(load(QByteArray::fromHex("6400FFFEFF000000"), tree));
    EXPECT_EQ(tree.GetRoot(), nullptr);
}

// ---- the "FormEdit" settings value

class MapProfile : public IFormulaProfile
{
public:
    // Returns the one stored value whatever section and entry are asked; nullopt stands for no
    // value at all.
    std::optional<QByteArray> GetBinary(const QString&, const QString&) override { return value; }
    bool WriteBinary(const QString&, const QString&, const QByteArray& v) override
    {
        value = v;
        return true;
    }
    std::optional<QByteArray> value;
};

class DamagedFormEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The format reads through this profile and reports through the lambda; TearDown resets
        // both to null so no later test reaches this fixture's objects.
        SetFormulaProfile(&profile);
        SetFormulaReportFunction([this](const QString& message) { reports.append(message); });
    }
    void TearDown() override
    {
        SetFormulaProfile(nullptr);
        SetFormulaReportFunction(nullptr);
    }
    static FormulaBytes records(int count, const QString& firstFace = kTimes)
    {
        FormulaBytes b;
        for (int i = 0; i < count; ++i)
            b.string(i == 0 ? firstFace : QStringLiteral("Face%1").arg(i + 1)).dword(0x10 + i).dword(1).dword(1).byte(0);
        return b;
    }
    MapProfile profile;
    QStringList reports;
    CBinTreeFormat format;
};

TEST_F(DamagedFormEdit, MissingOrEmptyValueKeepsTheDefaults)
{
    // No stored value and an empty stored value both give false with no report and leave size 0 at
    // its default of 12.
    EXPECT_FALSE(format.LoadProfile(QStringLiteral("FormEdit")));
    profile.value = QByteArray();
    EXPECT_FALSE(format.LoadProfile(QStringLiteral("FormEdit")));
    EXPECT_EQ(format.GetSize(0), 12);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(DamagedFormEdit, ShortValueIsReportedOnceAndKeepsWhatWasNotRead)
{
    // A value too short to hold the version and sizes fails with one report, keeping size 12 and
    // Times in record 1.
    profile.value = QByteArray::fromHex("100E00");
    EXPECT_FALSE(format.LoadProfile(QStringLiteral("FormEdit")));
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(format.GetSize(0), 12);
    EXPECT_EQ(format.GetRecord(1).m_face, kTimes);

    // Cut inside record 3: the sizes and records 1 and 2 stay read.
    reports.clear();
    FormulaBytes cut;
    // The version byte and five sizes are read (size 0 becomes 14), records 1 and 2 are complete,
    // and record 3 loses its last five bytes; record 4 keeps its default face.
    cut.byte(16).int32(14).int32(10).int32(8).int32(16).int32(12).raw(records(3).bytes().chopped(5));
    profile.value = cut.bytes();
    EXPECT_FALSE(format.LoadProfile(QStringLiteral("FormEdit")));
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(format.GetSize(0), 14);
    EXPECT_EQ(format.GetRecord(2).m_face, QStringLiteral("Face2"));
    EXPECT_EQ(format.GetRecord(4).m_face, kTimes);
}

TEST_F(DamagedFormEdit, NineRecordsAreReadUpToTheSeventh)
{
    FormulaBytes nine;
    // With nine records the load succeeds and record 7 is taken, while record 8 keeps the default
    // MT Extra.
    nine.byte(17).int32(12).int32(10).int32(8).int32(16).int32(12).raw(records(9));
    profile.value = nine.bytes();
    EXPECT_TRUE(format.LoadProfile(QStringLiteral("FormEdit")));
    EXPECT_EQ(format.GetRecord(7).m_face, QStringLiteral("Face7"));
    EXPECT_EQ(format.GetRecord(8).m_face, QStringLiteral("MT Extra"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(DamagedFormEdit, SizesOutsideTheDialogRangeKeepTheirValues)
{
    FormulaBytes sizes;
    // Sizes 0 and 20 are taken; 10000, -3 and 21 leave the defaults 12, 10 and 12 in place.
    sizes.byte(16).int32(10000).int32(-3).int32(0).int32(20).int32(21).raw(records(7));
    profile.value = sizes.bytes();
    EXPECT_TRUE(format.LoadProfile(QStringLiteral("FormEdit")));
    EXPECT_EQ(format.GetSize(0), 12);
    EXPECT_EQ(format.GetSize(1), 10);
    EXPECT_EQ(format.GetSize(2), 0);
    EXPECT_EQ(format.GetSize(3), 20);
    EXPECT_EQ(format.GetSize(4), 12);
}

TEST_F(DamagedFormEdit, LongFaceIsCutWhenANodeTakesIt)
{
    // 300 characters is at least 255, so the string helper writes its length as FF and a word.
    const QString face(300, QLatin1Char('F'));
    FormulaBytes value;
    value.byte(16).int32(12).int32(10).int32(8).int32(16).int32(12).raw(records(7, face));
    profile.value = value.bytes();
    ASSERT_TRUE(format.LoadProfile(QStringLiteral("FormEdit")));
    EXPECT_EQ(format.GetRecord(1).m_face, face);
    std::unique_ptr<CNode> label = CreateFormulaNode(FormulaKind::Label);
    label->ApplyFormat(&format);
    // The format keeps the whole face, but the label that takes it keeps only 31 characters.
    EXPECT_EQ(label->GetFaceName(), QString(31, QLatin1Char('F')));
}

} // namespace
