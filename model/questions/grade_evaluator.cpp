/*
 * Evaluates grade conditions over one learner's score statistics. The shared condition lexer
 * parses the text with this language's keyword table. Each operand is either ABS of a nested
 * expression or a keyword that reads one figure of the statistics. Evaluate stores the statistics
 * pointer before parsing, so StatisticValue, which is reached only through ParseOperand during
 * that parse, reads the statistics of the current call. The pointer is not owned and is only used
 * during Evaluate.
 */
#include "model/questions/grade_evaluator.h"

#include "model/questions/qa_messages.h"
#include "model/questions/score_statistics.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

using G = CGradeEvaluator;

// Sorted by name for the binary search.
constexpr CConditionLexer::Keyword kKeywords[] = {
    {"ABS", G::TokAbs, 0},
    {"AND", G::TokAnd, G::OpAnd},
    {"ASCORE%", G::TokAnsweredPercent, 0},
    {"CORRECT", G::TokCorrect, 0},
    {"FAILED", G::TokFailed, 0},
    {"GUESS%", G::TokGuessPercent, 0},
    {"INCOMPLETE", G::TokIncomplete, 0},
    {"MAX_ASCORE", G::TokMaxAnsweredScore, 0},
    {"MAX_SCORE", G::TokMaxScore, 0},
    {"NA", G::TokNa, 0},
    {"NOT", G::TokNot, G::OpNot},
    {"OR", G::TokOr, G::OpOr},
    {"OTHER", G::TokOther, 0},
    {"QUESTIONS", G::TokQuestions, 0},
    {"SCORE", G::TokScore, 0},
    {"SCORE%", G::TokScorePercent, 0},
    {"UNANSWERED", G::TokUnanswered, 0},
};

// A plain name that is no keyword becomes TokIdentifier, which ParseOperand rejects because it
// lies below TokNa.
const CConditionLexer::Language kLanguage{kKeywords, G::TokIdentifier, G::TokEnd, 0, 0};

// a * 100 / b, rounded half up; 0 when b is 0.
int32_t percent(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    // Example: a = 23, b = 25 gives 92.0 + 0.5 = 92.5, which the cast truncates to 92.
    const double p = a * 100.0 / b + 0.5;
    // The clamp keeps a huge quotient from a small b within int32_t before the cast.
    return int32_t(std::clamp(p, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

} // namespace

CGradeEvaluator::CGradeEvaluator() : CConditionLexer(kLanguage) {}

bool CGradeEvaluator::Evaluate(const CScoreStatistics& statistics)
{
    // Set before parsing, because operands read the statistics while ParseCondition runs.
    m_statistics = &statistics;
    return Holds(ParseCondition());
}

CConditionValue CGradeEvaluator::StatisticValue(int token) const
{
    const CScoreStatistics& s = *m_statistics;
    switch (token) {
    // NA and OTHER yield truth values; every other keyword yields a whole number.
    case TokNa: return CConditionValue::FromTruth(s.notRated);
    case TokQuestions: return CConditionValue::FromWhole(s.questions);
    case TokMaxAnsweredScore: return CConditionValue::FromWhole(s.maxAnsweredScore);
    // ASCORE% relates the score to the points of the answered questions only: 6 of 8 answered
    // points gives 75 even when the course maximum is 20.
    case TokAnsweredPercent: return CConditionValue::FromWhole(percent(s.score, s.maxAnsweredScore));
    case TokScore: return CConditionValue::FromWhole(s.score);
    case TokScorePercent: return CConditionValue::FromWhole(percent(s.score, s.maxScore));
    case TokMaxScore: return CConditionValue::FromWhole(s.maxScore);
    case TokUnanswered: return CConditionValue::FromWhole(s.unanswered);
    case TokIncomplete: return CConditionValue::FromWhole(s.partial);
    case TokCorrect: return CConditionValue::FromWhole(s.full);
    case TokFailed: return CConditionValue::FromWhole(s.zero);
    // GUESS% counts repeated answers per question: 3 of 12 gives 25.5, truncated to 25.
    case TokGuessPercent: return CConditionValue::FromWhole(percent(s.repeated, s.questions));
    // Only TokOther arrives here, since ParseOperand admits just TokNa through TokOther and each
    // other token in that range has its own case.
    default: return CConditionValue::FromTruth(true); // OTHER
    }
}

CConditionValue CGradeEvaluator::ParseOperand()
{
    CConditionValue value;
    // ABS needs an opening parenthesis, a full OR expression and a closing parenthesis.
    if (m_token == TokAbs) {
        NextToken();
        Expect(TokOpen, QaMsg::ParenOpenExpected);
        NextToken();
        value = ParseOr();
        Expect(TokClose, QaMsg::ParenCloseExpected);
        // Whole numbers stay whole (the smallest saturates), decimals stay
        // decimal; other kinds are left as they are.
        if (value.kind() == CConditionValue::Whole)
            value = CConditionValue::FromWhole(value.whole() == std::numeric_limits<int32_t>::min()
                                                   ? std::numeric_limits<int32_t>::max()
                                                   : std::abs(value.whole()));
        else if (value.kind() == CConditionValue::Floating)
            value = CConditionValue::FromDouble(std::abs(value.floating()));
    } else {
        // Identifiers, TokEnd and the common tokens below 14 are reported as a missing symbol.
        if (m_token < TokNa || m_token > TokOther)
            Error(QaMsg::SymbolExpected);
        value = StatisticValue(m_token);
    }
    // Consumes the statistic keyword, or the closing parenthesis of ABS.
    NextToken();
    return value;
}
