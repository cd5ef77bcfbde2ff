// ctest-label: tabstrip
//
// The line input dialog: the text in and out, and a prompt that wraps.

#include "controls/widgets/line_input_dlg.h"
#include "platform/classlib/message_box_recorder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Tests CLineInputDialog through ShowLineInputDialog and directly. The constants are string
// resource ids for the title and the two prompts. MessageBoxRecorder answers each modal dialog
// with a queued result after a callback that can inspect and edit its items. Item 151 is the edit,
// 101 the prompt label, and 1 and 2 are the buttons. The second test compares a short prompt with
// one that wraps, checking that the dialog and the controls below the prompt move down by the
// prompt's growth.
constexpr uint32_t kTitle = 5001;
constexpr uint32_t kShortPrompt = 5002;
constexpr uint32_t kLongPrompt = 5003;

TEST(LineInputDialog, OkCopiesTheTextBackAndCancelKeepsIt)
{
    MessageBoxRecorder recorder;
    QString text = QStringLiteral("Page 1");
    // The callback runs on the open dialog, before it closes with IDOK. At that point the edit
    // still holds the caller's text.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), QStringLiteral("Page 1"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename Item"));
        EXPECT_EQ(dialog.Item<QLabel>(101)->text(), QStringLiteral("New name:"));
        dialog.Item<QLineEdit>(151)->setText(QStringLiteral("Introduction"));
    });
    EXPECT_TRUE(ShowLineInputDialog(kTitle, kShortPrompt, text));
    EXPECT_EQ(text, QStringLiteral("Introduction"));

    // After Cancel the edited text is discarded, and the caller's string keeps its previous value.
    recorder.QueueDialog(IDCANCEL, [](CDialog& dialog) {
        dialog.Item<QLineEdit>(151)->setText(QStringLiteral("Thrown away"));
    });
    EXPECT_FALSE(ShowLineInputDialog(kTitle, kShortPrompt, text));
    EXPECT_EQ(text, QStringLiteral("Introduction"));
    ASSERT_EQ(recorder.dialogs().size(), 2);
    // The recorder logs each dialog's id, here the template id IDD.
    EXPECT_EQ(recorder.dialogs()[0].id, CLineInputDialog::IDD);
}

TEST(LineInputDialog, ALongPromptGrowsTheDialogByWhatItNeeds)
{
    // A title id of 0 makes the dialog fall back to the application's name as its title.
    CLineInputDialog plain(0, kShortPrompt);
    // Sizes read before OnInitDialog are the template's, which serve as the baseline for growth.
    const QSize templateSize = plain.size();
    const QRect editBefore = plain.Item<QLineEdit>(151)->geometry();
    plain.OnInitDialog();
    EXPECT_EQ(plain.size(), templateSize) << "a short prompt keeps the template";
    EXPECT_EQ(plain.Item<QLineEdit>(151)->geometry(), editBefore);
    EXPECT_FALSE(plain.windowTitle().isEmpty()) << "the application's name";

    CLineInputDialog wrapped(kTitle, kLongPrompt);
    QLabel* prompt = wrapped.Item<QLabel>(101);
    const int promptHeight = prompt->height();
    wrapped.OnInitDialog();
    const int grow = prompt->height() - promptHeight;
    // The label's width with word wrap and a 10000-pixel height bound gives the height the prompt
    // really needs, without clipping.
    const QRect needed = prompt->fontMetrics().boundingRect(QRect(0, 0, prompt->width(), 10000),
                                                            Qt::TextWordWrap, prompt->text());
    EXPECT_GT(grow, 0);
    EXPECT_EQ(prompt->height(), needed.height());
    // Every control below the prompt, and the dialog itself, grows or moves by exactly the
    // prompt's extra height.
    EXPECT_EQ(wrapped.height(), templateSize.height() + grow);
    EXPECT_EQ(wrapped.Item<QLineEdit>(151)->y(), editBefore.y() + grow);
    EXPECT_EQ(wrapped.Item<QPushButton>(1)->y(), plain.Item<QPushButton>(1)->y() + grow);
    EXPECT_EQ(wrapped.Item<QPushButton>(2)->y(), plain.Item<QPushButton>(2)->y() + grow);
}

} // namespace
