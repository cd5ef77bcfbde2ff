/*
 * Builds one learner's score sheet from the question database, either as HTML table rows or as
 * separated text. Both entry points walk the "questestinterop" node recursively. Items whose type
 * is 0 are folders and become heading rows; all other items become question rows through
 * readQuestion, which also adds each maximum and each points value into the running sums.
 * m_bTableStarted, m_nMaxSum and m_nScoreSum are never reset here, so a second call on the same
 * object keeps adding to them. The HTML walk writes folders where they stand, while the text walk
 * writes a level's questions before its subfolders, so the two sheets can order rows differently.
 */
#include "model/questions/database_qa_score.h"

#include "framework/core/separated_text.h"
#include "framework/html/page_cleanup.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/course_score.h"
#include "model/questions/qa_messages.h"
#include "model/questions/score_statistics.h"
#include "platform/winapi/crt_number.h"
#include "platform/winapi/list_separator.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A missing type attribute reads as 0, so an item without one counts as a folder; any nonzero type
// is a question.
bool isFolder(const XmlNode& item)
{
    return XmlGetElementAttributeInt(item, QStringLiteral("type"), 0) == 0;
}

// Appended piece by piece: a sheet has thousands of cells.
void appendCell(QString& out, const char* cssClass, QStringView content)
{
    // Neither the class nor the content is escaped here: callers pass literal class names and
    // content that is already escaped or numeric.
    out += QLatin1String("<td class=\"");
    out += QLatin1String(cssClass);
    out += QLatin1String("\">");
    out += content;
    out += QLatin1String("</td>");
}

// A bold title cell followed by emptyCells blank cells, so a heading row has as many cells as a
// question row (3 blanks with the attempts column, 2 without).
QString titleRow(const QString& title, int emptyCells)
{
    QString row = QStringLiteral("<tr class=\"Score\"><td class=\"Score\"><b>") + HtmlEscape(title)
        + QStringLiteral("</b></td>");
    for (int i = 0; i < emptyCells; ++i)
        row += QLatin1String("<td class=\"Score\"></td>");
    return row + QLatin1String("</tr>\n");
}

// Puts the text in place of the first printf conversion of the resource
// text and "%" in place of "%%"; the text never acts as a format.
QString fillConversion(const QString& format, const QString& value)
{
    // Matches "%%" or one printf conversion with flags, width, precision and length, e.g. "%d" or
    // "%-5.2lf"; for the format "Result: %d%%" and the value "75" the loop gives "Result: 75%".
    static const QRegularExpression conversion(QStringLiteral("%%|%[-+ #0]*[0-9]*(\\.[0-9]+)?(l|h|ll)?[dioufFeEgGsS]"));
    QString out;
    qsizetype pos = 0;
    bool filled = false;
    for (QRegularExpressionMatchIterator it = conversion.globalMatch(format); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the literal text between the previous match and this one.
        out += QStringView(format).mid(pos, m.capturedStart() - pos);
        if (m.captured() == u"%%")
            out += u'%';
        else if (!filled)
            out += value, filled = true;
        // Every match is skipped over, so conversions after the first filled one vanish from the
        // output instead of staying as text.
        pos = m.capturedEnd();
    }
    // The tail after the last match; a format with no conversion comes back unchanged and value is
    // not used.
    out += QStringView(format).mid(pos);
    return out;
}

} // namespace

// One question's row values: maxText is shown exactly as written, while maximum is its integer
// form, used in the sums and in the points comparison.
struct CDatabaseQAScore::Question
{
    QString title;
    QString maxText; // the "score" attribute as written
    int32_t maximum = 0;
    // points and attempts stay 0 when there is no course score or it holds no record for the
    // item's ident.
    int32_t points = 0;
    int32_t attempts = 0;
};

// Besides reading the item, adds its maximum and points to the object's sums, so reading the same
// item twice would count it twice.
CDatabaseQAScore::Question CDatabaseQAScore::readQuestion(const XmlNode& item, const CCourseScore* courseScore)
{
    Question q;
    q.title = XmlGetAttribute(item, QStringLiteral("title"));
    q.maxText = XmlGetAttribute(item, QStringLiteral("score"));
    q.maximum = WinApi::wtoi(q.maxText);
    // Without a course score the question still adds its maximum to m_nMaxSum, so the percentage
    // falls.
    if (courseScore) {
        if (const CQuestionScore* s = courseScore->Find(XmlGetAttribute(item, QStringLiteral("ident")))) {
            q.points = s->points;
            q.attempts = s->attempts;
        }
    }
    SaturatingAdd(m_nMaxSum, q.maximum);
    SaturatingAdd(m_nScoreSum, q.points);
    return q;
}

QString CDatabaseQAScore::scoreResultText() const
{
    // A zero maximum sum gives 0 rather than a division by zero; 15 points of 20 give 75.0, and 2
    // of 3 give 66.67, which "%.0f" prints as "67".
    const double percent = m_nMaxSum == 0 ? 0.0 : m_nScoreSum * 100.0 / m_nMaxSum;
    // The number goes through fillConversion, so the message text never acts as a format for it.
    return fillConversion(QaMessageText(QaMsg::ScoreResult), QString::asprintf("%.0f", percent));
}

// Recurses into a folder at the position where it stands. The first question found anywhere opens
// the table, and its header row carries the title of the level holding that question; each later
// level writes its title as a heading just before its own first question, so a level without
// direct questions writes no heading.
void CDatabaseQAScore::appendHtmlRows(const XmlNode& node, const CCourseScore* courseScore, QString& html)
{
    const XmlNodeList items = XmlSelectNodes(node, QStringLiteral("item"));
    QString title = XmlGetAttribute(node, QStringLiteral("title"));
    for (int32_t i = 0; i < XmlGetLength(items); ++i) {
        const XmlNode item = XmlGetItem(items, i);
        if (isFolder(item)) {
            appendHtmlRows(item, courseScore, html);
            continue;
        }
        // The table is opened lazily, so a database with no question produces no markup at all.
        if (!m_bTableStarted) {
            html += QLatin1String("<table class=\"Score\">\n<colgroup><col>");
            if (m_bShowAttempts)
                html += QLatin1String("<col align=\"right\" width=\"90\">");
            html += QLatin1String("<col align=\"right\" width=\"90\"><col align=\"right\" width=\"90\"></colgroup>\n");
            html += QStringLiteral("<tr class=\"Score\"><td class=\"Score\"><b>") + HtmlEscape(title)
                + QStringLiteral("</b></td>");
            if (m_bShowAttempts)
                appendCell(html, "ScoreImg ScoreTries", {});
            appendCell(html, "ScoreImg ScoreTotalPoints", {});
            appendCell(html, "ScoreImg ScorePoints", {});
            html += QLatin1String("</tr>\n");
            m_bTableStarted = true;
            // The header row already shows this level's title; clearing it prevents a second
            // heading row for it.
            title.clear();
        }
        if (!title.isEmpty()) {
            html += titleRow(title, m_bShowAttempts ? 3 : 2);
            title.clear();
        }
        const Question q = readQuestion(item, courseScore);
        html += QLatin1String("<tr class=\"Score\"><td class=\"Score\">");
        html += HtmlEscape(q.title);
        html += QLatin1String("</td>");
        if (m_bShowAttempts)
            appendCell(html, q.attempts == 1 ? "ScoreImg ScorePassed" : "ScoreImg ScoreFailed", QString::number(q.attempts));
        appendCell(html, "ScoreImg", HtmlEscape(q.maxText));
        // Full marks are passed, some points partial, none failed; a question with maximum 0 and 0
        // points counts as passed because equality is tested first.
        appendCell(html,
                   q.points == q.maximum ? "ScoreImg ScorePassed"
                       : q.points != 0   ? "ScoreImg ScorePartial"
                                         : "ScoreImg ScoreFailed",
                   QString::number(q.points));
        html += QLatin1String("</tr>\n");
    }
}

// Titles, maxima and grades come from the database: markup in them must not
// become part of the report page, so all of them are escaped.
QString CDatabaseQAScore::GetScoreHtml(const CCourseScore* courseScore, bool showAttempts)
{
    // Set before the walk, because both the rows and the summary cells depend on it.
    m_bShowAttempts = showAttempts;
    QString html;
    appendHtmlRows(XmlSelectSingleNode(document, QStringLiteral("questestinterop")), courseScore, html);
    // No question was found, so html is still empty and is returned without a summary or grade
    // line.
    if (!m_bTableStarted)
        return html;
    // Summary cells: the percentage text, a blank under the attempts column when it is shown, then
    // the maximum sum and the points sum.
    appendCell(html, "ScoreImg ScoreResult", scoreResultText());
    if (m_bShowAttempts)
        appendCell(html, "ScoreImg", u"&nbsp;");
    appendCell(html, "ScoreImg ScoreSum", QString::number(m_nMaxSum));
    appendCell(html, "ScoreImg ScoreSum", QString::number(m_nScoreSum));
    html += QLatin1String("</table>\n");
    CScoreStatistics statistics;
    ComputeScoreStatistics(courseScore, statistics);
    // A grade index of -1 means no grade applies, and then no grade line is written; the grade
    // text is escaped before it is inserted into the message.
    if (statistics.gradeIndex != -1)
        html += fillConversion(QaMessageText(QaMsg::GradeLine), HtmlEscape(statistics.gradeText));
    return html;
}

// Joins the cells with m_strSeparator, which GetScoreText sets before any row is written.
void CDatabaseQAScore::appendTextRow(QString& text, const QStringList& cells) const
{
    AppendSeparatedRow(text, cells, m_strSeparator);
}

void CDatabaseQAScore::appendTextRows(const XmlNode& node, const CCourseScore* courseScore, QString& text)
{
    const XmlNodeList items = XmlSelectNodes(node, QStringLiteral("item"));
    QString title = XmlGetAttribute(node, QStringLiteral("title"));
    const int titleCells = m_bShowAttempts ? 3 : 2;
    // The questions of a level first, its folders afterwards.
    for (int32_t i = 0; i < XmlGetLength(items); ++i) {
        const XmlNode item = XmlGetItem(items, i);
        if (isFolder(item))
            continue;
        // Unlike the HTML sheet, the first row is a title row even when this level's title is
        // empty; after that, only non-empty titles produce a row. The title cell is followed by
        // titleCells blanks.
        if (!m_bTableStarted || !title.isEmpty()) {
            QStringList row{title};
            for (int k = 0; k < titleCells; ++k)
                row.append(QString());
            appendTextRow(text, row);
            m_bTableStarted = true;
            title.clear();
        }
        const Question q = readQuestion(item, courseScore);
        QStringList row{q.title};
        if (m_bShowAttempts)
            row.append(QString::number(q.attempts));
        // The maximum is written as it appears in the database, and the points as a number.
        row << q.maxText << QString::number(q.points);
        appendTextRow(text, row);
    }
    // A second pass over the same items, so that subfolders come after all of this level's
    // questions.
    for (int32_t i = 0; i < XmlGetLength(items); ++i) {
        const XmlNode item = XmlGetItem(items, i);
        if (isFolder(item))
            appendTextRows(item, courseScore, text);
    }
}

QString CDatabaseQAScore::GetScoreText(const CCourseScore* courseScore, bool showAttempts, const QString* separator)
{
    m_bShowAttempts = showAttempts;
    // A non-empty separator is cut to its first 4 characters, so "; ;;x" becomes "; ;;"; a null or
    // empty separator falls back to WinApi::ListSeparator().
    m_strSeparator = separator && !separator->isEmpty() ? separator->left(4) : WinApi::ListSeparator();
    QString text;
    appendTextRows(XmlSelectSingleNode(document, QStringLiteral("questestinterop")), courseScore, text);
    // With no question the text is empty and gets no summary row.
    if (!m_bTableStarted)
        return text;
    // The summary row mirrors the HTML summary: result text, an optional blank cell, then the two
    // sums.
    QStringList summary{scoreResultText()};
    if (m_bShowAttempts)
        summary.append(QString());
    summary << QString::number(m_nMaxSum) << QString::number(m_nScoreSum);
    appendTextRow(text, summary);
    return text;
}
