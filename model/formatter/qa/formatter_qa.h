#pragma once

// The question formatter as the programs use it: the "@"-tag formatter loaded
// with "CourseQA.fmt", turning questions, groups, placeholders and whole test
// pages of a question database into HTML.

#include "model/formatter/auto_doc.h"

#include <QString>

class CDatabaseQA;

class CFormatterQA : public CAutoDoc
{
public:
    // Makes the discarding trace reporter the process-wide error reporter, so
    // the formatter's diagnostics are not shown.
    CFormatterQA();

    // Adds the output names (language abbreviation, "help", "course") that
    // are not active yet, appends the format file (default "CourseQA.fmt"),
    // sets UTF-8 output and loads the format files from the folder list.
    bool LoadFormatFile(const QString& folderList, const QString& formatFile = QString());

    // The HTML of a question or group with its button line.
    QString FormatItem(const CDatabaseQA& database, const QString& ident);
    // The HTML of the one question with the ident.
    QString FormatItemById(const CDatabaseQA& database, const QString& ident);
    // The HTML of the placeholder of a question the page shows from its database.
    QString FormatDynPlaceholder(const CDatabaseQA& database, const QString& ident);
    // A text written as a normal paragraph, with its formatter markup turned into HTML.
    QString FormatText(const QString& text);
    // Formats any source (a preview head plus lines) into a text.
    QString FormatSource(const QString& source);
    // Formats a complete source (a test page, for example) in input order and
    // saves it as UTF-8 with a byte-order mark. False after the framework's
    // file-error message when the file cannot be written.
    bool FormatToFile(const QString& source, const QString& path);
    // The same page as a text, for a caller that shows it from memory.
    QString FormatPage(const QString& source);

    // "v": an attribute value, "s": a script string (PageEscape).
    QString EscapeValue(QChar kind, const QString& value) const override;

    // The head of every preview source.
    static const QString PreviewHead;

private:
    void formatPage(const QString& source, CMemStream& stream);
};
