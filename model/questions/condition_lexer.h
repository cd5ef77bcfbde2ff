#pragma once

// What the two condition languages of a question database share: the values
// they compute with, the error they end with, and one lexer with the
// operator levels above it. The answer conditions of the questions and the
// grade conditions of the database differ only in their keyword tables and
// in what their operands read (answers or score statistics).

#include <QString>

#include <cstdint>
#include <span>
#include <stdexcept>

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
    // operator codes of the lexer. Returns false for a division by zero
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

class CConditionLexer
{
public:
    // Token kinds both languages give the same number.
    enum CommonToken : int {
        TokWhole = 1, TokFloat = 2, TokString = 3, TokMul = 4, TokPlus = 5, TokMinus = 6, TokCompare = 7,
        TokOpen = 8, TokClose = 9, TokAnd = 10, TokOr = 11, TokNot = 12, TokComma = 13,
    };
    // Operator codes, as CConditionValue::ApplyOperator takes them.
    enum Code : int {
        OpMul = 3, OpDiv = 4, OpAnd = 5, OpNot = 6, OpBackslash = 8, OpPlus = 9, OpMinus = 10, OpOr = 11,
        OpLess = 12, OpLessEqual = 13, OpGreaterEqual = 14, OpGreater = 15, OpNotEqual = 16, OpEqual = 17,
    };

    struct Keyword
    {
        const char* name; // upper case
        int token;
        int code;
    };

    struct Language
    {
        std::span<const Keyword> keywords; // sorted by name
        int identifierToken;               // an identifier that is no keyword
        int endToken;
        int percentToken;                  // 0: "%" is an identifier character
        int closeBraceToken;               // 0: "{" and "}" are no tokens
    };

    explicit CConditionLexer(const Language& language);
    virtual ~CConditionLexer();
    CConditionLexer(const CConditionLexer&) = delete;
    CConditionLexer& operator=(const CConditionLexer&) = delete;

    // Starts a new expression; the text is copied.
    void SetText(const QString& text);
    void SetShowMessages(bool show) { m_showMessages = show; }

protected:
    void NextChar();
    void PushBack();
    void NextToken();
    void Expect(int token, int messageId);
    // Shows "Invalid expression: ..." with the expression and the place
    // (when messages are on) and throws CConditionError.
    [[noreturn]] void Error(int messageId);
    // The text between double quotes (two in a row stand for one).
    void ReadString();

    // The operator levels, lowest first; each loops while its operator follows.
    CConditionValue ParseOr();
    CConditionValue ParseAnd();
    CConditionValue ParseComparison();
    CConditionValue ParseSum();
    CConditionValue ParseProduct();
    // An optional "+", "-", "~" or NOT, then "(" ... ")" or a primary.
    CConditionValue ParseUnary();
    // An optional "~" or NOT, then a number, a string or an operand of the language.
    CConditionValue ParsePrimary();
    // What the language reads beside literals; it consumes its tokens.
    virtual CConditionValue ParseOperand() = 0;
    // "{" in a language that has braces; the token that stands for it is read.
    virtual void ReadBrace();
    // Reads the first token and a whole condition up to the end of the text.
    CConditionValue ParseCondition();
    // Whether the condition's value holds; never after a division by zero.
    bool Holds(const CConditionValue& value) const;

    void Combine(CConditionValue& left, int code, const CConditionValue& right);

    // Nesting that reaches this depth is refused as a syntax error before
    // it can exhaust the stack.
    static constexpr int kMaxDepth = 200;

    const Language& m_language;
    QString m_expression;
    qsizetype m_cursor = 0;
    qsizetype m_tokenStart = 0;
    char16_t m_char = u' ';
    bool m_lineEnd = false;
    int m_token = 0;
    int m_code = 0;
    QString m_buffer;
    CConditionValue m_tokenValue;
    bool m_divisionByZero = false;
    int m_depth = 0;
    bool m_showMessages = true;

private:
    int CharClass(char16_t c) const;
    void ReadKeyword();
    void ReadNumber();
};
