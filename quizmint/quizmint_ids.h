#pragma once

// Quizmint's command, resource and string identifiers, with the numbers its
// resources use.

#include "platform/classlib/command_ids.h"

#include <cstdint>

// Commands of the exam list.
inline constexpr CommandId ID_LIST_MOVE_UP = 2000;
inline constexpr CommandId ID_LIST_MOVE_DOWN = 2001;
inline constexpr CommandId ID_LIST_KEEP_GROUPS = 2002;
inline constexpr CommandId ID_LIST_SHUFFLE = 2003;
inline constexpr CommandId ID_LIST_RANDOM_EXAM = 2004;
inline constexpr CommandId ID_LIST_EXPORT = 2005;
inline constexpr CommandId ID_LIST_PRINTABLE = 2006;
inline constexpr CommandId ID_LIST_OPEN_IN_DUZEDORIVU = 2007;
inline constexpr CommandId ID_LIST_ADAPT_PAGE = 2008;
inline constexpr CommandId ID_LIST_DELETE = 57648;
inline constexpr CommandId ID_LIST_PRINT = 57608;
inline constexpr CommandId ID_LIST_PRINT_PREVIEW = 57610;

// Commands of the pool tree.
inline constexpr CommandId ID_POOL_ADD = 2100;
inline constexpr CommandId ID_POOL_REMOVE = 2101;
inline constexpr CommandId ID_POOL_DEFINE_FILTER = 2102;
inline constexpr CommandId ID_POOL_REMOVE_FILTER = 2103;
inline constexpr CommandId ID_POOL_EXPAND_ALL = 2104;
inline constexpr CommandId ID_POOL_COLLAPSE_ALL = 2105;

// The frame's bars and panes.
inline constexpr CommandId ID_VIEW_TOOLBAR = 59392;
inline constexpr CommandId ID_VIEW_STATUS_BAR = 59393;
inline constexpr CommandId ID_VIEW_POOL_PANE = 59650;
inline constexpr CommandId ID_VIEW_PREVIEW_PANE = 59651;

// Resources: the pool pane's toolbar, the filter menu of its menu button,
// the row images (16 wide) and the severity images (19 wide).
inline constexpr uint32_t IDR_POOL_TOOLBAR = 5;
inline constexpr uint32_t IDR_FILTER_MENU = 7;
inline constexpr uint32_t IDB_ROW_IMAGES = 1001;
inline constexpr uint32_t IDB_SEVERITY_IMAGES = 134;

// Strings.
inline constexpr uint32_t IDS_DOC_TEMPLATE = 1;
inline constexpr uint32_t IDS_POOL_PANE = 500;
inline constexpr uint32_t IDS_PREVIEW_PANE = 501;
inline constexpr uint32_t IDS_TEMPLATES_MISSING = 712;
inline constexpr uint32_t IDS_TOTAL_TIME_HOURS = 746;
inline constexpr uint32_t IDS_TOTAL_TIME = 747;
inline constexpr uint32_t IDS_QUESTIONS_POINTS = 748;
inline constexpr uint32_t IDS_REMOVE_POOL = 2300;
inline constexpr uint32_t IDS_POOL_FILTER = 2301;
