/*
 * Drives the export. Export resets the per-run state, finds the source's "questestinterop" root
 * and walks it through WriteItems, which hands each typed item to WriteItem. WriteItem builds the
 * matching question writer from the XML through writeWith and lets it write its own QTI through
 * the helpers here. The helpers share the current "item" and "resprocessing" elements.
 * WriteItemElement must come first for each question, since it replaces m_item and clears
 * m_resprocessing, and BeginResprocessing must come before AppendRespCondition and the scoring
 * writers. Texts pass through Html, which caches the formatter's HTML per text, and WriteMaterial
 * turns that HTML into XHTML before it is stored.
 */
#include "duzedorivu/qti/qti_export.h"

#include "duzedorivu/qti/choice_qa_qti.h"
#include "duzedorivu/qti/combo_box_qa_qti.h"
#include "duzedorivu/qti/gap_text_qa_qti.h"
#include "duzedorivu/qti/xhtml_pieces.h"
#include "framework/xml/xml_exchange.h"
#include "framework/xml/xml_helpers.h"
#include "model/formatter/qa/formatter_qa.h"

namespace {

// The "texttype" that every "mattext" from WriteXhtmlMaterial carries; the entries written by
// AppendChoiceResponse get none.
const QString kTextHtml = QStringLiteral("text/html");

// Builds a question of the writer's type and fills it from the source element through Exchange. It
// then opens the question's "item" element before WriteQti runs, because the question writer
// appends its presentation and scoring under m_item.
template <class Writer>
void writeWith(CQtiExport& writer, const XmlNode& element, uint32_t type)
{
    Writer item;
    item.type = type;
    CXmlExchange x(element, false);
    item.Exchange(x);
    writer.WriteItemElement(item);
    item.WriteQti(writer);
}

} // namespace

CQtiExport::CQtiExport(const CDatabaseQA& source, CFormatterQA& formatter)
    : m_source(source), m_formatter(formatter)
{
}

// Every call starts from empty counters, caches and element handles, and it sets the outcome on
// every return path.
bool CQtiExport::Export(const QString& path)
{
    m_questionCount = 0;
    m_unscoredGaps.clear();
    m_simplifiedItems.clear();
    m_html.clear();
    m_feedbackTexts.clear();
    m_item = XmlElement();
    m_resprocessing = XmlElement();

    // A null source document and a document without the root both end as NoSourceRoot, before any
    // output exists.
    const XmlNode sourceRoot = m_source.document.isNull()
        ? XmlNode()
        : XmlSelectSingleNode(m_source.document, QStringLiteral("questestinterop"));
    if (sourceRoot.isNull()) {
        m_outcome = Outcome::NoSourceRoot;
        return false;
    }
    if (!m_output.CreateEmptyDatabase()) {
        m_outcome = Outcome::SaveFailed;
        return false;
    }
    // The fresh output's root is where WriteItemElement appends every item, so groups of the
    // source leave no trace in the output.
    m_root = m_output.GetRoot();
    WriteItems(sourceRoot);
    // The handles are dropped once the walk ends, so the writer holds no output element between
    // exports.
    m_item = XmlElement();
    m_resprocessing = XmlElement();
    // The root of a QTI document must hold at least one item; an empty file
    // would only replace a good one with one that no reader accepts.
    if (m_questionCount == 0) {
        m_outcome = Outcome::NoQuestions;
        return false;
    }
    // Save is reached only when at least one item was written. When it fails, the counts and
    // reports of this walk stay readable.
    if (!m_output.Save(path)) {
        m_outcome = Outcome::SaveFailed;
        return false;
    }
    m_outcome = Outcome::Written;
    return true;
}

// A node with a non-zero "type" attribute is a question and is written. Any other node, the root
// or a group, is walked for its "item" children in order and recursively, so nested groups flatten
// into the root's children. Every question is written with "TF01" as the ident that
// WriteRespCondition and ResponseIdent give.
void CQtiExport::WriteItems(const XmlNode& node)
{
    if (XmlGetAttributeUInt(node, QStringLiteral("type"), 0) != 0) {
        m_responseIdent = QStringLiteral("TF01");
        WriteItem(node);
        return;
    }
    // Children that are not elements named "item" are skipped.
    for (XmlNode child = XmlGetFirstChild(node); child; child = child.nextSibling()) {
        if (child.isElement() && XmlGetNodeName(child) == QLatin1String("item"))
            WriteItems(child);
    }
}

// Only these four types are dispatched. Any other type returns false without touching the output
// or the count, so it drops out of the file. The count rises only after the writer has finished.
bool CQtiExport::WriteItem(const XmlNode& element)
{
    const uint32_t type = XmlGetAttributeUInt(element, QStringLiteral("type"), 0);
    switch (type) {
    case CItemQA::SingleChoice:
        writeWith<CSingleChoiceQA_QTI>(*this, element, type);
        break;
    case CItemQA::MultiChoice:
        writeWith<CMultiChoiceQA_QTI>(*this, element, type);
        break;
    case CItemQA::GapText:
        writeWith<CGapTextQA_QTI>(*this, element, type);
        break;
    case CItemQA::ComboBox:
        writeWith<CComboBoxQA_QTI>(*this, element, type);
        break;
    default:
        return false;
    }
    ++m_questionCount;
    return true;
}

// Splits the seconds into whole days and a rest; the rest's hours, minutes and seconds are padded
// to two digits. For example, 90061 gives 1 day and a rest of 3661, so the result is
// "P0Y0M1DT01H01M01S". Years and months are always zero, so a long limit shows as many days.
QString CQtiExport::FormatDuration(int32_t seconds)
{
    const int32_t days = seconds / 86400;
    const int32_t rest = seconds % 86400;
    return QStringLiteral("P0Y0M%1DT%2H%3M%4S")
        .arg(days)
        .arg(rest / 3600, 2, 10, QLatin1Char('0'))
        .arg(rest % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(rest % 60, 2, 10, QLatin1Char('0'));
}

// The new "item" becomes current and the previous resprocessing handle is cleared, so conditions
// land only in a resprocessing begun for this item.
void CQtiExport::WriteItemElement(const CItemQA& item)
{
    m_item = XmlAppendNewElement(m_root, QStringLiteral("item"));
    m_resprocessing = XmlElement();
    XmlSetAttribute(m_item, QStringLiteral("ident"), item.ident);
    XmlSetAttribute(m_item, QStringLiteral("title"), item.title);
    // A negative time limit means nothing, and no duration form can hold it.
    if (item.duration > 0)
        XmlSetText(XmlAppendNewElement(m_item, QStringLiteral("duration")), FormatDuration(item.duration));
}

// Memoizes the formatter per distinct text for the whole export; Export clears the map.
QString CQtiExport::Html(const QString& text)
{
    auto found = m_html.constFind(text);
    if (found == m_html.constEnd())
        found = m_html.insert(text, m_formatter.FormatText(text));
    return *found;
}

// A reference is looked up in the database once per export, whatever text comes back for it,
// including one the database lacks.
QString CQtiExport::FeedbackText(const QString& reference)
{
    auto found = m_feedbackTexts.constFind(reference);
    if (found == m_feedbackTexts.constEnd())
        found = m_feedbackTexts.insert(reference, m_source.GetGlobalFeedbackText(reference));
    return *found;
}

// Found by path under the current item; it is null until WritePresentationText has run for this
// item.
XmlElement CQtiExport::Flow() const
{
    return XmlSelectSingleNode(m_item, QStringLiteral("presentation/flow"));
}

// Creates "presentation" and "flow" anew. Flow returns the first match, so writers add their
// responses through it after this call.
void CQtiExport::WritePresentationText(const QString& text)
{
    const XmlElement presentation = XmlAppendNewElement(m_item, QStringLiteral("presentation"));
    WriteMaterial(XmlAppendNewElement(presentation, QStringLiteral("flow")), text);
}

void CQtiExport::WriteMaterial(const XmlNode& parent, const QString& text)
{
    WriteXhtmlMaterial(parent, HtmlToXhtml(Html(text)));
}

void CQtiExport::WriteXhtmlMaterial(const XmlNode& parent, const QString& xhtml)
{
    const XmlElement material = XmlAppendNewElement(parent, QStringLiteral("material"));
    const XmlElement mattext = XmlAppendNewElement(material, QStringLiteral("mattext"));
    XmlSetAttribute(mattext, QStringLiteral("texttype"), kTextHtml);
    XmlSetText(mattext, xhtml);
}

// The label's ident is its index in decimal, the same form WriteRespCondition uses for the
// "varequal" value.
XmlElement CQtiExport::WriteResponseLabel(const XmlNode& parent, int index, const QString& answer)
{
    const XmlElement label = XmlAppendNewElement(parent, QStringLiteral("response_label"));
    XmlSetAttribute(label, QStringLiteral("ident"), QString::number(index));
    WriteMaterial(label, answer);
    return label;
}

// Bounds the score variable from 0 to the points. Later AppendRespCondition calls attach their
// conditions to this element.
void CQtiExport::BeginResprocessing(uint32_t maxScore)
{
    m_resprocessing = XmlAppendNewElement(m_item, QStringLiteral("resprocessing"));
    const XmlElement outcomes = XmlAppendNewElement(m_resprocessing, QStringLiteral("outcomes"));
    const XmlElement decvar = XmlAppendNewElement(outcomes, QStringLiteral("decvar"));
    XmlSetAttribute(decvar, QStringLiteral("minvalue"), QStringLiteral("0"));
    XmlSetAttribute(decvar, QStringLiteral("maxvalue"), QString::number(maxScore));
}

// With "Yes" a reader goes on to test the following conditions; with "No" the walk stops at the
// first condition that holds.
XmlElement CQtiExport::AppendRespCondition(bool continueWalk)
{
    const XmlElement condition = XmlAppendNewElement(m_resprocessing, QStringLiteral("respcondition"));
    XmlSetAttribute(condition, QStringLiteral("continue"), continueWalk ? QStringLiteral("Yes") : QStringLiteral("No"));
    return condition;
}

// Static, so the logic writer can use it with any response ident, such as "gap_<n>".
XmlElement CQtiExport::AppendTerm(const XmlNode& parent, const QString& name, const QString& respident,
                                  const QString& value)
{
    const XmlElement term = XmlAppendNewElement(parent, name);
    XmlSetAttribute(term, QStringLiteral("respident"), respident);
    XmlSetText(term, value);
    return term;
}

// The action is "Add", so the points of every condition that holds are added up.
void CQtiExport::AppendScore(const XmlNode& condition, uint32_t points)
{
    const XmlElement setvar = XmlAppendNewElement(condition, QStringLiteral("setvar"));
    XmlSetAttribute(setvar, QStringLiteral("action"), QStringLiteral("Add"));
    XmlSetText(setvar, QString::number(points));
}

// Single cardinality lets the person choose one entry per response. The label idents are entry
// indexes from 0, the values that "SEL(n, v)" tests as v − 1.
void CQtiExport::AppendChoiceResponse(const XmlNode& flow, const QString& ident, const QStringList& entries)
{
    const XmlElement response = XmlAppendNewElement(flow, QStringLiteral("response_str"));
    XmlSetAttribute(response, QStringLiteral("ident"), ident);
    XmlSetAttribute(response, QStringLiteral("rcardinality"), QStringLiteral("Single"));
    const XmlElement choice = XmlAppendNewElement(response, QStringLiteral("render_choice"));
    for (qsizetype j = 0; j < entries.size(); ++j) {
        const XmlElement label = XmlAppendNewElement(choice, QStringLiteral("response_label"));
        XmlSetAttribute(label, QStringLiteral("ident"), QString::number(j));
        // The entry's text as it stands: a reader shows it in a list.
        XmlSetText(XmlAppendNewElement(XmlAppendNewElement(label, QStringLiteral("material")), QStringLiteral("mattext")),
                   entries[j]);
    }
}

// The test compares the current response with value in decimal; the feedback label is "response_"
// followed by the given label.
XmlElement CQtiExport::WriteRespCondition(int value, uint32_t points, bool negated, const QString& label,
                                          const QString& feedbackReference)
{
    const XmlElement condition = AppendRespCondition();
    XmlElement parent = XmlAppendNewElement(condition, QStringLiteral("conditionvar"));
    if (negated)
        parent = XmlAppendNewElement(parent, QStringLiteral("not"));
    AppendTerm(parent, QStringLiteral("varequal"), m_responseIdent, QString::number(value));
    if (points > 0)
        AppendScore(condition, points);
    if (!label.isEmpty())
        WriteFeedback(condition, QStringLiteral("response_") + label, feedbackReference);
    return condition;
}

void CQtiExport::WriteFeedback(const XmlNode& respcondition, const QString& label, const QString& feedbackReference)
{
    WriteFeedbackText(respcondition, label, FeedbackText(feedbackReference));
}

void CQtiExport::WriteFeedbackText(const XmlNode& respcondition, const QString& label, const QString& text)
{
    XmlSetAttribute(XmlAppendNewElement(respcondition, QStringLiteral("displayfeedback")), QStringLiteral("linkrefid"),
                    label);
    const XmlElement feedback = XmlAppendNewElement(m_item, QStringLiteral("itemfeedback"));
    XmlSetAttribute(feedback, QStringLiteral("ident"), label);
    WriteMaterial(XmlAppendNewElement(feedback, QStringLiteral("flow_mat")), text);
}

// Each answer's own condition shows only its feedback and adds no points. The two final conditions
// test the last right answer. With right flags [false, true, true], lastRight ends at 2, so only
// choosing answer 2 gives the points and any other choice shows the not-correct feedback.
void CQtiExport::WriteSingleChoiceResprocessing(const QList<bool>& right, uint32_t points)
{
    BeginResprocessing(points);
    int lastRight = -1;
    for (int i = 0; i < right.size(); ++i) {
        WriteRespCondition(i, 0, false, QString::number(i),
                           right[i] ? QStringLiteral("#qafb500") : QStringLiteral("#qafb300"));
        if (right[i])
            lastRight = i;
    }
    // The right answer gives the question's points.
    WriteRespCondition(lastRight, points, false, QStringLiteral("allcorrect"), QStringLiteral("#qafb500"));
    WriteRespCondition(lastRight, 0, true, QStringLiteral("onenotcorrect"), QStringLiteral("#qafb300"));
}

void CQtiExport::WriteMultipleChoiceResprocessing(const QList<bool>& right, uint32_t points)
{
    BeginResprocessing(points);
    // Each answer chosen shows its feedback.
    for (int i = 0; i < right.size(); ++i)
        WriteRespCondition(i, 0, false, QString::number(i), right[i] ? QStringLiteral("#qafb500") : QStringLiteral("#qafb300"));
    // The term that holds when answer i is as it should be; negated, when it is not.
    auto appendTerm = [this](const XmlNode& parent, int i, bool negated) {
        const XmlElement holder = negated ? XmlAppendNewElement(parent, QStringLiteral("not")) : parent;
        AppendTerm(holder, QStringLiteral("varequal"), m_responseIdent, QString::number(i));
    };
    // With right flags [true, false], the all-correct condition is varequal 0 and not(varequal 1),
    // and the one-not-correct condition below is or(not(varequal 0), varequal 1).
    XmlElement condition = AppendRespCondition();
    XmlElement conditionvar = XmlAppendNewElement(condition, QStringLiteral("conditionvar"));
    for (int i = 0; i < right.size(); ++i)
        appendTerm(conditionvar, i, !right[i]);
    // Every answer as it should be gives the question's points.
    if (points > 0)
        AppendScore(condition, points);
    WriteFeedback(condition, QStringLiteral("response_allcorrect"), QStringLiteral("#qafb500"));

    // The terms of one "conditionvar" are all required; one wrong answer is
    // enough here, so every term stands in one "or".
    condition = AppendRespCondition();
    conditionvar = XmlAppendNewElement(condition, QStringLiteral("conditionvar"));
    const XmlElement anyWrong = XmlAppendNewElement(conditionvar, QStringLiteral("or"));
    for (int i = 0; i < right.size(); ++i)
        appendTerm(anyWrong, i, right[i]);
    WriteFeedback(condition, QStringLiteral("response_onenotcorrect"), QStringLiteral("#qafb300"));
}
