#include "editor/the_app.h"

#include "framework/app/open_main_frame.h"
#include "editor/main_frame.h"

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Editor"))
{
}

bool CTheApp::InitInstance()
{
    if (!CWinAppEx::InitInstance())
        return false;
    return OpenMainFrame(*this, [] { return new CMainFrame; });
}
