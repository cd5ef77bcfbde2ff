// ctest-label: dlgtree
#include "reporter/touchtree/touch_tree_model.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Items start collapsed unless TTI_EXPANDED is added; a leaf is shown with a check box, and a
// parent also carries the children flag that lets taps and keys expand it.
constexpr uint32_t kLeaf = TTI_SHOWN | TTI_HASCHECKBOX;
constexpr uint32_t kParent = TTI_SHOWN | TTI_HASCHECKBOX | TTI_HASCHILDREN;

// Keeps every notification in arrival order so tests can compare whole pointer sequences;
// CanChangeSelection answers with allow, so a test can refuse selection changes.
class Recorder : public CTouchTreeNotifier
{
public:
    bool allow = true;
    std::vector<CTouchTreeItem*> selections;
    std::vector<CTouchTreeItem*> checks;
    std::vector<CTouchTreeItem*> menus;
    bool CanChangeSelection() override { return allow; }
    void OnSelectionChanged(CTouchTreeModel*, CTouchTreeItem* item) override { selections.push_back(item); }
    void OnCheckChanged(CTouchTreeModel*, CTouchTreeItem* item) override { checks.push_back(item); }
    void OnContextMenu(CTouchTreeModel*, int, int, CTouchTreeItem* item) override { menus.push_back(item); }
};

// Rows of 20 pixels, indent 18, images 16, margin 3, check boxes 13 wide,
// a window of four whole rows.
class TouchTree : public ::testing::Test
{
protected:
    // With rows of 20 pixels, the 80-pixel client height holds 80 / 20 = 4 whole rows, which is
    // the scroll page the tests expect.
    TouchTree()
    {
        tree.SetMetrics(20, 18, 16, 3);
        tree.SetCheckBoxSize(13, 13);
        tree.SetClientSize(200, 80);
        tree.SetNotifier(&recorder);
    }
    // Root [A, B [Grand]], Other
    void fill()
    {
        // Array indices are 0 Root, 1 Child A, 2 Child B, 3 Grand, 4 Other; both parents start
        // collapsed, so only Root and Other are shown, and UpdateScrollBar runs after the last
        // AddItem so the range counts them.
        tree.AddItem(u"Root"_s, 0, kParent);
        tree.AddItem(u"Child A"_s, 1, kLeaf);
        tree.AddItem(u"Child B"_s, 1, kParent);
        tree.AddItem(u"Grand"_s, 2, kLeaf);
        tree.AddItem(u"Other"_s, 0, kLeaf);
        tree.UpdateScrollBar(true);
    }
    // A tap on the text of the shown row.
    void tapRow(int row) { tree.Tap(150, row * 20 + 10); }
    // Aims at the middle of the image: level 0 gives x = 0 + 3 + 8 = 11 (margin plus half the
    // 16-pixel image), and y is the middle of the 20-pixel row.
    void tapImage(int row, int level) { tree.Tap(18 * level + 3 + 8, row * 20 + 10); }
    // Takes an array index, not a shown row; the two differ once an item above is hidden.
    uint32_t flags(int index) const { return tree.GetItem(index)->m_flags; }

    CTouchTreeModel tree;
    Recorder recorder;
};

// Every call must cope with zero items, and HitTest must overwrite the index it is given (5 here)
// with -1 when nothing is hit.
TEST_F(TouchTree, EmptyTreeIsHarmless)
{
    tree.UpdateScrollBar(true);
    EXPECT_EQ(tree.GetVScroll().minimum, 0);
    EXPECT_EQ(tree.GetVScroll().maximum, 0);
    tapRow(0);
    tree.ContextMenu(10, 10);
    tree.SetFilter(u"x"_s);
    tree.SetFilter(QString());
    tree.OnWheel(0, false);
    int index = 5;
    EXPECT_EQ(tree.HitTest(10, 10, &index), THT_NOWHERE);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(recorder.selections.empty() && recorder.menus.empty());
}

TEST_F(TouchTree, ScrollRangeShowsOneEmptyRowAtTheEnd)
{
    for (int i = 0; i < 10; ++i)
        tree.AddItem(u"Row %1"_s.arg(i), 0, kLeaf);
    tree.UpdateScrollBar(true);
    // Ten rows at indices 0 to 9 give a range up to 10, one empty row past the last, with a page
    // of 4 rows.
    EXPECT_EQ(tree.GetVScroll().maximum, 10);
    EXPECT_EQ(tree.GetVScroll().page, 4);
    // A wheel delta of 0 scrolls one line down; Ctrl a page.
    tree.OnWheel(0, false);
    EXPECT_EQ(tree.GetVScroll().position, 1);
    EXPECT_EQ(tree.GetFirstShownItem(), 1);
    // A negative delta with Ctrl moves one page down: 1 + 4 = 5.
    tree.OnWheel(-120, true);
    EXPECT_EQ(tree.GetVScroll().position, 5);
    tree.OnVScroll(TSB_BOTTOM);
    EXPECT_EQ(tree.GetVScroll().position, 7); // rows 7, 8, 9 and an empty one
    tree.OnWheel(120, false);
    // A positive delta moves one line up: 7 - 1 = 6.
    EXPECT_EQ(tree.GetVScroll().position, 6);
    tree.OnVScroll(TSB_TOP);
    EXPECT_EQ(tree.GetFirstShownItem(), 0);
}

TEST_F(TouchTree, TapsOnImageTextAndSelectedParent)
{
    fill();
    EXPECT_EQ(tree.CountShownRows(), 2);
    tapImage(0, 0); // the image of the collapsed root: expands, selects nothing
    EXPECT_TRUE(flags(0) & TTI_EXPANDED);
    EXPECT_EQ(tree.GetSelection(), -1);
    EXPECT_TRUE(recorder.selections.empty());
    // Root, Child A, Child B and Other; Grand stays hidden under the collapsed Child B.
    EXPECT_EQ(tree.CountShownRows(), 4);

    // Nothing above Child B is hidden, so its shown row 2 and array index 2 coincide.
    tapRow(2); // the text of collapsed Child B: expands and selects
    EXPECT_TRUE(flags(2) & TTI_EXPANDED);
    EXPECT_EQ(tree.GetSelection(), 2);
    ASSERT_EQ(recorder.selections.size(), 1u);
    tapRow(2); // the selected open parent closes
    EXPECT_FALSE(flags(2) & TTI_EXPANDED);
    // Closing by a tap on the selected row sends no second selection notice.
    EXPECT_EQ(recorder.selections.size(), 1u);

    // Collapsing a parent whose subtree holds the selection selects the parent.
    tapRow(2);
    // The tap before reopened Child B, so Grand is now shown row 3.
    tapRow(3); // Grand
    EXPECT_EQ(tree.GetSelection(), 3);
    // Collapsing Root hides the selected Grand, so the selection moves to Root and is reported.
    tapImage(0, 0);
    EXPECT_EQ(tree.GetSelection(), 0);
    EXPECT_EQ(recorder.selections.back(), tree.GetItem(0));
    EXPECT_EQ(tree.CountShownRows(), 2);

    // y = 6 lies in row 0, so the menu is reported for Root.
    tree.ContextMenu(5, 6);
    EXPECT_EQ(recorder.menus, std::vector<CTouchTreeItem*>{tree.GetItem(0)});
}

TEST_F(TouchTree, RefusedSelectionStillExpandsAndNoPersistentSelectionNotifiesEveryTap)
{
    fill();
    recorder.allow = false;
    // With the notifier refusing, the tap on the collapsed Root still expands it but neither
    // selects nor notifies.
    tapRow(0);
    EXPECT_TRUE(flags(0) & TTI_EXPANDED);
    EXPECT_EQ(tree.GetSelection(), -1);
    EXPECT_TRUE(recorder.selections.empty());

    recorder.allow = true;
    tree.m_bNoPersistentSelection = true;
    // Row 1 is Child A now that Root is open; each tap reports the item, even twice in a row,
    // while the selection stays -1.
    tapRow(1);
    tapRow(1);
    EXPECT_EQ(recorder.selections, (std::vector<CTouchTreeItem*>{tree.GetItem(1), tree.GetItem(1)}));
    EXPECT_EQ(tree.GetSelection(), -1);
}

TEST_F(TouchTree, ImageAndCheckBoxOfARowAtLevelThree)
{
    tree.m_bCheckBoxes = true;
    // L0 to L2 are open and L3 is closed, so L3 is shown in row 3 (y 60 to 79, hence y = 70) and
    // L4 is hidden.
    tree.AddItem(u"L0"_s, 0, kParent | TTI_EXPANDED);
    tree.AddItem(u"L1"_s, 1, kParent | TTI_EXPANDED);
    tree.AddItem(u"L2"_s, 2, kParent | TTI_EXPANDED);
    tree.AddItem(u"L3"_s, 3, kParent);
    tree.AddItem(u"L4"_s, 4, kLeaf);
    tree.UpdateScrollBar(true);
    // Drawn: image at 18 * 3 + 3 = 57 .. 72, check box at 54 + 16 + 6 = 76 .. 88.
    struct Case
    {
        int x;
        TouchHit hit;
    } cases[] = {{56, THT_ROW}, {57, THT_IMAGE}, {72, THT_IMAGE}, {73, THT_ROW},  {75, THT_ROW},
                 {76, THT_CHECKBOX}, {88, THT_CHECKBOX}, {89, THT_ROW}};
    // Each x lies just inside or outside an edge of the image or the box; every hit, even in the
    // gap from 73 to 75, reports item 3.
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_EQ(tree.HitTest(c.x, 70, &index), c.hit) << c.x;
        EXPECT_EQ(index, 3);
    }
    // x = 60 is inside L3's image, so the tap expands it and shows L4 in row 4.
    tree.Tap(60, 70);
    EXPECT_TRUE(flags(3) & TTI_EXPANDED);
    // A tap on the box ticks L3 and its subtree but reports only L3 and selects nothing.
    tree.Tap(80, 70);
    EXPECT_TRUE(flags(3) & TTI_CHECKED);
    EXPECT_TRUE(flags(4) & TTI_CHECKED); // cascaded
    EXPECT_EQ(recorder.checks, std::vector<CTouchTreeItem*>{tree.GetItem(3)});
    EXPECT_EQ(tree.GetSelection(), -1);

    // Without the box flag a tap on the box does nothing.
    tree.GetItem(4)->m_flags &= ~TTI_HASCHECKBOX;
    // x = 72 + 16 + 6 + 2 = 96 lies in L4's box (94 to 106) and y = 90 in row 4, yet with the flag
    // cleared the tick and the count stay.
    tree.Tap(18 * 4 + 16 + 6 + 2, 90);
    EXPECT_TRUE(flags(4) & TTI_CHECKED);
    EXPECT_EQ(recorder.checks.size(), 1u);
}

TEST_F(TouchTree, FilterShowsMatchesWithTheirAncestorsAndRestoresTheTree)
{
    tree.AddItem(u"Group"_s, 0, kParent);
    tree.AddItem(u"xAby"_s, 1, kLeaf | TTI_CHECKED);
    tree.AddItem(u"cd"_s, 1, kLeaf | TTI_CHECKED);
    tree.AddItem(u"ef"_s, 0, kLeaf);
    tree.UpdateScrollBar(true);
    tree.SetSelection(3);
    recorder.selections.clear();

    // The match ignores case ("Ab" in "xAby"), so Group is opened to show it; cd is hidden, and
    // the hidden selection ef is dropped with a null notice.
    tree.SetFilter(u"ab"_s);
    EXPECT_TRUE(tree.IsFilterActive());
    EXPECT_EQ(tree.CountShownRows(), 2);
    EXPECT_EQ(tree.FindShownItemByRow(1), 1);
    EXPECT_TRUE(flags(0) & TTI_EXPANDED);
    EXPECT_FALSE(flags(2) & TTI_SHOWN);
    EXPECT_EQ(tree.GetSelection(), -1);
    EXPECT_EQ(recorder.selections, std::vector<CTouchTreeItem*>{nullptr});

    // Unticked while filtered: stays unticked; ticked meanwhile stays ticked.
    tree.m_bCheckBoxes = true;
    // x = 18 + 16 + 6 + 2 = 42 lies in the box of level-1 row 1 (40 to 52), which unticks xAby.
    tree.Tap(18 + 16 + 6 + 2, 30);
    EXPECT_FALSE(flags(1) & TTI_CHECKED);
    tree.GetItem(3)->m_flags |= TTI_CHECKED; // hidden, ticked by the owner
    // Clearing restores the shown and expanded state from before the filter but keeps check marks
    // changed meanwhile.
    tree.SetFilter(QString());
    EXPECT_FALSE(tree.IsFilterActive());
    EXPECT_FALSE(flags(0) & TTI_EXPANDED);
    EXPECT_TRUE(flags(2) & TTI_SHOWN);
    EXPECT_FALSE(flags(1) & TTI_CHECKED);
    EXPECT_TRUE(flags(2) & TTI_CHECKED);
    EXPECT_TRUE(flags(3) & TTI_CHECKED);
    EXPECT_EQ(tree.CountShownRows(), 2);
    tree.SetFilter(QString()); // nothing to restore
    EXPECT_EQ(tree.CountShownRows(), 2);
}

TEST_F(TouchTree, ParentsWhenTheLevelJumpsAndIndicesOutOfRange)
{
    tree.AddItem(u"Top"_s, 0, kParent);
    // Level 5 straight after level 0 still gets Top as its parent, and SubtreeEnd(0) is 3, one
    // past the last item.
    tree.AddItem(u"Deep"_s, 5, kLeaf);
    tree.AddItem(u"Next"_s, 1, kLeaf);
    tree.UpdateScrollBar(true);
    EXPECT_EQ(tree.GetParentItem(tree.GetItem(1)), tree.GetItem(0));
    EXPECT_EQ(tree.GetParentItem(tree.GetItem(2)), tree.GetItem(0));
    EXPECT_EQ(tree.GetParentItem(nullptr), nullptr);
    EXPECT_EQ(tree.SubtreeEnd(0), 3);

    // Negative indices, an index equal to the count and one far too large are all ignored.
    for (int bad : {-7, 3, 1000}) {
        tree.SetSelection(bad);
        tree.ToggleExpand(bad);
        tree.ExpandItem(bad);
        tree.CollapseItem(bad);
        tree.ExpandAncestors(bad);
        EXPECT_EQ(tree.GetItem(bad), nullptr);
    }
    EXPECT_EQ(tree.GetSelection(), -1);
    EXPECT_TRUE(recorder.selections.empty());
    EXPECT_FALSE(flags(0) & TTI_EXPANDED);
}

TEST_F(TouchTree, GuidescopeKeysAndSelectionRules)
{
    tree.m_bGuidescope = true;
    tree.m_bCheckBoxes = true;
    fill();
    EXPECT_TRUE(tree.OnKey(TK_DOWN)); // nothing selected: the first row
    EXPECT_EQ(tree.GetSelection(), 0);
    tree.OnKey(TK_DOWN); // expands the collapsed root and goes in
    EXPECT_TRUE(flags(0) & TTI_EXPANDED);
    EXPECT_EQ(tree.GetSelection(), 1);
    // The second Down moves to Child B; the third expands it and goes to Grand.
    tree.OnKey(TK_DOWN);
    tree.OnKey(TK_DOWN);
    EXPECT_EQ(tree.GetSelection(), 3);
    // Space ticks the selected item because check boxes are on, reporting one check.
    tree.OnKey(TK_SPACE);
    EXPECT_TRUE(flags(3) & TTI_CHECKED);
    EXPECT_EQ(recorder.checks.size(), 1u);

    // Up goes to the item before in the array, opening what hides it.
    tree.ToggleExpand(2);
    // Collapsing Child B hid the selected Grand, so the selection moved up to Child B.
    EXPECT_EQ(tree.GetSelection(), 2);
    tree.SetSelection(4);
    tree.OnKey(TK_UP);
    EXPECT_EQ(tree.GetSelection(), 3);
    EXPECT_TRUE(flags(2) & TTI_EXPANDED);

    // From Grand there is a next item; from Other, the last index, there is none; the previous
    // item also needs the notifier's consent and m_bPrevItemEnabled.
    EXPECT_TRUE(tree.CanSelectNextItem());
    tree.SetSelection(4);
    EXPECT_FALSE(tree.CanSelectNextItem());
    EXPECT_TRUE(tree.CanSelectPrevItem());
    recorder.allow = false;
    EXPECT_FALSE(tree.CanSelectPrevItem());
    recorder.allow = true;
    tree.m_bPrevItemEnabled = false;
    EXPECT_FALSE(tree.CanSelectPrevItem());

    // A filter keeps a selection that stays shown.
    recorder.selections.clear();
    // Other matches "oth" and stays shown, so the selection is kept without a notice; "grand"
    // hides Other and the selection is dropped with a null notice.
    tree.SetFilter(u"oth"_s);
    EXPECT_EQ(tree.GetSelection(), 4);
    EXPECT_TRUE(recorder.selections.empty());
    tree.SetFilter(u"grand"_s);
    EXPECT_EQ(tree.GetSelection(), -1);
    EXPECT_EQ(recorder.selections, std::vector<CTouchTreeItem*>{nullptr});

    tree.SetFilter(QString());
    tree.CollapseItem(0);
    EXPECT_FALSE(flags(0) & TTI_EXPANDED);
    tree.ExpandFirstItem();
    EXPECT_TRUE(flags(0) & TTI_EXPANDED);
    tree.CollapseItem(2);
    tree.CollapseItem(0);
    // Opens every collapsed ancestor of Grand, here Child B and Root.
    tree.ExpandAncestors(3);
    EXPECT_TRUE((flags(0) & TTI_EXPANDED) && (flags(2) & TTI_EXPANDED));
}

TEST_F(TouchTree, SelectionBelowTheWindowScrollsIntoView)
{
    for (int i = 0; i < 20; ++i)
        tree.AddItem(u"Row %1"_s.arg(i), 0, kLeaf);
    tree.UpdateScrollBar(true);
    // To put row 10 at the bottom of a four-row window, the first row becomes 10 - 4 + 1 = 7.
    tree.SetSelection(10);
    EXPECT_EQ(tree.GetVScroll().position, 7); // row 10 is the last whole row
    EXPECT_EQ(tree.GetFirstShownItem(), 7);
    tree.SetSelection(2);
    // A selection above the window becomes its first row.
    EXPECT_EQ(tree.GetFirstShownItem(), 2);
}

} // namespace
