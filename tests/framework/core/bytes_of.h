#pragma once

#include <QByteArray>

#include <initializer_list>

// Bytes written as numbers, as a file layout documents them.
inline QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}
