#pragma once

#include <QString>

// The owner's view of what the user does in a grid: questions that may veto
// a step, and notices. Every question answers yes unless overridden; the
// grid behaves the same without a notifier. The grid never owns it.
class IGridNotifier
{
public:
    virtual ~IGridNotifier() = default;

    // Before the focus leaves the cell (or the arrow keys move onto it).
    virtual bool CanLeaveCell(int row, int col);
    // After every focus change, also to (-1, -1).
    virtual void OnFocusCellChanged(int row, int col);
    // After a paste that reached its last line.
    virtual void OnPasted();
    // Before a selected cell is emptied by cut or Delete.
    virtual bool CanClearCell(int row, int col);
    // Once, before in-place editing starts at a cell.
    virtual bool CanEditCell(int row, int col);
    // Before a typed or pasted text replaces a cell's text; may change it.
    virtual bool ValidateCellText(int row, int col, QString& text);
    // After a row height (row, -1) or column width (-1, column) changed.
    virtual void OnCellSizeChanged(int row, int col);
    // After an edit, erase or cut changed cells.
    virtual void OnContentChanged();
    // Two operations the grid never calls; owners that share a notifier
    // among their own windows use them between themselves.
    virtual bool OnOwnerQuery(int first, int second);
    virtual void OnOwnerEvent(int first, int second, int third);
};
