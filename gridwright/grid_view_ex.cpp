#include "gridwright/grid_view_ex.h"

#include "controls/grid/grid_cells.h"
#include "gridwright/model/layout_file.h"
#include "gridwright/context_menu.h"

#include <QContextMenuEvent>

#include <typeinfo>

CGridViewEx::CGridViewEx(QWidget* parent)
    : CGridView(0, 0, 0, 0, parent)
{
    CCellFormat::UseSystemFont = false;
    // Every cell is editable and every border can be dragged; protection
    // matters only for the HTML output.
    DesignMode = true;
    CLayoutFile::InitNewTable(*this);
    ScaleForDpi();
}

uint32_t CGridViewEx::PrepareContextMenu(CCellID cell)
{
    if (!IsValidCell(cell.row, cell.col))
        return 0;
    if (!IsCellSelected(cell.row, cell.col)) {
        SelectCell(cell.row, cell.col);
        SetFocusCell(cell);
    }
    const CGridCell* first = nullptr;
    for (int r = 0; r < GetRowCount(); ++r) {
        for (int c = 0; c < GetColumnCount(); ++c) {
            if (!IsCellSelected(r, c))
                continue;
            const CGridCell* other = GetCell(r, c);
            if (!other)
                continue;
            if (!first)
                first = other;
            else if (typeid(*first) != typeid(*other))
                return 0;
        }
    }
    return first ? first->GetClassTag() : 0;
}

void CGridViewEx::contextMenuEvent(QContextMenuEvent* event)
{
    const uint32_t menuId = PrepareContextMenu(GetCellFromPt(event->pos(), true));
    InvalidateAll();
    if (menuId)
        ShowContextMenu(this, menuId, event->globalPos());
}
