/*
 * Loads, saves, exports and scores a selection question made of three parallel lists: statements,
 * one right choice per statement, and the choices shared by every statement's list. Both loading
 * paths, ReadContent through ReadPairs and Exchange when reading, end in readLeftRight. Exchange
 * writes the same "left" and "right" children back. WriteSource, CollectTexts and TranslateTexts
 * walk the same lists, and BuildConditions and FillSolution use rightChoices to score and fill
 * answers.
 */
#include "model/questions/combo_box_qa.h"

#include "framework/xml/xml_exchange.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/qa_source.h"
#include "model/questions/result_qa.h"

// Each "left" child gives one statement (its node text) with its right choice (its "sel" value),
// and each "right" child gives one choice; the lists are appended to and are not cleared here.
void CComboBoxQA::readLeftRight(const XmlNode& element)
{
    for (const XmlNode& left : ChildElements(element, QStringLiteral("left"))) {
        CXmlExchange one(left, false);
        int32_t sel = 0;
        QString statement;
        one.ExchangeInt(QStringLiteral("sel"), sel);
        one.ExchangeNodeText(statement);
        statements.append(statement);
        rightChoices.append(sel);
    }
    for (const XmlNode& right : ChildElements(element, QStringLiteral("right")))
        choices.append(XmlGetText(right));
}

void CComboBoxQA::ReadPairs(const XmlNode& element)
{
    evaluationMode = XmlGetElementAttributeInt(element, QStringLiteral("eval"), 0);
    readLeftRight(element);
}

void CComboBoxQA::ReadContent(const XmlNode& element)
{
    CItemQA::ReadContent(element);
    if (element)
        ReadPairs(element);
}

void CComboBoxQA::Exchange(CXmlExchange& x)
{
    CItemQA::Exchange(x);
    const XmlNode item = x.GetNode();
    if (x.IsSaving()) {
        // Existing left and right children are removed first, so saving the same node again does
        // not add a second set.
        RemoveChildElements(item, QStringLiteral("left"));
        RemoveChildElements(item, QStringLiteral("right"));
        x.EnterChild(QStringLiteral("resprocessing"));
        x.ExchangeInt(QStringLiteral("eval"), evaluationMode);
        // Statements and right choices are kept the same length; a missing
        // right choice is written as 0, which no answer matches.
        for (qsizetype i = 0; i < statements.size(); ++i) {
            x.CreateChild(QStringLiteral("left"));
            CXmlExchange one(x.GetCurrentNode(), true);
            int32_t sel = i < rightChoices.size() ? rightChoices[i] : 0;
            QString statement = statements[i];
            one.ExchangeInt(QStringLiteral("sel"), sel);
            one.ExchangeNodeText(statement);
        }
        for (QString choice : choices) {
            x.CreateChild(QStringLiteral("right"));
            x.ExchangeNodeText(choice);
        }
    } else {
        // A missing resprocessing child means evaluation mode 0.
        evaluationMode = x.EnterChild(QStringLiteral("resprocessing"))
            ? XmlGetElementAttributeInt(x.GetElement(), QStringLiteral("eval"), 0)
            : 0;
        readLeftRight(item);
    }
}

void CComboBoxQA::WriteSource(QString& out) const
{
    using QaSource::Place;
    // The options block is built once and repeated after every @qasel line: 2 statements and 3
    // choices give 2 @qasel lines, each followed by the same 3 @qaselopt lines. Right choices are
    // not written.
    out += QLatin1String("\r\n@qaselform ") + ident + QLatin1String(" |\r\n");
    out += QaSource::Text(text, Place::LineStart) + QLatin1String(" |\r\n");
    out += QaSource::Text(hint, Place::LineStart) + QLatin1String("\r\n");
    QString options;
    for (const QString& choice : choices)
        options += QLatin1String("@qaselopt ") + QaSource::Text(choice, Place::AfterTag) + QLatin1String("\r\n");
    for (const QString& statement : statements)
        out += QLatin1String("@qasel ") + QaSource::Text(statement, Place::AfterTag) + QLatin1String("\r\n") + options;
}

void CComboBoxQA::CollectTexts(QStringList& texts) const
{
    CItemQA::CollectTexts(texts);
    for (const QString& s : statements)
        CollectText(texts, s);
    for (const QString& c : choices)
        CollectText(texts, c);
}

bool CComboBoxQA::TranslateTexts(const QStringList& keys, const QStringList& values)
{
    // last starts as the base class result and is passed through every TranslateText call,
    // statements first, then choices, matching the order CollectTexts gathers them; its final
    // value is returned.
    bool last = CItemQA::TranslateTexts(keys, values);
    for (QString& s : statements)
        TranslateText(keys, values, s, last);
    for (QString& c : choices)
        TranslateText(keys, values, c, last);
    return last;
}

bool CComboBoxQA::FillSolution(CResultQA& result) const
{
    // Needs automatic logic and exactly one record per statement; record i gets statement i's
    // right choice, or 0 past the end of rightChoices.
    if (!automaticLogic || result.records.size() != size_t(statements.size()))
        return false;
    for (qsizetype i = 0; i < statements.size(); ++i)
        result.records[size_t(i)]->SetIndex(i < rightChoices.size() ? rightChoices[i] : 0);
    return true;
}

bool CComboBoxQA::BuildConditions()
{
    DeleteConditions();
    const qsizetype n = rightChoices.size();
    // n counts right choices, not statements; with one list the unanswered feedback is #qafb010,
    // otherwise #qafb011, which INCOMPLETE shares.
    const QString emptyRef = n < 2 ? QStringLiteral("#qafb010") : QStringLiteral("#qafb011");
    AddCondition(QStringLiteral("UNANSWERED"), emptyRef);
    if (n > 1)
        AddCondition(QStringLiteral("INCOMPLETE"), QStringLiteral("#qafb011"));
    QStringList terms;
    // Example: rightChoices {2, 3} give SEL(1, 2) and SEL(2, 3); the full score goes to "SEL(1, 2)
    // & SEL(2, 3)", and mode 0 adds "SEL(1, 2) | SEL(2, 3)". With no right choices only UNANSWERED
    // and OTHER are added.
    for (qsizetype i = 0; i < n; ++i)
        terms.append(QStringLiteral("SEL(%1, %2)").arg(i + 1).arg(rightChoices[i]));
    if (!terms.isEmpty())
        AddCondition(terms.join(QLatin1String(" & ")), QStringLiteral("#qafb500"), score);
    if (n > 1) {
        // Mode 1 adds one negated term per list with score 0 and the extra true flag, and returns
        // without the OR and OTHER conditions.
        if (evaluationMode == 1) {
            for (qsizetype i = 0; i < n; ++i)
                AddCondition(u'~' + terms[i], QStringLiteral("#qafb310"), 0, true);
            return true;
        }
        AddCondition(terms.join(QLatin1String(" | ")), QStringLiteral("#qafb210"));
    }
    // Also with one list in mode 1, so that a wrong answer gets feedback.
    AddCondition(QStringLiteral("OTHER"), QStringLiteral("#qafb300"));
    return true;
}
