#pragma once

// The resource identifiers of the style editors.

#include <cstdint>

inline constexpr uint32_t IDD_CSS_EDIT = 3643;
inline constexpr uint32_t IDB_CSS_TREE = 1002; // the style tree's images, 16 pixels wide

inline constexpr uint32_t IDS_CSS_SAVE_CHANGES = 518;   // "Save changes?"
inline constexpr uint32_t IDS_CSS_NOT_WRITTEN = 519;    // sheets that could not be written
inline constexpr uint32_t IDS_CSS_OUTSIDE = 520;        // sheets outside the project, not written
inline constexpr uint32_t IDS_CSS_WRITTEN_UTF8 = 521;   // sheets written as UTF-8
inline constexpr uint32_t IDS_CSS_FILTER = 704;         // "Style sheets|*.css|All files|*.*||"
inline constexpr uint32_t IDS_CSS_NEW_STYLE = 906;      // "New Style"
inline constexpr uint32_t IDS_CSS_NEW_STYLE_PROMPT = 907;
inline constexpr uint32_t IDS_CSS_UNIT_TITLE = 37412;   // "Formatting": the title of every page change

// The eleven style pages, in page order, and the style builder's dialogs.
inline constexpr uint32_t IDD_CSS_FONT = 3644;
inline constexpr uint32_t IDD_CSS_TEXT = 3645;
inline constexpr uint32_t IDD_CSS_BACKGROUND = 3646;
inline constexpr uint32_t IDD_CSS_BORDER = 3647;
inline constexpr uint32_t IDD_CSS_BOX = 3648;
inline constexpr uint32_t IDD_CSS_POSITION = 3649;
inline constexpr uint32_t IDD_CSS_LAYOUT = 3650;
inline constexpr uint32_t IDD_CSS_LIST = 3651;
inline constexpr uint32_t IDD_CSS_TABLE = 3652;
inline constexpr uint32_t IDD_CSS_WINDOW = 3653;
inline constexpr uint32_t IDD_CSS_OTHER = 3654;
inline constexpr uint32_t IDD_CSS_SELECTOR = 3655;
inline constexpr uint32_t IDD_STYLE_BUILDER = 3675;

inline constexpr uint32_t IDS_IMAGE_FILTER = 711;       // "Image files|*.gif;...|All files|*.*||"
inline constexpr uint32_t IDS_CSS_PAGE_FIRST = 920;     // 920 ("Font") to 930 ("Other"): the page titles
inline constexpr uint32_t IDS_CSS_PAGE_NAMES = 931;     // the page names, ';'-separated
inline constexpr uint32_t IDS_CSS_APPLY_TO = 962;       // the builder's scopes, ';'-separated
inline constexpr uint32_t IDS_CSS_BAD_CLASS_NAME = 968; // a class name that is no CSS identifier

inline constexpr uint32_t IDB_CSS_PAGES = 64;           // the page selector's icons, 16 pixels wide
inline constexpr uint32_t IDR_STYLE_BUILDER_OK = 29;    // the builder's OK menu: Assign, Create Style...
inline constexpr uint32_t ID_CREATE_STYLE = 2600;
