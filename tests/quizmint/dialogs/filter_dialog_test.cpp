// ctest-label: qmdialogs
// The Filter dialog over a small "/Config/filter": clicks change the masks at
// once, rows outside every range change nothing, Select and Deselect keep to
// expanded groups; and the pool tree's Define Filter and Remove Filter with
// what they do to the tree and the project.

#include "tests/quizmint/quizmint_fixture.h"

#include "controls/propgrid/grid_property_check.h"
#include "controls/propgrid/xml_property_grid.h"
#include "controls/widgets/content_tool_bar.h"
#include "framework/xml/xml_helpers.h"
#include "quizmint/content_bar_qa.h"
#include "quizmint/dialogs/filter_type_dlg.h"
#include "quizmint/quizmint_ids.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace QuizmintTest;

namespace {

// Kind (bits 0 and 1 of the metadata type mask), Category with rows for
// bits 0, 1 and 3 and three rows no range takes, and a collapsed System
// group with bits 0 and 1.
const QString kConfiguration = QStringLiteral(R"(<Config><filter>
  <item type="-1" name="Kind">
    <item type="6" name="Ordinary" data="100"/>
    <item type="6" name="Measurement" data="101"/>
  </item>
  <item type="-1" name="Category">
    <item type="6" name="Knowledge" data="200"/>
    <item type="6" name="Comprehension" data="201"/>
    <item type="6" name="Analysis" data="203"/>
    <item type="6" name="Below" data="199"/>
    <item type="6" name="Above" data="233"/>
    <item type="6" name="Unknown" data="5000"/>
  </item>
  <item type="-1" name="System" expand="0">
    <item type="6" name="General" data="400"/>
    <item type="6" name="Electrical" data="401"/>
  </item>
</filter></Config>)");

// A failed parse is recorded as a test failure, but the document is still returned.
XmlDocument Configuration(const QString& text = kConfiguration)
{
    XmlDocument doc;
    EXPECT_TRUE(XmlLoadText(doc, text));
    return doc;
}

CGridPropertyCheck* Row(const CFilterTypeDlg& dialog, uint32_t data)
{
    // Null if there is no row with this data or the row is not a check row.
    return dynamic_cast<CGridPropertyCheck*>(dialog.GetGrid()->FindItemByData(data));
}

// Clicks the row's check box as a person would.
void ClickRow(CFilterTypeDlg& dialog, uint32_t data)
{
    // Shown once so that the grid has geometry and the mouse click lands on a laid-out row.
    if (!dialog.isVisible()) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    CXmlPropertyGrid* grid = dialog.GetGrid();
    CGridProperty* row = grid->FindItemByData(data);
    ASSERT_NE(row, nullptr) << data;
    // Rows of a collapsed group are hidden and cannot be clicked.
    ASSERT_TRUE(row->IsVisible()) << data;
    // Clicks 6 pixels into the right-hand column, at the vertical centre of the row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      QPoint(grid->GetLeftColumnWidth() + 6, row->GetRect().center().y()));
}

TEST(FilterDialog, EachClickChangesItsBitAtOnceAndRowsOutsideEveryRangeChangeNothing)
{
    TestSupport::ScopedRegistry registry;
    CExamFilter filter;
    // Clears category bit 3, so row 203 starts unchecked while 200 stays checked.
    filter.category &= ~(1u << 3);
    CFilterTypeDlg dialog(filter, Configuration());
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Filter"));
    ASSERT_EQ(dialog.GetGrid()->GetPropertyCount(), 3);
    EXPECT_EQ(dialog.GetGrid()->objectName(), CDialog::ObjectNameOf(601));

    // The rows show the masks they stand for.
    EXPECT_TRUE(Row(dialog, 200)->IsChecked());
    EXPECT_FALSE(Row(dialog, 203)->IsChecked());

    // Row 203 is bit 3, so setting it again brings the category mask back to kAll.
    ClickRow(dialog, 203);
    EXPECT_TRUE(Row(dialog, 203)->IsChecked());
    EXPECT_EQ(dialog.m_filter.category, CExamFilter::kAll);
    // Row 101 is Kind bit 1, so only that bit is cleared.
    ClickRow(dialog, 101);
    EXPECT_EQ(dialog.m_filter.metadataType, ~(1u << 1));
    // Row 200 is bit 0; bit 3 is already set again, leaving ~1u.
    ClickRow(dialog, 200);
    EXPECT_EQ(dialog.m_filter.category, ~1u);

    const CExamFilter before = dialog.m_filter;
    // 199 lies below the group's first value of 200, and 233 would be bit 33, past a 32-bit mask.
    // Each of these rows toggles its check mark but leaves every mask unchanged.
    for (uint32_t outside : {199u, 233u, 5000u}) {
        ClickRow(dialog, outside);
        EXPECT_TRUE(Row(dialog, outside)->IsChecked()) << outside;
        EXPECT_EQ(dialog.m_filter, before) << outside;
    }
}

TEST(FilterDialog, SelectAndDeselectTickOnlyTheRowsOfExpandedGroups)
{
    TestSupport::ScopedRegistry registry;
    CExamFilter filter;
    filter.metadataType = 0;
    filter.category = 0;
    filter.system = 1u << 0;
    CFilterTypeDlg dialog(filter, Configuration());
    ASSERT_TRUE(dialog.OnInitDialog());

    // Button 201, the Select button, ticks every visible row.
    QTest::mouseClick(dialog.Item<QPushButton>(201), Qt::LeftButton);
    EXPECT_EQ(dialog.m_filter.metadataType, 0b11u);
    // Only the three rows with bits add to the mask; the outside rows add nothing.
    EXPECT_EQ(dialog.m_filter.category, (1u << 0) | (1u << 1) | (1u << 3));
    EXPECT_TRUE(Row(dialog, 203)->IsChecked());
    // System stays at bit 0 because its group is collapsed.
    EXPECT_EQ(dialog.m_filter.system, 1u << 0) << "the collapsed group was ticked";
    EXPECT_FALSE(Row(dialog, 401)->IsChecked());

    // Button 202 clears the visible rows in the same way.
    QTest::mouseClick(dialog.Item<QPushButton>(202), Qt::LeftButton);
    EXPECT_EQ(dialog.m_filter.metadataType, 0u);
    EXPECT_EQ(dialog.m_filter.category, 0u);
    EXPECT_FALSE(Row(dialog, 200)->IsChecked());
    EXPECT_EQ(dialog.m_filter.system, 1u << 0) << "the collapsed group was cleared";
    // Row 400 is System bit 0 and is still checked.
    EXPECT_TRUE(Row(dialog, 400)->IsChecked());
}

// Drives the tree's Define Filter command. dialogs counts the dialogs that should have been
// recorded so far.
class FilterCommands : public ListFixture
{
protected:
    // Define Filter answered with `result` after clicking the rows.
    void DefineFilter(int result, QList<uint32_t> clicks)
    {
        // The callback clicks the rows, and then the dialog is closed with result.
        recorder.QueueDialog(result, [clicks](CDialog& dialog) {
            auto& filterDialog = dynamic_cast<CFilterTypeDlg&>(dialog);
            for (uint32_t data : clicks)
                ClickRow(filterDialog, data);
        });
        tree.OnDefineFilter();
        // Each call must add exactly one dialog, 3525.
        ASSERT_EQ(recorder.dialogs().size(), ++dialogs);
        EXPECT_EQ(recorder.dialogs().last().id, 3525u);
    }

    int dialogs = 0;
};

TEST_F(FilterCommands, DefineFilterTakesTheMasksOnlyOnOkAndRebuildsTheTree)
{
    // The tree builds the dialog's grid from this description.
    tree.SetFilterDescriptionSource([] { return Configuration(); });
    const QStringList all = TopLevelTexts();
    ASSERT_TRUE(all.contains(QStringLiteral("Gamma")));

    // Cancel: masks, tree and project as they were.
    DefineFilter(IDCANCEL, {203});
    EXPECT_TRUE(tree.GetFilter().IsEmpty());
    EXPECT_EQ(TopLevelTexts(), all);
    EXPECT_FALSE(document.IsModified());

    // OK without a change: nothing to save.
    DefineFilter(IDOK, {203, 203});
    EXPECT_TRUE(tree.GetFilter().IsEmpty());
    EXPECT_FALSE(document.IsModified());

    // Gamma's only question is of category 3.
    DefineFilter(IDOK, {203});
    EXPECT_EQ(tree.GetFilter().category, ~(1u << 3));
    // Ident(31), Gamma's question, leaves the tree together with its group.
    EXPECT_EQ(Entry(Ident(31)), nullptr);
    EXPECT_FALSE(TopLevelTexts().contains(QStringLiteral("Gamma")));
    EXPECT_NE(Entry(Ident(2)), nullptr);
    EXPECT_TRUE(document.IsModified());

    // Remove Filter brings it back and counts as a change; again it does not.
    document.SetModifiedFlag(false);
    tree.OnRemoveFilter();
    EXPECT_TRUE(tree.GetFilter().IsEmpty());
    EXPECT_EQ(TopLevelTexts(), all);
    EXPECT_TRUE(document.IsModified());
    document.SetModifiedFlag(false);
    // Removing an empty filter is not a change.
    tree.OnRemoveFilter();
    EXPECT_FALSE(document.IsModified());
}

TEST_F(FilterCommands, WithoutADescriptionTheGridIsEmptyAndOkKeepsTheMasks)
{
    CExamFilter filter;
    // A set filter that the dialogs below must keep.
    filter.system = 1u << 2;
    tree.SetFilter(filter);
    document.SetModifiedFlag(false);

    const QString noItems = QStringLiteral("<Config><filter/></Config>");
    // Three empty descriptions: no function at all, an empty document, and a filter element with
    // no items.
    const std::vector<std::function<XmlDocument()>> sources{
        {}, [] { return XmlDocument(); }, [noItems] { return Configuration(noItems); }};
    for (const auto& source : sources) {
        tree.SetFilterDescriptionSource(source);
        recorder.QueueDialog(IDOK, [](CDialog& dialog) {
            EXPECT_EQ(dynamic_cast<CFilterTypeDlg&>(dialog).GetGrid()->GetPropertyCount(), 0);
        });
        tree.OnDefineFilter();
        // OK with an empty grid keeps the filter exactly as it was.
        EXPECT_EQ(tree.GetFilter(), filter);
        EXPECT_FALSE(document.IsModified());
    }
    // The dialog is still shown for each source.
    EXPECT_EQ(recorder.dialogs().size(), 3);
}

TEST_F(FilterCommands, ThePaneButtonsMenuReachesBothCommands)
{
    // The pane owns its own tree, separate from the fixture's tree.
    CContentBarQA pane;
    CTreeViewQA* paneTree = pane.GetTree();
    CExamFilter filter;
    // A set filter gives Remove Filter something to clear.
    filter.category = 1u;
    paneTree->SetFilter(filter);

    // The Define Filter button carries a menu that holds both commands.
    auto* button = qobject_cast<QToolButton*>(pane.GetToolBar()->ButtonOf(int(ID_POOL_DEFINE_FILTER)));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    QAction* define = nullptr;
    QAction* remove = nullptr;
    // The actions are found by their visible text.
    for (QAction* action : button->menu()->actions()) {
        if (action->text() == QStringLiteral("Define Filter..."))
            define = action;
        if (action->text() == QStringLiteral("Remove Filter"))
            remove = action;
    }
    ASSERT_NE(define, nullptr);
    ASSERT_NE(remove, nullptr);

    recorder.QueueDialog(IDCANCEL);
    // Opens dialog 3525, which the queued IDCANCEL closes.
    define->trigger();
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(recorder.dialogs().first().id, 3525u);
    // Remove needs no dialog and clears the pane tree's filter.
    remove->trigger();
    EXPECT_TRUE(paneTree->GetFilter().IsEmpty());
}

} // namespace
