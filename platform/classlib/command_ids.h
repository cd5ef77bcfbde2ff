#pragma once

// Command identifiers the class layer itself handles or places in menus.
// The numbers are the ones the programs' menu resources use.

#include <cstdint>

using CommandId = uint32_t;

inline constexpr CommandId ID_FILE_NEW = 57600;
inline constexpr CommandId ID_FILE_OPEN = 57601;
inline constexpr CommandId ID_FILE_CLOSE = 57602;
inline constexpr CommandId ID_FILE_SAVE = 57603;
inline constexpr CommandId ID_FILE_SAVE_AS = 57604;
inline constexpr CommandId ID_FILE_PAGE_SETUP = 57606;
inline constexpr CommandId ID_FILE_PRINT_SETUP = 57607;
inline constexpr CommandId ID_FILE_PRINT = 57608;
inline constexpr CommandId ID_FILE_PRINT_PREVIEW = 57610;
// The recent-file entries: up to 16 consecutive identifiers.
inline constexpr CommandId ID_FILE_MRU_FILE1 = 57616;
inline constexpr CommandId ID_FILE_MRU_LAST = 57631;
inline constexpr CommandId ID_APP_ABOUT = 57696;
inline constexpr CommandId ID_APP_EXIT = 57697;

// Message string identifiers of the class layer's own prompts.
inline constexpr uint32_t IDS_INVALID_FILENAME = 61696;  // "Invalid filename."
inline constexpr uint32_t IDS_FAILED_TO_OPEN_DOC = 61697; // "Failed to open document."
inline constexpr uint32_t IDS_FAILED_TO_SAVE_DOC = 61698; // "Failed to save document."
inline constexpr uint32_t IDS_ASK_TO_SAVE = 61699;      // "Save changes to %1?"
inline constexpr uint32_t IDS_UNTITLED = 61443;         // "Untitled"
