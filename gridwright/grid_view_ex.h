#pragma once

// The table tab: the suite's grid view with Gridwright's new-table defaults,
// its table commands (rows and columns, cell types, formats, protection,
// radio groups, text import) and the context menus of the cell kinds.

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

    // Commands, also called by tests.
    void OnImport();
    // Reads the text file into the table; false, with the file error shown,
    // when it cannot be read.
    bool ImportFile(const QString& path);
    void OnInsertColumn();
    void OnInsertLine();
    void OnDeleteColumn();
    void OnDeleteLine();
    void OnAdjustSize();
    void OnCellType(int typeCode);
    void OnAlign(uint32_t style);
    void OnBackgroundColor();
    void OnFont();
    void OnProtect(bool protect);
    void OnTableProperties();
    void OnNumberFormat();
    void OnCellFormats();
    void OnFileCellOptions();
    void OnRadioGroup(bool horizontal);

protected:
    // A command changed the table: the document is modified, the window redrawn.
    void TableChanged();
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The focus cell's format to start a dialog from; without a focus cell
    // the invalid-argument message, and null.
    const CCellFormat* focusFormat();
};
