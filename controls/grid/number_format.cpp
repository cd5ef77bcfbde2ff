#include "controls/grid/number_format.h"

#include <QDebug>

#include <cstdio>
#include <string>

namespace {

// Widths and precisions beyond this are refused: a stored format must not
// make a number cell allocate megabytes.
constexpr int kMaxFieldDigits = 2;

struct ParsedFormat
{
    QString prefix;
    std::string conversion; // "%" flags width precision conversion, without "l"
    QString suffix;
};

// Appends the literal text of [from, to) with "%%" turned into "%"; false
// when a lone "%" remains.
bool appendLiteral(const QString& format, qsizetype from, qsizetype to, QString& out)
{
    for (qsizetype i = from; i < to; ++i) {
        if (format.at(i) == u'%') {
            if (i + 1 >= to || format.at(i + 1) != u'%')
                return false;
            ++i;
        }
        out += format.at(i);
    }
    return true;
}

bool parse(const QString& format, ParsedFormat& parsed)
{
    // Find the one conversion that is not "%%".
    qsizetype start = -1;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) != u'%')
            continue;
        if (i + 1 < format.size() && format.at(i + 1) == u'%') {
            ++i;
            continue;
        }
        start = i;
        break;
    }
    if (start < 0)
        return false;
    qsizetype i = start + 1;
    std::string conversion = "%";
    while (i < format.size() && QStringView(u"-+ #0").contains(format.at(i)))
        conversion += char(format.at(i++).unicode());
    int digits = 0;
    while (i < format.size() && format.at(i).isDigit() && format.at(i).unicode() < 128) {
        conversion += char(format.at(i++).unicode());
        if (++digits > kMaxFieldDigits)
            return false;
    }
    if (i < format.size() && format.at(i) == u'.') {
        conversion += '.';
        ++i;
        digits = 0;
        while (i < format.size() && format.at(i).isDigit() && format.at(i).unicode() < 128) {
            conversion += char(format.at(i++).unicode());
            if (++digits > kMaxFieldDigits)
                return false;
        }
    }
    if (i < format.size() && format.at(i) == u'l')
        ++i;
    if (i >= format.size() || !QStringView(u"eEfgG").contains(format.at(i)))
        return false;
    conversion += char(format.at(i++).unicode());
    parsed.conversion = conversion;
    parsed.prefix.clear();
    parsed.suffix.clear();
    return appendLiteral(format, 0, start, parsed.prefix) && appendLiteral(format, i, format.size(), parsed.suffix);
}

} // namespace

bool IsValidNumberFormat(const QString& format)
{
    ParsedFormat parsed;
    return parse(format, parsed);
}

QString CheckedNumberFormat(const QString& format)
{
    if (IsValidNumberFormat(format))
        return format;
    qDebug() << "number format" << format << "refused; \"%lg\" used instead";
    return QStringLiteral("%lg");
}

QString FormatNumber(const QString& format, double value, const QLocale& locale)
{
    ParsedFormat parsed;
    if (!parse(format, parsed))
        parse(QStringLiteral("%lg"), parsed);
    // It has been checked: one floating conversion with at most two-digit
    // width and precision, so 400 characters hold any double it can write.
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, parsed.conversion.c_str(), value);
    QString number = QString::fromLatin1(buffer, std::clamp(n, 0, int(sizeof buffer) - 1));
    const QString point = locale.decimalPoint();
    if (point != QStringLiteral("."))
        number.replace(u'.', point);
    return parsed.prefix + number + parsed.suffix;
}

QStringList DefaultNumberFormats()
{
    return {QStringLiteral("%lg"), QStringLiteral("% 6.2lf")};
}
