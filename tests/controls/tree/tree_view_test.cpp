// ctest-label: dlgtree
#include "controls/tree/image_list.h"
#include "controls/tree/tree_item_data.h"
#include "controls/tree/tree_view.h"
#include "tests/controls/tree/tree_text.h"
#include "platform/resources/resource_lookup.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// Objects that count how often they were destroyed.
std::multiset<const void*> g_destroyed;

// Records each Destroy in the multiset before the base Destroy runs, so a double destroy shows up
// as a count of 2. A label starting with '!' is refused, and an item built with movable false can
// be neither deleted nor dragged.
class Node : public CTreeItem
{
public:
    explicit Node(const QString& label, bool movable = true) : m_movable(movable) { text = label; }
    bool CanEditLabel() const override { return true; }
    bool SetLabel(const QString& label) override { return !label.startsWith(u'!'); }
    bool CanDelete() const override { return m_movable; }
    bool CanDrag() const override { return m_movable; }
    void Destroy() override
    {
        g_destroyed.insert(this);
        CTreeItem::Destroy();
    }

private:
    bool m_movable;
};

// Records the view's hooks for the tests: label changes, executed drop targets, and parents whose
// children changed. refused names one target that DropOn turns down.
class Tree : public CPXTreeView
{
public:
    int labelChanges = 0;
    std::vector<QTreeWidgetItem*> drops;
    std::vector<QTreeWidgetItem*> childrenChanged;
    QTreeWidgetItem* refused = nullptr;

    void OnLabelChanged(const QString&) override { ++labelChanges; }
    void OnChildrenChanged(QTreeWidgetItem* parent) override { childrenChanged.push_back(parent); }
    // With execute false, it only answers whether the target accepts a drop (used while hovering).
    // With true, it moves the selected item to the end of the target's children. A null or refused
    // target always gives false.
    bool DropOn(QTreeWidgetItem* target, bool execute) override
    {
        if (target == refused || !target)
            return false;
        if (execute) {
            drops.push_back(target);
            MoveItemNoRedraw(GetSelectedItem(), target, InsertAfter::last(), false);
        }
        return true;
    }

    // A null parent inserts at top level. A failed insert is reported by EXPECT_TRUE, but the node
    // is returned anyway.
    Node* add(const QString& label, Node* parent = nullptr, bool movable = true)
    {
        auto* node = new Node(label, movable);
        EXPECT_TRUE(InsertChildItem(node, parent, true));
        return node;
    }
    // "text[children]" for the whole tree.
    QString dump() const { return TreeText(invisibleRootItem()); }
};

class TreeTest : public ::testing::Test
{
protected:
    // Clears the global record first, because g_destroyed is shared by every test. Then builds A,
    // B[B1, B2[B21]], C.
    TreeTest()
    {
        g_destroyed.clear();
        a = tree.add(u"A"_s);
        b = tree.add(u"B"_s);
        b1 = tree.add(u"B1"_s, b);
        b2 = tree.add(u"B2"_s, b);
        b21 = tree.add(u"B21"_s, b2);
        c = tree.add(u"C"_s);
        tree.resize(200, 300);
        tree.show();
    }
    // Goes through setCurrentItem, so an observer may refuse the change (see the observer test).
    void select(Node* node) { tree.setCurrentItem(node->hItem); }

    Tree tree;
    Node *a, *b, *b1, *b2, *b21, *c;
};

TEST_F(TreeTest, StructuralCommandsKeepEveryObject)
{
    ASSERT_EQ(tree.dump(), u"A,B[B1,B2[B21]],C"_s);
    select(b1);
    EXPECT_FALSE(tree.CanIndentItem()); // first child: no previous sibling
    EXPECT_TRUE(tree.CanOutdentItem());
    select(a);
    EXPECT_FALSE(tree.CanOutdentItem()); // root item
    EXPECT_FALSE(tree.CanMoveItemUp());
    EXPECT_TRUE(tree.CanMoveItemDown());

    select(c);
    // Swaps C with its previous sibling and keeps C selected. Two ups bring it to the front, and
    // two downs return it to the end.
    tree.MoveItemUp();
    EXPECT_EQ(tree.dump(), u"A,C,B[B1,B2[B21]]"_s);
    EXPECT_EQ(tree.GetTreeItem(tree.GetSelectedItem()), c);
    tree.MoveItemUp();
    EXPECT_EQ(tree.dump(), u"C,A,B[B1,B2[B21]]"_s);
    tree.MoveItemDown();
    tree.MoveItemDown();
    EXPECT_EQ(tree.dump(), u"A,B[B1,B2[B21]],C"_s);

    select(b2);
    // B2 becomes the last child of its previous sibling B1 and takes B21 with it;
    // OnChildrenChanged reports B1 as the new parent.
    tree.IndentItem();
    EXPECT_EQ(tree.dump(), u"A,B[B1[B2[B21]]],C"_s);
    EXPECT_EQ(tree.childrenChanged.back(), b1->hItem);
    // The first outdent puts B2 back under B after B1; the second puts it at top level directly
    // after B.
    tree.OutdentItem();
    tree.OutdentItem();
    EXPECT_EQ(tree.dump(), u"A,B[B1],B2[B21],C"_s);
    EXPECT_EQ(tree.GetTreeItem(tree.GetSelectedItem()), b2);
    EXPECT_TRUE(tree.IsModified());

    // Every object is still the one made; none was destroyed by the moves.
    EXPECT_TRUE(g_destroyed.empty());
    EXPECT_EQ(tree.GetTreeItem(b21->hItem), b21);
    EXPECT_EQ(b21->hItem->parent(), b2->hItem);
    // Each of the six objects is destroyed exactly once, which the set of distinct pointers
    // confirms.
    tree.DeleteAllItems();
    EXPECT_EQ(g_destroyed.size(), 6u);
    EXPECT_EQ(std::set<const void*>(g_destroyed.begin(), g_destroyed.end()).size(), 6u); // none twice
}

TEST_F(TreeTest, MoveIntoOwnSubtreeIsRefusedAndCopiesCloneNothingByDefault)
{
    // Moving B under its own descendant returns null, moving B onto itself returns B unchanged,
    // and a null source returns null; the tree is left as it was.
    EXPECT_EQ(tree.MoveItem(b->hItem, b21->hItem, InsertAfter::last(), false), nullptr);
    EXPECT_EQ(tree.MoveItem(b->hItem, b->hItem, InsertAfter::last(), false), b->hItem);
    EXPECT_EQ(tree.MoveItem(nullptr, a->hItem, InsertAfter::last(), false), nullptr);
    EXPECT_EQ(tree.dump(), u"A,B[B1,B2[B21]],C"_s);

    // A whole subtree moves with its objects.
    QTreeWidgetItem* moved = tree.MoveItemNoRedraw(b->hItem, a->hItem, InsertAfter::last(), false);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(tree.dump(), u"A[B[B1,B2[B21]]],C"_s);
    // The item returned by the move still maps to the same object b.
    EXPECT_EQ(tree.GetTreeItem(moved), b);
    EXPECT_TRUE(g_destroyed.empty());
}

TEST_F(TreeTest, DragOnlyWhatMayBeDraggedAndExpandAfterResting)
{
    Node* fixed = tree.add(u"Fixed"_s, nullptr, false);
    // CanDrag is false for this node, so no drag starts.
    EXPECT_FALSE(tree.BeginDrag(fixed->hItem));
    EXPECT_FALSE(tree.IsDragging());

    // Starting a drag selects the dragged item.
    ASSERT_TRUE(tree.BeginDrag(c->hItem));
    EXPECT_EQ(tree.GetTreeItem(tree.GetSelectedItem()), c);
    EXPECT_FALSE(b->hItem->isExpanded());
    // The second argument picks the cursor: false gives the move cursor, true the copy cursor.
    // Resting over B starts the expand timer, and the test fires its handler directly.
    EXPECT_TRUE(tree.DragOver(b->hItem, false));
    EXPECT_TRUE(tree.IsDragExpandTimerActive());
    EXPECT_EQ(tree.GetDragCursor(), Qt::DragMoveCursor);
    EXPECT_TRUE(tree.DragOver(b->hItem, true));
    EXPECT_EQ(tree.GetDragCursor(), Qt::DragCopyCursor);
    tree.OnDragExpandTimer();
    EXPECT_TRUE(b->hItem->isExpanded());
    // An item without children never expands.
    tree.DragOver(a->hItem);
    tree.OnDragExpandTimer();
    EXPECT_FALSE(a->hItem->isExpanded());

    tree.refused = b1->hItem;
    // A target that DropOn refuses gets the forbidden cursor and false.
    EXPECT_FALSE(tree.DragOver(b1->hItem));
    EXPECT_EQ(tree.GetDragCursor(), Qt::ForbiddenCursor);
    EXPECT_TRUE(tree.DragOver(b2->hItem));
    // Ends the drag on the last target, B2, through DropOn and stops the timer. C ends up last
    // under B2, which leaves Fixed last at top level.
    EXPECT_TRUE(tree.EndDrag(false));
    EXPECT_FALSE(tree.IsDragExpandTimerActive());
    ASSERT_EQ(tree.drops.size(), 1u);
    EXPECT_EQ(tree.dump(), u"A,B[B1,B2[B21,C]],Fixed"_s);
}

TEST_F(TreeTest, CancelledDragBeepsOnlyOverAnAllowedTarget)
{
    int beeps = 0;
    // Replaces the beep with a counter.
    tree.SetBeep([&] { ++beeps; });
    tree.refused = b1->hItem;
    // Cancels with Escape once over an allowed target (A) and once over a refused one (B1). Only
    // the first cancel beeps, so the total is 1, and no drop is executed.
    for (bool allowed : {true, false}) {
        ASSERT_TRUE(tree.BeginDrag(c->hItem));
        tree.DragOver(allowed ? a->hItem : b1->hItem);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&tree, &escape);
        EXPECT_FALSE(tree.IsDragging());
    }
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(tree.drops.empty());
}

TEST_F(TreeTest, SortedInsertLabelsAndDeletion)
{
    Tree sorted;
    for (const QString& text : {u"b"_s, u"A"_s, u"a"_s})
        ASSERT_TRUE(sorted.InsertItemSorted(new Node(text), nullptr));
    // Worked: inserting "b", "A", "a" in that order gives A, a, b.
    EXPECT_EQ(sorted.dump(), u"A,a,b"_s);

    // CommitLabel asks the object's SetLabel first; the '!' label is refused and the item keeps
    // "A". Only the accepted rename reaches OnLabelChanged, so the count is 1.
    EXPECT_FALSE(tree.CommitLabel(a->hItem, u"!refused"_s));
    EXPECT_EQ(a->hItem->text(0), u"A"_s);
    EXPECT_TRUE(tree.CommitLabel(a->hItem, u"Renamed"_s));
    EXPECT_EQ(a->hItem->text(0), u"Renamed"_s);
    EXPECT_EQ(tree.labelChanges, 1);

    // Only the fields named in the mask are read. With TVIF_CHILDREN, cChildren is 1 (B21);
    // without TVIF_TEXT, text stays empty.
    const CTreeItemData data(tree, b2->hItem, TVIF_TEXT | TVIF_CHILDREN);
    EXPECT_TRUE(data.IsValid());
    EXPECT_EQ(data.text, u"B2"_s);
    EXPECT_EQ(data.cChildren, 1);
    EXPECT_EQ(data.GetObject(), b2);
    EXPECT_TRUE(CTreeItemData(tree, b2->hItem, TVIF_CHILDREN).text.isEmpty());

    select(b2);
    // The Delete key removes the selected B2 together with B21 and destroys both objects once.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&tree, &del);
    EXPECT_EQ(tree.dump(), u"Renamed,B[B1],C"_s);
    EXPECT_EQ(g_destroyed.count(b2), 1u);
    EXPECT_EQ(g_destroyed.count(b21), 1u);
}

TEST_F(TreeTest, ObserverMayRefuseASelectionChange)
{
    // allow is what CanChangeSelection answers.
    struct Observer : ITreeObserver
    {
        bool allow = true;
        std::vector<CTreeItem*> selected, activated;
        bool CanChangeSelection() override { return allow; }
        void OnSelectionChanged(CPXTreeView*, CTreeItem* item) override { selected.push_back(item); }
        void OnItemActivated(CPXTreeView*, CTreeItem* item) override { activated.push_back(item); }
    } observer;
    tree.SetObserver(&observer);
    select(a);
    ASSERT_EQ(observer.selected, std::vector<CTreeItem*>{a});
    observer.allow = false;
    // Refused, so A stays current and no second selection is reported.
    select(c);
    EXPECT_EQ(tree.currentItem(), a->hItem);
    EXPECT_EQ(observer.selected.size(), 1u);
    // Moves made by the tree itself ask nobody.
    tree.MoveItemDown();
    EXPECT_EQ(tree.currentItem(), a->hItem);
    // A moved below B and stays current.
    EXPECT_EQ(tree.dump(), u"B[B1,B2[B21]],A,C"_s);
    // A double click is reported as an activation of C, even though selecting C was refused.
    emit tree.itemDoubleClicked(c->hItem, 0);
    EXPECT_EQ(observer.activated, std::vector<CTreeItem*>{c});
}

// A resource lookup holding one bitmap.
class BitmapResources : public Resources::ResourceLookup
{
public:
    // Registers itself as the current lookup for its lifetime and clears it in the destructor, so
    // it must outlive the SetTreeImageList calls. Only custom with type "2" and name "1000"
    // returns data.
    explicit BitmapResources(QByteArray bitmap) : m_bitmap(std::move(bitmap)) { setCurrent(this); }
    ~BitmapResources() override { setCurrent(nullptr); }
    std::optional<QString> string(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::Menu> menu(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::Dialog> dialog(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::Toolbar> toolbar(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::AcceleratorTable> accelerators(uint32_t) const override { return std::nullopt; }
    using Resources::ResourceLookup::custom;
    std::optional<QByteArray> custom(const QString& name, const QString& type) const override
    {
        if (type == u"2"_s && name == u"1000"_s)
            return m_bitmap;
        return std::nullopt;
    }

private:
    QByteArray m_bitmap;
};

TEST(SetTreeImageList, StripOf16PixelImagesWithMagentaTransparent)
{
    // A 48-pixel strip holds three 16-pixel images on a magenta background: red at (3,3) of the
    // first and green at (5,5) of the second (x = 21).
    QImage strip(48, 16, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    strip.setPixelColor(3, 3, Qt::red);
    strip.setPixelColor(16 + 5, 5, Qt::green);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(strip.save(&buffer, "BMP"));
    BitmapResources resources(bmp);

    Tree tree;
    // Returns the list the tree had before, null on the first call; the tree's new list holds 3
    // images.
    EXPECT_EQ(SetTreeImageList(&tree, 1000), nullptr);
    CImageList* list = tree.GetImageList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetImageCount(), 3);
    const QImage first = list->GetImage(0).toImage();
    EXPECT_EQ(first.pixelColor(3, 3), QColor(Qt::red));
    // The magenta pixel becomes fully transparent.
    EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(list->GetImage(1).toImage().pixelColor(5, 5), QColor(Qt::green));

    // A second call rebuilds the same list.
    EXPECT_EQ(SetTreeImageList(&tree, 1000), list);
    EXPECT_EQ(tree.GetImageList(), list);
    EXPECT_EQ(list->GetImageCount(), 3);
    // A missing bitmap leaves the list empty.
    SetTreeImageList(&tree, 999);
    // The same list object is kept but left with 0 images.
    EXPECT_EQ(list->GetImageCount(), 0);
}

// Icons are shared between the items that show the same pair of images; a
// list rebuilt or cleared must not hand out the icons of its old images.
TEST(ImageList, IconsFollowTheImagesTheListHasNow)
{
    // Builds a 32 by 16 strip, two images: the first filled with first, the second with second.
    const auto strip = [](QColor first, QColor second) {
        QImage image(32, 16, QImage::Format_RGB32);
        image.fill(first);
        for (int y = 0; y < 16; ++y) {
            for (int x = 16; x < 32; ++x)
                image.setPixelColor(x, y, second);
        }
        return image;
    };
    // Samples the centre pixel of the icon's 16 by 16 pixmap in the given mode.
    const auto colour = [](const QIcon& icon, QIcon::Mode mode) {
        return icon.pixmap(QSize(16, 16), mode).toImage().pixelColor(8, 8);
    };
    CImageList list;
    ASSERT_TRUE(list.Create(strip(Qt::red, Qt::green), 16, QColor(255, 0, 255)));
    // GetIcon(image, selected): Normal mode shows the first index, Selected mode the second.
    const QIcon icon = list.GetIcon(0, 1);
    EXPECT_EQ(colour(icon, QIcon::Normal), QColor(Qt::red));
    EXPECT_EQ(colour(icon, QIcon::Selected), QColor(Qt::green));
    EXPECT_EQ(colour(list.GetIcon(1, 0), QIcon::Normal), QColor(Qt::green));
    EXPECT_EQ(colour(list.GetIcon(0, 5), QIcon::Selected), QColor(Qt::red)); // no such selected image
    // Index 2 is beyond the two images, so the icon is null.
    EXPECT_TRUE(list.GetIcon(2, 0).isNull());

    // Re-creating the list replaces its images, so the same index pair now gives blue and yellow.
    ASSERT_TRUE(list.Create(strip(Qt::blue, Qt::yellow), 16, QColor(255, 0, 255)));
    EXPECT_EQ(colour(list.GetIcon(0, 1), QIcon::Normal), QColor(Qt::blue));
    EXPECT_EQ(colour(list.GetIcon(0, 1), QIcon::Selected), QColor(Qt::yellow));
    EXPECT_EQ(colour(icon, QIcon::Normal), QColor(Qt::red)); // an icon handed out keeps its pictures
    list.Clear();
    EXPECT_TRUE(list.GetIcon(0, 1).isNull());
}

// An item whose object gives its images by state shows them as the state
// changes, and the view hears of each change; an object's fixed images are
// shown as they are. The object and its icon go with the item when moved.
TEST(TreeItemImages, ShownForTheStateAndToldToTheView)
{
    class Folder : public CTreeItem
    {
    public:
        // I_IMAGECALLBACK makes the view ask GetIndexes-style callbacks through GetImageIndexes:
        // image 0 collapsed, 1 expanded, selected always 2.
        Folder() { iImage = iSelectedImage = I_IMAGECALLBACK; }
        void GetImageIndexes(int& image, int& selectedImage, bool expanded) const override
        {
            image = expanded ? 1 : 0;
            selectedImage = 2;
        }
    };
    Tree tree;
    auto* list = new CImageList;
    QImage strip(48, 16, QImage::Format_RGB32);
    strip.fill(Qt::gray);
    ASSERT_TRUE(list->Create(strip, 16, QColor(255, 0, 255)));
    // The list is attached before the items are inserted, so their icons can be built from it.
    CImageList::Set(tree, list);
    auto* folder = new Folder;
    ASSERT_TRUE(tree.InsertRootItem(folder));
    Node* fixed = tree.add(u"fixed"_s, nullptr);
    tree.add(u"inside"_s, static_cast<Node*>(static_cast<CTreeItem*>(folder)));
    fixed->iImage = 2;
    fixed->iSelectedImage = 1;
    // Called after changing fixed's indexes so that its icon shows the pair 2/1.
    tree.RefreshItemImages(fixed->hItem);
    tree.show();

    // An equal cacheKey means the item holds the very icon GetIcon hands out for that pair.
    const auto key = [&](QTreeWidgetItem* item) { return item->icon(0).cacheKey(); };
    EXPECT_EQ(key(folder->hItem), list->GetIcon(0, 2).cacheKey());
    EXPECT_EQ(key(fixed->hItem), list->GetIcon(2, 1).cacheKey());
    EXPECT_EQ(tree.model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(), key(folder->hItem));

    int iconChanges = 0;
    // Counts dataChanged for the folder's row (top-level row 0) when the roles include the
    // decoration role or are empty.
    QObject::connect(tree.model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex&, const QList<int>& roles) {
                         if (from.row() == 0 && !from.parent().isValid()
                             && (roles.isEmpty() || roles.contains(Qt::DecorationRole)))
                             ++iconChanges;
                     });
    // Expanding switches the folder to pair 1/2 with one change; collapsing returns it to 0/2 with
    // a second change.
    folder->hItem->setExpanded(true);
    EXPECT_EQ(key(folder->hItem), list->GetIcon(1, 2).cacheKey());
    EXPECT_EQ(iconChanges, 1);
    folder->hItem->setExpanded(false);
    EXPECT_EQ(key(folder->hItem), list->GetIcon(0, 2).cacheKey());
    EXPECT_EQ(iconChanges, 2);

    // An icon set from outside is shown too, and a move keeps object and images.
    fixed->hItem->setIcon(0, QIcon());
    EXPECT_TRUE(fixed->hItem->icon(0).isNull());
    // After the move, the item maps to the same object, and its icon is again pair 2/1 built from
    // the object's indexes, even though it was cleared just before.
    QTreeWidgetItem* moved = tree.MoveItem(fixed->hItem, folder->hItem, InsertAfter::last(), false);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(tree.GetTreeItem(moved), fixed);
    EXPECT_EQ(key(moved), list->GetIcon(2, 1).cacheKey());
}

} // namespace
