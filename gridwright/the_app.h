#pragma once

#include "framework/app/win_app_ex.h"

class CMainFrame;

// Gridwright's application object: one layout at a time in a frame with the
// table and chart tabs.
class CTheApp : public CWinAppEx
{
public:
    CTheApp();
    bool InitInstance() override;

    CMainFrame* GetMainFrame() const;
};
