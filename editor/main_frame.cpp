#include "editor/main_frame.h"

#include "framework/appstart/basic_start.h"

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("FRM:Editor"));
    LoadMenu(IDR_MAINFRAME);
}
