#pragma once

// The main function every program of the suite runs: the application object
// under the event guard, the desktop's handlers for links and compiled help
// files, the program's CTheApp and its Run.

#include "framework/core/help_client.h"
#include "framework/core/shell_execute.h"
#include "framework/widgets/hyper_link.h"
#include "platform/classlib/event_guard.h"
#include "platform/classlib/pre_application.h"

#include <QDesktopServices>
#include <QUrl>

template<class App>
int RunSuiteProgram(int argc, char** argv)
{
    // Libraries that must act before the application object exists (the web
    // view's page scheme) registered their hooks.
    RunBeforeApplicationHooks();
    CGuardedApplication qtApp(argc, argv);
    CHyperLink::SetUrlOpener([](const QString& address) { return QDesktopServices::openUrl(QUrl(address)); });
    const auto openLocalFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    CHelpClient::Instance().SetDocumentOpener(openLocalFile);
    SetDesktopFileOpener(openLocalFile);
    App app;
    return app.Run();
}
