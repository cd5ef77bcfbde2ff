#pragma once

// The file cleaner over a whole course.

#include "editor/htmltools/cleaner_settings.h"

#include <QString>

class CManifest;

// Cleans the page of every item of every organization, in document order,
// each item's title serving as the structure title. Items without a page or
// whose page is no HTML file are skipped; a page named by several items is
// cleaned once per item, and written only when a pass changed it.
bool CleanCourse(const CManifest& manifest, CCleanerSettings& settings);

// The structure title for a single page: the title of the first item (any
// organization) whose page is that file; nullopt without such an item.
std::optional<QString> StructureTitleOfPage(const CManifest& manifest, const QString& pagePath);
