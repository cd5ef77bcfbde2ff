#pragma once

// The chart's bitmap file: a device-independent bitmap of 24 bits per pixel
// without compression, rows bottom-up and padded to four bytes, behind the
// 14-byte file header ("BM", file size, offset of the pixel bits) and the
// 40-byte information header.

#include "framework/core/file_exception.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class CDibFile
{
public:
    static constexpr int kFileHeaderSize = 14;
    static constexpr int kInfoHeaderSize = 40;

    // The whole file for the image; empty for an empty image.
    static QByteArray Encode(const QImage& image);

    // Writes the file through the suite's save routine, so a failed write
    // leaves an old file whole. False, with the cause in *error, when the
    // file cannot be created or written.
    static bool Save(const QImage& image, const QString& path, CFileException* error = nullptr);
};
