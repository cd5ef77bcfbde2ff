#pragma once

// What the web engine needs from the program before it loads: OpenGL
// contexts shared with it, and the schemes only the program handles (the
// engine registers its own schemes itself when it loads).

#include <QStringList>

namespace WebView {

// Gives the application the OpenGL context the engine shares its own with,
// once. Made when the engine loads rather than with the application object:
// under a display server making it loads the OpenGL driver, which takes
// about as long as showing a whole frame.
void ShareOpenGLContexts();

// Schemes that only the program handles ("kv-vi:", "kv-exec:", "kv-hlp:",
// "app:"): registered so that links to them reach the navigation hook;
// nothing ever loads from them.
const QStringList& ProgramSchemes();

} // namespace WebView
