#include "classwarden/main_frame.h"

#include "framework/appstart/basic_start.h"

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("FRM:Classwarden"));
    LoadMenu(IDR_MAINFRAME);
}
