#include "quizmint/main_frame.h"

#include "framework/appstart/basic_start.h"

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("FRM:Quizmint"));
    LoadMenu(IDR_MAINFRAME);
}
