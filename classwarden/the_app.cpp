#include "classwarden/the_app.h"

#include "framework/app/open_main_frame.h"
#include "classwarden/main_frame.h"

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Classwarden"))
{
}

bool CTheApp::InitInstance()
{
    if (!CWinAppEx::InitInstance())
        return false;
    return OpenMainFrame(*this, [] { return new CMainFrame; });
}
