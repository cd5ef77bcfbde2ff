#pragma once

// The user file of the picture conversion tests: the tools' fixture file
// with these pictures added (each a stream as the pages' picture control
// writes it: kind 256, a flag, the format, the length and the metafile):
//   C1/P1/pict1   an enhanced metafile drawn with QPainter: rectangle, line, text
//   C1/P1/pict2   format 3
//   C1/P1/pict3   an enhanced metafile with a rectangle and a bitmap
//   C1/P1/pict4   a Windows metafile written by hand: window extent,
//                 rectangle, line, text (the same drawing as pict1)
//   C1/P1/pict5   a Windows metafile with a bitmap record
//   pict0         at the root: pict1's picture

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace PictViewFixture {

// Formats of a stored picture.
inline constexpr uint32_t kWindowsMetafile = 1;
inline constexpr uint32_t kEnhancedMetafile = 2;

// A picture stream; a Windows metafile gets the two values before its length.
QByteArray pictureStream(uint32_t format, const QByteArray& metafile);
// The same with the length given (may be wrong).
QByteArray pictureStream(uint32_t format, const QByteArray& metafile, uint32_t statedLength);

QByteArray drawnEmf();
QByteArray bitmapEmf();
QByteArray handWrittenWmf();
QByteArray bitmapWmf();

void build(const QString& path);

} // namespace PictViewFixture
