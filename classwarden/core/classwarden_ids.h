#pragma once

// Identifiers Classwarden's document, frame and pages share: page commands,
// page commands' resources, string table entries and the reload hint.

#include <cstdint>

namespace Classwarden {

// The hint the document sends its views when the lists were reloaded or
// changed underneath them: each page refreshes its controls from the document.
inline constexpr long kHintReload = 100;

// The eight pages, in the order of the navigation bar.
inline constexpr int kPageCount = 8;
inline constexpr uint32_t ID_PAGE_FIRST = 59648; // Configuration
enum Page : int {
    PageConfiguration = 0,
    PageGroups = 1,
    PageUsers = 2,
    PageCourses = 3,
    PageExams = 4,
    PageReports = 5,
    PageUserFiles = 6,
    PageDesktopSharing = 7,
};
// The icon and the title string of page n are both 142 + n.
inline constexpr uint32_t IDS_PAGE_TITLE_FIRST = 142;
// The form (dialog resource) of each page; 0 for the reports page, an HTML view.
inline constexpr uint32_t kPageForm[kPageCount] = {10, 11, 12, 13, 14, 0, 15, 23};

// Commands.
inline constexpr uint32_t ID_GROUP_NEW = 3004;
inline constexpr uint32_t ID_USER_NEW = 3005;
inline constexpr uint32_t ID_COURSE_NEW = 3006;
inline constexpr uint32_t ID_EXAM_NEW = 3007;
inline constexpr uint32_t ID_GROUP_DELETE = 3008;
inline constexpr uint32_t ID_USER_DELETE = 3009;
inline constexpr uint32_t ID_COURSE_DELETE = 3010;
inline constexpr uint32_t ID_EXAM_DELETE = 3011;
inline constexpr uint32_t ID_COURSE_INSERT_COPY = 3014;
inline constexpr uint32_t ID_EXAM_INSERT_COPY = 3015;
inline constexpr uint32_t ID_REGISTER_FILE = 3016;
inline constexpr uint32_t ID_USER_CHANGE_PASSWORD = 3017;
inline constexpr uint32_t ID_USER_IMPORT = 3018;
inline constexpr uint32_t ID_OPTIONS_BROWSER_EMULATION = 3019;
inline constexpr uint32_t ID_EXAM_MOVE_UP = 3020;
inline constexpr uint32_t ID_EXAM_MOVE_DOWN = 3021;

// The navigation bar and its button pane.
inline constexpr uint32_t ID_NAVIGATION_BAR = 32817;
inline constexpr uint32_t ID_NAVIGATION_PANE = 32818;
// The toolbar resource whose images every page's buttons use.
inline constexpr uint32_t IDR_PAGE_TOOLBAR = 1;

// Messages and texts.
inline constexpr uint32_t IDS_CONFIG_PARSE_ERROR = 156;   // "Unable to load file:\n\n%s\n\n%d: %s"
inline constexpr uint32_t IDS_NAVIGATION_TAB = 157;       // "Views"
inline constexpr uint32_t IDS_NEW_GROUP_PROMPT = 207;
inline constexpr uint32_t IDS_GROUP_EXISTS = 208;
inline constexpr uint32_t IDS_GROUP_HAS_MEMBERS = 209;
inline constexpr uint32_t IDS_NEW_CONTENT_PROMPT = 210;
inline constexpr uint32_t IDS_CONTENT_EXISTS = 211;
inline constexpr uint32_t IDS_CONTENT_REGISTERED = 212;
inline constexpr uint32_t IDS_NEW_USER_PROMPT = 213;
inline constexpr uint32_t IDS_USER_EXISTS = 215;
inline constexpr uint32_t IDS_NAME_EMPTY = 218;
inline constexpr uint32_t IDS_REGISTERED = 219;
inline constexpr uint32_t IDS_REGISTER_FAILED = 220;
inline constexpr uint32_t IDS_REMOVE_PASSWORD = 221;
inline constexpr uint32_t IDS_CONTENT_COLUMNS = 222;
inline constexpr uint32_t IDS_USER_COLUMNS = 224;
inline constexpr uint32_t IDS_LOAD_ERROR = 225;
inline constexpr uint32_t IDS_SAVE_ERROR = 226;
inline constexpr uint32_t IDS_CSV_FILTER = 229;
inline constexpr uint32_t IDS_LISTS_IN_DATABASE = 230;     // status bar text of read-only lists
inline constexpr uint32_t IDS_CONFIG_CHANGED = 231;        // overwrite the other program's changes?
inline constexpr uint32_t IDS_CSV_REFUSED = 232;           // a CSV file imported not at all, with its faulty lines
inline constexpr uint32_t IDS_CSV_QUOTE_NOT_CLOSED = 233;
inline constexpr uint32_t IDS_CSV_LOGIN_TAKEN = 234;
inline constexpr uint32_t IDS_CSV_LOGIN_TOO_LONG = 235;
inline constexpr uint32_t IDS_USER_FILE_UNREADABLE = 236;   // a learner's file: the login, the file, the reason
inline constexpr uint32_t IDS_CSV_MORE_LINES = 237;
inline constexpr uint32_t IDS_NOT_A_CONFIGURATION = 238;
inline constexpr uint32_t IDS_NOT_A_USER_DATABASE = 9119;
inline constexpr uint32_t IDS_BAD_FORMAT = 61877;          // "%1 has a bad format."

} // namespace Classwarden
