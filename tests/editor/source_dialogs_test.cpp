// ctest-label: pagetools
// The source view's Page Setup, Go To and Tab Stops: the values each dialog
// takes and refuses, and what the view does with them.
#include "editor/editor_page_setup_dlg.h"
#include "editor/goto_dialog.h"
#include "editor/tab_stops_dlg.h"
#include "editor/view_source.h"
#include "platform/classlib/message_box_recorder.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QLineEdit>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct RangeCase
{
    const char* name;
    std::function<CDialog*()> make;
    uint32_t control;
    const char* text;
    uint32_t message; // 0: accepted
};

class SourceDialogRange : public ::testing::TestWithParam<RangeCase>
{
};

// Each row builds a fresh dialog, types its text into one edit control, and checks two things:
// that UpdateData(true) accepts the value exactly when the row's message is 0, and which message
// box a refused value raises.
TEST_P(SourceDialogRange, TakesOrRefusesTheValue)
{
    const RangeCase& c = GetParam();
    // The recorder is created before the dialog so that every message box raised while the dialog
    // checks its values is captured. It lives until the end of the test.
    MessageBoxRecorder recorder;
    std::unique_ptr<CDialog> dialog(c.make());
    // Initialisation runs before the text is set, so the row's text is the value UpdateData(true)
    // reads back.
    dialog->OnInitDialog();
    dialog->Item<QLineEdit>(c.control)->setText(QString::fromUtf8(c.text));
    // UpdateData(true) reads the controls back into the dialog. It returns false when a value is
    // refused, so rows with message 0 expect true and all other rows expect false.
    EXPECT_EQ(dialog->UpdateData(true), c.message == 0);
    if (c.message == 0) {
        EXPECT_TRUE(recorder.messages().isEmpty());
    } else {
        // A refused row expects exactly one box. The ASSERT stops the test before first() could
        // run on an empty list.
        ASSERT_EQ(recorder.messages().size(), 1);
        EXPECT_EQ(recorder.messages().first().stringId, c.message);
    }
}

// Plain functions convert to the row's std::function. Each call returns a new dialog that the test
// owns through unique_ptr.
CDialog* gotoDialog() { return new CGotoDialog; }
CDialog* tabsDialog() { return new CTabStopsDlg; }
CDialog* pageSetup() { return new CEditorPageSetupDlg; }

// These are the string ids compared with the recorder's stringId. The first two are used for the
// integer fields of Go To and Tab Stops, the last two for the margin fields of Page Setup.
constexpr uint32_t kNotAnInteger = 61712;
constexpr uint32_t kOutOfRange = 61714;
constexpr uint32_t kNotANumber = 1012;
constexpr uint32_t kTooSmall = 1016;

// Go To accepts 1 to 32000 in control 151 and refuses 0, 32001 and text. Tab Stops accepts 1 to
// 16. The margins accept 0 and decimals, refuse a negative value as too small, and refuse a value
// with a unit as not a number. The last lambda names each instance after its row, such as
// GoToBeyond.
INSTANTIATE_TEST_SUITE_P(
    Values, SourceDialogRange,
    ::testing::Values(RangeCase{"GoToFirst", gotoDialog, 151, "1", 0}, RangeCase{"GoToLast", gotoDialog, 151, "32000", 0},
                      RangeCase{"GoToZero", gotoDialog, 151, "0", kOutOfRange},
                      RangeCase{"GoToBeyond", gotoDialog, 151, "32001", kOutOfRange},
                      RangeCase{"GoToText", gotoDialog, 151, "x", kNotAnInteger},
                      RangeCase{"TabsOne", tabsDialog, 151, "1", 0}, RangeCase{"TabsSixteen", tabsDialog, 151, "16", 0},
                      RangeCase{"TabsSeventeen", tabsDialog, 151, "17", kOutOfRange},
                      RangeCase{"TabsZero", tabsDialog, 151, "0", kOutOfRange},
                      RangeCase{"MarginZero", pageSetup, 153, "0", 0}, RangeCase{"MarginHalf", pageSetup, 156, "2.5", 0},
                      RangeCase{"MarginNegative", pageSetup, 154, "-0.5", kTooSmall},
                      RangeCase{"MarginText", pageSetup, 155, "2,5cm", kNotANumber}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(SourceDialogs, PageSetupShowsAndKeepsTheValues)
{
    MessageBoxRecorder recorder;
    CViewSource view;
    // The queued callback runs inside the modal dialog that OnPageSetup opens, and the dialog then
    // ends with IDOK. The answer must therefore be queued before the call.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        // The view's margins as "%lg" shows them.
        EXPECT_EQ(dialog.Item<QLineEdit>(153)->text(), QStringLiteral("2"));
        dialog.Item<QLineEdit>(151)->setText(QStringLiteral("Head"));
        dialog.Item<QLineEdit>(154)->setText(QStringLiteral("2.5"));
    });
    view.OnPageSetup();
    EXPECT_EQ(view.GetPageSetup().header, QStringLiteral("Head"));
    // Control 154 feeds the right margin, so the 2.5 typed into it comes back as right == 2.5.
    EXPECT_EQ(view.GetPageSetup().right, 2.5);
    // The dialog opens showing 2.5, which proves the stored values are fed back into it. The 9
    // typed under Cancel must be discarded.
    recorder.QueueDialog(IDCANCEL, [](CDialog& dialog) {
        EXPECT_EQ(dialog.Item<QLineEdit>(154)->text(), QStringLiteral("2.5"));
        dialog.Item<QLineEdit>(154)->setText(QStringLiteral("9"));
    });
    view.OnPageSetup();
    EXPECT_EQ(view.GetPageSetup().right, 2.5);
}

TEST(SourceDialogs, GoToMovesToAnExistingLineOnly)
{
    MessageBoxRecorder recorder;
    CViewSource view;
    // Four lines separated by CRLF, which the editor numbers as rows 0 to 3.
    view.SetText(QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
    // The caret starts at column 2 so the test can show that Go To lands at column 0.
    view.GetEditor()->setCursorPosition(0, 2);
    // Each answer queues an OK that types the given line, runs OnGoTo, and returns the caret's
    // zero-based row and column. For example, line "3" gives row 2.
    const auto answer = [&](const char* line) {
        recorder.QueueDialog(IDOK, [line](CDialog& dialog) {
            // Every call expects the field to open with "1", even after the caret has moved, so
            // the dialog does not start from the caret's line.
            EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), QStringLiteral("1"));
            dialog.Item<QLineEdit>(151)->setText(QString::fromLatin1(line));
        });
        view.OnGoTo();
        int row = -1, column = -1;
        view.GetEditor()->getCursorPosition(&row, &column);
        return std::pair(row, column);
    };
    EXPECT_EQ(answer("3"), std::pair(2, 0));
    EXPECT_EQ(answer("5"), std::pair(2, 0)); // beyond the text: the caret stays
    EXPECT_EQ(answer("4"), std::pair(3, 0));
}

TEST(SourceDialogs, TabStopsShowAndSetTheSizeAndInsertSpacesAsTheOppositeOfKeepingTabs)
{
    MessageBoxRecorder recorder;
    CViewSource view;
    // Indentation uses tabs here, so the "insert spaces" checkbox 301 opens unchecked. It is shown
    // as the opposite of the view's keep-tabs setting.
    view.GetEditor()->setIndentationsUseTabs(true);
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        // The view's tab width starts at 2.
        EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), QStringLiteral("2"));
        EXPECT_FALSE(dialog.Item<QCheckBox>(301)->isChecked());
        dialog.Item<QLineEdit>(151)->setText(QStringLiteral("4"));
        dialog.Item<QCheckBox>(301)->setChecked(true);
    });
    view.OnTabStops();
    EXPECT_EQ(view.GetTabWidth(), 4);
    EXPECT_FALSE(view.IsKeepTabs());
}

TEST(SourceDialogs, TheHistoryListsTheNextStepFirstAndTakesTheStepsChosen)
{
    CViewSource view;
    view.SetText(QStringLiteral("a"));
    QsciScintilla* editor = view.GetEditor();
    // Position 1UL is after "a". Each SendScintilla call below becomes a separate undo step.
    editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 1UL, "b");     // "ab", typing
    // This deletes the range that starts at 0 with length 1, which removes the "a".
    editor->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 1L);     // "b", a deletion
    editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 1UL, "z");     // "bz", typing again
    // The undo titles list the next step first: index 0 is typing "z", index 1 the deletion, index
    // 2 typing "b". Both typing steps share a title that the deletion does not have.
    const QStringList undo = view.GetHistoryTitles(true);
    ASSERT_EQ(undo.size(), 3);
    EXPECT_EQ(undo.at(0), undo.at(2));
    EXPECT_NE(undo.at(0), undo.at(1));
    EXPECT_TRUE(view.GetHistoryTitles(false).isEmpty());

    // Two undos take back "z" and then the deletion, giving "ab". The redo list now starts with
    // the deletion, the step that would be redone next.
    EXPECT_EQ(view.UndoSteps(true, 2), 2);
    EXPECT_EQ(view.GetHtml(), QStringLiteral("ab"));
    EXPECT_EQ(view.GetHistoryTitles(false), (QStringList{undo.at(1), undo.at(0)}));
    // Only two steps can be redone, so a request for 5 returns 2.
    EXPECT_EQ(view.UndoSteps(false, 5), 2); // only what there is
    EXPECT_EQ(view.GetHtml(), QStringLiteral("bz"));
    // All three steps are undone, leaving the original "a". The count returned is the number of
    // steps taken, not the number requested.
    EXPECT_EQ(view.UndoSteps(true, 9), 3);
    EXPECT_EQ(view.GetHtml(), QStringLiteral("a"));
}

} // namespace
