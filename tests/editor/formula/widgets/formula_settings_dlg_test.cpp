// ctest-label: formulaedit
#include "editor/formula/widgets/formula_settings_dlg.h"

#include "controls/widgets/color_control.h"
#include "controls/widgets/font_combo_box.h"
#include "editor/formula/widgets/formula_ctrl.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/editor/formula/widgets/formula_shape.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The settings dialog opened on the built-in set, shown and active so that
// leaving a size edit is a real focus change.
class FormulaSettingsTest : public ::testing::Test
{
protected:
    // The dialog's format is a copy of the global set. OnInitDialog is called directly instead of
    // DoModal, so the test drives the dialog itself with no modal loop.
    void SetUp() override
    {
        GetFormulaFormat().CopyFrom(CBinTreeFormat());
        dialog.format.CopyFrom(GetFormulaFormat());
        dialog.OnInitDialog();
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // The five size edits have consecutive ids from 1040; index 0 maps to 1040 and index 4 to
    // 1044.
    QLineEdit* size(int index) { return dialog.Item<QLineEdit>(1040 + index); }
    // Types the text into the size edit and leaves it for the next one.
    void typeSize(int index, const QString& text)
    {
        // Select all and Delete empty the edit first, so the typed text replaces the old value.
        // Empty text stays empty.
        size(index)->setFocus();
        size(index)->selectAll();
        QTest::keyClick(size(index), Qt::Key_Delete);
        QTest::keyClicks(size(index), text);
        // Moving focus to the next edit is what triggers the check. The modulo wraps index 4 to
        // edit 0.
        size((index + 1) % 5)->setFocus();
    }

    // Paths into the preview tree, following the shape checked in the first test.
    const CNode* root() const { return dialog.previewTree.GetRoot(); }
    // root 12('F',10('W',...)): right gives the 10 node, and its left child is 'W'.
    const CNode* omega() const { return root()->GetRight()->GetLeft(); }
    const CNode* fraction() const { return root()->GetRight()->GetRight(); }
    const CNode* function() const { return fraction()->GetRight(); }
    // From function 20(-,7(5('r','2'),-)): right gives 7, its left is 5, and that node's left is
    // 'r'.
    const CNode* r() const { return function()->GetRight()->GetLeft()->GetLeft(); }

    // Declared before the dialog, so the recorder is built first and catches any message the
    // dialog shows during its whole life.
    MessageBoxRecorder recorder;
    CFormulaSettingsDlg dialog;
};

TEST_F(FormulaSettingsTest, OpensWithThePreviewAndTheSetInTheControls)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(FormulaShape(root()),
              "12('F',10('W',2(10(15(17(38,12('i','0')),'m'(-,24(-,'i, j'))),'k'),20(-,7(5('r','2'),-)))))");
    EXPECT_TRUE(dialog.previewWindow()->IsReadOnly());
    EXPECT_EQ(dialog.previewWindow()->GetTree(), &dialog.previewTree);
    const CBinTreeFormat& set = dialog.format;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(size(i)->text(), QString::number(set.GetSize(i)));
    EXPECT_EQ(dialog.Item<CColorControl>(1030)->GetColor(), set.GetRecord(2).m_color);
    EXPECT_EQ(dialog.Item<QCheckBox>(1014)->isChecked(), set.GetRecord(2).m_italic != 0);
    EXPECT_EQ(dialog.Item<QCheckBox>(1013)->isChecked(), set.GetRecord(5).m_bold != 0);
    // The variable face combo is set not to draw face samples.
    EXPECT_FALSE(dialog.variableFont()->drawSamples);
    EXPECT_EQ(recorder.messages().size(), 0);
}

TEST_F(FormulaSettingsTest, FacesAreKeptEvenWhenNotInstalled)
{
    // A face the machine has not is still selected, and kept through a
    // style change and OK.
    CFormulaSettingsDlg other;
    other.format.GetRecord(2).m_face = QStringLiteral("No Such Face Anywhere");
    other.format.GetRecord(4).m_face = QStringLiteral("dejavu sans");
    other.OnInitDialog();
    EXPECT_EQ(other.variableFont()->currentText(), QStringLiteral("No Such Face Anywhere"));
    // Only checked where the face is installed, in which case the lower-case name is expected to
    // select the installed spelling.
    if (other.numberFont()->findText(QStringLiteral("DejaVu Sans"), Qt::MatchExactly) >= 0) {
        EXPECT_EQ(other.numberFont()->currentText(), QStringLiteral("DejaVu Sans"));
    }
    const int bold = other.format.GetRecord(2).m_bold;
    // Box 1010 turns round the bold flag of record 2, as 1 - bold below shows, and the face must
    // survive that.
    other.Item<QCheckBox>(1010)->click();
    EXPECT_EQ(other.format.GetRecord(2).m_face, QStringLiteral("No Such Face Anywhere"));
    QTest::mouseClick(other.Item<QPushButton>(1), Qt::LeftButton);
    EXPECT_EQ(other.format.GetRecord(2).m_face, QStringLiteral("No Such Face Anywhere"));
    EXPECT_EQ(other.format.GetRecord(2).m_bold, 1 - bold);
}

TEST_F(FormulaSettingsTest, SizesAreCheckedWhenTheEditIsLeft)
{
    // Read before the change, so the check after it shows the preview really changed.
    const int before = root()->GetLeft()->GetFont().lfHeight;
    typeSize(0, QStringLiteral("20"));
    EXPECT_EQ(dialog.format.GetSize(0), 20);
    // Size 20 becomes lfHeight 200, ten times the size.
    EXPECT_EQ(root()->GetLeft()->GetFont().lfHeight, 200);
    EXPECT_NE(before, 200);
    EXPECT_EQ(recorder.messages().size(), 0);

    struct Case
    {
        const char* typed;
        const char* message;
    };
    // Size 0 accepts 0 to 20. Out-of-range numbers and non-numbers, including empty text, each get
    // their own message.
    const Case cases[] = {
        {"21", "Please enter an integer between 0 and 20."},
        {"-1", "Please enter an integer between 0 and 20."},
        {"abc", "Please enter an integer."},
        {"", "Please enter an integer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const qsizetype shown = recorder.messages().size();
        typeSize(0, QString::fromLatin1(c.typed));
        // Leaving the edit shows exactly one message, the size keeps its last good value, and
        // focus goes back to the edit.
        ASSERT_EQ(recorder.messages().size(), shown + 1);
        EXPECT_EQ(recorder.messages().last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(dialog.format.GetSize(0), 20);
        EXPECT_EQ(root()->GetLeft()->GetFont().lfHeight, 200);
        EXPECT_EQ(QApplication::focusWidget(), size(0));
        // OK keeps the dialog open with the same message.
        QTest::mouseClick(dialog.Item<QPushButton>(1), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(recorder.messages().last().text, QString::fromLatin1(c.message));
        // A valid value is put back without leaving the edit, so the next case starts from 20.
        size(0)->setText(QStringLiteral("20"));
        size(0)->setFocus();
    }
}

TEST_F(FormulaSettingsTest, StyleChangesShowInThePreviewOnly)
{
    // Copies of records that no change below may touch; they are compared at the end.
    const CFormatInfoOb untouched[] = {dialog.format.GetRecord(1), dialog.format.GetRecord(6),
                                       dialog.format.GetRecord(7), dialog.format.GetRecord(8)};
    // Functions are bold or not: the box turns it round.
    QCheckBox* bold = dialog.Item<QCheckBox>(1013);
    const bool wasBold = bold->isChecked();
    bold->click();
    // 400 and 700 are the normal and bold font weights.
    EXPECT_EQ(function()->GetFont().lfWeight, wasBold ? 400 : 700);
    EXPECT_EQ(dialog.format.GetRecord(5).m_bold, wasBold ? 0 : 1);
    // The global set holds the old value, because the dialog works on its own copy.
    EXPECT_EQ(GetFormulaFormat().GetRecord(5).m_bold, wasBold ? 1 : 0);

    // Another constant face: omega stays in "Symbol", r follows.
    CFontComboBox* constants = dialog.constantFont();
    ASSERT_GT(constants->count(), 1);
    const QString before = constants->currentText();
    // Moves to the neighbouring face, going up unless the first face is current, so the choice
    // always differs from before.
    QTest::keyClick(constants, constants->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
    const QString chosen = constants->currentText();
    ASSERT_FALSE(chosen.isEmpty());
    ASSERT_NE(chosen, before);
    EXPECT_EQ(dialog.format.GetRecord(3).m_face, chosen);
    EXPECT_EQ(r()->GetFaceName(), chosen);
    // Omega keeps the Symbol face although the constant face changed, while 'r' follows the new
    // choice.
    EXPECT_EQ(omega()->GetFaceName(), QStringLiteral("Symbol"));
    EXPECT_EQ(omega()->m_text, QStringLiteral("W"));

    EXPECT_EQ(dialog.format.GetRecord(1), untouched[0]);
    EXPECT_EQ(dialog.format.GetRecord(6), untouched[1]);
    EXPECT_EQ(dialog.format.GetRecord(7), untouched[2]);
    EXPECT_EQ(dialog.format.GetRecord(8), untouched[3]);

    // A picture of the dialog for a person to look at, when asked for.
    const QString folder = qEnvironmentVariable("TESSALY_EVIDENCE_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        dialog.grab().save(QDir(folder).filePath(QStringLiteral("formula-settings-62.png")));
    }
}

} // namespace
