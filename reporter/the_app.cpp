#include "reporter/the_app.h"

#include "framework/appstart/basic_start.h"
#include "reporter/main_frame.h"

#include <QCoreApplication>

CTheApp::CTheApp()
    : CWinApp(QStringLiteral("Ziveraro"))
{
}

bool CTheApp::InitInstance()
{
    if (!RunBasicStart(*this, QCoreApplication::arguments()))
        return false;
    return OpenMainFrame(*this, [] { return new CMainFrame; });
}
