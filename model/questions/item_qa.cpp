/*
 * Holds what every question item shares: XML exchange of the item, its conditions and feedback,
 * the formatter container line, and reading answers from the item's HTML form and putting them
 * back. It also runs the condition walk that scores a result. EvaluateConditions resolves "#name"
 * references in each condition to global feedback text before parsing. It then adds the points of
 * each condition that holds and gathers its feedback, stopping at the first holding condition
 * without continueWalk. Translation collects distinct texts and swaps them through parallel key
 * and value lists.
 */
#include "model/questions/item_qa.h"

#include "framework/xml/xml_exchange.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/condition_evaluator.h"
#include "model/questions/database_qa.h"
#include "model/questions/page_access.h"
#include "model/questions/qa_messages.h"
#include "model/questions/qa_source.h"
#include "model/questions/result_qa.h"
#include "platform/html/html_dom.h"

// ---- records

CRespRec CRespRec::CRespRecInit(const QString& expression, const QString& feedbackRef, uint32_t score,
                                bool continueWalk)
{
    return CRespRec{expression, feedbackRef, score, continueWalk};
}

void CRespRec::Exchange(CXmlExchange& x)
{
    // Score and continue flag are attributes; the expression and the feedback reference are the
    // texts of the child elements eval and ref.
    x.ExchangeUInt(QStringLiteral("score"), score, 0);
    x.ExchangeYesNo(QStringLiteral("continue"), continueWalk);
    x.EnterChild(QStringLiteral("eval"));
    x.ExchangeNodeText(expression);
    x.EnterChild(QStringLiteral("ref"));
    x.ExchangeNodeText(feedbackRef);
}

void CFeedback::Exchange(CXmlExchange& x)
{
    x.ExchangeText(QStringLiteral("ident"), ident);
    x.ExchangeText(QStringLiteral("class"), cssClass);
    x.ExchangeNodeText(text);
}

// ---- helpers

QList<XmlNode> ChildElements(const XmlNode& parent, const QString& name)
{
    // The copy is a snapshot, so RemoveChildElements can detach children while it iterates.
    const std::vector<XmlNode> elements = XmlChildElementsNamed(parent, name);
    return QList<XmlNode>(elements.begin(), elements.end());
}

void RemoveChildElements(const XmlNode& parent, const QString& name)
{
    for (const XmlNode& child : ChildElements(parent, name))
        XmlRemoveChild(parent, child);
}

bool LookupParallelText(const QStringList& keys, const QStringList& values, QString& text)
{
    if (text.isEmpty())
        return false;
    // Only the first equal key counts; a key with no value at its index leaves the text unchanged.
    const qsizetype index = keys.indexOf(text);
    if (index < 0 || index >= values.size())
        return false;
    text = values[index];
    return true;
}

// ---- CItemQA

CItemQA::~CItemQA() = default;

void CItemQA::ReadContent(const XmlNode& element)
{
    // A null template leaves score, text and hint as they were.
    if (element) {
        score = XmlGetAttributeUInt(element, QStringLiteral("score"), 0);
        text = XmlGetText(XmlSelectSingleNode(element, QStringLiteral("text")));
        hint = XmlGetText(XmlSelectSingleNode(element, QStringLiteral("hint")));
    }
    automaticLogic = true;
}

void CItemQA::Exchange(CXmlExchange& x)
{
    x.ExchangeText(QStringLiteral("title"), title);
    x.ExchangeText(QStringLiteral("ident"), ident);
    x.ExchangeUInt(QStringLiteral("type"), type, 0);
    x.ExchangeUInt(QStringLiteral("score"), score, 0);
    x.ExchangeInt(QStringLiteral("duration"), duration);
    x.ExchangeYesNo(QStringLiteral("WizGen"), automaticLogic);
    x.ExchangeUInt(QStringLiteral("version"), version, 0);

    // Conditions sit in a nested resprocessing element; feedback children sit directly under the
    // item.
    if (x.EnterChild(QStringLiteral("resprocessing"))) {
        CXmlExchange nested = CXmlExchange::CXmlExchangeNested(x);
        ExchangeRecords(nested, QStringLiteral("condition"), conditions,
                        [](CXmlExchange& one, CRespRec& rec) { rec.Exchange(one); });
    }
    ExchangeRecords(x, QStringLiteral("feedback"), feedback, [](CXmlExchange& one, CFeedback& fb) { fb.Exchange(one); });
    x.ExchangeChildText(QStringLiteral("text"), text);
    x.ExchangeChildText(QStringLiteral("hint"), hint);
}

bool CItemQA::SaveToDatabase(const XmlNode& parent)
{
    if (parent.isNull())
        return false;
    // An existing item with the same ident is rewritten in place, so saving twice adds no second
    // element.
    XmlNode element = XmlSelectByAttribute(parent, QStringLiteral("item"), QStringLiteral("ident"), ident);
    if (element.isNull())
        element = XmlAppendChild(parent, XmlCreateElement(XmlGetOwnerDocument(parent), QStringLiteral("item")));
    // True selects saving, as in ExchangeRecords.
    CXmlExchange x(element, true);
    Exchange(x);
    return true;
}

void CItemQA::WriteContainer(QString& out) const
{
    using QaSource::Place;
    out += QLatin1String("\r\n@qaContainer ") + ident + QLatin1String(" |\r\n");
    out += QaSource::Text(text, Place::LineStart) + QLatin1String(" |\r\n");
    out += QaSource::Text(hint, Place::LineStart) + QLatin1String("\r\n");
}

void CItemQA::WriteSource(QString& out) const
{
    WriteContainer(out);
}

HtmlElement CItemQA::FindFormElement(const HtmlDocument& page) const
{
    // The form itself: a question rendered into its placeholder sits inside
    // an element of the same id, which comes first in the page.
    HtmlElement element;
    for (const HtmlElement& form : page.isNull() ? HtmlElementList() : page.forms()) {
        // Either the id or the name may match; the first matching form in page order is used.
        if (form.id() == ident || form.name() == ident) {
            element = form;
            break;
        }
    }
    if (element.isNull()) {
        ShowQaMessage(QaMsg::NoForm);
        return {};
    }
    return element;
}

bool CItemQA::ReadAnswers(const HtmlDocument& page, CResultQA& result) const
{
    const HtmlElement form = FindFormElement(page);
    if (form.isNull())
        return false;
    for (const HtmlElement& element : form.formElements()) {
        CResultRec record;
        // Elements that ReadAnswerElement declines add no record.
        if (ReadAnswerElement(element, record))
            result.AddRec(record);
    }
    return true;
}

bool CItemQA::ShowAnswers(const HtmlDocument& page, const CResultQA& result) const
{
    const HtmlElement form = FindFormElement(page);
    if (form.isNull())
        return false;
    for (HtmlElement element : form.formElements()) {
        // Records are matched to elements by id; elements without a record keep their state.
        const CResultRec* rec = result.FindRec(element.id());
        if (!rec)
            continue;
        if (element.hasTag(QStringLiteral("INPUT"))) {
            if (IsCheckOrRadioInput(element))
                element.setChecked(rec->value != QLatin1String("0"));
            else
                element.setValue(rec->value);
        } else if (element.hasTag(QStringLiteral("TEXTAREA"))) {
            element.setValue(rec->value);
        } else if (element.hasTag(QStringLiteral("SELECT"))) {
            // Leading decimal digits, 0 without any.
            int32_t index = 0;
            for (QChar c : rec->value) {
                // The bound stops the loop before index * 10 + 9 can pass the int32_t range;
                // "12ab" gives 12 and "abc" gives 0.
                if (c < u'0' || c > u'9' || index > 100000000)
                    break;
                index = index * 10 + (c.unicode() - u'0');
            }
            element.setSelectedIndex(index);
        }
    }
    result.ShowFeedback(page);
    return true;
}

namespace {

// Upper bound on a condition's length while global feedback texts are inserted.
constexpr qsizetype kMaxResolvedLength = 1 << 20;

// Replaces every occurrence of name outside string literals; returns where
// the occurrence at `at` ends after the replacement.
qsizetype replaceOutsideLiterals(QString& text, const QString& name, const QString& replacement, qsizetype at)
{
    QString out;
    qsizetype end = at;
    bool inString = false;
    // The quote state flips before the name test. Example: text "#a + #a", name "#a", replacement
    // "xy" and at 5 give "xy + xy" and return 7.
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'"')
            inString = !inString;
        if (!inString && QStringView(text).sliced(i).startsWith(name)) {
            out += replacement;
            if (i == at)
                end = out.size();
            i += name.size();
            continue;
        }
        out += text[i++];
    }
    text = out;
    return end;
}

// Replaces "#name" references by the text of the global feedback of that
// ident; "##" stays as it is. A "#" inside a string literal is part of the
// text that the answer is compared with (a right answer "C#"), not a name.
QString resolveNames(const QString& expression, const CDatabaseQA* database)
{
    QString copy = expression;
    qsizetype pos = 0;
    bool inString = false;
    while (pos < copy.size()) {
        if (copy[pos] == u'"')
            inString = !inString;
        if (inString || copy[pos] != u'#') {
            ++pos;
            continue;
        }
        // "##" is skipped as a pair, so neither "#" starts a name.
        if (pos + 1 < copy.size() && copy[pos + 1] == u'#') {
            pos += 2;
            continue;
        }
        qsizetype end = pos + 1;
        // The name runs from "#" over letters and digits: "#fb1+2" gives "#fb1", and the lookup
        // uses it with the "#".
        while (end < copy.size() && copy[end].isLetterOrNumber())
            ++end;
        const QString name = copy.mid(pos, end - pos);
        // Without a database each name is replaced by an empty text.
        const QString replacement = database ? database->GetGlobalFeedbackText(name) : QString();
        // Every occurrence outside literals is replaced at once; the scan resumes after the first
        // replacement, so later inserted texts are scanned for further names.
        pos = replaceOutsideLiterals(copy, name, replacement, pos);
        // Feedback texts that name each other could grow the text without end.
        if (copy.size() > kMaxResolvedLength) {
            qCDebug(lcQuestions) << "condition too long after inserting global feedback texts";
            break;
        }
    }
    return copy;
}

} // namespace

int CItemQA::EvaluateConditions(const CDatabaseQA* database, const HtmlDocument& page, CResultQA& result) const
{
    // Feedback text is rebuilt on each evaluation; the class ends up as that of the last holding
    // condition.
    result.feedbackText.clear();
    int reached = 0;
    CConditionEvaluator evaluator;
    try {
        for (const CRespRec& rec : conditions) {
            // Names are resolved before parsing, so a global feedback text can supply part of the
            // expression.
            const QString expression = resolveNames(rec.expression, database);
            evaluator.SetText(expression);
            if (!evaluator.Evaluate(result))
                continue;
            reached += int(rec.score);
            QString fbText;
            QString fbClass;
            // A "#" reference names global feedback directly; a plain ident tries the item's own
            // feedback first and falls back to the global feedback of that ident.
            if (rec.feedbackRef.startsWith(u'#')) {
                if (database)
                    database->GetGlobalFeedback(rec.feedbackRef.mid(1), fbText, fbClass);
            } else {
                bool found = false;
                for (const CFeedback& fb : feedback) {
                    if (fb.ident == rec.feedbackRef) {
                        fbText = fb.text;
                        fbClass = fb.cssClass;
                        found = true;
                        break;
                    }
                }
                if (!found && database)
                    database->GetGlobalFeedback(rec.feedbackRef, fbText, fbClass);
            }
            // The placeholders take the answer numbers from the condition just evaluated.
            fbText.replace(QLatin1String("{FC}"), QString::number(evaluator.CurrentAnswer()));
            fbText.replace(QLatin1String("{FT}"), QString::number(evaluator.FirstTrueAnswer()));
            fbText.replace(QLatin1String("{FF}"), QString::number(evaluator.FirstFalseAnswer()));
            result.feedbackText += fbText;
            result.feedbackClass = fbClass;
            // A holding condition without continueWalk ends the walk; with UNANSWERED, CHECK(1),
            // OTHER in that order, the first that holds decides.
            if (!rec.continueWalk)
                break;
        }
    } catch (const CConditionError& e) {
        // On an error the points reached so far are returned, and the feedback gathered is not
        // shown in the page.
        if (e.messageId() == 0)
            qCDebug(lcQuestions) << "answer number below 1 in a condition of" << ident;
        return reached;
    } catch (const std::exception& e) {
        qCDebug(lcQuestions) << "evaluation of" << ident << "ended:" << e.what();
        return reached;
    }
    // Feedback reaches the page only when the walk ends without an error.
    result.ShowFeedback(page);
    return reached;
}

int CItemQA::Evaluate(const CDatabaseQA* database, const HtmlDocument& page, CResultQA& result) const
{
    return EvaluateConditions(database, page, result);
}

void CItemQA::CollectText(QStringList& texts, const QString& text)
{
    // Equal texts, empty ones included, enter the list once.
    if (!texts.contains(text))
        texts.append(text);
}

bool CItemQA::TranslateText(const QStringList& keys, const QStringList& values, QString& text, bool& last)
{
    last = LookupParallelText(keys, values, text);
    return last;
}

void CItemQA::CollectTexts(QStringList& texts) const
{
    CollectText(texts, title);
    CollectText(texts, text);
    CollectText(texts, hint);
}

bool CItemQA::TranslateTexts(const QStringList& keys, const QStringList& values)
{
    // Each call overwrites last, so the return value tells only whether the hint, the last text
    // tried, was replaced.
    bool last = false;
    TranslateText(keys, values, title, last);
    TranslateText(keys, values, text, last);
    TranslateText(keys, values, hint, last);
    return last;
}

bool CItemQA::BuildConditions()
{
    // The base type builds no conditions and leaves the existing ones in place.
    return false;
}

bool CItemQA::FillSolution(CResultQA&) const
{
    return false;
}

void CItemQA::AddCondition(const QString& expression, const QString& ref, uint32_t points, bool continueWalk)
{
    conditions.append(CRespRec::CRespRecInit(expression, ref, points, continueWalk));
}
