#include "quizmint/the_app.h"

#include "framework/appstart/basic_start.h"
#include "quizmint/main_frame.h"

#include <QCoreApplication>

CTheApp::CTheApp()
    : CWinApp(QStringLiteral("Quizmint"))
{
}

bool CTheApp::InitInstance()
{
    if (!RunBasicStart(*this, QCoreApplication::arguments()))
        return false;
    return OpenMainFrame(*this, [] { return new CMainFrame; });
}
