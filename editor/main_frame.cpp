#include "editor/main_frame.h"

#include "framework/appstart/basic_start.h"

CMainFrame::CMainFrame()
{
    LoadMenu(IDR_MAINFRAME);
}
