/*
 * Appends count rows, each labelled with its new row index when the grid has fixed columns.
 */
#include "duzedorivu/forms/expandable_grid.h"

bool CExpandableGrid::ExpandRows(int count)
{
    const bool numbered = GetFixedColumnCount() > 0;
    for (int i = 0; i < count; ++i) {
        const int row = GetRowCount();
        InsertRow(numbered ? QString::number(row) : QString(), -1);
    }
    return true;
}
