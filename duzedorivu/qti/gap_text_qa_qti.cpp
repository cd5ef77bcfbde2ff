/*
 * Writes a gap text question in QTI. The text is cut at its gap placeholders, and a response per
 * gap is placed between the pieces: a choice response for word lists, and a string or decimal
 * field otherwise. GapTerms turns each gap's answer into comparison terms, recognising three
 * number forms by regular expression. An answer that fits none of them falls back to a plain
 * equality and is marked not scorable. WriteGapVarequal writes a gap's terms, and WriteQti uses it
 * for each gap's own condition, for the all-correct condition and inside the negated
 * one-not-correct condition.
 */
#include "duzedorivu/qti/gap_text_qa_qti.h"

#include "duzedorivu/qti/qti_export.h"
#include "duzedorivu/qti/xhtml_pieces.h"
#include "framework/core/line_parser.h"
#include "framework/xml/xml_helpers.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// A number as the condition language writes it: a point for decimals, no
// grouping, an optional exponent.
#define GAP_NUMBER R"([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)"

// Matches "{n} = number", such as "{2} = 3.5"; group 1 is the gap number and group 2 the value.
const QRegularExpression& equalForm()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*\{(\d+)\}\s*=\s*()" GAP_NUMBER R"()\s*$)"));
    return re;
}

// Matches "NEARLY(n, value, tolerance)" with an optional '%' after the tolerance. Groups 1 to 4
// are the gap, the value, the tolerance and the percent sign or nothing.
const QRegularExpression& nearlyForm()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*NEARLY\s*\(\s*(\d+)\s*,\s*()" GAP_NUMBER R"()\s*,\s*()" GAP_NUMBER R"()\s*(%?)\s*\)\s*$)"));
    return re;
}

// Matches a two-sided range such as "{1} >= 2 & {1} < 5". Groups 1 and 4 are the gap numbers, 2
// and 5 the operators, and 3 and 6 the bounds.
const QRegularExpression& rangeForm()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*\{(\d+)\}\s*(>=|>)\s*()" GAP_NUMBER
                                                      R"()\s*&\s*\{(\d+)\}\s*(<=|<)\s*()" GAP_NUMBER R"()\s*$)"));
    return re;
}

#undef GAP_NUMBER

// A finite number, read without any locale.
bool readNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

QString writeNumber(double value)
{
    // Writes the shortest text that reads back to the same double, with no trailing zeros; for
    // example, 19.0 writes "19".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool namesGap(const QRegularExpressionMatch& match, int group, qsizetype g)
{
    bool ok = false;
    // Placeholders count from 1 and g from 0, so gap index 0 must be written {1}. A number too
    // large to parse fails through ok.
    return match.captured(group).toLongLong(&ok) == g + 1 && ok;
}

// The terms of a number condition; empty when it has none of the forms.
QList<CGapTextQA_QTI::Term> numberTerms(const QString& condition, qsizetype g)
{
    using Term = CGapTextQA_QTI::Term;
    // The value is written exactly as typed; the parse only confirms that it is a finite number.
    if (const QRegularExpressionMatch m = equalForm().match(condition); m.hasMatch()) {
        double v = 0;
        if (namesGap(m, 1, g) && readNumber(m.captured(2), v))
            return {Term{QStringLiteral("varequal"), m.captured(2), QString()}};
        return {};
    }
    if (const QRegularExpressionMatch m = nearlyForm().match(condition); m.hasMatch()) {
        double v = 0, t = 0;
        if (!namesGap(m, 1, g) || !readNumber(m.captured(2), v) || !readNumber(m.captured(3), t))
            return {};
        // As the evaluator reads it: a percentage is of the value.
        if (!m.captured(4).isEmpty())
            t = std::fabs(t * v / 100);
        // For example, NEARLY(1, 20, 5%) gives t = 1, so the terms are vargte 19 and varlte 21.
        // fabs keeps t positive when the value is negative.
        return {Term{QStringLiteral("vargte"), writeNumber(v - t), QString()},
                Term{QStringLiteral("varlte"), writeNumber(v + t), QString()}};
    }
    if (const QRegularExpressionMatch m = rangeForm().match(condition); m.hasMatch()) {
        double a = 0, b = 0;
        if (!namesGap(m, 1, g) || !namesGap(m, 4, g) || !readNumber(m.captured(3), a) || !readNumber(m.captured(6), b))
            return {};
        // Each bound keeps its strictness (> becomes vargt, >= vargte, < varlt, <= varlte), and
        // the bounds are written as typed.
        return {Term{m.captured(2) == QLatin1String(">=") ? QStringLiteral("vargte") : QStringLiteral("vargt"),
                     m.captured(3), QString()},
                Term{m.captured(5) == QLatin1String("<=") ? QStringLiteral("varlte") : QStringLiteral("varlt"),
                     m.captured(6), QString()}};
    }
    // Any other text, or a form that names another gap, yields no terms.
    return {};
}

QString gapIdent(qsizetype g)
{
    return QStringLiteral("gap_%1").arg(g);
}

// The words of a word list and the index of the right one (the list's last
// field, counted from 1, minus 1).
QStringList listWords(const QString& answer, qsizetype& rightIndex)
{
    // The last ';' field is the 1-based number of the right word: "red;green;blue;2" gives the
    // words red, green and blue, with rightIndex 1. When there are no fields, the result is no
    // words and -1.
    const CLineParser fields(answer, u';');
    rightIndex = fields.isEmpty() ? -1 : qsizetype(fields.GetInt(fields.size() - 1)) - 1;
    return fields.isEmpty() ? QStringList() : QStringList(fields.mid(0, fields.size() - 1));
}

} // namespace

QList<CGapTextQA_QTI::Term> CGapTextQA_QTI::GapTerms(qsizetype g, bool* scorable) const
{
    // g must be a valid index into gaps; it is not checked here.
    const CItemGapTextQA& gap = gaps[g];
    bool isScorable = true;
    QList<Term> terms;
    switch (gap.kind) {
    case CItemGapTextQA::Text:
        // "case" compares with regard to case only when it says "Yes".
        terms = {Term{QStringLiteral("varequal"), gap.answer, QStringLiteral("Yes")}};
        break;
    case CItemGapTextQA::TextNoCase:
        terms = {Term{QStringLiteral("varequal"), gap.answer, QStringLiteral("No")}};
        break;
    case CItemGapTextQA::List: {
        qsizetype right = -1;
        const QStringList words = listWords(gap.answer, right);
        // An index that names no word still yields a term, comparing with the index as text, but
        // the gap is marked unscorable.
        isScorable = right >= 0 && right < words.size();
        terms = {Term{QStringLiteral("varequal"), QString::number(right), QString()}};
        break;
    }
    default: // a number condition, a plain expression, or a type this program does not know
        terms = numberTerms(gap.answer, g);
        if (terms.isEmpty()) {
            isScorable = false;
            QString text = gap.answer;
            // Falls back to plain equality with this gap's own "{n} = " prefix removed: "{3} =
            // x+1" with g = 2 gives "x+1".
            text.remove(QStringLiteral("{%1} = ").arg(g + 1));
            terms = {Term{QStringLiteral("varequal"), text, QString()}};
        }
        break;
    }
    // scorable is optional; WriteGapVarequal passes none.
    if (scorable)
        *scorable = isScorable;
    return terms;
}

void CGapTextQA_QTI::WriteGapVarequal(CQtiExport&, qsizetype g, const XmlNode& parent) const
{
    // A range or NEARLY gap writes two sibling elements, so the conditionvar holding them requires
    // both.
    for (const Term& term : GapTerms(g)) {
        const XmlElement element = XmlAppendNewElement(parent, term.element);
        XmlSetAttribute(element, QStringLiteral("respident"), gapIdent(g));
        if (!term.caseAttribute.isEmpty())
            XmlSetAttribute(element, QStringLiteral("case"), term.caseAttribute);
        XmlSetText(element, term.value);
    }
}

void CGapTextQA_QTI::WriteQti(CQtiExport& writer)
{
    writer.WritePresentationText(text);
    const XmlElement flow = writer.Flow();
    // The sentence cut at its placeholders, each piece balanced; a gap whose
    // placeholder is missing gets its field right after the text written so far.
    const XhtmlPieces parts = SplitXhtmlAtGaps(writer.Html(gapText), int(gaps.size()));
    // A list gap gets a choice response over its words. Any other gap gets a fill-in field, which
    // is decimal unless the gap is text; a width of 0 leaves out the columns attribute.
    auto appendResponse = [&](qsizetype g) {
        const CItemGapTextQA& gap = gaps[g];
        if (gap.kind == CItemGapTextQA::List) {
            qsizetype right = -1;
            CQtiExport::AppendChoiceResponse(flow, gapIdent(g), listWords(gap.answer, right));
            return;
        }
        const bool isText = gap.kind == CItemGapTextQA::Text || gap.kind == CItemGapTextQA::TextNoCase;
        const XmlElement response =
            XmlAppendNewElement(flow, isText ? QStringLiteral("response_str") : QStringLiteral("response_num"));
        if (!isText)
            XmlSetAttribute(response, QStringLiteral("numtype"), QStringLiteral("Decimal"));
        XmlSetAttribute(response, QStringLiteral("ident"), gapIdent(g));
        XmlSetAttribute(response, QStringLiteral("rcardinality"), QStringLiteral("Single"));
        const XmlElement fib = XmlAppendNewElement(response, QStringLiteral("render_fib"));
        if (!isText)
            XmlSetAttribute(fib, QStringLiteral("fibtype"), QStringLiteral("Decimal"));
        if (gap.width != 0)
            XmlSetAttribute(fib, QStringLiteral("columns"), QString::number(gap.width));
    };
    auto appendPiece = [&](qsizetype i) {
        if (!parts.pieces[i].isEmpty())
            writer.WriteXhtmlMaterial(flow, parts.pieces[i]);
    };
    // parts.gaps holds, for each cut, the 1-based number of the gap whose placeholder ends that
    // piece. A piece goes before gap g only when its number matches, and the last piece is written
    // after all the responses when it is not empty.
    qsizetype cut = 0;
    for (qsizetype g = 0; g < gaps.size(); ++g) {
        if (cut < parts.gaps.size() && parts.gaps[cut] == g + 1)
            appendPiece(cut++);
        appendResponse(g);
    }
    appendPiece(cut);
    if (gaps.isEmpty())
        return;

    // termCount counts terms, not gaps, so a single NEARLY gap gives 2 and needs an "and" inside
    // "not".
    qsizetype termCount = 0;
    for (qsizetype g = 0; g < gaps.size(); ++g) {
        bool scorable = true;
        termCount += GapTerms(g, &scorable).size();
        // Unscorable gaps are reported by their number from 1, but they still get their
        // conditions.
        if (!scorable)
            writer.AddUnscoredGap(title, int(g + 1));
    }

    // Hand-written logic of a gap text tests the gaps' texts and numbers in
    // ways QTI's conditions cannot follow: its scoring is the automatic one.
    if (!automaticLogic)
        writer.AddSimplifiedItem(title);
    writer.BeginResprocessing(score);
    // Each gap's condition gives #qafb500 feedback named "<g>_response_0"; no per-gap condition is
    // written for a wrong answer.
    for (qsizetype g = 0; g < gaps.size(); ++g) {
        const XmlElement condition = writer.AppendRespCondition();
        WriteGapVarequal(writer, g, XmlAppendNewElement(condition, QStringLiteral("conditionvar")));
        writer.WriteFeedback(condition, QStringLiteral("%1_response_0").arg(g), QStringLiteral("#qafb500"));
    }

    // Every gap right gives the question's points.
    XmlElement condition = writer.AppendRespCondition();
    const XmlElement all = XmlAppendNewElement(condition, QStringLiteral("conditionvar"));
    for (qsizetype g = 0; g < gaps.size(); ++g)
        WriteGapVarequal(writer, g, all);
    // A score of zero or below adds no score element.
    if (score > 0)
        CQtiExport::AppendScore(condition, score);
    writer.WriteFeedback(condition, QStringLiteral("response_allcorrect"), QStringLiteral("#qafb500"));

    // "not" holds one term: several are joined by "and" inside it.
    condition = writer.AppendRespCondition();
    XmlElement negated =
        XmlAppendNewElement(XmlAppendNewElement(condition, QStringLiteral("conditionvar")), QStringLiteral("not"));
    // A single term goes straight into "not". With more terms, an "and" wraps them, so the negated
    // condition holds when any term fails.
    if (termCount > 1)
        negated = XmlAppendNewElement(negated, QStringLiteral("and"));
    for (qsizetype g = 0; g < gaps.size(); ++g)
        WriteGapVarequal(writer, g, negated);
    writer.WriteFeedback(condition, QStringLiteral("response_onenotcorrect"), QStringLiteral("#qafb300"));
}
