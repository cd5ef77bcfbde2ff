// ctest-label: formulaedit
#include "editor/formula/widgets/formula_dlg.h"

#include "editor/formula/bin_tree_format.h"
#include "editor/formula/widgets/formula_ctrl.h"
#include "editor/formula/widgets/formula_in_place_edit.h"
#include "editor/formula/widgets/formula_settings_dlg.h"
#include "editor/formula/widgets/palette_rules.h"
#include "editor/formula/widgets/tool_bar_btn.h"
#include "editor/formula/widgets/tool_bar_btn_ctrl.h"
#include "editor/formula/widgets/tool_bar_dlg.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/win_app.h"
#include "tests/editor/formula/widgets/formula_shape.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace FormulaPaletteId;

// The Editor's application object over a fresh registry, and the built-in
// format set, for every test.
class FormulaDialogTest : public ::testing::Test
{
protected:
    // Runs before each test. The registry key sends this application's profile reads and writes
    // into the scoped registry. The global format set is then reset to the built-in one, because a
    // test such as SettingsReachTheProfileOnlyThroughOk leaves its size 0 at 17, and the next test
    // would otherwise start from that.
    void SetUp() override
    {
        app.SetRegistryKey(QStringLiteral("Orbelin"));
        GetFormulaFormat().CopyFrom(CBinTreeFormat());
    }

    // Reads the "FormEdit" binary under "Settings" from the profile. nullopt means the value was
    // never written, which is how a test checks that a dialog did not save its settings.
    std::optional<QByteArray> storedFormat() const
    {
        QByteArray data;
        if (!app.GetProfileBinary(QStringLiteral("Settings"), QStringLiteral("FormEdit"), data))
            return std::nullopt;
        return data;
    }

    // Shows the widget, activates it and waits until it is active, so that QTest key and mouse
    // events reach the focused child. The ASSERT inside a void helper only leaves this helper, not
    // the calling test.
    static void showActive(QWidget& widget)
    {
        widget.show();
        widget.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    }

    // Chooses a palette item as a person does: opens the popup, moves the
    // selection there and presses Enter.
    static void choose(CFormulaDlg& dialog, int buttonId, int index)
    {
        // paletteButton takes a palette id from FormulaPaletteId, such as Operators, not a control
        // id.
        CToolBarBtn* button = dialog.paletteButton(buttonId);
        QTest::mouseClick(button, Qt::LeftButton);
        // The popup exists only after the click has opened it.
        CToolBarDlg* popup = button->GetPopup();
        ASSERT_NE(popup, nullptr);
        popup->Grid()->SetSelection(index);
        QTest::keyClick(popup->Grid(), Qt::Key_Return);
        // After Enter the popup is expected to be gone, which shows the choice was taken rather
        // than left pending.
        ASSERT_EQ(button->GetPopup(), nullptr);
    }

    // Clicks the centre of the node's symbol rectangle, in viewport coordinates, so the control
    // selects that node through its own mouse handling.
    static void click(CFormulaDlg& dialog, const CNode* node)
    {
        CFormulaCtrl* window = dialog.formulaWindow();
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, window->SymbolRectInViewport(node).center());
    }

    // Pictures of the dialog for a person to look at, when the environment
    // names a folder for them.
    static void keepPicture(QWidget& dialog, QWidget* popup, const QString& name)
    {
        // Without the variable nothing is saved, so ordinary runs write no files.
        const QString folder = qEnvironmentVariable("TESSALY_EVIDENCE_DIR");
        if (folder.isEmpty())
            return;
        // The popup is drawn separately below because its position is read as a screen position
        // and it is not part of the dialog's own grab.
        QImage picture = dialog.grab().toImage();
        if (popup) {
            QPainter painter(&picture);
            // popup->pos() is mapped from screen coordinates into the dialog's, so the popup lands
            // where it appeared on screen.
            painter.drawImage(dialog.mapFromGlobal(popup->pos()), popup->grab().toImage());
        }
        // mkpath also creates any missing parent folders.
        QDir().mkpath(folder);
        picture.save(QDir(folder).filePath(name));
    }

    // Members are built in declaration order, so the scoped registry exists before CWinApp and
    // outlives it.
    TestSupport::ScopedRegistry registry;
    CWinApp app{QStringLiteral("Editor")};
};

TEST_F(FormulaDialogTest, BuildsAFormulaThroughPalettesAndTypingThenSavesIt)
{
    // The recorder counts message boxes and answers queued dialogs. This test expects no message
    // boxes at all.
    MessageBoxRecorder recorder;
    CFormulaDlg dialog;
    MakeSumFormula(dialog.tree);
    dialog.fileName = QStringLiteral("Form001.png");
    // The callback runs while DoModal's own loop is running, so the dialog's widgets are live.
    // IDOK is the answer queued for this dialog, and DoModal is checked against it below.
    recorder.QueueDialog(IDOK, [&](CDialog&) {
        showActive(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Formula Control"));
        // Control 1005 is the Settings button and 151 the file name edit, as their texts show.
        // Control 1 is OK.
        EXPECT_EQ(dialog.Item<QPushButton>(1005)->text(), QStringLiteral("Settings"));
        EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), QStringLiteral("Form001.png"));
        EXPECT_EQ(dialog.paletteButton(Operators)->Images().size(), 9);
        EXPECT_EQ(dialog.paletteButton(Functions)->Images().first().width(), 32);
        EXPECT_EQ(dialog.paletteButton(UpperGreek)->toolTip(), QStringLiteral("Upper Greek"));
        EXPECT_EQ(dialog.redoButton()->toolTip(), QStringLiteral("Redo"));

        // b becomes b over a placeholder, the placeholder a square root.
        click(dialog, dialog.tree.GetRoot()->GetRight());
        choose(dialog, Operators, 0);
        EXPECT_EQ(FormulaShape(dialog.tree.GetRoot()), "8('a',2('b',6))");
        // The new placeholder is the right child of the node that replaced b, two steps right of
        // the root.
        click(dialog, dialog.tree.GetRoot()->GetRight()->GetRight());
        // Item 6 of Operators turns the selected placeholder into a node whose left child is a new
        // placeholder and whose right slot is empty: 2('b',6) becomes 2('b',4(6,-)).
        choose(dialog, Operators, 6);
        EXPECT_EQ(FormulaShape(dialog.tree.GetRoot()), "8('a',2('b',4(6,-)))");

        // With the popup of the Greek palette open, for a person to look at.
        dialog.paletteButton(LowerGreek)->OpenPopup();
        keepPicture(dialog, dialog.paletteButton(LowerGreek)->GetPopup(), QStringLiteral("formula-62.png"));
        // Escape closes the popup without a choice, which the unchanged shape below confirms.
        QTest::keyClick(dialog.paletteButton(LowerGreek)->GetPopup()->Grid(), Qt::Key_Escape);
        EXPECT_EQ(FormulaShape(dialog.tree.GetRoot()), "8('a',2('b',4(6,-)))");

        // A variable typed into the radicand.
        click(dialog, dialog.tree.GetRoot()->GetRight()->GetRight()->GetLeft());
        // A letter typed into the formula window opens the in-place editor, which the next
        // assertion requires. Later keys go to that editor, so "x" and "y" end up as one variable.
        QTest::keyClicks(dialog.formulaWindow(), QStringLiteral("x"));
        ASSERT_NE(dialog.formulaWindow()->GetInPlaceEdit(), nullptr);
        QTest::keyClicks(dialog.formulaWindow()->GetInPlaceEdit(), QStringLiteral("y"));
        // OK ends the open edit before the dialog closes, which is why 'xy' appears in the shape
        // after DoModal.
        QTest::mouseClick(dialog.Item<QPushButton>(1), Qt::LeftButton);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(FormulaShape(dialog.tree.GetRoot()), "8('a',2('b',4('xy',-)))");
    EXPECT_EQ(dialog.fileName, QStringLiteral("Form001.png"));
    EXPECT_EQ(recorder.messages().size(), 0);

    // Saved as the Editor does, the file reads back to the same formula.
    QTemporaryDir folder;
    const QString form = folder.filePath(QStringLiteral("Form001.form"));
    const QString png = folder.filePath(QStringLiteral("Form001.png"));
    // Save writes the tree and SaveAsPng its picture. Loading the .form file into a fresh tree
    // must give the same shape, while the PNG is only checked to be readable.
    ASSERT_TRUE(dialog.tree.Save(form));
    ASSERT_TRUE(dialog.tree.SaveAsPng(png));
    CBinTree read;
    ASSERT_TRUE(read.Load(form));
    EXPECT_EQ(FormulaShape(read.GetRoot()), FormulaShape(dialog.tree.GetRoot()));
    EXPECT_FALSE(QImage(png).isNull());
}

TEST_F(FormulaDialogTest, UndoAndRedoFollowTheSnapshots)
{
    MessageBoxRecorder recorder;
    CFormulaDlg dialog;
    MakeSumFormula(dialog.tree);
    recorder.QueueDialog(IDCANCEL, [&](CDialog&) {
        // Right after opening there is one snapshot: nothing to undo.
        EXPECT_FALSE(dialog.undoButton()->isEnabled());
        EXPECT_FALSE(dialog.redoButton()->isEnabled());
        // Mode 1 selects just the node 'a'.
        dialog.tree.Select(dialog.tree.GetRoot()->GetLeft(), 1);
        // Relations item 2 answers 1 for a change. It wraps 'a' in a new node with a placeholder,
        // giving a second snapshot, and so undo becomes enabled.
        EXPECT_EQ(dialog.OnPaletteItem(2, Relations), 1);
        EXPECT_EQ(FormulaShape(dialog.tree.GetRoot()), "8(12v2('a',6),'b')");
        EXPECT_TRUE(dialog.undoButton()->isEnabled());
        QTest::mouseClick(dialog.undoButton(), Qt::LeftButton);
        EXPECT_EQ(FormulaShape(dialog.tree.GetRoot()), "8('a','b')");
        // Back at the first snapshot there is nothing left to undo, and redo now has one state.
        EXPECT_FALSE(dialog.undoButton()->isEnabled());
        EXPECT_TRUE(dialog.redoButton()->isEnabled());
        QTest::mouseClick(dialog.redoButton(), Qt::LeftButton);
        EXPECT_EQ(FormulaShape(dialog.tree.GetRoot()), "8(12v2('a',6),'b')");
        EXPECT_FALSE(dialog.redoButton()->isEnabled());

        // An in-place edit records its snapshot too.
        dialog.tree.Undo();
        dialog.formulaWindow()->TreeChanged();
        EXPECT_FALSE(dialog.undoButton()->isEnabled());
        dialog.tree.Select(dialog.tree.GetRoot()->GetLeft(), 1);
        // The editor is opened on 'a' with 'z' and ended at once. Ending it commits the text and
        // adds a snapshot, which re-enables undo.
        dialog.formulaWindow()->OpenInPlaceEdit(QLatin1Char('z'));
        dialog.formulaWindow()->GetInPlaceEdit()->EndEdit();
        EXPECT_TRUE(dialog.undoButton()->isEnabled());
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(FormulaDialogTest, CommandsEndAnOpenEditFirst)
{
    MessageBoxRecorder recorder;
    CFormulaDlg dialog;
    MakeSumFormula(dialog.tree);
    recorder.QueueDialog(IDCANCEL, [&](CDialog&) {
        // Selects 'a' and opens the in-place editor, seeded with the first typed character.
        const auto startEdit = [&](const char* typed) {
            dialog.tree.Select(dialog.tree.GetRoot()->GetLeft(), 1);
            dialog.formulaWindow()->OpenInPlaceEdit(QLatin1Char(typed[0]));
            ASSERT_NE(dialog.formulaWindow()->GetInPlaceEdit(), nullptr);
        };
        // Undo: the edit is recorded, then undone.
        startEdit("q");
        // OnUndo ends the edit first, so 'q' is recorded and then undone. The shape is back to
        // a+b, and CanRedo being true shows the edit had become a snapshot.
        dialog.OnUndo();
        EXPECT_EQ(dialog.formulaWindow()->GetInPlaceEdit(), nullptr);
        EXPECT_EQ(FormulaShape(dialog.tree.GetRoot()), "8('a','b')");
        EXPECT_TRUE(dialog.tree.CanRedo());
        // A palette item: the edit is recorded and the selection gone.
        startEdit("r");
        // 'r' is committed before the item is tried. The commit clears the selection, so the
        // Brackets item finds nothing to act on and answers 0.
        EXPECT_EQ(dialog.OnPaletteItem(0, Brackets), 0);
        EXPECT_EQ(dialog.formulaWindow()->GetInPlaceEdit(), nullptr);
        EXPECT_EQ(FormulaShape(dialog.tree.GetRoot()), "8('r','b')");
    });
    dialog.DoModal();
}

TEST_F(FormulaDialogTest, MatrixSizeAskedWhenOpen)
{
    MessageBoxRecorder recorder;
    CFormulaDlg dialog;
    dialog.tree.CreateRoot(FormulaKind::Variable)->SetText(QStringLiteral("x"));
    recorder.QueueDialog(IDCANCEL, [&](CDialog&) {
        // This queued Cancel, given without a callback, answers the size dialog that item 11
        // opens, so the item answers 0 and 'x' stays.
        recorder.QueueDialog(IDCANCEL);
        dialog.tree.Select(dialog.tree.GetRoot(), 1);
        EXPECT_EQ(dialog.OnPaletteItem(11, Matrices), 0);
        EXPECT_EQ(FormulaShape(dialog.tree.GetRoot()), "'x'");

        // Rows open, columns open: both fields editable, preset to 1.
        recorder.QueueDialog(IDOK, [](CDialog& matrix) {
            EXPECT_EQ(matrix.windowTitle(), QStringLiteral("Matrix"));
            auto* rows = matrix.Item<QLineEdit>(151);
            auto* columns = matrix.Item<QLineEdit>(152);
            EXPECT_TRUE(rows->isEnabled());
            EXPECT_EQ(rows->text(), QStringLiteral("1"));
            rows->setText(QStringLiteral("2"));
            columns->setText(QStringLiteral("3"));
        });
        dialog.tree.Select(dialog.tree.GetRoot(), 1);
        EXPECT_EQ(dialog.OnPaletteItem(11, Matrices), 1);
        EXPECT_EQ(FormulaShape(dialog.tree.GetRoot()),
                  "7v1(31(32(32(-,33(6,33(6,33(6,-)))),33('x',33(6,33(6,-)))),-),-)");

        // A known number of rows stays fixed; 11 columns are refused.
        dialog.tree.Undo();
        recorder.QueueDialog(IDOK, [](CDialog& matrix) {
            EXPECT_FALSE(matrix.Item<QLineEdit>(151)->isEnabled());
            EXPECT_EQ(matrix.Item<QLineEdit>(151)->text(), QStringLiteral("1"));
            matrix.Item<QLineEdit>(152)->setText(QStringLiteral("11"));
        });
        dialog.tree.Select(dialog.tree.GetRoot(), 1);
        // Item 9 opens the size dialog with the rows fixed at 1. Since 11 columns is outside 1 to
        // 10, a message box is shown and the item answers 0 with no change.
        EXPECT_EQ(dialog.OnPaletteItem(9, Matrices), 0);
        EXPECT_EQ(FormulaShape(dialog.tree.GetRoot()), "'x'");
        ASSERT_FALSE(recorder.messages().isEmpty());
        EXPECT_EQ(recorder.messages().last().text, QStringLiteral("Please enter an integer between 1 and 10."));
    });
    dialog.DoModal();
}

TEST_F(FormulaDialogTest, ClosingWhileEditingInPlace)
{
    MessageBoxRecorder recorder;
    // A unique_ptr lets the test destroy the dialog at a chosen point, after connecting to its
    // control's signal.
    auto dialog = std::make_unique<CFormulaDlg>();
    MakeSumFormula(dialog->tree);
    recorder.QueueDialog(IDCANCEL, [&](CDialog&) {
        showActive(*dialog);
        click(*dialog, dialog->tree.GetRoot()->GetLeft());
        // The editor opened here is still open when DoModal returns through the queued Cancel.
        QTest::keyClicks(dialog->formulaWindow(), QStringLiteral("q"));
        ASSERT_NE(dialog->formulaWindow()->GetInPlaceEdit(), nullptr);
    });
    dialog->DoModal();
    // Destroyed with the editor open: the edit ends while the tree is there.
    bool ended = false;
    // The connection must be made before the dialog, and with it the control, is destroyed.
    QObject::connect(dialog->formulaWindow(), &CFormulaCtrl::endLabelEdit, [&] { ended = true; });
    dialog.reset();
    // Events are processed so that work the destruction leaves to the event loop also counts
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ended);
}

TEST_F(FormulaDialogTest, FileNameCanBeLocked)
{
    MessageBoxRecorder recorder;
    CFormulaDlg dialog;
    dialog.fileName = QStringLiteral("Form007.png");
    // With fileNameEditable false the edit is disabled, and after OK the name is unchanged.
    dialog.fileNameEditable = false;
    recorder.QueueDialog(IDOK, [&](CDialog&) {
        EXPECT_FALSE(dialog.Item<QLineEdit>(151)->isEnabled());
        EXPECT_EQ(dialog.Item<QLineEdit>(151)->text(), QStringLiteral("Form007.png"));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.fileName, QStringLiteral("Form007.png"));
}

TEST_F(FormulaDialogTest, SettingsReachTheProfileOnlyThroughOk)
{
    // Taken after SetUp's reset, so this is the built-in size 0.
    const int standard = GetFormulaFormat().GetSize(0);
    // Types 17 into size edit 1040, the first size, and presses OK in the settings dialog.
    const auto changeSize = [](CDialog& settings) {
        settings.Item<QLineEdit>(1040)->setText(QStringLiteral("17"));
        QTest::mouseClick(settings.Item<QPushButton>(1), Qt::LeftButton);
    };
    {
        // Settings cancelled: the global set and the formula stay.
        MessageBoxRecorder recorder;
        CFormulaDlg dialog;
        MakeSumFormula(dialog.tree);
        recorder.QueueDialog(IDOK, [&](CDialog&) {
            const WinApi::LOGFONT before = dialog.tree.GetRoot()->GetLeft()->GetFont();
            // Queued inside the callback, because the settings dialog opens only when Settings is
            // clicked while the formula dialog is up.
            recorder.QueueDialog(IDCANCEL, [](CDialog& settings) {
                settings.Item<QLineEdit>(1040)->setText(QStringLiteral("17"));
            });
            QTest::mouseClick(dialog.Item<QPushButton>(1005), Qt::LeftButton);
            EXPECT_EQ(GetFormulaFormat().GetSize(0), standard);
            EXPECT_EQ(dialog.tree.GetRoot()->GetLeft()->GetFont().lfHeight, before.lfHeight);
            EXPECT_FALSE(dialog.settingsChanged);
            QTest::mouseClick(dialog.Item<QPushButton>(1), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // The formula dialog closed with OK, but the settings were cancelled, so nothing reaches
        // the profile.
        EXPECT_FALSE(storedFormat());
    }
    {
        // Settings with OK, then the formula dialog cancelled: the change
        // stays in the global set, the profile is not written.
        MessageBoxRecorder recorder;
        CFormulaDlg dialog;
        MakeSumFormula(dialog.tree);
        recorder.QueueDialog(IDCANCEL, [&](CDialog&) {
            recorder.QueueDialog(IDOK, changeSize);
            QTest::mouseClick(dialog.Item<QPushButton>(1005), Qt::LeftButton);
            EXPECT_TRUE(dialog.settingsChanged);
            EXPECT_EQ(GetFormulaFormat().GetSize(0), 17);
            // Size 17 shows as lfHeight 170, ten times the size, as 20 gives 200 in the settings
            // test.
            EXPECT_EQ(dialog.tree.GetRoot()->GetLeft()->GetFont().lfHeight, 170);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // The global set keeps 17, but with the formula dialog cancelled the profile stays
        // unwritten.
        EXPECT_FALSE(storedFormat());
    }
    {
        // The next dialog reads the profile again; OK after a change writes it.
        MessageBoxRecorder recorder;
        CFormulaDlg dialog;
        EXPECT_EQ(GetFormulaFormat().GetSize(0), 17); // no value yet: the set stays as it was
        // Back to the standard size, so the 17 saved below comes from the settings dialog opened
        // in this dialog.
        GetFormulaFormat().SetSize(0, standard);
        recorder.QueueDialog(IDOK, [&](CDialog&) {
            recorder.QueueDialog(IDOK, changeSize);
            QTest::mouseClick(dialog.Item<QPushButton>(1005), Qt::LeftButton);
            QTest::mouseClick(dialog.Item<QPushButton>(1), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        ASSERT_TRUE(storedFormat());
        // The global set is reset to the built-in one, so only the profile can bring back 17 when
        // the next dialog is constructed.
        GetFormulaFormat().CopyFrom(CBinTreeFormat());
        CFormulaDlg next;
        EXPECT_EQ(GetFormulaFormat().GetSize(0), 17);
    }
}

TEST_F(FormulaDialogTest, ModelMessagesAreMessageBoxes)
{
    // A damaged "FormEdit" value is told when the dialog reads it.
    ASSERT_TRUE(app.WriteProfileBinary(QStringLiteral("Settings"), QStringLiteral("FormEdit"), QByteArray("\x10\x01", 2)));
    MessageBoxRecorder recorder;
    {
        CFormulaDlg dialog;
        // Only constructing the dialog reads the profile, and this gives exactly one message box.
        EXPECT_EQ(recorder.messages().size(), 1);
    }
    // A ".form" that cannot be written is told once.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("file"));
    // A plain file named "file", so a path under it has a file where a folder should be.
    ASSERT_TRUE(TestSupport::writeFile(file, "x"));
    CBinTree tree;
    MakeSumFormula(tree);
    // Save fails and reports it with a single message box, which makes two in total, since the
    // recorder spans both parts.
    EXPECT_FALSE(tree.Save(file + QStringLiteral("/Form001.form")));
    EXPECT_EQ(recorder.messages().size(), 2);
}

} // namespace
