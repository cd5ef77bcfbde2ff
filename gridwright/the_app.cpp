#include "gridwright/the_app.h"

#include "framework/app/open_main_frame.h"
#include "gridwright/main_frame.h"

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Gridwright"))
{
}

bool CTheApp::InitInstance()
{
    if (!CWinAppEx::InitInstance())
        return false;
    return OpenMainFrame(*this, [] { return new CMainFrame; });
}
