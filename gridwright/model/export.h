#pragma once

// The chart's export settings: where a picture goes (clipboard or file), in
// which of the chart's formats, and each format's size and last file name.
// Stored in the layout file with the chart.

#include "gridwright/model/export_format.h"

#include <memory>
#include <vector>

class CArchive;

class CExport
{
public:
    enum Destination : int32_t { Clipboard = 0, File = 1 };

    // The chart's formats, in their fixed order: 0 the picture, 1 the bitmap.
    CExport();

    // Version 1, destination, selected format, then each format's record
    // (no count: the list is fixed). A selected format outside the list
    // loads as 0.
    void Serialize(CArchive& ar);

    CExportFormat& GetSelectedFormat() { return *m_formats[size_t(m_nSelectedFormat)]; }
    CExportFormat& GetFormat(int index) { return *m_formats[size_t(index)]; }
    int GetFormatCount() const { return int(m_formats.size()); }

    int32_t m_nDestination = Clipboard;
    int32_t m_nSelectedFormat = 0;

private:
    std::vector<std::unique_ptr<CExportFormat>> m_formats;
};
