#pragma once

// The scoring-expression language: the shared condition lexer with the
// answer tests as operands, evaluated while it reads against the answer
// records of a result.

#include "model/questions/condition_lexer.h"

#include <QString>

#include <cstdint>

class CResultQA;
class CResultRec;

class CConditionEvaluator : public CConditionLexer
{
public:
    CConditionEvaluator();

    // Starts a new expression; the text is copied.
    void SetText(const QString& text);
    // Whether the expression holds for the result's records. A faulty
    // expression shows its message (when showMessages) and throws
    // CConditionError; a division by zero makes the expression not hold.
    bool Evaluate(const CResultQA& result);

    // The answer numbers the last evaluation looked at ("{FC}", "{FT}", "{FF}").
    int32_t CurrentAnswer() const { return m_currentAnswer; }
    int32_t FirstTrueAnswer() const { return m_firstTrue; }
    int32_t FirstFalseAnswer() const { return m_firstFalse; }

    // Token kinds of this language beside the common ones.
    enum Token : int {
        TokPercent = 14, TokCloseBrace = 16, TokFunction = 18, TokNone = 23, TokUnanswered = 24, TokIncomplete = 25,
        TokOther = 26, TokTest1 = 27, TokTest2 = 28, TokTestRaw = 29, TokNearly = 30, TokEnd = 31,
    };

private:
    CConditionValue ParseOperand() override;
    // "{n}": the value of answer n as a number.
    void ReadBrace() override;
    void ReadStringRaw();
    CConditionValue ParseAnswerTest();
    const CResultRec& GetAnswer(int32_t number);

    int32_t m_currentAnswer = 0;
    int32_t m_firstTrue = 0;
    int32_t m_firstFalse = 0;
    const CResultQA* m_result = nullptr;
};
