/*
 * Builds and drives the pool tree. AppendPool loads one pool file and hands it to the nested
 * Filler, which adds only the entries m_filter lets through. ReloadPools clears the tree and
 * refills it from the document's pool list whenever that list or the filter changes. Pool commands
 * edit the document's list and the tree together. Filter commands rebuild the tree and mark the
 * project modified only on a real change. A drag makes the dragged entry current and carries an
 * empty payload, so the exam list reads the tree's selection.
 */
#include "quizmint/tree_view_qa.h"

#include "controls/tree/image_list.h"
#include "controls/tree/tree_item_qa_node.h"
#include "framework/core/file_path.h"
#include "framework/widgets/fec_file_dialog.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "platform/archive/archive.h"
#include "platform/classlib/message_box.h"
#include "quizmint/core/exam_candidates.h"
#include "quizmint/dialogs/filter_type_dlg.h"
#include "quizmint/pool_preview.h"
#include "quizmint/quizmint_ids.h"
#include "quizmint/the_doc.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>

#include <stdexcept>

CTreeViewQA::CTreeViewQA(QWidget* parent)
    : CPXTreeCtrl(parent)
    , m_filler(*this, m_filter)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    // The tree is a drag source only; dragEnterEvent also refuses every drag.
    setAcceptDrops(false);
    setDropIndicatorShown(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetTreeImageList(this, IDB_ROW_IMAGES);

    // Every command here except Remove Pool is always enabled; Remove Pool follows CanRemovePool,
    // so it needs a selected pool's top-level entry.
    const auto always = [](CCmdUI& ui) { ui.Enable(); };
    OnCommand(ID_POOL_ADD, [this] { OnAddPool(); });
    OnUpdateCommand(ID_POOL_ADD, always);
    OnCommand(ID_POOL_REMOVE, [this] { OnRemovePool(); });
    OnUpdateCommand(ID_POOL_REMOVE, [this](CCmdUI& ui) { ui.Enable(CanRemovePool()); });
    OnCommand(ID_POOL_EXPAND_ALL, [this] { ExpandAll(); });
    OnUpdateCommand(ID_POOL_EXPAND_ALL, always);
    OnCommand(ID_POOL_COLLAPSE_ALL, [this] { CollapseAll(); });
    OnUpdateCommand(ID_POOL_COLLAPSE_ALL, always);
    OnCommand(ID_POOL_DEFINE_FILTER, [this] { OnDefineFilter(); });
    OnUpdateCommand(ID_POOL_DEFINE_FILTER, always);
    OnCommand(ID_POOL_REMOVE_FILTER, [this] { OnRemoveFilter(); });
    OnUpdateCommand(ID_POOL_REMOVE_FILTER, always);
}

CTreeViewQA::~CTreeViewQA() = default;

CTreeItemQA* CTreeViewQA::ItemOf(const CPXTreeView& tree, QTreeWidgetItem* entry)
{
    // An entry without a tree object, or whose object is not a CTreeItemQANode, yields null;
    // callers treat null as no pool entry.
    auto* node = dynamic_cast<CTreeItemQANode*>(tree.GetTreeItem(entry));
    return node ? node->GetItem() : nullptr;
}

void CTreeViewQA::SetModified()
{
    if (m_document)
        m_document->SetModifiedFlag(true);
}

void CTreeViewQA::SetFilter(const CExamFilter& filter)
{
    m_filter = filter;
    ReloadPools();
}

void CTreeViewQA::OnDefineFilter()
{
    // Without a source the dialog gets an empty XmlDocument.
    const XmlDocument description = m_filterDescription ? m_filterDescription() : XmlDocument();
    CFilterTypeDlg dialog(m_filter, description, window());
    if (dialog.DoModal() != IDOK)
        return;
    // The masks are saved with the project: closing must not lose a change.
    const bool changed = !(dialog.m_filter == m_filter);
    // The comparison has to come before SetFilter, which overwrites m_filter and would make both
    // sides equal.
    SetFilter(dialog.m_filter);
    if (changed)
        SetModified();
}

void CTreeViewQA::OnRemoveFilter()
{
    // This is read before ResetFilter clears the masks; an already empty filter still rebuilds the
    // tree but leaves the project unmodified.
    const bool changed = !m_filter.IsEmpty();
    ResetFilter();
    ReloadPools();
    if (changed)
        SetModified();
}

// ---- Filling

bool CTreeViewQA::AppendPool(const QString& path)
{
    CDatabaseQA pool;
    if (!pool.Load(path))
        return false;
    // The filler may add no top-level entry, so comparing the counts before and after tells
    // whether the last top-level entry belongs to this pool.
    const int before = topLevelItemCount();
    m_filler.FillTree(pool, true);
    // A pool without a comment is shown by its file name, extension and all.
    if (topLevelItemCount() > before) {
        QTreeWidgetItem* entry = topLevelItem(topLevelItemCount() - 1);
        const XmlNode comment = XmlSelectSingleNode(pool.document, QStringLiteral("questestinterop/metadata/comment"));
        if (XmlGetText(comment).isEmpty()) {
            const QString name = CFilePath(path).GetFileName();
            entry->setText(0, name);
            // The tree object's own text is kept equal to the shown text.
            if (CTreeItem* object = GetTreeItem(entry))
                object->text = name;
        }
    }
    return true;
}

void CTreeViewQA::ReloadPools()
{
    // Painting is off while the tree is emptied and refilled. A pool that fails to load is skipped
    // and stays in the document's list.
    setUpdatesEnabled(false);
    DeleteAllItems();
    if (m_document) {
        for (const QString& path : m_document->GetPools())
            AppendPool(path);
    }
    setUpdatesEnabled(true);
}

// ---- Entries

QString CTreeViewQA::GetEntryPoolPath(QTreeWidgetItem* entry) const
{
    if (!entry)
        throw std::invalid_argument("No pool entry.");
    // Climbs to the top-level entry, whose item names the pool, so an entry at any depth resolves
    // to the same path.
    while (entry->parent())
        entry = entry->parent();
    const CTreeItemQA* item = ItemOf(entry);
    if (!item || item->GetKind() != CTreeItemQA::Database)
        throw std::invalid_argument("The entry belongs to no pool.");
    return item->GetText();
}

bool CTreeViewQA::ForEachLeaf(const std::function<bool(QTreeWidgetItem*)>& callback, QTreeWidgetItem* first) const
{
    if (!first)
        return true;
    QTreeWidgetItem* parent = first->parent();
    const int count = parent ? parent->childCount() : topLevelItemCount();
    // Walks the siblings from first to the end of its parent's children, or of the top level,
    // recursing into each entry that has children from its first child. Example: top-level A holds
    // q1 and then group G holding q2. The walk calls back q1 and then q2, and a false answer from
    // q1 stops it before G.
    for (int i = parent ? parent->indexOfChild(first) : indexOfTopLevelItem(first); i >= 0 && i < count; ++i) {
        QTreeWidgetItem* entry = parent ? parent->child(i) : topLevelItem(i);
        if (entry->childCount() > 0) {
            if (!ForEachLeaf(callback, entry->child(0)))
                return false;
        } else if (!callback(entry)) {
            return false;
        }
    }
    return true;
}

bool CTreeViewQA::CollectCandidates(CCandidateList& candidates) const
{
    candidates.Clear();
    ForEachLeaf(
        [&](QTreeWidgetItem* entry) {
            const CTreeItemQA* item = ItemOf(entry);
            // Only question leaves become candidates, each with its top-level pool path, its ident
            // text and the entry itself. Other leaves are passed over, and the walk never stops
            // early.
            if (item && item->GetKind() == CTreeItemQA::Question)
                candidates.Append({GetEntryPoolPath(entry), item->GetText(), entry});
            return true;
        },
        topLevelItem(0));
    return !candidates.IsEmpty();
}

bool CTreeViewQA::ItemMatches(QTreeWidgetItem* item, const void* key) const
{
    const auto* ident = static_cast<const QString*>(key);
    const CTreeItemQA* object = ItemOf(item);
    // A null key never matches, and texts compare without regard to letter case, so "Q1" matches
    // "q1".
    return ident && object && object->GetText().compare(*ident, Qt::CaseInsensitive) == 0;
}

CTreeItem* CTreeViewQA::CloneItemData(QTreeWidgetItem*, CTreeItem* object)
{
    auto* node = dynamic_cast<CTreeItemQANode*>(object);
    // A CTreeItemQANode is copied into a new node; any other object is handed back itself.
    return node ? new CTreeItemQANode(*node) : object;
}

void CTreeViewQA::NotifySelectionChanged()
{
    QTreeWidgetItem* entry = GetSelectedItem();
    const CTreeItemQA* item = ItemOf(entry);
    // Entries without a CTreeItemQA, or a view without a preview, show nothing.
    if (!item || !m_preview)
        return;
    // A pool's own entry names its path, which selects no item.
    m_preview->ShowPoolEntry(GetEntryPoolPath(entry), item->GetText());
}

// ---- Commands

void CTreeViewQA::OnAddPool()
{
    FileNameRequest request;
    request.open = true;
    request.filter = QtFileFilter(LoadResourceString(IDS_POOL_FILTER,
                                                     QStringLiteral("Duzedorivu database|*.qadb|All files|*.*||")));
    QString path;
    // A cancelled dialog or an empty name adds nothing.
    if (!MessageBoxPresenter::current().AskFileName(window(), request, path) || path.isEmpty())
        return;
    AddPool(path);
}

void CTreeViewQA::AddPool(const QString& path)
{
    // A pool that fails to load is neither listed nor marks the project modified.
    if (!AppendPool(path))
        return;
    if (m_document)
        m_document->GetPools().append(path);
    SetModified();
}

bool CTreeViewQA::CanRemovePool() const
{
    const CTreeItemQA* item = ItemOf(GetSelectedItem());
    return item && item->GetKind() == CTreeItemQA::Database;
}

void CTreeViewQA::OnRemovePool()
{
    // The confirmation comes first; declining leaves both list and tree untouched.
    if (AfxMessageBox(IDS_REMOVE_POOL, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    QTreeWidgetItem* entry = GetSelectedItem();
    const CTreeItemQA* item = ItemOf(entry);
    if (!item)
        throw std::invalid_argument("No pool is selected.");
    if (m_document)
        m_document->GetPools().removeOne(item->GetText());
    DeleteItemObjectTree(GetTreeItem(entry));
    SetModified();
}

// ---- Dragging

QMimeData* CTreeViewQA::CreateDragData(QTreeWidgetItem* entry)
{
    if (!entry)
        return nullptr;
    // The dragged entry becomes the current one because the drop side reads the tree's selection,
    // not the payload.
    if (entry != GetSelectedItem())
        setCurrentItem(entry);
    CTreeItem* object = GetTreeItem(entry);
    if (!object || !object->CanDrag())
        return nullptr;
    auto* data = new QMimeData;
    // The format alone marks a pool entry; the payload is empty.
    data->setData(kPoolEntryMimeType, QByteArray());
    return data;
}

void CTreeViewQA::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* entry = currentItem();
    QMimeData* data = CreateDragData(entry);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect rect = visualItemRect(entry);
    drag->setPixmap(viewport()->grab(rect));
    // The hot spot sits a quarter of the way across the grabbed image of the row and halfway down.
    drag->setHotSpot(QPoint(rect.width() / 4, rect.height() / 2));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void CTreeViewQA::dragEnterEvent(QDragEnterEvent* event)
{
    // Nothing is dropped on the pool tree.
    event->ignore();
}

// ---- The project file

void CTreeViewQA::Serialize(CArchive& ar)
{
    m_filter.Serialize(ar);
    // Loading rebuilds the tree because the masks just read decide which entries show. The
    // document reads the pool list before the views' sections.
    if (ar.IsLoading())
        ReloadPools();
}
