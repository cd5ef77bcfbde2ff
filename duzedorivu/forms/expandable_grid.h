#pragma once

// The grids of Duzedorivu's forms and dialogs.

#include "controls/grid/grid_view.h"

// Grows when text is pasted past its last row, and whenever a form needs
// another row: the new rows go at the end, numbered in the heading column
// when the grid has one.
class CExpandableGrid : public CGridControl
{
    Q_OBJECT
public:
    using CGridControl::CGridControl;
    bool ExpandRows(int count) override;
};

// The plain grid control under the name Duzedorivu's dialogs use.
class CMyGridControl : public CGridControl
{
    Q_OBJECT
public:
    using CGridControl::CGridControl;
};
