#pragma once

// Windows metafiles written by hand for the tests, from the published record
// layout: a header of 9 words, then records of a 32-bit size in words, a
// 16-bit function and 16-bit parameters (points as y then x), and the end
// record. Nothing here uses the reader under test.

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace WmfTest {

inline void put16(QByteArray& out, uint16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void put32(QByteArray& out, uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Parameters as 16-bit words.
inline QByteArray words(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        put16(out, uint16_t(int16_t(v)));
    return out;
}

// A COLORREF: red, green, blue, 0.
inline QByteArray colour(uint8_t r, uint8_t g, uint8_t b)
{
    return QByteArray() + char(r) + char(g) + char(b) + char(0);
}

class WmfBuilder
{
public:
    explicit WmfBuilder(uint16_t objects = 4) : m_objects(objects) {}

    WmfBuilder& record(uint16_t function, const QByteArray& parameters)
    {
        QByteArray p = parameters;
        if (p.size() % 2)
            p.append('\0');
        return sized(uint32_t(3 + p.size() / 2), function, p);
    }
    WmfBuilder& record(uint16_t function, std::initializer_list<int> parameters)
    {
        return record(function, words(parameters));
    }
    // A record whose stated size in words is given, whatever it holds.
    WmfBuilder& sized(uint32_t sizeInWords, uint16_t function, const QByteArray& parameters)
    {
        put32(m_records, sizeInWords);
        put16(m_records, function);
        m_records.append(parameters);
        m_maxRecord = std::max<uint32_t>(m_maxRecord, sizeInWords);
        return *this;
    }

    // Pen: style, width, colour.
    WmfBuilder& pen(int style, int width, const QByteArray& rgb)
    {
        return record(0x02FA, words({style, width, 0}) + rgb);
    }
    // Brush: style, colour, hatch.
    WmfBuilder& brush(int style, const QByteArray& rgb, int hatch = 0)
    {
        return record(0x02FC, words({style}) + rgb + words({hatch}));
    }
    // Font: height, weight, face (8-bit), charset.
    WmfBuilder& font(int height, int weight, const QByteArray& face, uint8_t charset = 0)
    {
        QByteArray p = words({height, 0, 0, 0, weight});
        p += QByteArray("\0\0\0", 3) + char(charset) + QByteArray("\0\0\0\0", 4);
        p += face + '\0';
        return record(0x02FB, p);
    }
    // TEXTOUT at (x, y) with 8-bit text.
    WmfBuilder& text(int x, int y, const QByteArray& text)
    {
        QByteArray p = words({int(text.size())}) + text;
        if (p.size() % 2)
            p.append('\0');
        return record(0x0521, p + words({y, x}));
    }

    // The metafile: optional placeable header, header, records, end record.
    QByteArray bytes(bool withEnd = true, const int* placeableBox = nullptr) const
    {
        QByteArray records = m_records;
        if (withEnd) {
            put32(records, 3);
            put16(records, 0);
        }
        QByteArray out;
        if (placeableBox) {
            put32(out, 0x9AC6CDD7u);
            put16(out, 0);
            for (int i = 0; i < 4; ++i)
                put16(out, uint16_t(int16_t(placeableBox[i])));
            put16(out, 1440);
            put32(out, 0);
            uint16_t sum = 0;
            for (qsizetype i = 0; i + 1 < out.size(); i += 2)
                sum ^= qFromLittleEndian<uint16_t>(out.constData() + i);
            put16(out, sum);
        }
        put16(out, 1);      // in memory
        put16(out, 9);      // header words
        put16(out, 0x0300); // version
        put32(out, uint32_t((18 + records.size()) / 2));
        put16(out, m_objects);
        put32(out, m_maxRecord);
        put16(out, 0);
        return out + records;
    }

private:
    QByteArray m_records;
    uint16_t m_objects;
    uint32_t m_maxRecord = 3;
};

} // namespace WmfTest
