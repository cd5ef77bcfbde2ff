#include "gridwright/main_frame.h"

#include "framework/appstart/basic_start.h"

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("FRM:Gridwright"));
    LoadMenu(IDR_MAINFRAME);
}
