#pragma once

// The list separator of the user's regional settings, which text exports
// put between cells. Linux locales have none; the usual pairing stands in:
// ";" where the decimal separator is ",", else ",".

#include <QString>

namespace WinApi {

// For the numeric locale of the process: the first non-empty of LC_ALL,
// LC_NUMERIC and LANG ("C" and "POSIX" have a decimal point), else the
// system locale.
QString ListSeparator();

} // namespace WinApi
