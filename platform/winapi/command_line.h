#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Command lines as Windows programs split and quote them, so that a command
// line built in the Windows way can be started as an argument list.
namespace WinApi {

// Splits a whole command line whose first part is the program: the program
// ends at the first blank or tab outside double quotes, the quotes are
// removed and backslashes are taken as they stand. The rest is split as
// splitArguments does. Leading blanks are skipped; an empty line gives an
// empty list.
QStringList splitCommandLine(QStringView commandLine);

// Splits arguments by the run-time's rules: blanks and tabs outside double
// quotes separate; 2n backslashes before a quote give n backslashes and the
// quote opens or closes a quoted part; 2n+1 backslashes before a quote give
// n backslashes and a literal quote; backslashes before anything else stand
// as they are; inside a quoted part two quotes give one literal quote. An
// unterminated quoted part runs to the end.
QStringList splitArguments(QStringView arguments);

// The argument written so that splitArguments reads it back unchanged:
// unchanged when it is not empty and holds no blank, tab, line end, vertical
// tab or quote; else enclosed in quotes with every quote and the backslashes
// before a quote or the closing quote escaped.
QString quoteArgument(const QString& argument);

// The arguments quoted and joined with blanks.
QString joinArguments(const QStringList& arguments);

} // namespace WinApi
