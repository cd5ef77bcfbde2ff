#pragma once

#include "platform/classlib/doc_template.h"

class CWinApp;

// Registers a template of a plain document, the frame and one empty view,
// and opens a new document in it; false when the frame cannot be made.
bool OpenMainFrame(CWinApp& app, CSingleDocTemplate::FrameFactory frame);
