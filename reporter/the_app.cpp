#include "reporter/the_app.h"

#include "framework/app/open_main_frame.h"
#include "reporter/main_frame.h"

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Ziveraro"))
{
}

bool CTheApp::InitInstance()
{
    if (!CWinAppEx::InitInstance())
        return false;
    return OpenMainFrame(*this, [] { return new CMainFrame; });
}
