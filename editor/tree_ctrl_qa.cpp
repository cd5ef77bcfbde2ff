/*
 * Shows a question database as a tree of check boxes with no editing and no drag and drop. The
 * itemChanged signal is narrowed here to real changes of the tick in column 0, which reach
 * OnItemChecked once each. IdentOf and KindOf read the database item behind an entry, and the
 * context menu sends its command back through OnCommand.
 */
#include "editor/tree_ctrl_qa.h"

#include "controls/tree/image_list.h"
#include "controls/tree/tree_item_qa_node.h"
#include "framework/widgets/context_menu.h"

#include <QContextMenuEvent>

namespace Editor {

namespace {
// The tick an entry had when OnItemChecked last heard of it.
constexpr int kKnownCheckRole = Qt::UserRole + 1;
} // namespace

// CContentQA gets this control as its tree sink, so the filling code writes its entries into this
// tree.
CTreeCtrlQA::CTreeCtrlQA(QWidget* parent) : CPXTreeCtrl(parent), CContentQA(static_cast<IContentTreeSink&>(*this))
{
    SetCheckBoxes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    SetTreeImageList(this, IDB_QUESTION_TREE);
    // A tick that changed, whether clicked or given from above.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* entry, int column) {
        if (column != 0 || !HasCheckBoxes())
            return;
        const bool checked = IsItemChecked(entry);
        // An entry starts without a tick.
        if (entry->data(0, kKnownCheckRole).toBool() == checked)
            return;
        entry->setData(0, kKnownCheckRole, checked);
        OnItemChecked(entry, checked);
    });
}

CTreeCtrlQA::~CTreeCtrlQA() = default;

bool CTreeCtrlQA::Fill(CDatabaseQA& database)
{
    DeleteAllItems();
    return FillTree(database, false);
}

QString CTreeCtrlQA::IdentOf(const QTreeWidgetItem* entry) const
{
    const auto* node = dynamic_cast<const CTreeItemQANode*>(GetTreeItem(const_cast<QTreeWidgetItem*>(entry)));
    // Without a question node, or a node without an item, the ident is empty.
    return node && node->GetItem() ? node->GetItem()->GetText() : QString();
}

int CTreeCtrlQA::KindOf(const QTreeWidgetItem* entry) const
{
    const auto* node = dynamic_cast<const CTreeItemQANode*>(GetTreeItem(const_cast<QTreeWidgetItem*>(entry)));
    return node && node->GetItem() ? node->GetItem()->GetKind() : -1;
}

QString CTreeCtrlQA::GetSelectedQuestion(bool& isGroup) const
{
    const QTreeWidgetItem* entry = GetSelectedItem();
    // The group flag comes from the entry's children, so a group with no entries below it counts
    // as a question.
    isGroup = entry && entry->childCount() > 0;
    return entry ? IdentOf(entry) : QString();
}

void CTreeCtrlQA::SetCheckRecursive(QTreeWidgetItem* entry, bool checked)
{
    SetItemChecked(entry, checked);
}

void CTreeCtrlQA::OnItemChecked(QTreeWidgetItem*, bool) {}

bool CTreeCtrlQA::OnCommand(uint32_t command)
{
    if (command == ID_EXPAND_ALL)
        ExpandAll();
    else if (command == ID_COLLAPSE_ALL)
        CollapseAll();
    else
        return false;
    return true;
}

void CTreeCtrlQA::contextMenuEvent(QContextMenuEvent* event)
{
    // itemAt expects viewport coordinates, while the event gives widget coordinates. The entry
    // under the pointer becomes current first, so the menu's commands act on it.
    if (QTreeWidgetItem* entry = itemAt(viewport()->mapFrom(this, event->pos())))
        setCurrentItem(entry);
    // The command the menu returns goes to OnCommand; anything other than Expand All or Collapse
    // All is ignored.
    OnCommand(ShowContextMenu(this, event->globalPos(), IDR_QUESTION_TREE_MENU));
}

} // namespace Editor
