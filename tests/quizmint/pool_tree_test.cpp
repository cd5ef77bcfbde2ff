// ctest-label: qmframe
// The pool tree over the fixture pools: the pools of a new project, the
// filter, adding and removing pools, what its selection shows and what it
// lets drag.
#include "tests/quizmint/quizmint_fixture.h"

#include "quizmint/the_doc.h"

#include <QMimeData>

using namespace QuizmintTest;

namespace {
class PoolTree : public ListFixture
{
};
} // namespace

TEST_F(PoolTree, NewProjectTakesTheLoadablePoolsInNameOrderAndTheWorkingFolderWithoutASetting)
{
    const QStringList expected{PoolPath(QStringLiteral("alpha.qadb")), PoolPath(QStringLiteral("Beta.qadb")),
                               PoolPath(QStringLiteral("gamma.qadb"))};
    EXPECT_EQ(document.GetPools(), expected);
    // A comment names a pool, else its file name; each shows once, bold.
    EXPECT_EQ(TopLevelTexts(), (QStringList{QStringLiteral("Alpha pool"), QStringLiteral("Beta.qadb"),
                                            QStringLiteral("Gamma")}));
    EXPECT_TRUE(tree.topLevelItem(0)->font(0).bold());
    EXPECT_EQ(tree.GetEntryPoolPath(Entry(Ident(7))), expected.first());
    // The two files that do not load were reported while scanning.
    EXPECT_EQ(loadMessages, 2);
    EXPECT_FALSE(document.IsModified());

    // An empty setting: the working folder's files.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(pools.Path()));
    document.SetPoolFolderSource([] { return QString(); });
    ASSERT_TRUE(document.OnNewDocument());
    QDir::setCurrent(before);
    EXPECT_EQ(document.GetPools(), expected);
}

TEST_F(PoolTree, AddingAPoolUnderAFilterShowsOnlyWhatPassesAndAddsThePathAnyway)
{
    CExamFilter filter;
    filter.category = 1u << 3; // only gamma's question
    tree.SetFilter(filter);
    EXPECT_EQ(TopLevelTexts(), QStringList{QStringLiteral("Gamma")});

    tree.AddPool(PoolPath(QStringLiteral("alpha.qadb")));
    tree.AddPool(PoolPath(QStringLiteral("gamma.qadb")));
    EXPECT_EQ(document.GetPools().size(), 5);
    EXPECT_EQ(document.GetPools().count(PoolPath(QStringLiteral("gamma.qadb"))), 2);
    EXPECT_EQ(TopLevelTexts(), (QStringList{QStringLiteral("Gamma"), QStringLiteral("Gamma")}));
    EXPECT_TRUE(document.IsModified());

    // A file that does not load adds nothing.
    const int pools = int(document.GetPools().size());
    tree.AddPool(PoolPath(QStringLiteral("notes.qadb")));
    EXPECT_EQ(document.GetPools().size(), pools);

    tree.SetFilter(CExamFilter());
    EXPECT_EQ(tree.topLevelItemCount(), 5);
}

TEST_F(PoolTree, RemovingAPoolListedTwiceRemovesTheFirstPathAndTheSelectedEntry)
{
    const QString alpha = PoolPath(QStringLiteral("alpha.qadb"));
    document.GetPools() = QStringList{alpha, PoolPath(QStringLiteral("Beta.qadb")), alpha};
    tree.ReloadPools();
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    QTreeWidgetItem* second = tree.topLevelItem(2);
    tree.setCurrentItem(second);
    EXPECT_TRUE(tree.CanRemovePool());

    recorder.QueueAnswer(IDNO);
    tree.OnRemovePool();
    EXPECT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_FALSE(document.IsModified());

    recorder.QueueAnswer(IDYES);
    tree.OnRemovePool();
    EXPECT_EQ(document.GetPools(), (QStringList{PoolPath(QStringLiteral("Beta.qadb")), alpha}));
    EXPECT_EQ(TopLevelTexts(), (QStringList{QStringLiteral("Alpha pool"), QStringLiteral("Beta.qadb")}));
    EXPECT_TRUE(document.IsModified());

    // Only a pool's own entry can be removed.
    tree.setCurrentItem(Entry(Ident(2)));
    EXPECT_FALSE(tree.CanRemovePool());
}

TEST_F(PoolTree, SelectionIsPreviewedAndOnlyGroupsAndQuestionsDrag)
{
    const QString alpha = PoolPath(QStringLiteral("alpha.qadb"));
    tree.setCurrentItem(Entry(Ident(3)));
    tree.setCurrentItem(tree.topLevelItem(0));
    EXPECT_EQ(preview.entries, (QStringList{alpha + u'|' + Ident(3), alpha + u'|' + alpha}));

    EXPECT_EQ(tree.CreateDragData(tree.topLevelItem(0)), nullptr);
    for (const int n : {1, 3}) {
        std::unique_ptr<QMimeData> data(tree.CreateDragData(Entry(Ident(n))));
        ASSERT_NE(data, nullptr) << n;
        EXPECT_TRUE(data->hasFormat(kPoolEntryMimeType));
        // Dragging selects what is dragged.
        EXPECT_EQ(tree.GetSelectedItem(), Entry(Ident(n)));
    }
    EXPECT_THROW(tree.GetEntryPoolPath(nullptr), std::invalid_argument);
}
