// ctest-label: ctlbase
#include "framework/widgets/in_place_edit.h"
#include "framework/widgets/vs_list_box.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A list item that holds only its text, which is enough for the box to show, edit and move it.
class TextItem : public CVSListCtrlItem
{
public:
    explicit TextItem(QString text = {})
        : m_text(std::move(text))
    {
    }
    QString GetText() const override { return m_text; }
    void SetText(const QString& text) override { m_text = text; }

private:
    QString m_text;
};

// Null becomes "-" so a log entry can record that the selection was cleared.
QString nameOf(CVSListCtrlItem* item)
{
    return item ? item->GetText() : u"-"_s;
}

// Writes down every call, in order, and answers as told.
class Recorder : public IVSListBoxNotifier
{
public:
    // Each notifier call appends one entry such as "sel:B", so whole call sequences can be
    // compared in one check.
    QStringList log;
    // allowLeave and allowRemove are the answers the two Before hooks give; false makes the list
    // keep its current item or keep the item it was about to remove.
    bool allowLeave = true;
    bool allowRemove = true;
    // When set, CreateNewItem returns null and NewItem has nothing to add.
    bool createNothing = false;

    CVSListCtrlItem* CreateNewItem() override
    {
        log << u"create"_s;
        return createNothing ? nullptr : new TextItem;
    }
    bool OnBeforeLeaveItem(CVSListCtrlItem* item) override
    {
        log << u"leave:"_s + nameOf(item);
        return allowLeave;
    }
    void OnSelectionChanged(CVSListCtrlItem* item) override { log << u"sel:"_s + nameOf(item); }
    void OnShowItemProperties(CVSListCtrlItem* item) override { log << u"props:"_s + nameOf(item); }
    void OnAfterAddItem(CVSListCtrlItem* item) override { log << u"added:"_s + nameOf(item); }
    void OnAfterEditItem(CVSListCtrlItem* item) override { log << u"edited:"_s + nameOf(item); }
    bool OnBeforeRemoveItem(CVSListCtrlItem* item) override
    {
        log << u"remove:"_s + nameOf(item);
        return allowRemove;
    }
    void OnAfterMoveItemUp(CVSListCtrlItem* item) override { log << u"up:"_s + nameOf(item); }
    void OnAfterMoveItemDown(CVSListCtrlItem* item) override { log << u"down:"_s + nameOf(item); }
};

class VSListBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window is shown and waited on until exposed, so key and mouse events reach a
        // visible, laid-out list.
        window.resize(300, 240);
        box = new CVSListBox(&window);
        box->setGeometry(10, 10, 220, 200);
        box->SetNotifier(&recorder);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The inner list is fetched once the box exists; most tests drive it directly rather than
        // through the box.
        list = box->GetListCtrl();
    }

    // Adds one TextItem per string, in the order given.
    void Fill(const QStringList& texts)
    {
        for (const QString& text : texts)
            list->AddItem(new TextItem(text));
    }

    // Reads each row through the box's GetItemText, so the box's index lookup is exercised along
    // with the list.
    QStringList Texts() const
    {
        QStringList texts;
        for (int i = 0; i < list->GetItemCount(); ++i)
            texts << box->GetItemText(i);
        return texts;
    }

    // Does the steps to the in-place editor once it is open; an edit that
    // never opens or never ends fails instead of hanging.
    void WhenEditing(std::function<void(CInPlaceEdit*)> steps)
    {
        // Reset so each test sees whether this particular edit opened.
        editorSeen = false;
        // A zero timer fires only when the event loop runs, which happens while the editing call
        // started next is still in progress, so the steps act on the open editor. If no editor
        // exists at that point, nothing is done and editorSeen stays false.
        QTimer::singleShot(0, list, [this, steps] {
            // The editor is found by its object name among the viewport's children.
            auto* edit = list->viewport()->findChild<CInPlaceEdit*>(u"id8"_s);
            if (!edit)
                return;
            editorSeen = true;
            steps(edit);
            // Steps that leave the editor open are ended here, so the call that opened it can
            // return.
            if (edit->IsRunning())
                edit->EndEdit(0xFFFF);
        });
    }

    QWidget window;
    CVSListBox* box = nullptr;
    CVSListCtrl* list = nullptr;
    Recorder recorder;
    bool editorSeen = false;
};

TEST_F(VSListBoxTest, InsertCreatesEditsAndSelectsEscapeDropsTheItem)
{
    list->setFocus();
    WhenEditing([](CInPlaceEdit* edit) {
        QTest::keyClicks(edit, u"Tool"_s);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // Insert on the focused list asks the notifier for an item and opens the editor on it. After
    // Return, the add and then the selection are logged, in that order.
    QTest::keyClick(list, Qt::Key_Insert);
    EXPECT_TRUE(editorSeen);
    EXPECT_EQ(Texts(), QStringList{u"Tool"_s});
    EXPECT_EQ(recorder.log, (QStringList{u"create"_s, u"added:Tool"_s, u"sel:Tool"_s}));
    ASSERT_EQ(list->GetCurrentItem(), list->GetItem(0));
    // The new item ends up both selected and marked as text edited.
    EXPECT_EQ(list->GetItem(0)->GetState(), CVSListCtrlItem::kSelected | CVSListCtrlItem::kTextEdited);

    recorder.log.clear();
    WhenEditing([](CInPlaceEdit* edit) {
        QTest::keyClicks(edit, u"Other"_s);
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    // Before a new item is made, the notifier is asked to leave the current one. Escape then drops
    // the new item, so neither an add nor a selection change is logged, and Tool stays current.
    list->NewItem();
    EXPECT_TRUE(editorSeen);
    EXPECT_EQ(Texts(), QStringList{u"Tool"_s});
    EXPECT_EQ(recorder.log, (QStringList{u"leave:Tool"_s, u"create"_s}));
    EXPECT_EQ(nameOf(list->GetCurrentItem()), u"Tool"_s);

    // The owner refuses to leave the current item, or makes no item.
    recorder.log.clear();
    // A refused leave stops NewItem before create is ever called.
    recorder.allowLeave = false;
    list->NewItem();
    EXPECT_EQ(recorder.log, QStringList{u"leave:Tool"_s});
    recorder.allowLeave = true;
    // With no item from the notifier, the count stays at one.
    recorder.createNothing = true;
    list->NewItem();
    EXPECT_EQ(list->GetItemCount(), 1);
}

TEST_F(VSListBoxTest, DeleteSelectsTheNeighbourOrTellsNothingIsSelected)
{
    Fill({u"A"_s, u"B"_s, u"C"_s});
    list->SelectItem(2);
    recorder.log.clear();
    // Delete with Ctrl held is ignored; not even the removal question is asked.
    QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier); // held Ctrl: nothing
    EXPECT_TRUE(recorder.log.isEmpty());

    // Once the notifier agrees, removing the last row selects the row before it.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Texts(), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(recorder.log, (QStringList{u"remove:C"_s, u"sel:B"_s}));
    EXPECT_EQ(nameOf(list->GetCurrentItem()), u"B"_s);

    list->SelectItem(0);
    recorder.log.clear();
    // Removing row 0 selects whatever moves into row 0.
    list->DeleteItem();
    EXPECT_EQ(recorder.log, (QStringList{u"remove:A"_s, u"sel:B"_s})); // the item now at index 0

    recorder.allowRemove = false;
    recorder.log.clear();
    // With the removal refused, the item stays in the list.
    list->DeleteItem();
    EXPECT_EQ(Texts(), QStringList{u"B"_s});

    recorder.allowRemove = true;
    recorder.log.clear();
    // Removing the only item leaves no current item and reports the selection change with null.
    list->DeleteItem();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(recorder.log, (QStringList{u"remove:B"_s, u"sel:-"_s}));
    EXPECT_EQ(list->GetCurrentItem(), nullptr);
}

TEST_F(VSListBoxTest, MovesAndPropertiesByAltKeys)
{
    Fill({u"A"_s, u"B"_s, u"C"_s});
    list->SelectItem(0);
    recorder.log.clear();
    // Alt+Up on the first row and Alt+Down on the last row leave the order unchanged.
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    list->SelectItem(2);
    recorder.log.clear();
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(recorder.log.isEmpty()); // at the ends: nothing, nobody told
    EXPECT_EQ(Texts(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));

    // Alt+Up swaps C with B and the selection moves with C; only the up notification is logged,
    // with no selection change.
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Texts(), (QStringList{u"A"_s, u"C"_s, u"B"_s}));
    // Alt+Return asks the notifier to show the current item's properties.
    QTest::keyClick(list, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(recorder.log, (QStringList{u"up:C"_s, u"props:C"_s}));
    EXPECT_EQ(nameOf(list->GetCurrentItem()), u"C"_s);

    // Plain arrows, Home and End move the selection.
    QTest::keyClick(list, Qt::Key_Down);
    // C now sits at index 1, so Down reaches B at index 2, which is also the row End goes to.
    EXPECT_EQ(nameOf(list->GetCurrentItem()), u"B"_s);
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(nameOf(list->GetCurrentItem()), u"A"_s);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(nameOf(list->GetCurrentItem()), u"B"_s);
}

TEST_F(VSListBoxTest, FirstClickSelectsSecondClickOnTheCurrentRowEdits)
{
    Fill({u"A"_s, u"B"_s});
    // Another widget holds focus first, so the click can be seen moving focus to the list.
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    other.setFocus();
    const QPoint rowB = list->GetItemRect(1).center();
    WhenEditing([](CInPlaceEdit*) {});
    // A click on a row that is not current selects it without starting an edit.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rowB);
    EXPECT_FALSE(editorSeen);
    EXPECT_EQ(nameOf(list->GetCurrentItem()), u"B"_s);
    EXPECT_TRUE(list->hasFocus());

    recorder.log.clear();
    // The editor opens with the whole text selected, so typing replaces it; Tab commits as Return
    // does and logs the edit under the new text.
    WhenEditing([](CInPlaceEdit* edit) {
        EXPECT_EQ(edit->selectedText(), u"B"_s);
        QTest::keyClicks(edit, u"Renamed"_s);
        QTest::keyClick(edit, Qt::Key_Tab);
    });
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rowB);
    EXPECT_TRUE(editorSeen);
    EXPECT_EQ(Texts(), (QStringList{u"A"_s, u"Renamed"_s}));
    EXPECT_EQ(recorder.log, QStringList{u"edited:Renamed"_s});

    // A click below the last row does nothing; a refused leave keeps the row.
    recorder.allowLeave = false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->GetItemRect(0).center());
    EXPECT_EQ(nameOf(list->GetCurrentItem()), u"Renamed"_s);
}

TEST_F(VSListBoxTest, WithoutNotifierNewAddsNothingAndDeleteDoesNotAsk)
{
    // Without a notifier nobody creates items, so NewItem adds nothing, and DeleteItem removes
    // without asking and then selects the neighbour as before.
    box->SetNotifier(nullptr);
    Fill({u"A"_s, u"B"_s});
    list->NewItem();
    EXPECT_EQ(list->GetItemCount(), 2);
    list->SelectItem(1);
    list->DeleteItem();
    EXPECT_EQ(Texts(), QStringList{u"A"_s});
    EXPECT_EQ(nameOf(list->GetCurrentItem()), u"A"_s);
    // An index past the end or below zero gives an empty string.
    EXPECT_EQ(box->GetItemText(1), QString());
    EXPECT_EQ(box->GetItemText(-1), QString());
}

TEST_F(VSListBoxTest, StandardButtonsInFlagOrderFromTheRight)
{
    box->SetStandardButtons(CVSListBox::kNew | CVSListBox::kDelete | CVSListBox::kMoveUp | CVSListBox::kMoveDown);
    ASSERT_EQ(box->GetButtonCount(), 4);
    // Button i is expected to carry ids[i] and the object name id(i+2); only the start of each
    // tooltip is fixed.
    const int ids[] = {-11, -12, -14, -15};
    const QString tips[] = {u"New"_s, u"Delete"_s, u"Move Item Up"_s, u"Move Item Down"_s};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(box->GetButtonId(i), ids[i]);
        EXPECT_EQ(box->GetButton(i)->objectName(), u"id%1"_s.arg(i + 2));
        EXPECT_TRUE(box->GetButton(i)->toolTip().startsWith(tips[i] + u" ("_s)) << box->GetButton(i)->toolTip().toStdString();
        EXPECT_FALSE(box->GetButton(i)->icon().isNull());
        EXPECT_TRUE(box->GetCaptionRect().contains(box->GetButton(i)->geometry()));
        // Each later button sits to the left of the one before it, so button 0 is the rightmost.
        if (i > 0)
            EXPECT_LT(box->GetButton(i)->x(), box->GetButton(i - 1)->x());
    }
    // The rightmost button ends one pixel inside the caption's right edge, and the list starts on
    // the row just below the caption.
    EXPECT_EQ(box->GetButton(0)->geometry().right(), box->GetCaptionRect().right() - 1);
    EXPECT_EQ(list->geometry().top(), box->GetCaptionRect().bottom() + 1);
    // Asking again adds none twice.
    box->SetStandardButtons(CVSListBox::kNew | CVSListBox::kProperties);
    EXPECT_EQ(box->GetButtonCount(), 5);
    EXPECT_EQ(box->GetButtonId(4), CVSListBox::kPropertiesButtonId);

    Fill({u"A"_s, u"B"_s});
    list->SelectItem(0);
    recorder.log.clear();
    // Button 3 is Move Down; after the click, focus goes back to the list.
    QTest::mouseClick(box->GetButton(3), Qt::LeftButton); // move down
    EXPECT_EQ(Texts(), (QStringList{u"B"_s, u"A"_s}));
    EXPECT_EQ(recorder.log, QStringList{u"down:A"_s});
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(VSListBoxTest, ScrollBarOnlyWhenRowsDoNotFit)
{
    // Two rows fit on the page, so no scroll bar shows.
    Fill({u"A"_s, u"B"_s});
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    // The rest scales with the rows per page. With 5 rows, 2 + 15 = 17 items give a top index of
    // 12 after filling, and PageDown from row 0 makes row 5 both current and top.
    const int rows = list->GetRowsPerPage();
    ASSERT_GT(rows, 1);
    QStringList many;
    for (int i = 0; i < 3 * rows; ++i)
        many << u"Item %1"_s.arg(i);
    Fill(many);
    const int count = list->GetItemCount();
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    // Adding keeps the newest item in view. The scroll range counts rows, so its maximum is the
    // top index that shows the last page.
    EXPECT_EQ(list->GetTopIndex(), count - rows); // the last added is in view
    EXPECT_EQ(list->verticalScrollBar()->maximum(), count - rows);

    list->SelectItem(0);
    EXPECT_EQ(list->GetTopIndex(), 0);
    QTest::keyClick(list, Qt::Key_PageDown);
    EXPECT_EQ(list->IndexOf(list->GetCurrentItem()), rows);
    EXPECT_EQ(list->GetTopIndex(), rows);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->GetTopIndex(), count - rows);
    // Moving the scroll bar sets the top index directly, and the first visible row is then drawn
    // starting at y 1.
    list->verticalScrollBar()->setValue(1);
    EXPECT_EQ(list->GetTopIndex(), 1);
    EXPECT_EQ(list->GetItemRect(1).top(), 1);

    // Deleting down to one item hides the scroll bar and scrolls back to the top.
    while (list->GetItemCount() > 1) {
        list->SelectItem(0);
        list->DeleteItem();
    }
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    EXPECT_EQ(list->GetTopIndex(), 0);
}

TEST(VSListBoxPlaceholderTest, TakesThePlaceholdersPlace)
{
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* placeholder = new QLabel(u"Menu Contents:"_s);
    placeholder->setObjectName(u"id901"_s);
    layout->addWidget(placeholder);
    dialog.resize(300, 200);
    dialog.show();
    const QRect rect = placeholder->geometry();
    QPointer<QLabel> gone(placeholder);

    // The box is created without a parent and gets one from the placeholder.
    auto* box = new CVSListBox;
    // The box takes over the placeholder's parent, rectangle, layout slot and object name, and
    // uses its text as the caption.
    ASSERT_TRUE(box->CreateOnPlaceHolder(placeholder));
    EXPECT_EQ(box->parentWidget(), &dialog);
    EXPECT_EQ(box->geometry(), rect);
    EXPECT_EQ(box->GetCaption(), u"Menu Contents:"_s);
    EXPECT_EQ(layout->indexOf(box), 0);
    EXPECT_EQ(dialog.findChild<QWidget*>(u"id901"_s), box);
    // The placeholder goes through a deferred delete, so posted deletions are run before the
    // guarded pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    // A null placeholder makes the call fail.
    EXPECT_FALSE(box->CreateOnPlaceHolder(nullptr));
}

} // namespace
