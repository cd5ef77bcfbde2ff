/*
 * Reads, saves and writes matrix questions and checks their answers on a page. Columns and rows
 * are exchanged as "col" and "answer" children through ExchangeRecords, each record by its own
 * small function. WriteMatrixLines turns them into "@qa" source lines, which CTableQA reuses after
 * a line of its own. ShowAnswers and Evaluate treat the result records as laid out row by row, one
 * per column, and BuildConditions numbers cells the same way.
 */
#include "model/questions/matrix_qa.h"

#include "framework/xml/xml_exchange.h"
#include "model/questions/qa_source.h"
#include "model/questions/result_qa.h"
#include "model/questions/page_access.h"
#include "platform/html/html_dom.h"

namespace {
void exchangeColumn(CXmlExchange& one, CColMatrixQA& column)
{
    one.ExchangeText(QStringLiteral("width"), column.width);
    one.ExchangeNodeText(column.title);
}

void exchangeRow(CXmlExchange& one, CItemMatrixQA& row)
{
    // "sel" holds the row's 0-based right column, -1 when it has none.
    one.ExchangeInt(QStringLiteral("sel"), row.rightColumn);
    one.ExchangeNodeText(row.text);
}
} // namespace

void CMatrixQA::ReadColumnsAndRows(const XmlNode& element)
{
    CXmlExchange x(element, false);
    ExchangeRecords(x, QStringLiteral("col"), columns, exchangeColumn);
    ExchangeRecords(x, QStringLiteral("answer"), rows, exchangeRow);
}

void CMatrixQA::ReadContent(const XmlNode& element)
{
    CItemQA::ReadContent(element);
    // The base part reads the element either way; columns and rows are read only from an element
    // that is there.
    if (element)
        ReadColumnsAndRows(element);
}

void CMatrixQA::Exchange(CXmlExchange& x)
{
    CItemQA::Exchange(x);
    // Saving writes the columns first, then the rows, each after the other
    // children, as loading reads them.
    ExchangeRecords(x, QStringLiteral("col"), columns, exchangeColumn);
    ExchangeRecords(x, QStringLiteral("answer"), rows, exchangeRow);
}

void CMatrixQA::WriteSource(QString& out) const
{
    CItemQA::WriteSource(out);
    WriteMatrixLines(out);
}

void CMatrixQA::WriteMatrixLines(QString& out) const
{
    using QaSource::Place;
    out += QLatin1String("@qamatrix\r\n");
    // A column without a width takes the one before it, starting at "10": widths "", "20", "" are
    // written as 10, 20, 20.
    QString width = QStringLiteral("10");
    for (const CColMatrixQA& column : columns) {
        if (!column.width.isEmpty())
            width = column.width;
        out += QLatin1String("@qamatrixcol ") + QaSource::Text(width, Place::AfterTag) + QLatin1String("\r\n");
    }
    for (const CColMatrixQA& column : columns) {
        // An empty title is written as "<nbsp>", so the line still has text after its tag.
        const QString title = column.title.isEmpty() ? QStringLiteral("<nbsp>")
                                                     : QaSource::Text(column.title, Place::AfterTag);
        out += QLatin1String("@qamatrixtitle ") + title + QLatin1String("\r\n");
    }
    // Each cell is a line of its own, so a row can have any number of them.
    QString cells;
    // The cell lines are built once and repeated after each row: with 3 columns, "@qamatrixcell 1"
    // to "@qamatrixcell 3".
    for (qsizetype c = 1; c <= columns.size(); ++c)
        cells += QStringLiteral("@qamatrixcell %1\r\n").arg(c);
    for (const CItemMatrixQA& row : rows)
        out += QLatin1String("@qamatrixitem ") + QaSource::Text(row.text, Place::AfterTag) + u'|'
            + QString::number(columns.size()) + QLatin1String("\r\n") + cells;
    // A blank line ends the table.
    out += QLatin1String("\r\n");
}

bool CMatrixQA::ShowAnswers(const HtmlDocument& page, const CResultQA& result) const
{
    const HtmlElement form = FindFormElement(page);
    if (form.isNull())
        return false;
    // Only check and radio inputs are counted, so record k goes to the k-th of them in form order;
    // inputs beyond the records keep their state, and any value but "0" ticks.
    size_t k = 0;
    for (HtmlElement element : form.formElements()) {
        if (!element.hasTag(QStringLiteral("INPUT")) || !IsCheckOrRadioInput(element))
            continue;
        if (k < result.records.size())
            element.setChecked(result.records[k]->value != QLatin1String("0"));
        ++k;
    }
    // True once the form is found, whether or not there were records.
    result.ShowFeedback(page);
    return true;
}

int CMatrixQA::Evaluate(const CDatabaseQA* database, const HtmlDocument& page, CResultQA& result) const
{
    // With no columns the loop never runs and no record changes.
    const size_t perRow = size_t(columns.size());
    const size_t count = result.records.size();
    for (size_t r = 0; perRow > 0 && r < size_t(rows.size()); ++r) {
        // Row r covers records r * perRow to one short of (r + 1) * perRow: with 3 columns row 1
        // is records 3 to 5, and with only 4 records last is cut to 4.
        const size_t first = r * perRow;
        if (first >= count)
            break;
        const size_t last = std::min(first + perRow, count);
        bool answered = false;
        for (size_t i = first; i < last; ++i)
            answered = answered || result.records[i]->answered;
        if (answered) {
            for (size_t i = first; i < last; ++i)
                result.records[i]->answered = true;
        }
    }
    // The conditions run after the marking, so they see each row's cells marked together.
    return EvaluateConditions(database, page, result);
}

void CMatrixQA::CollectTexts(QStringList& texts) const
{
    CItemQA::CollectTexts(texts);
    for (const CColMatrixQA& column : columns)
        CollectText(texts, column.title);
    for (const CItemMatrixQA& row : rows)
        CollectText(texts, row.text);
}

bool CMatrixQA::TranslateTexts(const QStringList& keys, const QStringList& values)
{
    bool last = CItemQA::TranslateTexts(keys, values);
    for (CColMatrixQA& column : columns)
        TranslateText(keys, values, column.title, last);
    for (CItemMatrixQA& row : rows)
        TranslateText(keys, values, row.text, last);
    return last;
}

bool CMatrixQA::BuildConditions()
{
    DeleteConditions();
    // UNANSWERED is added first, INCOMPLETE only when there is more than one row, the scoring
    // condition next and OTHER last.
    AddCondition(QStringLiteral("UNANSWERED"), QStringLiteral("#qafb007"));
    if (rows.size() > 1)
        AddCondition(QStringLiteral("INCOMPLETE"), QStringLiteral("#qafb007"));
    QStringList terms;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (rows[r].rightColumn != -1)
            terms.append(QStringLiteral("CHECK(%1)").arg(r * columns.size() + rows[r].rightColumn + 1));
    }
    // The terms joined with " & " make one condition carrying the score; with no right column
    // anywhere there is none.
    if (!terms.isEmpty())
        AddCondition(terms.join(QLatin1String(" & ")), QStringLiteral("#qafb500"), score);
    AddCondition(QStringLiteral("OTHER"), QStringLiteral("#qafb300"));
    return true;
}

void CTableQA::WriteSource(QString& out) const
{
    // The layout document stays named for the program that draws it; the
    // rows and columns to tick are those of a matrix.
    CItemQA::WriteSource(out);
    // The layout line comes before the matrix lines.
    out += QLatin1String("@qatable ") + QLatin1String(kLayoutPath) + QLatin1String("\r\n");
    WriteMatrixLines(out);
}
