// ctest-label: chartview
#include "controls/widgets/color_control.h"
#include "gridwright/drawn_preview.h"
#include "gridwright/model/model_kinds.h"
#include "gridwright/pins_dialog.h"
#include "gridwright/spin_edit.h"
#include "gridwright/step_dialog.h"
#include "platform/classlib/message_box_recorder.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QImage Render(const CDrawnPreview* preview, QSize size)
{
    return preview->Render(size);
}

bool IsWhite(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

} // namespace

TEST(StepDialog, OkStoresColourWidthAndModeInTheModelAndCancelNothing)
{
    CModelSteps model;
    model.m_pen.lopnColor = 0x0000FF;
    model.m_pen.lopnWidth.x = 1;
    model.m_nMode = CModelSteps::VerticalFirst;
    MessageBoxRecorder recorder;
    for (int result : {IDCANCEL, IDOK}) {
        recorder.QueueDialog(result, [](CDialog& d) {
            EXPECT_TRUE(d.Item<QRadioButton>(352)->isChecked());
            EXPECT_EQ(d.Item<CColorControl>(901)->GetColor(), 0x0000FFu);
            EXPECT_EQ(d.Item<QLineEdit>(151)->text(), u"1"_s);
            d.Item<CColorControl>(901)->SetColor(0x00FF00);
            d.Item<QSpinBox>(501)->setValue(6);
            d.Item<QRadioButton>(353)->setChecked(true);
        });
        CStepDialog(model).DoModal();
        if (result == IDCANCEL) {
            EXPECT_EQ(model.m_pen.lopnColor, 0x0000FFu);
            EXPECT_EQ(model.m_pen.lopnWidth.x, 1);
            EXPECT_EQ(model.m_nMode, CModelSteps::VerticalFirst);
            // The next round opens on the unchanged model.
        }
    }
    EXPECT_EQ(recorder.unanswered(), 0);
    EXPECT_EQ(model.m_pen.lopnColor, 0x00FF00u);
    EXPECT_EQ(model.m_pen.lopnWidth.x, 6);
    EXPECT_EQ(model.m_nMode, CModelSteps::Centered);
}

// At 97 x 53 a fifth is 19 by 10 and a tenth 9 wide: 2w/5 is 38, not 38.8
// rounded, and 3w/10 is 27, not 29.
TEST(StepDialog, SampleLineTakesFifthsAndTenthsBeforeMultiplying)
{
    using P = QPoint;
    const std::array<QPoint, 3> anchors{P(19, 20), P(38, 40), P(76, 10)};
    EXPECT_EQ(CStepDialog::SamplePoints(97, 53), anchors);
    const struct
    {
        int mode;
        std::vector<QPoint> line;
    } cases[] = {
        {0, {P(19, 20), P(38, 20), P(38, 40), P(76, 40), P(76, 10)}},
        {1, {P(19, 20), P(19, 40), P(38, 40), P(38, 10), P(76, 10)}},
        {2, {P(19, 20), P(27, 20), P(27, 40), P(57, 40), P(57, 10), P(76, 10)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStepDialog::SampleLine(c.mode, 97, 53), c.line) << "mode " << c.mode;
}

// The preview follows the checked radio button and the colour in the field,
// with a marker on each of the three points.
TEST(StepDialog, PreviewDrawsTheCheckedModeInTheFieldsColour)
{
    CModelSteps model;
    model.m_pen.lopnWidth.x = 1;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDCANCEL, [](CDialog& base) {
        auto& d = static_cast<CStepDialog&>(base);
        d.Item<CColorControl>(901)->SetColor(0x0000FF); // red
        const QSize size(97, 53);
        const QImage horizontal = Render(d.Preview(), size);
        // The first step runs along y = 20 from P1 to x = 38 ...
        EXPECT_EQ(horizontal.pixel(30, 20), qRgb(255, 0, 0));
        EXPECT_TRUE(IsWhite(horizontal, 19, 32));
        // ... markers sit on the points, black, filled.
        for (QPoint p : CStepDialog::SamplePoints(97, 53))
            EXPECT_EQ(horizontal.pixel(p), qRgb(0, 0, 0));
        d.Item<QRadioButton>(352)->setChecked(true);
        const QImage vertical = Render(d.Preview(), size);
        EXPECT_TRUE(IsWhite(vertical, 30, 20));
        EXPECT_EQ(vertical.pixel(19, 32), qRgb(255, 0, 0));
    });
    CStepDialog(model).DoModal();
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST(PinsDialog, OkCopiesTheWorkingPenBackAndCancelKeepsThePen)
{
    WinApi::LOGPEN pen;
    pen.lopnStyle = 2;
    pen.lopnWidth.x = 3;
    pen.lopnColor = 0x123456;
    const WinApi::LOGPEN before = pen;
    MessageBoxRecorder recorder;
    for (int result : {IDCANCEL, IDOK}) {
        recorder.QueueDialog(result, [](CDialog& base) {
            auto& d = static_cast<CPinsDialog&>(base);
            EXPECT_EQ(d.Item<QLineEdit>(152)->text(), u"3"_s);
            d.Item<QSpinBox>(501)->setValue(8);
            EXPECT_EQ(d.WorkingPen().lopnWidth.x, 8);
            d.Item<CColorControl>(901)->SetColor(0x00FF00);
        });
        CPinsDialog(pen).DoModal();
        if (result == IDCANCEL)
            EXPECT_EQ(pen, before);
    }
    WinApi::LOGPEN expected = before;
    expected.lopnWidth.x = 8;
    expected.lopnColor = 0x00FF00;
    EXPECT_EQ(pen, expected);
}

TEST(PinsDialog, SampleDrawsThreePinsUpFromTheBottom)
{
    const std::array<QLine, 3> pins{QLine(19, 53, 19, 20), QLine(38, 53, 38, 40), QLine(76, 53, 76, 10)};
    EXPECT_EQ(CPinsDialog::SamplePins(97, 53), pins);

    WinApi::LOGPEN pen;
    pen.lopnWidth.x = 1;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDCANCEL, [](CDialog& base) {
        const QImage image = Render(static_cast<CPinsDialog&>(base).Preview(), QSize(97, 53));
        EXPECT_FALSE(IsWhite(image, 19, 30));
        EXPECT_TRUE(IsWhite(image, 19, 15)); // above the first pin's top
        EXPECT_FALSE(IsWhite(image, 76, 15));
        EXPECT_TRUE(IsWhite(image, 57, 30)); // between the pins
    });
    CPinsDialog(pen).DoModal();
}

// Leaving the width edit: a number in the spin's range 0 to 10 moves the
// spin and so the working pen; anything else beeps and shows the position.
TEST(SpinEdit, LeavingTheEditKeepsANumberInRangeAndResetsTheRest)
{
    const struct
    {
        QString text;
        int position; // after leaving the edit; the one before was 5
    } cases[] = {
        {u" 7 "_s, 7}, {u"\t10"_s, 10}, {u"0"_s, 0}, {u"4x"_s, 5}, {u""_s, 5}, {u"11"_s, 5}, {u"-1"_s, 5},
        {u"0x7"_s, 5}, {u"7"_s + QString(60, u' ') + u"1"_s, 7}, // what lies beyond 60 characters is not read
    };
    WinApi::LOGPEN pen;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDCANCEL, [&cases](CDialog& base) {
        auto& d = static_cast<CPinsDialog&>(base);
        auto* edit = d.Item<QLineEdit>(152);
        for (const auto& c : cases) {
            d.Item<QSpinBox>(501)->setValue(5);
            edit->setText(c.text);
            emit edit->editingFinished();
            EXPECT_EQ(d.Item<QSpinBox>(501)->value(), c.position) << c.text.toStdString();
            EXPECT_EQ(edit->text(), QString::number(c.position)) << c.text.toStdString();
            EXPECT_EQ(d.WorkingPen().lopnWidth.x, c.position) << c.text.toStdString();
        }
    });
    CPinsDialog(pen).DoModal();
    EXPECT_EQ(recorder.unanswered(), 0);
}

// Up and Down in the width edit step from the typed number, within 0 to 10,
// and tell the dialog as the spin's arrows do.
TEST(SpinEdit, ArrowKeysInTheEditStepFromTheTypedNumber)
{
    WinApi::LOGPEN pen;
    pen.lopnWidth.x = 3;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDCANCEL, [](CDialog& base) {
        auto& d = static_cast<CPinsDialog&>(base);
        auto* edit = d.Item<QLineEdit>(152);
        const struct
        {
            QString typed;
            Qt::Key key;
            int position;
        } cases[] = {
            {u"3"_s, Qt::Key_Up, 4}, {u"7"_s, Qt::Key_Down, 6}, {u"10"_s, Qt::Key_Up, 10},
            {u"0"_s, Qt::Key_Down, 0}, {u"4x"_s, Qt::Key_Up, 1}, // from the position 0
        };
        for (const auto& c : cases) {
            edit->setText(c.typed);
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &press);
            EXPECT_EQ(d.Item<QSpinBox>(501)->value(), c.position) << c.typed.toStdString();
            EXPECT_EQ(edit->text(), QString::number(c.position)) << c.typed.toStdString();
            EXPECT_EQ(d.WorkingPen().lopnWidth.x, c.position) << c.typed.toStdString();
        }
    });
    CPinsDialog(pen).DoModal();
}
