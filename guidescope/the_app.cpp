#include "guidescope/the_app.h"

#include "framework/appstart/basic_start.h"
#include "guidescope/main_frame.h"

#include <QCoreApplication>

CTheApp::CTheApp()
    : CWinApp(QStringLiteral("Guidescope"))
{
}

bool CTheApp::InitInstance()
{
    if (!RunBasicStart(*this, QCoreApplication::arguments()))
        return false;
    return OpenMainFrame(*this, [] { return new CMainFrame; });
}
