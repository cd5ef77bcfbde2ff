#pragma once

// Identifiers of the page files' commands, dialogs and texts: the HTML source
// view and its options page, the new page and test dialogs, restoring backed
// up files and the SCORM conversion.

#include "platform/classlib/command_ids.h"

#include <cstdint>

// Commands.
inline constexpr CommandId ID_FORMAT_CODE = 2505;
inline constexpr CommandId ID_SCORM_COMPATIBILITY = 30008;
inline constexpr CommandId ID_RESTORE_FILES = 30009;

// Dialogs.
inline constexpr uint32_t IDD_NEW_PAGE = 3639;
inline constexpr uint32_t IDD_NEW_TEST = 3640;
inline constexpr uint32_t IDD_MAKE_SCORM = 3677;
inline constexpr uint32_t IDD_CUSTOMIZE_EDITOR = 3688;
inline constexpr uint32_t IDD_RESTORE_FILES = 3689;

// The source view's undo titles: 37400 + the edit's action code.
inline constexpr uint32_t IDS_UNDO_TITLE_BASE = 37400;
inline constexpr uint32_t kSourceActionTyping = 1;
inline constexpr uint32_t kSourceActionDelete = 2;
inline constexpr uint32_t kSourceActionFormat = 12;

// Texts.
inline constexpr uint32_t IDS_RESTORE_FILE_NAME = 411;
inline constexpr uint32_t IDS_RESTORE_DATE = 412;
inline constexpr uint32_t IDS_HTML_FILE_FILTER = 708;
inline constexpr uint32_t IDS_CHOOSE_QUESTION = 732;
inline constexpr uint32_t IDS_NOT_RELATIVE_TO_MANIFEST = 506;
inline constexpr uint32_t IDS_OVERWRITE_DESTINATION = 959;
inline constexpr uint32_t IDS_RESTORE_REFUSED = 39001;
inline constexpr uint32_t IDS_RESTORE_STOPPED = 39002;
inline constexpr uint32_t IDS_RESTORE_UNLISTED = 39003;
inline constexpr uint32_t IDS_RESTORE_UNREADABLE = 39004;
