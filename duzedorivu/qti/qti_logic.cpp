/*
 * Turns a question's hand-written conditions into QTI. A small recursive-descent Reader parses
 * each expression into a Term tree, where "|" binds loosest, then "&", then "~" and parentheses.
 * appendTerm then writes the tree as nested QTI condition elements. WriteOwnLogic parses every
 * condition before writing anything, so a single unreadable condition leaves the item without
 * resprocessing. The QtiResponses passed in decide which words are accepted and which response
 * idents the tests and the unanswered forms name.
 */
#include "duzedorivu/qti/qti_logic.h"

#include "duzedorivu/qti/qti_export.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/item_qa.h"

#include <optional>

namespace {

// A condition read into a tree: what QTI's condition elements can hold.
struct Term
{
    // A Test holds a response ident and a label index from 0. Or and And hold two or more parts;
    // Not holds exactly one.
    enum class Kind { Or, And, Not, Test, Unanswered, Incomplete, Other };
    Kind kind = Kind::Other;
    QList<Term> parts;
    QString respident;
    int value = 0;
};

class Reader
{
public:
    Reader(const QString& text, const QtiResponses& responses) : m_text(text), m_responses(responses) {}

    // The whole text must be consumed. "CHECK(1) x" reads a term but leaves "x", so the read
    // fails.
    std::optional<Term> Read()
    {
        std::optional<Term> term = ReadOr();
        SkipSpace();
        if (!term || m_at != m_text.size())
            return std::nullopt;
        return term;
    }

private:
    void SkipSpace()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }
    bool Take(QChar c)
    {
        SkipSpace();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Only letters are taken, then upper-cased, so keywords match in any case. An empty word, as
    // before a digit or symbol, matches no keyword and fails in ReadUnary.
    QString Word()
    {
        SkipSpace();
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text[m_at].isLetter())
            ++m_at;
        return m_text.mid(start, m_at - start).toUpper();
    }
    // At most nine digits are read, which keeps toInt within int. "1234567890" reads 123456789 and
    // leaves the "0", which then fails to match the ")" or "," expected next.
    std::optional<int> Number()
    {
        SkipSpace();
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text[m_at].isDigit() && m_at - start < 9)
            ++m_at;
        if (m_at == start)
            return std::nullopt;
        return m_text.mid(start, m_at - start).toInt();
    }

    // Builds a flat join: "a & b & c" becomes one And with three parts. A single operand comes
    // back unwrapped, so no one-part "or" or "and" element is written. A missing operand after an
    // operator fails the whole read.
    std::optional<Term> ReadJoined(Term::Kind kind, QChar op, std::optional<Term> (Reader::*next)())
    {
        std::optional<Term> first = (this->*next)();
        if (!first)
            return std::nullopt;
        Term joined{kind, {*first}, {}, 0};
        while (Take(op)) {
            std::optional<Term> more = (this->*next)();
            if (!more)
                return std::nullopt;
            joined.parts.append(*more);
        }
        return joined.parts.size() == 1 ? joined.parts.first() : joined;
    }
    std::optional<Term> ReadOr() { return ReadJoined(Term::Kind::Or, u'|', &Reader::ReadAnd); }
    std::optional<Term> ReadAnd() { return ReadJoined(Term::Kind::And, u'&', &Reader::ReadUnary); }

    // "~" applies only to the unary term that follows, so "~a & b" means (not a) and b. CHECK is
    // accepted only for choices; INCOMPLETE and SEL only for fields. CHECK(n) needs n from 1 to
    // count and tests label n − 1 of "TF01". SEL(f, e) needs f from 1 to count and e of at least
    // 1. For example, SEL(2, 3) tests gap_1 for label 2.
    std::optional<Term> ReadUnary()
    {
        if (Take(u'~')) {
            std::optional<Term> inner = ReadUnary();
            if (!inner)
                return std::nullopt;
            return Term{Term::Kind::Not, {*inner}, {}, 0};
        }
        if (Take(u'(')) {
            std::optional<Term> inner = ReadOr();
            if (!inner || !Take(u')'))
                return std::nullopt;
            return inner;
        }
        const QString word = Word();
        const bool choice = m_responses.kind == QtiResponses::Kind::Choice;
        if (word == QLatin1String("UNANSWERED"))
            return Term{Term::Kind::Unanswered, {}, {}, 0};
        if (word == QLatin1String("INCOMPLETE") && !choice)
            return Term{Term::Kind::Incomplete, {}, {}, 0};
        if (word == QLatin1String("OTHER"))
            return Term{Term::Kind::Other, {}, {}, 0};
        if (word == QLatin1String("CHECK") && choice) {
            std::optional<int> n;
            if (!Take(u'(') || !(n = Number()) || !Take(u')') || *n < 1 || *n > m_responses.count)
                return std::nullopt;
            return Term{Term::Kind::Test, {}, QStringLiteral("TF01"), *n - 1};
        }
        if (word == QLatin1String("SEL") && !choice) {
            std::optional<int> field;
            std::optional<int> entry;
            if (!Take(u'(') || !(field = Number()) || !Take(u',') || !(entry = Number()) || !Take(u')')
                || *field < 1 || *field > m_responses.count || *entry < 1)
                return std::nullopt;
            return Term{Term::Kind::Test, {}, QStringLiteral("gap_%1").arg(*field - 1), *entry - 1};
        }
        return std::nullopt;
    }

    const QString& m_text;
    const QtiResponses& m_responses;
    qsizetype m_at = 0;
};

// A choice has one response. Fields give gap_0 up to gap_(count − 1), and a count of 0 gives an
// empty list.
QStringList respidents(const QtiResponses& responses)
{
    if (responses.kind == QtiResponses::Kind::Choice)
        return {QStringLiteral("TF01")};
    QStringList idents;
    for (int k = 0; k < responses.count; ++k)
        idents << QStringLiteral("gap_%1").arg(k);
    return idents;
}

// "unanswered" for every response, joined as asked; one alone stands as it is.
XmlElement appendUnanswered(const XmlNode& parent, const QStringList& idents, const QString& join)
{
    // With one ident, the "unanswered" sits straight under the parent. With no idents, nothing is
    // appended and the parent is returned.
    const XmlNode holder = idents.size() > 1 ? XmlAppendNewElement(parent, join) : parent;
    for (const QString& ident : idents)
        XmlSetAttribute(XmlAppendNewElement(holder, QStringLiteral("unanswered")), QStringLiteral("respident"), ident);
    return holder;
}

void appendTerm(const XmlNode& parent, const Term& term, const QtiResponses& responses)
{
    switch (term.kind) {
    case Term::Kind::Or:
    case Term::Kind::And: {
        const XmlElement joined
            = XmlAppendNewElement(parent, term.kind == Term::Kind::Or ? QStringLiteral("or") : QStringLiteral("and"));
        for (const Term& part : term.parts)
            appendTerm(joined, part, responses);
        return;
    }
    // The reader always gives a Not exactly one part.
    case Term::Kind::Not:
        appendTerm(XmlAppendNewElement(parent, QStringLiteral("not")), term.parts.first(), responses);
        return;
    case Term::Kind::Test:
        CQtiExport::AppendTerm(parent, QStringLiteral("varequal"), term.respident, QString::number(term.value));
        return;
    case Term::Kind::Unanswered:
        // Nothing chosen anywhere.
        appendUnanswered(parent, respidents(responses), QStringLiteral("and"));
        return;
    // For the fields gap_0 and gap_1 this writes and(or(unanswered gap_0, unanswered gap_1),
    // not(and(unanswered gap_0, unanswered gap_1))).
    case Term::Kind::Incomplete: {
        // Some fields left empty, but not all.
        const XmlElement both = XmlAppendNewElement(parent, QStringLiteral("and"));
        appendUnanswered(both, respidents(responses), QStringLiteral("or"));
        appendUnanswered(XmlAppendNewElement(both, QStringLiteral("not")), respidents(responses), QStringLiteral("and"));
        return;
    }
    case Term::Kind::Other:
        XmlAppendNewElement(parent, QStringLiteral("other"));
        return;
    }
}

// The text of the feedback a condition names: the item's own, else the
// database's global one.
QString feedbackText(CQtiExport& writer, const CItemQA& item, const QString& reference)
{
    // A reference without "#" is first matched against the idents of the item's own feedback.
    // Failing that, it is looked up as a global reference with "#" added. A reference that starts
    // with "#" goes straight to the writer's cached global lookup.
    if (!reference.startsWith(u'#')) {
        for (const CFeedback& own : item.feedback) {
            if (own.ident == reference)
                return own.text;
        }
        return writer.FeedbackText(u'#' + reference);
    }
    return writer.FeedbackText(reference);
}

} // namespace

// Returns false, having written nothing, for an item without conditions or with any unreadable
// condition. Only after every condition has parsed is BeginResprocessing called, with the item's
// score as the maximum.
bool WriteOwnLogic(CQtiExport& writer, const CItemQA& item, const QtiResponses& responses)
{
    if (item.conditions.isEmpty())
        return false;
    QList<Term> terms;
    for (const CRespRec& condition : item.conditions) {
        std::optional<Term> term = Reader(condition.expression, responses).Read();
        if (!term)
            return false;
        terms.append(*term);
    }
    writer.BeginResprocessing(item.score);
    for (qsizetype i = 0; i < terms.size(); ++i) {
        const CRespRec& condition = item.conditions[i];
        // Each condition keeps its own continue flag and points. Its feedback label comes from its
        // position, as "response_c<i>", so two conditions that name the same feedback write two
        // "itemfeedback" elements.
        const XmlElement respcondition = writer.AppendRespCondition(condition.continueWalk);
        appendTerm(XmlAppendNewElement(respcondition, QStringLiteral("conditionvar")), terms[i], responses);
        if (condition.score > 0)
            CQtiExport::AppendScore(respcondition, condition.score);
        if (!condition.feedbackRef.isEmpty())
            writer.WriteFeedbackText(respcondition, QStringLiteral("response_c%1").arg(i),
                                     feedbackText(writer, item, condition.feedbackRef));
    }
    return true;
}
