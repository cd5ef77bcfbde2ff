#pragma once

// The question tree of the import wizard: the groups and questions of the
// other database with a check box each, a tick given to a group going to
// everything in it. It only shows and chooses: no renaming, no moving, no
// deleting.

#include "duzedorivu/tree_view_qa.h"

#include <QStringList>

class CTreeCtrlQA : public CTreeViewQA
{
    Q_OBJECT
public:
    explicit CTreeCtrlQA(CDatabaseQA& database, QWidget* parent = nullptr);

    // Every entry anew from the database, without a root entry, all boxes
    // clear; an empty tree when the database has no root.
    void Fill();
    // The idents of the entries without a tick, each entry's children
    // before the entry.
    QStringList GetUncheckedIdents() const;
    // Removes from the database every item whose entry carries no tick; the
    // items nested in one move up into its parent, so ticked questions of a
    // group without tick stay. Returns how many were removed.
    int RemoveUncheckedItems();

    void DeleteSelectedItem() override {}
};
