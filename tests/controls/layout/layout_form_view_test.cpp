// ctest-label: dlgtree;duzedorivu
#include "controls/layout/layout_form_view.h"
#include "platform/classlib/dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace Layout;

namespace {

template<class W>
W* addControl(QWidget* parent, uint32_t id, QRect geometry)
{
    auto* w = new W(parent);
    w->setObjectName(CDialog::ObjectNameOf(id));
    w->setGeometry(geometry);
    return w;
}

// A form as the question forms are built: a text field that takes the free
// height, and below it a group box with a label and an edit inside.
class GroupForm : public CLayoutFormView
{
public:
    explicit GroupForm(QWidget* parent = nullptr) : CLayoutFormView(4000, QString(), parent)
    {
        text = addControl<QTextEdit>(this, 100, {5, 5, 290, 100});
        group = addControl<QGroupBox>(this, 200, {5, 110, 290, 60});
        label = addControl<QLabel>(this, 201, {15, 130, 60, 20});
        edit = addControl<QLineEdit>(this, 202, {80, 130, 100, 22});
        resize(300, 175);
        show();
    }
    void BuildTree()
    {
        auto root = CreateRoot(Vertical, 5);
        root->AddItem(100, Flexible);
        root->AddChild(CreateGroupPane(200, 2, Horizontal, FixedHeight, 0, 0, 0, 0));
        SetRootPane(root);
    }
    QTextEdit* text;
    QGroupBox* group;
    QLabel* label;
    QLineEdit* edit;
};

} // namespace

TEST(LayoutFormViewTest, GroupMovesItsFollowersWithoutResizingThem)
{
    GroupForm form;
    form.BuildTree();
    form.resize(400, 300);

    // The group box keeps its height at the bottom; the text field takes the rest.
    EXPECT_EQ(form.group->geometry(), QRect(5, 300 - 5 - 60, 390, 60));
    EXPECT_EQ(form.text->geometry(), QRect(5, 5, 390, 300 - 10 - 5 - 60));
    const int dy = form.group->y() - 110;
    EXPECT_EQ(form.label->geometry(), QRect(15, 130 + dy, 60, 20));
    EXPECT_EQ(form.edit->geometry(), QRect(80, 130 + dy, 100, 22));

    // A second layout moves by the difference to the last placement only.
    form.resize(400, 350);
    EXPECT_EQ(form.label->geometry(), QRect(15, 180 + dy, 60, 20));
    EXPECT_EQ(form.edit->geometry(), QRect(80, 180 + dy, 100, 22));
}

TEST(LayoutFormViewTest, EmptySizeLeavesTheControlsAndNoRootLaysNothingOut)
{
    // As a tab's view: a child, whose size the layout never bounds.
    QWidget tab;
    tab.show();
    GroupForm form(&tab);
    // Without a tree a resize only resizes the view.
    form.resize(500, 400);
    EXPECT_EQ(form.text->geometry(), QRect(5, 5, 290, 100));

    form.BuildTree();
    form.resize(400, 300);
    const QRect text = form.text->geometry();
    const QRect label = form.label->geometry();
    form.resize(0, 0);
    EXPECT_EQ(form.text->geometry(), text);
    EXPECT_EQ(form.label->geometry(), label);
}

TEST(LayoutFormViewTest, TopLevelFormWithoutMaximumKeepsAnOpenMaximumSize)
{
    GroupForm form;
    form.BuildTree();
    // The text field has no maximum, so neither does the form.
    EXPECT_EQ(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(form.minimumSize().height(), form.GetRootPane()->GetMinimumHeight() + 10);
}

namespace {

struct GroupCase
{
    const char* name;
    int followers;
    // Which of the three later siblings move.
    bool moved[3];
};

class PaneGroupFollowers : public ::testing::TestWithParam<GroupCase>
{
};

} // namespace

TEST_P(PaneGroupFollowers, MovesOnlyTheFrameAndItsFollowers)
{
    const GroupCase& c = GetParam();
    CLayoutFormView view(4000);
    view.resize(400, 400);
    auto* frame = addControl<QGroupBox>(&view, 200, {10, 10, 200, 100});
    // A child object that is not a widget has no place and is not counted.
    new QObject(&view);
    QWidget* later[3];
    for (int i = 0; i < 3; ++i)
        later[i] = addControl<QLabel>(&view, 201 + i, {20 + 10 * i, 30, 50, 20});

    auto pane = view.CreateGroupPane(200, c.followers, Vertical, Flexible, 0, 0, 0, 0);
    ASSERT_NE(pane, nullptr);
    pane->Resize(QRect(40, 60, 250, 140));

    EXPECT_EQ(frame->geometry(), QRect(40, 60, 250, 140));
    for (int i = 0; i < 3; ++i) {
        const QRect expected = c.moved[i] ? QRect(50 + 10 * i, 80, 50, 20) : QRect(20 + 10 * i, 30, 50, 20);
        EXPECT_EQ(later[i]->geometry(), expected) << "sibling " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, PaneGroupFollowers,
                         ::testing::Values(GroupCase{"None", 0, {false, false, false}},
                                           GroupCase{"Two", 2, {true, true, false}},
                                           GroupCase{"MoreThanThereAre", 5, {true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaneGroupTest, SizesFollowTheLastPlacement)
{
    CLayoutFormView view(4000);
    addControl<QGroupBox>(&view, 200, {10, 10, 200, 100});
    EXPECT_EQ(view.CreateGroupPane(999, 0, Vertical, Flexible, 0, 0, 0, 0), nullptr);

    auto pane = view.CreateGroupPane(200, 0, Vertical, Flexible, 0, 0, 7, 0);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetMinimumWidth(), 200);
    EXPECT_EQ(pane->GetMinimumHeight(), 100);
    EXPECT_EQ(pane->GetConstrainedHeight(1000), 100);
    pane->Resize(QRect(0, 0, 150, 180));
    EXPECT_EQ(pane->GetMinimumHeight(), 180);
    EXPECT_EQ(pane->GetConstrainedHeight(0), 180);
    EXPECT_EQ(pane->GetMinimumWidth(), 150);
    EXPECT_EQ(pane->GetMaximumWidth(), 150);
    EXPECT_EQ(pane->GetConstrainedWidth(9999), 150);
}

TEST(PaneGroupTest, MaximumHeight)
{
    CLayoutFormView view(4000);
    addControl<QGroupBox>(&view, 200, {10, 10, 200, 100});
    struct Case
    {
        int orientation;
        uint32_t mode;
        int extra;
        int fixed;
        int expected;
    } cases[] = {
        {Horizontal, FixedHeight, 7, 40, 47},
        {Horizontal, FixedHeight, 7, 0, -1},
        {Horizontal, Flexible, 7, 40, -1},
        {Vertical, FixedHeight, 7, 40, -1},
    };
    for (const Case& c : cases) {
        auto pane = view.CreateGroupPane(200, 0, c.orientation, c.mode, 0, 0, c.extra, c.fixed);
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->GetMaximumHeight(), c.expected)
            << "orientation " << c.orientation << " mode " << c.mode << " fixed " << c.fixed;
    }
}
