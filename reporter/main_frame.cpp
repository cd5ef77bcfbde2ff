#include "reporter/main_frame.h"

#include "framework/app/app_ids.h"

CMainFrame::CMainFrame()
{
    LoadMenu(IDR_MAINFRAME);
}
