#pragma once

// The processes the web engine starts for pages, as the program sees them.

#include <QtGlobal>

namespace WebView {

// Whether the process is a descendant of this one (a process the engine
// started), never this process itself.
bool IsOwnChildProcess(qint64 pid);

} // namespace WebView
