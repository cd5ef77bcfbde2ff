#pragma once

// Little-endian bytes written by hand in the framework archive's encodings,
// for golden files and broken inputs of Gridwright's file sections.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <array>
#include <cstdint>

struct ArchiveBytes
{
    QByteArray b;
    ArchiveBytes& i32(int32_t v)
    {
        char d[4];
        qToLittleEndian(v, d);
        b.append(d, 4);
        return *this;
    }
    ArchiveBytes& u16(uint16_t v)
    {
        char d[2];
        qToLittleEndian(v, d);
        b.append(d, 2);
        return *this;
    }
    ArchiveBytes& u8(uint8_t v)
    {
        b.append(char(v));
        return *this;
    }
    ArchiveBytes& f64(double v)
    {
        char d[8];
        qToLittleEndian(v, d);
        b.append(d, 8);
        return *this;
    }
    // A string in the Unicode form, shorter than 255 units.
    ArchiveBytes& str(const QString& text)
    {
        b.append("\xFF\xFE\xFF", 3);
        b.append(char(text.size()));
        for (QChar c : text)
            u16(c.unicode());
        return *this;
    }
    // The tag of a class not seen before in the archive.
    ArchiveBytes& newClass(const char* name, uint16_t schema = 0)
    {
        u16(0xFFFF).u16(schema).u16(uint16_t(qstrlen(name)));
        b.append(name);
        return *this;
    }
    ArchiveBytes& add(const QByteArray& other)
    {
        b.append(other);
        return *this;
    }
};
