#pragma once

// The picture browse of the style pages: a file-open dialog for images that
// starts in the folder of the record's base path and gives the chosen file
// relative to it.

#include <QString>

class QWidget;

// The folder a base path stands for: a local file URL becomes its path; an
// existing folder is itself; anything else (a page's file) its folder.
QString CssBaseFolder(const QString& basePath);

// True when a file was chosen; path then holds it relative to the base
// folder, or its full path when it lies outside.
bool BrowseCssImage(QWidget* parent, QString& path, const QString& basePath);
