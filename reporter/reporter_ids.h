#pragma once

// Ziveraro's command, resource and hint numbers.

#include "platform/classlib/command_ids.h"

#include <cstdint>

inline constexpr CommandId ID_VIEW_SUMMARY_LIST = 59648;
inline constexpr CommandId ID_VIEW_RESULTS_LIST = 59649;
inline constexpr CommandId ID_VIEW_COURSE_RATING = 59650;
inline constexpr CommandId ID_VIEW_CONFIGURATION = 59651;
inline constexpr CommandId ID_VIEW_TOOLBAR = 59392;
inline constexpr CommandId ID_VIEW_STATUS_BAR = 59393;
inline constexpr CommandId ID_EXPAND_ALL = 2104;
inline constexpr CommandId ID_COLLAPSE_ALL = 2105;
inline constexpr CommandId ID_SHOW_COURSES = 2106;
inline constexpr CommandId ID_SHOW_EXAMS = 2107;
inline constexpr CommandId ID_START_DUZEDORIVU = 2108;
inline constexpr CommandId ID_NEXT_ROW = 2109;
inline constexpr CommandId ID_PREV_ROW = 2110;
inline constexpr CommandId ID_DISPLAY_SETTINGS = 2111;
inline constexpr CommandId ID_EXTENDED_REPORT = 2112;
inline constexpr CommandId ID_FILE_EXPORT = 57616;

// Update hints of the document's views.
inline constexpr long HINT_RELOADED = 100; // a configuration was loaded, or the content mode changed
inline constexpr long HINT_SELECTION = 101; // the tree's selection changed
inline constexpr long HINT_LEARNERS_READ = 102; // learners' data came in, or their read ended

inline constexpr uint32_t IDB_CONTENT_IMAGES = 2;
inline constexpr uint32_t IDR_CONTENT_TOOLBAR = 15;
inline constexpr uint32_t IDR_RESULTS_MENU = 14;
inline constexpr uint32_t IDD_DISPLAY = 13;
inline constexpr uint32_t IDD_BUSY = 130;
inline constexpr uint32_t IDS_CONFIGURATION_PANE = 500;
inline constexpr uint32_t IDS_GROUPS = 3000;
inline constexpr uint32_t IDS_USERS = 3001;
inline constexpr uint32_t IDS_COURSES = 3002;
inline constexpr uint32_t IDS_EXAMS = 3003;
inline constexpr uint32_t IDS_EXPORT_COURSE_HEADER = 3032;
inline constexpr uint32_t IDS_EXPORT_EXAM_HEADER = 3033;
inline constexpr uint32_t IDS_SEARCH_CUE = 3035;
inline constexpr uint32_t IDS_CANCEL_READ = 3037;
inline constexpr uint32_t IDS_CANCEL_READ_TIP = 3038;
inline constexpr uint32_t IDS_READ_PROGRESS = 3039;
inline constexpr uint32_t IDS_NO_DUZEDORIVU = 3050;     // Start Duzedorivu: the program is not there
inline constexpr uint32_t IDS_NO_SCORE_LIST = 3051;     // Results List: no templates folder with its page
