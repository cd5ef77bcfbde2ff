/*
 * Converts exam durations between seconds and text. Formatting is left to FormatSeconds; parsing
 * splits on ':' and weights the fields from the right as seconds, minutes and hours.
 */
#include "quizmint/core/exam_duration.h"

#include "framework/core/line_parser.h"
#include "framework/core/system_utilities.h"

#include <limits>

QString DurationToText(int32_t seconds)
{
    return FormatSeconds(seconds);
}

std::optional<int32_t> DurationFromText(const QString& text)
{
    const CLineParser fields(text, u':');
    if (fields.isEmpty() || fields.size() > 3)
        return std::nullopt;
    static constexpr int64_t kUnits[] = {1, 60, 3600};
    int64_t total = 0;
    // The last field is seconds, the one before minutes, the first hours.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString field = fields[i].trimmed();
        int64_t value = 0;
        for (const QChar c : field) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            // Checked after every digit, so the value never grows far past the 32-bit limit
            // however many digits the field has.
            value = value * 10 + (c.unicode() - u'0');
            if (value > std::numeric_limits<int32_t>::max())
                return std::nullopt;
        }
        // Weights run from the right: "1:2:3" gives 3600 + 120 + 3 = 3723, while "2:3" gives 120 +
        // 3 = 123.
        total += value * kUnits[fields.size() - 1 - i];
        // Checked after each field, so a field of at most the 32-bit maximum times 3600 still fits
        // in 64 bits.
        if (total > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    return int32_t(total);
}
