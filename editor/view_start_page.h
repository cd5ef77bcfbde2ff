#pragma once

// The Start Page tab: "Start.html" of the templates folder, whose script
// lists the recent projects and starts the course wizards through
// window.external ("GetRecentProjects", "OpenRecent", "EditCourse",
// "CreateCourse"). The commands run after the script call has returned.
// Every link of the start page is followed inside the view.

#include "platform/classlib/command_ids.h"
#include "platform/webview/html_view.h"

#include <QStringList>

#include <functional>

class CViewStartPage : public CHtmlView
{
    Q_OBJECT
public:
    explicit CViewStartPage(QWidget* parent = nullptr);

    // The start page file (empty or missing: a blank page).
    void SetStartPage(const QString& path) { m_path = path; }
    // Shows the start page again, so its list of recent projects is fresh.
    void Reload();

    // Where the page's list and commands come from; the application's recent
    // projects and its main window when none is set.
    void SetRecentProjectsSource(std::function<QStringList()> source) { m_recentProjects = std::move(source); }
    void SetCommandSink(std::function<void(CommandId)> sink) { m_commandSink = std::move(sink); }

private:
    QStringList recentProjects() const;
    void runCommand(CommandId id) const;

    QString m_path;
    std::function<QStringList()> m_recentProjects;
    std::function<void(CommandId)> m_commandSink;
};
