#pragma once

// The scoring-expression language: a lexer and a recursive-descent parser
// that evaluates while it reads, against the answer records of a result.

#include <QString>

#include <cstdint>
#include <stdexcept>

class CResultQA;
class CResultRec;

// One value of an expression.
class CConditionValue
{
public:
    enum Kind : int32_t { Unset = 0, Whole = 1, Text = 2, Floating = 3, Truth = 4 };

    CConditionValue() = default;
    static CConditionValue FromWhole(int32_t v);
    static CConditionValue FromDouble(double v);
    static CConditionValue FromText(const QString& v);
    static CConditionValue FromTruth(bool v);

    Kind kind() const { return m_kind; }
    int32_t whole() const { return m_whole; }
    double floating() const { return m_double; }
    const QString& text() const { return m_text; }

    // A whole number as double, a double as itself, 0 for anything else.
    double ToDouble() const;
    // True by kind: a number that is not 0, a text that is not empty, a
    // truth value that is set.
    bool IsTrue() const;
    // The value as an answer number: whole numbers as they are, doubles cut
    // towards zero, a truth value 1 or 0, anything else 0.
    int32_t ToWhole() const;

    // Combines this (left) value with the right one; the codes are the
    // operator codes of the evaluator. Returns false for a division by zero
    // (the value is then left as it was).
    bool ApplyOperator(int code, const CConditionValue& right);

private:
    Kind m_kind = Unset;
    int32_t m_whole = 0;
    double m_double = 0;
    QString m_text;
};

// Why an expression could not be evaluated: a message id of the question
// model (0 for an answer number below 1, which ends the walk silently) and
// the text shown to the person.
class CConditionError : public std::runtime_error
{
public:
    CConditionError(int messageId, const QString& message);
    int messageId() const { return m_messageId; }
    const QString& message() const { return m_message; }

private:
    int m_messageId;
    QString m_message;
};

class CConditionEvaluator
{
public:
    CConditionEvaluator();

    // Starts a new expression; the text is copied.
    void SetText(const QString& text);
    // Whether the expression holds for the result's records. A faulty
    // expression shows its message (when showMessages) and throws
    // CConditionError; a division by zero makes the expression not hold.
    bool Evaluate(const CResultQA& result);

    void SetShowMessages(bool show) { m_showMessages = show; }

    // The answer numbers the last evaluation looked at ("{FC}", "{FT}", "{FF}").
    int32_t CurrentAnswer() const { return m_currentAnswer; }
    int32_t FirstTrueAnswer() const { return m_firstTrue; }
    int32_t FirstFalseAnswer() const { return m_firstFalse; }

    // Token kinds.
    enum Token : int {
        TokWhole = 1, TokFloat = 2, TokString = 3, TokMul = 4, TokPlus = 5, TokMinus = 6, TokCompare = 7,
        TokOpen = 8, TokClose = 9, TokAnd = 10, TokOr = 11, TokNot = 12, TokComma = 13, TokPercent = 14,
        TokCloseBrace = 16, TokFunction = 18, TokNone = 23, TokUnanswered = 24, TokIncomplete = 25,
        TokOther = 26, TokTest1 = 27, TokTest2 = 28, TokTestRaw = 29, TokNearly = 30, TokEnd = 31,
    };

private:
    void NextChar();
    void PushBack();
    void NextToken();
    void ReadKeyword();
    void ReadNumber();
    void ReadString();
    void ReadStringRaw();
    CConditionValue ParseOr();
    CConditionValue ParseAnd();
    CConditionValue ParseComparison();
    CConditionValue ParseSum();
    CConditionValue ParseProduct();
    CConditionValue ParseUnary();
    CConditionValue ParsePrimary();
    CConditionValue ParseAnswerTest();
    const CResultRec& GetAnswer(int32_t number);
    void Combine(CConditionValue& left, int code, const CConditionValue& right);
    [[noreturn]] void Error(int messageId);
    void Expect(int token, int messageId);

    QString m_expression;
    qsizetype m_cursor = 0;
    qsizetype m_tokenStart = 0;
    char16_t m_char = u' ';
    bool m_lineEnd = false;
    int m_token = TokNone;
    int m_code = 0;
    QString m_buffer;
    CConditionValue m_tokenValue;
    int32_t m_currentAnswer = 0;
    int32_t m_firstTrue = 0;
    int32_t m_firstFalse = 0;
    bool m_divisionByZero = false;
    static constexpr int kMaxDepth = 200;
    int m_depth = 0;
    bool m_showMessages = true;
    const CResultQA* m_result = nullptr;
};
