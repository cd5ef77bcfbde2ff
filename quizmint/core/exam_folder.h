#pragma once

// What a destination folder of the exam commands already holds.

#include <QString>

// Whether the folder holds a course package that a printable version did
// not write: an "imsmanifest.xml" (in any case) whose default organization
// is not the printable one, such as an exported exam or a course, or one
// that does not load. A printable version written there would replace that
// package's manifest, database and printable page.
bool FolderHoldsCoursePackage(const QString& folder);
