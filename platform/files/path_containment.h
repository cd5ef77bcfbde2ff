#pragma once

// Paths taken from files and pages, checked before anything is read or
// written through them.

#include <QString>

// The file a course-relative path names: the path itself when it exists,
// else the path with each missing step matched without regard to case; the
// path unchanged when nothing matches.
QString ResolvePathIgnoringCase(const QString& path);

// The real location of a path whose last steps may not exist yet: the nearest
// existing ancestor with its links resolved, plus the rest (made absolute and
// cleaned).
QString RealPathLocation(const QString& path);

// Whether the path, at its real location, lies below the root folder's real
// location (the root itself does not count).
bool IsPathInsideFolder(const QString& path, const QString& root);

// The same, with the root folder itself counting as inside.
bool IsPathAtOrInsideFolder(const QString& path, const QString& root);
