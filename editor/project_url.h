#pragma once

// A file the person chose for a page (a picture, a sound, a movie) as a URL
// relative to the course folder.

#include <QString>

// Makes the path relative to the base folder ("/" between steps). A file
// outside the folder is, once the person agrees (string 505), copied into
// base + subfolder under its own name and that copy is used: an existing
// file of the same bytes is used as it is; one of other bytes is replaced
// when the person says so (string 959), else kept and used. False, with the
// path unchanged, when the person declines the copy; false with a message
// naming the file when the copy fails or would leave the course folder.
bool MakeProjectRelativeUrl(QString& path, const QString& baseFolder, const QString& subfolder);
