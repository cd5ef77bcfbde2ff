#pragma once

#include <QString>

// Whether a path taken from a manifest stands on its own: from the root, a
// drive ("c:/...") or a network share; anything else is course-relative.
bool IsAbsoluteCoursePath(const QString& path);

// Manifests, "Templates.xml" and the registry may write paths with "\".
QString ForwardSlashes(QString path);
