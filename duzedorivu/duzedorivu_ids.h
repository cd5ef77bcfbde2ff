/*
 * Numeric identifiers shared by Duzedorivu's code and its resources: commands for menus and
 * toolbars, the content toolbar and image strips, dialog templates, string table entries, and the
 * name and type of the new-database template resource. Resources are looked up by these numbers,
 * so each value has to match the number its resource uses.
 */
#pragma once

// Duzedorivu's command, dialog, control and string identifiers, with the
// numbers its resources use.

#include "platform/classlib/command_ids.h"

#include <cstdint>

// Commands of the menus and toolbars.
inline constexpr CommandId ID_TREE_NEW_GROUP = 160;
inline constexpr CommandId ID_TREE_NEW_QUESTION = 161;
inline constexpr CommandId ID_TREE_SHOW_ALL = 162;
inline constexpr CommandId ID_TREE_HIDE_ALL = 163;
inline constexpr CommandId ID_TREE_DELETE = 166;
inline constexpr CommandId ID_TREE_DOWN = 167;
inline constexpr CommandId ID_TREE_UP = 168;
inline constexpr CommandId ID_TREE_INDENT = 169;
inline constexpr CommandId ID_TREE_OUTDENT = 170;
inline constexpr CommandId ID_TREE_COPY_HTML = 171;
inline constexpr CommandId ID_DB_IMPORT = 172;
// The database properties dialog answers this command, but its dialog number, 3500, lives in
// CDatabaseProperties::kDialog rather than here.
inline constexpr CommandId ID_DB_PROPERTIES = 173;
inline constexpr CommandId ID_DB_CLOSE = 174;
inline constexpr CommandId ID_OPTIONS_CUSTOMIZE = 175;
inline constexpr CommandId ID_OPTIONS_WORD_LIST = 176;
inline constexpr CommandId ID_OPTIONS_TRANSLATE = 177;
inline constexpr CommandId ID_OPTIONS_NEW_IDENTS = 178;
inline constexpr CommandId ID_OPTIONS_MERGE_GLOBAL = 179;
inline constexpr CommandId ID_OPTIONS_APPLY_LOGIC = 180;
inline constexpr CommandId ID_OPTIONS_SCORING = 181;
// These commands, at 57616 and from 59392 up, lie far above Duzedorivu's own 160 to 181 range.
inline constexpr CommandId ID_DB_QTI_EXPORT = 57616;
inline constexpr CommandId ID_VIEW_TOOLBAR = 59392;
inline constexpr CommandId ID_VIEW_STATUS_BAR = 59393;
// The content pane builds its object name from this number, as "pane" followed by it.
inline constexpr CommandId ID_VIEW_CONTENT_PANE = 59650;
inline constexpr CommandId ID_VIEW_METADATA_PANE = 59651;

// The Content pane's toolbar.
inline constexpr uint32_t IDR_CONTENT_TOOLBAR = 2;
// Tab images (16 wide) and tree images.
inline constexpr uint32_t IDB_TAB_IMAGES = 28;
inline constexpr uint32_t IDB_TREE_IMAGES = 30;

// Dialogs.
inline constexpr uint32_t IDD_NEW_QUESTION = 3501;
inline constexpr uint32_t IDD_NEW_GROUP = 3502;
inline constexpr uint32_t IDD_NEW_DATABASE = 3513;
// This is the same number as CCustomizeQA::kDialog, and that class passes its own constant to
// CDialog.
inline constexpr uint32_t IDD_CUSTOMIZE = 3521;

// Strings.
inline constexpr uint32_t IDS_DOC_TEMPLATE = 1;
inline constexpr uint32_t IDS_COPY_MISSING_TEMPLATES = 305;
inline constexpr uint32_t IDS_TEMPLATES_MISSING = 306;
inline constexpr uint32_t IDS_NOT_A_DATABASE = 399; // "%1 is not a question database."
inline constexpr uint32_t IDS_DELETE_GROUP = 307;
inline constexpr uint32_t IDS_DELETE_ENTRY = 309;
inline constexpr uint32_t IDS_NEW_IDENTS = 311;
inline constexpr uint32_t IDS_TAB_PREVIEW = 318;
inline constexpr uint32_t IDS_TAB_QUESTION = 319;
inline constexpr uint32_t IDS_TAB_LOGIC = 320;
inline constexpr uint32_t IDS_TAB_FEEDBACK = 321;
inline constexpr uint32_t IDS_NEW_QUESTION_TITLE = 322;
inline constexpr uint32_t IDS_NEW_GROUP_TITLE = 323;
inline constexpr uint32_t IDS_SELECT_DB_FOLDER = 324;
inline constexpr uint32_t IDS_ENTER_DB_NAME = 333;
inline constexpr uint32_t IDS_INVALID_CHARACTERS = 334;
inline constexpr uint32_t IDS_ENTER_DB_FOLDER = 335;
// Title of the Content pane, which falls back to "Content" when this string is not found.
inline constexpr uint32_t IDS_CONTENT_PANE = 336;
inline constexpr uint32_t IDS_METADATA_PANE = 337;
inline constexpr uint32_t IDS_REQUIRED_COUNT = 341;
inline constexpr uint32_t IDS_TEMPLATES_NOT_COPIED = 343;
inline constexpr uint32_t IDS_FILE_EXISTS_OVERWRITE = 1042;
inline constexpr uint32_t IDS_READ_ONLY_TARGET = 61732;
inline constexpr uint32_t IDS_WRITE_FAILED = 61734;
inline constexpr uint32_t IDS_INVALID_PATH = 61859;
inline constexpr uint32_t IDS_INTEGER_RANGE = 61705;

// The new-database template, a custom resource of type 301 in every language.
inline constexpr const char16_t* kNewDatabaseTemplate = u"NEW.QADB";
// The template resource is found by this type together with the name above.
inline constexpr uint16_t kTemplateResourceType = 301;
