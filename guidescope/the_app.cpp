#include "guidescope/the_app.h"

#include "framework/app/basic_start.h"
#include "framework/app/open_main_frame.h"
#include "guidescope/main_frame.h"

CTheApp::CTheApp()
    : CWinAppEx(QStringLiteral("Guidescope"))
{
}

bool CTheApp::InitInstance()
{
    // Guidescope installs its own switches before its start; until then it
    // keeps the basic start, which never asks for a language.
    if (!RunBasicStart(*this, GetArguments()))
        return false;
    return OpenMainFrame(*this, [] { return new CMainFrame; });
}
