/*
 * Checks a number against its bounds, parses typed numbers and validates file names, each
 * returning a Verdict whose nonzero message id names the failure.
 */
#include "framework/core/data_exchange_checks.h"

#include "framework/core/file_utilities.h"
#include "framework/core/system_utilities.h"

namespace DataExchangeChecks {

Verdict CheckDoubleRange(double value, double minimum, double maximum, unsigned flags)
{
    // The test is written negated, so a NaN value fails an exclusive minimum. The minimum is
    // checked first, so a value below it reports that bound whatever the maximum is.
    if (flags & MinimumExclusive) {
        if (!(value > minimum))
            return {1015, FormatDoubleG(minimum)};
    } else if (value < minimum) {
        return {1016, FormatDoubleG(minimum)};
    }
    if (flags & MaximumExclusive) {
        if (!(value < maximum))
            return {1013, FormatDoubleG(maximum)};
    } else if (value > maximum) {
        return {1014, FormatDoubleG(maximum)};
    }
    return {};
}

Verdict ParseDoubleText(const QString& text, double& value)
{
    double parsed = 0;
    bool overflow = false;
    const qsizetype end = ParseDouble(text, parsed, overflow);
    if (end != text.size() || overflow)
        return {1012, QString()};
    value = parsed;
    return {};
}

Verdict CheckFileName(QString& name, bool mustExist)
{
    // The trimmed name is written back even when a check below fails.
    name = name.trimmed();
    if (name.isEmpty())
        return {1040, QString()};
    static const QString forbidden = QStringLiteral("*?[]|<>+=;,\"");
    for (QChar c : name) {
        if (forbidden.contains(c))
            return {61696, QString()};
    }
    if (mustExist && !FileExists(name))
        return {1041, QString()};
    return {};
}

} // namespace DataExchangeChecks
