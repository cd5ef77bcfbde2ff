#pragma once

// The settings of the last Create HTML run. They belong to the program
// window, not to a layout: File New keeps them, and a layout file that is
// older than they are leaves them as they were.

#include <QString>

#include <cstdint>

class CArchive;

struct CHtmlSettings
{
    enum Layout : int32_t { Tabs = 0, SideBySide = 1, TableOnly = 2 };

    QString tableId;
    int32_t layout = Tabs;
    int32_t width = 600;
    int32_t height = 400;
    int32_t tableWidth = 250;
    // The chart is written with a fixed size in place of a view box.
    bool fixedSize = false;

    // The block at the end of a layout file: the identifier, four int32 and
    // the flag as one byte.
    void Serialize(CArchive& ar);

    bool operator==(const CHtmlSettings&) const = default;
};
