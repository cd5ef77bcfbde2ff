#pragma once

// Questions in a page: a FORM whose name begins with "QA", or (a question
// group, or a question made at run time) a DIV whose id begins with "QA".
// What the question commands find, write and start.

#include "platform/html/html_dom.h"

#include <QString>
#include <QStringList>

class CDatabaseQA;
class CFormatterQA;

// From the element up through its parents, the first question element: a
// FORM named "QA..." (not when groupsOnly) or a DIV with an id "QA...".
HtmlElement FindQuestionElement(const HtmlElement& element, bool groupsOnly);
// The FORM's name or the DIV's id; empty for any other element.
QString QuestionIdent(const HtmlElement& element);

// The formatter's question HTML made one line for the page: each run of
// carriage returns and line feeds becomes one space, except inside script,
// pre and textarea elements, whose line breaks stay.
QString JoinQuestionLines(const QString& html);

// What Insert Questions puts into the page for the question or group: its
// run-time placeholder when dynamic, else its formatted HTML, made one line.
QString QuestionHtmlForPage(CFormatterQA& formatter, const CDatabaseQA& database, const QString& ident, bool dynamic);

// The arguments Duzedorivu starts with for the project's database: the
// language, the question when there is one, and the database path, each one
// argument. Empty without a database path.
QStringList DuzedorivuArguments(int languageId, const QString& ident, const QString& databasePath);

// Starts the sibling program "Duzedorivu" of the running program with those
// arguments, without waiting (empty arguments without a database path).
// False when it could not be started.
bool StartDuzedorivu(int languageId, const QString& ident, const QString& databasePath);
