#include "duzedorivu/main_frame.h"

#include "framework/appstart/basic_start.h"

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("FRM:Duzedorivu"));
    LoadMenu(IDR_MAINFRAME);
}
