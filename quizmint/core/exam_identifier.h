#pragma once

// The unique identifier proposed for a new exam: the interface language's
// abbreviation, "_" and eight upper-case hexadecimal digits of a millisecond
// clock ("ENU_0A1B2C3D"), taken at the next tick until the name is free.

#include <QString>

#include <cstdint>
#include <functional>

using MillisecondClock = std::function<uint64_t()>;

// Milliseconds of a clock that never goes back.
uint64_t MonotonicMilliseconds();

// Calls the clock until it gives a value not tried yet whose name isFree
// accepts; a name that is taken waits for the clock's next value.
QString ProposeExamIdentifier(const QString& abbreviation, const std::function<bool(const QString&)>& isFree,
                              const MillisecondClock& clock = MonotonicMilliseconds);
