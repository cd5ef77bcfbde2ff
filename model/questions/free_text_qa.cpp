/*
 * A free-text question whose answer is typed into a text area. Exchange adds the field's height
 * and the model answer, under the input child, to the base fields. WriteSource writes the source
 * markup, Evaluate shows the model answer as a hint when the question has no conditions, and the
 * translation pair adds the model answer to the base texts.
 */
#include "model/questions/free_text_qa.h"

#include "framework/xml/xml_exchange.h"
#include "model/questions/qa_source.h"
#include "platform/html/html_dom.h"

void CFreeTextQA::Exchange(CXmlExchange& x)
{
    CItemQA::Exchange(x);
    x.EnterChild(QStringLiteral("input"));
    x.ExchangeUInt(QStringLiteral("height"), height, 0);
    x.ExchangeNodeText(modelAnswer);
}

void CFreeTextQA::WriteSource(QString& out) const
{
    using QaSource::Place;
    // With no conditions the tag gets "nf"; ident "Q1" and height 5 give "@qatxtaformnf Q1|5|"
    // followed by CR LF.
    const QString head = QLatin1String("@qatxtaform") + (conditions.isEmpty() ? QLatin1String("nf ") : QLatin1String(" "))
        + ident + u'|' + QString::number(height) + QLatin1String("|\r\n");
    out += head + QaSource::Text(text, Place::LineStart);
    if (conditions.isEmpty()) {
        out += QLatin1String("\r\n");
        return;
    }
    // The hint is written only when the question has conditions.
    out += QLatin1String("|\r\n") + QaSource::Text(hint, Place::LineStart) + QLatin1String("\r\n");
}

int CFreeTextQA::Evaluate(const CDatabaseQA* database, const HtmlDocument& page, CResultQA& result) const
{
    if (!conditions.isEmpty())
        return CItemQA::Evaluate(database, page, result);
    // The hint element's id is "H" followed by the ident; a null page or a missing element changes
    // nothing, and 0 is returned either way.
    HtmlElement block = page.isNull() ? HtmlElement() : page.findElement(u'H' + ident);
    if (block) {
        block.setInnerHtml(modelAnswer);
        block.setAttribute(QStringLiteral("class"), QStringLiteral("qahint"));
    }
    return 0;
}

void CFreeTextQA::CollectTexts(QStringList& texts) const
{
    CItemQA::CollectTexts(texts);
    CollectText(texts, modelAnswer);
}

bool CFreeTextQA::TranslateTexts(const QStringList& keys, const QStringList& values)
{
    // last is carried from the base texts into the model answer.
    bool last = CItemQA::TranslateTexts(keys, values);
    TranslateText(keys, values, modelAnswer, last);
    return last;
}

bool CFreeTextQA::BuildConditions()
{
    DeleteConditions();
    AddCondition(QStringLiteral("UNANSWERED"), QStringLiteral("#qafb005"));
    // Two conditions: UNANSWERED with no score, then OTHER, which awards the question's score.
    AddCondition(QStringLiteral("OTHER"), QStringLiteral("#qafb700"), score);
    return true;
}
