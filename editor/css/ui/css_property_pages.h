#pragma once

// The eleven style pages in their order (Font, Text, Background, Border,
// Box, Position, Layout, List, Table, Window, Other), as both style dialogs
// add them.

#include <cstdint>

class CCssStyle;
class CMultiPageBaseDlg;

inline constexpr int kCssPageCount = 11;

// Adds the pages to the dialog, which owns them, each titled with its string
// (920 to 930) and editing the record.
void AddCssPropertyPages(CMultiPageBaseDlg& dialog, CCssStyle* style);
