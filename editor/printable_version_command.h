#pragma once

// Create Printable Version (2504): the chosen pages of the course joined
// into one HTML file, run from dialog 3676, and optionally added to the
// course structure.

#include "platform/classlib/command_ids.h"

#include <QString>

class CTheDoc;

inline constexpr CommandId ID_CREATE_PRINTABLE_VERSION = 2504;

// Nothing happens without the templates document. The dialog works on a
// copy of the manifest; after OK and the save question (whose Cancel ends
// the command) the file is built under the busy dialog. A build that failed
// is reported and adds nothing to the course.
void RunPrintableVersion(CTheDoc& doc);

// The course structure's link of the output file: the page subfolder and the
// file name, with "/" between folders.
QString PrintableVersionLink(const QString& pageSubfolder, const QString& fileName);
