#pragma once

// The word list of a database translation: every translatable text of a
// database in one column, for a translator to fill in a second one.
//
// The file is UTF-16LE with a byte-order mark and CR LF line ends. Line 1 is
// the header "Source Text;Translated Text"; every further line holds one
// text in double quotes, with a doubled quote for a quote inside and the
// escapes "\\" (backslash), "\n" (line feed) and "\r" (carriage return), so
// each text takes one line and reads back as it was written. When read, the
// file may also be UTF-8 or the ANSI code page (saved again by a
// spreadsheet), the header decides the separator (a tab when it has one,
// else ";"), and lines without both a source and a translation are skipped.

#include <QString>
#include <QStringList>

class CDatabaseQA;
class CFileException;

namespace WordList {

// One text as a line's field: escaped and quoted.
QString QuoteText(const QString& text);
// A field as read back: "\\", "\n" and "\r" turned back, left to right; a
// backslash before any other character stays as it is.
QString UnescapeText(const QString& field);

// The translatable texts of the database, each once, in list order: for
// every question or group (document order) the question's texts or the
// group's title; then the texts of every "feedback", of every metadata
// "comment" and of every "material" row.
QStringList CollectTexts(const CDatabaseQA& database);

// The file's whole text: header and one line per text.
QString Compose(const QStringList& texts);
// Writes the database's word list atomically; false, after the framework's
// file error message, when the file cannot be written (the old file, if
// any, stays as it was).
bool Write(const CDatabaseQA& database, const QString& path);

// The pairs of a word list's text, in file order (repeated sources kept).
void Parse(const QString& text, QStringList& sources, QStringList& translations);
// Reads and parses the file; false with the error when it cannot be read.
bool Read(const QString& path, QStringList& sources, QStringList& translations, CFileException* error);

} // namespace WordList
