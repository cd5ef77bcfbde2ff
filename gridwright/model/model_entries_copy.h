#pragma once

// Deep copies of curve entries made through their archive form, so that a
// dialog edits copies and the chart keeps its own entries until OK.

#include "gridwright/model/model_info.h"

#include <QByteArray>

#include <memory>
#include <vector>

// The entries as an object array in the archive form of the layout file.
QByteArray ModelEntriesBytes(const std::vector<std::shared_ptr<CModelInfo>>& entries);
// The entries written into a memory buffer and read back as new objects
// (without their points; they take those from the table again). Throws the
// archive's exception when the copy cannot be made.
std::vector<std::shared_ptr<CModelInfo>> CopyModelEntries(const std::vector<std::shared_ptr<CModelInfo>>& entries);
