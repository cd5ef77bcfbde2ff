#pragma once

// What the web engine needs before the application object exists: OpenGL
// contexts shared (the engine registers its schemes itself when it loads). Programs call
// RunBeforeApplicationHooks (platform/classlib/pre_application.h) first in
// main; a program that shows pages links this file and is registered there.

#include <QStringList>

namespace WebView {

void PrepareBeforeApplication();
// Whether that happened before the application object existed; views
// call it, which also links the hook into every program that shows pages.
bool WasPreparedBeforeApplication();

// Schemes that only the program handles ("kv-vi:", "kv-exec:", "kv-hlp:",
// "app:"): registered so that links to them reach the navigation hook;
// nothing ever loads from them.
const QStringList& ProgramSchemes();

} // namespace WebView
