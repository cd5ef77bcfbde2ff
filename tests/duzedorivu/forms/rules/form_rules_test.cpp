// ctest-label: duzedorivu;dzforms
#include "duzedorivu/forms/form_rules.h"

#include "framework/xml/xml_dom.h"
#include "model/questions/condition_evaluator.h"
#include "model/questions/result_qa.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Qt::StringLiterals;

namespace {

// ---- The gap dialog's conditions, evaluated and read back

struct GapCase
{
    // One row of the parameterised table: name becomes the test instance's suffix, values is the
    // dialog input, gap is the placeholder number, and text and keyword are the row
    // GapRowFromValues is expected to write.
    const char* name;
    CGapValues values;
    int gap;
    const char* text;
    const char* keyword;
    const char* holdsFor; // an answer for which the condition holds (Eval only)
    // An answer for which the condition must not hold; it is null exactly when holdsFor is, so
    // text and list cases skip evaluation.
    const char* failsFor;
};

// A decimal comma may be typed here; the round trip below expects it back as a point, so "1,5"
// reads back as "1.5".
CGapValues number(const char* value)
{
    CGapValues v;
    v.kind = CGapValues::NumberComparison;
    v.value = QString::fromUtf8(value);
    return v;
}

// With tolerance on, "5%" is written as a percent and "0,5" as an absolute 0.5. The table checks
// this against 3.5: a 5% band of 0.175 lets 3.6 pass and 4 fail. Against 10, an absolute 0.5 lets
// 10.4 pass and 10.6 fail.
CGapValues nearly(const char* value, const char* tolerance)
{
    CGapValues v = number(value);
    v.toleranceOn = true;
    v.tolerance = QString::fromUtf8(tolerance);
    return v;
}

// Operator 0 is written as ">=" or "<=" and operator 1 as ">" or "<", as the RangeInclusive and
// RangeExclusive rows show.
CGapValues range(const char* start, int startOp, const char* end, int endOp)
{
    CGapValues v;
    v.kind = CGapValues::NumberRange;
    v.rangeStart = QString::fromUtf8(start);
    v.startOperator = startOp;
    v.rangeEnd = QString::fromUtf8(end);
    v.endOperator = endOp;
    return v;
}

// The kind is left as constructed, so the round trip's default branch compares text and
// ignoreCase. ignoreCase true gives keyword "TEXT" and false gives "Text".
CGapValues text(const char* t, bool ignoreCase)
{
    CGapValues v;
    v.text = QString::fromUtf8(t);
    v.ignoreCase = ignoreCase;
    return v;
}

// Words are separated by ";", a ";" inside a word is escaped as "\;", and the final number is the
// position of the right word among the words, counted from 1.
CGapValues words(const char* list)
{
    CGapValues v;
    v.kind = CGapValues::WordList;
    v.wordList = QString::fromUtf8(list);
    return v;
}

// The written text always uses a point, whatever separator the input used.
const GapCase kGapCases[] = {
    {"NumberWithDecimalComma", number("1,5"), 2, "{2} = 1.5", "Eval", "1.5", "1.6"},
    {"NumberWithPoint", number("3.5"), 1, "{1} = 3.5", "Eval", "3.5", "3"},
    {"NearlyWithTolerance", nearly("3,5", "5%"), 1, "NEARLY(1, 3.5, 5%)", "Eval", "3.6", "4"},
    {"NearlyAbsoluteTolerance", nearly("10", "0,5"), 3, "NEARLY(3, 10, 0.5)", "Eval", "10.4", "10.6"},
    {"RangeInclusive", range("2", 0, "4,5", 0), 1, "{1} >= 2 & {1} <= 4.5", "Eval", "4.5", "5"},
    {"RangeExclusive", range("0,5", 1, "1", 1), 2, "{2} > 0.5 & {2} < 1", "Eval", "0.7", "1"},
    {"TextIgnoringCase", text("Paris", true), 1, "Paris", "TEXT", nullptr, nullptr},
    {"TextWithCase", text("Paris", false), 1, "Paris", "Text", nullptr, nullptr},
    {"WordList", words("red;gr\\;een;blue;3"), 1, "red;gr\\;een;blue;3", "List", nullptr, nullptr},
};

class GapConditions : public ::testing::TestWithParam<GapCase>
{
};

// Builds one record per gap, numbered 1 to gap. Only the record for the gap under test carries the
// answer; the earlier ones hold "x", so a condition naming the wrong placeholder would not see the
// answer.
bool holds(const QString& condition, int gap, const char* answer)
{
    CResultQA result(QStringLiteral("QA"), 3);
    for (int i = 1; i <= gap; ++i)
        result.AddRec(CResultRec(QString::number(i), i == gap ? QString::fromUtf8(answer) : QStringLiteral("x")));
    // Messages are switched off so that a failed evaluation does not open a box during the test.
    CConditionEvaluator evaluator;
    evaluator.SetShowMessages(false);
    evaluator.SetText(condition);
    return evaluator.Evaluate(result);
}

TEST_P(GapConditions, DialogValuesGiveTheRowWhichEvaluatesAndReadsBack)
{
    const GapCase& c = GetParam();
    CGapValues values = c.values;
    // The width is set here but passed separately to GapValuesFromRow, so the read-back check
    // shows the width comes from that argument.
    values.fieldWidth = 7;
    const CGapRow row = GapRowFromValues(values, c.gap);
    EXPECT_EQ(row.text, QString::fromUtf8(c.text));
    EXPECT_EQ(row.keyword, QString::fromUtf8(c.keyword));

    if (c.holdsFor) {
        EXPECT_TRUE(holds(row.text, c.gap, c.holdsFor));
        EXPECT_FALSE(holds(row.text, c.gap, c.failsFor));
    }

    // Reading back must accept every row the dialog wrote; this fills back from the row's text,
    // width and keyword.
    CGapValues back;
    ASSERT_TRUE(GapValuesFromRow(row.text, 7, row.keyword, back));
    EXPECT_EQ(back.kind, values.kind);
    EXPECT_EQ(back.fieldWidth, 7);
    // Written again from what was read back, the row is the same.
    const CGapRow again = GapRowFromValues(back, c.gap);
    EXPECT_EQ(again.text, row.text);
    EXPECT_EQ(again.keyword, row.keyword);
    // Numbers come back with points, so the expected values have their commas replaced before
    // comparison.
    switch (values.kind) {
    case CGapValues::NumberComparison:
        EXPECT_EQ(back.value, QString(values.value).replace(u',', u'.'));
        EXPECT_EQ(back.toleranceOn, values.toleranceOn);
        if (values.toleranceOn)
            EXPECT_EQ(back.tolerance, QString(values.tolerance).replace(u',', u'.'));
        break;
    case CGapValues::NumberRange:
        EXPECT_EQ(back.startOperator, values.startOperator);
        EXPECT_EQ(back.endOperator, values.endOperator);
        EXPECT_EQ(back.rangeStart, QString(values.rangeStart).replace(u',', u'.'));
        EXPECT_EQ(back.rangeEnd, QString(values.rangeEnd).replace(u',', u'.'));
        break;
    case CGapValues::WordList:
        EXPECT_EQ(back.wordList, values.wordList);
        break;
    // Covers both text kinds, which differ only in ignoreCase.
    default:
        EXPECT_EQ(back.text, values.text);
        EXPECT_EQ(back.ignoreCase, values.ignoreCase);
    }
}

// Each instance is named after its case, so every name must be a valid googletest identifier.
INSTANTIATE_TEST_SUITE_P(Kinds, GapConditions, ::testing::ValuesIn(kGapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GapDialogPresets, RowsThatAreNotTheDialogsOwn)
{
    CGapValues v;
    EXPECT_FALSE(GapValuesFromRow(QStringLiteral("{1}*2 = 4"), 3, QStringLiteral("Plain"), v)); // no dialog

    // An unknown keyword counts as "Text".
    v = CGapValues{};
    // "Colour" is no keyword the dialog knows, so the row is read as case-sensitive text.
    ASSERT_TRUE(GapValuesFromRow(QStringLiteral("blue"), 4, QStringLiteral("Colour"), v));
    EXPECT_EQ(v.kind, CGapValues::TextComparison);
    EXPECT_FALSE(v.ignoreCase);
    EXPECT_EQ(v.text, u"blue");

    // An expression the dialog does not write keeps the defaults.
    v = CGapValues{};
    // The defaults this checks are a text kind and a value of "0.0".
    ASSERT_TRUE(GapValuesFromRow(QStringLiteral("NUM(1)"), 2, QStringLiteral("Eval"), v));
    EXPECT_EQ(v.kind, CGapValues::TextComparison);
    EXPECT_EQ(v.value, u"0.0");

    // A range without operators takes the whole parts, exclusive.
    v = CGapValues{};
    // The surrounding spaces are trimmed, and with no operators written both ends count as
    // exclusive (operator 1).
    ASSERT_TRUE(GapValuesFromRow(QStringLiteral(" 1 & 2 "), 2, QStringLiteral("Eval"), v));
    EXPECT_EQ(v.kind, CGapValues::NumberRange);
    EXPECT_EQ(v.rangeStart, u"1");
    EXPECT_EQ(v.startOperator, 1);
    EXPECT_EQ(v.rangeEnd, u"2");
    EXPECT_EQ(v.endOperator, 1);
}

// A selection becomes a number only if all of it parses as a finite number, with an exponent and
// trailing whitespace allowed. Overflow ("1e999"), "nan", trailing letters and the empty string
// become text.
TEST(GapDialogPresets, SelectedTextGivesNumberOrTextAndTheWidth)
{
    struct Case
    {
        const char* selection;
        int kind;
    } cases[] = {
        {"3.5", CGapValues::NumberComparison}, {"-2e3\t ", CGapValues::NumberComparison},
        {"Paris", CGapValues::TextComparison}, {"3.5x", CGapValues::TextComparison},
        {"1e999", CGapValues::TextComparison}, // overflow
        {"nan", CGapValues::TextComparison},   {"", CGapValues::TextComparison},
    };
    for (const Case& c : cases) {
        CGapValues v;
        const QString selection = QString::fromUtf8(c.selection);
        GapValuesFromSelection(selection, v);
        EXPECT_EQ(v.kind, c.kind) << c.selection;
        // The selection is stored untrimmed, and the width counts every character, so "-2e3\t "
        // gives width 6.
        EXPECT_EQ(v.kind == CGapValues::NumberComparison ? v.value : v.text, selection) << c.selection;
        EXPECT_EQ(v.fieldWidth, selection.size());
    }
}

// Returns the smallest positive n for which "{n}" does not occur in the text.
TEST(GapText, LowestFreePlaceholder)
{
    EXPECT_EQ(LowestFreePlaceholder(QStringLiteral("The {1} and the {3}.")), 2);
    EXPECT_EQ(LowestFreePlaceholder(QString()), 1);
    // "{0}", "{12}" and "{x}" do not occupy 1, so 1 is still free.
    EXPECT_EQ(LowestFreePlaceholder(QStringLiteral("{0} {12} {x}")), 1);
    // Order does not matter: "{2}{1}" takes both 1 and 2, leaving 3.
    EXPECT_EQ(LowestFreePlaceholder(QStringLiteral("{2}{1}")), 3);
}

TEST(GapText, WordListBothWays)
{
    const QList<CListWord> three{{QStringLiteral("red"), false}, {QStringLiteral("gr;een"), false},
                                 {QStringLiteral("blue"), true}};
    // The ";" in "gr;een" is escaped, and "blue" is the third word, so 3 is appended.
    EXPECT_EQ(JoinWordList(three), u"red;gr\\;een;blue;3");
    const QList<CListWord> back = SplitWordList(QStringLiteral("red;gr\\;een;blue;3"));
    ASSERT_EQ(back.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].word, three[i].word);
        EXPECT_EQ(back[i].right, three[i].right);
    }

    // An empty row between words: the mark counts among the words written.
    const QList<CListWord> withGap{{QStringLiteral("red"), false}, {QString(), false}, {QStringLiteral("blue"), true}};
    // The empty row is dropped, so "blue" is the second word written and the mark becomes 2.
    EXPECT_EQ(JoinWordList(withGap), u"red;blue;2");
    const QList<CListWord> reread = SplitWordList(JoinWordList(withGap));
    ASSERT_EQ(reread.size(), 2);
    EXPECT_TRUE(reread[1].right);
    EXPECT_FALSE(reread[0].right);

    // A mark on an empty row, or none, writes 0.
    EXPECT_EQ(JoinWordList({{QStringLiteral("a"), false}, {QString(), true}}), u"a;0");
    // With no words, only the separator and the 0 mark remain.
    EXPECT_EQ(JoinWordList({}), u";0");

    // A trailing ";" leaves no number: no word is right.
    const QList<CListWord> open = SplitWordList(QStringLiteral("red;blue;"));
    ASSERT_EQ(open.size(), 2);
    EXPECT_FALSE(open[0].right || open[1].right);
    EXPECT_TRUE(SplitWordList(QString()).isEmpty());
}

TEST(GapText, RowsBecomeGapsKeepingTheirNumbers)
{
    const QStringList keywords = GapTypeKeywords();
    // A keyword's index in this list is the gap kind: Text 0, TEXT 1, Eval 2, Plain 3, List 4.
    ASSERT_EQ(keywords, (QStringList{u"Text"_s, u"TEXT"_s, u"Eval"_s, u"Plain"_s, u"List"_s}));
    const QList<CGapGridRow> rows{
        {QStringLiteral("{1} = 2"), QStringLiteral("3"), QStringLiteral("Eval")},
        {QString(), QString(), QStringLiteral("Text")}, // empty between filled rows
        {QStringLiteral("Paris"), QStringLiteral("abc"), QStringLiteral("TEXT")},
        {QString(), QStringLiteral("201"), QStringLiteral("Nonsense")}, // a width alone keeps the row
        {},
        {},
    };
    // Empty rows between filled ones are kept as gaps so later gaps keep their numbers, and
    // trailing empty rows are dropped. The keyword "Nonsense" is not in the list, so it gives kind
    // 0.
    const QList<CGapRecord> gaps = GapsFromRows(rows, keywords);
    ASSERT_EQ(gaps.size(), 4);
    EXPECT_EQ(gaps[0].kind, 2);
    EXPECT_EQ(gaps[0].text, u"{1} = 2");
    EXPECT_EQ(gaps[0].width, 3);
    EXPECT_EQ(gaps[1].kind, 0);
    EXPECT_TRUE(gaps[1].text.isEmpty());
    // The emptied middle row still comes out with width 3. The width cell "abc" of the next row
    // reads as 0, as CellNumber does.
    EXPECT_EQ(gaps[1].width, 3);
    EXPECT_EQ(gaps[2].kind, 1);
    EXPECT_EQ(gaps[2].width, 0);
    EXPECT_EQ(gaps[3].kind, 0);
    EXPECT_EQ(gaps[3].width, 201);
    // When every row is empty, there are no gaps at all.
    EXPECT_TRUE(GapsFromRows({{}, {}}, keywords).isEmpty());
}

// Each column is cut after its last filled cell, and the empty cells before that cell are kept.
TEST(SelectionRules, EmptyCellsBetweenFilledOnesKeepPositions)
{
    const QList<CSelectionGridRow> rows{
        {QStringLiteral("Capital"), QStringLiteral("1"), QStringLiteral("Paris")},
        {QString(), QString(), QStringLiteral("Rome")},
        {QStringLiteral("River"), QStringLiteral("9"), QString()},
        {QString(), QString(), QStringLiteral("Seine")},
        {QString(), QString(), QStringLiteral("Tiber")},
        {},
    };
    // rightEntries runs parallel to labels, and an empty number cell counts as 0.
    const CSelectionLists lists = SelectionListsFromRows(rows);
    EXPECT_EQ(lists.labels, (QStringList{u"Capital"_s, QString(), u"River"_s}));
    EXPECT_EQ(lists.rightEntries, (QList<int32_t>{1, 0, 9}));
    // The empty entry of row 3 stays because entries follow it; the empty last row is cut.
    EXPECT_EQ(lists.entries, (QStringList{u"Paris"_s, u"Rome"_s, QString(), u"Seine"_s, u"Tiber"_s}));
    const CSelectionLists none = SelectionListsFromRows({{}, {}});
    EXPECT_TRUE(none.labels.isEmpty() && none.rightEntries.isEmpty() && none.entries.isEmpty());
}

TEST(MarkupEntries, NamedEntriesAreNumberedAndKeepTheirOwnTags)
{
    XmlDocument config = XmlDocument::create();
    bool parsed = false;
    config.loadXML(QStringLiteral("<duzedorivu><format>"
                                  "<tag name='Bold' tag='b'/>"
                                  "<tag/>"
                                  "<tag name='No tag'/>"
                                  "<tag name='Link' tag='a' args='x'/>"
                                  "<tag tag='orphan'/>"
                                  "</format></duzedorivu>"),
                   &parsed);
    ASSERT_TRUE(parsed);
    // Makes one entry for each matched node. A node without a name becomes a separator, even when
    // it has a tag.
    const QList<CMarkupEntry> entries = ReadMarkupEntries(config, QStringLiteral("//duzedorivu/format/tag"));
    ASSERT_EQ(entries.size(), 5);
    EXPECT_TRUE(entries[1].IsSeparator());
    EXPECT_TRUE(entries[4].IsSeparator()); // a tag without a name is no entry of the menu
    // Bold has no args attribute and reads as 1; Link's args='x' reads as 0.
    EXPECT_EQ(entries[0].args, 1u);
    EXPECT_EQ(entries[3].args, 0u);
    // NthNamedEntry counts named entries only and skips separators, so index 2 is Link.
    const CMarkupEntry* first = NthNamedEntry(entries, 0);
    const CMarkupEntry* second = NthNamedEntry(entries, 1);
    const CMarkupEntry* third = NthNamedEntry(entries, 2);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->tag, u"b");
    EXPECT_TRUE(second->tag.isEmpty());
    EXPECT_EQ(third->tag, u"a"); // its own tag, not its neighbour's
    EXPECT_EQ(NthNamedEntry(entries, 3), nullptr);
    EXPECT_EQ(NthNamedEntry(entries, -1), nullptr);
    // An empty node gives an empty list, not a failure.
    EXPECT_TRUE(ReadMarkupEntries(XmlNode(), QStringLiteral("//x")).isEmpty());
}

// Reads the leading integer after any whitespace and ignores trailing characters. A string with no
// digits reads as 0.
TEST(CellNumbers, ReadLikeTheCRunTime)
{
    EXPECT_EQ(CellNumber(QStringLiteral("12")), 12);
    EXPECT_EQ(CellNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(CellNumber(QStringLiteral(" 7x")), 7);
    EXPECT_EQ(CellNumber(QStringLiteral("-3")), -3);
    EXPECT_EQ(CellNumber(QString()), 0);
    // Values beyond the int range are clamped to INT_MAX or INT_MIN instead of wrapping.
    EXPECT_EQ(CellNumber(QStringLiteral("99999999999")), INT_MAX);
    EXPECT_EQ(CellNumber(QStringLiteral("-99999999999")), INT_MIN);
}

} // namespace
