#pragma once

// The manifest side of the course import: the pages the person did not tick
// taken out of the import manifest (their resources with them), and the
// remaining pages with their resources put into the open course's manifest.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CManifest;

// One item of the import page's tree: its manifest identifier, its tick and
// the items below it, as the tree shows them.
struct ImportTreeItem
{
    QString identifier;
    bool checked = false;
    std::vector<ImportTreeItem> children;
};

// Walks the items children first, siblings in order: an unticked item's
// remaining child items move to the end of its parent, then the item goes,
// and its resource with it when no other item refers to it.
void RemoveUncheckedItems(CManifest& manifest, const std::vector<ImportTreeItem>& items);

enum class ImportPosition : int32_t { Below = 0, SameLevel = 1 };

// Copies the import manifest's default organization (its title left out)
// below the target item, or after it on the same level, and appends its
// resources to the manifest's. An empty target identifier (nothing or the
// course root selected) puts the pages at the end of the default
// organization, whatever the position. The identifiers of the copied
// top-level items, in order; nothing when there is nowhere to put them.
QStringList InsertImportedPages(CManifest& manifest, CManifest& imported, const QString& targetIdentifier,
                                ImportPosition position);
