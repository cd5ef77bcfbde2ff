#pragma once

// The font of the question forms' text fields and grids, one for the whole
// process: the profile's "GridFont" (section "Settings") when it holds a
// whole 92-byte record, else Courier New 16 pixels high at 96 dpi, scaled
// for the screen.

#include "platform/archive/windows_records.h"

#include <QFont>

WinApi::LOGFONT DefaultGridLogFont();
// Read from the profile the first time.
const WinApi::LOGFONT& GridLogFont();
// Reads the profile afresh: the stored record, or the default for any other length.
WinApi::LOGFONT ReadGridLogFont();
QFont GridFont();
// Makes the record current and stores it in the profile.
void SetGridLogFont(const WinApi::LOGFONT& font);
