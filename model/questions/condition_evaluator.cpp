#include "model/questions/condition_evaluator.h"

#include "model/questions/qa_messages.h"
#include "model/questions/result_qa.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

enum Code : int {
    OpMul = 3, OpDiv = 4, OpAnd = 5, OpNot = 6, OpBackslash = 8, OpPlus = 9, OpMinus = 10, OpOr = 11,
    OpLess = 12, OpLessEqual = 13, OpGreaterEqual = 14, OpGreater = 15, OpNotEqual = 16, OpEqual = 17,
};

// Function codes of the keyword table.
enum Function : int {
    FnCmpLt = 12, FnCmpLe = 13, FnCmpGe = 14, FnCmpGt = 15, FnCmpNe = 16, FnEq = 17, FnEqNc = 18,
    FnSel = 20, FnCmp = 21, FnCmpI = 22, FnNum = 23, FnCheck = 24, FnEmpty = 25,
    FnAbs = 26, FnAcos, FnAsin, FnAtan, FnCos, FnCosh, FnExp, FnLog, FnLog10, FnSin, FnSinh, FnSqrt, FnTan, FnTanh,
};

enum CharClass : int {
    ClassIdent = 0, ClassDigit = 1, ClassOperator = 2, ClassInvalid = 3, ClassQuote = 4, ClassEqual = 5,
    ClassLess = 6, ClassGreater = 7, ClassOpenBrace = 9, ClassCloseBrace = 10, ClassEnd = 11,
};

struct Keyword
{
    const char* name;
    int token;
    int code;
};

// Sorted by name for the binary search.
constexpr Keyword kKeywords[] = {
    {"ABS", CConditionEvaluator::TokFunction, FnAbs},
    {"ACOS", CConditionEvaluator::TokFunction, FnAcos},
    {"AND", CConditionEvaluator::TokAnd, OpAnd},
    {"ASIN", CConditionEvaluator::TokFunction, FnAsin},
    {"ATAN", CConditionEvaluator::TokFunction, FnAtan},
    {"CHECK", CConditionEvaluator::TokTest1, FnCheck},
    {"CMP", CConditionEvaluator::TokTest2, FnCmp},
    {"CMPI", CConditionEvaluator::TokTest2, FnCmpI},
    {"COS", CConditionEvaluator::TokFunction, FnCos},
    {"COSH", CConditionEvaluator::TokFunction, FnCosh},
    {"EMPTY", CConditionEvaluator::TokTest1, FnEmpty},
    {"EQ", CConditionEvaluator::TokTestRaw, FnEq},
    {"EQNC", CConditionEvaluator::TokTestRaw, FnEqNc},
    {"EXP", CConditionEvaluator::TokFunction, FnExp},
    {"GE", CConditionEvaluator::TokTest2, FnCmpGe},
    {"GT", CConditionEvaluator::TokTest2, FnCmpGt},
    {"INCOMPLETE", CConditionEvaluator::TokIncomplete, 0},
    {"LE", CConditionEvaluator::TokTest2, FnCmpLe},
    {"LOG", CConditionEvaluator::TokFunction, FnLog},
    {"LOG10", CConditionEvaluator::TokFunction, FnLog10},
    {"LT", CConditionEvaluator::TokTest2, FnCmpLt},
    {"NE", CConditionEvaluator::TokTest2, FnCmpNe},
    {"NEARLY", CConditionEvaluator::TokNearly, 0},
    {"NOT", CConditionEvaluator::TokNot, OpNot},
    {"NUM", CConditionEvaluator::TokTest1, FnNum},
    {"OR", CConditionEvaluator::TokOr, 0},
    {"OTHER", CConditionEvaluator::TokOther, 0},
    {"SEL", CConditionEvaluator::TokTestRaw, FnSel},
    {"SIN", CConditionEvaluator::TokFunction, FnSin},
    {"SINH", CConditionEvaluator::TokFunction, FnSinh},
    {"SQRT", CConditionEvaluator::TokFunction, FnSqrt},
    {"TAN", CConditionEvaluator::TokFunction, FnTan},
    {"TANH", CConditionEvaluator::TokFunction, FnTanh},
    {"UNANSWERED", CConditionEvaluator::TokUnanswered, 0},
};

int charClass(char16_t c)
{
    if (c == 0)
        return ClassEnd;
    if (c >= 128 || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_')
        return ClassIdent;
    if (c >= u'0' && c <= u'9')
        return ClassDigit;
    switch (c) {
    case u'+': case u'-': case u'*': case u'/': case u'\\': case u'(': case u')': case u',': case u'&':
    case u'|': case u'~': case u'%': case u'[': case u']': case u'^': case u';':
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
        return ClassOpenBrace;
    case u'}':
        return ClassCloseBrace;
    default:
        return ClassInvalid;
    }
}

// Token kind and operation code of a single-character operator; false for
// the operator characters that have no meaning ("[", "]", "^", ";").
bool operatorToken(char16_t c, int& token, int& code)
{
    code = 0;
    switch (c) {
    case u'*': token = CConditionEvaluator::TokMul; code = OpMul; return true;
    case u'/': token = CConditionEvaluator::TokMul; code = OpDiv; return true;
    case u'\\': token = CConditionEvaluator::TokMul; code = OpBackslash; return true;
    case u'+': token = CConditionEvaluator::TokPlus; code = OpPlus; return true;
    case u'-': token = CConditionEvaluator::TokMinus; code = OpMinus; return true;
    case u'(': token = CConditionEvaluator::TokOpen; return true;
    case u')': token = CConditionEvaluator::TokClose; return true;
    case u',': token = CConditionEvaluator::TokComma; return true;
    case u'&': token = CConditionEvaluator::TokAnd; code = OpAnd; return true;
    case u'|': token = CConditionEvaluator::TokOr; code = OpOr; return true;
    case u'~': token = CConditionEvaluator::TokNot; code = OpNot; return true;
    case u'%': token = CConditionEvaluator::TokPercent; return true;
    default: return false;
    }
}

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
    r.m_whole = v ? 1 : 0;
    return r;
}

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

bool CConditionValue::ApplyOperator(int code, const CConditionValue& right)
{
    const bool bothWhole = m_kind == Whole && right.m_kind == Whole;
    const bool bothNumeric = isNumeric(*this) && isNumeric(right);
    switch (code) {
    case OpPlus:
    case OpMinus:
    case OpMul:
    case OpDiv:
        if (bothWhole) {
            const int64_t a = m_whole, b = right.m_whole;
            if (code == OpDiv && b == 0)
                return false;
            const int64_t r = code == OpPlus ? a + b : code == OpMinus ? a - b : code == OpMul ? a * b : a / b;
            m_whole = saturate(r);
        } else if (bothNumeric) {
            const double a = ToDouble(), b = right.ToDouble();
            if (code == OpDiv && b == 0)
                return false;
            *this = FromDouble(code == OpPlus ? a + b : code == OpMinus ? a - b : code == OpMul ? a * b : a / b);
        } else if (code == OpPlus && m_kind == Text && right.m_kind == Text) {
            m_text += right.m_text;
        }
        return true;
    case OpLess:
    case OpLessEqual:
    case OpGreaterEqual:
    case OpGreater: {
        bool r = false;
        if (bothNumeric) {
            const double a = ToDouble(), b = right.ToDouble();
            if (bothWhole) {
                const int32_t x = m_whole, y = right.m_whole;
                r = code == OpLess ? x < y : code == OpLessEqual ? x <= y : code == OpGreaterEqual ? x >= y : x > y;
            } else {
                r = code == OpLess ? a < b : code == OpLessEqual ? a <= b : code == OpGreaterEqual ? a >= b : a > b;
            }
        }
        *this = FromTruth(r);
        return true;
    }
    case OpEqual:
    case OpNotEqual: {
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
        if (!known) {
            *this = FromTruth(false);
            return true;
        }
        if (code == OpEqual) {
            *this = FromTruth(equal);
        } else if (bothNumeric && !bothWhole) {
            // NaN is unequal to everything.
            *this = FromTruth(ToDouble() != right.ToDouble());
        } else {
            *this = FromTruth(!equal);
        }
        return true;
    }
    case OpAnd:
        *this = FromTruth(IsTrue() && right.IsTrue());
        return true;
    case OpOr:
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

// ---- CConditionEvaluator

CConditionEvaluator::CConditionEvaluator() = default;

void CConditionEvaluator::SetText(const QString& text)
{
    m_expression = text;
    m_cursor = 0;
    m_tokenStart = 0;
    m_char = u' ';
    m_lineEnd = false;
    m_token = TokNone;
    m_code = 0;
    m_currentAnswer = 0;
    m_firstTrue = 0;
    m_firstFalse = 0;
    m_divisionByZero = false;
    m_depth = 0;
}

void CConditionEvaluator::NextChar()
{
    if (m_cursor >= m_expression.size() || m_expression[m_cursor].unicode() == 0) {
        m_char = 0;
        m_lineEnd = true;
        m_token = TokEnd;
        return;
    }
    char16_t c = m_expression[m_cursor++].unicode();
    m_lineEnd = c == u'\n';
    if (c < 32)
        c = u' ';
    m_char = c;
}

void CConditionEvaluator::PushBack()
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

void CConditionEvaluator::Expect(int token, int messageId)
{
    if (m_token != token)
        Error(messageId);
}

void CConditionEvaluator::NextToken()
{
    m_tokenStart = m_cursor;
    do {
        NextChar();
    } while (m_char == u' ');
    m_code = 0;
    switch (charClass(m_char)) {
    case ClassIdent:
        ReadKeyword();
        break;
    case ClassDigit:
        ReadNumber();
        break;
    case ClassOperator: {
        int token = TokNone;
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
    case ClassOpenBrace: {
        // "{" reads its first token before the depth check in ParseOr, so
        // a run of "{" must be bounded here too.
        if (m_depth >= kMaxDepth)
            Error(QaMsg::SyntaxError);
        ++m_depth;
        NextToken();
        --m_depth;
        const int32_t n = ParseOr().ToWhole();
        m_currentAnswer = n;
        const double value = GetAnswer(n).GetDouble();
        Expect(TokCloseBrace, QaMsg::ParenCloseExpected);
        m_tokenValue = CConditionValue::FromDouble(value);
        m_token = TokFloat;
        break;
    }
    case ClassCloseBrace:
        m_token = TokCloseBrace;
        break;
    case ClassEnd:
        m_token = TokEnd;
        break;
    default:
        Error(QaMsg::SymbolExpected);
    }
}

void CConditionEvaluator::ReadKeyword()
{
    m_buffer.clear();
    m_buffer.append(QChar(m_char));
    for (;;) {
        NextChar();
        const int cls = charClass(m_char);
        if (cls != ClassIdent && cls != ClassDigit)
            break;
        m_buffer.append(QChar(m_char));
    }
    PushBack();
    const QString upper = m_buffer.toUpper();
    m_token = TokNone;
    m_code = 0;
    const QByteArray key = upper.toLatin1();
    const auto* begin = std::begin(kKeywords);
    const auto* end = std::end(kKeywords);
    const auto* it = std::lower_bound(begin, end, key, [](const Keyword& k, const QByteArray& name) {
        return QByteArrayView(k.name) < QByteArrayView(name);
    });
    if (it != end && QByteArrayView(it->name) == QByteArrayView(key) && upper.size() == key.size()
        && QString::fromLatin1(key) == upper) {
        m_token = it->token;
        m_code = it->code;
    }
}

void CConditionEvaluator::ReadNumber()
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
        if (ec == std::errc::result_out_of_range) {
            // Decide between overflow and underflow by the magnitude of the text.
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

void CConditionEvaluator::ReadString()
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

void CConditionEvaluator::ReadStringRaw()
{
    m_buffer.clear();
    int level = 0;
    for (;;) {
        NextChar();
        if (m_char == 0)
            break;
        if (m_char == u'(') {
            ++level;
        } else if (m_char == u')') {
            if (level == 0) {
                PushBack();
                break;
            }
            --level;
        }
        m_buffer.append(QChar(m_char));
    }
    m_buffer = m_buffer.trimmed();
}

void CConditionEvaluator::Combine(CConditionValue& left, int code, const CConditionValue& right)
{
    if (!left.ApplyOperator(code, right))
        m_divisionByZero = true;
}

CConditionValue CConditionEvaluator::ParseOr()
{
    // Every nesting ("(", "{", arguments) passes here; a hostile depth must
    // not exhaust the stack.
    struct DepthGuard
    {
        int& depth;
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

CConditionValue CConditionEvaluator::ParseAnd()
{
    CConditionValue value = ParseComparison();
    while (m_token == TokAnd) {
        NextToken();
        Combine(value, OpAnd, ParseComparison());
    }
    return value;
}

CConditionValue CConditionEvaluator::ParseComparison()
{
    CConditionValue value = ParseSum();
    while (m_token == TokCompare) {
        const int code = m_code;
        NextToken();
        Combine(value, code, ParseSum());
    }
    return value;
}

CConditionValue CConditionEvaluator::ParseSum()
{
    CConditionValue value = ParseProduct();
    while (m_token == TokPlus || m_token == TokMinus) {
        const int code = m_code;
        NextToken();
        Combine(value, code, ParseProduct());
    }
    return value;
}

CConditionValue CConditionEvaluator::ParseProduct()
{
    CConditionValue value = ParseUnary();
    while (m_token == TokMul) {
        const int code = m_code;
        NextToken();
        Combine(value, code, ParseUnary());
    }
    return value;
}

CConditionValue CConditionEvaluator::ParseUnary()
{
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

CConditionValue CConditionEvaluator::ParsePrimary()
{
    bool negate = false;
    if (m_token == TokNot) {
        negate = true;
        NextToken();
    }
    CConditionValue value;
    switch (m_token) {
    case TokWhole:
    case TokFloat:
        value = m_tokenValue;
        NextToken();
        break;
    case TokString:
        value = CConditionValue::FromText(m_buffer);
        NextToken();
        break;
    case TokFunction: {
        const int code = m_code;
        NextToken();
        Expect(TokOpen, QaMsg::ParenOpenExpected);
        NextToken();
        const CConditionValue arg = ParseOr();
        Expect(TokClose, QaMsg::ParenCloseExpected);
        const double x = arg.kind() == CConditionValue::Floating ? arg.floating() : double(arg.ToWhole());
        double r = 0;
        switch (code) {
        case FnAbs: r = std::fabs(x); break;
        case FnAcos: r = std::acos(x); break;
        case FnAsin: r = std::asin(x); break;
        case FnAtan: r = std::atan(x); break;
        case FnCos: r = std::cos(x); break;
        case FnCosh: r = std::cosh(x); break;
        case FnExp: r = std::exp(x); break;
        case FnLog: r = std::log(x); break;
        case FnLog10: r = std::log10(x); break;
        case FnSin: r = std::sin(x); break;
        case FnSinh: r = std::sinh(x); break;
        case FnSqrt: r = std::sqrt(x); break;
        case FnTan: r = std::tan(x); break;
        case FnTanh: r = std::tanh(x); break;
        default: break;
        }
        value = CConditionValue::FromDouble(r);
        NextToken();
        break;
    }
    case TokUnanswered:
        value = CConditionValue::FromTruth(!m_result->HasAnsweredRec());
        NextToken();
        break;
    case TokIncomplete:
        value = CConditionValue::FromTruth(std::any_of(m_result->records.begin(), m_result->records.end(),
                                                       [](const auto& r) { return !r->answered; }));
        NextToken();
        break;
    case TokOther:
        value = CConditionValue::FromTruth(true);
        NextToken();
        break;
    case TokTest1:
    case TokTest2:
    case TokTestRaw:
    case TokNearly:
        value = ParseAnswerTest();
        break;
    default:
        Error(QaMsg::SymbolExpected);
    }
    if (negate)
        value = CConditionValue::FromTruth(!value.IsTrue());
    return value;
}

CConditionValue CConditionEvaluator::ParseAnswerTest()
{
    const int kind = m_token;
    const int code = m_code;
    NextToken();
    Expect(TokOpen, QaMsg::ParenOpenExpected);
    NextToken();
    const int32_t n = ParseOr().ToWhole();
    const CResultRec& rec = GetAnswer(n);
    bool holds = false;
    switch (kind) {
    case TokTest1:
        m_currentAnswer = n;
        Expect(TokClose, QaMsg::ParenCloseExpected);
        if (code == FnCheck)
            holds = rec.value != QLatin1String("0");
        else if (code == FnEmpty)
            holds = !rec.answered;
        else
            holds = rec.IsNumber();
        break;
    case TokTest2: {
        m_currentAnswer = n;
        Expect(TokComma, QaMsg::CommaExpected);
        NextToken();
        const CConditionValue second = ParseOr();
        if (code == FnCmp || code == FnCmpI) {
            // Only a text compares with a text; another kind never matches.
            holds = second.kind() == CConditionValue::Text
                && rec.value.compare(second.text(), code == FnCmp ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
        } else {
            const double a = rec.GetDouble();
            const double x = second.ToDouble();
            switch (code) {
            case FnCmpGe: holds = a >= x; break;
            case FnCmpGt: holds = a > x; break;
            case FnCmpLe: holds = a <= x; break;
            case FnCmpLt: holds = a < x; break;
            default: holds = a != x; break;
            }
        }
        Expect(TokClose, QaMsg::ParenCloseExpected);
        break;
    }
    case TokTestRaw:
        m_currentAnswer = n;
        Expect(TokComma, QaMsg::CommaExpected);
        ReadStringRaw();
        {
            const QString raw = m_buffer;
            NextToken();
            Expect(TokClose, QaMsg::ParenCloseExpected);
            holds = rec.value.compare(raw, code == FnEq ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
        }
        break;
    default: { // NEARLY
        Expect(TokComma, QaMsg::CommaExpected);
        NextToken();
        const double v = ParseOr().ToDouble();
        Expect(TokComma, QaMsg::CommaExpected);
        NextToken();
        double t = ParseOr().ToDouble();
        if (m_token == TokPercent) {
            t = std::fabs(t * v / 100);
            NextToken();
        }
        Expect(TokClose, QaMsg::ParenCloseExpected);
        const double a = rec.GetDouble();
        holds = a >= v - t && a <= v + t;
        m_currentAnswer = n;
        break;
    }
    }
    if (holds && m_firstTrue == 0)
        m_firstTrue = m_currentAnswer;
    if (!holds && m_firstFalse == 0)
        m_firstFalse = m_currentAnswer;
    NextToken();
    return CConditionValue::FromTruth(holds);
}

const CResultRec& CConditionEvaluator::GetAnswer(int32_t number)
{
    if (number < 1)
        throw CConditionError(0, QString());
    if (size_t(number) > m_result->records.size())
        Error(QaMsg::MissingField);
    return *m_result->records[size_t(number) - 1];
}

void CConditionEvaluator::Error(int messageId)
{
    QString message = QaMessageText(QaMsg::InvalidExpression).replace(QLatin1String("%1"), QaMessageText(messageId));
    message += QLatin1String("\n\nExpression is: ") + m_expression + QLatin1String("\nError at: ")
        + m_expression.mid(std::min(m_tokenStart, m_expression.size()));
    if (m_showMessages)
        ShowQaText(message);
    throw CConditionError(messageId, message);
}

bool CConditionEvaluator::Evaluate(const CResultQA& result)
{
    m_result = &result;
    NextToken();
    const CConditionValue value = ParseOr();
    if (m_token != TokEnd)
        Error(QaMsg::SyntaxError);
    if (m_firstTrue == 0)
        m_firstTrue = m_currentAnswer;
    if (m_firstFalse == 0)
        m_firstFalse = m_currentAnswer;
    if (m_divisionByZero) {
        qCDebug(lcQuestions) << "division by zero; the condition does not hold:" << m_expression;
        return false;
    }
    return value.IsTrue();
}
