#pragma once

// The table tab: the suite's grid view with Gridwright's new-table defaults
// and the context menus of the cell kinds.

#include "controls/grid/grid_view.h"

class CGridViewEx : public CGridView
{
    Q_OBJECT
public:
    explicit CGridViewEx(QWidget* parent = nullptr);

    // The right click on a cell: a cell outside the selection becomes the
    // selection and the focus. The menu resource of the selected cells'
    // class, or 0 when they are of several classes or their kind has none.
    uint32_t PrepareContextMenu(CCellID cell);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
