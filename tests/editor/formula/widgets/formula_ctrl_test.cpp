// ctest-label: formulaedit
#include "editor/formula/widgets/formula_ctrl.h"

#include "editor/formula/fixed_formula_dc.h"
#include "editor/formula/widgets/formula_in_place_edit.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/editor/formula/widgets/formula_shape.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A formula window on "a + b" with text extents that need no installed
// font, shown and active so that focus changes reach the in-place editor.
class FormulaCtrlTest : public ::testing::Test
{
protected:
    // Drives CFormulaCtrl with real mouse and key events and with direct calls on a small tree.
    // The tests check selection modes, the in-place editor, undo snapshots, the clipboard,
    // read-only behaviour, and drag and drop. Each fixture builds its tree, takes a snapshot so
    // that undo depth counts from there, installs the fixed drawing context and attaches the tree.
    // Tests that replace the tree behind the control call TreeChanged before aiming a click,
    // because clicks go to the centre of a node's symbol in the viewport. Results are compared as
    // FormulaShape strings.
    void SetUp() override
    {
        plus = MakeSumFormula(tree);
        // This is the starting point for undo: after one committed change undoDepth is 1, and Undo
        // gives back a + b.
        tree.TakeSnapshot();
        ctrl.SetDCFactory([](QPainter* painter) { return std::make_unique<CFixedFormulaDC>(painter); });
        ctrl.SetTree(&tree);
        ctrl.resize(300, 120);
        ctrl.show();
        ctrl.activateWindow();
        // An ASSERT here ends the test if the window never becomes active, instead of letting the
        // focus-dependent checks fail later.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ctrl));
        ctrl.setFocus();
        // The clipboard is cleared so that content left by an earlier test can't be pasted.
        QGuiApplication::clipboard()->clear();
    }

    // These are viewport coordinates, because mouse events go to the viewport and not to the
    // scroll area itself.
    QPoint centre(const CNode* node) { return ctrl.SymbolRectInViewport(node).center(); }
    void click(const CNode* node) { QTest::mouseClick(ctrl.viewport(), Qt::LeftButton, {}, centre(node)); }
    // Keys go to the control; once an editor is open, tests send keys to the editor directly.
    void key(int k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&ctrl, Qt::Key(k), modifiers); }
    std::string shape() const { return FormulaShape(tree.GetRoot()); }
    int undoDepth() { return SnapshotsBehind(tree); }

    CBinTree tree;
    CNode* plus = nullptr;
    CFormulaCtrl ctrl;
};

TEST_F(FormulaCtrlTest, ClickSelectsAndClickOnSelectedEditableNodeOpensEditor)
{
    // A single click on an unselected node selects it in mode 1.
    click(plus);
    EXPECT_EQ(tree.GetSelected(), plus);
    EXPECT_EQ(tree.GetSelectionMode(), 1);
    // The plus sign has no text to edit: a second click selects it again.
    click(plus);
    EXPECT_EQ(tree.GetSelected(), plus);
    EXPECT_EQ(ctrl.GetInPlaceEdit(), nullptr);

    CNode* a = plus->GetLeft();
    click(a);
    EXPECT_EQ(ctrl.GetInPlaceEdit(), nullptr);
    // A second click on the already selected variable opens the editor with its whole text
    // selected.
    click(a);
    ASSERT_NE(ctrl.GetInPlaceEdit(), nullptr);
    EXPECT_EQ(ctrl.GetInPlaceEdit()->text(), QStringLiteral("a"));
    EXPECT_EQ(ctrl.GetInPlaceEdit()->selectedText(), QStringLiteral("a"));

    // A double click on another node closes the editor and selects that node's whole subtree,
    // which is mode 2.
    QTest::mouseDClick(ctrl.viewport(), Qt::LeftButton, {}, centre(plus));
    EXPECT_EQ(ctrl.GetInPlaceEdit(), nullptr);
    EXPECT_EQ(tree.GetSelected(), plus);
    EXPECT_EQ(tree.GetSelectionMode(), 2);
}

TEST_F(FormulaCtrlTest, FirstCharacterDecidesHowEditingStarts)
{
    struct Case
    {
        char16_t first;
        const char* text;     // the editor's text afterwards
        const char* selected; // its selection
    };
    const Case cases[] = {
        {13, "ab", ""},  {1, "ab", ""},     // caret at the end
        {8, "a", ""},                        // the last character goes
        {0, "ab", "ab"}, {9, "ab", "ab"},   // all selected: the mouse, Tab
        {0x20, "ab", "ab"}, {0x28, "ab", "ab"},
        {u'x', "x", ""}, {u'7', "7", ""}, {0x29, ")", ""}, // anything else replaces the text
    };
    CNode* a = plus->GetLeft();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.first));
        // Each round starts from the text ab, with the node selected in mode 1 and the control
        // measured afresh.
        a->SetText(QStringLiteral("ab"));
        tree.Select(a, 1);
        ctrl.TreeChanged();
        ctrl.OpenInPlaceEdit(QChar(c.first));
        CFormulaInPlaceEdit* edit = ctrl.GetInPlaceEdit();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(edit->selectedText(), QString::fromLatin1(c.selected));
        // The node's text follows the editor at once, while the original text is kept for Esc.
        EXPECT_EQ(a->m_text, QString::fromLatin1(c.text));
        EXPECT_EQ(edit->GetOriginalText(), QStringLiteral("ab"));
        if (!*c.selected) {
            EXPECT_EQ(edit->cursorPosition(), edit->text().size());
        }
        edit->EndEdit();
        // EndEdit commits, and the node is looked up again from the root rather than reusing the
        // pointer from before the edit.
        a = tree.GetRoot()->GetLeft();
    }
}

TEST_F(FormulaCtrlTest, TypingEditsInPlaceAndEnterCommitsWithOneSnapshot)
{
    QSignalSpy ended(&ctrl, &CFormulaCtrl::endLabelEdit);
    CNode* a = plus->GetLeft();
    click(a);
    // Typing on a selected variable opens the editor, and the first key replaces the whole text.
    QTest::keyClicks(&ctrl, QStringLiteral("x"));
    CFormulaInPlaceEdit* edit = ctrl.GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
    EXPECT_EQ(a->m_text, QStringLiteral("x"));
    // The node carries the hidden flag while it is being edited, and the flag is cleared on
    // commit.
    EXPECT_TRUE(a->GetFlags() & NodeFlags::hidden);
    // Every keystroke reaches the node at once.
    QTest::keyClicks(edit, QStringLiteral("yz"));
    EXPECT_EQ(a->m_text, QStringLiteral("xyz"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(ctrl.GetInPlaceEdit(), nullptr);
    EXPECT_EQ(shape(), "8('xyz','b')");
    EXPECT_FALSE(plus->GetLeft()->GetFlags() & NodeFlags::hidden);
    // There is one endLabelEdit and one snapshot for the whole edit, not one per keystroke.
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(undoDepth(), 1);
    tree.Undo();
    EXPECT_EQ(shape(), "8('a','b')");
}

TEST_F(FormulaCtrlTest, EscRestoresTheOldTextAndLosingFocusCommits)
{
    click(plus->GetRight());
    QTest::keyClicks(&ctrl, QStringLiteral("q"));
    ASSERT_NE(ctrl.GetInPlaceEdit(), nullptr);
    EXPECT_EQ(shape(), "8('a','q')");
    // Esc closes the editor and puts back the original b.
    QTest::keyClick(ctrl.GetInPlaceEdit(), Qt::Key_Escape);
    EXPECT_EQ(ctrl.GetInPlaceEdit(), nullptr);
    EXPECT_EQ(shape(), "8('a','b')");

    // Counted before editing: undoing rebuilds the tree under an open editor.
    const int before = undoDepth();
    click(tree.GetRoot()->GetRight());
    QTest::keyClicks(&ctrl, QStringLiteral("w"));
    ASSERT_NE(ctrl.GetInPlaceEdit(), nullptr);
    // Giving the focus back to the control takes it from the editor, and that commits the edit.
    ctrl.setFocus(); // focus leaves the editor
    QCoreApplication::processEvents();
    EXPECT_EQ(ctrl.GetInPlaceEdit(), nullptr);
    EXPECT_EQ(shape(), "8('a','w')");
    // Undo depth is capped at the tree's m_levels, so the expected depth is one more than before,
    // but never above that cap.
    EXPECT_EQ(undoDepth(), std::min(before + 1, tree.m_levels));
}

TEST_F(FormulaCtrlTest, LongTypingStaysInTheNodeAndTheFile)
{
    click(plus->GetLeft());
    QTest::keyClicks(&ctrl, QStringLiteral("v"));
    ASSERT_NE(ctrl.GetInPlaceEdit(), nullptr);
    // These 499 characters plus the v typed first make 500 characters.
    const QString more(499, QLatin1Char('k'));
    QTest::keyClicks(ctrl.GetInPlaceEdit(), more);
    QTest::keyClick(ctrl.GetInPlaceEdit(), Qt::Key_Return);
    EXPECT_EQ(plus->GetLeft()->m_text, QStringLiteral("v") + more);
    // The state written by the snapshot reads back.
    tree.Undo();
    tree.Redo();
    EXPECT_EQ(tree.GetRoot()->GetLeft()->m_text.size(), 500);
}

TEST_F(FormulaCtrlTest, DigitOnPlaceholderMakesANumberAndLetterAVariable)
{
    struct Case
    {
        const char* typed;
        uint16_t kind;
    };
    // Each round gets a fresh placeholder root, and the first key decides whether it becomes a
    // Number or a Variable.
    for (const Case& c : {Case{"7", FormulaKind::Number}, Case{"t", FormulaKind::Variable}}) {
        SCOPED_TRACE(c.typed);
        tree.CreateRoot(FormulaKind::PlaceHolder);
        ctrl.TreeChanged();
        click(tree.GetRoot());
        QTest::keyClicks(&ctrl, QString::fromLatin1(c.typed));
        ASSERT_NE(ctrl.GetInPlaceEdit(), nullptr);
        EXPECT_EQ(tree.GetRoot()->m_type, c.kind);
        EXPECT_EQ(ctrl.GetInPlaceEdit()->text(), QString::fromLatin1(c.typed));
        // Tab commits the edit and closes the editor.
        QTest::keyClick(ctrl.GetInPlaceEdit(), Qt::Key_Tab);
        EXPECT_EQ(ctrl.GetInPlaceEdit(), nullptr);
        EXPECT_EQ(shape(), "'" + std::string(c.typed) + "'");
    }
}

TEST_F(FormulaCtrlTest, ArrowsSpaceAndDelete)
{
    CNode* a = plus->GetLeft();
    click(a);
    key(Qt::Key_Left); // no left child: unchanged
    EXPECT_EQ(tree.GetSelected(), a);
    // Up selects the parent; below, Right selects the right child and Left the left child.
    key(Qt::Key_Up);
    EXPECT_EQ(tree.GetSelected(), plus);
    key(Qt::Key_Right);
    EXPECT_EQ(tree.GetSelected(), plus->GetRight());
    key(Qt::Key_Up);
    // Space toggles between mode 2 (the whole subtree) and mode 1.
    key(Qt::Key_Space);
    EXPECT_EQ(tree.GetSelectionMode(), 2);
    key(Qt::Key_Space);
    EXPECT_EQ(tree.GetSelectionMode(), 1);
    key(Qt::Key_Down);
    EXPECT_EQ(tree.GetSelected(), plus);

    QSignalSpy ended(&ctrl, &CFormulaCtrl::endLabelEdit);
    key(Qt::Key_Left);
    // Deleting the selected a counts as one snapshot and sends one endLabelEdit.
    key(Qt::Key_Delete);
    EXPECT_EQ(shape(), "8(-,'b')");
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(undoDepth(), 1);

    // Delete on a root variable empties the formula.
    tree.CreateRoot(FormulaKind::Variable);
    ctrl.TreeChanged();
    click(tree.GetRoot());
    key(Qt::Key_Delete);
    EXPECT_EQ(tree.GetRoot(), nullptr);
}

TEST_F(FormulaCtrlTest, HoverFollowsThePointerAndIsForgottenWhenTheTreeChanges)
{
    CNode* a = plus->GetLeft();
    QTest::mouseMove(ctrl.viewport(), centre(a));
    // The hover follows plain mouse moves, with no button pressed.
    EXPECT_EQ(ctrl.GetHoverNode(), a);
    const QImage outlined = ctrl.viewport()->grab().toImage();
    QTest::mouseMove(ctrl.viewport(), centre(plus));
    EXPECT_EQ(ctrl.GetHoverNode(), plus);
    // Hovering a different node changes the painted viewport, which shows that the hover is drawn.
    EXPECT_NE(ctrl.viewport()->grab().toImage(), outlined);

    QTest::mouseMove(ctrl.viewport(), centre(a));
    click(a);
    key(Qt::Key_Delete);
    // The hovered a is the node that was deleted, and the hover is cleared instead of staying on
    // it.
    EXPECT_EQ(ctrl.GetHoverNode(), nullptr);
}

TEST_F(FormulaCtrlTest, SpaceOnAFractionSwitchesBetweenBarAndWholeFraction)
{
    CNode* fraction = tree.CreateRoot(FormulaKind::Division);
    fraction->SetLeft(CBinTree::CreateNode(FormulaKind::Number));
    fraction->SetRight(CBinTree::CreateNode(FormulaKind::Number));
    ctrl.TreeChanged();
    click(fraction);
    EXPECT_EQ(tree.GetSelected(), fraction);
    const QImage bar = ctrl.viewport()->grab().toImage();
    key(Qt::Key_Space);
    const QImage whole = ctrl.viewport()->grab().toImage();
    EXPECT_EQ(tree.GetSelectionMode(), 2);
    // Mode 1 and mode 2 on a fraction paint differently.
    EXPECT_NE(bar, whole);
}

TEST_F(FormulaCtrlTest, CopyAndPasteOntoPlaceholders)
{
    // Nothing selected: the clipboard stays as it was.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

    click(plus);
    // Space switches to mode 2; copying then puts the subtree on the clipboard in the control's
    // own format and leaves the tree unchanged.
    key(Qt::Key_Space);
    key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("MFCFormulaCtrl")));
    EXPECT_EQ(shape(), "8('a','b')");

    // Not onto a node that is not a placeholder.
    click(plus->GetLeft());
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shape(), "8('a','b')");

    plus->SetLeft(CBinTree::CreateNode(FormulaKind::PlaceHolder));
    ctrl.TreeChanged();
    click(plus->GetLeft());
    ASSERT_EQ(tree.GetSelected()->m_type, FormulaKind::PlaceHolder);
    // Shift+Insert pastes like Ctrl+V: the placeholder becomes a + b, and nothing stays selected
    // afterwards.
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(shape(), "8(8('a','b'),'b')");
    EXPECT_EQ(tree.GetSelected(), nullptr);

    // Onto a root placeholder the subtree becomes the whole formula.
    tree.CreateRoot(FormulaKind::PlaceHolder);
    ctrl.TreeChanged();
    click(tree.GetRoot());
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shape(), "8('a','b')");

    // Cut keeps the subtree on the clipboard and leaves a placeholder.
    click(tree.GetRoot()->GetRight());
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(shape(), "8('a',-)");
    ctrl.SelectAll();
    EXPECT_EQ(tree.GetSelected(), tree.GetRoot());
    EXPECT_EQ(tree.GetSelectionMode(), 2);
}

TEST_F(FormulaCtrlTest, UnreadableClipboardChangesNothingAndIsReportedOnce)
{
    // This is a real record of a + b with its last 5 bytes cut off.
    QByteArray damaged = CBinTree::CopyRecord(*plus);
    damaged.chop(5);
    // The cases are an empty record, a very short one, a very large one and a truncated one, and
    // every one of them must be refused.
    const QList<QByteArray> records = {QByteArray(), QByteArray(3, '\x01'), QByteArray(1000000, '\xFF'), damaged};
    for (const QByteArray& record : records) {
        SCOPED_TRACE(record.size());
        tree.CreateRoot(FormulaKind::PlaceHolder);
        tree.TakeSnapshot();
        ctrl.TreeChanged();
        // The depth is taken after the snapshot, so the test can show that a refused paste adds
        // none.
        const int depth = undoDepth();
        // setMimeData hands the object to the clipboard, which owns it from then on.
        auto* data = new QMimeData;
        data->setData(QStringLiteral("MFCFormulaCtrl"), record);
        QGuiApplication::clipboard()->setMimeData(data);
        // A new recorder is made for each record, so the message count starts at zero every round.
        MessageBoxRecorder recorder;
        click(tree.GetRoot());
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shape(), "6");
        // Exactly one message is shown for each refused paste.
        EXPECT_EQ(recorder.messages().size(), 1);
        EXPECT_EQ(undoDepth(), depth);
        // The same through a drop.
        EXPECT_FALSE(ctrl.OnDrop(data, Qt::CopyAction, centre(tree.GetRoot())));
        EXPECT_EQ(recorder.messages().size(), 2);
        EXPECT_EQ(shape(), "6");
    }
}

TEST_F(FormulaCtrlTest, ReadOnlyWindowOnlyShowsAndScrolls)
{
    // In read-only mode clicks select nothing, and keys change nothing even when a selection is
    // set directly.
    ctrl.SetReadOnly(true);
    click(plus);
    EXPECT_EQ(tree.GetSelected(), nullptr);
    tree.Select(plus->GetLeft(), 1);
    key(Qt::Key_Delete);
    key(Qt::Key_X);
    EXPECT_EQ(shape(), "8('a','b')");
    EXPECT_EQ(ctrl.GetInPlaceEdit(), nullptr);

    // The window can still produce data, but that data is refused when dragged over or dropped on
    // the same window.
    const std::unique_ptr<QMimeData> data = ctrl.CreateDataSource();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(ctrl.OnDragOver(data.get(), {}, centre(plus)), Qt::IgnoreAction);
    EXPECT_FALSE(ctrl.OnDrop(data.get(), Qt::CopyAction, centre(plus)));

    // A formula wider than the window still scrolls.
    CNode* node = tree.GetRoot();
    // Each round puts a new plus, with a Number on its left, in place of the current right
    // subtree, which moves under it; node then steps down so the next plus nests deeper. After the
    // first round the root is plus(a, plus(Number, b)).
    for (int i = 0; i < 30; ++i) {
        std::unique_ptr<CNode> sum = CBinTree::CreateNode(FormulaKind::Plus);
        sum->SetLeft(CBinTree::CreateNode(FormulaKind::Number));
        sum->SetRight(node->TakeRight());
        node->SetRight(std::move(sum));
        node = node->GetRight();
    }
    ctrl.TreeChanged();
    // Thirty more terms make the formula wider than the 300-pixel window, so the scroll bar has a
    // range to move in.
    ASSERT_GT(ctrl.horizontalScrollBar()->maximum(), 0);
    QTest::keyClick(ctrl.horizontalScrollBar(), Qt::Key_End);
    EXPECT_EQ(ctrl.horizontalScrollBar()->value(), ctrl.horizontalScrollBar()->maximum());
}

// A window whose drags are dropped by the test, at a point of the same
// window or of another one, instead of a platform drag.
class DragCtrl : public CFormulaCtrl
{
public:
    // Called in place of a platform drag and given the drag's data; whatever it answers becomes
    // the drag's result.
    std::function<Qt::DropAction(const QMimeData*)> dropper;

protected:
    Qt::DropAction ExecDrag(std::unique_ptr<QMimeData> data) override { return dropper(data.get()); }
};

class FormulaDragTest : public ::testing::Test
{
protected:
    // The tree is 2 + ([] + b), and it gets a snapshot so that CanUndo stays false until a drop
    // changes something. Only the mouse-drag test shows the window.
    void SetUp() override
    {
        // 2 + ([] + b)
        CNode* root = tree.CreateRoot(FormulaKind::Plus);
        std::unique_ptr<CNode> two = CBinTree::CreateNode(FormulaKind::Number);
        two->SetText(QStringLiteral("2"));
        root->SetLeft(std::move(two));
        std::unique_ptr<CNode> inner = CBinTree::CreateNode(FormulaKind::Plus);
        inner->SetLeft(CBinTree::CreateNode(FormulaKind::PlaceHolder));
        std::unique_ptr<CNode> b = CBinTree::CreateNode(FormulaKind::Variable);
        b->SetText(QStringLiteral("b"));
        inner->SetRight(std::move(b));
        root->SetRight(std::move(inner));
        tree.TakeSnapshot();
        ctrl.SetDCFactory([](QPainter* painter) { return std::make_unique<CFixedFormulaDC>(painter); });
        ctrl.SetTree(&tree);
        ctrl.resize(300, 120);
    }

    QPoint centre(const CNode* node) { return ctrl.SymbolRectInViewport(node).center(); }
    // This is the [] inside the inner plus.
    CNode* placeholder() { return tree.GetRoot()->GetRight()->GetLeft(); }
    std::string shape() const { return FormulaShape(tree.GetRoot()); }

    // Drags the node (selected in mode 2) and drops it on the target with
    // Ctrl held or not; gives what the drop answered.
    bool dragOnto(CNode* node, CNode* target, bool control)
    {
        // The control is measured again so centre() matches the current tree; the node is selected
        // in mode 2 because a drag carries the selected subtree.
        ctrl.TreeChanged();
        tree.Select(node, 2);
        // The drop point is fixed before the drag starts.
        const QPoint at = centre(target);
        bool dropped = false;
        // Asks OnDragOver for the effect, with or without Ctrl, and drops only if that effect is
        // not Ignore. The dropped flag is captured by reference and read after StartDrag returns.
        ctrl.dropper = [&](const QMimeData* data) {
            const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
            const Qt::DropAction effect = ctrl.OnDragOver(data, modifiers, at);
            if (effect == Qt::IgnoreAction)
                return Qt::IgnoreAction;
            dropped = ctrl.OnDrop(data, effect, at);
            return dropped ? effect : Qt::IgnoreAction;
        };
        ctrl.StartDrag();
        return dropped;
    }

    CBinTree tree;
    DragCtrl ctrl;
};

TEST_F(FormulaDragTest, MoveAndCopyOntoAPlaceholder)
{
    // With Ctrl held, the 2 is copied into the placeholder and the source stays where it was.
    EXPECT_TRUE(dragOnto(tree.GetRoot()->GetLeft(), placeholder(), true));
    EXPECT_EQ(shape(), "8('2',8('2','b'))");
    tree.Undo();
    EXPECT_EQ(shape(), "8('2',8(6,'b'))");

    // Without Ctrl the 2 moves, and the place it left is emptied.
    EXPECT_TRUE(dragOnto(tree.GetRoot()->GetLeft(), placeholder(), false));
    EXPECT_EQ(shape(), "8(-,8('2','b'))");
    // One snapshot for the move: Undo gives the state before it, Redo the
    // moved state with one copy.
    tree.Undo();
    EXPECT_EQ(shape(), "8('2',8(6,'b'))");
    tree.Redo();
    EXPECT_EQ(shape(), "8(-,8('2','b'))");
}

TEST_F(FormulaDragTest, DraggingWithTheMouseStartsOnASubtreeOnly)
{
    ctrl.resize(300, 120);
    ctrl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
    int drags = 0;
    ctrl.dropper = [&](const QMimeData*) {
        ++drags;
        return Qt::IgnoreAction;
    };
    CNode* two = tree.GetRoot()->GetLeft();
    // Mode 1: moving with the button down only changes the hover.
    QTest::mouseClick(ctrl.viewport(), Qt::LeftButton, {}, centre(two));
    QTest::mousePress(ctrl.viewport(), Qt::LeftButton, {}, centre(two));
    QTest::mouseMove(ctrl.viewport(), centre(placeholder()));
    QTest::mouseRelease(ctrl.viewport(), Qt::LeftButton, {}, centre(placeholder()));
    EXPECT_EQ(drags, 0);
    // A double click held down selects the subtree, and moving drags it; a
    // refused drop keeps the tree.
    QTest::mouseMove(ctrl.viewport(), centre(two));
    QTest::mouseClick(ctrl.viewport(), Qt::LeftButton, {}, centre(two));
    // These events are sent directly with the left button reported as held, so the move after the
    // double click is seen as a drag with the button down.
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent event(type, at, ctrl.viewport()->mapToGlobal(at), button, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ctrl.viewport(), &event);
    };
    send(QEvent::MouseButtonDblClick, centre(two), Qt::LeftButton);
    ASSERT_EQ(tree.GetSelectionMode(), 2);
    send(QEvent::MouseMove, centre(placeholder()), Qt::NoButton);
    EXPECT_EQ(drags, 1);
    // The dropper refuses the drop, so the tree and the selection of the 2 are both unchanged.
    EXPECT_EQ(shape(), "8('2',8(6,'b'))");
    EXPECT_EQ(tree.GetSelected(), tree.GetRoot()->GetLeft());
}

TEST_F(FormulaDragTest, NoDropIntoTheDraggedSubtree)
{
    CNode* inner = tree.GetRoot()->GetRight();
    // The inner plus can't be dropped onto its own placeholder child, and the placeholder can't be
    // dropped onto itself; both are refused without taking a snapshot.
    EXPECT_FALSE(dragOnto(inner, placeholder(), false));
    EXPECT_FALSE(dragOnto(placeholder(), placeholder(), false));
    EXPECT_EQ(shape(), "8('2',8(6,'b'))");
    EXPECT_FALSE(tree.CanUndo());
    // Only placeholders take drops.
    EXPECT_FALSE(dragOnto(tree.GetRoot()->GetLeft(), inner->GetRight(), false));
    EXPECT_EQ(shape(), "8('2',8(6,'b'))");
}

TEST_F(FormulaDragTest, DropFromAnotherWindowIsRecordedAtThePaste)
{
    CBinTree other;
    MakeSumFormula(other);
    CFormulaCtrl source;
    source.SetTree(&other);
    // The other tree's root is selected in mode 2, so the data carries the whole a + b.
    other.Select(other.GetRoot(), 2);
    const std::unique_ptr<QMimeData> data = source.CreateDataSource();
    ASSERT_NE(data, nullptr);
    const QPoint at = centre(placeholder());
    // Without a modifier the offered action is Move; with Ctrl it is Copy.
    EXPECT_EQ(ctrl.OnDragOver(data.get(), {}, at), Qt::MoveAction);
    EXPECT_EQ(ctrl.OnDragOver(data.get(), Qt::ControlModifier, at), Qt::CopyAction);
    // The drop puts a + b into the placeholder as a single undoable step.
    EXPECT_TRUE(ctrl.OnDrop(data.get(), Qt::MoveAction, at));
    EXPECT_EQ(shape(), "8('2',8(8('a','b'),'b'))");
    tree.Undo();
    EXPECT_EQ(shape(), "8('2',8(6,'b'))");

    // Data without the format is refused.
    QMimeData text;
    // This is plain text, without the formula's clipboard format.
    text.setText(QStringLiteral("a + b"));
    EXPECT_EQ(ctrl.OnDragOver(&text, {}, at), Qt::IgnoreAction);
    EXPECT_FALSE(ctrl.OnDrop(&text, Qt::MoveAction, at));
}

} // namespace
