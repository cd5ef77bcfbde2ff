#pragma once

// The grade-condition language of a question database's "outcomes": the
// shared condition lexer with keywords that read the score statistics of one
// learner's course ("SCORE% >= 92", "MAX_SCORE = 0 OR NA").

#include "model/questions/condition_lexer.h"

class CScoreStatistics;

class CGradeEvaluator : public CConditionLexer
{
public:
    // Token kinds of this language beside the common ones.
    enum Token : int {
        TokAbs = 14, TokIdentifier = 15, TokNa = 16, TokQuestions = 17, TokMaxAnsweredScore = 18,
        TokAnsweredPercent = 19, TokScore = 20, TokScorePercent = 21, TokMaxScore = 22, TokUnanswered = 23,
        TokIncomplete = 24, TokCorrect = 25, TokFailed = 26, TokGuessPercent = 27, TokOther = 28, TokEnd = 29,
    };

    CGradeEvaluator();

    // Whether the current condition holds for the statistics. A faulty
    // condition shows its message (when messages are on) and throws
    // CConditionError; a division by zero makes it not hold.
    bool Evaluate(const CScoreStatistics& statistics);

private:
    CConditionValue ParseOperand() override;
    CConditionValue StatisticValue(int token) const;

    const CScoreStatistics* m_statistics = nullptr;
};
