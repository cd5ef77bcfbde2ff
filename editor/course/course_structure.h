#pragma once

// The manifest side of the course pane's structure commands: each finds an
// item element by its identifier and moves, removes or adds it in the
// manifest's XML, so that the tree can follow. Moved elements take the
// indentation of their new place, their content included, so a saved
// manifest stays readable. Flags are left to the caller.

#include "model/course/manifest.h"

#include <QString>

#include <cstdint>

class CCourseStructure
{
public:
    explicit CCourseStructure(CManifest& manifest) : m_manifest(manifest) {}

    // Enabled when the item has a next (previous) sibling item.
    bool CanMoveDown(const QString& identifier) const;
    bool CanMoveUp(const QString& identifier) const;
    // After its next sibling item, in the same parent.
    bool MoveDown(const QString& identifier);
    // Before its previous sibling item, in the same parent.
    bool MoveUp(const QString& identifier);

    // Enabled when the item has a previous sibling item.
    bool CanIndent(const QString& identifier) const;
    // The item becomes the last child of its previous sibling item.
    bool Indent(const QString& identifier);
    // Enabled when the item's parent is an item.
    bool CanOutdent(const QString& identifier) const;
    // The item goes into its grandparent, right after its old parent.
    bool Outdent(const QString& identifier);

    // Refused when the item is the target or one of the target's ancestors.
    bool CanDropOn(const QString& identifier, const QString& target) const;
    // The item becomes the last child of the target.
    bool DropOn(const QString& identifier, const QString& target);

    // Removes the item with every item below it, children before parents;
    // a resource goes with the last item that refers to it.
    bool DeleteItem(const QString& identifier);

    // A new item with a fresh identifier and a resource for the link (none
    // for an empty link), with the icon. With a selected item: after it
    // (same level) or as its last child; without one: at the end of the
    // default organization. Returns the new identifier, empty when there is
    // nowhere to put it.
    QString InsertNewItem(const QString& title, const QString& link, const QString& selected, bool sameLevel,
                          int32_t icon);

private:
    CManifest& m_manifest;
};

// The icon list of the item properties shows every second image of the
// course bitmap from image 8 on: entry i stands for image 2i + 8 (its
// selected image is 2i + 9).
int32_t ItemImageOfIconEntry(int32_t entry);
// The entry of an image; images below 8 give entry 0.
int32_t IconEntryOfItemImage(int32_t image);
