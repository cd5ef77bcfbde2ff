// ctest-label: setup
#include "setup/touch_list_box.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Sends an unmodified key press straight to the widget and returns only after the widget has
// handled it.
void Press(QWidget& widget, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// One character per row, 'x' for checked and '-' for unchecked, so "-x-x" means rows 1 and 3 are
// checked.
QString Checks(const CTouchListBox& list)
{
    QString marks;
    for (int i = 0; i < list.GetItemCount(); ++i)
        marks += list.GetCheck(i) ? u'x' : u'-';
    return marks;
}

TEST(TouchListBox, ChecksFollowTheFilterAndTheKeys)
{
    CTouchListBox list;
    list.resize(300, 200);
    list.show();
    for (const char* name : {"Alpha tools", "Beta", "Alpha data", "Gamma"})
        list.AddString(QString::fromUtf8(name));
    list.SetCheckable(3, false);
    EXPECT_EQ(Checks(list), QStringLiteral("----"));
    list.CheckAll();
    EXPECT_EQ(Checks(list), QStringLiteral("xxxx"));

    // Clear all takes only the rows the filter shows, and only checkable ones.
    list.SetFilter(QStringLiteral("alpha"));
    list.ClearAll();
    // The filter "alpha" shows only rows 0 and 2, so Beta (row 1) and Gamma (row 3) keep the
    // checks CheckAll gave them.
    EXPECT_EQ(Checks(list), QStringLiteral("-x-x"));
    list.SetFilter(QString());
    list.ClearAll();
    // Every row shows now, yet row 3 keeps its check because it is not checkable.
    EXPECT_EQ(Checks(list), QStringLiteral("---x"));

    int toggled = -1;
    QObject::connect(&list, &CTouchListBox::checkToggled, [&](int index) { toggled = index; });
    // Home selects row 0; Down then Space toggles row 1 and emits its index.
    Press(list, Qt::Key_Home);
    EXPECT_EQ(list.GetSelection(), 0);
    Press(list, Qt::Key_Down);
    Press(list, Qt::Key_Space);
    EXPECT_EQ(toggled, 1);
    EXPECT_EQ(Checks(list), QStringLiteral("-x-x"));
    Press(list, Qt::Key_End);
    EXPECT_EQ(list.GetSelection(), 3);
    toggled = -1;
    Press(list, Qt::Key_Space);  // not checkable
    EXPECT_EQ(toggled, -1);
    EXPECT_EQ(Checks(list), QStringLiteral("-x-x"));
    Press(list, Qt::Key_PageUp);
    EXPECT_EQ(list.GetSelection(), 0);
    // Up on the first row stays there rather than wrapping.
    Press(list, Qt::Key_Up);
    EXPECT_EQ(list.GetSelection(), 0);
    EXPECT_GT(list.GetCheckBoxWidth(), 0);
}

} // namespace
