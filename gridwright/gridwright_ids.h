/*
 * Numbers the menus, bitmaps and strings Gridwright loads, and the commands of its frame, table
 * tab and chart tab, grouped by that use.
 */
#pragma once

// Gridwright's resource and command identifiers.

#include "platform/classlib/cmd_target.h"

#include <cstdint>

// Resources.
inline constexpr uint32_t IDR_TABLE_MENU = 1;  // menu and accelerators of the table tab
inline constexpr uint32_t IDR_CHART_MENU = 2;  // menu and accelerators of the chart tab
inline constexpr uint32_t IDR_TOOLBAR = 1;     // the toolbar's image strip
inline constexpr uint32_t IDB_TAB_IMAGES = 3;  // the tabs' images, 16 wide
// Context menus of the four cell kinds, from which the table view picks the menu for a right
// click; none of them is 0, which the view returns for no menu.
inline constexpr uint32_t IDR_TEXT_CELL_MENU = 10;
inline constexpr uint32_t IDR_NUMBER_CELL_MENU = 11;
inline constexpr uint32_t IDR_FILE_CELL_MENU = 12;
inline constexpr uint32_t IDR_RADIO_CELL_MENU = 13;

// Strings.
inline constexpr uint32_t IDS_DOCUMENT = 1;    // the document string: title, filter name, extension
inline constexpr uint32_t IDS_TAB_LABELS = 226; // "Table\nChart"
inline constexpr uint32_t IDS_IMPORT_FILTER = 1056;
inline constexpr uint32_t IDS_TOO_MANY_NUMBER_FORMATS = 604;

// Frame commands.
inline constexpr CommandId ID_NEXT_TAB = 99;
inline constexpr CommandId ID_PREV_PANE = 57713;
inline constexpr CommandId ID_CREATE_HTML = 2763;
inline constexpr CommandId ID_VIEW_TOOLBAR = 59392;
inline constexpr CommandId ID_VIEW_STATUS_BAR = 59393;
inline constexpr CommandId ID_EDIT_UNDO = 57643;

// Table commands.
inline constexpr CommandId ID_FILE_IMPORT = 100;
inline constexpr CommandId ID_CELL_PROTECT = 2766;
inline constexpr CommandId ID_CELL_UNPROTECT = 2767;
inline constexpr CommandId ID_TABLE_PROPERTIES = 2768;
inline constexpr CommandId ID_INSERT_COLUMN = 2769;
inline constexpr CommandId ID_INSERT_LINE = 2770;
inline constexpr CommandId ID_DELETE_COLUMN = 2771;
inline constexpr CommandId ID_DELETE_LINE = 2772;
inline constexpr CommandId ID_HORIZONTAL_GROUP = 2773;
inline constexpr CommandId ID_VERTICAL_GROUP = 2774;
inline constexpr CommandId ID_CELL_FORMATS = 2775;
// The second band of table commands starts here and runs up to the cell types, so a new command in
// this band must not take a value inside 32777 to 32787.
inline constexpr CommandId ID_NUMBER_FORMAT = 32769;
inline constexpr CommandId ID_FILE_CELL_OPTIONS = 32770;
inline constexpr CommandId ID_CELL_BACKGROUND = 32771;
inline constexpr CommandId ID_CELL_FONT = 32772;
inline constexpr CommandId ID_ALIGN_LEFT = 32773;
inline constexpr CommandId ID_ALIGN_RIGHT = 32774;
inline constexpr CommandId ID_ALIGN_CENTER = 32775;
inline constexpr CommandId ID_ADJUST_SIZE = 32776;
// Cell types: the command less 32776 is the type code.
inline constexpr CommandId ID_CELL_TYPE_FIRST = 32777;
inline constexpr CommandId ID_CELL_TYPE_LAST = 32787;
inline constexpr CommandId ID_EDIT_CLEAR = 57648;
inline constexpr CommandId ID_EDIT_COPY = 57650;
inline constexpr CommandId ID_EDIT_CUT = 57651;
inline constexpr CommandId ID_EDIT_PASTE = 57653;
inline constexpr CommandId ID_EDIT_SELECT_ALL = 57658;

// Chart commands.
inline constexpr CommandId ID_CHART_EXPORT = 24832;
inline constexpr CommandId ID_CHART_PRINT_DIRECT = 24833;
inline constexpr CommandId ID_CHART_PROPERTIES = 24849;
inline constexpr CommandId ID_CHART_COPY = 24850;
// Both lie past the cell-type range's end at 32787, so neither is read as a type code.
inline constexpr CommandId ID_ADD_AXIS = 32789;
inline constexpr CommandId ID_REMOVE_AXIS = 32790;
