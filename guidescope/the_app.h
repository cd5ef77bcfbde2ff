#pragma once

// Guidescope's application object. Its start, in order: Guidescope's own
// switches become the process-wide table; the command line is parsed; a
// process started with "pid" while another such Guidescope runs hands its
// command line over and ends; "exit" ends; the package is opened (in the
// language of "lang") and the topic or context looked up; then the shared
// start-up runs, the frame opens, the command line is carried out, and the
// process that holds the instance lock starts serving the others.

#include "framework/app/win_app_ex.h"

#include <memory>

class CMainFrame;
class CSingleInstance;

class CTheApp : public CWinAppEx
{
public:
    CTheApp();
    ~CTheApp() override;
    bool InitInstance() override;

    CMainFrame* GetMainFrame() const;

private:
    // A command line handed over by another Guidescope.
    void OnHandOver(const QByteArray& message);

    std::unique_ptr<CSingleInstance> m_instance;
};
