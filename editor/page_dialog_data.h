#pragma once

// The page dialogs' shared data exchange, and the file browse that starts in
// the open course's current page folder.

#include "editor/design/ui/page_dialog_data.h"

// BrowseRelativeFile in and relative to the folder of the open course's
// current page (no folder without a course).
bool BrowseProjectFile(QString& path, uint32_t filterId, QWidget* parent = nullptr);
