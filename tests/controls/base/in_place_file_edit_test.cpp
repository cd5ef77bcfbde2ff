// ctest-label: ctlbase
#include "controls/base/in_place_file_edit.h"
#include "framework/widgets/in_place_edit.h"
#include "framework/widgets/key_state.h"
#include "platform/classlib/message_box_recorder.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Queues steps for the first turn of EditModal's loop, plus a five-second timer that ends a
// still-running edit with key 0xFFFF so a failed step cannot hang the test; the QPointer stops
// that timer from touching an edit already deleted. Returns what EditModal returns, true when the
// text changed.
bool RunEdit(CInPlaceFileEdit* edit, const std::function<void()>& steps)
{
    QPointer<CInPlaceFileEdit> guard(edit);
    QTimer::singleShot(0, edit, steps);
    QTimer::singleShot(5000, edit, [guard] {
        if (guard && guard->IsRunning())
            guard->EndEdit(0xFFFF);
    });
    return edit->EditModal();
}

class InPlaceFileEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.resize(400, 100);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    // Every edit starts with /data/old.txt in a 200 by 24 rectangle on parent, with the given
    // first key.
    CInPlaceFileEdit* NewEdit(uint32_t firstKey)
    {
        return new CInPlaceFileEdit(&parent, QRect(10, 10, 200, 24), EditStyle::AutoHScroll, BES_FILE_OPEN,
                                    u"/data/old.txt"_s, firstKey);
    }

    QWidget parent;
};

TEST_F(InPlaceFileEditTest, FirstKeyRules)
{
    // Keys that only start the edit: the text stays, all of it selected.
    for (uint32_t key : {kFirstKeyMouse, 9u, 13u, 32u, 33u, 36u, 37u, 40u}) {
        SCOPED_TRACE(key);
        CInPlaceFileEdit* edit = NewEdit(key);
        EXPECT_EQ(edit->objectName(), u"id8"_s);
        EXPECT_EQ(edit->text(), u"/data/old.txt"_s);
        EXPECT_EQ(edit->selectedText(), u"/data/old.txt"_s);
        // Of the listed starts, only the mouse one counts as not started by the keyboard.
        EXPECT_EQ(edit->IsKeyboardStarted(), key != kFirstKeyMouse);
        delete edit;
    }
    // Others are typed over the selection.
    const std::pair<uint32_t, QString> typed[] = {{'x', u"x"_s}, {41, u")"_s}, {0xE9, u"\u00E9"_s}, {8, QString()}};
    // A typed first key replaces the whole selected text: 41 gives ), 0xE9 gives é, and 8 leaves
    // the text empty.
    for (const auto& [key, text] : typed) {
        SCOPED_TRACE(key);
        CInPlaceFileEdit* edit = NewEdit(key);
        EXPECT_EQ(edit->text(), text);
        delete edit;
    }
}

TEST_F(InPlaceFileEditTest, BrowseButtonClickDoesNotEndTheEdit)
{
    MessageBoxRecorder recorder;
    recorder.QueueFileNames({u"/data/chosen.txt"_s});
    CInPlaceFileEdit* edit = NewEdit(kFirstKeyMouse);
    bool runningAfterBrowse = false;
    const bool changed = RunEdit(edit, [&] {
        // The click lands on the centre of the browse button; the recorder answers the dialog with
        // the queued name, and the edit must still be running afterwards so that Return can end it
        // with the new text.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->GetButtonRect().center());
        runningAfterBrowse = edit->IsRunning();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(runningAfterBrowse);
    EXPECT_TRUE(changed);
    EXPECT_EQ(edit->text(), u"/data/chosen.txt"_s);
    EXPECT_EQ(edit->GetEndKey(), 13u);
}

TEST_F(InPlaceFileEditTest, EditKeysAndAClickOutside)
{
    CInPlaceFileEdit* typed = NewEdit('a');
    EXPECT_FALSE(RunEdit(typed, [typed] {
        QTest::keyClick(typed, Qt::Key_B);
        QTest::keyClick(typed, Qt::Key_Escape);
    }));
    // Escape throws away the typed b and restores the starting text, and EditModal returns false.
    EXPECT_EQ(typed->text(), u"/data/old.txt"_s);
    EXPECT_EQ(typed->GetEndKey(), 27u);

    // Started by typing, Left hands the key on; Alt+Left does not end.
    CInPlaceFileEdit* left = NewEdit('a');
    bool runningAfterAltLeft = false;
    RunEdit(left, [&] {
        QTest::keyClick(left, Qt::Key_Left, Qt::AltModifier);
        runningAfterAltLeft = left->IsRunning();
        QTest::keyClick(left, Qt::Key_Left);
    });
    EXPECT_TRUE(runningAfterAltLeft);
    EXPECT_EQ(left->GetEndKey(), uint32_t(VirtualKey::Left));

    CInPlaceFileEdit* clicked = NewEdit(kFirstKeyMouse);
    // (300, 80) lies outside the edit's rectangle, 10 to 210 across and 10 to 34 down, so the
    // click ends the edit with no end key.
    RunEdit(clicked, [this] { QTest::mouseClick(&parent, Qt::LeftButton, Qt::NoModifier, QPoint(300, 80)); });
    EXPECT_EQ(clicked->GetEndKey(), 0u);
    EXPECT_FALSE(clicked->IsRunning());
}

} // namespace
