// ctest-label: results
#include "model/questions/grade_evaluator.h"

#include "question_fixture.h"

#include "model/questions/qa_messages.h"
#include "model/questions/score_statistics.h"

namespace {

// SCORE% 60, ASCORE% 75, GUESS% 30.
CScoreStatistics statistics()
{
    // The fields are chosen so that each keyword in the table below has its own value to compare
    // against. SCORE% 60 fits 30 of a MAX_SCORE of 50, and ASCORE% 75 fits 30 of a MAX_ASCORE of
    // 40. notRated is false, so the bare keyword NA does not hold.
    CScoreStatistics s;
    s.notRated = false;
    s.questions = 10;
    s.maxScore = 50;
    s.full = 4;
    s.partial = 3;
    s.zero = 3;
    s.answered = 8;
    s.unanswered = 2;
    s.repeated = 3;
    s.score = 30;
    s.maxAnsweredScore = 40;
    return s;
}

// Both sentinels are negative, so they can never clash with a message id such as 4004.
constexpr int kHolds = -1;
constexpr int kFails = -2;

struct GradeCase
{
    const char* condition;
    int outcome;           // kHolds, kFails or the message id
    // This is the tail of the condition that the error message quotes, starting at the token where
    // parsing stopped. It is empty when the error comes at the end of the text.
    const char* errorRest; // after "Error at: "
};

// Lets gtest print a failing parameter as its condition text instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const GradeCase& c)
{
    return os << c.condition;
}

class GradeConditions : public ::testing::TestWithParam<GradeCase>
{
};

} // namespace

TEST_P(GradeConditions, HoldOrReport)
{
    const GradeCase& c = GetParam();
    MessageRecorder messages;
    // The reporter is a process-wide hook, so the test clears it again at the end of this body.
    // Without that, later tests would report into this local recorder after it is gone.
    SetUserMessageReporter(&messages);
    CGradeEvaluator evaluator;
    evaluator.SetText(QString::fromUtf8(c.condition));
    const CScoreStatistics s = statistics();
    // A condition that parses must not report anything, whether it holds or not.
    if (c.outcome == kHolds || c.outcome == kFails) {
        EXPECT_EQ(evaluator.Evaluate(s), c.outcome == kHolds);
        EXPECT_TRUE(messages.texts.isEmpty());
    } else {
        // An invalid condition must do two things: throw CConditionError carrying the message id,
        // and report exactly one text built from that id, the whole condition and the faulty tail.
        try {
            evaluator.Evaluate(s);
            ADD_FAILURE() << "no error";
        } catch (const CConditionError& e) {
            EXPECT_EQ(e.messageId(), c.outcome);
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_EQ(messages.texts[0], QStringLiteral("Invalid expression: %1\n\nExpression is: %2\nError at: %3")
                                             .arg(QaMessageText(c.outcome), QString::fromUtf8(c.condition),
                                                  QString::fromUtf8(c.errorRest)));
        }
    }
    SetUserMessageReporter(nullptr);
}

// Worked cases with the fixed statistics. "ABS(-7) / 2 = 3" holds because division truncates 7/2
// to 3. "MAX_SCORE = \"50\"" and its "<>" form both fail, so a number never equals a string, nor
// differs from one. "SCORE" alone holds as a nonzero number. A division by zero makes the whole
// condition fail, even inside an OR with a true OTHER. "SCORE% > 50 50" reports 4004 with tail "
// 50".
INSTANTIATE_TEST_SUITE_P(
    Table, GradeConditions,
    ::testing::Values(
        // Every statistic, keywords in any case.
        GradeCase{"SCORE% = 60 AND ASCORE% = 75 AND GUESS% = 30", kHolds, ""},
        GradeCase{"score% >= 60", kHolds, ""}, GradeCase{"SCORE% >= 61", kFails, ""},
        GradeCase{"QUESTIONS = 10 AND MAX_SCORE = 50 AND MAX_ASCORE = 40 AND SCORE = 30", kHolds, ""},
        GradeCase{"CORRECT = 4 AND INCOMPLETE = 3 AND FAILED = 3 AND UNANSWERED = 2", kHolds, ""},
        // Truth values and logic.
        GradeCase{"NOT NA", kHolds, ""}, GradeCase{"~NA", kHolds, ""}, GradeCase{"NOT NOT NA", kFails, ""},
        GradeCase{"NA", kFails, ""}, GradeCase{"OTHER", kHolds, ""}, GradeCase{"NA OR OTHER", kHolds, ""},
        GradeCase{"NA | SCORE > 1 & SCORE < 100", kHolds, ""},
        // Numbers and kinds.
        GradeCase{"SCORE% = 91.5", kFails, ""}, GradeCase{"SCORE% = 60.0", kHolds, ""},
        GradeCase{"1.5e2 = 150", kHolds, ""}, GradeCase{"MAX_SCORE = \"50\"", kFails, ""},
        GradeCase{"MAX_SCORE <> \"50\"", kFails, ""}, GradeCase{"\"a\" + \"b\" = \"ab\"", kHolds, ""},
        GradeCase{"ABS(-7) / 2 = 3", kHolds, ""}, GradeCase{"ABS(-2.5) = 2.5", kHolds, ""},
        GradeCase{"ABS(SCORE - MAX_SCORE) = 20", kHolds, ""}, GradeCase{"-SCORE + 40 = 10", kHolds, ""},
        GradeCase{"SCORE", kHolds, ""}, GradeCase{"\"\"", kFails, ""},
        // Division by zero does not hold; INT_MIN / -1 saturates.
        GradeCase{"SCORE / 0 = 0", kFails, ""}, GradeCase{"OTHER OR SCORE / 0", kFails, ""},
        GradeCase{"(-2147483647 - 1) / -1 = 2147483647", kHolds, ""},
        GradeCase{"ABS(-2147483647 - 1) = 2147483647", kHolds, ""},
        // Errors with the rest of the text from the faulty token.
        GradeCase{"", 4012, ""}, GradeCase{"SCORE% > 50 50", 4004, " 50"}, GradeCase{"(SCORE + 1", 4011, ""},
        GradeCase{"ABS SCORE", 4010, " SCORE"}, GradeCase{"ABS(SCORE", 4011, ""}, GradeCase{"SCORE >", 4012, ""},
        GradeCase{"1e", 4007, "1e"}, GradeCase{"SCORE > 1e+", 4007, " 1e+"}, GradeCase{"\"open", 4009, "\"open"},
        GradeCase{"FOO > 1", 4012, "FOO > 1"}, GradeCase{"SCORE $", 4012, " $"}, GradeCase{"SCORE > {1}", 4012, " {1}"},
        GradeCase{"SCOREĀ > 1", 4012, "SCOREĀ > 1"}, GradeCase{"% > 1", 4012, "% > 1"},
        GradeCase{"CHECK(1)", 4012, "CHECK(1)"}, GradeCase{"SCORE = 1 )", 4004, " )"}));

// A default-constructed statistics object must give 0 for every percentage, with no division by a
// zero maximum. The trailing "AND NA" holds only if a default object counts as not rated.
TEST(GradeEvaluator, PercentagesOfEmptyStatisticsAreZero)
{
    CGradeEvaluator evaluator;
    const CScoreStatistics empty;
    evaluator.SetText(QStringLiteral("SCORE% = 0 AND ASCORE% = 0 AND GUESS% = 0 AND NA"));
    EXPECT_TRUE(evaluator.Evaluate(empty));
}

TEST(GradeEvaluator, DeepAndLongConditionsEndWithoutExhaustingTheStack)
{
    CGradeEvaluator evaluator;
    // Messages are switched off here, so the throwing cases need no reporter.
    evaluator.SetShowMessages(false);
    const CScoreStatistics s = statistics();
    // 199 nested parentheses still evaluate, while 201 are rejected. This places the nesting limit
    // between the two.
    evaluator.SetText(QString(199, u'(') + QStringLiteral("OTHER") + QString(199, u')'));
    EXPECT_TRUE(evaluator.Evaluate(s));
    // Both unbalanced inputs are rejected with 4004 as well, instead of recursing 10000 levels: a
    // run of plain parentheses and a run of "ABS(" calls.
    for (const QString& deep : {QString(201, u'(') + QStringLiteral("OTHER") + QString(201, u')'), QString(10000, u'('),
                                QStringLiteral("ABS(").repeated(10000)}) {
        evaluator.SetText(deep);
        try {
            evaluator.Evaluate(s);
            ADD_FAILURE() << "no error";
        } catch (const CConditionError& e) {
            EXPECT_EQ(e.messageId(), 4004);
        }
    }
    // A flat chain of 12500 additions is not nesting, so it must evaluate. It gives 12500 × 30 =
    // 375000 > 0.
    evaluator.SetText(QStringLiteral("SCORE + ").repeated(12500) + QStringLiteral("0 > 0"));
    EXPECT_TRUE(evaluator.Evaluate(s));
}
