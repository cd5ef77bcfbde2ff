#pragma once

// The design view's element commands and their texts, with the numbers the
// Editor's resources use.

#include "platform/classlib/command_ids.h"

#include <cstdint>

// Commands.
inline constexpr CommandId ID_ELEMENT_PROPERTIES = 2500;
inline constexpr CommandId ID_RUN_GRIDWRIGHT = 2222;
inline constexpr CommandId ID_DELETE_ELEMENT = 2224;
inline constexpr CommandId ID_PAGE_BREAK = 32774;
inline constexpr CommandId ID_BLOCK_FORMAT_BUTTON = 32939;
inline constexpr CommandId ID_EDIT_ELEMENT = 32778;
inline constexpr CommandId ID_CREATE_DIVISION = 32941;
inline constexpr CommandId ID_CREATE_SPAN = 32942;

// Strings.
inline constexpr uint32_t IDS_ELEMENT_PROPERTIES_CAPTION = 756; // "Properties of <%s>"
inline constexpr uint32_t IDS_DELETE_ELEMENT_ITEM = 967;        // "Delete <%1>."
inline constexpr uint32_t IDS_UNDO_PAGE_BREAK = 37414;
inline constexpr uint32_t IDS_UNDO_PROPERTIES = 37447;
