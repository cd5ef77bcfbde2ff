#pragma once

#include "framework/app/sdi_frame_wnd.h"

// Gridwright's main frame: its menu bar comes from the menu resource IDR_MAINFRAME.
class CMainFrame : public CSdiFrameWnd
{
public:
    CMainFrame();
};
