#pragma once

// The texts of the statistics cells: counts and percentages padded to five
// characters (so that sorting the texts sorts the numbers), working times as
// hours and minutes, and the resource texts with "%d" and "%s" insertions.

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <optional>

// "%5d".
QString CountText(int64_t value);
// "%5d%%".
QString PercentText(int value);
// (int)(part × 100 / whole + 0.5); nothing when the whole is 0.
std::optional<int> Percent(int64_t part, int64_t whole);
// Minutes rounded up, "%02lld:%02lld" of hours and minutes (hours may take
// more digits).
QString WorkingTimeText(int64_t seconds);
// Whole minutes, "%06lld": what a time cell sorts and exports by.
QString WorkingTimeSortText(int64_t seconds);

// The template's "%d" and "%s" filled from the values in order ("%%" is a
// percent sign); nothing else of the template is read as a conversion. A
// missing value fills nothing.
QString FormatInsertions(const QString& format, const QVariantList& values);
// A resource string, or the fallback when no bundle holds it.
QString ResourceText(uint32_t id, const QString& fallback);
