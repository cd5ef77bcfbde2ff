#pragma once

// Ziveraro's application object: the suite's start-up, the display
// settings from the profile, the document template with the three views,
// and the first configuration.

#include "framework/app/win_app_ex.h"
#include "reporter/core/reporter_config.h"

class CMainFrame;
class CTheDoc;

class CTheApp : public CWinAppEx
{
public:
    CTheApp();
    bool InitInstance() override;

    CMainFrame* GetMainFrame() const;
    CTheDoc* GetTheDoc() const;
    const CReporterConfig& GetReporterConfig() const { return m_config; }
    CReporterConfig& GetReporterConfig() { return m_config; }

    // Display settings (2111): the dialog on the settings; on OK they are
    // stored and the tree is refilled so that names follow the new mode.
    void OnDisplaySettings();
    // Reads "Config" (the defaults stay when it is missing or not the
    // stored form); true when a value was taken.
    bool LoadDisplaySettings();
    bool SaveDisplaySettings();

private:
    CReporterConfig m_config;
};

CTheApp* GetTheApp();
