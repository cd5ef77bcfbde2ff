// ctest-label: questions
#include "model/questions/result_qa.h"

#include "platform/archive/archive.h"

#include "question_fixture.h"
#include "tests/support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Local name for the shared ReadHexFixture, so each test reads its golden bytes afresh from the
// test data directory.
QByteArray readHexFixture(const QString& name)
{
    return ReadHexFixture(name);
}

// Builds the shared two-record result under the ident QSINGLE. The golden file
// result_two_records.hex holds exactly these bytes, so changing either side breaks the byte
// comparison.
CResultQA makeTwoRecordResult()
{
    return TwoRecordResult(QStringLiteral("QSINGLE"));
}

// Returns one registry that every test in the file shares. The immediately invoked lambda behind a
// function-local static runs RegisterResultClasses exactly once, and C++ static initialisation
// makes that thread-safe. Each archive that reads a result needs this registry, so ReadObjectOf
// can create the classes stored by name.
ArchiveClassRegistry& registry()
{
    static ArchiveClassRegistry r;
    static bool once = [] {
        RegisterResultClasses(r);
        return true;
    }();
    (void)once;
    return r;
}

} // namespace

// Whether a record counts as answered follows its value. An empty value is unanswered and any text
// is answered. The Bool form stores "0" or "1" and treats false as unanswered. SetIndex(0) still
// marks an answer, even though its value is also "0".
TEST(ResultRec, ConstructionSetsAnsweredFromTheValue)
{
    EXPECT_FALSE(CResultRec(QStringLiteral("a"), QString()).answered);
    EXPECT_TRUE(CResultRec(QStringLiteral("a"), QStringLiteral("x")).answered);
    const CResultRec off = CResultRec::CResultRecBool(QStringLiteral("b"), false);
    EXPECT_EQ(off.value, QStringLiteral("0"));
    EXPECT_FALSE(off.answered);
    CResultRec rec;
    rec.SetIndex(0);
    EXPECT_EQ(rec.value, QStringLiteral("0"));
    EXPECT_TRUE(rec.answered);
    rec.SetCheck(true);
    EXPECT_EQ(rec.value, QStringLiteral("1"));
}

// One row of the number table: the text of a record, and what GetDouble and IsNumber must give for
// it.
struct NumberCase
{
    const char* value;
    double number; // GetDouble
    bool isNumber;
};

class ResultRecNumbers : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(ResultRecNumbers, ReadsDecimalNumbersWithEitherDecimalSign)
{
    const NumberCase& c = GetParam();
    CResultRec rec(QStringLiteral("n"), QString::fromUtf8(c.value));
    EXPECT_DOUBLE_EQ(rec.GetDouble(), c.number) << c.value;
    EXPECT_EQ(rec.IsNumber(), c.isNumber) << c.value;
}

// Worked rows: a comma counts as a decimal sign ("2,5" is 2.5), and surrounding spaces are ignored
// (" 7 " is 7). Trailing letters, a second decimal sign, hex, nan, inf and a bare exponent are no
// numbers and read as 0. "1e999" lies beyond the double range, yet still counts as a number, with
// GetDouble 0.
INSTANTIATE_TEST_SUITE_P(Table, ResultRecNumbers,
                         ::testing::Values(NumberCase{"2,5", 2.5, true}, NumberCase{"3.5", 3.5, true},
                                           NumberCase{"2,5x", 0, false}, NumberCase{" 7 ", 7, true},
                                           NumberCase{"7 x", 0, false}, NumberCase{"12   ", 12, true},
                                           NumberCase{"", 0, false}, NumberCase{"-1e3", -1000, true},
                                           NumberCase{"1e", 0, false}, NumberCase{"nan", 0, false},
                                           NumberCase{"inf", 0, false}, NumberCase{"0x10", 0, false},
                                           NumberCase{"1e999", 0, true}, NumberCase{"3.5.", 0, false},
                                           NumberCase{"+4", 4, true}, NumberCase{"abc", 0, false}));

TEST(ResultRec, NumberTextSwapsOnlyTheCharacterAfterTheNumber)
{
    EXPECT_EQ(CResultRec(QStringLiteral("n"), QStringLiteral("3,5 ")).GetNumberText(), QStringLiteral("3.5"));
    EXPECT_EQ(CResultRec(QStringLiteral("n"), QStringLiteral("3,5,1")).GetNumberText(), QStringLiteral("3.5,1"));
    EXPECT_EQ(CResultRec(QStringLiteral("n"), QStringLiteral("1.5.")).GetNumberText(), QStringLiteral("1.5,"));
}

// Idents compare case-sensitively, and the first of duplicate idents wins. "a" finds the value 1,
// not the later 3, while "A" finds its own record.
TEST(ResultQA, FindRecMatchesIdentExactly)
{
    CResultQA result(QStringLiteral("Q"), 1);
    result.AddRec(CResultRec(QStringLiteral("a"), QStringLiteral("1")));
    result.AddRec(CResultRec(QStringLiteral("A"), QStringLiteral("2")));
    result.AddRec(CResultRec(QStringLiteral("a"), QStringLiteral("3")));
    ASSERT_NE(result.FindRec(QStringLiteral("A")), nullptr);
    EXPECT_EQ(result.FindRec(QStringLiteral("A"))->value, QStringLiteral("2"));
    EXPECT_EQ(result.FindRec(QStringLiteral("a"))->value, QStringLiteral("1"));
    EXPECT_EQ(result.FindRec(QStringLiteral("b")), nullptr);
}

// ar lives in its own block, so it is destroyed before bytes is compared. toHex(' ') makes a
// failing comparison print readable byte pairs.
TEST(ResultArchive, TwoRecordsMatchTheGoldenBytes)
{
    CResultQA result = makeTwoRecordResult();
    QByteArray bytes;
    {
        CArchive ar(&bytes);
        ar.WriteObject(&result);
    }
    EXPECT_EQ(bytes.toHex(' '), readHexFixture(QStringLiteral("questions/result_two_records.hex")).toHex(' '));
}

// The result was built with item type 1, but the golden bytes read back with itemType -1, so the
// type does not travel in this archive form. The final check requires every byte to be consumed. A
// BytesLeft without a value counts as a failure through value_or(1).
TEST(ResultArchive, GoldenBytesReadBackWithTypeMinusOne)
{
    CArchive ar(readHexFixture(QStringLiteral("questions/result_two_records.hex")));
    ar.SetClassRegistry(&registry());
    const auto loaded = ar.ReadObjectOf<CResultQA>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->itemType, -1);
    EXPECT_EQ(loaded->itemIdent, QStringLiteral("QSINGLE"));
    EXPECT_EQ(loaded->feedbackText, QStringLiteral("Correct!"));
    EXPECT_EQ(loaded->feedbackClass, QStringLiteral("qapassed"));
    EXPECT_EQ(loaded->score, 2);
    EXPECT_EQ(loaded->retries, 3);
    ASSERT_EQ(loaded->records.size(), 2u);
    EXPECT_EQ(loaded->records[0]->ident, QStringLiteral("1"));
    EXPECT_FALSE(loaded->records[0]->answered);
    EXPECT_EQ(loaded->records[1]->value, QStringLiteral("1"));
    EXPECT_TRUE(loaded->records[1]->answered);
    EXPECT_FALSE(ar.BytesLeft().value_or(1) != 0);
}

TEST(ResultArchive, LongTextUsesTheWordLengthPrefix)
{
    // The ident is 300 characters long, so it takes the length form marked by FF instead of a
    // single length byte. Each character takes two bytes, hence the 600 in the size check.
    CResultRec rec(QString(300, u'x'), QString());
    QByteArray bytes;
    {
        CArchive ar(&bytes);
        rec.Serialize(ar);
    }
    // FF FE FF, then FF and the 16-bit length 300.
    EXPECT_EQ(bytes.left(6).toHex(' '), QByteArray("ff fe ff ff 2c 01"));
    // The empty value: the tag and a zero length; then the answered byte.
    EXPECT_EQ(bytes.size(), 6 + 600 + 4 + 1);
}

// Retries are written clamped to 0..65535. 70000 reads back as 65535 and -5 as 0, and both still
// keep their two records behind them.
TEST(ResultArchive, RetriesOutOfRangeAreClampedOnWriteAndEndTheResultOnRead)
{
    // Written: clamped, so the records stay readable.
    for (const int32_t retries : {70000, -5}) {
        CResultQA result = makeTwoRecordResult();
        result.retries = retries;
        QByteArray bytes;
        {
            CArchive ar(&bytes);
            ar.WriteObject(&result);
        }
        CArchive in(bytes);
        in.SetClassRegistry(&registry());
        const auto loaded = in.ReadObjectOf<CResultQA>();
        EXPECT_EQ(loaded->retries, retries < 0 ? 0 : 65535);
        EXPECT_EQ(loaded->records.size(), 2u);
    }

    // An old file with retries 65536: the result ends after the retries field.
    QByteArray bytes = readHexFixture(QStringLiteral("questions/result_two_records.hex"));
    // The fixture stores retries 3 as the little-endian bytes 03 00 00 00. Replacing them with 00
    // 00 01 00 gives 65536, one past the writable maximum. A reader accepts that value but then
    // stops before the records.
    const qsizetype retriesAt = bytes.indexOf(QByteArray::fromHex("03000000"));
    ASSERT_GT(retriesAt, 0);
    bytes.replace(retriesAt, 4, QByteArray::fromHex("00000100"));
    CArchive in(bytes);
    in.SetClassRegistry(&registry());
    const auto loaded = in.ReadObjectOf<CResultQA>();
    EXPECT_EQ(loaded->retries, 65536);
    EXPECT_TRUE(loaded->records.empty());
}

// Every prefix of the golden bytes, from empty to one byte short, must throw CArchiveException
// instead of returning a partial result.
TEST(ResultArchive, DamagedArchivesFailCleanly)
{
    const QByteArray good = readHexFixture(QStringLiteral("questions/result_two_records.hex"));
    // Every truncation, and a record count far beyond the data.
    for (qsizetype cut = 0; cut < good.size(); ++cut) {
        CArchive ar(good.left(cut));
        ar.SetClassRegistry(&registry());
        EXPECT_THROW(ar.ReadObjectOf<CResultQA>(), CArchiveException) << cut;
    }
    QByteArray huge = good;
    // The pattern is found by search rather than by a fixed offset. Its first two bytes become FF
    // FE, a count the remaining data cannot hold, and reading must throw.
    const qsizetype countAt = huge.indexOf(QByteArray::fromHex("0200ffff0100"));
    ASSERT_GT(countAt, 0);
    huge.replace(countAt, 2, QByteArray::fromHex("fffe"));
    CArchive ar(huge);
    ar.SetClassRegistry(&registry());
    EXPECT_THROW(ar.ReadObjectOf<CResultQA>(), CArchiveException);
}
