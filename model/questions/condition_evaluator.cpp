/*
 * Evaluates scoring expressions against the answer records of a CResultQA, on top of the generic
 * lexer and parser. The keyword table adds answer tests (SEL, CMP, NEARLY and others), numeric
 * functions, and the UNANSWERED, INCOMPLETE and OTHER flags, and the overridden ReadBrace turns
 * "{n}" into the value of answer n. Values are computed while the text is parsed, so SetText has
 * to reset the text and trackers before each Evaluate. Every answer test records the answer number
 * it read and the first numbers whose tests held and failed, which the accessors expose
 * afterwards.
 */
#include "model/questions/condition_evaluator.h"

#include "model/questions/qa_messages.h"
#include "model/questions/result_qa.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

using Lex = CConditionLexer;

// Function codes of the keyword table.
enum Function : int {
    // A code is only read after its token kind is known, so these values need not differ from the
    // lexer's operator codes.
    FnCmpLt = 12, FnCmpLe = 13, FnCmpGe = 14, FnCmpGt = 15, FnCmpNe = 16, FnEq = 17, FnEqNc = 18,
    FnSel = 20, FnCmp = 21, FnCmpI = 22, FnNum = 23, FnCheck = 24, FnEmpty = 25,
    FnAbs = 26, FnAcos, FnAsin, FnAtan, FnCos, FnCosh, FnExp, FnLog, FnLog10, FnSin, FnSinh, FnSqrt, FnTan, FnTanh,
};

// Sorted by name for the binary search.
constexpr CConditionLexer::Keyword kKeywords[] = {
    {"ABS", CConditionEvaluator::TokFunction, FnAbs},
    {"ACOS", CConditionEvaluator::TokFunction, FnAcos},
    {"AND", Lex::TokAnd, Lex::OpAnd},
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
    {"NOT", Lex::TokNot, Lex::OpNot},
    {"NUM", CConditionEvaluator::TokTest1, FnNum},
    {"OR", Lex::TokOr, 0},
    {"OTHER", CConditionEvaluator::TokOther, 0},
    {"SEL", CConditionEvaluator::TokTestRaw, FnSel},
    {"SIN", CConditionEvaluator::TokFunction, FnSin},
    {"SINH", CConditionEvaluator::TokFunction, FnSinh},
    {"SQRT", CConditionEvaluator::TokFunction, FnSqrt},
    {"TAN", CConditionEvaluator::TokFunction, FnTan},
    {"TANH", CConditionEvaluator::TokFunction, FnTanh},
    {"UNANSWERED", CConditionEvaluator::TokUnanswered, 0},
};

// Being non-zero, the percent and close-brace tokens given here make the lexer treat "%" as an
// operator and accept braces.
const CConditionLexer::Language kLanguage{kKeywords, CConditionEvaluator::TokNone, CConditionEvaluator::TokEnd,
                                          CConditionEvaluator::TokPercent, CConditionEvaluator::TokCloseBrace};

} // namespace

// ---- CConditionEvaluator

CConditionEvaluator::CConditionEvaluator() : CConditionLexer(kLanguage) {}

// 0 stands for no answer yet, since answer numbers start at 1.
void CConditionEvaluator::SetText(const QString& text)
{
    CConditionLexer::SetText(text);
    m_currentAnswer = 0;
    m_firstTrue = 0;
    m_firstFalse = 0;
}

// The braced expression gives an answer number, and that answer's value as a double replaces the
// whole "{...}" as one float token, so "{2} > 5" compares answer 2 with 5. The number also becomes
// the current answer.
void CConditionEvaluator::ReadBrace()
{
    // "{" reads its first token before the depth check in ParseOr, so a run
    // of "{" must be bounded here too.
    if (m_depth >= kMaxDepth)
        Error(QaMsg::SyntaxError);
    ++m_depth;
    NextToken();
    // The depth is lowered again before the inside is parsed, because ParseOr counts its own
    // level.
    --m_depth;
    const int32_t n = ParseOr().ToWhole();
    m_currentAnswer = n;
    const double value = GetAnswer(n).GetDouble();
    Expect(TokCloseBrace, QaMsg::ParenCloseExpected);
    m_tokenValue = CConditionValue::FromDouble(value);
    m_token = TokFloat;
}

// Takes the characters after the comma as they stand, up to the ")" that closes the test, keeping
// balanced inner parentheses; that ")" is pushed back for NextToken. Quotes are not special, so
// EQ(1, "a") compares with "a" including its quotes. Outer spaces are trimmed.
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

CConditionValue CConditionEvaluator::ParseOperand()
{
    CConditionValue value;
    switch (m_token) {
    case TokFunction: {
        // Saved because NextToken overwrites m_code.
        const int code = m_code;
        NextToken();
        Expect(TokOpen, QaMsg::ParenOpenExpected);
        NextToken();
        const CConditionValue arg = ParseOr();
        Expect(TokClose, QaMsg::ParenCloseExpected);
        // ToWhole turns a text argument into 0 and a truth into 0 or 1; a NaN result, as from
        // SQRT(-1), later counts as true.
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
        // OTHER is always true, so a condition made of it alone catches every case.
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
        // Error throws, so the empty value is never returned.
        Error(QaMsg::SymbolExpected);
    }
    return value;
}

CConditionValue CConditionEvaluator::ParseAnswerTest()
{
    const int kind = m_token;
    const int code = m_code;
    NextToken();
    Expect(TokOpen, QaMsg::ParenOpenExpected);
    NextToken();
    // The answer number is read and checked by GetAnswer before the other arguments, so a bad
    // number is reported first.
    const int32_t n = ParseOr().ToWhole();
    const CResultRec& rec = GetAnswer(n);
    bool holds = false;
    switch (kind) {
    case TokTest1:
        m_currentAnswer = n;
        Expect(TokClose, QaMsg::ParenCloseExpected);
        // Any value except the text "0" counts as checked, an empty value included.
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
            // Copied before NextToken, which can refill m_buffer.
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
        // With "%" the tolerance is relative to v: NEARLY(1, 50, 10%) gives t = 5 and holds for
        // answers from 45 to 55; without it t is absolute.
        if (m_token == TokPercent) {
            t = std::fabs(t * v / 100);
            NextToken();
        }
        Expect(TokClose, QaMsg::ParenCloseExpected);
        const double a = rec.GetDouble();
        holds = a >= v - t && a <= v + t;
        // Set after both arguments are parsed, so a brace inside them does not replace n.
        m_currentAnswer = n;
        break;
    }
    }
    // Only the first test that holds and the first that fails are kept; both sides of & and | are
    // always evaluated, so later tests still run.
    if (holds && m_firstTrue == 0)
        m_firstTrue = m_currentAnswer;
    if (!holds && m_firstFalse == 0)
        m_firstFalse = m_currentAnswer;
    NextToken();
    return CConditionValue::FromTruth(holds);
}

const CResultRec& CConditionEvaluator::GetAnswer(int32_t number)
{
    // Numbers below 1 throw directly, with no message text and nothing shown, unlike Error.
    if (number < 1)
        throw CConditionError(0, QString());
    if (size_t(number) > m_result->records.size())
        Error(QaMsg::MissingField);
    // Numbers count from 1: answer 1 is records[0].
    return *m_result->records[size_t(number) - 1];
}

bool CConditionEvaluator::Evaluate(const CResultQA& result)
{
    m_result = &result;
    const CConditionValue value = ParseCondition();
    // If no test set them, both fall back to the current answer, which only a brace can have set.
    if (m_firstTrue == 0)
        m_firstTrue = m_currentAnswer;
    if (m_firstFalse == 0)
        m_firstFalse = m_currentAnswer;
    // A division by zero anywhere in the expression makes this false, whatever the value.
    return Holds(value);
}
