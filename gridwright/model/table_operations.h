#pragma once

// Gridwright's edits of its table that the grid itself does not have:
// parts of a format applied to the selected cells with shared formats
// reused, the selected cells changed to another cell type, protection and
// radio grouping of the selected cells.

#include <QString>

#include <cstdint>

class CCellFormat;
class CGridModel;

class CTableOperations
{
public:
    // Parts of a format that ApplyFormat sets.
    enum FormatPart : uint32_t { Background = 1, TextColour = 2, Font = 4, Style = 8 };

    // Gives every selected cell the masked parts of `parts`. A cell whose
    // format has them already stays; otherwise the cell takes an equal
    // format of the list, else the first unused slot, else a new one. Use
    // counts stay exact. Whether any cell changed.
    static bool ApplyFormat(CGridModel& grid, const CCellFormat& parts, uint32_t mask);
    // Whether two formats have the same style, colours and font record.
    static bool SameFormat(const CCellFormat& a, const CCellFormat& b);

    // Replaces every selected cell that is not of the type's class by a new
    // one with the old cell's text (parsed by the new kind), format and
    // state. False for a type without a cell class.
    static bool ChangeCellType(CGridModel& grid, int typeCode);

    // The number format list holds at most this many entries: a cell keeps
    // its entry's index in one byte.
    static constexpr int kMaxNumberFormats = 256;
    // Every selected number cell takes the list entry of the text, appended
    // when the list lacks it. The entry's index; -1 when the text is new and
    // the list is full (nothing changes then).
    static int ApplyNumberFormat(CGridModel& grid, const QString& format);

    // Deletes cell format i: every cell whose index is not 0 and is i or
    // above moves down by one (the cells of format i to format i - 1), and
    // the entry goes. False, and nothing changes, for the only format or an
    // index outside the list.
    static bool DeleteCellFormat(CGridModel& grid, int index);

    // Sets or clears the protection flag of every selected cell.
    static void SetProtected(CGridModel& grid, bool protect);
    // Every selected radio cell groups with its row neighbours only
    // (horizontal) or its column neighbours only.
    static void SetRadioGrouping(CGridModel& grid, bool horizontal);
};
