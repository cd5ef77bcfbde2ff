// ctest-label: editorpages
// The test dialog's question tree: the selected question for the insertion
// dialog, the running total of the ticked questions' times, and the
// database reduced to the ticked questions.
#include "editor/create_test_dlg.h"
#include "editor/tree_test_qa.h"

#include "model/questions/database_qa.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/framework/app/program_checks.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Group G1 (Q1 90 s, Q2 120 s, group G2 with Q3 one hour), then Q4 30 s.
const QByteArray kDatabase = R"(<?xml version="1.0" encoding="utf-8"?>
<questestinterop version="200">
  <item ident="G1" title="Circuits">
    <item ident="Q1" title="Ohm" type="1" duration="90"><text>?</text><answer sel="1">a</answer></item>
    <item ident="Q2" title="Watt" type="1" duration="120"><text>?</text><answer sel="1">a</answer></item>
    <item ident="G2" title="Long ones">
      <item ident="Q3" title="Essay" type="1" duration="3600"><text>?</text><answer sel="1">a</answer></item>
    </item>
  </item>
  <item ident="Q4" title="Volt" type="1" duration="30"><text>?</text><answer sel="1">a</answer></item>
</questestinterop>
)";

// Each test starts from kDatabase written into its own temporary folder and loaded into
// m_database: four questions in two nested groups.
class TestPageDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language is seeded before anything loads, so the dialogs' texts come from language
        // 1033's strings, including the message text compared below.
        ProgramChecks::SeedLanguage(u"Editor"_s, 1033);
        ASSERT_TRUE(m_dir.isValid());
        load(kDatabase);
    }

    // load() writes over the same course.qadb and reloads m_database. A test can call it again to
    // replace what SetUp loaded.
    void load(const QByteArray& xml)
    {
        const QString path = m_dir.filePath(u"course.qadb"_s);
        ASSERT_TRUE(TestSupport::writeFile(path, xml));
        ASSERT_TRUE(m_database.Load(path));
    }

    // entry() returns the first item anywhere in the tree whose text equals the title, or null if
    // there is none. The titles in kDatabase are unique.
    static QTreeWidgetItem* entry(Editor::CTreeCtrlQA& tree, const QString& title)
    {
        const QList<QTreeWidgetItem*> found = tree.findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    QTemporaryDir m_dir;
    CDatabaseQA m_database;
};

TEST_F(TestPageDialogTest, SelectedQuestionTellsItsIdentAndWhetherItIsAGroup)
{
    Editor::CTreeCtrlQA tree;
    ASSERT_TRUE(tree.Fill(m_database));
    // isGroup starts as true so the next check proves that GetSelectedQuestion writes false when
    // nothing is selected, along with returning an empty ident.
    bool isGroup = true;
    EXPECT_EQ(tree.GetSelectedQuestion(isGroup), QString());
    EXPECT_FALSE(isGroup);
    struct Case { const char* title; const char* ident; bool group; };
    // The cases cover a top-level group, a question nested two levels deep, and a top-level
    // question.
    for (const Case& c : {Case{"Circuits", "G1", true}, Case{"Essay", "Q3", false}, Case{"Volt", "Q4", false}}) {
        QTreeWidgetItem* item = entry(tree, QString::fromLatin1(c.title));
        ASSERT_NE(item, nullptr) << c.title;
        tree.SelectItemInternally(item);
        EXPECT_EQ(tree.GetSelectedQuestion(isGroup), QLatin1String(c.ident)) << c.title;
        EXPECT_EQ(isGroup, c.group) << c.title;
    }
    // The tree's menu commands.
    QTreeWidgetItem* longOnes = entry(tree, u"Long ones"_s);
    ASSERT_TRUE(tree.OnCommand(Editor::CTreeCtrlQA::ID_COLLAPSE_ALL));
    EXPECT_FALSE(longOnes->isExpanded());
    ASSERT_TRUE(tree.OnCommand(Editor::CTreeCtrlQA::ID_EXPAND_ALL));
    EXPECT_TRUE(longOnes->isExpanded());
    // OnCommand returns true for the commands the tree handles. Id 2201 is not one of them, so it
    // returns false.
    EXPECT_FALSE(tree.OnCommand(2201));
}

// A group's tick counts each of its questions once, however often one of
// them is ticked again; from one hour the total shows hours.
TEST_F(TestPageDialogTest, TotalTimeOfTheTickedQuestions)
{
    Editor::CTreeTestQA tree;
    QLineEdit total;
    // The edit is attached before Fill, so the 00:00 shown after filling reaches it.
    tree.SetTotalEdit(&total);
    ASSERT_TRUE(tree.Fill(m_database));
    EXPECT_EQ(total.text(), u"00:00"_s);
    struct Step { const char* title; bool checked; const char* shown; };
    // Trace of the steps: Watt is 120 s. Circuits adds Q1 90 s and Q3 3600 s for a total of 3810
    // s, which is 1:03:30. Ohm again is counted once, so the total stays 3810. Unticking Essay
    // leaves 210 s, shown as 03:30. Volt adds 30 s, giving 04:00. Unticking Circuits leaves 30 s.
    // Unticking Volt leaves 0.
    const Step steps[] = {
        {"Watt", true, "02:00"},      {"Circuits", true, "1:03:30"}, {"Ohm", true, "1:03:30"},
        {"Essay", false, "03:30"},    {"Volt", true, "04:00"},       {"Circuits", false, "00:30"},
        {"Volt", false, "00:00"},
    };
    for (const Step& step : steps) {
        tree.SetCheckRecursive(entry(tree, QString::fromLatin1(step.title)), step.checked);
        EXPECT_EQ(total.text(), QLatin1String(step.shown)) << step.title << " " << step.checked;
    }
    // After the last untick, the seconds behind the text are back to 0 as well.
    EXPECT_EQ(tree.GetTotalSeconds(), 0);
}

// OK needs a ticked question; the reduced database keeps a ticked question
// of an unticked group, and loses the unticked rest.
TEST_F(TestPageDialogTest, OkKeepsTheTickedQuestionsOnly)
{
    MessageBoxRecorder boxes;
    CCreateTestDlg dialog(m_database);
    // The single queued OK is pressed with nothing ticked. The refusal shows one message, and
    // DoModal reports IDCANCEL.
    boxes.QueueDialog(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].text, u"Please choose at least one Question!"_s);

    boxes.QueueDialog(IDOK, [](CDialog& shown) {
        auto& tree = static_cast<CCreateTestDlg&>(shown).GetTree();
        // Ticking group G2 ticks Q3 (3600 s). With Watt (120 s) the total is 3720 s, which is
        // shown as 1:02:00.
        tree.SetCheckRecursive(entry(tree, u"Long ones"_s), true);
        tree.SetCheckRecursive(entry(tree, u"Watt"_s), true);
        // Choosing radio 352 is what makes m_format read 1 after OK.
        shown.Item<QRadioButton>(352)->setChecked(true);
        EXPECT_EQ(shown.Item<QLineEdit>(151)->text(), u"1:02:00"_s);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_format, 1);
    // G1 goes because it was left unticked, even though its question Q2 stays. G2 and Q3 stay
    // through G2's tick. Q1 and Q4 were never ticked.
    dialog.ReduceDatabase();
    for (const char* kept : {"G2", "Q2", "Q3"})
        EXPECT_FALSE(m_database.SelectItem(QLatin1String(kept)).isNull()) << kept;
    for (const char* gone : {"G1", "Q1", "Q4"})
        EXPECT_TRUE(m_database.SelectItem(QLatin1String(gone)).isNull()) << gone;
}

TEST_F(TestPageDialogTest, DatabaseWithoutQuestionsAsksForOne)
{
    // An empty database replaces the one SetUp loaded, so the tree is filled with nothing, and OK
    // again asks for a question.
    load(R"(<?xml version="1.0"?><questestinterop version="200"/>)");
    MessageBoxRecorder boxes;
    CCreateTestDlg dialog(m_database);
    boxes.QueueDialog(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(dialog.GetTree().topLevelItemCount(), 0);
}

} // namespace
