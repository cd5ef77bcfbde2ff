#pragma once

// The Editor's question tree control: the groups and questions of a question
// database, each with a check box whose tick goes to everything in it, for
// the test dialog and the question insertion dialog. It only shows and
// chooses: no renaming, moving or deleting. Duzedorivu has a tree of the
// same role and name; the Editor's lives in its own namespace.

#include "controls/tree/tree_view.h"
#include "model/questions/tree/content_qa.h"

#include <QString>

class CDatabaseQA;

namespace Editor {

class CTreeCtrlQA : public CPXTreeCtrl, public CContentQA
{
    Q_OBJECT
public:
    static constexpr uint32_t IDB_QUESTION_TREE = 1001;
    static constexpr uint32_t IDR_QUESTION_TREE_MENU = 9;
    static constexpr uint32_t ID_EXPAND_ALL = 204;
    static constexpr uint32_t ID_COLLAPSE_ALL = 205;

    explicit CTreeCtrlQA(QWidget* parent = nullptr);
    ~CTreeCtrlQA() override;

    // Every entry anew from the database, without a root entry, all boxes
    // clear. False when the database has no questions root.
    bool Fill(CDatabaseQA& database);

    // The ident of the selected entry (empty without a selection), and
    // whether it has entries below it.
    QString GetSelectedQuestion(bool& isGroup) const;

    // The entry's ident and kind (CTreeItemQA::Kind; -1 for no entry).
    QString IdentOf(const QTreeWidgetItem* entry) const;
    int KindOf(const QTreeWidgetItem* entry) const;

    // The entry and everything below it get the state, as a click on its
    // box does.
    virtual void SetCheckRecursive(QTreeWidgetItem* entry, bool checked);
    // Each entry whose tick changed, once per change; nothing here.
    virtual void OnItemChecked(QTreeWidgetItem* entry, bool checked);

    void DeleteSelectedItem() override {}
    // Expand All (204) and Collapse All (205); false for other commands.
    bool OnCommand(uint32_t command);

protected:
    // The tree's menu (9) with Expand All and Collapse All.
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace Editor
