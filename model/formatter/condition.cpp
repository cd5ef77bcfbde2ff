/*
 * Parses condition text into a tree and evaluates it against a topic or a list of symbols. Parse
 * hands the text to parseFrom, which reads terms with parseTerm and recurses through NewNode for
 * each parenthesis. The subclasses decide the leaves: format conditions turn "name(...)" into a
 * CTagToken test, while document conditions allow no tests, and bare names become CExprConst
 * symbols in both. Evaluation runs strictly left to right with short-circuiting, and limits on
 * terms and nesting throw CAdException for overlong input.
 */
#include "model/formatter/condition.h"

#include "model/formatter/ad_exception.h"
#include "model/formatter/auto_doc.h"
#include "model/formatter/formatter_messages.h"
#include "model/formatter/text_scan.h"
#include "model/formatter/topic_log.h"

using namespace TextScan;

namespace {
// Conditions also come from input texts: their nesting and length are bounded
// so that neither parsing, evaluating nor freeing them can exhaust the stack.
constexpr int kMaxNesting = 64;
constexpr int kMaxTerms = 1024;
} // namespace

const CTag* CMatchKey::TopicTag() const
{
    return topic ? topic->GetFirstTag() : nullptr;
}

void CExprBase::Parse(QStringView text)
{
    qsizetype pos = 0;
    parseFrom(text, pos);
}

void CExprBase::parseFrom(QStringView text, qsizetype& pos)
{
    pos = SkipBlanks(text, pos);
    if (pos >= text.size())
        return;
    // Each extra term folds the node's current pair into a new group on the left, so "a|b&c"
    // becomes "(a|b)&c" with no operator precedence.
    m_left = parseTerm(text, pos);
    for (int terms = 1;; ++terms) {
        // More than kMaxTerms terms throws, quoting only the first 64 characters.
        if (terms > kMaxTerms)
            throw CAdException(FmtMsg::CondTermMissing, text.left(64).toString());
        pos = SkipBlanks(text, pos);
        if (pos >= text.size())
            return;
        Operator op;
        const QChar c = text[pos];
        if (c == u'|' || c == u'&') {
            op = c == u'|' ? Or : And;
            pos = SkipBlanks(text, pos + 1);
            if (pos >= text.size())
                throw CAdException(FmtMsg::CondTermMissing, text.toString());
        } else if (IsNameChar(c)) {
            op = Or;
        } else {
            return; // any other character ends the expression
        }
        auto term = parseTerm(text, pos);
        if (!m_right) {
            m_right = std::move(term);
            m_op = op;
        } else {
            auto group = NewNode();
            group->m_left = std::move(m_left);
            group->m_right = std::move(m_right);
            group->m_op = m_op;
            m_left = std::move(group);
            m_right = std::move(term);
            m_op = op;
        }
    }
}

std::unique_ptr<CTokenBase> CExprBase::parseTerm(QStringView text, qsizetype& pos)
{
    // A leading "~" negates the term that follows.
    bool negated = false;
    if (pos < text.size() && text[pos] == u'~') {
        negated = true;
        pos = SkipBlanks(text, pos + 1);
    }
    if (pos >= text.size())
        throw CAdException(FmtMsg::CondTermMissing, text.toString());
    const QChar c = text[pos];
    std::unique_ptr<CTokenBase> term;
    if (c == u'(') {
        const qsizetype close = FindClosing(text, pos, u')', true);
        if (close >= text.size())
            throw CAdException(FmtMsg::CondParenMissing, text.mid(pos).toString());
        auto node = NewNode();
        // Each parenthesis level adds one to the depth; passing kMaxNesting throws before the
        // inner text is parsed.
        node->m_nesting = m_nesting + 1;
        if (node->m_nesting > kMaxNesting)
            throw CAdException(FmtMsg::CondParenMissing, text.left(64).toString());
        node->Parse(text.mid(pos + 1, close - pos - 1));
        pos = close + 1;
        term = std::move(node);
    } else if (IsNameChar(c)) {
        const qsizetype end = SkipName(text, pos);
        const QString name = text.mid(pos, end - pos).toString();
        pos = end;
        if (pos < text.size() && text[pos] == u'(') {
            const qsizetype close = FindClosing(text, pos, u')', true);
            if (close >= text.size())
                throw CAdException(FmtMsg::CondParenMissing, text.mid(pos).toString());
            term = MakeTest(name, text.mid(pos + 1, close - pos - 1));
            // CExprDoc makes no tests, so "name(...)" in a document condition throws.
            if (!term)
                throw CAdException(FmtMsg::DocConditionWithTest, name);
            pos = close + 1;
        } else {
            term = MakeName(name);
        }
    } else {
        throw CAdException(FmtMsg::CondTermMissing, text.mid(pos).toString());
    }
    term->negate = negated;
    return term;
}

template <typename Eval>
bool CExprBase::evaluate(Eval eval) const
{
    // An empty node is true; the right term is evaluated only when it can change the result, so
    // for "a|b" with a true, b is never evaluated.
    if (!m_left)
        return true;
    bool result = eval(*m_left);
    if (m_right) {
        if (m_op == And ? result : !result)
            result = eval(*m_right);
    }
    return negate ? !result : result;
}

bool CExprBase::EvalTopic(const CMatchKey& key) const
{
    return evaluate([&](const CTokenBase& t) { return t.EvalTopic(key); });
}

bool CExprBase::EvalSymbols(const QStringList& symbols) const
{
    return evaluate([&](const CTokenBase& t) { return t.EvalSymbols(symbols); });
}

std::unique_ptr<CTokenBase> CExprIf::MakeTest(const QString& name, QStringView arguments)
{
    return CTagToken::Make(name, arguments);
}

std::unique_ptr<CTokenBase> CExprIf::MakeName(const QString& name)
{
    return std::make_unique<CExprConst>(name);
}

std::unique_ptr<CExprBase> CExprIf::NewNode()
{
    return std::make_unique<CExprIf>();
}

std::unique_ptr<CTokenBase> CExprDoc::MakeTest(const QString&, QStringView)
{
    return nullptr;
}

std::unique_ptr<CTokenBase> CExprDoc::MakeName(const QString& name)
{
    return std::make_unique<CExprConst>(name);
}

std::unique_ptr<CExprBase> CExprDoc::NewNode()
{
    return std::make_unique<CExprDoc>();
}

bool CExprConst::EvalSymbols(const QStringList& symbols) const
{
    // An empty symbol list makes every name true; otherwise names are matched without regard to
    // case.
    if (symbols.isEmpty())
        return true;
    const bool found = symbols.contains(m_name, Qt::CaseInsensitive);
    return negate ? !found : found;
}

namespace {

// Reads a 1-based field number at pos; no digit or a value below 1 throws, and for "2" it returns
// 2 and moves pos past the digits.
int readFieldNumber(QStringView args, qsizetype& pos)
{
    int n = 0;
    const qsizetype digit = StartsWithDigit(args, pos);
    const qsizetype next = digit < 0 ? -1 : ParseNumber(args, digit, n);
    if (next < 0 || n < 1)
        throw CAdException(FmtMsg::FieldNumberRange, args.toString());
    pos = next;
    return n;
}

} // namespace

std::unique_ptr<CTagToken> CTagToken::Make(const QString& name, QStringView args)
{
    // Test names are looked up without regard to case; an unknown name throws.
    static const struct { const char16_t* name; Kind kind; } kTests[] = {
        {u"defined", Defined}, {u"tagexists", TagExists}, {u"fieldempty", FieldEmpty},
        {u"field", FieldSet}, {u"fieldcontains", FieldContains}, {u"exists", Exists},
        {u"topictag", TopicTag}, {u"true", True}, {u"cmp", Cmp},
    };
    const auto* test = std::find_if(std::begin(kTests), std::end(kTests), [&](const auto& t) {
        return name.compare(QStringView(t.name), Qt::CaseInsensitive) == 0;
    });
    if (test == std::end(kTests))
        throw CAdException(FmtMsg::UnknownTest, name);

    // Only "cmp" needs the subclass that holds the second pattern.
    std::unique_ptr<CTagToken> token = test->kind == Cmp ? std::unique_ptr<CTagToken>(new CTagCmp)
                                                          : std::make_unique<CTagToken>();
    token->m_kind = test->kind;
    qsizetype pos = 0;
    switch (test->kind) {
    case Defined:
    case TagExists:
    case TopicTag:
        token->m_argument = args.trimmed().toString();
        break;
    case FieldEmpty:
    case FieldSet:
        token->m_fieldIndex = readFieldNumber(args, pos) - 1;
        break;
    case FieldContains: {
        // For fieldcontains(2,"1") the index becomes 1, the character after the number is passed
        // over, and the surrounding quotes are removed, leaving "1".
        token->m_fieldIndex = readFieldNumber(args, pos) - 1;
        pos = SkipBlanks(args, std::min(pos + 1, args.size()));
        QStringView text = args.mid(pos);
        if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
            text = text.mid(1, text.size() - 2);
        token->m_argument = text.toString();
        break;
    }
    case Exists:
        pos = SkipBlanks(args, 0);
        ParsePattern(args, pos, token->m_pattern, 6);
        break;
    case True:
        break;
    case Cmp: {
        auto* cmp = static_cast<CTagCmp*>(token.get());
        pos = SkipBlanks(args, 0);
        ParsePattern(args, pos, cmp->m_pattern, 6);
        // "cmp" needs an "=" between its two patterns, or it throws.
        const qsizetype eq = ExpectChar(args, pos, u'=');
        if (eq < 0)
            throw CAdException(FmtMsg::CmpEqualsMissing, args.toString());
        pos = SkipBlanks(args, eq + 1);
        ParsePattern(args, pos, cmp->m_second, 6);
        break;
    }
    }
    return token;
}

bool CTagToken::EvalTopic(const CMatchKey& key) const
{
    // Without a current tag every test is false, and tests that need the topic or log are false
    // without them.
    const CTag* tag = key.CurrentTag();
    if (!tag)
        return false;
    const CTag* topicTag = key.TopicTag();
    const bool needsTopic = m_kind == Defined || m_kind == Exists || m_kind == TagExists
                            || m_kind == TopicTag || m_kind == Cmp;
    if (needsTopic && (!key.log || !key.topic))
        return false;

    bool result = false;
    switch (m_kind) {
    case Defined:
        // A constant counts as defined only when its value is not empty.
        result = !key.log->Doc().Constants().LookupConstant(m_argument).isEmpty();
        break;
    case TagExists:
        result = std::any_of(key.topic->Tags().begin(), key.topic->Tags().end(), [&](const auto& t) {
            return t->Name().compare(m_argument, Qt::CaseInsensitive) == 0;
        });
        break;
    case FieldEmpty:
        result = tag->GetFieldText(m_fieldIndex).isEmpty();
        break;
    case FieldSet:
        result = !tag->GetFieldText(m_fieldIndex).isEmpty();
        break;
    case FieldContains:
        // Field text is searched with case, while "cmp" compares without case and "topictag"
        // compares names exactly.
        result = tag->GetFieldText(m_fieldIndex).contains(m_argument, Qt::CaseSensitive);
        break;
    case Exists: {
        // The pattern expands to a topic key, and the test is true when the log holds a topic with
        // that key.
        const QString wanted = key.log->Doc().ExpandPattern(m_pattern, tag, topicTag, key.topic);
        result = key.log->FindTopic(wanted) != nullptr;
        break;
    }
    case TopicTag:
        result = topicTag && topicTag->Name() == m_argument;
        break;
    case True:
        result = true;
        break;
    case Cmp: {
        const auto& second = static_cast<const CTagCmp*>(this)->m_second;
        CAutoDoc& doc = key.log->Doc();
        result = doc.ExpandPattern(m_pattern, tag, topicTag, key.topic)
                     .compare(doc.ExpandPattern(second, tag, topicTag, key.topic), Qt::CaseInsensitive) == 0;
        break;
    }
    }
    return negate ? !result : result;
}
