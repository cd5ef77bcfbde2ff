#pragma once

#include <QString>

// Whether a path taken from a manifest stands on its own: from the root, a
// drive ("c:/...") or a network share; anything else is course-relative.
bool IsAbsoluteCoursePath(const QString& path);

// The file a course path names: the path itself when it exists, else the
// path with each missing step matched without regard to case; the path
// unchanged when nothing matches.
QString ResolveCoursePath(const QString& path);

// Whether the path, with every link of its existing part resolved, lies
// below the root folder (the root itself does not count).
bool IsInsideFolder(const QString& path, const QString& root);
