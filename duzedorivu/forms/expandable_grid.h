#pragma once

// The grids of Duzedorivu's forms and dialogs.

#include "controls/grid/expandable_grid.h"
#include "controls/grid/grid_view.h"

// The plain grid control under the name Duzedorivu's dialogs use.
class CMyGridControl : public CGridControl
{
    Q_OBJECT
public:
    using CGridControl::CGridControl;
};
