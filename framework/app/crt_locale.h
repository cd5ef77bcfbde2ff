#pragma once

#include <QLocale>
#include <QStringView>

#include <optional>

// The locale that a C run-time locale name stands for, as the profile value
// "Language" and string 1007 write it: an English language name with an
// optional country and code page ("german", "English_United Kingdom.1252"),
// a three-letter language abbreviation ("deu"), a locale name ("de-DE",
// "de_AT.UTF-8"), or "C"/"POSIX". Nothing for a name the run time would refuse.
std::optional<QLocale> LocaleFromCrtName(QStringView name);
