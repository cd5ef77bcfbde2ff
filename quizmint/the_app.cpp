#include "quizmint/the_app.h"

#include "framework/app/open_main_frame.h"
#include "quizmint/main_frame.h"

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Quizmint"))
{
}

bool CTheApp::InitInstance()
{
    if (!CWinAppEx::InitInstance())
        return false;
    return OpenMainFrame(*this, [] { return new CMainFrame; });
}
