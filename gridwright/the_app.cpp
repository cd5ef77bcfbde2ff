#include "gridwright/the_app.h"

#include "framework/appstart/basic_start.h"
#include "gridwright/main_frame.h"

#include <QCoreApplication>

CTheApp::CTheApp()
    : CWinApp(QStringLiteral("Gridwright"))
{
}

bool CTheApp::InitInstance()
{
    if (!RunBasicStart(*this, QCoreApplication::arguments()))
        return false;
    return OpenMainFrame(*this, [] { return new CMainFrame; });
}
