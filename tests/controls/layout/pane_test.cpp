// ctest-label: dlgtree
#include "controls/layout/pane.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Layout;

namespace {

// A control with a size of its own that remembers where it was placed.
class FakeControl : public ILayoutControl
{
public:
    // Holds a fixed size and remembers the last rectangle it was given, so a test can check where
    // the layout put it without a real widget.
    explicit FakeControl(QSize size, bool keepsHeight = false) : size(size), keeps(keepsHeight) {}
    QSize CurrentSize() const override { return size; }
    // When true, PaneItem places the control at its own height whatever the cell height is, as the
    // combo case below shows with 22 in a 60-pixel cell.
    bool KeepsHeight() const override { return keeps; }
    void Place(const QRect& rect) override { placed = rect; }
    QSize size;
    bool keeps;
    QRect placed;
};

// Serves controls by id from a map; an id with no entry yields nullptr, which AddItem turns into a
// spacer rather than failing.
class FakeHost : public ILayoutHost
{
public:
    std::map<uint32_t, std::shared_ptr<FakeControl>> controls;
    std::shared_ptr<ILayoutControl> FindControl(uint32_t id) override
    {
        auto it = controls.find(id);
        return it == controls.end() ? nullptr : it->second;
    }
};

// One child of the horizontal group under test; mode, width and minimum go straight to
// AddWindowItem.
struct Child
{
    uint32_t mode;
    int width;    // along the group (pixels, or percent)
    int minimum;  // along the group
    // A child with a maximum uses no other field of this struct.
    int maximum;  // -1: none; else the child is a fixed sub-group of that width
};

// One layout run: the group's length along its axis, the gap between children, the extra border on
// each side, and the lengths ComputeSizes must return, one per child.
struct SizingCase
{
    const char* name;
    int length;
    int gap;
    int extra;
    std::vector<Child> children;
    std::vector<int> expected;
};

// Lets gtest name a failing case by its description instead of printing its bytes.
void PrintTo(const SizingCase& c, std::ostream* os) { *os << c.name; }

class Sizing : public ::testing::TestWithParam<SizingCase>
{
};

TEST_P(Sizing, SharesTheLengthAsTheRulesSay)
{
    const SizingCase& c = GetParam();
    // With no host, children come in as window items holding fake controls and are never looked up
    // by id.
    Pane group(nullptr, Horizontal, c.gap, c.extra);
    std::vector<std::shared_ptr<FakeControl>> controls;
    for (const Child& child : c.children) {
        if (child.maximum >= 0) {
            // A flexible child with a maximum: a vertical group holding a
            // fixed-width item.
            auto inner = std::make_shared<Pane>(nullptr, Vertical);
            // The inner group is only as wide as this fixed-width control, which is what caps the
            // child along the row; its height of 20 plays no part.
            auto control = std::make_shared<FakeControl>(QSize(child.maximum, 20));
            inner->AddWindowItem(control, FixedWidth);
            group.AddChild(inner);
            controls.push_back(control);
        } else {
            auto control = std::make_shared<FakeControl>(QSize(child.width, 20));
            // Width and minimum are along the row; both heights are 20, so the cross axis limits
            // nothing.
            group.AddWindowItem(control, child.mode, child.width, 20, child.minimum, 20);
            controls.push_back(control);
        }
    }
    // Sizes are checked before any Resize, so they depend only on the tree and the length passed.
    EXPECT_EQ(group.ComputeSizes(c.length), c.expected);

    // Placement follows the sizes left to right, one gap apart.
    group.Resize(QRect(10, 0, c.length, 100));
    // Placement starts inside the extra border, and the cross axis loses the border on both sides,
    // so a height of 100 leaves 100 - 2 * extra.
    int x = 10 + c.extra;
    for (size_t i = 0; i < controls.size(); ++i) {
        // Only flexible and percent items fill their cell; fixed items align inside it and wrapped
        // children place their own inner control, so neither matches the cell rectangle.
        if (c.children[i].maximum < 0 && !(c.children[i].mode & FixedWidth)) {
            EXPECT_EQ(controls[i]->placed, QRect(x, c.extra, c.expected[i], 100 - 2 * c.extra)) << i;
        }
        // The position also advances past unchecked children, so later positions stay right: sizes
        // 100, 60 and 140 with gap 5 start at 10, 115 and 180.
        x += c.expected[i] + c.gap;
    }
}

// Three flexible items in 300 with two 5-pixel gaps share 290: 96 each, and the remaining 2 go one
// each to the last two. Percentages apply to what fixed children and gaps leave, 310 - 100 - 10 =
// 200, giving 60 and 140. A 10 percent share of 200 is 20, below its minimum of 50, so it takes 50
// and the other gets 150. Two filling fixed children split the 100 left in 205 - 5 - 100, growing
// from 50 to 100.
INSTANTIATE_TEST_SUITE_P(
    Layout, Sizing,
    ::testing::Values(
        SizingCase{"three flexible items share 290", 300, 5, 0, {{0, 0, 5, -1}, {0, 0, 5, -1}, {0, 0, 5, -1}},
                   {96, 97, 97}},
        SizingCase{"an item held at its minimum, the others shrink",
                   300, 5, 0, {{0, 0, 150, -1}, {0, 0, 5, -1}, {0, 0, 5, -1}}, {150, 70, 70}},
        SizingCase{"percentages of what the fixed child leaves", 310, 5, 0,
                   {{FixedWidth, 100, 0, -1}, {PercentWidth, 30, 10, -1}, {PercentWidth, 70, 10, -1}},
                   {100, 60, 140}},
        SizingCase{"a percentage below its minimum takes from the other", 210, 0, 5,
                   {{PercentWidth, 10, 50, -1}, {PercentWidth, 90, 10, -1}}, {50, 150}},
        SizingCase{"extra border on both sides", 120, 0, 10, {{0, 0, 5, -1}, {0, 0, 5, -1}}, {50, 50}},
        SizingCase{"minimums beyond the window run past it", 100, 0, 0,
                   {{0, 0, 50, -1}, {0, 0, 50, -1}, {0, 0, 50, -1}}, {50, 50, 50}},
        SizingCase{"a child stopped at its maximum leaves length to one held at its minimum", 300, 0, 0,
                   {{0, 0, 0, 50}, {0, 0, 200, -1}}, {50, 250}},
        SizingCase{"leftover length goes to fixed children that fill", 205, 5, 0,
                   {{FixedWidth | FillWidth, 50, 0, -1}, {FixedWidth | FillWidth, 50, 0, -1}}, {100, 100}},
        SizingCase{"fixed children without fill leave the rest empty", 205, 5, 0,
                   {{FixedWidth, 50, 0, -1}, {FixedWidth, 50, 0, -1}}, {50, 50}}));

// Each case puts a 40x10 control in the cell 10,20,100x31. Right and bottom give 10 + 100 - 40 =
// 70 and 20 + 31 - 10 = 41. Both bits on an axis centre it: 10 + (100 - 40) / 2 = 40 and 20 + (31
// - 10) / 2 = 30, with the half pixel dropped. FillWidth stretches only the width, and Flexible
// fills the whole cell.
TEST(PaneItem, FixedItemKeepsItsSizeAndAlignsInItsCell)
{
    struct Case
    {
        uint32_t mode;
        QRect expected;
    } cases[] = {
        {FixedWidth | FixedHeight, QRect(10, 20, 40, 10)},
        {FixedWidth | FixedHeight | AlignRight | AlignBottom, QRect(70, 41, 40, 10)},
        {FixedWidth | FixedHeight | AlignLeft | AlignRight | AlignTop | AlignBottom, QRect(40, 30, 40, 10)},
        {FixedWidth | FillWidth | FixedHeight, QRect(10, 20, 100, 10)},
        {Flexible, QRect(10, 20, 100, 31)},
    };
    for (const Case& c : cases) {
        auto control = std::make_shared<FakeControl>(QSize(40, 10));
        // No host is needed because the control is passed in directly.
        PaneItem item(nullptr, control, c.mode, 0, 0, -1, -1);
        item.Resize(QRect(10, 20, 100, 31));
        EXPECT_EQ(control->placed, c.expected) << std::hex << c.mode;
    }
    // A combo box keeps its height in any cell.
    auto combo = std::make_shared<FakeControl>(QSize(40, 22), true);
    // Flexible alone would fill the cell, but KeepsHeight wins on the vertical axis while the
    // width still fills.
    PaneItem item(nullptr, combo, Flexible, 0, 0, -1, -1);
    item.Resize(QRect(0, 0, 100, 60));
    EXPECT_EQ(combo->placed, QRect(0, 0, 100, 22));
}

TEST(PaneItem, SizesComeFromTheControlOrTheArguments)
{
    FakeHost host;
    // Registered in the host so that AddItem can find it by id.
    host.controls[301] = std::make_shared<FakeControl>(QSize(80, 24));
    Pane group(&host, Horizontal);
    // Width 0 and minimum width -1 are taken from the control, giving 80 for both, while the
    // explicit minimum height of 12 replaces the control's 24.
    ASSERT_TRUE(group.AddItem(301, Flexible, 0, 0, -1, 12));
    ASSERT_TRUE(group.AddItem(999, FixedWidth, 33, 7, -1, -1)); // no such control: a spacer
    // Children come back as base pointers, so the cast checks that each really is a PaneItem.
    auto* found = dynamic_cast<PaneItem*>(group.GetChildren()[0].get());
    auto* spacer = dynamic_cast<PaneItem*>(group.GetChildren()[1].get());
    ASSERT_TRUE(found && spacer);
    EXPECT_EQ(found->GetWidth(), 80);
    EXPECT_EQ(found->GetMinWidth(), 80);
    EXPECT_EQ(found->GetMinHeight(), 12);
    EXPECT_TRUE(spacer->IsSpacer());
    // A spacer has no control, so its width and its minimum width both follow the 33 passed as
    // width.
    EXPECT_EQ(spacer->GetWidth(), 33);
    EXPECT_EQ(spacer->GetMinimumWidth(), 33);
    EXPECT_EQ(spacer->GetMinimumHeight(), 5); // minimum -1 counts as 5
    spacer->Resize(QRect(0, 0, 10, 10));      // does nothing, and does not crash
}

// With gap 5 and extra border 2, the row's width is the children plus one gap per pair plus the
// border on both sides, 40 + 60 + 5 + 4 = 109. Its height is the tallest child plus the border, 30
// + 4 = 34. With only fixed children, each maximum equals its minimum.
TEST(Pane, MinimumAndMaximumFollowOrientation)
{
    auto a = std::make_shared<FakeControl>(QSize(40, 10));
    auto b = std::make_shared<FakeControl>(QSize(60, 30));
    Pane row(nullptr, Horizontal, 5, 2);
    row.AddWindowItem(a, FixedWidth | FixedHeight);
    row.AddWindowItem(b, FixedWidth | FixedHeight);
    EXPECT_EQ(row.GetMinimumWidth(), 40 + 60 + 5 + 4);
    EXPECT_EQ(row.GetMaximumWidth(), 40 + 60 + 5 + 4);
    EXPECT_EQ(row.GetMinimumHeight(), 30 + 4);
    EXPECT_EQ(row.GetMaximumHeight(), 30 + 4);

    // A flexible spacer adds one gap and its default minimum of 5 along the row, and makes the row
    // unbounded both ways, which is reported as -1.
    row.AddWindowItem(nullptr, Flexible, 0, 0, -1, -1);
    EXPECT_EQ(row.GetMinimumWidth(), 40 + 60 + 5 + 2 * 5 + 4);
    EXPECT_EQ(row.GetMaximumWidth(), -1);
    EXPECT_EQ(row.GetMaximumHeight(), -1);

    // An empty group: no maximum, minimum twice its extra border.
    for (int orientation : {Horizontal, Vertical}) {
        // An extra border of 3 gives a minimum of 6 on both axes even with no children;
        // ComputeSizes returns nothing, and Resize must simply return.
        Pane empty(nullptr, orientation, 5, 3);
        EXPECT_EQ(empty.GetMinimumWidth(), 6);
        EXPECT_EQ(empty.GetMinimumHeight(), 6);
        EXPECT_EQ(empty.GetMaximumWidth(), -1);
        EXPECT_EQ(empty.GetMaximumHeight(), -1);
        EXPECT_TRUE(empty.ComputeSizes(100).empty());
        empty.Resize(QRect(0, 0, 100, 100));
    }
}

// A horizontal group added to a horizontal root is not inserted as it is. AddPane puts it in a new
// vertical wrapper that carries the mode and takes the group's width of 40 as its own size.
TEST(Pane, AddPaneWrapsAGroupOfTheSameOrientationAndTakesItsSize)
{
    auto control = std::make_shared<FakeControl>(QSize(40, 25));
    Pane root(nullptr, Horizontal, 5);
    auto row = std::make_shared<Pane>(nullptr, Horizontal, 5);
    row->AddWindowItem(control, FixedWidth | FixedHeight);
    ASSERT_TRUE(root.AddPane(row, FixedWidth, 0));
    auto* wrapper = dynamic_cast<Pane*>(root.GetChildren()[0].get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(wrapper, row.get());
    EXPECT_EQ(wrapper->GetOrientation(), Vertical);
    ASSERT_EQ(wrapper->GetChildren().size(), 1u);
    // The wrapper holds the very same shared pointer, not a copy.
    EXPECT_EQ(wrapper->GetChildren()[0], row);
    EXPECT_EQ(wrapper->GetMode(), uint32_t(FixedWidth));
    EXPECT_EQ(wrapper->GetOwnSize(), 40);

    // A vertical group in a vertical root keeps its minimum height as its
    // size; a nonzero size with a fixed mode changes nothing.
    Pane column(nullptr, Vertical, 5);
    auto buttons = std::make_shared<Pane>(nullptr, Horizontal, 5);
    buttons->AddWindowItem(control, FixedWidth | FixedHeight);
    // A horizontal group in a vertical column takes the fixed mode itself, and its minimum height
    // of 25 becomes its own size.
    ASSERT_TRUE(column.AddPane(buttons, FixedHeight, 0));
    EXPECT_EQ(buttons->GetOwnSize(), 25);
    auto percent = std::make_shared<Pane>(nullptr, Horizontal);
    // For a percent mode the size argument is the percentage, so 200 pixels constrain to 40
    // percent, which is 80.
    ASSERT_TRUE(column.AddPane(percent, PercentHeight, 40));
    EXPECT_EQ(percent->GetOwnSize(), 40);
    EXPECT_EQ(percent->GetConstrainedHeight(200), 80);
    auto fixed = std::make_shared<Pane>(nullptr, Horizontal);
    // With FixedHeight the 70 is ignored, and the empty group's minimum height of 0 becomes its
    // size.
    ASSERT_TRUE(column.AddPane(fixed, FixedHeight, 70));
    EXPECT_EQ(fixed->GetOwnSize(), 0);

    // Only groups are panes to add.
    EXPECT_FALSE(column.AddPane(std::make_shared<PaneItem>(nullptr, control, 0, 0, 0, -1, -1), 0, 0));
}

// The root sits at 5,5,500x300 with gap 5. The bottom row keeps the buttons' 23, so it is at 5 +
// 300 - 23 = 282, and the top row gets 300 - 23 - 5 = 272. On top, the fixed 150 leaves 500 - 150
// - 5 = 345 for the text at x 160. The bottom spacer pushes the buttons right, to 5 + 500 - 75 =
// 430 and 430 - 5 - 75 = 350.
TEST(Pane, NestedTreeLaysOutEveryControl)
{
    // A tree on the left, a text on the right, buttons at the bottom right.
    FakeHost host;
    host.controls[480] = std::make_shared<FakeControl>(QSize(150, 200));
    host.controls[151] = std::make_shared<FakeControl>(QSize(200, 200));
    host.controls[201] = std::make_shared<FakeControl>(QSize(75, 23));
    host.controls[1] = std::make_shared<FakeControl>(QSize(75, 23));
    auto root = std::make_shared<Pane>(&host, Vertical, 5, 0);
    auto top = std::make_shared<Pane>(&host, Horizontal, 5);
    top->AddItem(480, FixedWidth);
    top->AddItem(151, Flexible);
    auto bottom = std::make_shared<Pane>(&host, Horizontal, 5);
    // Id 0 has no control in the host, so this item is a flexible spacer that takes the free
    // width.
    bottom->AddItem(0, Flexible, 0, 0, -1, -1);
    bottom->AddItem(201, FixedWidth | FixedHeight);
    bottom->AddItem(1, FixedWidth | FixedHeight);
    // The order of the AddPane calls sets the top-to-bottom order.
    root->AddPane(top, Flexible, 0);
    root->AddPane(bottom, FixedHeight, 0);
    root->Resize(QRect(5, 5, 500, 300));
    EXPECT_EQ(host.controls[480]->placed, QRect(5, 5, 150, 272));
    EXPECT_EQ(host.controls[151]->placed, QRect(160, 5, 345, 272));
    EXPECT_EQ(host.controls[201]->placed, QRect(350, 282, 75, 23));
    EXPECT_EQ(host.controls[1]->placed, QRect(430, 282, 75, 23));
}

} // namespace
