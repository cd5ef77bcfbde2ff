/*
 * Turns numbers into the fixed-width texts of the statistics cells and fills resource templates.
 */
#include "reporter/core/cell_texts.h"

#include "platform/resources/resource_lookup.h"

QString CountText(int64_t value)
{
    // The number is right-aligned in five characters with spaces: 42 gives "   42". Longer numbers
    // are not cut.
    return QStringLiteral("%1").arg(value, 5);
}

QString PercentText(int value)
{
    return CountText(value) + u'%';
}

std::optional<int> Percent(int64_t part, int64_t whole)
{
    if (whole == 0)
        return std::nullopt;
    // Rounds half up for non-negative values: 1 of 3 gives 33.83 and so 33, while 2 of 3 gives 67.
    return int(double(part) * 100.0 / double(whole) + 0.5);
}

QString WorkingTimeText(int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Any part of a minute counts as a whole one: 59 seconds give "00:01", and 3601 seconds give
    // 61 minutes and "01:01".
    const int64_t minutes = seconds / 60 + (seconds % 60 != 0 ? 1 : 0);
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString WorkingTimeSortText(int64_t seconds)
{
    const int64_t minutes = seconds / 60;
    // A negative time gets a minus and five digits, so both forms are six characters long: -125
    // seconds give "-00002".
    if (minutes < 0)
        return u'-' + QStringLiteral("%1").arg(-minutes, 5, 10, QChar(u'0'));
    return QStringLiteral("%1").arg(minutes, 6, 10, QChar(u'0'));
}

QString FormatInsertions(const QString& format, const QVariantList& values)
{
    QString out;
    qsizetype next = 0;
    // For example, "%d of %s%%" with 3 and "ten" gives "3 of ten%".
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A lone percent sign at the end, or one before any other character, is copied as it is.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const QChar kind = format.at(i + 1);
        if (kind == u'%') {
            out += u'%';
            ++i;
        } else if (kind == u'd' || kind == u's') {
            if (next < values.size()) {
                const QVariant& value = values.at(next);
                out += kind == u'd' ? QString::number(value.toLongLong()) : value.toString();
            }
            ++next;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString ResourceText(uint32_t id, const QString& fallback)
{
    return Resources::ResourceLookup::current().string(id).value_or(fallback);
}
