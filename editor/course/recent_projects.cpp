/*
 * Turns a manifest path from the recent list into the text the start page shows. It loads the
 * manifest and its project settings, and gives none for a missing or invalid file.
 */
#include "editor/course/recent_projects.h"

#include "model/course/manifest.h"
#include "model/course/project_info.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> RecentProjectTitle(const QString& manifestPath)
{
    if (manifestPath.isEmpty() || !QFileInfo(manifestPath).isFile())
        return std::nullopt;
    CManifest manifest;
    if (!manifest.Load(manifestPath) || !manifest.IsValid())
        return std::nullopt;
    CProjectInfo info;
    info.Load(manifest);
    if (!info.m_title.isEmpty())
        return info.m_title;
    // With no title, the project's folder is shown, e.g. "C:/courses/x/manifest" gives
    // "C:/courses/x".
    return QDir::cleanPath(QFileInfo(manifestPath).absolutePath());
}
