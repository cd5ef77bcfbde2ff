// ctest-label: designview
#include "editor/design/design_undo_stack.h"

#include <gtest/gtest.h>

namespace {

// Builds a state that differs only in its body text, so comparing two states here comes down to
// comparing bodies.
DesignPageState state(const char* body)
{
    DesignPageState s;
    s.body = QString::fromLatin1(body);
    return s;
}

TEST(DesignUndoStackTest, TitlesNewestFirstAndUndoOfTwoPutsTheOriginalBack)
{
    DesignUndoStack stack;
    stack.Reset(state("<p>a</p>"));
    stack.Push(QStringLiteral("Typing"), state("<p>ab</p>"));
    stack.Push(QStringLiteral("Bold"), state("<p><b>ab</b></p>"));

    // Undo titles run newest first. After undoing both steps, the redo titles run in the order the
    // steps will be redone: "Typing", then "Bold".
    EXPECT_EQ(stack.UndoTitles(), (QStringList{QStringLiteral("Bold"), QStringLiteral("Typing")}));
    EXPECT_TRUE(stack.RedoTitles().isEmpty());
    // UndoTarget(n) previews the state n steps back without moving the stack. With two steps, n =
    // 3 asks for more than exists and gives no value.
    ASSERT_EQ(stack.UndoTarget(2), state("<p>a</p>"));
    EXPECT_FALSE(stack.UndoTarget(3).has_value());

    // CommitUndo(2) moves two steps at once. It lands on the state given to Reset, which is the
    // save point, so the page is unmodified.
    stack.CommitUndo(2);
    EXPECT_EQ(stack.Current(), state("<p>a</p>"));
    EXPECT_FALSE(stack.IsModified());
    EXPECT_EQ(stack.RedoTitles(), (QStringList{QStringLiteral("Typing"), QStringLiteral("Bold")}));
    EXPECT_EQ(stack.RedoTarget(1), state("<p>ab</p>"));

    stack.CommitRedo(2);
    EXPECT_EQ(stack.Current(), state("<p><b>ab</b></p>"));
    EXPECT_TRUE(stack.IsModified());
}

TEST(DesignUndoStackTest, ModifiedFollowsTheSavePointAndTheDirtyMark)
{
    // IsModified is true when the current step is not the save point, or when the dirty mark is
    // set.
    DesignUndoStack stack;
    stack.Reset(state("<p>a</p>"));
    EXPECT_FALSE(stack.IsModified());

    stack.Push(QStringLiteral("Typing"), state("<p>ab</p>"));
    EXPECT_TRUE(stack.IsModified());
    stack.CommitUndo(1);
    EXPECT_FALSE(stack.IsModified()) << "a change and its undo leave the page unmodified";

    stack.SetDirty(true);
    EXPECT_TRUE(stack.IsModified());
    stack.SetDirty(false);
    EXPECT_FALSE(stack.IsModified());

    // Saved after one step: undoing it is a change, redoing it is not.
    stack.CommitRedo(1);
    // SetDirty(false) doubles as the save here. It moves the save point to the current step (one
    // after the start), so the start now counts as modified.
    stack.SetDirty(false);
    stack.CommitUndo(1);
    EXPECT_TRUE(stack.IsModified());
    stack.CommitRedo(1);
    EXPECT_FALSE(stack.IsModified());

    // A new step after an undo drops the saved step: no way back to it.
    stack.CommitUndo(1);
    // Pushing after an undo drops every redo step, the saved one included. No step matches the
    // save point any more, so going back to the start still reports a change.
    stack.Push(QStringLiteral("Typing"), state("<p>ac</p>"));
    EXPECT_EQ(stack.RedoCount(), 0);
    stack.CommitUndo(1);
    EXPECT_TRUE(stack.IsModified());
}

TEST(DesignUndoStackTest, AStepThatChangedNothingIsNotKeptAndALoadStartsANewHistory)
{
    DesignUndoStack stack;
    stack.Reset(state("<p>a</p>"));
    // The pushed state equals the current one, so no step is recorded.
    stack.Push(QStringLiteral("Formatting"), state("<p>a</p>"));
    EXPECT_EQ(stack.UndoCount(), 0);

    stack.Push(QStringLiteral("Typing"), state("<p>ab</p>"));
    stack.SetDirty(true);
    // Reset starts a new history: it clears both the steps and the dirty mark.
    stack.Reset(state("<p>other</p>"));
    EXPECT_EQ(stack.UndoCount(), 0);
    EXPECT_FALSE(stack.IsModified());
}

TEST(DesignPageStateTest, PutsHeadBodyAndBodyAttributesBack)
{
    // The saved state covers the title, the body content and the body's attributes. Applying it
    // replaces them, drops the extra style element, and removes the style attribute that the saved
    // body lacked.
    HtmlDocument before = HtmlDocument::fromText(QStringLiteral(
        "<html><head><title>T</title></head><body class=\"a\"><p id=\"x\">one</p></body></html>"));
    const DesignPageState saved = DesignPageState::of(before);

    HtmlDocument after = HtmlDocument::fromText(QStringLiteral(
        "<html><head><title>U</title><style>p{}</style></head><body style=\"color:red\"><p>two</p></body></html>"));
    ASSERT_TRUE(saved.applyTo(after));
    EXPECT_EQ(DesignPageState::of(after), saved);
    EXPECT_EQ(after.title(), QStringLiteral("T"));
    EXPECT_FALSE(after.body().hasAttribute(QStringLiteral("style")));
    EXPECT_EQ(after.body().attributeText(QStringLiteral("class")), QStringLiteral("a"));
}

} // namespace
