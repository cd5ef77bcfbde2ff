// ctest-label: chartview
#include "controls/widgets/color_control.h"
#include "gridwright/line_combo.h"
#include "gridwright/line_style_ctrl.h"
#include "platform/classlib/control_class.h"

#include <QGroupBox>
#include <QImage>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// lopnWidth.y is set to 7, a value the control must leave alone, because the checks below compare
// whole pens.
WinApi::LOGPEN Pen(uint32_t style, int width, WinApi::COLORREF color)
{
    WinApi::LOGPEN pen;
    pen.lopnStyle = style;
    pen.lopnWidth.x = width;
    pen.lopnWidth.y = 7;
    pen.lopnColor = color;
    return pen;
}

} // namespace

TEST(LineStyleCtrl, UserChangesEditOnlyColourOrWidthAndNotifyOnce)
{
    QWidget parent;
    CLineStyleCtrl control(&parent);
    control.resize(200, 120);
    // Counts changed signals: setPen must send none, and each user edit must send exactly one.
    QSignalSpy changed(&control, &CLineStyleCtrl::changed);
    const WinApi::LOGPEN start = Pen(2, 3, 0x0000FF);
    control.setPen(start);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(control.pen(), start);
    EXPECT_EQ(control.widthBox()->value(), 3);
    EXPECT_EQ(control.colorControl()->GetColor(), 0x0000FFu);

    // The colour is set and then colorChosen is emitted, as the colour control does on a choice.
    // Together they yield one changed and a new colour, with style and width kept.
    control.colorControl()->SetColor(0x00FF00);
    emit control.colorControl()->colorChosen();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(control.pen(), Pen(2, 3, 0x00FF00));

    // Only lopnWidth.x follows the spin box; the style and the colour stay.
    control.widthBox()->setValue(5);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(control.pen(), Pen(2, 5, 0x00FF00));
    control.widthBox()->setValue(50); // the spin's range ends at 10
    // 50 is held to the spin box's maximum, so the pen gets 10.
    EXPECT_EQ(control.pen().lopnWidth.x, 10);
}

TEST(LineStyleCtrl, CaptionGivesAGroupBoxAndMovesThePreviewDown)
{
    QWidget parent;
    CLineStyleCtrl plain(&parent);
    plain.resize(200, 120);
    // Without a caption there is no group box, and the preview starts at the control's top edge.
    EXPECT_EQ(plain.groupBox(), nullptr);
    EXPECT_EQ(plain.previewRect().top(), 0);
    CLineStyleCtrl titled(&parent, u"Zero Line"_s);
    titled.setGeometry(10, 150, 200, 120);
    parent.show();
    ASSERT_NE(titled.groupBox(), nullptr);
    EXPECT_EQ(titled.groupBox()->title(), u"Zero Line"_s);
    // The group box takes exactly the control's geometry.
    EXPECT_EQ(titled.groupBox()->geometry(), titled.geometry());
    EXPECT_GT(titled.previewRect().top(), 0);
    // The row of colour and width lies below the preview.
    EXPECT_GT(titled.widthBox()->geometry().top(), titled.previewRect().bottom());
}

TEST(LineStyleCtrl, PreviewDrawsThePenOnTheBackground)
{
    // Runs once for the straight sample and once for the other one.
    for (bool straight : {true, false}) {
        CLineStyleCtrl control;
        control.resize(200, 120);
        control.setPen(Pen(0, 3, 0x0000FF)); // red
        control.setBackground(0xFFFF00);     // cyan
        control.setStraightSample(straight);
        const QImage image = control.grab().toImage();
        const QRect r = control.previewRect();
        // q is a fifth of the preview height. For a 100-pixel preview, q is 20, and the
        // non-straight probe lies 40 pixels down, at a fifth of the width.
        const int q = (r.bottom() + 1 - r.top()) / 5;
        const QPoint onLine = straight ? QPoint(r.center().x(), (r.top() + r.bottom() + 1) / 2)
                                       : QPoint((r.right() + 1) / 5, r.top() + 2 * q);
        EXPECT_EQ(image.pixelColor(onLine), QColor(Qt::red)) << straight;
        // Four pixels inside the preview's top-left corner must still show the background.
        EXPECT_EQ(image.pixelColor(r.topLeft() + QPoint(4, 4)), QColor(Qt::cyan)) << straight;
    }
}

TEST(LineStyleCtrl, RegisteredForDialogsBuiltFromResources)
{
    ASSERT_TRUE(RegisterLineStyleCtrlClass());
    // A second registration also reports success.
    EXPECT_TRUE(RegisterLineStyleCtrlClass());
    EXPECT_NE(FindControlClass(u"pxlinestyle"_s), nullptr);
    // Registering the line style control makes the colour control's class available too.
    EXPECT_NE(FindControlClass(u"ColorControl32"_s), nullptr);
    QWidget dialog;
    auto* placeholder = new QWidget(&dialog);
    placeholder->setObjectName(u"id1201"_s);
    placeholder->setGeometry(10, 20, 180, 90);
    // Looked up as "PXLINESTYLE" though registered as "pxlinestyle". The placeholder named id1201
    // supplies the geometry and the object name the new control takes over.
    QWidget* control = CreateFromDlgItem(&dialog, 1201, u"PXLINESTYLE"_s);
    ASSERT_NE(qobject_cast<CLineStyleCtrl*>(control), nullptr);
    EXPECT_EQ(control->geometry(), QRect(10, 20, 180, 90));
    EXPECT_EQ(control->objectName(), u"id1201"_s);
}

TEST(LineCombo, StylesInOrderAndUnknownStylesKeepTheSelection)
{
    CLineCombo combo;
    int style = 42;
    for (int unknown : {6, 7}) {
        // Styles 6 and 7 are not in the list: SetStyle fails, nothing gets selected, and GetStyle
        // leaves its argument at 42.
        EXPECT_FALSE(combo.SetStyle(unknown));
        EXPECT_EQ(combo.currentIndex(), -1);
        EXPECT_FALSE(combo.GetStyle(style));
        EXPECT_EQ(style, 42);
    }
    ASSERT_EQ(combo.count(), 7);
    for (int i = 0; i < combo.count(); ++i)
        EXPECT_EQ(combo.itemData(i).toInt(), CLineCombo::kStyles[size_t(i)]);

    // Style 8 is the last entry, at index 6.
    EXPECT_TRUE(combo.SetStyle(8));
    EXPECT_EQ(combo.currentIndex(), 6);
    // A failed SetStyle keeps the selection it found.
    EXPECT_FALSE(combo.SetStyle(7));
    EXPECT_EQ(combo.currentIndex(), 6);
    ASSERT_TRUE(combo.GetStyle(style));
    EXPECT_EQ(style, 8);
    // Filling again replaces the items instead of adding to them.
    combo.FillStyles();
    EXPECT_EQ(combo.count(), 7);
}
