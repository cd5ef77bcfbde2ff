#pragma once

// Little-endian byte strings written field by field, for hand-written
// formula records.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstring>

class FormulaBytes
{
public:
    FormulaBytes& byte(uint8_t v)
    {
        m_bytes.append(char(v));
        return *this;
    }
    FormulaBytes& word(uint16_t v)
    {
        return byte(uint8_t(v)).byte(uint8_t(v >> 8));
    }
    FormulaBytes& dword(uint32_t v)
    {
        return word(uint16_t(v)).word(uint16_t(v >> 16));
    }
    FormulaBytes& int32(int32_t v) { return dword(uint32_t(v)); }
    FormulaBytes& real(double v)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return dword(uint32_t(bits)).dword(uint32_t(bits >> 32));
    }
    // The Unicode marker FF FE FF, the length (a byte below 255, else FF and
    // a word), the UTF-16 units.
    FormulaBytes& string(const QString& text)
    {
        byte(0xFF).word(0xFFFE);
        if (text.size() < 255)
            byte(uint8_t(text.size()));
        else
            byte(0xFF).word(uint16_t(text.size()));
        for (QChar c : text)
            word(c.unicode());
        return *this;
    }
    FormulaBytes& raw(const QByteArray& bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }

    // Fields 3 to 13 of a node record; nothing drawn yet, so the symbol
    // rectangle and the axis are 0.
    FormulaBytes& fields(uint32_t flags, int32_t rank, int32_t level, int32_t leftStep, int32_t rightStep,
                         uint16_t kind, const QString& text, const QString& name, uint32_t color)
    {
        dword(flags).int32(rank).int32(level).int32(leftStep).int32(rightStep).word(kind);
        string(text).string(name).dword(color);
        return int32(0).int32(0).int32(0).int32(0).int32(0);
    }
    // Fields 14 to 16.
    FormulaBytes& font(const QString& face, bool italic, bool bold)
    {
        return string(face).dword(italic ? 1 : 0).dword(bold ? 1 : 0);
    }
    // A variable without children: its record after its kind word.
    FormulaBytes& variable(const QString& text, int32_t level)
    {
        word(0).word(0);
        fields(3, 0, level, 0, 0, 27, text, QStringLiteral("variable"), 0x800000);
        font(QStringLiteral("Times New Roman"), true, false);
        return real(0.0).int32(1).int32(1);
    }

    const QByteArray& bytes() const { return m_bytes; }
    operator QByteArray() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
