#pragma once

#include <QByteArray>

// Holds the bytes of a Windows metafile (as LoadMetaFileResource gives them)
// with a width and height, both 1000 at first. Drawing Windows metafiles is
// not supported here; the holder keeps the data for those who pass it on.
class CMetaFile
{
public:
    CMetaFile() = default;
    explicit CMetaFile(const QByteArray& bits) : m_bits(bits) {}

    bool IsEmpty() const { return m_bits.isEmpty(); }
    const QByteArray& GetBits() const { return m_bits; }
    void SetBits(const QByteArray& bits) { m_bits = bits; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }

private:
    QByteArray m_bits;
    int m_width = 1000;
    int m_height = 1000;
};
