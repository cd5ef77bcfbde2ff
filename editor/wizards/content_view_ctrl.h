#pragma once

// The course tree with check boxes of the import wizard: one organization of
// a manifest, every item with a box. With extended selection a new tick goes
// to the items below; without, each item is ticked on its own.

#include "controls/tree/content_view.h"
#include "editor/wizards/course_import.h"

class CContentViewCtrl : public CContentView
{
    Q_OBJECT
public:
    explicit CContentViewCtrl(QWidget* parent = nullptr);

    void SetExtendedSelection(bool on);
    bool HasExtendedSelection() const { return GivesCheckStateToChildren(); }

    // The ticks of the tree as the manifest's items.
    std::vector<ImportTreeItem> GetCheckedTree() const;
    // Takes the unticked items (and the resources only they used) out of the
    // manifest the tree shows.
    void RemoveUncheckedItems(CManifest& manifest) const;
};
