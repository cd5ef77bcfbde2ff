#pragma once

// Identifiers of the style editor's windows: dialogs, strings, bitmaps and
// menus.

#include <cstdint>

// The eleven property pages, in page order.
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

// Page titles 920 ("Font") to 930 ("Other"), in page order.
inline constexpr uint32_t IDS_CSS_PAGE_FIRST = 920;
inline constexpr uint32_t IDS_CSS_PAGE_NAMES = 931;
inline constexpr uint32_t IDS_CSS_APPLY_TO = 962;
inline constexpr uint32_t IDS_IMAGE_FILTER = 711;
inline constexpr uint32_t IDS_UNDO_FORMATTING_CSS = 37412;
inline constexpr uint32_t IDS_CSS_BAD_CLASS_NAME = 963;

// The page selector's icons: one 16-pixel image per page.
inline constexpr uint32_t IDB_CSS_PAGES = 64;
// The OK button's drop-down of the style builder.
inline constexpr uint32_t IDR_STYLE_BUILDER_OK = 29;
inline constexpr uint32_t ID_CREATE_STYLE = 2600;
