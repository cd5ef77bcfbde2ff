#pragma once

// The markup of a Flash movie put into a page, and the movie's copy into the
// page folder's "images" subfolder that the markup refers to.

#include "editor/dialogs/course_file_copy.h"

#include <QString>

#include <optional>

// The templates' Flash markup (its text) with "%%WIDTH%%", "%%HEIGHT%%" and
// "%%SOURCE%%" replaced by the values; without a template, a centred
// paragraph with an EMBED of "images/<file name>". Values are escaped for
// an attribute.
QString BuildFlashHtml(const std::optional<QString>& templateText, const QString& fileName, const QString& width,
                       const QString& height);

// Copies the movie (relative to the page folder, or absolute) into the page
// folder's "images" by the course copy rule. The file name the markup is to
// name, or none when there is nothing to refer to (the copy failed, or the
// movie has no file name).
std::optional<QString> CopyFlashMovie(const QString& pageFolder, const QString& movie, const ReplaceQuestion& replace);
