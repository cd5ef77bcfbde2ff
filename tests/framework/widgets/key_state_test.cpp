// ctest-label: ctlbase
#include "framework/widgets/key_state.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct ModifierCase
{
    Qt::Key key;
    Qt::KeyboardModifiers held;
    // These are the flags GetModifierKeys should return while the key is held with those
    // modifiers.
    int flags;
};

class KeyStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widget.resize(100, 100);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }
    void TearDown() override
    {
        // Leave nothing held for the next test.
        QTest::keyRelease(&widget, Qt::Key_Shift, Qt::NoModifier);
    }

    QWidget widget;
};

TEST_F(KeyStateTest, ModifierKeysUseTheAcceleratorFlags)
{
    // Each modifier adds its own bit: Shift 4, Ctrl 8, Alt 16. So Shift+Ctrl gives 4 | 8 = 12, all
    // three give 4 | 8 | 16 = 28, and Meta adds nothing.
    const ModifierCase cases[] = {
        {Qt::Key_Shift, Qt::ShiftModifier, 4},
        {Qt::Key_Control, Qt::ControlModifier, 8},
        {Qt::Key_Alt, Qt::AltModifier, 16},
        {Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier, 12},
        {Qt::Key_Alt, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 28},
        // A modifier Qt knows but accelerators do not carry.
        {Qt::Key_Meta, Qt::MetaModifier, 0},
    };
    for (const ModifierCase& c : cases) {
        SCOPED_TRACE(c.flags);
        QTest::keyPress(&widget, c.key, c.held);
        EXPECT_EQ(GetModifierKeys(), c.flags);
        // After the release the state must read 0 again, so each case starts clean.
        QTest::keyRelease(&widget, c.key, Qt::NoModifier);
        EXPECT_EQ(GetModifierKeys(), 0);
    }
}

TEST_F(KeyStateTest, AnyOfTheThreeMouseButtonsCounts)
{
    EXPECT_FALSE(IsMouseButtonDown());
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        QTest::mousePress(&widget, button, Qt::NoModifier, QPoint(10, 10));
        EXPECT_TRUE(IsMouseButtonDown());
        QTest::mouseRelease(&widget, button, Qt::NoModifier, QPoint(10, 10));
        EXPECT_FALSE(IsMouseButtonDown());
    }
    // A button other than left, right or middle does not count as down. It is released afterwards
    // so nothing stays held.
    QTest::mousePress(&widget, Qt::BackButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(IsMouseButtonDown());
    QTest::mouseRelease(&widget, Qt::BackButton, Qt::NoModifier, QPoint(10, 10));
}

TEST(VirtualKeyTest, QtKeysMapToTheirVirtualKeys)
{
    // Backtab and Enter map onto the same codes as Tab and Return, letters and digits map to their
    // own character, and Key_Menu has no mapping and gives 0.
    const std::pair<int, int> cases[] = {
        {Qt::Key_Backtab, 0x09}, {Qt::Key_Enter, 0x0D}, {Qt::Key_PageUp, 0x21}, {Qt::Key_Down, 0x28},
        {Qt::Key_Insert, 0x2D},  {Qt::Key_F2, 0x71},    {Qt::Key_Q, 'Q'},       {Qt::Key_7, '7'},
        {Qt::Key_Menu, 0},
    };
    for (const auto& [qtKey, virtualKey] : cases)
        EXPECT_EQ(VirtualKeyFromQtKey(qtKey), virtualKey) << qtKey;
    // Back again: shared virtual keys give the plain key.
    EXPECT_EQ(QtKeyFromVirtualKey(0x09), Qt::Key_Tab);
    EXPECT_EQ(QtKeyFromVirtualKey(0x0D), Qt::Key_Return);
    EXPECT_EQ(QtKeyFromVirtualKey(0x2E), Qt::Key_Delete);
    EXPECT_EQ(QtKeyFromVirtualKey(0x71), Qt::Key_F2);
    EXPECT_EQ(QtKeyFromVirtualKey('Z'), Qt::Key_Z);
    // An unknown code maps back to 0.
    EXPECT_EQ(QtKeyFromVirtualKey(0xFF), 0);
}

} // namespace
