#pragma once

// Turns a Windows metafile into an enhanced metafile of the records the
// suite plays: window and viewport origin and extent, colours, background
// mode, text alignment, polygon fill mode, pens, solid, hollow and hatched
// brushes and fonts (created, selected, deleted), move to and line to,
// polylines, polygons, poly-polygons, rectangles, ellipses, arcs, text,
// save and restore, intersect-clip, and the state records that change
// nothing drawn (mapping mode, raster operation, stretch mode, layout,
// mapper flags, comments). Any other record stops the conversion: a picture
// is converted whole or not at all.
//
// Object-table indexes become handle indexes one higher (an enhanced
// metafile's index 0 is the metafile itself). When the metafile sets a
// window extent but no viewport extent, the viewport gets the window's size,
// so one logical unit is one unit of the result.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace Emf {

struct WmfConversion
{
    enum class Status {
        Converted,
        NotWmf,       // no Windows metafile header
        Damaged,      // a record that does not fit, an object index outside the table, no end record
        Untranslated, // a record (or a form of one) that is not converted
        Limit,        // saves nested deeper than kMaxWmfSaveDepth, or too many objects
    };
    Status status = Status::NotWmf;
    QByteArray emf; // the enhanced metafile when converted
    // The record that stopped the conversion: its offset and function.
    uint32_t offset = 0;
    uint16_t function = 0;

    bool ok() const { return status == Status::Converted; }
    // "record 0x0922 at offset 40 is not converted", for logs.
    QString describe() const;
};

inline constexpr int kMaxWmfSaveDepth = 1000;

WmfConversion ConvertWmfToEmf(const QByteArray& wmf);

} // namespace Emf
