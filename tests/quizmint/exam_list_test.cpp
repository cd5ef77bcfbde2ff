// ctest-label: qmframe
// The exam list: rows dropped from the pool tree, their totals and band,
// Delete, Shuffle with a known draw, Open in Duzedorivu, clearing, and which
// commands mark the project changed.
#include "tests/quizmint/quizmint_fixture.h"

#include "framework/core/process_start.h"
#include "quizmint/core/exam_random.h"
#include "quizmint/grid_cell_qa.h"
#include "quizmint/quizmint_ids.h"

using namespace QuizmintTest;

namespace {
class ExamList : public ListFixture
{
protected:
    bool Execute(CCmdTarget& target, CommandId id)
    {
        CCmdUI ui(id);
        UpdateCommandState(target, ui);
        if (!ui.enabled())
            return false;
        return target.OnCmdMsg(id, CCmdTarget::Route::Execute, nullptr);
    }
};
} // namespace

TEST_F(ExamList, AGroupIsOneRowWithKeepGroupsAndOneRowPerQuestionWithout)
{
    ASSERT_TRUE(list.GetKeepGroups());
    ASSERT_TRUE(Drop(Ident(1)));
    ASSERT_EQ(list.GetRowCount(), 1);
    const CGridCellQA* row = list.GetRowCell(0);
    // With groups kept, the group's three questions land in a single row, in the tree's order.
    EXPECT_EQ(row->row.idents, (QStringList{Ident(2), Ident(3), Ident(4)}));
    EXPECT_EQ(row->ScoreText(), QStringLiteral("6/3"));
    EXPECT_EQ(row->row.duration, 600);
    EXPECT_EQ(row->row.severity, 20); // (1 + 10 + 20 + 31) / 3
    EXPECT_EQ(row->row.image, 2);
    EXPECT_EQ(row->row.title, QStringLiteral("Units"));
    EXPECT_EQ(row->row.poolPath, PoolPath(QStringLiteral("alpha.qadb")));
    // The drop focuses the new row and marks the document changed.
    EXPECT_EQ(list.GetFocusCell().row, 0);
    EXPECT_TRUE(document.IsModified());

    list.SetKeepGroups(false);
    ASSERT_TRUE(Drop(Ident(1)));
    // The first entry is the row from the earlier drop, its idents joined by commas. The drop
    // without groups appends one single-question row for each of 2, 3 and 4 after it.
    EXPECT_EQ(RowIdents(), (QStringList{Ident(2) + u',' + Ident(3) + u',' + Ident(4), Ident(2), Ident(3), Ident(4)}));
    // A row holding one question shows its score without the slash part.
    EXPECT_EQ(list.GetRowCell(3)->ScoreText(), QStringLiteral("3"));
    EXPECT_EQ(list.GetRowCell(3)->row.image, 5); // type 2 + 3
}

TEST_F(ExamList, AGroupOfSubgroupsGivesOnlyTheSubgroupsRows)
{
    ASSERT_TRUE(Drop(Ident(5)));
    // Dropping 5 adds no row for 5 itself. Its entries become rows: 7 alone, then 9 and 10
    // together in one row.
    EXPECT_EQ(RowIdents(), (QStringList{Ident(7), Ident(9) + u',' + Ident(10)}));
    list.SetKeepGroups(false);
    ASSERT_TRUE(Drop(Ident(5)));
    // mid(2) skips the two rows of the first drop. Without groups, 7, 9 and 10 each get a row.
    EXPECT_EQ(RowIdents().mid(2), (QStringList{Ident(7), Ident(9), Ident(10)}));
}

TEST_F(ExamList, BandAndRowTexts)
{
    struct Case
    {
        int seconds;
        const char* text;
    };
    // Under an hour the total shows minutes and seconds. From 3600 seconds on, the hours show too,
    // two digits at least. 90000 seconds shows as 25 hours and does not wrap.
    for (const Case& c : {Case{0, "Total time: 00:00"}, Case{3599, "Total time: 59:59"},
                          Case{3600, "Total time: 01:00:00"}, Case{90000, "Total time: 25:00:00"}})
        EXPECT_EQ(CViewListQA::TotalTimeText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;

    ASSERT_TRUE(Drop(Ident(11)));
    ASSERT_TRUE(Drop(Ident(21)));
    // 3725 seconds shows as 1:02:05, with the hours unpadded, while the 30-second row keeps the
    // mm:ss form.
    EXPECT_EQ(list.GetRowCell(0)->DurationText(), QStringLiteral("1:02:05"));
    EXPECT_EQ(list.GetRowCell(1)->DurationText(), QStringLiteral("00:30"));
    // 3725 + 30 = 3755 seconds, which the band shows as 01:02:35.
    EXPECT_EQ(list.GetTotalDuration(), 3755);
    EXPECT_EQ(list.BandLeftText(), QStringLiteral("2 questions; 5 points"));
    EXPECT_EQ(list.BandRightText(), QStringLiteral("Total time: 01:02:35"));
}

TEST_F(ExamList, DeleteMovesTheFocusAndTheLastRowEmptiesThePreview)
{
    for (const int n : {2, 3, 4})
        ASSERT_TRUE(Drop(Ident(n)));
    // Deleting the last of three rows moves the focus up to the new last row, 1.
    list.SelectCell(2, 0);
    list.OnDelete();
    EXPECT_EQ(RowIdents(), (QStringList{Ident(2), Ident(3)}));
    EXPECT_EQ(list.GetFocusCell().row, 1);
    // Deleting row 0 leaves the focus at 0, which now holds the former row 1.
    list.SelectCell(0, 0);
    list.OnDelete();
    EXPECT_EQ(RowIdents(), QStringList{Ident(3)});
    EXPECT_EQ(list.GetFocusCell().row, 0);
    // The focused row is what the preview showed last.
    EXPECT_EQ(preview.rows.last(), Ident(3));
    // Counting blanks shows that removing the only row clears the preview exactly once, besides
    // invalidating the focus.
    const int blanks = preview.blanks;
    list.OnDelete();
    EXPECT_EQ(list.GetRowCount(), 0);
    EXPECT_FALSE(list.GetFocusCell().IsValid());
    EXPECT_EQ(preview.blanks, blanks + 1);
}

TEST_F(ExamList, ShuffleKeepsTheFocusOnItsRow)
{
    for (const int n : {2, 3, 4})
        ASSERT_TRUE(Drop(Ident(n)));
    // The focus starts on row 1, which holds Ident(3).
    list.SelectCell(1, 0);
    {
        // n = 3 draws 0 (rows 0 and 2 trade), n = 2 draws 0 (rows 0 and 1).
        CExamRandomScope draw([](uint32_t) { return 0u; });
        list.OnShuffle();
    }
    // Trace: [2,3,4] with rows 0 and 2 swapped gives [4,3,2], then rows 0 and 1 swapped gives
    // [3,4,2]. Ident(3) moved from row 1 to row 0, and the focus followed it.
    EXPECT_EQ(RowIdents(), (QStringList{Ident(3), Ident(4), Ident(2)}));
    EXPECT_EQ(list.GetFocusCell().row, 0);
    EXPECT_EQ(list.GetRowCell(0)->row.idents.first(), Ident(3));
    {
        // Each draw the last row: nothing moves.
        CExamRandomScope draw([](uint32_t n) { return n - 1; });
        list.OnShuffle();
    }
    EXPECT_EQ(RowIdents(), (QStringList{Ident(3), Ident(4), Ident(2)}));
}

TEST_F(ExamList, CommandsThatChangeTheProjectMarkIt)
{
    struct Case
    {
        const char* name;
        bool tree;
        CommandId id;
        bool marks;
        // before puts the window into the state the command needs: a focused row, a queued file
        // name, or a selected pool with a queued Yes answer.
        std::function<void()> before;
    };
    // Focusing the middle of three rows leaves Move Up and Move Down room to move.
    const auto rowsFocused = [this] { list.SelectCell(1, 0); };
    const std::vector<Case> cases{
        {"Move Up", false, ID_LIST_MOVE_UP, true, rowsFocused},
        {"Move Down", false, ID_LIST_MOVE_DOWN, true, rowsFocused},
        {"Shuffle", false, ID_LIST_SHUFFLE, true, rowsFocused},
        {"Delete", false, ID_LIST_DELETE, true, rowsFocused},
        {"Keep Question Groups", false, ID_LIST_KEEP_GROUPS, false, rowsFocused},
        {"Add Pool", true, ID_POOL_ADD, true,
         [this] { recorder.QueueFileName(pools.File(QStringLiteral("Beta.qadb"))); }},
        {"Remove Pool", true, ID_POOL_REMOVE, true,
         [this] {
             tree.setCurrentItem(tree.topLevelItem(1));
             recorder.QueueAnswer(IDYES);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list and three fresh rows, so moves and deletions from
        // earlier cases do not carry over.
        list.SetRows({});
        for (const int n : {2, 3, 4})
            ASSERT_TRUE(Drop(Ident(n)));
        EXPECT_TRUE(document.IsModified()); // the drops
        // With the flag cleared after the drops, only the command itself can set it again.
        document.SetModifiedFlag(false);
        c.before();
        // Tree commands go to the tree and the rest to the list. Execute fails the case if the
        // command is disabled in the state before set up.
        ASSERT_TRUE(Execute(c.tree ? static_cast<CCmdTarget&>(tree) : static_cast<CCmdTarget&>(list), c.id));
        EXPECT_EQ(document.IsModified(), c.marks);
    }
    // Keep groups started true and its case ran once, so the option is now off, yet that case
    // expected no mark.
    EXPECT_FALSE(list.GetKeepGroups());
}

TEST_F(ExamList, ADropStopsAtAQuestionThatLeftItsPoolAndKeepsWhatItAppended)
{
    list.SetKeepGroups(false);
    // The group entry is taken before the file changes, so the tree still lists question 3 under
    // it.
    QTreeWidgetItem* group = Entry(Ident(1));
    // The pool changes behind the tree's back: question 3 is gone.
    QString text = AlphaPool();
    const qsizetype from = text.indexOf(QStringLiteral("<item ident=\"%1\"").arg(Ident(3)));
    // This cuts question 3's item from its opening tag through "</item>", whose 7 characters the
    // length includes.
    text.remove(from, text.indexOf(QStringLiteral("</item>"), from) + 7 - from);
    pools.write(QStringLiteral("alpha.qadb"), text);
    tree.setCurrentItem(group);
    // Question 2 is appended before question 3 fails to load. The throw leaves that row in place
    // and the document marked.
    EXPECT_THROW(list.DropPoolEntry(), std::invalid_argument);
    EXPECT_EQ(RowIdents(), QStringList{Ident(2)});
    EXPECT_TRUE(document.IsModified());

    // Nothing selected: the same error, nothing appended.
    tree.setCurrentItem(nullptr);
    // Both the current item and the internal selection are cleared, so there is no entry to drop.
    tree.SelectItemInternally(nullptr);
    EXPECT_THROW(list.DropPoolEntry(), std::invalid_argument);
    // The count stays at the one row from before, so the failing drop appended nothing.
    EXPECT_EQ(list.GetRowCount(), 1);
}

TEST_F(ExamList, OpenInDuzedorivuPassesIdentAndPoolAsArgumentsOfTheirOwn)
{
    // A pool path with blanks and quotes stays one argument.
    const QString odd = pools.File(QStringLiteral("my \"odd\" pool.qadb"));
    pools.write(QStringLiteral("my \"odd\" pool.qadb"), BetaPool());
    tree.AddPool(odd);
    ASSERT_TRUE(Drop(Ident(21)));
    list.SelectCell(0, 0);
    QStringList started;
    // The replacement launcher records the arguments instead of starting a process and reports a
    // start. The previous launcher is restored after the call.
    const ProcessLauncher previous = SetProcessLauncher([&](const QStringList& args, bool) {
        started = args;
        return StartedProcess{true, 1, -1};
    });
    // The tree's first Beta entry is the folder's own; take the odd pool's row.
    list.SetRows({});
    // Index 3 is the pool added above, after the project's three pools.
    tree.setCurrentItem(tree.topLevelItem(3)->child(0));
    ASSERT_TRUE(list.DropPoolEntry());
    list.OnOpenInDuzedorivu();
    SetProcessLauncher(previous);
    // There are four separate arguments. The pool path arrives whole, with its blanks and quotes
    // and without added quoting.
    ASSERT_EQ(started.size(), 4);
    EXPECT_EQ(started[0], CViewListQA::DuzedorivuProgram());
    EXPECT_TRUE(started[0].endsWith(QStringLiteral("/Duzedorivu")));
    EXPECT_EQ(started.mid(1), (QStringList{QStringLiteral("/id"), Ident(21), odd}));
}

TEST_F(ExamList, ClearingTheProjectEmptiesTheListAndResetsTheFilter)
{
    ASSERT_TRUE(Drop(Ident(11)));
    CExamFilter filter;
    filter.severityBand = 1;
    // A non-default filter lets the test see the clear reset it.
    tree.SetFilter(filter);
    const int blanks = preview.blanks;
    // Clearing the document empties the rows, resets the filter, blanks the preview once and drops
    // every pool.
    document.DeleteContents();
    EXPECT_EQ(list.GetRowCount(), 0);
    EXPECT_EQ(tree.GetFilter(), CExamFilter());
    EXPECT_EQ(preview.blanks, blanks + 1);
    EXPECT_TRUE(document.GetPools().isEmpty());
}
