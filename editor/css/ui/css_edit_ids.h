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
