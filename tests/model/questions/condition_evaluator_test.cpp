// ctest-label: questions
#include "model/questions/condition_evaluator.h"

#include "question_fixture.h"

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "model/questions/result_qa.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The answers every case is evaluated against (answer n is record n - 1).
CResultQA answers()
{
    // Eleven records, ids "1" to "11": answer 6 is empty, answer 4 is text, answer 10 is "9,5" and
    // answer 11 is "10.6".
    CResultQA result(QStringLiteral("Q"), 1);
    const char* values[] = {"1", "0", "1", "abc", "10.5", "", "2", "Hello World", "a\"b", "9,5", "10.6"};
    int n = 0;
    for (const char* v : values) {
        result.AddRec(CResultRec(QString::number(++n), QString::fromUtf8(v)));
        // Only answer 2 holds "0"; it is marked unanswered, so CHECK(2) fails while NUM(2) still
        // sees a number.
        if (QByteArrayView(v) == "0")
            result.records.back()->answered = false; // an unticked box
    }
    return result;
}

// Negative, so neither can be mistaken for a message id or for the silent 0.
constexpr int kHolds = -1;
constexpr int kFails = -2;

struct ExprCase
{
    const char* expression;
    int outcome; // kHolds, kFails, or the message id of the error (0: stops silently)
};

// Lets gtest print the expression itself for each parameter on failure.
std::ostream& operator<<(std::ostream& os, const ExprCase& c)
{
    return os << c.expression;
}

class Expressions : public ::testing::TestWithParam<ExprCase>
{
};

TEST_P(Expressions, EvaluateAgainstTheAnswers)
{
    const ExprCase& c = GetParam();
    const CResultQA result = answers();
    CConditionEvaluator evaluator;
    // Keeps errors from reaching the user message reporter; the errors are still thrown.
    evaluator.SetShowMessages(false);
    evaluator.SetText(QString::fromUtf8(c.expression));
    // Holding and failing cases must evaluate without throwing; every other case must throw with
    // exactly the listed message id.
    if (c.outcome == kHolds || c.outcome == kFails) {
        try {
            EXPECT_EQ(evaluator.Evaluate(result), c.outcome == kHolds);
        } catch (const CConditionError& e) {
            ADD_FAILURE() << "unexpected error " << e.messageId() << ": " << e.message().toStdString();
        }
        return;
    }
    try {
        evaluator.Evaluate(result);
        ADD_FAILURE() << "no error";
    } catch (const CConditionError& e) {
        EXPECT_EQ(e.messageId(), c.outcome) << e.message().toStdString();
    }
}

// Integer division truncates toward zero (-7 / 2 = -3), and literals past the int range and
// overflowing sums compare equal to 2147483647. NEARLY(5, 10, 5 %) takes answer 5 (10.5) as within
// 0.5 of 10, while answer 11 (10.6) is not. "{10} = 9.5" holds because answer 10 is "9,5".
// CHECK(12) fails with 4015 because there are only eleven answers.
INSTANTIATE_TEST_SUITE_P(
    Table, Expressions,
    ::testing::Values(
        // Answer tests, keywords in any case, blanks and line breaks.
        ExprCase{"CHECK(1)", kHolds}, ExprCase{"check(1)", kHolds}, ExprCase{"CHECK ( 1 )", kHolds},
        ExprCase{"CHECK(\n1)", kHolds}, ExprCase{"CHECK(2)", kFails}, ExprCase{"EMPTY(6)", kHolds},
        ExprCase{"EMPTY(1)", kFails}, ExprCase{"NUM(5)", kHolds}, ExprCase{"NUM(4)", kFails},
        ExprCase{"NUM(10)", kHolds},
        // Precedence and negation.
        ExprCase{"CHECK(1) & ~CHECK(2) | CHECK(3)", kHolds}, ExprCase{"CHECK(2) & CHECK(1) | CHECK(2)", kFails},
        ExprCase{"CHECK(1) AND NOT CHECK(2) OR CHECK(2)", kHolds}, ExprCase{"NOT CHECK(2)", kHolds},
        ExprCase{"~~CHECK(2)", kFails}, ExprCase{"~~CHECK(1)", kHolds}, ExprCase{"-CHECK(1)", kHolds},
        // Arithmetic and comparisons.
        ExprCase{"1 + 2 = 3", kHolds}, ExprCase{"1 + 2.0 = 3", kHolds}, ExprCase{"7 / 2 = 3", kHolds},
        ExprCase{"7.0 / 2 = 3.5", kHolds}, ExprCase{"-7 / 2 = -3", kHolds}, ExprCase{"2 * 3 - 1 >= 5", kHolds},
        ExprCase{"1 <> 1", kFails}, ExprCase{"1.5e1 = 15", kHolds}, ExprCase{"\"a\" + \"b\" = \"ab\"", kHolds},
        ExprCase{"\"a\" < \"b\"", kFails}, ExprCase{"1 = \"1\"", kFails}, ExprCase{"1 <> \"1\"", kFails},
        ExprCase{"(1 = 1) = (2 = 2)", kHolds}, ExprCase{"CHECK(1) \\ 0", kHolds},
        ExprCase{"2147483648 = 2147483647", kHolds}, ExprCase{"2147483647 + 1 = 2147483647", kHolds},
        ExprCase{"ABS(-3) = 3", kHolds}, ExprCase{"SQRT(16) = 4", kHolds}, ExprCase{"LOG10(1000) = 3", kHolds},
        // A value holds by its kind, not by its first byte.
        ExprCase{"1", kHolds}, ExprCase{"256", kHolds}, ExprCase{"0", kFails}, ExprCase{"0.5", kHolds},
        ExprCase{"\"\"", kFails}, ExprCase{"\"x\"", kHolds},
        // A division by zero makes the condition not hold.
        ExprCase{"1 / 0", kFails}, ExprCase{"OTHER | 1 / 0", kFails}, ExprCase{"1.0 / 0 = 1", kFails},
        // Comparisons with answers.
        ExprCase{"NEARLY(10, 10, 5 %)", kHolds}, ExprCase{"NEARLY(5, 10, 5 %)", kHolds},
        ExprCase{"NEARLY(11, 10, 5 %)", kFails}, ExprCase{"NEARLY(5, 10, 0.5)", kHolds},
        ExprCase{"NEARLY(11, 10, 0.5)", kFails}, ExprCase{"GE(6, 0)", kHolds}, ExprCase{"GE(6, 10)", kFails},
        ExprCase{"LT(4, 1)", kHolds}, ExprCase{"GT(5, 10)", kHolds}, ExprCase{"LE(5, 10)", kFails},
        ExprCase{"NE(7, 2)", kFails}, ExprCase{"SEL(7, 2)", kHolds}, ExprCase{"SEL(7, 3)", kFails},
        ExprCase{"EQ(8, Hello World )", kHolds}, ExprCase{"EQ(8, hello world)", kFails},
        ExprCase{"EQNC(8, hello world)", kHolds}, ExprCase{"EQ(7, (2))", kFails},
        ExprCase{"CMP(9, \"a\"\"b\")", kHolds}, ExprCase{"CMPI(8, \"hello world\")", kHolds},
        ExprCase{"CMP(8, \"hello world\")", kFails}, ExprCase{"CMP(7, 2)", kFails},
        ExprCase{"{5} > 10", kHolds}, ExprCase{"{10} = 9.5", kHolds}, ExprCase{"{1 + 1} = 0", kHolds},
        // Pseudo-conditions.
        ExprCase{"UNANSWERED", kFails}, ExprCase{"INCOMPLETE", kHolds}, ExprCase{"OTHER", kHolds},
        // Errors.
        ExprCase{"CHECK(1) CHECK(2)", 4004}, ExprCase{"CHECK(0)", 0}, ExprCase{"CHECK(-1)", 0},
        ExprCase{"{0} = 0", 0}, ExprCase{"CHECK(12)", 4015}, ExprCase{"CHECK(2) & CHECK(99)", 4015},
        ExprCase{"{99} > 1", 4015}, ExprCase{"{5 + 1", 4011}, ExprCase{"{5 > 10} = 0", 0}, ExprCase{"CHECK(1", 4011},
        ExprCase{"(CHECK(1)", 4011}, ExprCase{"CMP(1 \"x\")", 4013}, ExprCase{"NEARLY(1, 2)", 4013},
        ExprCase{"SEL(1 2)", 4013}, ExprCase{"ABS 3", 4010}, ExprCase{"CHECK 1", 4010},
        ExprCase{"FOO(1)", 4012}, ExprCase{"CHECK(1) $", 4012}, ExprCase{"CHECK[1]", 4012},
        ExprCase{"", 4012}, ExprCase{"&", 4012}, ExprCase{"\"abc", 4009}, ExprCase{"\"ab\nc\"", 4009},
        ExprCase{"1e+", 4007}, ExprCase{"1.5e", 4007}, ExprCase{"ÄÖ", 4012}));

TEST(ConditionEvaluator, RecordsTheAnswersItsTestsLookedAt)
{
    const CResultQA result = answers();
    CConditionEvaluator evaluator;
    // After an "&" of two held tests, the current answer is the last one tested (3), and the first
    // true answer is the first one that held (1).
    evaluator.SetText(QStringLiteral("CHECK(1) & CHECK(3)"));
    ASSERT_TRUE(evaluator.Evaluate(result));
    EXPECT_EQ(evaluator.CurrentAnswer(), 3);
    EXPECT_EQ(evaluator.FirstTrueAnswer(), 1);

    // NUM(2) holds (answer 2 is "0") and NUM(4) does not ("abc"), so 2 is the first true answer
    // and 4 the first false one.
    evaluator.SetText(QStringLiteral("~NUM(2) | ~NUM(4)"));
    ASSERT_TRUE(evaluator.Evaluate(result));
    EXPECT_EQ(evaluator.FirstFalseAnswer(), 4);
    EXPECT_EQ(evaluator.FirstTrueAnswer(), 2);

    // Without a failing test the first false answer is the current one.
    evaluator.SetText(QStringLiteral("CHECK(1)"));
    ASSERT_TRUE(evaluator.Evaluate(result));
    EXPECT_EQ(evaluator.FirstFalseAnswer(), 1);
}

TEST(ConditionEvaluator, ShowsTheMessageWithExpressionAndPlace)
{
    // Messages stay on here (no SetShowMessages(false)); of the two errors, only the syntax error
    // reaches the recorder, because the answer number 0 stops silently.
    MessageRecorder recorder;
    SetUserMessageReporter(&recorder);
    const CResultQA result = answers();
    CConditionEvaluator evaluator;
    evaluator.SetText(QStringLiteral("CHECK(1) CHECK(2)"));
    EXPECT_THROW(evaluator.Evaluate(result), CConditionError);
    // An answer number below 1 stops silently.
    evaluator.SetText(QStringLiteral("CHECK(0)"));
    EXPECT_THROW(evaluator.Evaluate(result), CConditionError);
    SetUserMessageReporter(nullptr);
    ASSERT_EQ(recorder.texts.size(), 1);
    // The message gives the error, the whole expression, and the rest of the text from where the
    // error was found.
    EXPECT_EQ(recorder.texts[0], QStringLiteral("Invalid expression: Syntax error\n\nExpression is: CHECK(1) CHECK(2)"
                                                "\nError at:  CHECK(2)"));
}

TEST(ConditionEvaluator, DeepNestingIsRefusedNotFollowed)
{
    const CResultQA result = answers();
    CConditionEvaluator evaluator;
    evaluator.SetShowMessages(false);
    // A hundred levels of parentheses still evaluate normally.
    evaluator.SetText(QString(100, u'(') + QStringLiteral("1") + QString(100, u')'));
    EXPECT_TRUE(evaluator.Evaluate(result));
    // A hundred thousand openings of four kinds (parentheses, function calls, answer values inside
    // CHECK, braces) must each end in error 4004.
    for (const QString& deep : {QString(100000, u'('), QStringLiteral("ABS(").repeated(100000),
                                QStringLiteral("CHECK({").repeated(100000), QString(100000, u'{')}) {
        evaluator.SetText(deep);
        try {
            evaluator.Evaluate(result);
            ADD_FAILURE() << "no error";
        } catch (const CConditionError& e) {
            EXPECT_EQ(e.messageId(), 4004);
        }
    }
}

TEST(ConditionEvaluator, UnansweredHoldsWithoutRecords)
{
    // With no records at all, UNANSWERED holds and INCOMPLETE does not.
    CResultQA empty(QStringLiteral("Q"), 1);
    CConditionEvaluator evaluator;
    evaluator.SetText(QStringLiteral("UNANSWERED & ~INCOMPLETE"));
    EXPECT_TRUE(evaluator.Evaluate(empty));
}

} // namespace
