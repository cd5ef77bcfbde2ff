#pragma once

// What the image dialog edits, and the markup and attributes made of it: the
// tag the Insert Image command puts into the page, the image element filled
// from and written back by Edit Image, the source that makes the page load
// the file again, and the picture's natural size.

#include "platform/html/html_dom.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct ImageValues
{
    QString src;
    QString title;
    QString alt;
    QString border;
    int32_t alignIndex = 0; // into AlignValues(); 0: no alignment
    bool specifySize = false;
    QString width;
    QString height;
    QString hspace;
    QString vspace;
};

// The values the alignment entries stand for, entry 0 empty.
const QStringList& ImageAlignValues();
// The index of the value (case ignored); 0 when none matches.
int32_t ImageAlignIndex(const QString& value);

// "<img src=... />" with src (as given: the caller has made it relative)
// first, then title, alt, align, height and width (only when the size is
// specified), border, hspace and vspace, each only when not empty. Values
// are escaped for an attribute.
QString BuildImageTag(const ImageValues& values, const QString& src);

// The values of an image element: src, title and alt as written, the
// alignment, width and height from the inline style and else from the
// attributes (the size counts as specified when either is set), border,
// hspace and vspace.
ImageValues ReadImageValues(const HtmlElement& image);
// Writes the values back: src as given, title and alt set or removed, the
// alignment, the width and height attributes removed and the size written
// into the inline style (or removed from it), border, hspace and vspace set
// or removed.
void ApplyImageValues(HtmlElement image, const ImageValues& values);

// The src with any text from its last "?" on replaced by "?v=" and the tick
// count in upper-case hexadecimal.
QString RefreshedImageSource(const QString& src, uint32_t tickCount);

// With the size not specified and a src given: the picture's pixel size as
// "<n>px" (src after the page folder when relative). False, values
// unchanged, when the size is specified or the file is no picture.
bool TakeNaturalImageSize(ImageValues& values, const QString& pageFolder);
