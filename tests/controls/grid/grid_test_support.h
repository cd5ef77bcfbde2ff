/*
 * Builds little-endian byte strings by hand so tests can lay out grid records field by field, and
 * StoreGrid returns what a grid writes through its own Serialize. Everything goes through b, which
 * keeps only the low byte of each int. i32 and w16 split a value into four or two bytes, low byte
 * first, and str, font, formatData and header are concatenations of these. header writes the
 * version, the 17 properties and the four counts, then one height of 25 per row and one width of
 * 60 per column.
 */
#pragma once

// Byte builders for hand-written grid records, and a recording notifier.

#include "controls/grid/grid_model.h"
#include "platform/archive/archive.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace GridBytes {

inline QByteArray b(std::initializer_list<int> values)
{
    QByteArray out;
    // Each value keeps only its low byte, so -1 becomes 0xFF and 256 becomes 0x00.
    for (int v : values)
        out.append(char(v & 0xFF));
    return out;
}

inline QByteArray i32(int64_t v)
{
    // Truncates to 32 bits and writes the low byte first: -12 gives F4 FF FF FF.
    const auto u = uint32_t(v);
    return b({int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), int((u >> 24) & 0xFF)});
}

inline QByteArray w16(int v) { return b({v & 0xFF, (v >> 8) & 0xFF}); }

// A string with the Unicode marker; short lengths only.
inline QByteArray str(const QString& text)
{
    // The length is a single byte that b masks, so "Arial" gives FF FE FF 05 followed by ten bytes
    // of UTF-16.
    QByteArray out = b({0xFF, 0xFE, 0xFF, int(text.size())});
    for (QChar ch : text)
        out += w16(ch.unicode());
    return out;
}

inline QByteArray classRecord(int schema, const char* name)
{
    // The name is written as its raw bytes, with no terminating zero.
    return b({0xFF, 0xFF}) + w16(schema) + w16(int(qstrlen(name))) + QByteArray(name);
}

// Sets the top bit of the 16-bit value, so index 1 is written as the bytes 01 80.
inline QByteArray classRef(int mapIndex) { return w16(0x8000 | mapIndex); }

// The 17 stored properties with their defaults.
inline QByteArray defaultProperties()
{
    QByteArray out = i32(0xDED8D0);
    for (int v : {3, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 5, 1, 1, 0, -1})
        out += i32(v);
    return out;
}

inline QByteArray header(int version, int rows, int fixedRows, int cols, int fixedCols)
{
    // For 2 rows and 3 columns the result is 4 + 68 + 16 + 8 + 12 = 108 bytes.
    QByteArray out = i32(version) + defaultProperties() + i32(rows) + i32(fixedRows) + i32(cols) + i32(fixedCols);
    for (int r = 0; r < rows; ++r)
        out += i32(25);
    for (int c = 0; c < cols; ++c)
        out += i32(60);
    return out;
}

// A font record with the face name as a string.
inline QByteArray font(const QString& face, int height = -12)
{
    return i32(height) + i32(0) + i32(0) + i32(0) + i32(0) + b({0, 0, 0, 0, 0, 0, 0, 0}) + str(face);
}

inline QByteArray formatData(const QString& face = QStringLiteral("Arial"), int usage = 0)
{
    return i32(4) + i32(0xFFFFFF) + i32(0) + font(face) + i32(usage);
}

inline QByteArray numberFormats() { return w16(2) + str(QStringLiteral("%lg")) + str(QStringLiteral("% 6.2lf")); }

} // namespace GridBytes

inline QByteArray StoreGrid(CGridModel& grid)
{
    QByteArray out;
    CArchive ar(&out);
    grid.Serialize(ar);
    return out;
}
