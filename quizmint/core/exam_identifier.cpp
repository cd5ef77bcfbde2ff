/*
 * Builds exam identifiers from an abbreviation and millisecond clock values, moving to each new
 * clock value until the caller's test accepts a name.
 */
#include "quizmint/core/exam_identifier.h"

#include <QElapsedTimer>
#include <QThread>

#include <optional>

uint64_t MonotonicMilliseconds()
{
    QElapsedTimer timer;
    timer.start();
    return uint64_t(timer.msecsSinceReference());
}

QString ProposeExamIdentifier(const QString& abbreviation, const std::function<bool(const QString&)>& isFree,
                              const MillisecondClock& clock)
{
    std::optional<uint32_t> tried;
    for (;;) {
        // Only the low 32 bits of the clock are kept, matching the eight hex digits: 0x10A1B2C3D
        // gives "0A1B2C3D".
        const auto tick = uint32_t(clock());
        // A tick already tried would give the same name again, so the loop yields and reads the
        // clock again until its value changes.
        if (tried == tick) {
            QThread::yieldCurrentThread();
            continue;
        }
        tried = tick;
        const QString name =
            abbreviation + u'_' + QStringLiteral("%1").arg(tick, 8, 16, QChar(u'0')).toUpper();
        if (isFree(name))
            return name;
    }
}
