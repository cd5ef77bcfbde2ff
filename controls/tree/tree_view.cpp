/*
 * A QTreeWidget where each item carries a CTreeItem object that decides what the user may do with
 * it. InsertItemData stores the object in an ObjectItem, or in a data role for items made
 * elsewhere, and sets the icon from the tree's CImageList. GetTreeItem reads the object back and
 * records the item's handle in it. m_selection mirrors the current item, and m_internalChange
 * marks changes the view makes itself so the observer is neither asked nor told. Moves re-create
 * items, deletion destroys objects, and drag and drop runs through BeginDrag, DragOver and
 * EndDrag, with DropOn deciding.
 */
#include "controls/tree/tree_view.h"

#include "controls/tree/image_list.h"
#include "controls/tree/tree_item_qa_node.h"
#include "framework/widgets/context_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaProperty>

#include <vector>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The role in which an item not made by this tree keeps its object pointer as an integer.
constexpr int kObjectRole = Qt::UserRole + 0x5054;
const char* const kDragMime = "application/x-tessaly-tree-item";

// Which tree (of the process) runs the drag-expansion timer: one drag at a time.
const CPXTreeView* g_dragTimerOwner = nullptr;

// Commits an edited label through the tree, which lets the item's object decide.
class LabelDelegate : public QStyledItemDelegate
{
public:
    explicit LabelDelegate(CPXTreeView* tree) : QStyledItemDelegate(tree), m_tree(tree) {}
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The editor's user property is read, so any editor type works (a line edit yields its
        // text).
        const QByteArray property = editor->metaObject()->userProperty().name();
        const QString text = editor->property(property.constData()).toString();
        // The result is dropped: when the object refuses, the item simply keeps its old text.
        m_tree->CommitLabel(m_tree->itemFromIndex(index), text);
    }

private:
    CPXTreeView* m_tree;
};

int siblingIndex(QTreeWidgetItem* item)
{
    // Top-level items have no parent; the invisible root holds them.
    QTreeWidgetItem* parent = item->parent() ? item->parent() : item->treeWidget()->invisibleRootItem();
    return parent->indexOfChild(item);
}

QTreeWidgetItem* parentOrRoot(QTreeWidgetItem* item)
{
    return item->parent() ? item->parent() : item->treeWidget()->invisibleRootItem();
}

QTreeWidgetItem* previousSibling(QTreeWidgetItem* item)
{
    const int index = siblingIndex(item);
    return index > 0 ? parentOrRoot(item)->child(index - 1) : nullptr;
}

QTreeWidgetItem* nextSibling(QTreeWidgetItem* item)
{
    // child() returns null past the end, so the last item has no next sibling.
    return parentOrRoot(item)->child(siblingIndex(item) + 1);
}

// The items the tree inserts keep their object and their icon in the item
// itself: storing them as item data costs more than anything else an
// insertion does, and a tree of thousands of items pays it for each. The
// view still reads both through data(), as it reads any item's.
class ObjectItem : public QTreeWidgetItem
{
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 0x5054;
    ObjectItem() : QTreeWidgetItem(kType) {}

    static ObjectItem* from(QTreeWidgetItem* item)
    {
        return item && item->type() == kType ? static_cast<ObjectItem*>(item) : nullptr;
    }

    CTreeItem* object() const { return m_object; }
    void setObject(CTreeItem* object) { m_object = object; }
    void setIcon(const QIcon& icon)
    {
        // emitDataChanged is needed only once the item is in a tree; before that nothing is shown.
        m_icon = icon;
        if (treeWidget())
            emitDataChanged();
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0 && role == Qt::DecorationRole)
            return m_icon.isNull() ? QVariant() : QVariant(m_icon);
        if (column == 0 && role == kObjectRole)
            return QVariant::fromValue(quintptr(m_object));
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override
    {
        // Writes through either API land in the same fields, so the icon and the object never
        // split between the item and its data.
        if (column == 0 && role == Qt::DecorationRole)
            setIcon(qvariant_cast<QIcon>(value));
        else if (column == 0 && role == kObjectRole)
            m_object = reinterpret_cast<CTreeItem*>(value.value<quintptr>());
        else
            QTreeWidgetItem::setData(column, role, value);
    }

private:
    CTreeItem* m_object = nullptr;
    QIcon m_icon;
};

} // namespace

CPXTreeView::CPXTreeView(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Labels open with the edit key or a click on the selected item; edit() then checks the
    // object's rights.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new LabelDelegate(this));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The drop target is shown by drawRow instead of the indicator line.
    setDropIndicatorShown(false);
    m_expandTimer.setInterval(kDragExpandInterval);
    connect(&m_expandTimer, &QTimer::timeout, this, &CPXTreeView::OnDragExpandTimer);
    connect(this, &QTreeWidget::currentItemChanged, this, &CPXTreeView::onCurrentItemChanged);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &CPXTreeView::onItemDoubleClicked);
    connect(this, &QTreeWidget::itemExpanded, this, &CPXTreeView::RefreshItemImages);
    connect(this, &QTreeWidget::itemCollapsed, this, &CPXTreeView::RefreshItemImages);
    // EndDrag calls this when an allowed drop is cancelled.
    m_beep = [] { QApplication::beep(); };
}

CPXTreeView::~CPXTreeView()
{
    // Stops the timer and releases the process-wide drag-timer slot before the items go.
    m_expandTimer.stop();
    if (g_dragTimerOwner == this)
        g_dragTimerOwner = nullptr;
    // Each object is destroyed before its item.
    DeleteAllItems();
}

void CPXTreeView::showEvent(QShowEvent* event)
{
    QTreeWidget::showEvent(event);
    // Runs once on the first show rather than in the constructor, so derived overrides are the
    // ones called.
    if (!m_initialized) {
        m_initialized = true;
        OnInitialize();
    }
}

CImageList* CPXTreeView::GetImageList() const
{
    return CImageList::Of(*this);
}

CTreeItem* CPXTreeView::GetTreeItem(QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    const ObjectItem* own = ObjectItem::from(item);
    // The handle is refreshed on every fetch, so an object whose item was re-created by a move
    // points at its current item.
    auto* object = own ? own->object() : reinterpret_cast<CTreeItem*>(item->data(0, kObjectRole).value<quintptr>());
    if (object)
        object->hItem = item;
    return object;
}

void CPXTreeView::takeObject(QTreeWidgetItem* item, CTreeItem* object)
{
    if (ObjectItem* own = ObjectItem::from(item))
        own->setObject(object);
    else
        item->setData(0, kObjectRole, QVariant::fromValue(quintptr(object)));
    if (object)
        object->hItem = item;
}

void CPXTreeView::RefreshItemImages(QTreeWidgetItem* item)
{
    CTreeItem* object = GetTreeItem(item);
    // During a batch the images come from the list captured at BeginBatchInsert.
    CImageList* list = m_batch ? m_batchImages : GetImageList();
    if (!object || !list) {
        if (item)
            item->setIcon(0, QIcon());
        return;
    }
    int image = object->iImage;
    int selected = object->iSelectedImage;
    // Each index is resolved on its own: with iImage 7 and a callback selected image, the image
    // stays 7 and only the selected one comes from GetImageIndexes.
    if (image == I_IMAGECALLBACK || selected == I_IMAGECALLBACK) {
        int askedImage = 0;
        int askedSelected = 0;
        object->GetImageIndexes(askedImage, askedSelected, item->isExpanded());
        if (image == I_IMAGECALLBACK)
            image = askedImage;
        if (selected == I_IMAGECALLBACK)
            selected = askedSelected;
    }
    const QIcon icon = list->GetIcon(image, selected);
    if (ObjectItem* own = ObjectItem::from(item))
        own->setIcon(icon);
    else
        item->setIcon(0, icon);
}

// Recurses over every descendant; the item passed in is not refreshed itself.
void CPXTreeView::refreshAllImages(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) {
        RefreshItemImages(item->child(i));
        refreshAllImages(item->child(i));
    }
}

QTreeWidgetItem* CPXTreeView::InsertItemData(CTreeItem* object, QTreeWidgetItem* parent, InsertAfter where)
{
    if (!parent)
        parent = invisibleRootItem();
    // In a batch, top-level items placed last go into the detached holder; any other top-level
    // placement first flushes the holder so positions count the waiting items.
    if (m_batch && parent == invisibleRootItem()) {
        if (where.kind == InsertAfter::Last)
            parent = m_batch.get();
        else
            flushBatch();
    }
    auto* item = new ObjectItem;
    // Every item is made editable; edit() filters by the object's rights.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (m_checkBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    item->setText(0, object ? object->text : QString());
    // The default is the end; an After whose sibling is not a child of this parent also lands at
    // the end.
    int index = parent->childCount();
    if (where.kind == InsertAfter::First)
        index = 0;
    else if (where.kind == InsertAfter::After && where.sibling && parent->indexOfChild(where.sibling) >= 0)
        index = parent->indexOfChild(where.sibling) + 1;
    parent->insertChild(index, item);
    // The object is stored before RefreshItemImages, which reads it.
    takeObject(item, object);
    if (object && (object->state & TVIS_BOLD)) {
        QFont font = item->font(0);
        font.setBold(true);
        item->setFont(0, font);
    }
    RefreshItemImages(item);
    return item;
}

bool CPXTreeView::InsertRootItem(CTreeItem* object, bool last)
{
    return InsertChildItem(object, nullptr, last);
}

bool CPXTreeView::InsertChildItem(CTreeItem* object, CTreeItem* parent, bool last)
{
    if (!object)
        return false;
    // A parent object with no handle puts the item at the top level.
    QTreeWidgetItem* parentItem = parent ? parent->hItem : nullptr;
    QTreeWidgetItem* item
        = InsertItemData(object, parentItem, last ? InsertAfter::last() : InsertAfter::first());
    // Success means the new item reads back as carrying this object.
    return item && GetTreeItem(item) == object;
}

bool CPXTreeView::InsertItemWithText(const QString& text, CTreeItem* object, CTreeItem* parent, bool last)
{
    if (!object)
        return false;
    object->text = text;
    return InsertChildItem(object, parent, last);
}

bool CPXTreeView::InsertItemSorted(CTreeItem* object, CTreeItem* parent)
{
    if (!object)
        return false;
    QTreeWidgetItem* parentItem = parent && parent->hItem ? parent->hItem : invisibleRootItem();
    InsertAfter where = InsertAfter::last();
    QTreeWidgetItem* before = nullptr;
    for (int i = 0; i < parentItem->childCount(); ++i) {
        // The first child whose text sorts after the new one without case marks the spot; with
        // "apple", "cherry" and new "Banana", it goes after "apple".
        if (QString::compare(parentItem->child(i)->text(0), object->text, Qt::CaseInsensitive) > 0) {
            before = parentItem->child(i);
            break;
        }
    }
    if (before)
        where = InsertAfter::after(previousSibling(before));
    QTreeWidgetItem* item = InsertItemData(object, parentItem, where);
    return item && GetTreeItem(item) == object;
}

bool CPXTreeView::InsertItemAfter(const QString& text, CTreeItem* object, CTreeItem* after)
{
    // The anchor must already be in a tree, since the new item goes beside its handle.
    if (!object || !after || !after->hItem)
        return false;
    if (!text.isEmpty()) {
        object->text = text;
        object->mask |= TVIF_TEXT;
    }
    // A top-level anchor has no parent, and InsertItemData maps null to the root.
    QTreeWidgetItem* parent = after->hItem->parent();
    QTreeWidgetItem* item = InsertItemData(object, parent, InsertAfter::after(after->hItem));
    return item && GetTreeItem(item) == object;
}

QTreeWidgetItem* CPXTreeView::FindItemByObject(const void* key, QTreeWidgetItem* start) const
{
    // A null start searches the whole tree from the first top-level item.
    if (!start && topLevelItemCount() == 0)
        return nullptr;
    // Siblings by position: asking each item for its next sibling would search
    // the parent's children every time.
    QTreeWidgetItem* parent = start ? parentOrRoot(start) : invisibleRootItem();
    // Visits start and its later siblings, each with its subtree depth-first; earlier siblings and
    // items beyond start's parent are not visited.
    for (int i = start ? parent->indexOfChild(start) : 0; i >= 0 && i < parent->childCount(); ++i) {
        QTreeWidgetItem* item = parent->child(i);
        if (ItemMatches(item, key))
            return item;
        if (item->childCount() > 0) {
            if (QTreeWidgetItem* found = FindItemByObject(key, item->child(0)))
                return found;
        }
    }
    return nullptr;
}

// Destroys objects children first but leaves the items in place; the caller deletes the items
// afterwards.
void CPXTreeView::deleteObjects(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        deleteObjects(item->child(i));
    if (CTreeItem* object = GetTreeItem(item)) {
        takeObject(item, nullptr);
        object->Destroy();
    }
}

void CPXTreeView::DeleteAllItems()
{
    const bool wasInternal = m_internalChange;
    // Clearing the current item is marked internal, so the observer is neither asked nor told.
    m_internalChange = true;
    setCurrentItem(nullptr);
    m_selection = nullptr;
    QTreeWidgetItem* root = invisibleRootItem();
    for (int i = 0; i < root->childCount(); ++i)
        deleteObjects(root->child(i));
    clear();
    // Items waiting in the batch holder are not in the tree, so clear() does not reach them.
    if (m_batch) {
        for (int i = 0; i < m_batch->childCount(); ++i)
            deleteObjects(m_batch->child(i));
        qDeleteAll(m_batch->takeChildren());
    }
    m_internalChange = wasInternal;
}

void CPXTreeView::BeginBatchInsert()
{
    if (m_batch)
        return;
    // The holder is a plain item outside the tree; the image list is captured once for all items
    // inserted in the batch.
    m_batch = std::make_unique<QTreeWidgetItem>();
    m_batchImages = GetImageList();
}

void CPXTreeView::EndBatchInsert()
{
    if (!m_batch)
        return;
    flushBatch();
    m_batch.reset();
    m_batchImages = nullptr;
}

void CPXTreeView::flushBatch()
{
    if (m_batch->childCount() == 0)
        return;
    // All waiting items join the tree in one call instead of one insertion each.
    const QList<QTreeWidgetItem*> waiting = m_batch->takeChildren();
    invisibleRootItem()->addChildren(waiting);
}

void CPXTreeView::forgetItem(QTreeWidgetItem* item)
{
    // Keeps the view's own item pointers from dangling once the item is deleted.
    if (m_selection == item)
        m_selection = nullptr;
    if (m_dropTarget == item)
        m_dropTarget = nullptr;
    if (m_draggedItem == item)
        m_draggedItem = nullptr;
}

void CPXTreeView::DeleteItemObjectTree(CTreeItem* object)
{
    QTreeWidgetItem* item = object ? object->hItem : nullptr;
    // An object whose handle points at an item that no longer carries it is left alone.
    if (!item || GetTreeItem(item) != object)
        return;
    // Always takes the first child: each pass removes it, so the loop ends when none are left;
    // children without an object go through DeleteItemTree.
    while (item->childCount() > 0) {
        QTreeWidgetItem* child = item->child(0);
        if (CTreeItem* childObject = GetTreeItem(child))
            DeleteItemObjectTree(childObject);
        else
            DeleteItemTree(child);
    }
    forgetItem(item);
    takeObject(item, nullptr);
    delete item;
    // The handle is cleared before the object is handed to Destroy.
    object->hItem = nullptr;
    object->Destroy();
    m_modified = true;
}

void CPXTreeView::DeleteItemTree(QTreeWidgetItem* item)
{
    if (!item || item == invisibleRootItem())
        return;
    // Deletes the last child first, so the remaining children keep their indexes.
    while (item->childCount() > 0)
        DeleteItemTree(item->child(item->childCount() - 1));
    if (CTreeItem* object = GetTreeItem(item)) {
        takeObject(item, nullptr);
        object->Destroy();
    }
    forgetItem(item);
    delete item;
    m_modified = true;
}

bool CPXTreeView::IsItemOrAncestor(const QTreeWidgetItem* a, const QTreeWidgetItem* b)
{
    // True when a is b or any ancestor of b.
    for (const QTreeWidgetItem* walk = b; walk; walk = walk->parent()) {
        if (walk == a)
            return true;
    }
    return false;
}

CTreeItem* CPXTreeView::CloneItemData(QTreeWidgetItem*, CTreeItem* object)
{
    // By default the same object is returned; derived trees may return a copy for copy moves.
    return object;
}

QTreeWidgetItem* CPXTreeView::MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* newParent, InsertAfter where,
                                       bool copy)
{
    if (!item || !newParent)
        return nullptr;
    // Moving an item onto itself returns it unchanged.
    if (newParent == item)
        return item;
    // A move into the item's own subtree is refused.
    if (IsItemOrAncestor(item, newParent))
        return nullptr;
    CTreeItem* object = GetTreeItem(item);
    if (copy)
        object = CloneItemData(item, object);
    const QString text = item->text(0);
    const bool expanded = item->isExpanded();
    const QFont font = item->font(0);
    // The new item is made at the target first; the original stays until its children have moved.
    QTreeWidgetItem* moved = InsertItemData(object, newParent, where);
    moved->setText(0, text);
    moved->setFont(0, font);
    if (m_checkBoxes)
        moved->setCheckState(0, item->checkState(0));
    // Children first at the end of the new item, in order.
    const int count = item->childCount();
    // A moved child leaves item, so the next one is again at index taken; a failed move leaves the
    // child, and taken steps past it. Copies leave every child in place, so i is used.
    for (int i = 0, taken = 0; i < count; ++i) {
        QTreeWidgetItem* child = item->child(copy ? i : taken);
        if (!MoveItem(child, moved, InsertAfter::last(), copy) && !copy)
            ++taken;
    }
    moved->setExpanded(expanded);
    RefreshItemImages(moved);
    if (!copy) {
        // The object is detached from the old item before the delete, so it survives in the moved
        // one.
        takeObject(item, nullptr);
        if (m_selection == item)
            m_selection = nullptr;
        const bool wasInternal = m_internalChange;
        // Deleting the item may change the current item; marking it internal keeps the observer
        // out.
        m_internalChange = true;
        delete item;
        m_internalChange = wasInternal;
    }
    return moved;
}

QTreeWidgetItem* CPXTreeView::MoveItemNoRedraw(QTreeWidgetItem* item, QTreeWidgetItem* newParent, InsertAfter where,
                                               bool copy)
{
    // Updates stay off during the recursive re-creation, and one repaint follows.
    setUpdatesEnabled(false);
    QTreeWidgetItem* moved = MoveItem(item, newParent, where, copy);
    setUpdatesEnabled(true);
    viewport()->update();
    return moved;
}

void CPXTreeView::ExpandAll()
{
    // The selection is cleared internally first, without asking the observer.
    SelectItemInternally(nullptr);
    setUpdatesEnabled(false);
    expandAll();
    setUpdatesEnabled(true);
}

void CPXTreeView::CollapseAll()
{
    SelectItemInternally(nullptr);
    setUpdatesEnabled(false);
    collapseAll();
    setUpdatesEnabled(true);
}

void CPXTreeView::SelectItemInternally(QTreeWidgetItem* item)
{
    const bool wasInternal = m_internalChange;
    m_internalChange = true;
    // Internal, so onCurrentItemChanged only records m_selection and makes no observer call.
    setCurrentItem(item);
    if (item)
        scrollToItem(item);
    m_selection = item;
    m_internalChange = wasInternal;
}

void CPXTreeView::selectMoved(QTreeWidgetItem* item)
{
    if (!item)
        return;
    SelectItemInternally(item);
    m_modified = true;
}

bool CPXTreeView::CanMoveItemUp() const
{
    // Only the items' own order counts: a first child cannot move up.
    return m_selection && previousSibling(m_selection);
}

bool CPXTreeView::CanMoveItemDown() const
{
    return m_selection && nextSibling(m_selection);
}

bool CPXTreeView::CanOutdentItem() const
{
    return m_selection && m_selection->parent();
}

void CPXTreeView::MoveItemUp()
{
    QTreeWidgetItem* item = m_selection;
    QTreeWidgetItem* previous = item ? previousSibling(item) : nullptr;
    if (!previous)
        return;
    m_internalChange = true;
    // The item goes after the sibling two above it: with A, B, C and C selected, it lands after A.
    selectMoved(MoveItemNoRedraw(item, parentOrRoot(item), InsertAfter::after(previousSibling(previous)), false));
    m_internalChange = false;
}

void CPXTreeView::MoveItemDown()
{
    QTreeWidgetItem* item = m_selection;
    QTreeWidgetItem* next = item ? nextSibling(item) : nullptr;
    if (!next)
        return;
    m_internalChange = true;
    // Placing the item after its next sibling swaps the two.
    selectMoved(MoveItemNoRedraw(item, parentOrRoot(item), InsertAfter::after(next), false));
    m_internalChange = false;
}

void CPXTreeView::IndentItem()
{
    QTreeWidgetItem* item = m_selection;
    QTreeWidgetItem* previous = item ? previousSibling(item) : nullptr;
    if (!previous)
        return;
    m_internalChange = true;
    // The item becomes the last child of its previous sibling, and OnChildrenChanged lets that new
    // parent update.
    selectMoved(MoveItemNoRedraw(item, previous, InsertAfter::last(), false));
    OnChildrenChanged(previous);
    m_internalChange = false;
}

void CPXTreeView::OutdentItem()
{
    QTreeWidgetItem* item = m_selection;
    QTreeWidgetItem* parent = item ? item->parent() : nullptr;
    if (!parent)
        return;
    m_internalChange = true;
    // The item lands just after its former parent, at the grandparent's level or the top level.
    selectMoved(MoveItemNoRedraw(item, parentOrRoot(parent), InsertAfter::after(parent), false));
    OnChildrenChanged(parent);
    m_internalChange = false;
}

void CPXTreeView::DeleteSelectedItem()
{
    CTreeItem* object = GetTreeItem(m_selection);
    // The object decides; an item without an object is never deleted this way.
    if (object && object->CanDelete())
        DeleteItemTree(m_selection);
}

void CPXTreeView::EditSelectedLabel()
{
    if (m_selection)
        editItem(m_selection);
}

bool CPXTreeView::DropOn(QTreeWidgetItem*, bool)
{
    return false;
}

bool CPXTreeView::ItemMatches(QTreeWidgetItem* item, const void* key) const
{
    // By default the key is the object pointer itself.
    return GetTreeItem(item) == key;
}

void CPXTreeView::NotifySelectionChanged()
{
    if (m_observer)
        m_observer->OnSelectionChanged(this, GetTreeItem(m_selection));
}

bool CPXTreeView::CanChangeSelection()
{
    return m_observer ? m_observer->CanChangeSelection() : true;
}

void CPXTreeView::onCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // Internal changes are only recorded; the observer is not involved.
    if (m_internalChange) {
        m_selection = current;
        return;
    }
    if (current == m_selection)
        return;
    // The observer may veto; the previous item is restored internally, so the restore does not ask
    // again.
    if (!CanChangeSelection()) {
        m_internalChange = true;
        setCurrentItem(previous);
        m_internalChange = false;
        return;
    }
    m_selection = current;
    NotifySelectionChanged();
}

void CPXTreeView::onItemDoubleClicked(QTreeWidgetItem* item)
{
    m_selection = item;
    // A double-click sets the selection directly, without an OnSelectionChanged call.
    if (m_observer)
        m_observer->OnItemActivated(this, GetTreeItem(item));
}

bool CPXTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Without label editing only the delegate's own events (the check box's
    // click and space key) get through, and those need no label rights; a
    // forced edit still does.
    const bool delegateEventsOnly = editTriggers() == NoEditTriggers && trigger != AllEditTriggers;
    // User triggers need the object's CanEditLabel; CurrentChanged and forced edits pass through
    // unchecked.
    if (trigger != NoEditTriggers && trigger != CurrentChanged && !delegateEventsOnly) {
        CTreeItem* object = GetTreeItem(itemFromIndex(index));
        if (!object || !object->CanEditLabel())
            return false;
    }
    const bool started = QTreeWidget::edit(index, trigger, event);
    // m_labelEditing is set only when an editor really opened, so the Delete key then goes to the
    // editor.
    if (started && state() == EditingState)
        m_labelEditing = true;
    return started;
}

void CPXTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeWidget::closeEditor(editor, hint);
    // The flag is cleared after the base has closed the editor.
    m_labelEditing = false;
}

bool CPXTreeView::CommitLabel(QTreeWidgetItem* item, const QString& text)
{
    CTreeItem* object = GetTreeItem(item);
    // When the object refuses, the item keeps its old text.
    if (!object || !object->SetLabel(text))
        return false;
    object->text = text;
    item->setText(0, text);
    OnLabelChanged(text);
    return true;
}

bool CPXTreeView::IsItemChecked(const QTreeWidgetItem* item) const
{
    return item && item->checkState(0) == Qt::Checked;
}

QList<QTreeWidgetItem*> CPXTreeView::GetUncheckedItemsChildrenFirst() const
{
    QList<QTreeWidgetItem*> items;
    // Post-order: children are listed before their parents, and the invisible root is left out.
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
        if (item != invisibleRootItem() && !IsItemChecked(item))
            items << item;
    };
    walk(invisibleRootItem());
    return items;
}

void CPXTreeView::SetItemChecked(QTreeWidgetItem* item, bool checked)
{
    if (item)
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void CPXTreeView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QTreeWidget::dataChanged(topLeft, bottomRight, roles);
    // Skips when check boxes or propagation are off, or while propagating already, since each
    // child's setCheckState calls dataChanged again.
    if (!m_checkBoxes || !m_checkStateToChildren || m_givingCheckState || !roles.contains(Qt::CheckStateRole)
        || !topLeft.isValid())
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        if (QTreeWidgetItem* item = itemFromIndex(topLeft.siblingAtRow(row)))
            giveCheckStateToChildren(item);
    }
}

void CPXTreeView::giveCheckStateToChildren(QTreeWidgetItem* item)
{
    // An explicit stack walks the whole subtree, and the flag mutes the dataChanged calls the
    // children's updates cause.
    m_givingCheckState = true;
    const Qt::CheckState state = item->checkState(0);
    std::vector<QTreeWidgetItem*> pending{item};
    while (!pending.empty()) {
        QTreeWidgetItem* parent = pending.back();
        pending.pop_back();
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* child = parent->child(i);
            child->setCheckState(0, state);
            pending.push_back(child);
        }
    }
    m_givingCheckState = false;
}

void CPXTreeView::keyPressEvent(QKeyEvent* event)
{
    // Delete acts on the selection only while no label is being edited; Escape cancels a drag.
    if (!m_labelEditing && event->key() == Qt::Key_Delete) {
        DeleteSelectedItem();
        return;
    }
    if (m_dragging && event->key() == Qt::Key_Escape) {
        EndDrag(true);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CPXTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* item = itemAt(viewport()->mapFrom(this, event->pos()));
    // A right-click on another item selects it first; if the observer vetoes, no menu is shown.
    if (item && item != m_selection) {
        setCurrentItem(item);
        if (currentItem() != item)
            return;
    }
    uint32_t menu = 0;
    if (CTreeItem* object = GetTreeItem(item))
        menu = object->GetContextMenu();
    // The object's menu wins; the tree's m_contextMenu is used only when the object has none.
    if (menu == 0)
        menu = m_contextMenu;
    if (menu != 0)
        ShowContextMenu(this, event->globalPos(), menu);
}

// ---- Drag and drop

bool CPXTreeView::BeginDrag(QTreeWidgetItem* item)
{
    if (!item)
        return false;
    // The item is selected even when the drag is then refused.
    if (item != m_selection)
        setCurrentItem(item);
    CTreeItem* object = GetTreeItem(item);
    if (!object || !object->CanDrag())
        return false;
    m_dragging = true;
    m_draggedItem = item;
    // The target starts at the dragged item, and a drop stays forbidden until DragOver allows it.
    m_dropTarget = item;
    m_dropAllowed = false;
    return true;
}

bool CPXTreeView::DragOver(QTreeWidgetItem* target, bool copy)
{
    if (!m_dragging)
        return false;
    if (!target) {
        m_dropAllowed = false;
        m_dragCursor = Qt::ForbiddenCursor;
        viewport()->update();
        return false;
    }
    scrollToItem(target);
    m_dropTarget = target;
    // Only one tree at a time runs the expand timer; others wait until the owner releases it in
    // EndDrag or its destructor.
    if (!m_expandTimer.isActive() && (!g_dragTimerOwner || g_dragTimerOwner == this)) {
        g_dragTimerOwner = this;
        m_expandTimer.start();
    }
    // DropOn with false only asks whether a drop is allowed; EndDrag calls it with true to perform
    // it.
    m_dropAllowed = DropOn(target, false);
    m_dragCursor = m_dropAllowed ? (copy ? Qt::DragCopyCursor : Qt::DragMoveCursor) : Qt::ForbiddenCursor;
    viewport()->update();
    return m_dropAllowed;
}

void CPXTreeView::OnDragExpandTimer()
{
    QTreeWidgetItem* target = m_dropTarget;
    // Each tick expands the hovered item once, if it is collapsed and has children.
    if (!m_dragging || !target || target->childCount() == 0 || target->isExpanded())
        return;
    target->setExpanded(true);
}

bool CPXTreeView::EndDrag(bool cancelled)
{
    if (!m_dragging)
        return false;
    m_expandTimer.stop();
    if (g_dragTimerOwner == this)
        g_dragTimerOwner = nullptr;
    m_dragging = false;
    m_dragCursor = Qt::ArrowCursor;
    QTreeWidgetItem* target = m_dropTarget;
    // The drag state is copied and cleared before DropOn, so the drop runs with the drag already
    // over.
    const bool allowed = m_dropAllowed;
    m_dropTarget = nullptr;
    m_draggedItem = nullptr;
    m_dropAllowed = false;
    viewport()->update();
    if (!allowed)
        return false;
    // A cancel over an allowed target beeps; over a forbidden one it is silent.
    if (cancelled) {
        if (m_beep)
            m_beep();
        return false;
    }
    return DropOn(target, true);
}

void CPXTreeView::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* item = currentItem();
    if (!BeginDrag(item))
        return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    // The payload is this tree's address; dragEnterEvent checks only the format and m_dragging.
    mime->setData(QString::fromLatin1(kDragMime), QByteArray::number(quintptr(this)));
    drag->setMimeData(mime);
    const QRect rect = visualItemRect(item);
    drag->setPixmap(viewport()->grab(rect));
    // The hot spot sits a quarter of the way in, vertically centred.
    drag->setHotSpot(QPoint(rect.width() / 4, rect.height() / 2));
    const Qt::DropAction action = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    // A drop already ended the drag; otherwise it was cancelled.
    if (m_dragging)
        EndDrag(action == Qt::IgnoreAction);
}

void CPXTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    // m_dragging is set only by this tree's startDrag, so drags from other trees or programs are
    // refused.
    if (m_dragging && event->mimeData()->hasFormat(QString::fromLatin1(kDragMime)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CPXTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* target = itemAt(pos);
    // Past the top or bottom edge the target steps to the item above or below the last one, and
    // DragOver's scrollToItem scrolls the view.
    if (pos.y() < 0 && m_dropTarget)
        target = itemAbove(m_dropTarget);
    else if (pos.y() >= viewport()->height() && m_dropTarget)
        target = itemBelow(m_dropTarget);
    // Holding Ctrl makes a copy instead of a move.
    const bool copy = event->modifiers() & Qt::ControlModifier;
    if (DragOver(target, copy)) {
        event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CPXTreeView::dropEvent(QDropEvent* event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    // EndDrag clears m_dragging, so startDrag does not end the drag a second time after exec
    // returns.
    EndDrag(false);
    event->accept();
}

void CPXTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The drop target is drawn as selected while the drag lasts.
    if (m_dragging && m_dropTarget && itemFromIndex(index) == m_dropTarget) {
        QStyleOptionViewItem highlighted = option;
        highlighted.state |= QStyle::State_Selected;
        QTreeWidget::drawRow(painter, highlighted, index);
        return;
    }
    QTreeWidget::drawRow(painter, option, index);
}

// ---- CPXTreeCtrl

CPXTreeCtrl::CPXTreeCtrl(QWidget* parent)
    : CPXTreeView(parent)
{
}

CPXTreeCtrl::~CPXTreeCtrl()
{
    // Items go first, while the image list is still attached; the list the tree owned is then
    // detached and deleted.
    DeleteAllItems();
    delete CImageList::Set(*this, nullptr);
}

CTreeItemQA* CPXTreeCtrl::InsertItemWithText(const QString& text, std::unique_ptr<CTreeItemQA> item,
                                             CTreeItemQA* parent, bool last)
{
    if (!item)
        return nullptr;
    // The question item's handle is the QTreeWidgetItem pointer stored by SetHandle below.
    auto* parentItem = parent ? reinterpret_cast<QTreeWidgetItem*>(parent->GetHandle()) : nullptr;
    auto* node = new CTreeItemQANode(std::move(item));
    node->text = text;
    // The node owns the question item, and the tree owns the node.
    QTreeWidgetItem* inserted
        = InsertItemData(node, parentItem, last ? InsertAfter::last() : InsertAfter::first());
    // The handle is stored after insertion, so the other calls can reach the tree item.
    node->GetItem()->SetHandle(reinterpret_cast<CTreeItemQA::Handle>(inserted));
    return node->GetItem();
}

void CPXTreeCtrl::SetItemBold(CTreeItemQA* item, bool bold)
{
    auto* treeItem = item ? reinterpret_cast<QTreeWidgetItem*>(item->GetHandle()) : nullptr;
    if (!treeItem)
        return;
    QFont font = treeItem->font(0);
    font.setBold(bold);
    treeItem->setFont(0, font);
    if (CTreeItem* object = GetTreeItem(treeItem))
        object->state = bold ? (object->state | TVIS_BOLD) : (object->state & ~TVIS_BOLD);
}

bool CPXTreeCtrl::ItemHasChildren(const CTreeItemQA* item) const
{
    auto* treeItem = item ? reinterpret_cast<QTreeWidgetItem*>(item->GetHandle()) : nullptr;
    return treeItem && treeItem->childCount() > 0;
}

void CPXTreeCtrl::DeleteItem(CTreeItemQA* item)
{
    // Removes the item and its subtree and destroys the node, which owns the question item.
    if (item)
        DeleteItemTree(reinterpret_cast<QTreeWidgetItem*>(item->GetHandle()));
}
