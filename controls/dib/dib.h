#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>

class CArchive;
class QPainter;

// The description of a picture as archives hold it.
struct DibDescription
{
    int32_t type = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t widthBytes = 0;
    uint16_t planes = 0;
    uint16_t bitsPixel = 0;
};

// A picture held in true colour, with its palette, drawn by a painter and
// written to archives.
//
// Archive form: a 32-bit count of pixel bytes (0: no picture, nothing
// follows); a 24-byte description (type, width, height, bytes per row, 16-bit
// planes, 16-bit bits per pixel, 4 bytes of a pointer that mean nothing);
// then the pixel bytes, rows from the top down. Writing uses 24 bits per
// pixel, blue, green, red, rows padded to 4 bytes. Reading accepts 1, 4, 8,
// 16 (5-5-5, blue in the low bits), 24 and 32 bits per pixel; pictures of 8
// bits or fewer take a default colour table (black and white for 1, the 16
// standard colours for 4, the halftone table for 8).
class CDib
{
public:
    // Takes the picture over; false for an empty one.
    bool Attach(const QImage& image);
    // Loads the picture at its own size; false when it cannot be read.
    bool LoadFromFile(const QString& path);
    void Release();

    bool IsEmpty() const { return m_image.isNull(); }
    const QImage& GetImage() const { return m_image; }
    const DibDescription& GetDescription() const { return m_description; }
    // The picture's own colour table, or the halftone table when it has none.
    const QList<QRgb>& GetPalette() const { return m_palette; }

    // Draws the source part (null: the whole picture) into the destination
    // (null: the source rectangle's place); false without a picture.
    bool Draw(QPainter& painter, const QRect& destination = QRect(), const QRect& source = QRect()) const;

    // Reads or writes the archive form. A malformed record throws the
    // archive's error and leaves the object empty.
    void Serialize(CArchive& ar);

    static const QList<QRgb>& HalftoneTable();
    static const QList<QRgb>& StandardColours();

private:
    QImage m_image;
    DibDescription m_description;
    QList<QRgb> m_palette;
};

// Copies up to maximum colour-table entries of the picture into entries; the
// number copied (0 for a picture without a table).
int GetBitmapColorTable(const QImage& image, QRgb* entries, int maximum);

// Draws the source part of the picture into the destination: a plain copy
// when the sizes agree, else stretched. Null rectangles mean the whole
// picture at (0, 0). False for an empty picture.
bool DrawBitmapRect(QPainter& painter, const QImage& image, const QRect& destination = QRect(),
                    const QRect& source = QRect());
