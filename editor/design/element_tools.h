#pragma once

// The programs the design view starts for an element: the tool the templates
// name for a double-clicked element's tag, and Gridwright on a table layout.
// Every path goes to the program as one argument.

#include <QString>

// The query for the tool of the tag in the templates document; the tag goes
// in as a quoted literal.
QString ElementToolQuery(const QString& lowerCaseTag);

// The file a double-clicked element's "src" names: the src as written, cut
// before its last "?", after the page folder.
QString ElementToolFilePath(const QString& pageFolder, const QString& src);

// The image file of a double-clicked image (the src as written after the
// page folder) and the formula file that belongs beside it.
QString ElementImagePath(const QString& pageFolder, const QString& src);
QString FormulaFileOfImage(const QString& imagePath);

// Starts the sibling program "Gridwright" of the running program with the
// layout path as its only argument (an empty path gives one empty
// argument), without waiting. False when it could not be started; the
// person is not told.
bool RunGridwright(const QString& layoutPath);
