#pragma once

#include "framework/app/win_app_ex.h"
#include "model/course/templates.h"
#include "model/formatter/qa/formatter_qa.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class CDialog;
class CTheDoc;
class QWidget;

// The Editor's application object: the start-up, the program-wide options
// (what happens at start, how modified files are saved), the templates
// folder, the question formatter of the previews and the titles of the
// recent projects.
class CTheApp : public CWinAppEx
{
    Q_OBJECT
public:
    // What a step of the start-up leaves to do.
    enum class StartResult { Continue, Started, Failed };
    static constexpr int kStartSteps = 12;

    CTheApp();
    ~CTheApp() override;

    // Runs the start-up steps 1 to 12 in order, until one ends it.
    bool InitInstance() override;
    // One step of the start-up, for tests that follow it.
    StartResult RunStartStep(int step);

    // "Settings"/"Startup": 0 opens the most recent project, 1 shows the
    // start page.
    int32_t GetStartupMode() const { return m_startupMode; }
    // Reads "Startup" and "SaveOption" (both 1 by default) and finds the
    // start page.
    void ReadOptions();
    // Keeps both options in the profile.
    void WriteOptions(int32_t startupMode, int32_t saveOption);

    // The templates folder; "Templates.xml" is loaded by the first caller
    // that needs it.
    CTemplates& GetTemplates() { return m_templates; }
    CFormatterQA& GetFormatter() { return m_formatter; }
    // "Start.html" of the templates folder, else "about:blank".
    QString GetStartPageUrl() const;
    // The titles of the recent projects, in order; entries that no longer
    // name a manifest leave the recent list.
    QStringList GetRecentProjects();

    CTheDoc* GetTheDoc() const;

    // Customize (2501): the application page, and the source editor's page
    // when one is offered; OK keeps the options in the profile. The page
    // shown last with OK comes first the next time in this run.
    void OnCustomize();
    // The source editor's page of Customize: made for the dialog, then
    // applied after OK.
    struct CustomizePage
    {
        std::function<std::unique_ptr<CDialog>(QWidget* parent)> make;
        std::function<void(CDialog& page)> apply;
    };
    void SetEditorCustomizePage(CustomizePage page) { m_editorPage = std::move(page); }

private:
    StartResult openRecentProject();
    StartResult processShellCommand();

    CTemplates m_templates;
    CFormatterQA m_formatter;
    QString m_startPagePath;
    QString m_firstRecentAtStart;
    int32_t m_startupMode = 1;
    int m_shellCommand = 0;
    int m_customizePage = 0;
    CustomizePage m_editorPage;
    QString m_commandLineFile;
};

// The running application object, or null (tests without one).
CTheApp* GetTheApp();
