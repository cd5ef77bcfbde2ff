#pragma once

#include "framework/app/win_app_ex.h"
#include "model/course/templates.h"
#include "model/questions/database_qa.h"

#include <QString>

#include <memory>

class CMainFrame;
class CTheDoc;

// Duzedorivu's application object. It owns the one question database that
// every window of the program works on, and the configuration
// "Duzedorivu.config" from the templates folder, loaded at its first request.
class CTheApp : public CWinAppEx
{
    Q_OBJECT
public:
    // The switch of the command line that selects a question by its ident.
    static constexpr uint32_t kSwitchId = 300;

    CTheApp();
    ~CTheApp() override;

    bool InitInstance() override;
    int ExitInstance() override;

    // The configuration, loaded when it is not yet: a missing or broken file
    // shows message 306 at every request; the caller checks IsLoaded().
    CTemplates& GetDuzedorivuConfig();
    CDatabaseQA& GetDatabase() { return m_database; }
    // 0: Copy HTML puts the questions' HTML on the clipboard; 1: a placeholder.
    int GetCopyType() const { return m_copyType; }
    void SetCopyType(int copyType) { m_copyType = copyType; }

    CMainFrame* GetMainFrame() const;
    CTheDoc* GetTheDoc() const;

    // Customize (command 175): the form font and the copy type.
    void OnCustomize();

private:
    CDatabaseQA m_database;
    CTemplates m_config;
    bool m_configMissingShown = false;
    int m_copyType = 0;
};

// The running application object, or null (tests without one).
CTheApp* GetTheApp();
