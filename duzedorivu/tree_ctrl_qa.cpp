/*
 * Builds the import wizard's check-box tree from the other database and turns its unticked entries
 * into removals there. The constructor switches off editing and drag and drop. GetUncheckedIdents
 * lists children before their parents, and RemoveUncheckedItems hands that list to the database.
 */
#include "duzedorivu/tree_ctrl_qa.h"

#include "controls/tree/image_list.h"
#include "duzedorivu/duzedorivu_ids.h"
#include "model/questions/database_qa.h"

CTreeCtrlQA::CTreeCtrlQA(CDatabaseQA& database, QWidget* parent)
    : CTreeViewQA(database, parent)
{
    SetCheckBoxes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setFrameShape(QFrame::StyledPanel);
    SetTreeImageList(this, IDB_TREE_IMAGES);
}

void CTreeCtrlQA::Fill()
{
    DeleteAllItems();
    m_filler.FillTree(m_database, false);
}

QStringList CTreeCtrlQA::GetUncheckedIdents() const
{
    QStringList idents;
    for (QTreeWidgetItem* entry : GetUncheckedItemsChildrenFirst())
        idents << IdentOf(entry);
    return idents;
}

int CTreeCtrlQA::RemoveUncheckedItems()
{
    return m_database.RemoveItemsKeepingNested(GetUncheckedIdents());
}
