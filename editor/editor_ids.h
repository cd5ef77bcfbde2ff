#pragma once

// The Editor's command, resource and string identifiers, with the numbers its
// resources use.

#include "platform/classlib/command_ids.h"

#include <cstdint>

// Strings.
inline constexpr uint32_t IDS_TEMPLATES_QA_MISSING = 306;
inline constexpr uint32_t IDS_XML_LOAD_ERROR = 406;
inline constexpr uint32_t IDS_CHANGED_MANIFEST = 741;
inline constexpr uint32_t IDS_CHANGED_PAGE = 743;
inline constexpr uint32_t IDS_NO_MANIFEST = 759;
inline constexpr uint32_t IDS_NO_PROJECT_ELEMENT = 760;
// The document template's seven fields, one a line: window title, default
// document name, document name, filter name, extension, registry type, type
// name.
inline constexpr uint32_t IDR_EDITOR_DOCUMENT = 1;

// Questions of the course tree.
inline constexpr uint32_t IDS_DELETE_GROUP = 307;
inline constexpr uint32_t IDS_DELETE_ENTRY = 309;

// Titles of the Customize dialog's tree.
inline constexpr uint32_t IDS_CUSTOMIZE_GENERAL = 845;
inline constexpr uint32_t IDS_CUSTOMIZE_APPLICATION = 846;
inline constexpr uint32_t IDS_CUSTOMIZE_EDITOR = 847;
inline constexpr uint32_t IDS_CUSTOMIZE_HTML = 848;

// The page views.
inline constexpr uint32_t IDS_TAB_DESIGN = 735;
inline constexpr uint32_t IDS_TAB_HTML = 736;
inline constexpr uint32_t IDS_TAB_PREVIEW = 737;
inline constexpr uint32_t IDS_TAB_START_PAGE = 738;
inline constexpr uint32_t IDS_VIRTUAL_INSTRUMENT = 507;
inline constexpr uint32_t IDS_WRITE_PROTECTED = 748;
inline constexpr uint32_t IDS_WRITE_PROTECTION_KEPT = 749;
inline constexpr uint32_t IDS_SAVE_CHANGES_TO = 61699;
// Titles of the design view's undo steps.
inline constexpr uint32_t IDS_UNDO_PASTE = 37435;
inline constexpr uint32_t IDS_UNDO_DELETE = 37409;
inline constexpr uint32_t IDS_UNDO_FORMATTING = 37412;
inline constexpr uint32_t IDS_UNDO_TYPING = 37430;
inline constexpr uint32_t IDS_UNDO_CUT = 37431;
inline constexpr uint32_t IDS_UNDO_MOVE = 37432;
inline constexpr uint32_t IDS_UNDO_PAGE_TITLE = 37433;
inline constexpr uint32_t IDS_UNDO_INSERT = 37434;
// An address of the web the design view and the preview do not show (%1).
inline constexpr uint32_t IDS_EXTERNAL_NAVIGATION = 37440;
// A page whose state could not be read in time is not saved.
inline constexpr uint32_t IDS_PAGE_NOT_READ = 37441;
// Find in the design page: the prompt, and the text not found (%1).
inline constexpr uint32_t IDS_FIND_WHAT = 37442;
inline constexpr uint32_t IDS_TEXT_NOT_FOUND = 37443;
// Hyperlink: the prompt for the address.
inline constexpr uint32_t IDS_HYPERLINK_ADDRESS = 37444;
// Replace: the prompt for the replacement, and the undo step's title.
inline constexpr uint32_t IDS_REPLACE_WITH = 37445;
inline constexpr uint32_t IDS_UNDO_REPLACE = 37446;

// Commands.
inline constexpr CommandId ID_CUSTOMIZE = 2501;
inline constexpr CommandId ID_EDIT_UNDO_DESIGN = 57659;
inline constexpr CommandId ID_EDIT_REDO_DESIGN = 57660;
inline constexpr CommandId ID_EDIT_SELECT_ALL_DESIGN = 57658;
inline constexpr CommandId ID_DESIGN_DETAILS = 59411;
inline constexpr CommandId ID_STYLE_SHEETS = 32604;
inline constexpr CommandId ID_BUILD_STYLE = 32940;

// Dialogs.
inline constexpr uint32_t IDD_CUSTOMIZE = 3686;
inline constexpr uint32_t IDD_APPLICATION_PAGE = 3687;
inline constexpr uint32_t IDD_SELECT_TO_SAVE = 3671;

// The main frame and the course pane.
inline constexpr CommandId ID_VIEW_TOOLBAR = 59392;
inline constexpr CommandId ID_VIEW_STATUS_BAR = 59393;
inline constexpr CommandId ID_VIEW_COURSE_PANE = 59651;
// The same pane's command as the docking framework numbers it.
inline constexpr CommandId ID_VIEW_COURSE_PANE_TOGGLE = 59652;
inline constexpr CommandId ID_FILE_CLOSE_PROJECT = 32508;
inline constexpr CommandId ID_FILE_PROPERTIES = 32501;
inline constexpr uint32_t IDS_COURSE_PANE = 990;
inline constexpr uint32_t IDC_ORGANIZATION_COMBO = 451;
inline constexpr uint32_t IDC_COURSE_VIEW = 2;

// Commands of the course structure view.
inline constexpr CommandId ID_ITEM_PROPERTIES = 2200;
inline constexpr CommandId ID_ITEM_NEW = 2201;
inline constexpr CommandId ID_ITEM_DELETE = 2202;
inline constexpr CommandId ID_ITEM_MOVE_DOWN = 2203;
inline constexpr CommandId ID_ITEM_MOVE_UP = 2204;
inline constexpr CommandId ID_ITEM_INDENT = 2205;
inline constexpr CommandId ID_ITEM_OUTDENT = 2206;
inline constexpr CommandId ID_ITEM_COPY_FILE_NAME = 2208;
inline constexpr CommandId ID_ORGANIZATION_MENU = 2209;
inline constexpr CommandId ID_ORGANIZATION_NEW = 2506;
inline constexpr CommandId ID_ORGANIZATION_COPY = 2507;
inline constexpr CommandId ID_ORGANIZATION_RENAME = 2508;
inline constexpr CommandId ID_ORGANIZATION_DELETE = 2509;
inline constexpr CommandId ID_ORGANIZATION_DEFAULT = 2510;

// Copy Templates.
inline constexpr CommandId ID_COPY_TEMPLATES = 403;
inline constexpr uint32_t IDS_DELETE_TEMPLATES = 410;
inline constexpr uint32_t IDS_TEMPLATES_NOT_COPIED = 511;

// The organization commands' texts.
inline constexpr uint32_t IDS_ORGANIZATION_COPY = 900;
inline constexpr uint32_t IDS_ORGANIZATION_NEW = 901;
inline constexpr uint32_t IDS_ORGANIZATION_RENAME = 902;
inline constexpr uint32_t IDS_ORGANIZATION_NAME = 903;
inline constexpr uint32_t IDS_ORGANIZATION_NEW_NAME = 904;
inline constexpr uint32_t IDS_ORGANIZATION_DELETE = 905;
