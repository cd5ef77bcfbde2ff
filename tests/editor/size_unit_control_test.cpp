// ctest-label: designedit
// The size-unit control in a dialog: made by class name in place of a form's
// placeholder, filled and read through data exchange, and its keyword mode
// as the user works it.
#include "editor/design/ui/size_unit_control.h"

#include "platform/classlib/control_class.h"
#include "platform/classlib/dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(SizeUnitControlTest, DialogExchangesTheLengthThroughTheRegisteredClass)
{
    ASSERT_TRUE(RegisterSizeUnitControlClass());
    ASSERT_TRUE(RegisterSizeUnitControlClass()) << "registering twice is fine";

    CDialog dialog(0);
    auto* placeholder = new QWidget(&dialog);
    placeholder->setObjectName(u"id1201"_s);
    placeholder->setGeometry(5, 5, 160, 22);
    auto* control = qobject_cast<CSizeUnitControl*>(CreateFromDlgItem(&dialog, 1201, u"sizeunitcontrol"_s));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(dialog.Item<CSizeUnitControl>(1201), control);
    EXPECT_EQ(control->geometry(), QRect(5, 5, 160, 22));

    QString width = u" 12.5 em "_s;
    DDX_SizeUnitRange(dialog, false, 1201, width, 0, 20);
    auto* edit = qobject_cast<QLineEdit*>(control->ValueField());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), u"12.5"_s);
    EXPECT_EQ(control->UnitList()->currentText(), u"em"_s);

    // The user picks another unit and steps the value past the range's end.
    control->UnitList()->setCurrentIndex(control->UnitList()->findText(u"%"_s));
    emit control->UnitList()->activated(control->UnitList()->currentIndex());
    for (int i = 0; i < 10; ++i)
        control->StepBy(1);
    EXPECT_EQ(edit->text(), u"20"_s);
    DDX_SizeUnit(dialog, true, 1201, width);
    EXPECT_EQ(width, u"20%"_s);

    // Typed text is what is read back.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, u"3.5"_s);
    DDX_SizeUnit(dialog, true, 1201, width);
    EXPECT_EQ(width, u"3.5%"_s);

    QString untouched = u"kept"_s;
    DDX_SizeUnit(dialog, true, 999, untouched);
    EXPECT_EQ(untouched, u"kept"_s) << "no control of that id, nothing read";
}

TEST(SizeUnitControlTest, KeywordModeEnablesTheUnitsForNumbersOnly)
{
    CSizeUnitControl control(nullptr, 0, u"auto;length"_s);
    control.resize(160, 22);
    auto* keywords = qobject_cast<QComboBox*>(control.ValueField());
    ASSERT_NE(keywords, nullptr);
    EXPECT_EQ(keywords->count(), 2);
    EXPECT_FALSE(control.UnitList()->isEnabled());

    control.SetText(u"auto"_s);
    EXPECT_EQ(keywords->currentText(), u"auto"_s);
    EXPECT_FALSE(control.UnitList()->isEnabled());
    EXPECT_EQ(control.GetText(), u"auto"_s);

    control.setEnabled(false);
    control.setEnabled(true);
    EXPECT_FALSE(control.UnitList()->isEnabled()) << "a disabled unit list stays disabled";

    QTest::keyClicks(keywords->lineEdit(), u"4"_s);
    EXPECT_TRUE(control.UnitList()->isEnabled()) << "typing a value enables the units";
    keywords->lineEdit()->clear();
    emit keywords->lineEdit()->textEdited(QString());
    EXPECT_FALSE(control.UnitList()->isEnabled());

    control.SetText(u"2pt"_s);
    EXPECT_EQ(keywords->currentText(), u"2"_s);
    EXPECT_EQ(control.UnitList()->currentText(), u"pt"_s);
    control.setEnabled(false);
    EXPECT_FALSE(control.UnitList()->isEnabled());
    EXPECT_EQ(control.GetText(), u"2pt"_s);
    control.setEnabled(true);
    EXPECT_TRUE(control.UnitList()->isEnabled());
}

} // namespace

// In a dialog's grid at its smallest the control is as tall as its unit list,
// for the plain field and the keyword list alike.
TEST(SizeUnitControlTest, ALayoutGivesItTheHeightOfItsFields)
{
    for (const QString& keywords : {QString(), QStringLiteral("auto;inherit")}) {
        SCOPED_TRACE(keywords.toStdString());
        QWidget form;
        auto* grid = new QGridLayout(&form);
        auto* control = new CSizeUnitControl(&form, 0, keywords);
        grid->addWidget(new QLabel(QStringLiteral("Width:"), &form), 0, 0);
        grid->addWidget(control, 0, 1);
        form.show();
        form.resize(form.minimumSizeHint());
        QApplication::processEvents();
        EXPECT_GE(control->height(), control->UnitList()->minimumSizeHint().height());
        EXPECT_GE(control->ValueField()->height(), control->ValueField()->minimumSizeHint().height());
    }
}
