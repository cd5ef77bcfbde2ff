#include "editor/view_tree_content.h"

#include "editor/course/course_structure.h"
#include "editor/editor_ids.h"
#include "model/course/manifest.h"
#include "platform/classlib/message_box.h"

#include <QFileInfo>

CViewTreeContent::CViewTreeContent(QWidget* parent)
    : CContentView(parent)
{
    m_bVisibleOnly = false;
    SetContextMenuId(kContextMenu);
    CTreeItemURL::SetCourseItemsEditable(true);
}

CTreeItemURL* CViewTreeContent::NewItemObject()
{
    return new CTreeItemEdit;
}

bool CViewTreeContent::LoadManifest(CManifest& manifest)
{
    setUpdatesEnabled(false);
    DeleteAllItems();
    m_manifest = &manifest;
    m_manifestFile = manifest.GetFilePath();
    if (LoadOrganization(manifest)) {
        ExpandAll();
        if (QTreeWidgetItem* first = topLevelItem(0)) {
            SelectItemInternally(first);
            scrollToItem(first);
        }
    } else {
        DeleteAllItems();
        m_manifestFile.clear();
    }
    SetModified(false);
    setUpdatesEnabled(true);
    return true;
}

void CViewTreeContent::ClearStructure()
{
    setUpdatesEnabled(false);
    DeleteAllItems();
    m_manifest = nullptr;
    m_manifestFile.clear();
    SetModified(false);
    setUpdatesEnabled(true);
}

QString CViewTreeContent::GetSelectedIdentifier() const
{
    const auto* object = dynamic_cast<const CTreeItemURL*>(GetTreeItem(GetSelectedItem()));
    return object ? object->m_strIdentifier : QString();
}

XmlElement CViewTreeContent::GetSelectedElement() const
{
    const QString identifier = GetSelectedIdentifier();
    return m_manifest && !identifier.isEmpty() ? m_manifest->FindItem(identifier) : XmlElement();
}

bool CViewTreeContent::CanMoveDown() const
{
    return m_manifest && CanMoveItemDown();
}

bool CViewTreeContent::CanMoveUp() const
{
    return m_manifest && CanMoveItemUp();
}

bool CViewTreeContent::CanIndent() const
{
    return m_manifest && CanIndentItem();
}

bool CViewTreeContent::CanOutdent() const
{
    return m_manifest && CanOutdentItem();
}

void CViewTreeContent::OnMoveDown()
{
    if (CanMoveDown() && CCourseStructure(*m_manifest).MoveDown(GetSelectedIdentifier())) {
        MoveItemDown();
        SetModified(true);
    }
}

void CViewTreeContent::OnMoveUp()
{
    if (CanMoveUp() && CCourseStructure(*m_manifest).MoveUp(GetSelectedIdentifier())) {
        MoveItemUp();
        SetModified(true);
    }
}

void CViewTreeContent::OnIndent()
{
    if (CanIndent() && CCourseStructure(*m_manifest).Indent(GetSelectedIdentifier())) {
        IndentItem();
        SetModified(true);
    }
}

void CViewTreeContent::OnOutdent()
{
    if (CanOutdent() && CCourseStructure(*m_manifest).Outdent(GetSelectedIdentifier())) {
        OutdentItem();
        SetModified(true);
    }
}

void CViewTreeContent::DeleteSelectedItem()
{
    QTreeWidgetItem* item = GetSelectedItem();
    CTreeItem* object = GetTreeItem(item);
    if (!m_manifest || !object || !object->CanDelete())
        return;
    const uint32_t question = item->childCount() > 0 ? IDS_DELETE_GROUP : IDS_DELETE_ENTRY;
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!CanChangeSelection())
        return; // the open page could not be saved or dropped
    CCourseStructure(*m_manifest).DeleteItem(GetSelectedIdentifier());
    QTreeWidgetItem* parent = item->parent();
    DeleteItemTree(item);
    OnChildrenChanged(parent);
    SetModified(true);
}

bool CViewTreeContent::DropOn(QTreeWidgetItem* target, bool execute)
{
    QTreeWidgetItem* dragged = GetSelectedItem();
    const auto* targetObject = dynamic_cast<const CTreeItemURL*>(GetTreeItem(target));
    if (!m_manifest || !dragged || !targetObject || IsItemOrAncestor(dragged, target))
        return false;
    CCourseStructure structure(*m_manifest);
    const QString identifier = GetSelectedIdentifier();
    if (!structure.CanDropOn(identifier, targetObject->m_strIdentifier))
        return false;
    if (!execute)
        return true;
    structure.DropOn(identifier, targetObject->m_strIdentifier);
    QTreeWidgetItem* moved = MoveItem(dragged, target, InsertAfter::last(), false);
    if (moved)
        SelectItemInternally(moved);
    OnChildrenChanged(target);
    SetModified(true);
    return true;
}
