#pragma once

#include "platform/classlib/frame_wnd.h"

// Quizmint's main frame: its menu bar comes from the menu resource IDR_MAINFRAME.
class CMainFrame : public CFrameWnd
{
public:
    CMainFrame();
};
