#pragma once

// Classwarden's application object: one running copy per user (a second
// start raises the first one's window and ends), the configuration
// document with its frame and pages, and the installation's configuration
// loaded at start.

#include "framework/app/win_app_ex.h"

#include <memory>

class CMainFrame;
class CSingleInstance;
class CTheDoc;
class CUserDataMessageBoxHost;
class CView;

class CTheApp : public CWinAppEx
{
public:
    CTheApp();
    ~CTheApp() override;
    bool InitInstance() override;
    int ExitInstance() override;

    CMainFrame* GetMainFrame() const;
    CTheDoc* GetTheDoc() const;

    // The page at the index of the navigation bar, made for the container.
    static CView* CreatePage(int index);

private:
    std::unique_ptr<CSingleInstance> m_instance;
    std::unique_ptr<CUserDataMessageBoxHost> m_userDataHost;
};
