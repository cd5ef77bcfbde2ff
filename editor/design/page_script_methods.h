#pragma once

// What page scripts may ask of the Editor through window.external: the
// preview's table (answers evaluated, questions rendered, printing prepared,
// the interface language) and the start page's (the recent projects and the
// course wizards). Each call that works on questions builds its own question
// database and frees it: nothing survives between calls.

#include "platform/classlib/command_ids.h"
#include "platform/html/html_dom.h"
#include "platform/webview/external_methods.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The recent-file command that opens entry `index` of a list of `count`
// recent projects; none for an index outside the list (a page names the
// index, so it must not reach other commands). A fraction is cut to its
// integer part.
std::optional<CommandId> RecentProjectCommand(double index, qsizetype count);

// The database file a page names (relative to its own folder) when it lies
// inside the course folder at its real location; empty for an absolute path,
// an address of a scheme, a path leading out of the course folder, a file
// that is not there, or no course folder at all.
QString PageDatabaseInCourse(const HtmlDocument& page, const QString& relative, const QString& courseFolder);

struct StartPageActions
{
    // The titles of the recent projects, in list order.
    std::function<QStringList()> recentProjects;
    // Runs the command once the script call has returned.
    std::function<void(CommandId)> postCommand;
};

// "GetRecentProjects", "OpenRecent"(number), "EditCourse", "CreateCourse".
QList<ExternalMethod> StartPageMethods(StartPageActions actions);

struct PageScriptActions
{
    // The folder a database named by a page must lie in; empty: none may be named.
    std::function<QString()> courseFolder;
    // Renders the question into the page's element of that ident.
    std::function<bool(const HtmlDocument& page, const QString& ident)> createQA;
};

// "IsTessalyStandAlone", "ScoInit", "ScoFinish", "EvalQA", "EvalQA2",
// "ScoPreparePrint", "PrepareDocForPrint", "CreateQA", "GetLangId".
QList<ExternalMethod> PageScriptMethods(PageScriptActions actions);
