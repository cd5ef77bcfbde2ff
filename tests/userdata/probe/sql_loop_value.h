#pragma once

// What the probe's SQL write loop puts at a step, so that a test can tell
// which step a stored row comes from: "v<step>" and (step % 200) NUL bytes.

#include <QByteArray>

inline QByteArray SqlLoopValue(qint64 step)
{
    return QByteArray("v") + QByteArray::number(step) + QByteArray(int(step % 200), '\0');
}
