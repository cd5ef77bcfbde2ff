/*
 * Finds question elements by walking up from an element, reads their identifier, makes formatter
 * output one line for the page, and builds and starts the Duzedorivu command line.
 * JoinQuestionLines scans the HTML once. It copies script, pre and textarea elements unchanged
 * through their end tag and folds every other run of line breaks into one space.
 */
#include "editor/dialogs/question_markup.h"

#include "framework/core/file_path.h"
#include "framework/core/process_start.h"
#include "model/formatter/qa/formatter_qa.h"

namespace {

bool isQuestionName(const QString& text)
{
    // Case matters here: a name that starts with "qa" is no question.
    return text.startsWith(QStringLiteral("QA"));
}

// The element of a raw-text or preformatted kind whose start tag begins at
// `at` ("<script ...>"), lower-cased; empty for any other markup.
QString keptBreaksElementAt(const QString& html, qsizetype at)
{
    for (const char* name : {"script", "pre", "textarea"}) {
        const QLatin1String tag(name);
        // end is the index just after the tag name: for "<pre>" at 0 it is 0 + 1 + 3 = 4. The name
        // must be followed by the end of the text, '>', '/' or whitespace, so "<prefix>" does not
        // count as "pre".
        const qsizetype end = at + 1 + tag.size();
        if (end <= html.size() && QStringView(html).mid(at + 1, tag.size()).compare(tag, Qt::CaseInsensitive) == 0
            && (end == html.size() || html.at(end) == u'>' || html.at(end) == u'/' || html.at(end).isSpace()))
            return tag;
    }
    return QString();
}

} // namespace

HtmlElement FindQuestionElement(const HtmlElement& element, bool groupsOnly)
{
    // Nodes that are not elements are passed over without stopping the climb. The nearest match
    // wins, so a question FORM inside a group DIV is found before the DIV unless groupsOnly is
    // set.
    for (HtmlElement at = element; at; at = at.parentElement()) {
        if (!at.isElement())
            continue;
        if (!groupsOnly && at.hasTag(QStringLiteral("FORM")) && isQuestionName(at.name()))
            return at;
        if (at.hasTag(QStringLiteral("DIV")) && isQuestionName(at.id()))
            return at;
    }
    return HtmlElement();
}

QString QuestionIdent(const HtmlElement& element)
{
    if (element.hasTag(QStringLiteral("FORM")))
        return element.name();
    if (element.hasTag(QStringLiteral("DIV")))
        return element.id();
    return QString();
}

QString JoinQuestionLines(const QString& html)
{
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html.at(i);
        if (c == u'<') {
            const QString kept = keptBreaksElementAt(html, i);
            if (!kept.isEmpty()) {
                // Everything to the element's end tag goes as it is.
                const qsizetype close = html.indexOf(QStringLiteral("</") + kept, i + 1, Qt::CaseInsensitive);
                // With no end tag, the rest of the text is copied as it is. Otherwise the copy
                // stops right after "</" and the name, as in "</pre", and the closing '>' is then
                // copied as ordinary text.
                const qsizetype end = close < 0 ? html.size() : close + 2 + kept.size();
                out += QStringView(html).mid(i, end - i);
                i = end;
                continue;
            }
        }
        if (c == u'\r' || c == u'\n') {
            // A "\r\n" pair and several blank lines alike become a single space.
            while (i < html.size() && (html.at(i) == u'\r' || html.at(i) == u'\n'))
                ++i;
            out += u' ';
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString QuestionHtmlForPage(CFormatterQA& formatter, const CDatabaseQA& database, const QString& ident, bool dynamic)
{
    if (ident.isEmpty())
        return QString();
    return JoinQuestionLines(dynamic ? formatter.FormatDynPlaceholder(database, ident) : formatter.FormatItem(database, ident));
}

QStringList DuzedorivuArguments(int languageId, const QString& ident, const QString& databasePath)
{
    if (databasePath.isEmpty())
        return {};
    // Each flag and each value is its own list entry, so an ident with spaces stays one argument;
    // the database path comes last.
    QStringList arguments{QStringLiteral("/lang"), QString::number(languageId)};
    if (!ident.isEmpty())
        arguments << QStringLiteral("/id") << ident;
    arguments << databasePath;
    return arguments;
}

bool StartDuzedorivu(int languageId, const QString& ident, const QString& databasePath)
{
    CFilePath program = CFilePath::CFilePathOfKind(CFilePath::ProgramFile);
    program.SetFileName(QStringLiteral("Duzedorivu"));
    return RunProgram(program.path(), DuzedorivuArguments(languageId, ident, databasePath), false).started;
}
