#pragma once

// The suite's tree: every item carries a CTreeItem object that decides what
// the user may do with it and gives its images, and that goes with the
// item. The tree adds structural commands (move up and down, indent,
// outdent, expand and collapse all), label editing, drag and drop with
// automatic expansion, and virtual hooks through which a derived tree
// applies each change to its own model. CPXTreeCtrl is the same tree as a
// control in dialogs and panes; it also takes the entries of a question
// tree filling (IContentTreeSink).

#include "controls/tree/tree_item.h"
#include "model/questions/tree/content_tree_sink.h"

#include <QTimer>
#include <QTreeWidget>

#include <cstdint>
#include <memory>

class CImageList;
class CPXTreeView;

class ITreeObserver
{
public:
    virtual ~ITreeObserver() = default;
    virtual bool CanChangeSelection() = 0;
    virtual void OnSelectionChanged(CPXTreeView* tree, CTreeItem* item) = 0;
    virtual void OnItemActivated(CPXTreeView* tree, CTreeItem* item) = 0;
};

// Where a moved or inserted item goes among its new siblings.
struct InsertAfter
{
    enum Kind { First, Last, After };
    Kind kind = Last;
    QTreeWidgetItem* sibling = nullptr;
    static InsertAfter first() { return {First, nullptr}; }
    static InsertAfter last() { return {Last, nullptr}; }
    static InsertAfter after(QTreeWidgetItem* item) { return item ? InsertAfter{After, item} : first(); }
};

class CPXTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CPXTreeView(QWidget* parent = nullptr);
    ~CPXTreeView() override;

    // The drag-expansion timer: every 2 seconds while a drag rests.
    static constexpr int kDragExpandInterval = 2000;

    // ---- Items. The root is the tree's invisible top level.
    // The item's object with its handle refreshed; null for a null item.
    CTreeItem* GetTreeItem(QTreeWidgetItem* item) const;
    QTreeWidgetItem* GetRootItem() const { return invisibleRootItem(); }
    // Insert an item made from the object's record (its text; the third
    // with the given text), first or last among the parent's children; the
    // tree takes the object. True when the item exists with its object.
    bool InsertRootItem(CTreeItem* object, bool last = true);
    bool InsertChildItem(CTreeItem* object, CTreeItem* parent, bool last = true);
    bool InsertItemWithText(const QString& text, CTreeItem* object, CTreeItem* parent, bool last = true);
    QTreeWidgetItem* InsertItemData(CTreeItem* object, QTreeWidgetItem* parent, InsertAfter where);
    // Before the first child whose text sorts after the object's text
    // (ignoring case); equal texts go after the existing ones.
    bool InsertItemSorted(CTreeItem* object, CTreeItem* parent);
    // Directly behind the item of `after`, under the same parent; a
    // non-empty text becomes the label. The tree takes the object. False
    // when `after` has no item, or the new item does not carry the object.
    bool InsertItemAfter(const QString& text, CTreeItem* object, CTreeItem* after);
    // The first item, depth first in display order from `start` and its
    // following siblings (from the first top-level item when null), that
    // ItemMatches the key; null when there is none.
    QTreeWidgetItem* FindItemByObject(const void* key, QTreeWidgetItem* start = nullptr) const;
    void DeleteAllItems();
    // Children first, then the item's object and the item; sets modified.
    void DeleteItemTree(QTreeWidgetItem* item);
    // The same, starting from an item object: each child's object goes
    // through this, depth first; then the object's item leaves the tree and
    // the object is destroyed. Sets modified.
    void DeleteItemObjectTree(CTreeItem* object);
    // a is b or one of b's ancestors.
    static bool IsItemOrAncestor(const QTreeWidgetItem* a, const QTreeWidgetItem* b);
    QTreeWidgetItem* MoveItemNoRedraw(QTreeWidgetItem* item, QTreeWidgetItem* newParent, InsertAfter where,
                                      bool copy);
    void ExpandAll();
    void CollapseAll();
    // Shows the images the item's object gives for its state.
    void RefreshItemImages(QTreeWidgetItem* item);

    // ---- Many insertions at once. Between the two calls, the items
    // inserted last at the top level wait outside the tree, with everything
    // inserted below them, and join it in one insertion at the end: no
    // signal, layout or repaint for each item. Any other insertion at the
    // top level lets the waiting items join first, so the order is the same
    // as without the batch. Until then the tree's own walks (top-level
    // items, FindItemByObject, the selection) do not see the waiting items.
    void BeginBatchInsert();
    void EndBatchInsert();
    bool IsBatchInsertOpen() const { return m_batch != nullptr; }

    // ---- Structural commands and their command states.
    void MoveItemUp();
    void MoveItemDown();
    void IndentItem();
    void OutdentItem();
    bool CanMoveItemUp() const;
    bool CanMoveItemDown() const;
    bool CanIndentItem() const { return CanMoveItemUp(); }
    bool CanOutdentItem() const;

    // ---- Hooks.
    virtual void OnInitialize() {}
    virtual void DeleteSelectedItem();
    virtual void EditSelectedLabel();
    virtual void OnLabelChanged(const QString& text) { (void)text; }
    virtual bool DropOn(QTreeWidgetItem* target, bool execute);
    virtual bool ItemMatches(QTreeWidgetItem* item, const void* key) const;
    virtual void NotifySelectionChanged();
    virtual CTreeItem* CloneItemData(QTreeWidgetItem* item, CTreeItem* object);
    virtual QTreeWidgetItem* MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* newParent, InsertAfter where,
                                      bool copy);
    virtual void OnChildrenChanged(QTreeWidgetItem* parent) { (void)parent; }
    virtual bool CanChangeSelection();

    // ---- Drag and drop, in the steps the mouse drives.
    // Starts a drag of the item when its object allows it.
    bool BeginDrag(QTreeWidgetItem* item);
    // The mouse over a target (null: none); Ctrl asks for a copy. Whether a
    // drop is allowed there.
    bool DragOver(QTreeWidgetItem* target, bool copy = false);
    // The timer's tick: a collapsed drop target with children expands.
    void OnDragExpandTimer();
    // Ends the drag: dropped (DropOn executes) or cancelled (a beep over an
    // allowed target). True when a drop was carried out.
    bool EndDrag(bool cancelled);
    bool IsDragging() const { return m_dragging; }
    QTreeWidgetItem* GetDropTarget() const { return m_dropTarget; }
    bool IsDragExpandTimerActive() const { return m_expandTimer.isActive(); }
    // The cursor shape shown during a drag.
    Qt::CursorShape GetDragCursor() const { return m_dragCursor; }
    // Replaces the beep of a cancelled drop (tests count it).
    void SetBeep(std::function<void()> beep) { m_beep = std::move(beep); }

    // ---- Check boxes. With them on, every item inserted afterwards has a
    // check box (clear at first), and a new check state of an item, given
    // by a click on its box or the space key, goes to every item below it.
    void SetCheckBoxes(bool on) { m_checkBoxes = on; }
    bool HasCheckBoxes() const { return m_checkBoxes; }
    bool IsItemChecked(const QTreeWidgetItem* item) const;
    // Sets the item's state and, as a click would, that of the items below.
    void SetItemChecked(QTreeWidgetItem* item, bool checked);
    // Whether a new check state goes to the items below (on at first); a
    // tree whose items are ticked one by one turns it off.
    void SetCheckStateToChildren(bool on) { m_checkStateToChildren = on; }
    bool GivesCheckStateToChildren() const { return m_checkStateToChildren; }
    // The items without a tick, each item's children before the item (the
    // order in which removing them leaves a ticked child a parent to move
    // up to).
    QList<QTreeWidgetItem*> GetUncheckedItemsChildrenFirst() const;

    // ---- State.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }
    void SetObserver(ITreeObserver* observer) { m_observer = observer; }
    ITreeObserver* GetObserver() const { return m_observer; }
    void SetContextMenuId(uint32_t id) { m_contextMenu = id; }
    uint32_t GetContextMenuId() const { return m_contextMenu; }
    QTreeWidgetItem* GetSelectedItem() const { return m_selection; }
    bool IsLabelEditing() const { return m_labelEditing; }
    // Selects the item as the tree itself does (no question, no report).
    void SelectItemInternally(QTreeWidgetItem* item);
    // The label of the item was edited to the text; the object decides.
    bool CommitLabel(QTreeWidgetItem* item, const QString& text);
    // The images of the tree (null when none was set).
    CImageList* GetImageList() const;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void showEvent(QShowEvent* event) override;

    bool m_internalChange = false;
    bool m_modified = false;

private:
    void onCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void onItemDoubleClicked(QTreeWidgetItem* item);
    void takeObject(QTreeWidgetItem* item, CTreeItem* object);
    void deleteObjects(QTreeWidgetItem* item);
    // The item is about to go: no pointer of the tree keeps it.
    void forgetItem(QTreeWidgetItem* item);
    void refreshAllImages(QTreeWidgetItem* item);
    void selectMoved(QTreeWidgetItem* item);

    void giveCheckStateToChildren(QTreeWidgetItem* item);
    // The waiting items of an open batch join the tree's top level.
    void flushBatch();

    bool m_labelEditing = false;
    bool m_checkBoxes = false;
    bool m_givingCheckState = false;
    bool m_checkStateToChildren = true;
    bool m_dragging = false;
    bool m_dropAllowed = false;
    bool m_initialized = false;
    QTreeWidgetItem* m_dropTarget = nullptr;
    QTreeWidgetItem* m_draggedItem = nullptr;
    QTreeWidgetItem* m_selection = nullptr;
    Qt::CursorShape m_dragCursor = Qt::ArrowCursor;
    uint32_t m_contextMenu = 0;
    ITreeObserver* m_observer = nullptr;
    QTimer m_expandTimer;
    std::function<void()> m_beep;
    // The parent of the items waiting in an open batch; it never joins the tree.
    std::unique_ptr<QTreeWidgetItem> m_batch;
    // The image list, looked up once for a whole batch.
    CImageList* m_batchImages = nullptr;
};

class CPXTreeCtrl : public CPXTreeView, public IContentTreeSink
{
    Q_OBJECT
public:
    explicit CPXTreeCtrl(QWidget* parent = nullptr);
    ~CPXTreeCtrl() override;

    // The question tree filling inserts its entries here; each keeps its
    // question item and shows the item's images.
    CTreeItemQA* InsertItemWithText(const QString& text, std::unique_ptr<CTreeItemQA> item, CTreeItemQA* parent,
                                    bool last) override;
    void SetItemBold(CTreeItemQA* item, bool bold) override;
    bool ItemHasChildren(const CTreeItemQA* item) const override;
    void DeleteItem(CTreeItemQA* item) override;
    void BeginFill() override { BeginBatchInsert(); }
    void EndFill() override { EndBatchInsert(); }
    using CPXTreeView::InsertItemWithText;
};
