// ctest-label: dlgtree
#include "controls/layout/layout_dialog.h"
#include "platform/archive/windows_records.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace Layout;

namespace {

// Profile section under which the explorer dialogs store their placement.
const QString kKey = u"Explorer"_s;

// A dialog laid out as the explorer dialogs are: a tree and a text side by
// side, two buttons at the bottom right.
class ExplorerDlg : public CLayoutDialog
{
public:
    explicit ExplorerDlg(const QString& key = kKey, bool grip = true)
        : CLayoutDialog(3000, nullptr, key, grip)
    {
        // Names each child after its id, so the layout and GetDlgItem can find it.
        auto make = [this](QWidget* w, uint32_t id, QSize size) {
            w->setParent(this);
            w->setObjectName(ObjectNameOf(id));
            w->resize(size);
            return w;
        };
        make(new QTreeWidget, 480, {150, 200});
        make(new QTextEdit, 151, {200, 200});
        make(new QPushButton(u"Help"_s), 201, {75, 23});
        make(new QPushButton(u"OK"_s), 1, {75, 23});
        combo = static_cast<QComboBox*>(make(new QComboBox, 300, {120, 22}));
    }
    bool OnInitDialog() override
    {
        CLayoutDialog::OnInitDialog();
        // The top row has the tree fixed in width and the text flexible. The bottom row has the
        // combo and an entry with id 0 (none of the controls made above) flexible, and the two
        // buttons fixed in both directions. The bottom row keeps its height while the top takes
        // any growth.
        auto root = CreateRoot(Vertical, 5, 0);
        auto top = NewPane(Horizontal, 5);
        top->AddItem(480, FixedWidth);
        top->AddItem(151, Flexible);
        auto bottom = NewPane(Horizontal, 5);
        bottom->AddItem(300, Flexible);
        bottom->AddItem(0, Flexible, 0, 0, -1, -1);
        bottom->AddItem(201, FixedWidth | FixedHeight);
        bottom->AddItem(1, FixedWidth | FixedHeight);
        root->AddPane(top, Flexible, 0);
        root->AddPane(bottom, FixedHeight, 0);
        SetRootPane(root);
        return true;
    }
    QComboBox* combo;
};

class LayoutDialogTest : public ::testing::Test
{
protected:
    LayoutDialogTest() { app.SetRegistryKey(u"Orbelin"_s); }
    QByteArray stored()
    {
        QByteArray bytes;
        app.GetProfileBinary(kKey, u"WindowPlacement"_s, bytes);
        return bytes;
    }
    // The registry is declared before the app, so it exists before the app's profile calls and is
    // destroyed after them.
    TestSupport::ScopedRegistry registry;
    CWinApp app{u"Editor"_s};
};

TEST_F(LayoutDialogTest, ControlsFollowTheWindowAndTheWindowKeepsItsMinimum)
{
    ExplorerDlg dlg;
    dlg.resize(600, 400);
    dlg.OnInitDialog();
    dlg.show();
    const QRect layout = dlg.GetLayoutRect();
    // The grip's bar: the controls end 5 pixels below its top edge.
    ASSERT_NE(dlg.GetSizeGrip(), nullptr);
    // The layout's bottom edge is the dialog's bottom minus the grip's height plus 10.
    EXPECT_EQ(layout.bottom(), dlg.rect().bottom() - dlg.GetSizeGrip()->height() + 10);

    auto geometry = [&](uint32_t id) { return dlg.GetDlgItem(id)->geometry(); };
    const int contentBottom = layout.bottom() - 5; // inside the border
    // right() is left + width - 1, so a 5-pixel border in a 600-wide dialog ends at 594. Help ends
    // one 5-pixel gap left of OK, and the text starts after the border, the 150-wide tree and a
    // gap: 160.
    EXPECT_EQ(geometry(1).right(), 600 - 5 - 1);
    EXPECT_EQ(geometry(1).bottom(), contentBottom);
    EXPECT_EQ(geometry(201).right(), geometry(1).left() - 5 - 1);
    EXPECT_EQ(geometry(480).width(), 150);
    EXPECT_EQ(geometry(151).left(), 5 + 150 + 5);
    EXPECT_EQ(geometry(151).right(), 600 - 5 - 1);
    EXPECT_EQ(geometry(300).height(), 22); // a combo box keeps its height

    dlg.resize(800, 500);
    EXPECT_EQ(geometry(151).right(), 800 - 5 - 1);
    EXPECT_EQ(geometry(1).right(), 800 - 5 - 1);

    // The minimum: the root's minimum plus borders plus what the grip takes.
    const QSize minimum = dlg.minimumSize();
    const int frameHeight = dlg.height() - dlg.GetLayoutRect().height();
    // 10 is the 5-pixel border on both sides. The height also adds what the grip's bar takes from
    // the dialog.
    EXPECT_EQ(minimum.width(), dlg.GetRootPane()->GetMinimumWidth() + 10);
    EXPECT_EQ(minimum.height(), dlg.GetRootPane()->GetMinimumHeight() + 10 + frameHeight);
    // Asking for less than the minimum leaves the dialog at the minimum, and no maximum is set.
    dlg.resize(50, 50);
    EXPECT_EQ(dlg.size(), minimum);
    EXPECT_EQ(dlg.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(LayoutDialogTest, FixedRootCannotGrow)
{
    class FixedDlg : public CLayoutDialog
    {
    public:
        FixedDlg() : CLayoutDialog(3001, nullptr, QString(), false)
        {
            auto* b = new QPushButton(u"OK"_s, this);
            b->setObjectName(ObjectNameOf(1));
            b->resize(75, 23);
        }
        bool OnInitDialog() override
        {
            CLayoutDialog::OnInitDialog();
            auto root = CreateRoot(Horizontal, 0, 0);
            root->AddItem(1, FixedWidth | FixedHeight);
            SetRootPane(root);
            return true;
        }
    } dlg;
    dlg.resize(300, 300);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.GetSizeGrip(), nullptr);
    // 75 x 23 plus 5 on each side gives 85 x 33. With no flexible item the maximum equals it, so
    // the earlier 300 x 300 cannot hold.
    EXPECT_EQ(dlg.size(), QSize(85, 33));
    EXPECT_EQ(dlg.maximumSize(), QSize(85, 33));
}

TEST_F(LayoutDialogTest, PlacementIsStoredAs44BytesNormalOrMaximized)
{
    {
        ExplorerDlg dlg;
        dlg.OnInitDialog();
        dlg.setGeometry(100, 120, 640, 480);
        dlg.show();
        dlg.EndDialog(IDOK);
    }
    WinApi::WINDOWPLACEMENT record;
    ASSERT_EQ(stored().size(), 44);
    ASSERT_TRUE(WinApi::fromBytes(stored(), &record));
    // 1 is stored for the normal window, 3 after showMaximized. The normal rectangle keeps the 640
    // x 480 size either way.
    EXPECT_EQ(record.showCmd, 1u);
    EXPECT_EQ(record.rcNormalPosition.right - record.rcNormalPosition.left, 640);
    EXPECT_EQ(record.rcNormalPosition.bottom - record.rcNormalPosition.top, 480);

    {
        ExplorerDlg dlg;
        dlg.OnInitDialog();
        // The second dialog takes its size from the record the first one stored.
        EXPECT_EQ(dlg.size(), QSize(640, 480)); // restored
        dlg.showMaximized();
        dlg.EndDialog(IDOK);
    }
    ASSERT_TRUE(WinApi::fromBytes(stored(), &record));
    EXPECT_EQ(record.showCmd, 3u);
}

TEST_F(LayoutDialogTest, BadOrOffScreenPlacementsAreHandled)
{
    // 43 bytes: ignored.
    WinApi::WINDOWPLACEMENT record;
    record.showCmd = 1;
    record.rcNormalPosition = {10, 10, 710, 510};
    // One byte short of the 44-byte record, so LoadPlacement returns false and the width set
    // before stays 400.
    ASSERT_TRUE(app.WriteProfileBinary(kKey, u"WindowPlacement"_s, WinApi::toBytes(record).left(43)));
    {
        ExplorerDlg dlg;
        dlg.resize(400, 300);
        EXPECT_FALSE(dlg.LoadPlacement(kKey));
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.width(), 400);
    }
    // Off every screen: moved onto the primary screen, keeping its size.
    record.rcNormalPosition = {20000, 20000, 20700, 20500};
    ASSERT_TRUE(app.WriteProfileBinary(kKey, u"WindowPlacement"_s, WinApi::toBytes(record)));
    ExplorerDlg dlg{QString()};
    ASSERT_TRUE(dlg.LoadPlacement(kKey));
    EXPECT_EQ(dlg.size(), QSize(700, 500));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().intersects(dlg.geometry()));
    // Without a key nothing is stored when the dialog ends.
    dlg.OnInitDialog();
    dlg.EndDialog(IDCANCEL);
    ASSERT_TRUE(WinApi::fromBytes(stored(), &record));
    // The record written above is unchanged, so EndDialog with an empty key stored nothing.
    EXPECT_EQ(record.rcNormalPosition.left, 20000);
}

} // namespace
