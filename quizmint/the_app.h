#pragma once

#include "framework/app/win_app_ex.h"
#include "model/course/templates.h"
#include "model/formatter/qa/formatter_qa.h"
#include "model/questions/database_qa.h"

#include <QString>

class CMainFrame;
class CTheDoc;

// Quizmint's application object. It holds the question formatter of every
// preview and exam, loaded at start from the templates folder, and the
// Duzedorivu configuration, loaded at its first request.
class CTheApp : public CWinAppEx
{
    Q_OBJECT
public:
    CTheApp();
    ~CTheApp() override;

    // The shared start, the formatter (message 712 and the end without the
    // templates folder or its format file), the template of project
    // document, frame and exam list, then File New or the project named on
    // the command line.
    bool InitInstance() override;
    int ExitInstance() override;

    // The configuration "Duzedorivu.config" of the templates folder, loaded
    // when it is not yet: a missing file leaves it without a document
    // quietly, a broken one shows message 712 at every request.
    CTemplates& GetDuzedorivuConfig();
    // The folder of the pools of a new project: the profile text
    // "Databases" + the interface language's abbreviation, the machine's
    // when the user's is empty; with a trailing separator, or empty.
    QString GetPoolFolder() const;

    CFormatterQA& GetFormatter() { return m_formatter; }
    // The database the tree base asks for; Quizmint's own work loads pools
    // into databases of its own.
    CDatabaseQA& GetDatabase() { return m_database; }
    CMainFrame* GetMainFrame() const;
    CTheDoc* GetTheDoc() const;

private:
    CFormatterQA m_formatter;
    CDatabaseQA m_database;
    CTemplates m_config;
};

// The running application object, or null (tests without one).
CTheApp* GetTheApp();
