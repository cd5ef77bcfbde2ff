#include "duzedorivu/the_app.h"

#include "framework/app/open_main_frame.h"
#include "duzedorivu/main_frame.h"

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Duzedorivu"))
{
}

bool CTheApp::InitInstance()
{
    if (!CWinAppEx::InitInstance())
        return false;
    return OpenMainFrame(*this, [] { return new CMainFrame; });
}
