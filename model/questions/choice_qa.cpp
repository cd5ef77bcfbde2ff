/*
 * Choice questions hold answers, each a right flag and a text; reading, exchanging, writing
 * source, collecting and translating texts run the CItemQA part first, then the answers in order.
 * FillSolution copies the right flags into a result. The two BuildConditions methods turn the
 * flags into expressions over CHECK(n), numbered from 1, each paired with a feedback key and, for
 * the fully right case, the score.
 */
#include "model/questions/choice_qa.h"

#include "framework/xml/xml_exchange.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/qa_source.h"
#include "model/questions/result_qa.h"

namespace {
void exchangeAnswer(CXmlExchange& one, CItemChoiceQA& answer)
{
    // ReadAnswerElements and Exchange both use this mapping, so the answer layout is defined only
    // here.
    one.ExchangeBool(QStringLiteral("sel"), answer.right);
    one.ExchangeNodeText(answer.text);
}
} // namespace

void CChoiceQA::ReadAnswerElements(const XmlNode& parent)
{
    CXmlExchange x(parent, false);
    ExchangeRecords(x, QStringLiteral("answer"), answers, exchangeAnswer);
}

void CChoiceQA::ReadContent(const XmlNode& element)
{
    CItemQA::ReadContent(element);
    // A null element still gets the base read but leaves answers untouched.
    if (element)
        ReadAnswerElements(element);
}

void CChoiceQA::Exchange(CXmlExchange& x)
{
    CItemQA::Exchange(x);
    ExchangeRecords(x, QStringLiteral("answer"), answers, exchangeAnswer);
}

void CChoiceQA::WriteSource(QString& out) const
{
    CItemQA::WriteSource(out);
    // Each answer becomes one CRLF-ended line, tagged "@qaCheck " for MultiChoice and "@qaRadio "
    // for any other type.
    const QLatin1String tag = type == MultiChoice ? QLatin1String("@qaCheck ") : QLatin1String("@qaRadio ");
    for (const CItemChoiceQA& answer : answers)
        out += tag + QaSource::Text(answer.text, QaSource::Place::AfterTag) + QLatin1String("\r\n");
}

void CChoiceQA::CollectTexts(QStringList& texts) const
{
    CItemQA::CollectTexts(texts);
    for (const CItemChoiceQA& answer : answers)
        CollectText(texts, answer.text);
}

bool CChoiceQA::TranslateTexts(const QStringList& keys, const QStringList& values)
{
    bool last = CItemQA::TranslateTexts(keys, values);
    for (CItemChoiceQA& answer : answers)
        TranslateText(keys, values, answer.text, last);
    return last;
}

bool CChoiceQA::FillSolution(CResultQA& result) const
{
    // The result must hold one record per answer; record i gets the right flag of answer i.
    if (!automaticLogic || result.records.size() != size_t(answers.size()))
        return false;
    for (qsizetype i = 0; i < answers.size(); ++i)
        result.records[size_t(i)]->SetCheck(answers[i].right);
    return true;
}

bool CSingleChoiceQA::BuildConditions()
{
    DeleteConditions();
    qsizetype right = -1;
    // Only the first right answer counts: with flags F, T, T the rule is CHECK(2).
    for (qsizetype i = 0; i < answers.size() && right < 0; ++i) {
        if (answers[i].right)
            right = i;
    }
    if (right >= 0) {
        AddCondition(QStringLiteral("UNANSWERED"), QStringLiteral("#qafb001"));
        AddCondition(QStringLiteral("CHECK(%1)").arg(right + 1), QStringLiteral("#qafb500"), score);
    } else {
        // Leaving everything unticked is the right answer.
        AddCondition(QStringLiteral("UNANSWERED"), QStringLiteral("#qafb500"), score);
    }
    AddCondition(QStringLiteral("OTHER"), QStringLiteral("#qafb300"));
    return true;
}

bool CMultiChoiceQA::BuildConditions()
{
    DeleteConditions();
    QStringList all, rightTerms, wrongTerms;
    // For flags T, F, T: all is "CHECK(1) & ~CHECK(2) & CHECK(3)", rightTerms hold CHECK(1) and
    // CHECK(3), wrongTerms hold CHECK(2).
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const QString term = QStringLiteral("CHECK(%1)").arg(i + 1);
        all.append(answers[i].right ? term : u'~' + term);
        (answers[i].right ? rightTerms : wrongTerms).append(term);
    }
    // With no right answer, leaving everything unticked earns the score.
    if (rightTerms.isEmpty()) {
        AddCondition(QStringLiteral("UNANSWERED"), QStringLiteral("#qafb500"), score);
        AddCondition(QStringLiteral("OTHER"), QStringLiteral("#qafb300"));
        return true;
    }
    const QString r = rightTerms.join(QLatin1String(" | "));
    const QString w = wrongTerms.join(QLatin1String(" | "));
    AddCondition(QStringLiteral("UNANSWERED"), QStringLiteral("#qafb001"));
    AddCondition(all.join(QLatin1String(" & ")), QStringLiteral("#qafb500"), score);
    // For that example the right-only rule is "(CHECK(1) | CHECK(3))& ~(CHECK(2))"; with no wrong
    // answers it is just the right terms in brackets.
    QString onlyRight = u'(' + r + u')';
    if (!wrongTerms.isEmpty())
        onlyRight += QLatin1String("& ~(") + w + u')';
    AddCondition(onlyRight, QStringLiteral("#qafb200"));
    // A mix of right and wrong ticks, "(CHECK(1) | CHECK(3)) & (CHECK(2))", gets #qafb210.
    if (!wrongTerms.isEmpty())
        AddCondition(u'(' + r + QLatin1String(") & (") + w + u')', QStringLiteral("#qafb210"));
    AddCondition(QStringLiteral("OTHER"), QStringLiteral("#qafb300"));
    return true;
}
