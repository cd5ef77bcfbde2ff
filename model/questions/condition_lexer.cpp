/*
 * Tokenises condition expressions and evaluates them in one recursive-descent pass; each parse
 * function returns a CConditionValue computed from the tokens it reads, with no tree kept. A
 * Language supplies the sorted keyword table and the token kinds for names, the end, "%" and "}",
 * and a derived class such as CConditionEvaluator adds its own operands and braces by overriding
 * ParseOperand and ReadBrace. Values are whole numbers, floats, texts or truths, combined by
 * ApplyOperator with saturating integer arithmetic. Errors throw CConditionError through Error,
 * while a division by zero only sets a flag that makes Holds return false.
 */
#include "model/questions/condition_lexer.h"

#include "model/questions/qa_messages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// NextToken chooses its reader by the class of the first character after the blanks.
enum CharClass : int {
    ClassIdent = 0, ClassDigit = 1, ClassOperator = 2, ClassInvalid = 3, ClassQuote = 4, ClassEqual = 5,
    ClassLess = 6, ClassGreater = 7, ClassOpenBrace = 9, ClassCloseBrace = 10, ClassEnd = 11,
};

using Lex = CConditionLexer;

// Token kind and operation code of a single-character operator; false for
// the characters that stand for nothing ("[", "]", "^", ";").
bool operatorToken(char16_t c, int& token, int& code)
{
    code = 0;
    switch (c) {
    case u'*': token = Lex::TokMul; code = Lex::OpMul; return true;
    case u'/': token = Lex::TokMul; code = Lex::OpDiv; return true;
    case u'\\': token = Lex::TokMul; code = Lex::OpBackslash; return true;
    case u'+': token = Lex::TokPlus; code = Lex::OpPlus; return true;
    case u'-': token = Lex::TokMinus; code = Lex::OpMinus; return true;
    case u'(': token = Lex::TokOpen; return true;
    case u')': token = Lex::TokClose; return true;
    case u',': token = Lex::TokComma; return true;
    case u'&': token = Lex::TokAnd; code = Lex::OpAnd; return true;
    case u'|': token = Lex::TokOr; code = Lex::OpOr; return true;
    case u'~': token = Lex::TokNot; code = Lex::OpNot; return true;
    default: return false;
    }
}

// 2147483647 + 1, computed in 64 bits as 2147483648, comes back as 2147483647.
int32_t saturate(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool isNumeric(const CConditionValue& v)
{
    return v.kind() == CConditionValue::Whole || v.kind() == CConditionValue::Floating;
}

} // namespace

// ---- CConditionValue

CConditionValue CConditionValue::FromWhole(int32_t v)
{
    CConditionValue r;
    r.m_kind = Whole;
    r.m_whole = v;
    return r;
}

CConditionValue CConditionValue::FromDouble(double v)
{
    CConditionValue r;
    r.m_kind = Floating;
    r.m_double = v;
    return r;
}

CConditionValue CConditionValue::FromText(const QString& v)
{
    CConditionValue r;
    r.m_kind = Text;
    r.m_text = v;
    return r;
}

CConditionValue CConditionValue::FromTruth(bool v)
{
    CConditionValue r;
    r.m_kind = Truth;
    // Truths keep 1 or 0 in m_whole, so ToWhole gives 0 or 1 for them.
    r.m_whole = v ? 1 : 0;
    return r;
}

// Texts and truths both give 0; a true truth does not become 1 here.
double CConditionValue::ToDouble() const
{
    switch (m_kind) {
    case Whole: return double(m_whole);
    case Floating: return m_double;
    default: return 0;
    }
}

bool CConditionValue::IsTrue() const
{
    switch (m_kind) {
    case Whole: return m_whole != 0;
    case Floating: return m_double != 0; // NaN counts as not 0
    case Text: return !m_text.isEmpty();
    case Truth: return m_whole != 0;
    default: return false;
    }
}

// Floats are truncated toward zero and clamped: 3.9 gives 3, -3.9 gives -3, 1e20 gives 2147483647.
int32_t CConditionValue::ToWhole() const
{
    switch (m_kind) {
    case Whole:
    case Truth:
        return m_whole;
    case Floating:
        if (std::isnan(m_double))
            return 0;
        return int32_t(std::clamp(std::trunc(m_double), double(std::numeric_limits<int32_t>::min()),
                                  double(std::numeric_limits<int32_t>::max())));
    default:
        return 0;
    }
}

// Combines this value with right in place and returns false only for a division by zero, leaving
// the value unchanged then. Two whole numbers use 64-bit arithmetic and saturate, so 7 / 2 gives
// 3; a float on either side gives a float. Text + text concatenates, and other mixes, such as text
// - text or text + 1, leave the left value as it is.
bool CConditionValue::ApplyOperator(int code, const CConditionValue& right)
{
    const bool bothWhole = m_kind == Whole && right.m_kind == Whole;
    const bool bothNumeric = isNumeric(*this) && isNumeric(right);
    switch (code) {
    case Lex::OpPlus:
    case Lex::OpMinus:
    case Lex::OpMul:
    case Lex::OpDiv:
        if (bothWhole) {
            const int64_t a = m_whole, b = right.m_whole;
            if (code == Lex::OpDiv && b == 0)
                return false;
            const int64_t r = code == Lex::OpPlus ? a + b : code == Lex::OpMinus ? a - b : code == Lex::OpMul ? a * b : a / b;
            m_whole = saturate(r);
        } else if (bothNumeric) {
            const double a = ToDouble(), b = right.ToDouble();
            if (code == Lex::OpDiv && b == 0)
                return false;
            *this = FromDouble(code == Lex::OpPlus ? a + b : code == Lex::OpMinus ? a - b : code == Lex::OpMul ? a * b : a / b);
        } else if (code == Lex::OpPlus && m_kind == Text && right.m_kind == Text) {
            m_text += right.m_text;
        }
        return true;
    case Lex::OpLess:
    case Lex::OpLessEqual:
    case Lex::OpGreaterEqual:
    case Lex::OpGreater: {
        bool r = false;
        // Ordering needs two numbers; any other pair, a truth included, gives false.
        if (bothNumeric) {
            const double a = ToDouble(), b = right.ToDouble();
            if (bothWhole) {
                const int32_t x = m_whole, y = right.m_whole;
                r = code == Lex::OpLess ? x < y : code == Lex::OpLessEqual ? x <= y : code == Lex::OpGreaterEqual ? x >= y : x > y;
            } else {
                r = code == Lex::OpLess ? a < b : code == Lex::OpLessEqual ? a <= b : code == Lex::OpGreaterEqual ? a >= b : a > b;
            }
        }
        *this = FromTruth(r);
        return true;
    }
    case Lex::OpEqual:
    case Lex::OpNotEqual: {
        bool known = true;
        bool equal = false;
        if (bothWhole)
            equal = m_whole == right.m_whole;
        else if (bothNumeric)
            equal = ToDouble() == right.ToDouble();
        else if (m_kind == Text && right.m_kind == Text)
            equal = m_text == right.m_text;
        else if (m_kind == Truth && right.m_kind == Truth)
            equal = m_whole == right.m_whole;
        else
            known = false;
        // Values of kinds that cannot be compared, such as a number and a text, give false for
        // both = and <>.
        if (!known) {
            *this = FromTruth(false);
            return true;
        }
        if (code == Lex::OpEqual) {
            *this = FromTruth(equal);
        } else if (bothNumeric && !bothWhole) {
            // NaN is unequal to everything.
            *this = FromTruth(ToDouble() != right.ToDouble());
        } else {
            *this = FromTruth(!equal);
        }
        return true;
    }
    // Both sides are already evaluated; only their IsTrue results are combined.
    case Lex::OpAnd:
        *this = FromTruth(IsTrue() && right.IsTrue());
        return true;
    case Lex::OpOr:
        *this = FromTruth(IsTrue() || right.IsTrue());
        return true;
    default:
        // The backslash and unknown codes leave the left value alone.
        return true;
    }
}

// ---- CConditionError

CConditionError::CConditionError(int messageId, const QString& message)
    : std::runtime_error(message.toStdString()), m_messageId(messageId), m_message(message)
{
}

// ---- CConditionLexer

CConditionLexer::CConditionLexer(const Language& language) : m_language(language), m_token(language.endToken)
{
}

CConditionLexer::~CConditionLexer() = default;

// Resets the scan, the depth and the division flag for a new expression; m_showMessages keeps its
// setting.
void CConditionLexer::SetText(const QString& text)
{
    m_expression = text;
    m_cursor = 0;
    m_tokenStart = 0;
    m_char = u' ';
    m_lineEnd = false;
    m_token = m_language.identifierToken;
    m_code = 0;
    m_divisionByZero = false;
    m_depth = 0;
}

// "%" is an operator only when the language has a percent token, and braces are invalid without a
// close-brace token.
int CConditionLexer::CharClass(char16_t c) const
{
    if (c == 0)
        return ClassEnd;
    // Every character above 127, also above 255, may be part of a name.
    if (c >= 128 || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_')
        return ClassIdent;
    if (c >= u'0' && c <= u'9')
        return ClassDigit;
    switch (c) {
    case u'%':
        return m_language.percentToken ? ClassOperator : ClassIdent;
    case u'+': case u'-': case u'*': case u'/': case u'\\': case u'(': case u')': case u',': case u'&':
    case u'|': case u'~':
        return ClassOperator;
    case u'"':
        return ClassQuote;
    case u'=':
        return ClassEqual;
    case u'<':
        return ClassLess;
    case u'>':
        return ClassGreater;
    case u'{':
        return m_language.closeBraceToken ? ClassOpenBrace : ClassInvalid;
    case u'}':
        return m_language.closeBraceToken ? ClassCloseBrace : ClassInvalid;
    default:
        return ClassInvalid;
    }
}

// At the end of the text or at an embedded NUL, m_char becomes 0 and the cursor stays put.
// m_lineEnd comes from the raw character; then control characters below 32, newline and tab among
// them, read as spaces, which is how NextToken skips them.
void CConditionLexer::NextChar()
{
    if (m_cursor >= m_expression.size() || m_expression[m_cursor].unicode() == 0) {
        m_char = 0;
        m_lineEnd = true;
        return;
    }
    char16_t c = m_expression[m_cursor++].unicode();
    m_lineEnd = c == u'\n';
    if (c < 32)
        c = u' ';
    m_char = c;
}

// Steps back so the next NextChar rereads the last character, and m_char becomes the one before
// it, as if that character had not been read; m_lineEnd is not restored.
void CConditionLexer::PushBack()
{
    // At the end the cursor did not move, so there is nothing to take back.
    if (m_char == 0)
        return;
    --m_cursor;
    if (m_cursor > 0) {
        const char16_t c = m_expression[m_cursor - 1].unicode();
        m_char = c < 32 ? u' ' : c;
    } else {
        m_char = u' ';
    }
}

// Only checks; the caller moves on with NextToken itself.
void CConditionLexer::Expect(int token, int messageId)
{
    if (m_token != token)
        Error(messageId);
}

void CConditionLexer::NextToken()
{
    // Taken before blanks are skipped, so the "Error at" text of Error may start with them.
    m_tokenStart = m_cursor;
    do {
        NextChar();
    } while (m_char == u' ');
    m_code = 0;
    switch (CharClass(m_char)) {
    case ClassIdent:
        ReadKeyword();
        break;
    case ClassDigit:
        ReadNumber();
        break;
    case ClassOperator: {
        if (m_char == u'%') {
            m_token = m_language.percentToken;
            break;
        }
        int token = 0;
        if (!operatorToken(m_char, token, m_code))
            Error(QaMsg::SymbolExpected);
        m_token = token;
        break;
    }
    case ClassQuote:
        ReadString();
        m_token = TokString;
        m_code = 0;
        break;
    case ClassEqual:
        m_token = TokCompare;
        m_code = OpEqual;
        break;
    // "<" looks one character ahead: "<=" and "<>" take it, anything else is pushed back.
    case ClassLess:
        NextChar();
        if (m_char == u'=') {
            m_code = OpLessEqual;
        } else if (m_char == u'>') {
            m_code = OpNotEqual;
        } else {
            PushBack();
            m_code = OpLess;
        }
        m_token = TokCompare;
        break;
    case ClassGreater:
        NextChar();
        if (m_char == u'=') {
            m_code = OpGreaterEqual;
        } else {
            PushBack();
            m_code = OpGreater;
        }
        m_token = TokCompare;
        break;
    // ReadBrace reads the whole braced part and sets the token itself.
    case ClassOpenBrace:
        ReadBrace();
        break;
    case ClassCloseBrace:
        m_token = m_language.closeBraceToken;
        break;
    case ClassEnd:
        m_token = m_language.endToken;
        break;
    default:
        Error(QaMsg::SymbolExpected);
    }
}

// Reached only when a language enables braces but its class does not override ReadBrace.
void CConditionLexer::ReadBrace()
{
    Error(QaMsg::SymbolExpected);
}

// Reads letters, digits, underscores and characters above 127 after the first, then pushes back
// the character that ended the name. The lookup ignores case, so "sel" is found as "SEL", and it
// needs the table sorted by byte order for lower_bound; an unknown name becomes the language's
// identifier token with code 0.
void CConditionLexer::ReadKeyword()
{
    m_buffer.clear();
    m_buffer.append(QChar(m_char));
    for (;;) {
        NextChar();
        const int cls = CharClass(m_char);
        if (cls != ClassIdent && cls != ClassDigit)
            break;
        m_buffer.append(QChar(m_char));
    }
    PushBack();
    const QString upper = m_buffer.toUpper();
    m_token = m_language.identifierToken;
    m_code = 0;
    const QByteArray key = upper.toLatin1();
    const auto begin = m_language.keywords.begin();
    const auto end = m_language.keywords.end();
    const auto it = std::lower_bound(begin, end, key, [](const Keyword& k, const QByteArray& name) {
        return QByteArrayView(k.name) < QByteArrayView(name);
    });
    // A name with characters outside Latin-1 never matches a keyword.
    if (it != end && QByteArrayView(it->name) == QByteArrayView(key) && QString::fromLatin1(key) == upper) {
        m_token = it->token;
        m_code = it->code;
    }
}

// Reads digits, an optional fraction and an optional exponent, then pushes back the first
// character that is not part of the number. "5." reads as 5.0, "2e" is an error, and a leading "."
// is not a number at all. Without "." or exponent the number is whole and saturates at 2147483647.
void CConditionLexer::ReadNumber()
{
    std::string text;
    bool floating = false;
    while (m_char >= u'0' && m_char <= u'9') {
        text += char(m_char);
        NextChar();
    }
    if (m_char == u'.') {
        floating = true;
        text += '.';
        NextChar();
        if (!(m_char >= u'0' && m_char <= u'9'))
            text += '0';
        while (m_char >= u'0' && m_char <= u'9') {
            text += char(m_char);
            NextChar();
        }
    }
    if (m_char == u'e' || m_char == u'E') {
        floating = true;
        text += 'e';
        NextChar();
        if (m_char == u'+' || m_char == u'-') {
            text += char(m_char);
            NextChar();
        }
        if (!(m_char >= u'0' && m_char <= u'9'))
            Error(QaMsg::BadNumber);
        while (m_char >= u'0' && m_char <= u'9') {
            text += char(m_char);
            NextChar();
        }
    }
    PushBack();
    if (floating) {
        double value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        (void)ptr;
        // Example: 1e400 becomes infinity and 1e-400 becomes 0; the exponent always has a digit
        // here, so text[e + 1] exists.
        if (ec == std::errc::result_out_of_range) {
            // Decide between overflow and underflow by the sign of the exponent.
            const auto e = text.find('e');
            const bool negativeExponent = e != std::string::npos && text[e + 1] == '-';
            value = negativeExponent ? 0.0 : HUGE_VAL;
        }
        m_tokenValue = CConditionValue::FromDouble(value);
        m_token = TokFloat;
    } else {
        int64_t value = 0;
        for (char c : text) {
            value = value * 10 + (c - '0');
            if (value > std::numeric_limits<int32_t>::max()) {
                value = std::numeric_limits<int32_t>::max();
                break;
            }
        }
        m_tokenValue = CConditionValue::FromWhole(int32_t(value));
        m_token = TokWhole;
    }
}

// Reads after the opening quote up to the closing one; a doubled quote stands for one quote, so
// "a""b" gives a"b. Reaching the end or a line end first is an error, and the character after the
// closing quote is pushed back.
void CConditionLexer::ReadString()
{
    m_buffer.clear();
    for (;;) {
        NextChar();
        if (m_char == 0 || m_lineEnd)
            Error(QaMsg::UnterminatedString);
        if (m_char == u'"') {
            NextChar();
            if (m_char == u'"') {
                m_buffer.append(u'"');
                continue;
            }
            PushBack();
            return;
        }
        m_buffer.append(QChar(m_char));
    }
}

// Always throws, after showing the message when m_showMessages is set; the message quotes the
// expression and its rest from the start of the current token.
void CConditionLexer::Error(int messageId)
{
    QString message = QaMessageText(QaMsg::InvalidExpression).replace(QLatin1String("%1"), QaMessageText(messageId));
    message += QLatin1String("\n\nExpression is: ") + m_expression + QLatin1String("\nError at: ")
        + m_expression.mid(std::min(m_tokenStart, m_expression.size()));
    if (m_showMessages)
        ShowQaText(message);
    throw CConditionError(messageId, message);
}

// A division by zero does not stop parsing; it only sets the flag that Holds checks at the end.
void CConditionLexer::Combine(CConditionValue& left, int code, const CConditionValue& right)
{
    if (!left.ApplyOperator(code, right))
        m_divisionByZero = true;
}

// Precedence from low to high: | and OR, & and AND, comparisons, + and -, *, / and backslash, then
// one unary sign or NOT, then operands. Each level reads left to right and always evaluates both
// sides, with no short cut.
CConditionValue CConditionLexer::ParseOr()
{
    // Every nesting passes here; a hostile depth must not exhaust the stack.
    struct DepthGuard
    {
        int& depth;
        // The guard lowers the depth on every exit, also when Error throws.
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
    } guard(m_depth);
    if (m_depth > kMaxDepth)
        Error(QaMsg::SyntaxError);
    CConditionValue value = ParseAnd();
    while (m_token == TokOr) {
        NextToken();
        Combine(value, OpOr, ParseAnd());
    }
    return value;
}

CConditionValue CConditionLexer::ParseAnd()
{
    CConditionValue value = ParseComparison();
    while (m_token == TokAnd) {
        NextToken();
        Combine(value, OpAnd, ParseComparison());
    }
    return value;
}

CConditionValue CConditionLexer::ParseComparison()
{
    CConditionValue value = ParseSum();
    // Comparisons chain left to right: 1 < 2 < 3 compares the truth from 1 < 2 with 3 and gives
    // false.
    while (m_token == TokCompare) {
        const int code = m_code;
        NextToken();
        Combine(value, code, ParseSum());
    }
    return value;
}

CConditionValue CConditionLexer::ParseSum()
{
    CConditionValue value = ParseProduct();
    while (m_token == TokPlus || m_token == TokMinus) {
        const int code = m_code;
        NextToken();
        Combine(value, code, ParseProduct());
    }
    return value;
}

CConditionValue CConditionLexer::ParseProduct()
{
    CConditionValue value = ParseUnary();
    while (m_token == TokMul) {
        const int code = m_code;
        NextToken();
        Combine(value, code, ParseUnary());
    }
    return value;
}

CConditionValue CConditionLexer::ParseUnary()
{
    // At most one sign or NOT is taken here, and it binds to the next operand only: NOT 1 = 2
    // compares the truth false with 2, which gives false. Unary plus changes nothing.
    int unary = 0;
    if (m_token == TokPlus || m_token == TokMinus || m_token == TokNot) {
        unary = m_token;
        NextToken();
    }
    CConditionValue value;
    if (m_token == TokOpen) {
        NextToken();
        value = ParseOr();
        Expect(TokClose, QaMsg::ParenCloseExpected);
        NextToken();
    } else {
        value = ParsePrimary();
    }
    // Negation saturates, so -(-2147483648) gives 2147483647; a text or a truth keeps its value
    // under minus.
    if (unary == TokMinus) {
        if (value.kind() == CConditionValue::Whole)
            value = CConditionValue::FromWhole(saturate(-int64_t(value.whole())));
        else if (value.kind() == CConditionValue::Floating)
            value = CConditionValue::FromDouble(-value.floating());
    } else if (unary == TokNot) {
        value = CConditionValue::FromTruth(!value.IsTrue());
    }
    return value;
}

CConditionValue CConditionLexer::ParsePrimary()
{
    // A second NOT may follow here, so "~~1" works, one taken by ParseUnary and one here.
    bool negate = false;
    if (m_token == TokNot) {
        negate = true;
        NextToken();
    }
    CConditionValue value;
    if (m_token == TokWhole || m_token == TokFloat) {
        value = m_tokenValue;
        NextToken();
    } else if (m_token == TokString) {
        // Taken before NextToken, which can overwrite m_buffer.
        value = CConditionValue::FromText(m_buffer);
        NextToken();
    } else {
        value = ParseOperand();
    }
    if (negate)
        value = CConditionValue::FromTruth(!value.IsTrue());
    return value;
}

// The whole text must be used: "1 2" stops after 1 and fails with SyntaxError.
CConditionValue CConditionLexer::ParseCondition()
{
    NextToken();
    const CConditionValue value = ParseOr();
    if (m_token != m_language.endToken)
        Error(QaMsg::SyntaxError);
    return value;
}

bool CConditionLexer::Holds(const CConditionValue& value) const
{
    // The division flag overrides the value, so "1/0 | 1" does not hold.
    if (m_divisionByZero) {
        qCDebug(lcQuestions) << "division by zero; the condition does not hold:" << m_expression;
        return false;
    }
    return value.IsTrue();
}
