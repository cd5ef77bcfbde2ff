#pragma once

// The duration field of the exam dialogs: whole seconds shown as "h:mm:ss"
// (from one hour on) or "mm:ss", and read back from one, two or three fields
// separated by ':' (seconds; minutes and seconds; hours, minutes and
// seconds). A field may exceed 59, so "90" and "1:30" are both 90 seconds.

#include <QString>

#include <cstdint>
#include <optional>

QString DurationToText(int32_t seconds);

// The seconds the text stands for; none for an empty text, more than three
// fields, a field that is not decimal digits between blanks (an empty field
// counts as 0), or a total beyond a 32-bit signed number.
std::optional<int32_t> DurationFromText(const QString& text);
