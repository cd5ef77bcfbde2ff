#include "reporter/main_frame.h"

#include "framework/appstart/basic_start.h"

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("FRM:Ziveraro"));
    LoadMenu(IDR_MAINFRAME);
}
