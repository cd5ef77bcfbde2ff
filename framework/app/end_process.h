#pragma once

// Ends the process at once with the exit code, without closing documents or
// running the clean-up: for the moments a program must not go on. Tests put
// a recorder in its place with CAppFrameWnd::SetEndProcess.
void EndProcessNow(int exitCode);
