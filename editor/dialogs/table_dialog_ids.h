/*
 * Plain numbers, with no code: each names a command, dialog, grid resource or string of the
 * Editor's resources, which match them by value, so changing one changes what the Editor reaches.
 */
#pragma once

// Command, dialog and string numbers of the table, form-field and viewer
// commands of the design view, as the Editor's resources use them.

#include <cstdint>

// Table dialogs and table property commands.
inline constexpr uint32_t ID_INSERT_TABLE = 32550;
inline constexpr uint32_t ID_TABLE_PROPERTIES = 32551;
inline constexpr uint32_t ID_ROW_PROPERTIES = 32552;
inline constexpr uint32_t ID_CELL_PROPERTIES = 32554;
// Table structure commands.
inline constexpr uint32_t ID_INSERT_ROW_ABOVE = 32555;
inline constexpr uint32_t ID_INSERT_ROW_BELOW = 32556;
inline constexpr uint32_t ID_INSERT_COLUMN_LEFT = 32557;
inline constexpr uint32_t ID_INSERT_COLUMN_RIGHT = 32558;
inline constexpr uint32_t ID_DELETE_ROW = 32559;
inline constexpr uint32_t ID_DELETE_COLUMN = 32560;
inline constexpr uint32_t ID_MERGE_CELLS = 32561;
inline constexpr uint32_t ID_SPLIT_CELL = 32562;
inline constexpr uint32_t ID_INSERT_CELL_LEFT = 32563;
inline constexpr uint32_t ID_INSERT_CELL_RIGHT = 32564;
inline constexpr uint32_t ID_DELETE_CELL = 32565;
// The last of the twelve structure commands. 32555 up to this one is the unbroken range that
// TableStructureTitleId and RunTableStructureCommand take, and only this command can end in
// message 527 when the page does not take the text.
inline constexpr uint32_t ID_TABLE_TO_TEXT = 32566;
// Form fields.
inline constexpr uint32_t ID_INSERT_TEXT_FIELD = 2161;
inline constexpr uint32_t ID_INSERT_TEXT_AREA = 2162;
inline constexpr uint32_t ID_INSERT_CHECKBOX = 2163;
inline constexpr uint32_t ID_INSERT_RADIO = 2164;
inline constexpr uint32_t ID_INSERT_DROPDOWN = 2165;
inline constexpr uint32_t ID_INSERT_LISTBOX = 2166;
inline constexpr uint32_t ID_INSERT_BUTTON = 2167;
// 2210 lies outside the run 2161 to 2167 held by the seven field commands above.
inline constexpr uint32_t ID_INSERT_FORM = 2210;
// Picture and table views.
inline constexpr uint32_t ID_INSERT_DIVORIVED = 2216;
inline constexpr uint32_t ID_INSERT_PICTVIEW = 2217;
inline constexpr uint32_t ID_OPEN_IN_GRIDWRIGHT = 32803;

// Dialogs.
inline constexpr uint32_t IDD_EDIT_SELECT = 3638;
inline constexpr uint32_t IDD_TABLE_INSERT = 3663;
inline constexpr uint32_t IDD_TABLE_PROPERTIES = 3664;
inline constexpr uint32_t IDD_CELL_PROPERTIES = 3665;
inline constexpr uint32_t IDD_ROW_PROPERTIES = 3666;
inline constexpr uint32_t IDD_INSERT_PICTVIEW = 3693;
inline constexpr uint32_t IDD_INSERT_DIVORIVED = 3694;

// The options grid of the list box dialog (custom resource type 301).
inline constexpr uint32_t IDR_SELECT_OPTIONS_GRID = 26;

// Messages.
inline constexpr uint32_t IDS_TEMPLATES_INVALID = 510;
// FindCurrentTableCell gives this when the selection is a whole row, row group or table, and 516
// below when no cell is found at all.
inline constexpr uint32_t IDS_MULTIPLE_CELLS = 515;
inline constexpr uint32_t IDS_NOT_IN_CELL = 516;
inline constexpr uint32_t IDS_NOT_IN_TABLE = 517;
inline constexpr uint32_t IDS_TABLE_NOT_CONVERTED = 527;
inline constexpr uint32_t IDS_SELECT_HAS_GROUPS = 528;
inline constexpr uint32_t IDS_FILTER_HTML_LAYOUT = 708;
inline constexpr uint32_t IDS_FILTER_TABLE_LAYOUT = 705;
// The same number as CEditImageDlg::IDS_IMAGE_FILTER, which the Image dialog's file browse uses,
// so both name one string.
inline constexpr uint32_t IDS_FILTER_IMAGES = 711;
inline constexpr uint32_t IDS_CELL_APPLY_TO = 960;
inline constexpr uint32_t IDS_ROW_APPLY_TO = 961;
// The list box dialog's grid takes its column titles from this string in OnInitDialog.
inline constexpr uint32_t IDS_SELECT_COLUMN_TITLES = 965;
inline constexpr uint32_t IDS_ENTER_FILENAME = 1040;
inline constexpr uint32_t IDS_FILTER_METAFILES = 1054;
inline constexpr uint32_t IDS_FILTER_SVG = 1063;

// Undo titles.
inline constexpr uint32_t IDS_UNDO_INSERT_TABLE = 37415;
inline constexpr uint32_t IDS_UNDO_TABLE_PROPERTIES = 37416;
inline constexpr uint32_t IDS_UNDO_CELL_PROPERTIES = 37417;
inline constexpr uint32_t IDS_UNDO_TABLE_TO_TEXT = 37418;
inline constexpr uint32_t IDS_UNDO_DELETE_COLUMN = 37419;
inline constexpr uint32_t IDS_UNDO_DELETE_ROW = 37420;
inline constexpr uint32_t IDS_UNDO_MERGE_CELLS = 37421;
inline constexpr uint32_t IDS_UNDO_SPLIT_CELL = 37422;
inline constexpr uint32_t IDS_UNDO_DELETE_CELL = 37423;
inline constexpr uint32_t IDS_UNDO_INSERT_CELL = 37424;
inline constexpr uint32_t IDS_UNDO_INSERT_COLUMN = 37425;
inline constexpr uint32_t IDS_UNDO_INSERT_ROW = 37426;
// The list box dialog's changes to a SELECT.
inline constexpr uint32_t IDS_UNDO_EDIT_LIST = 37427;
