#pragma once

// Convert Files (2502): the file cleaner over the page open in the editor or
// over every page of the course, run from dialog 3701.

#include "platform/classlib/command_ids.h"

class CTheDoc;

inline constexpr CommandId ID_CONVERT_FILES = 2502;

// The dialog, then (unless the person cancels it or the save question) the
// chosen clean-up under the busy dialog, and the open page shown again from
// its file.
void RunFileCleaner(CTheDoc& doc);
