/*
 * Wraps the inherited formatter for question previews and test pages. LoadFormatFile prepares the
 * active output names and the format file list once, and each later call parses a source string,
 * builds the log's index and writes into a memory stream. Preview calls put PreviewHead before
 * their content and go through FormatSource, which writes only the first output and returns an
 * empty string when the output table is empty. Page calls build the index with the other flag and
 * write all output files into the stream, which is then returned as text or saved to a file.
 */
#include "model/formatter/qa/formatter_qa.h"

#include "framework/core/error_reporter.h"
#include "framework/core/mem_stream.h"
#include "framework/core/system_utilities.h"
#include "model/formatter/formatter_globals.h"
#include "model/formatter/qa/page_escape.h"
#include "model/questions/database_qa.h"
#include "model/questions/qa_source.h"

// Put before the content by FormatItem, FormatItemById, FormatDynPlaceholder and FormatText, so
// each preview source starts with the same two lines.
const QString CFormatterQA::PreviewHead = QStringLiteral("@doc\r\n@qaDummyTopic PREVIEW\r\n");

CFormatterQA::CFormatterQA()
{
    SetErrorReporter(&IErrorReporterTrace::Instance());
}

QString CFormatterQA::EscapeValue(QChar kind, const QString& value) const
{
    if (kind == u's')
        return PageEscape::ScriptString(value);
    return PageEscape::Attribute(value);
}

bool CFormatterQA::LoadFormatFile(const QString& folderList, const QString& formatFile)
{
    CFormatterGlobals& globals = CFormatterGlobals::Instance();
    QStringList outputs = globals.ActiveOutputNames();
    // Each of the three names is appended only when no active name matches it ignoring case, so
    // calling this again adds no duplicates.
    for (const QString& name : {FormatWithLanguageAbbrev(QStringLiteral("%s")), QStringLiteral("help"),
                                QStringLiteral("course")}) {
        if (!outputs.contains(name, Qt::CaseInsensitive))
            outputs.append(name);
    }
    globals.SetActiveOutputNames(outputs);
    // Format files accumulate in the list, so each call adds one more name before LoadFormatFiles
    // reads them all.
    formatFiles.append(formatFile.isEmpty() ? QStringLiteral("CourseQA.fmt") : formatFile);
    outputCodePage = 65001;
    return LoadFormatFiles(folderList);
}

QString CFormatterQA::FormatSource(const QString& source)
{
    ParseString(source);
    Log().BuildIndex(true);
    // An empty output table means the source produced nothing to write, so no stream is made and
    // the caller gets an empty string.
    if (Log().OutputTable().empty())
        return {};
    CMemStream stream;
    // Only the output at index 0 of the table is written.
    FormatToStream(0, stream);
    return stream.Text();
}

QString CFormatterQA::FormatItem(const CDatabaseQA& database, const QString& ident)
{
    return FormatSource(PreviewHead + database.GetItemSource(ident, true));
}

QString CFormatterQA::FormatItemById(const CDatabaseQA& database, const QString& ident)
{
    QString source = PreviewHead;
    // The database appends the item's source directly after the head, while FormatItem fetches the
    // source first with its second argument set.
    database.AppendItemSourceById(source, ident);
    return FormatSource(source);
}

QString CFormatterQA::FormatDynPlaceholder(const CDatabaseQA& database, const QString& ident)
{
    // The title and the file name are written as author text, so a "|" in
    // them cannot cut the line into more fields than the tag has.
    using QaSource::Place;
    return FormatSource(PreviewHead
                        + QStringLiteral("@qaDyn %1 | %2 | %3\r\n")
                              .arg(ident, QaSource::Text(database.GetItemTitle(ident), Place::AfterTag),
                                   QaSource::Text(database.GetFileName(), Place::AfterTag)));
}

QString CFormatterQA::FormatText(const QString& text)
{
    return FormatSource(PreviewHead + QStringLiteral("@normal\r\n") + text);
}

bool CFormatterQA::FormatToFile(const QString& source, const QString& path)
{
    CMemStream stream;
    formatPage(source, stream);
    // Saved with the same code page that LoadFormatFile sets; the result is whatever the save
    // reports.
    return stream.SaveToFile(path, 65001, true);
}

QString CFormatterQA::FormatPage(const QString& source)
{
    CMemStream stream;
    formatPage(source, stream);
    return stream.Text();
}

void CFormatterQA::formatPage(const QString& source, CMemStream& stream)
{
    ParseString(source);
    // Unlike FormatSource, the index is built with false and every output file is written, not
    // only the first.
    Log().BuildIndex(false);
    WriteOutputFiles(stream);
}
