#pragma once

// What the start page lists for the recent projects: a project's title, or
// its folder when the project has no title.

#include <QString>

#include <optional>

// The title of the project whose manifest the path names: the title of its
// project settings, else its folder without the trailing separator. None
// when the file does not load as a manifest (the entry is then dropped from
// the recent list).
std::optional<QString> RecentProjectTitle(const QString& manifestPath);
