// ctest-label: tabstrip
//
// Colour texts of the HTML colour control, both colour controls as a user
// drives them, the colour dialog's custom colours and the class table.

#include "controls/widgets/color_control.h"
#include "controls/widgets/html_color.h"
#include "platform/classlib/control_class.h"
#include "platform/classlib/message_box_recorder.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Tests cover several things: how colour texts parse and format, how the HTML colour control's
// combo box and swatch button behave, how the palette swatch control notifies and lays out, how
// the colour dialog's custom colours flow, and how control classes register. MessageBoxRecorder
// answers each colour dialog in turn. QueueColor sets its next answer, with an invalid QColor
// meaning Cancel, and colorRequests records what each dialog was opened with. A QSignalSpy on
// colorChosen counts notifications, which shows which paths tell the owner and which stay silent.
constexpr WinApi::COLORREF Rgb(int r, int g, int b)
{
    // Red goes in the low byte, green in the next and blue in the third, so Rgb(255, 128, 0) is
    // 0x0080FF.
    return WinApi::COLORREF(r | (g << 8) | (b << 16));
}

// Pairs an input text with its expected parse result, where nullopt means the text is rejected.
struct ColorText
{
    QString text;
    std::optional<WinApi::COLORREF> color;
};

TEST(HtmlColor, TextsGiveTheirColourOrNone)
{
    // Hex is case-insensitive, but a space before '#' rejects it, while names are trimmed. rgb()
    // clamps at 255, even for overflowing digit strings, and scales percentages, so 50% of 255
    // gives 127. Only the "gray" spellings are accepted.
    const QList<ColorText> cases = {
        {QStringLiteral("#FF8000"), Rgb(255, 128, 0)},
        {QStringLiteral("#ff8000"), Rgb(255, 128, 0)},
        {QStringLiteral(" #FF8000"), std::nullopt},
        {QStringLiteral("#FF80"), std::nullopt},
        {QStringLiteral("RGB( 100%, 50%, 0 )"), Rgb(255, 127, 0)},
        {QStringLiteral("rgb(1,2)"), std::nullopt},
        {QStringLiteral("Rgb(1,2,3"), std::nullopt},
        {QStringLiteral("  Navy  "), Rgb(0, 0, 128)},
        {QStringLiteral("grey"), std::nullopt},
        {QStringLiteral("gray"), Rgb(128, 128, 128)},
        {QStringLiteral("lightgray"), std::nullopt},
        {QStringLiteral("lightgrey"), Rgb(211, 211, 211)},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("#"), std::nullopt},
        {QStringLiteral("#GGGGGG"), Rgb(0, 0, 0)},
        {QStringLiteral("rgb("), std::nullopt},
        {QStringLiteral("rgb(1,2,3,4)"), std::nullopt},
        {QStringLiteral("rgb(300, 200%, \t7)"), Rgb(255, 255, 7)},
        {QStringLiteral("rgb(99999999999999999999,0,0)"), Rgb(255, 0, 0)},
        {QString(10000, QLatin1Char('x')), std::nullopt},
        {QStringLiteral("rgb(") + QString(10000, QLatin1Char('1')) + QStringLiteral(",2,3)"), Rgb(255, 2, 3)},
    };
    // Only the first 40 characters are printed, so the 10000-character case does not flood a
    // failure message.
    for (const ColorText& c : cases)
        EXPECT_EQ(ParseHtmlColor(c.text), c.color) << c.text.left(40).toStdString();
    // A transparent name yields no colour but sets the optional flag, which is how callers tell it
    // apart from an unknown text.
    bool transparent = false;
    EXPECT_EQ(ParseHtmlColor(QStringLiteral(" Transparent"), &transparent), std::nullopt);
    EXPECT_TRUE(transparent);
}

TEST(HtmlColor, NamesAreTheHundredAndFortyInOrder)
{
    const auto& names = HtmlColorNames();
    ASSERT_EQ(names.size(), 140);
    // qstrcmp must be strictly negative for each neighbour, so the names are in byte order with no
    // duplicates.
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LT(qstrcmp(names[i - 1].name, names[i].name), 0) << names[i].name;
    // Formatting always gives lower-case #rrggbb.
    EXPECT_EQ(FormatHtmlColor(Rgb(255, 128, 0)), QStringLiteral("#ff8000"));
}

TEST(HtmlColorControl, TransparentAndUnknownTextsReadBackEmpty)
{
    CHtmlColorControl control;
    control.resize(160, 22);
    control.show();
    // The combo box lists the 140 names in table order, starting with aliceblue.
    EXPECT_EQ(control.ComboBox()->count(), 140);
    EXPECT_EQ(control.ComboBox()->itemText(0), QStringLiteral("aliceblue"));
    // Transparent clears the text, and the colour reads back as kNoColor.
    control.SetText(QStringLiteral("transparent"));
    EXPECT_EQ(control.ComboBox()->currentText(), QString());
    EXPECT_EQ(control.GetText(), QString());
    EXPECT_EQ(control.GetColor(), kNoColor);
    control.SetText(QStringLiteral("Navy"));
    // A known name reads back as it was typed ("Navy"), not lower-cased.
    EXPECT_EQ(control.GetText(), QStringLiteral("Navy"));
    EXPECT_EQ(control.Button()->GetSwatch(), Rgb(0, 0, 128));
    control.SetText(QStringLiteral("blurple"));
    EXPECT_EQ(control.GetText(), QString());
    EXPECT_EQ(control.Button()->GetSwatch(), kNoColor) << "no colour: no swatch";
    // The square button at the right, the combo box beside it.
    EXPECT_EQ(control.Button()->geometry(), QRect(138, 0, 22, 22));
    // The button takes the last 22 pixels (x = 160 - 22 = 138), and the combo box gets 160 - 22 -
    // 1 = 137, which leaves a one-pixel gap.
    EXPECT_EQ(control.ComboBox()->width(), 160 - 22 - 1);
}

TEST(HtmlColorControl, ButtonPicksLowerCaseHexAndNotifiesButTheListDoesNot)
{
    MessageBoxRecorder recorder;
    CHtmlColorControl control;
    QSignalSpy chosen(&control, &CHtmlColorControl::colorChosen);

    // Choosing red from the list: the colour changes, nobody is told.
    const int red = control.ComboBox()->findText(QStringLiteral("red"));
    // setCurrentIndex does not emit activated, so the user's pick is imitated by emitting it by
    // hand.
    control.ComboBox()->setCurrentIndex(red);
    emit control.ComboBox()->activated(red);
    EXPECT_EQ(control.GetColor(), Rgb(255, 0, 0));
    EXPECT_EQ(chosen.count(), 0);

    // This orange answers the next dialog the button opens.
    recorder.QueueColor(QColor(255, 128, 0));
    control.Button()->click();
    EXPECT_EQ(control.ComboBox()->currentText(), QStringLiteral("#ff8000"));
    EXPECT_EQ(control.GetText(), QStringLiteral("#ff8000"));
    EXPECT_EQ(control.Button()->GetSwatch(), Rgb(255, 128, 0));
    EXPECT_EQ(chosen.count(), 1);
    ASSERT_EQ(recorder.colorRequests().size(), 1);
    // The dialog is opened on the current colour, red from the list.
    EXPECT_EQ(recorder.colorRequests()[0].initial, QColor(255, 0, 0));

    // An invalid QColor is the Cancel answer, so neither the text nor the notification count
    // changes.
    recorder.QueueColor(QColor()); // Cancel
    control.Button()->click();
    EXPECT_EQ(control.GetText(), QStringLiteral("#ff8000"));
    EXPECT_EQ(chosen.count(), 1);
}

// Overrides ChoosePaletteItem so that ShowPalette receives a fixed item index instead of opening a
// popup. The value -1 acts as closing without a choice.
class PaletteChoice : public CColorControl
{
public:
    int item = -1;

protected:
    int ChoosePaletteItem(QPoint) override { return item; }
};

// In a dialog's grid at its natural size the control gets a combo box's
// height, so its text and button are not squeezed.
TEST(HtmlColorControl, ALayoutGivesItTheHeightOfItsComboBox)
{
    QWidget form;
    auto* grid = new QGridLayout(&form);
    auto* control = new CHtmlColorControl(&form);
    grid->addWidget(new QLabel(QStringLiteral("Color:"), &form), 0, 0);
    grid->addWidget(control, 0, 1);
    // The dialog at its smallest.
    form.show();
    // Shrinking to minimumSizeHint gives the layout's smallest size, and processEvents lets the
    // layout apply the geometry before it is read.
    form.resize(form.minimumSizeHint());
    QApplication::processEvents();
    EXPECT_GE(control->height(), control->ComboBox()->minimumSizeHint().height());
    // The button is at least as wide as a combo box is high, which keeps it square or wider.
    EXPECT_GE(control->Button()->width(), control->ComboBox()->minimumSizeHint().height());
}

// In a dialog's form at its natural size the swatch control gets a combo
// box's height too, instead of being squeezed to a strip.
TEST(ColorControl, AFormGivesItTheHeightOfAComboBox)
{
    QWidget form;
    auto* rows = new QFormLayout(&form);
    auto* control = new CColorControl(&form);
    auto* combo = new QComboBox(&form);
    rows->addRow(QStringLiteral("Frame:"), control);
    rows->addRow(QStringLiteral("Filling:"), combo);
    form.show();
    form.resize(form.minimumSizeHint());
    QApplication::processEvents();
    EXPECT_GE(control->height(), combo->minimumSizeHint().height());
    // At this size the swatch still has more width than the arrow button.
    EXPECT_GT(control->SwatchRect().width(), control->ButtonRect().width());
}

TEST(ColorControl, PaletteNotifiesAChangeAndSetColorDoesNot)
{
    PaletteChoice control;
    control.resize(80, 22);
    QSignalSpy chosen(&control, &CColorControl::colorChosen);
    // A new control starts as white.
    EXPECT_EQ(control.GetColor(), Rgb(255, 255, 255));
    control.SetColor(Rgb(1, 2, 3));
    EXPECT_EQ(chosen.count(), 0);

    control.item = 9; // second column, second row
    control.ShowPalette();
    // Palette item 9 is dark red, Rgb(128, 0, 0).
    EXPECT_EQ(control.GetColor(), Rgb(128, 0, 0));
    EXPECT_EQ(chosen.count(), 1);
    // Choosing the colour that is already set does not notify again.
    control.ShowPalette(); // the same colour again
    EXPECT_EQ(chosen.count(), 1);
    control.item = -1; // closed without a choice
    control.ShowPalette();
    EXPECT_EQ(control.GetColor(), Rgb(128, 0, 0));
    EXPECT_EQ(CColorControl::PaletteColors()[15], Rgb(192, 192, 192));
    // The swatch ends directly where the button begins, with no gap.
    EXPECT_EQ(control.SwatchRect().right() + 1, control.ButtonRect().left());
}

// A click on the arrow: the palette opens on the press and stays open on the
// release over the arrow; a click on a colour then chooses it.
TEST(ColorControl, AClickOnTheArrowLeavesThePaletteOpenForTheNextClick)
{
    CColorControl control;
    control.resize(80, 22);
    control.show();
    QSignalSpy chosen(&control, &CColorControl::colorChosen);
    const QPoint arrow = control.ButtonRect().center();
    bool openAfterRelease = false;
    // The zero timer fires inside the event loop that the press starts for the palette. mousePress
    // below returns only after the popup closes, so the lambda has run by then. ASSERT_NE inside
    // the lambda ends only the lambda.
    QTimer::singleShot(0, &control, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        const QPoint overArrow = popup->mapFromGlobal(control.mapToGlobal(arrow));
        QMouseEvent release(QEvent::MouseButtonRelease, overArrow, control.mapToGlobal(arrow), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(popup, &release);
        openAfterRelease = popup->isVisible();
        if (!openAfterRelease)
            return;
        // Third column, second row: item 9, dark red.
        const QPoint cell(1 + 2 * 20 + 10, 1 + 20 + 10);
        QTest::mousePress(popup, Qt::LeftButton, {}, cell);
        QTest::mouseRelease(popup, Qt::LeftButton, {}, cell);
        // The popup is closed here if it is still open, so the press that opened it can return.
        if (popup->isVisible())
            popup->close();
    });
    QTest::mousePress(&control, Qt::LeftButton, {}, arrow);
    EXPECT_TRUE(openAfterRelease);
    EXPECT_EQ(control.GetColor(), Rgb(128, 0, 0));
    EXPECT_EQ(chosen.count(), 1);
}

// A person who, in the colour dialog, edits custom colour 3 and picks a colour.
class CustomEditingRecorder : public MessageBoxRecorder
{
public:
    bool AskColor(QWidget* parent, const ColorRequest& request, QColor& color) override
    {
        seenSlot0 = QColorDialog::customColor(0);
        QColorDialog::setCustomColor(3, QColor(10, 20, 30));
        return MessageBoxRecorder::AskColor(parent, request, color);
    }
    QColor seenSlot0;
};

TEST(ColorControl, CustomColoursComeBackInTheCallersSet)
{
    // The shared set is filled with grey, so any leak of the caller's colours into it would show.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, QColor(200, 200, 200));
    WinApi::COLORREF custom[16];
    for (auto& c : custom)
        c = Rgb(1, 1, 1);
    custom[0] = Rgb(0, 0, 255);

    CustomEditingRecorder recorder;
    recorder.QueueColor(QColor(0, 128, 0));
    CColorControl control;
    // The control keeps this array, and after the dialog the edited slots are written back into
    // it, as custom[3] shows.
    control.SetCustomColors(custom);
    QSignalSpy chosen(&control, &CColorControl::colorChosen);
    control.OpenColorDialog();

    EXPECT_EQ(recorder.seenSlot0, QColor(0, 0, 255)) << "the dialog shows the caller's set";
    EXPECT_EQ(control.GetColor(), Rgb(0, 128, 0));
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(custom[3], Rgb(10, 20, 30));
    EXPECT_EQ(custom[0], Rgb(0, 0, 255));
    // The process-wide custom colours are restored once the dialog returns.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(QColorDialog::customColor(i), QColor(200, 200, 200)) << "shared set unchanged: " << i;

    recorder.QueueColor(QColor()); // Cancel: no change, no notification
    control.OpenColorDialog();
    EXPECT_EQ(chosen.count(), 1);
}

TEST(ColorControl, ClassesRegisterOnceAndRefuseATakenName)
{
    EXPECT_TRUE(RegisterColorControlClass());
    // Registering the same class a second time still succeeds.
    EXPECT_TRUE(RegisterColorControlClass());
    EXPECT_TRUE(RegisterHtmlColorControlClass());
    QWidget parent;
    EXPECT_NE(qobject_cast<CColorControl*>(CreateControl(QStringLiteral("ColorControl32"), &parent)), nullptr);
    EXPECT_NE(qobject_cast<CHtmlColorControl*>(CreateControl(QStringLiteral("htmlcolorcontrol"), &parent)), nullptr);
    // A class name another control took first.
    EXPECT_TRUE(RegisterControlClass(QStringLiteral("OtherControl"), [](QWidget* p) { return new QWidget(p); }));
    // Any name already taken, here by the colour control, is refused.
    EXPECT_FALSE(RegisterControlClass(QStringLiteral("ColorControl32"), [](QWidget* p) { return new QWidget(p); }));
}

} // namespace
