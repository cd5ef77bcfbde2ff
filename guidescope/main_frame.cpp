#include "guidescope/main_frame.h"

#include "framework/appstart/basic_start.h"

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("FRM:Guidescope"));
    LoadMenu(IDR_MAINFRAME);
}
