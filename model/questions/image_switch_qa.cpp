/*
 * Image selection questions keep a list of pictures: entry 0 is the start picture, and later
 * entries are choosable regions. Exchange moves them as "area" children of a "map" element.
 * WriteSource emits the start picture line, then one map entry per region and finally one for the
 * start picture. ReadAnswers records, per region, whether the page's picture shows that region's
 * source, and ShowAnswers puts back the picture of the first set record. BuildConditions scores
 * the first region marked right.
 */
#include "model/questions/image_switch_qa.h"

#include "framework/xml/xml_exchange.h"
#include "model/questions/qa_source.h"
#include "model/questions/result_qa.h"
#include "platform/html/html_dom.h"

namespace {
void exchangeArea(CXmlExchange& x, CItemAreaQA& area)
{
    x.ExchangeText(QStringLiteral("src"), area.source);
    x.ExchangeText(QStringLiteral("shape"), area.shape);
    x.ExchangeText(QStringLiteral("coords"), area.coords);
    x.ExchangeBool(QStringLiteral("sel"), area.right);
}

// A map entry line; its fields are author text.
QString mapEntry(const CItemAreaQA& area)
{
    using QaSource::Place;
    return QLatin1String("\r\n@qamapentry ") + QaSource::Text(area.source, Place::AfterTag) + QLatin1String(" | ")
        + QaSource::Text(area.shape, Place::AfterTag) + QLatin1String(" | ")
        + QaSource::Text(area.coords, Place::AfterTag) + QLatin1String("\r\n");
}
} // namespace

void CImageSwitchQA::Exchange(CXmlExchange& x)
{
    CItemQA::Exchange(x);
    const bool hasMap = x.EnterChild(QStringLiteral("map"));
    // Without a map element the area list is left as it is.
    if (!hasMap)
        return;
    CXmlExchange nested = CXmlExchange::CXmlExchangeNested(x);
    ExchangeRecords(nested, QStringLiteral("area"), areas, exchangeArea);
}

void CImageSwitchQA::WriteSource(QString& out) const
{
    CItemQA::WriteSource(out);
    if (areas.isEmpty())
        return;
    out += QLatin1String("@qahotimg ") + QaSource::Text(areas[0].source, QaSource::Place::AfterTag)
        + QLatin1String("\r\n");
    for (qsizetype i = 1; i < areas.size(); ++i)
        out += mapEntry(areas[i]);
    // Entry 0 appears twice: in the @qahotimg line and as the last map entry.
    out += mapEntry(areas[0]);
}

bool CImageSwitchQA::ReadAnswers(const HtmlDocument& page, CResultQA& result) const
{
    // Without a page or a picture element no record is added and false is returned.
    const HtmlElement picture = page.isNull() ? HtmlElement() : page.findElement(u'I' + ident);
    if (picture.isNull())
        return false;
    const QString shown = picture.attributeText(QStringLiteral("src"));
    // Records are named "1", "2", ... after the region index; entry 0 gets none, so record k
    // belongs to areas[k + 1].
    for (qsizetype i = 1; i < areas.size(); ++i)
        result.AddRec(CResultRec::CResultRecBool(QString::number(i), shown == areas[i].source));
    return true;
}

bool CImageSwitchQA::ShowAnswers(const HtmlDocument& page, const CResultQA& result) const
{
    HtmlElement picture = page.isNull() ? HtmlElement() : page.findElement(u'I' + ident);
    if (picture.isNull())
        return false;
    // Only the first record whose value is not "0" counts: a set record at index 1 shows areas[2];
    // a record beyond the areas changes no picture.
    for (size_t k = 0; k < result.records.size(); ++k) {
        if (result.records[k]->value != QLatin1String("0")) {
            if (qsizetype(k) + 1 < areas.size())
                picture.setAttribute(QStringLiteral("src"), areas[qsizetype(k) + 1].source);
            break;
        }
    }
    result.ShowFeedback(page);
    return true;
}

bool CImageSwitchQA::BuildConditions()
{
    DeleteConditions();
    AddCondition(QStringLiteral("UNANSWERED"), QStringLiteral("#qafb001"));
    for (qsizetype i = 1; i < areas.size(); ++i) {
        if (areas[i].right) {
            // Only the first right region gets a condition; CHECK(i) refers to the record named i.
            AddCondition(QStringLiteral("CHECK(%1)").arg(i), QStringLiteral("#qafb500"), score);
            break;
        }
    }
    // Without a right region no all-right condition is written; OTHER decides.
    AddCondition(QStringLiteral("OTHER"), QStringLiteral("#qafb300"));
    return true;
}
