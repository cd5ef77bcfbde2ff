// ctest-label: tabstrip
//
// The tabbed view: child views per tab, labels from the resources, the
// event sink, disabled and replaced tabs, command routing.

#include "controls/tabs/tab_view.h"
#include "platform/classlib/document.h"
#include "tests/controls/tabs/tab_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

using namespace TabTest;

namespace {

constexpr CommandId kPageCommand = 32808;

class PageView : public CView
{
public:
    explicit PageView(const QString& text)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(text, this));
        // StrongFocus lets the page hold keyboard focus, so a key such as Ctrl+PageDown can be
        // sent to it directly in the disabled-tabs test.
        setFocusPolicy(Qt::StrongFocus);
        // Each time the tabbed view routes kPageCommand to this page for execution, commands goes
        // up by one; the routing test reads the counter to see which page received the command.
        OnCommand(kPageCommand, [this] { ++commands; });
    }
    // Only the load direction (saveAndValidate false) counts as a refresh, and both directions
    // report success; the activation test expects exactly one refresh per activation.
    bool UpdateData(bool saveAndValidate) override
    {
        if (!saveAndValidate)
            ++refreshed;
        return true;
    }
    int refreshed = 0;
    int commands = 0;
};

// Four pages labelled Design, HTML, Preview and Start Page, added in that order. The tests expect
// tab id n to be tab index n-1, so ActivateTabById(3) shows views[2].
class FourViews : public CTabView
{
public:
    using CTabView::CTabView;
    // views[i] is the page shown by tab index i, because pages are appended in the same order they
    // are added.
    QList<PageView*> views;
    // When set before Create, OnCreateTabs adds no tab but still returns true, so Create succeeds
    // with an empty strip.
    bool addNothing = false;

protected:
    bool OnCreateTabs() override
    {
        if (addNothing)
            return true;
        for (const char* label : {"Design", "HTML", "Preview", "Start Page"}) {
            auto* view = new PageView(QString::fromLatin1(label));
            views.append(view);
            AddView(view, QString::fromLatin1(label));
        }
        // Index 0 is made active only after all four tabs exist.
        GetTabControl().SetActiveTab(0);
        return true;
    }
};

// The owner that makes itself the sink and forwards, as a main frame does.
class ForwardingOwner : public CountingSink
{
public:
    // Holds a reference, so the view must outlive this owner; in the test the owner is declared
    // after the view and is therefore destroyed first.
    explicit ForwardingOwner(CTabView& view) : m_view(view) {}
    // Records the activation through CountingSink, then passes the id on to the view, which
    // refreshes that tab's page; this is the path by which refreshed goes up in the activation
    // test.
    long OnTabActivated(CTabControl* control, int tabId) override
    {
        CountingSink::OnTabActivated(control, tabId);
        m_view.OnTabActivated(tabId);
        return 0;
    }
    using CountingSink::OnTabActivated;

private:
    CTabView& m_view;
};

TEST(TabView, EmptyViewHasAnEmptyStrip)
{
    FourViews view(nullptr, Fixed());
    view.addNothing = true;
    ASSERT_TRUE(view.Create());
    EXPECT_EQ(view.GetTabControl().GetTabCount(), 0);
    // The view has no tabs, so the forwarded activation finds nothing to act on.
    view.OnTabActivated(1); // nothing to refresh
    EXPECT_EQ(view.GetActiveTabView(), nullptr);
    // An id with no tab makes the call return false rather than change anything.
    EXPECT_FALSE(view.ActivateTabById(1));
}

TEST(TabView, StripCoversTheViewWithItsFrameOutside)
{
    FourViews view(nullptr, Fixed());
    ASSERT_TRUE(view.Create());
    view.resize(100, 50);
    view.show();
    // Worked: for a 100 by 50 view, the strip spans x from -1 to 99 and y from -1 to 51. One
    // column on the left, one row at the top and two rows at the bottom therefore lie outside the
    // view.
    EXPECT_EQ(view.GetTabControl().geometry(), QRect(-1, -1, 101, 53));
    // These four checks are the strip settings the tabbed view applies by itself: 3D look, tabs at
    // the bottom, no tab border, and a bold active tab.
    EXPECT_EQ(view.GetTabControl().GetLook(), TabLook::ThreeD);
    EXPECT_EQ(view.GetTabControl().GetLocation(), kTabLocationBottom);
    EXPECT_EQ(view.GetTabControl().GetTabBorderSize(), 0);
    EXPECT_TRUE(view.GetTabControl().IsActiveTabBold());
}

TEST(TabView, ViewsJoinTheDocumentOnce)
{
    CDocument document;
    auto* shared = new PageView(QStringLiteral("Shared"));
    // The shared view joins the document before the tabbed view is created with it.
    document.AddView(shared);
    FourViews view(nullptr, Fixed());
    ASSERT_TRUE(view.Create(&document));
    // Adding the view again as a tab must not register it with the document a second time.
    view.AddView(shared, QStringLiteral("Again"));
    EXPECT_EQ(document.GetViews().count(shared), 1);
    EXPECT_EQ(document.GetViews().size(), 6); // the tabbed view, four pages, the shared one
    // Pages created in OnCreateTabs get the document that was passed to Create.
    EXPECT_EQ(view.views[2]->GetDocument(), &document);
}

TEST(TabView, ActivateByIdReportsOnceAndRefreshesTheView)
{
    FourViews view(nullptr, Fixed());
    ASSERT_TRUE(view.Create());
    view.resize(400, 300);
    view.show();
    ForwardingOwner owner(view);
    // The sink is set after Create, so the SetActiveTab(0) call made in OnCreateTabs is not
    // recorded; activated holds only this test's activation.
    view.GetTabControl().SetTabEventSink(&owner);
    PageView* preview = view.views[2];
    const int before = preview->refreshed;
    EXPECT_TRUE(view.ActivateTabById(3));
    EXPECT_EQ(view.GetTabControl().GetActiveTab(), 2);
    EXPECT_EQ(owner.activated, QList<int>({3}));
    // Activating by id produces no changing notification, only the activated one.
    EXPECT_TRUE(owner.changing.isEmpty());
    EXPECT_EQ(preview->refreshed, before + 1);
    EXPECT_EQ(view.GetActiveTabView(), preview);
    // Id 9 has no tab, so the call returns false and index 2 stays active.
    EXPECT_FALSE(view.ActivateTabById(9));
    EXPECT_EQ(view.GetTabControl().GetActiveTab(), 2);
}

TEST(TabView, LabelsComeFromTheResources)
{
    FourViews view(nullptr, Fixed());
    view.addNothing = true;
    ASSERT_TRUE(view.Create());
    // Returns the new tab's index, 0 in the empty strip, and takes the label from the string
    // resource with that id.
    EXPECT_EQ(view.AddViewById(new PageView(QString()), 16035), 0);
    EXPECT_EQ(view.GetTabControl().GetTabLabel(0), QStringLiteral("Scroll Right"));
    // Both an id with no string and a null view throw std::invalid_argument instead of adding a
    // tab.
    EXPECT_THROW(view.AddViewById(new PageView(QString()), 65001), std::invalid_argument);
    EXPECT_THROW(view.AddView(nullptr, QStringLiteral("x")), std::invalid_argument);
}

TEST(TabView, DisabledTabsAreSkippedAndReplacedViewsKeepTheirTab)
{
    FourViews view(nullptr, Fixed());
    ASSERT_TRUE(view.Create());
    view.resize(400, 300);
    view.show();
    CTabControl& tabs = view.GetTabControl();
    // Disables ids 2 to 4, which are tab indices 1 to 3, leaving only Design enabled.
    for (int id : {2, 3, 4})
        view.EnableTabById(id, false);
    Click(&tabs, TabCentre(tabs, 1));
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    // Ctrl+PageDown from the page does not step onto a disabled tab either.
    SendKey(view.views[0], Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    // Activating by id still works on a disabled tab: id 2 becomes active at index 1.
    EXPECT_TRUE(view.ActivateTabById(2));
    EXPECT_EQ(tabs.GetActiveTab(), 1);

    auto* logic = new PageView(QStringLiteral("Logic"));
    // Returns the view that tab id 2 showed before. The tab keeps its id and label, and the new
    // view becomes the visible, active one. The test deletes the returned view itself at the end.
    CView* placeholder = view.ReplaceView(2, logic);
    EXPECT_EQ(placeholder, view.views[1]);
    EXPECT_EQ(tabs.GetTabId(1), 2);
    EXPECT_EQ(tabs.GetTabLabel(1), QStringLiteral("HTML"));
    EXPECT_EQ(view.GetActiveTabView(), logic);
    EXPECT_TRUE(logic->isVisible());
    EXPECT_FALSE(placeholder->isVisible());
    // After the replacement, enabling by id still finds the tab at index 1.
    view.EnableTabById(2, true);
    EXPECT_TRUE(tabs.IsTabEnabled(1));
    delete placeholder;
}

TEST(TabView, CommandsReachTheActiveTabsView)
{
    FourViews view(nullptr, Fixed());
    ASSERT_TRUE(view.Create());
    view.ActivateTabById(2);
    // Only the active tab's page (views[1]) counts the command; views[0] does not.
    EXPECT_TRUE(view.OnCmdMsg(kPageCommand, CCmdTarget::Route::Execute, nullptr));
    EXPECT_EQ(view.views[1]->commands, 1);
    EXPECT_EQ(view.views[0]->commands, 0);
}

// Four views in the 3D look, the active tab in bold, as the Editor's page
// view shows them; the picture is kept for a look.
TEST(TabView, FourViewsPaintInTheThreeDLook)
{
    FourViews view; // the screen's own measurements
    ASSERT_TRUE(view.Create());
    view.resize(480, 260);
    view.show();
    view.ActivateTabById(2);
    // The rendered picture is saved as tab_view_look0.png under the build directory for
    // inspection, and its path is printed if the pixel check fails.
    QImage picture(view.size(), QImage::Format_ARGB32);
    view.render(&picture);
    const QString out = QDir(QStringLiteral(TESSALY_BINARY_DIR)).filePath(QStringLiteral("tab_view_look0.png"));
    picture.save(out);
    const CTabControl& tabs = view.GetTabControl();
    QRect active, other;
    // GetTabRect fills the rectangle for a tab index and returns whether that tab exists.
    ASSERT_TRUE(tabs.GetTabRect(1, active));
    ASSERT_TRUE(tabs.GetTabRect(0, other));
    EXPECT_GT(active.bottom(), view.height() - 30) << "tabs at the bottom";
    // The bold label makes the active tab wider than the same label in the regular font.
    QFont bold = tabs.font();
    bold.setBold(true);
    // Index 1 (HTML) is active, so its full width must be at least the advance of its label in the
    // bold font.
    EXPECT_GE(tabs.GetTabFullWidth(1), QFontMetrics(bold).horizontalAdvance(QStringLiteral("HTML")));
    // Painted: the active tab differs from the background.
    const QColor background = picture.pixelColor(view.width() - 5, active.center().y());
    EXPECT_NE(picture.pixelColor(active.left() + 3, active.center().y()), background) << out.toStdString();
}

} // namespace
