// ctest-label: designview
// The scope's bookkeeping over a page of the test's own: what reaches the
// page, what the undo stack keeps, and what is refused while the page is held.
#include "editor/design/design_editing_scope.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

const char* const kPage = "<html><head><title>T</title></head><body><p id=\"a\">one</p><p id=\"b\">two</p></body></html>";

// The live document is the page. Each snapshot becomes the base that RollBack restores, and each
// journal's fate comes from the answers queue.
class FakePage : public IDesignPagePort
{
public:
    FakePage() : live(HtmlDocument::fromText(QString::fromLatin1(kPage))) {}

    void FlushBridge() override { ++flushes; }
    HtmlDocument TakeSnapshot() override
    {
        ++snapshots;
        // A failed snapshot is returned as an empty document.
        if (snapshotFails)
            return {};
        HtmlDocument snapshot = HtmlDocument::fromText(live.toHtml());
        base = DesignPageState::of(snapshot);
        return snapshot;
    }
    DesignSelection SelectionOf(const HtmlDocument& snapshot) const override
    {
        DesignSelection selection;
        // A type 1 selection puts the caret in the element named by caretId, with end offset 3.
        selection.type = 1;
        selection.startElement = selection.endElement = snapshot.elementById(caretId);
        selection.endOffset = 3;
        return selection;
    }
    JournalResult ApplyJournal(const HtmlDocument& mirror) override
    {
        // Answers are taken front first, and once the queue is empty every journal applies.
        const JournalResult result = answers.empty() ? JournalResult::Applied : answers.front();
        if (!answers.empty())
            answers.pop_front();
        // An applied journal reaches live and becomes the new base. A timed-out one waits in
        // queued until applyQueued. A refused one changes nothing.
        if (result == JournalResult::Applied) {
            DesignPageState::of(mirror).applyTo(live);
            base = DesignPageState::of(mirror);
        } else if (result == JournalResult::TimedOut) {
            queued = DesignPageState::of(mirror);
        }
        return result;
    }
    bool RollBack(HtmlDocument& mirror) override { return base.applyTo(mirror); }
    void BlockInput(bool blocked) override { inputBlocked = blocked; }
    void PlaceCaret(const DesignCaret& caret) override { carets.push_back(caret); }
    // The pending title is handed out once and then emptied.
    QString TakePendingEditTitle() override { return std::exchange(pendingTitle, QString()); }

    // The page applies a journal that had timed out.
    void applyQueued() { queued.applyTo(live); }
    // The person typed in the page.
    void type(const QString& text)
    {
        // Typing changes live directly, outside any scope, and leaves a "Typing" title for the
        // next read.
        live.elementById(QStringLiteral("a")).setInnerText(text);
        pendingTitle = QStringLiteral("Typing");
    }
    QString text(const char* id) const { return live.elementById(QString::fromLatin1(id)).innerText(); }

    HtmlDocument live;
    DesignPageState base;
    DesignPageState queued;
    std::deque<JournalResult> answers;
    QString caretId = QStringLiteral("a");
    std::vector<DesignCaret> carets;
    QString pendingTitle;
    bool snapshotFails = false;
    bool inputBlocked = false;
    int flushes = 0;
    int snapshots = 0;
};

class DesignEditingScopeTest : public testing::Test
{
protected:
    // The history starts at the loaded page's state, so the first step is measured from it.
    DesignEditingScopeTest() { history.Reset(DesignPageState::of(page.live)); }

    FakePage page;
    DesignUndoStack history;
    // Members are built in the order declared, so page and history exist before the scope is given
    // references to them.
    DesignEditingScope scope{page, history};
};

TEST_F(DesignEditingScopeTest, TwoUnitsOfOneScopeShareTheMirrorAndCloseOneStepEach)
{
    // Begin flushes the bridge once, blocks input and takes a snapshot whose selection puts the
    // caret in p#a.
    ASSERT_TRUE(scope.Begin());
    EXPECT_TRUE(page.inputBlocked);
    EXPECT_EQ(page.flushes, 1);
    HtmlDocument* mirror = &scope.Mirror();
    const auto range = HtmlGetSelectionRange(scope.Selection());
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->startElement.id(), QStringLiteral("a"));

    // A dialog keeps a handle into the mirror across its units.
    HtmlElement held = scope.Mirror().elementById(QStringLiteral("b"));
    const auto first = scope.Unit(QStringLiteral("Insert"), [](HtmlDocument& document) {
        return document.elementById(QStringLiteral("a"))
            .insertAdjacentHtml(HtmlAdjacent::AfterEnd, QStringLiteral("<p id=\"n\">new</p>"));
    });
    ASSERT_TRUE(first.applied());
    // value holds what the unit's function returned, here the result of insertAdjacentHtml.
    EXPECT_EQ(first.value, true);
    EXPECT_EQ(&scope.Mirror(), mirror);

    const UnitOutcome second = scope.Unit(QStringLiteral("Edit"), [&](HtmlDocument& document) {
        document.elementById(QStringLiteral("n")).setInnerText(QStringLiteral("changed"));
        // held was taken from the mirror before the first unit, and the mirror is the same object,
        // so this change reaches the page.
        held.setAttribute(QStringLiteral("class"), QStringLiteral("k"));
    });
    EXPECT_EQ(second, UnitOutcome::Applied);
    scope.End();

    EXPECT_FALSE(page.inputBlocked);
    EXPECT_EQ(page.text("n"), QStringLiteral("changed"));
    EXPECT_EQ(page.live.elementById(QStringLiteral("b")).className(), QStringLiteral("k"));
    // Each unit closes as its own step, newest first.
    EXPECT_EQ(history.UndoTitles(), (QStringList{QStringLiteral("Edit"), QStringLiteral("Insert")}));
    EXPECT_EQ(history.Current(), DesignPageState::of(page.live));
}

TEST_F(DesignEditingScopeTest, ARefusedUnitLeavesPageMirrorAndHistoryAsTheyWere)
{
    ASSERT_TRUE(scope.Begin());
    const QString mirrorBefore = scope.Mirror().toHtml();
    const QString pageBefore = page.live.toHtml();
    // Only this unit's journal is refused. Later journals fall back to Applied.
    page.answers = {IDesignPagePort::JournalResult::Refused};

    const UnitOutcome outcome = scope.Unit(QStringLiteral("Delete"), [](HtmlDocument& document) {
        document.elementById(QStringLiteral("b")).remove();
    });
    EXPECT_EQ(outcome, UnitOutcome::Refused);
    // The unit's removal was rolled back from the base taken at Begin.
    EXPECT_EQ(scope.Mirror().toHtml(), mirrorBefore);
    EXPECT_EQ(page.live.toHtml(), pageBefore);
    EXPECT_EQ(history.UndoCount(), 0);

    // The scope goes on: the next unit applies.
    EXPECT_EQ(scope.Unit(QStringLiteral("Edit"), [](HtmlDocument& document) {
        document.elementById(QStringLiteral("b")).setInnerText(QStringLiteral("three"));
    }), UnitOutcome::Applied);
    scope.End();
    EXPECT_EQ(page.text("b"), QStringLiteral("three"));
    EXPECT_EQ(history.UndoCount(), 1);
}

TEST_F(DesignEditingScopeTest, AfterATimeOutFurtherUnitsFailAtOnceAndEndTakesThePagesRealState)
{
    ASSERT_TRUE(scope.Begin());
    page.answers = {IDesignPagePort::JournalResult::TimedOut};
    EXPECT_EQ(scope.Unit(QStringLiteral("Table"), [](HtmlDocument& document) {
        document.elementById(QStringLiteral("b")).setInnerText(QStringLiteral("late"));
    }), UnitOutcome::TimedOut);

    bool ran = false;
    // After a timeout the scope runs no further unit functions and reports TimedOut at once.
    EXPECT_EQ(scope.Unit(QStringLiteral("Cell"), [&](HtmlDocument&) { ran = true; }), UnitOutcome::TimedOut);
    EXPECT_FALSE(ran);

    page.applyQueued(); // the page got to it after all
    const int snapshots = page.snapshots;
    // End takes one more snapshot and records it under the timed-out unit's title, so the history
    // matches what the page really did.
    scope.End();
    EXPECT_EQ(page.snapshots, snapshots + 1);
    EXPECT_EQ(history.UndoTitles(), QStringList{QStringLiteral("Table")});
    EXPECT_EQ(history.Current(), DesignPageState::of(page.live));
    EXPECT_FALSE(page.inputBlocked);
}

TEST_F(DesignEditingScopeTest, TheHeldPageRefusesScopesUndoAndReads)
{
    ASSERT_TRUE(scope.Begin());
    EXPECT_TRUE(scope.IsHeld());
    // While the scope is held, a second Begin, a read and an undo are all refused.
    EXPECT_FALSE(scope.Begin());
    EXPECT_TRUE(scope.CurrentPage().isNull());
    EXPECT_FALSE(scope.Undo(1));
    scope.End();
    EXPECT_FALSE(scope.IsHeld());
    // Outside any scope, RunUnit returns NoScope.
    EXPECT_EQ(scope.RunUnit(QStringLiteral("x"), [](HtmlDocument&) {}), UnitOutcome::NoScope);

    {
        // A Wait also holds the page, but its holder may read.
        const DesignEditingScope::Wait wait(scope);
        EXPECT_FALSE(scope.Begin());
        EXPECT_FALSE(scope.CurrentPage().isNull()) << "the holder of a wait reads the page";
    }
    EXPECT_TRUE(scope.Begin());
    scope.End();

    page.snapshotFails = true;
    // A failed snapshot makes Begin fail and leaves the page neither held nor blocked.
    EXPECT_FALSE(scope.Begin());
    EXPECT_FALSE(scope.IsHeld());
    EXPECT_FALSE(page.inputBlocked);
}

TEST_F(DesignEditingScopeTest, EngineEditsCloseAsStepsAndUndoPutsStatesBackThroughThePage)
{
    const DesignPageState loaded = DesignPageState::of(page.live);
    page.type(QStringLiteral("abc"));
    // Reading the page picks up the pending typing as a step of its own.
    ASSERT_FALSE(scope.CurrentPage().isNull());
    EXPECT_EQ(history.UndoTitles(), QStringList{QStringLiteral("Typing")});

    // RunCommand opens a scope for one unit and closes it.
    EXPECT_EQ(scope.RunCommand(QStringLiteral("Formatting"), [](HtmlDocument& document) {
        document.elementById(QStringLiteral("a")).setAttribute(QStringLiteral("class"), QStringLiteral("c"));
    }), UnitOutcome::Applied);

    // Typing again without a read: the undo takes that first.
    page.type(QStringLiteral("abcd"));
    // Undo first closes the "abcd" typing as a third step and then undoes it, which leaves Typing
    // and Formatting.
    ASSERT_TRUE(scope.Undo(1));
    EXPECT_EQ(page.text("a"), QStringLiteral("abc"));
    EXPECT_EQ(history.UndoCount(), 2);

    // Undoing both returns the page to the loaded state, so the history counts as unmodified.
    ASSERT_TRUE(scope.Undo(2));
    EXPECT_EQ(DesignPageState::of(page.live), loaded);
    EXPECT_FALSE(history.IsModified());

    page.answers = {IDesignPagePort::JournalResult::Refused};
    // The refused journal fails the redo, and all three steps stay on the redo stack.
    EXPECT_FALSE(scope.Redo(1));
    EXPECT_EQ(history.RedoCount(), 3);
    EXPECT_TRUE(scope.Redo(3));
    EXPECT_EQ(page.text("a"), QStringLiteral("abcd"));

    // The page writing the same state in other words is no step.
    page.live.elementById(QStringLiteral("b")).setAttribute(QStringLiteral("title"), QString());
    ASSERT_FALSE(scope.CurrentPage().isNull());
    // An empty title attribute compares equal to the state before it, so the count stays at 3.
    EXPECT_EQ(history.UndoCount(), 3);
    EXPECT_EQ(history.Current(), DesignPageState::of(page.live));
}

} // namespace

// The caret goes back where a unit leaves it (its element wherever the unit
// moved it, or the same place when the unit replaced it) and where each state
// put back by undo and redo had it. Elements are numbered html 1, head 2,
// title 3, body 4, p#a 5, p#b 6.
TEST_F(DesignEditingScopeTest, TheCaretIsPutBackAfterUnitsUndoAndRedo)
{
    // caret(n) spans element n from offset 0 to offset 3.
    const auto caret = [](int element) { return DesignCaret{element, 0, element, 3, 0}; };
    ASSERT_TRUE(scope.Begin());
    // Inserting a P before p#a moves p#a from element 5 to element 6.
    ASSERT_TRUE(scope.Unit(QStringLiteral("Insert"), [](HtmlDocument& d) {
        d.elementById(QStringLiteral("a")).insertAdjacentHtml(HtmlAdjacent::BeforeBegin, QStringLiteral("<p>new</p>"));
    }) == UnitOutcome::Applied);
    // Replacing the body's content keeps the caret at the same place, element 6.
    ASSERT_TRUE(scope.Unit(QStringLiteral("Replace"), [](HtmlDocument& d) {
        d.body().setInnerHtml(QStringLiteral("<p id=\"r\">x</p><p>only</p>"));
    }) == UnitOutcome::Applied);
    scope.End();
    EXPECT_EQ(page.carets, (std::vector<DesignCaret>{caret(6), caret(6)}));

    page.carets.clear();
    // Each Undo or Redo call places one caret, for the state it put back: 5 after undoing both
    // steps, then 6 after redoing the insert.
    ASSERT_TRUE(scope.Undo(2));
    ASSERT_TRUE(scope.Redo(1));
    EXPECT_EQ(page.carets, (std::vector<DesignCaret>{caret(5), caret(6)}));

    // Without a selection nothing is placed.
    page.carets.clear();
    // No element has the id "none", so the selection has no element and no caret is placed.
    page.caretId = QStringLiteral("none");
    EXPECT_EQ(scope.RunCommand(QStringLiteral("Edit"), [](HtmlDocument& d) {
        d.body().setAttribute(QStringLiteral("class"), QStringLiteral("k"));
    }), UnitOutcome::Applied);
    EXPECT_TRUE(page.carets.empty());
}
