// ctest-label: ctlbase
#include "controls/base/in_place_list.h"
#include "framework/widgets/in_place_edit.h"
#include "framework/widgets/key_state.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kColours{u"red"_s, u"green"_s, u"blue"_s};

// As in the file edit test: steps run inside EditModal's loop, and a five-second timer ends any
// list still running with key 0xFFFF.
bool RunEdit(CInPlaceList* list, const std::function<void()>& steps)
{
    QPointer<CInPlaceList> guard(list);
    QTimer::singleShot(0, list, steps);
    QTimer::singleShot(5000, list, [guard] {
        if (guard && guard->IsRunning())
            guard->EndEdit(0xFFFF);
    });
    return list->EditModal();
}

class InPlaceListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = new QWidget;
        parent->resize(300, 200);
        parent->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(parent));
    }
    // parent is a QPointer because the last test closes it with WA_DeleteOnClose; once deleted it
    // reads null and this delete does nothing.
    void TearDown() override { delete parent.data(); }

    // Every list holds red, green and blue in a 100 by 20 rectangle at (20, 20), started by the
    // mouse unless a key is given.
    CInPlaceList* NewList(uint32_t style, const QString& text, uint32_t firstKey = kFirstKeyMouse)
    {
        return new CInPlaceList(parent, QRect(20, 20, 100, 20), style, kColours, text, firstKey);
    }

    QPointer<QWidget> parent;
};

TEST_F(InPlaceListTest, StartsAtTheEntryEqualToTheText)
{
    CInPlaceList* list = NewList(ComboStyle::DropDownList, u"green"_s);
    EXPECT_EQ(list->objectName(), u"id8"_s);
    EXPECT_EQ(list->currentIndex(), 1);
    // The list sits one pixel up and left of the requested rectangle and is 3 wider and 1 taller:
    // (20, 20, 100, 20) becomes (19, 19, 103, 21). A drop-down list has no edit part.
    EXPECT_EQ(list->geometry(), QRect(19, 19, 103, 21));
    EXPECT_EQ(list->GetComboEdit(), nullptr);

    // No entry equal (case counts): a drop-down list shows none, an
    // editable one the text in its edit part.
    EXPECT_EQ(NewList(ComboStyle::DropDownList, u"Green"_s)->currentIndex(), -1);
    // The editable list gets an edit child named id1001 that shows purple even though no entry is
    // selected.
    CInPlaceList* editable = NewList(ComboStyle::DropDown, u"purple"_s);
    EXPECT_EQ(editable->currentIndex(), -1);
    ASSERT_NE(editable->GetComboEdit(), nullptr);
    EXPECT_EQ(editable->GetComboEdit()->objectName(), u"id1001"_s);
    EXPECT_EQ(editable->currentText(), u"purple"_s);

    // A typed first key replaces the editable text; Return and the page
    // and arrow keys do not type.
    EXPECT_EQ(NewList(ComboStyle::DropDown, u"red"_s, 'x')->currentText(), u"x"_s);
    EXPECT_EQ(NewList(ComboStyle::DropDown, u"red"_s, VirtualKey::Return)->currentText(), u"red"_s);
    EXPECT_EQ(NewList(ComboStyle::DropDown, u"red"_s, VirtualKey::Down)->currentText(), u"red"_s);
}

TEST_F(InPlaceListTest, EscPutsTheFirstEntryBackTabAndCtrlArrowsEnd)
{
    // Both styles get the same keys; an editable list receives them through its edit part, a
    // drop-down list directly.
    for (uint32_t style : {ComboStyle::DropDownList, ComboStyle::DropDown}) {
        SCOPED_TRACE(style);
        CInPlaceList* list = NewList(style, u"green"_s);
        QWidget* keys = list->GetComboEdit() ? static_cast<QWidget*>(list->GetComboEdit()) : list;
        bool runningAfterDown = false;
        const bool changed = RunEdit(list, [&] {
            QTest::keyClick(keys, Qt::Key_Down); // moves in the list
            runningAfterDown = list->IsRunning();
            // Down only moves the selection from green to blue; the edit keeps running.
            EXPECT_EQ(list->currentText(), u"blue"_s);
            QTest::keyClick(keys, Qt::Key_Escape);
        });
        EXPECT_TRUE(runningAfterDown);
        EXPECT_FALSE(changed);
        // Escape puts green back, so EditModal reports no change.
        EXPECT_EQ(list->currentText(), u"green"_s);
        EXPECT_EQ(list->GetEndKey(), 27u);

        CInPlaceList* tabbed = NewList(style, u"green"_s);
        QWidget* tabKeys = tabbed->GetComboEdit() ? static_cast<QWidget*>(tabbed->GetComboEdit()) : tabbed;
        // Up then Tab ends the edit with red kept, a change from green.
        EXPECT_TRUE(RunEdit(tabbed, [&] {
            QTest::keyClick(tabKeys, Qt::Key_Up);
            QTest::keyClick(tabKeys, Qt::Key_Tab);
        }));
        EXPECT_EQ(tabbed->currentText(), u"red"_s);
        EXPECT_EQ(tabbed->GetEndKey(), 9u);

        CInPlaceList* ctrl = NewList(style, u"green"_s);
        QWidget* ctrlKeys = ctrl->GetComboEdit() ? static_cast<QWidget*>(ctrl->GetComboEdit()) : ctrl;
        // Ctrl+Down ends at once with Down as the end key, and EditModal reports no change.
        EXPECT_FALSE(RunEdit(ctrl, [&] { QTest::keyClick(ctrlKeys, Qt::Key_Down, Qt::ControlModifier); }));
        EXPECT_EQ(ctrl->GetEndKey(), uint32_t(VirtualKey::Down));
    }
}

TEST_F(InPlaceListTest, PressOutsideEndsWithoutKeyParentClosingEndsTheLoop)
{
    CInPlaceList* list = NewList(ComboStyle::DropDownList, u"red"_s);
    // (250, 150) lies outside the list's rectangle, so the press ends the edit with end key 0 and
    // no widget may still hold the mouse grab.
    RunEdit(list, [this] { QTest::mouseClick(parent, Qt::LeftButton, Qt::NoModifier, QPoint(250, 150)); });
    EXPECT_EQ(list->GetEndKey(), 0u);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // From here parent deletes itself when closed; TearDown copes with that through its QPointer.
    parent->setAttribute(Qt::WA_DeleteOnClose);
    CInPlaceList* closing = NewList(ComboStyle::DropDown, u"red"_s);
    QPointer<CInPlaceList> guard(closing);
    EXPECT_FALSE(RunEdit(closing, [this] { parent->close(); }));
    EXPECT_TRUE(guard); // the loop ended before the window went
    // The deletion was only posted; sending the deferred delete events destroys parent and with it
    // the list it owns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

} // namespace
