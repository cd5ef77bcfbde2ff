#pragma once

// Number formats of number cells: printf-style texts read from files, so
// each is checked before use. A format may hold exactly one floating
// conversion (flags, width, precision, an optional "l", one of e E f g G)
// and otherwise only text and "%%".

#include <QLocale>
#include <QString>
#include <QStringList>

// The format itself when it passes the check, else "%lg" (with a debug line).
QString CheckedNumberFormat(const QString& format);
bool IsValidNumberFormat(const QString& format);

// The value written with the format in the locale's decimal point; a format
// that fails the check is written as "%lg".
QString FormatNumber(const QString& format, double value, const QLocale& locale);

// The two formats every grid starts with: "%lg" and "% 6.2lf".
QStringList DefaultNumberFormats();
