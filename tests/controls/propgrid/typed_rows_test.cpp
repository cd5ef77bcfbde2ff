// ctest-label: propsheet
#include "controls/propgrid/color_popup.h"
#include "controls/propgrid/grid_property_color.h"
#include "controls/propgrid/grid_property_file.h"
#include "controls/propgrid/grid_property_font.h"
#include "controls/propgrid/grid_property_list.h"
#include "controls/propgrid/mask_edit.h"
#include "controls/propgrid/property_change_notifier.h"
#include "controls/propgrid/xml_property_grid.h"
#include "framework/xml/xml_helpers.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/framework/core/fake_resource_lookup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts the changes the rows report and keeps the last colour and text.
class Owner : public IPropertyChangeNotifier
{
public:
    // Drives the typed rows of the XML property grid through real widget events. Each fixture test
    // builds rows from an inline "<d>" description, then changes them with clicks, keys and queued
    // dialog answers, and checks both the row and what Owner recorded. The grid reports each
    // accepted change to Owner through DoPropertyExchange, which pairs id 1 with color and id 2
    // with text, so calls counts the reported changes. MessageBoxRecorder answers the colour, font
    // and file dialogs from values queued beforehand, and FakeResourceLookup supplies numbered
    // strings. The two MaskEdit tests use the edit control on its own, without a grid.
    int calls = 0;
    int32_t color = 0;
    QString text;
    void DoPropertyExchange(CGridProperty* p) override
    {
        ++calls;
        // The descriptions give colour rows data="1" and text-like rows (font, file, boolean)
        // data="2", so their values land in color and text.
        DDX_PropertyInt(p, 1, color);
        DDX_PropertyString(p, 2, text);
    }
};

class TypedRows : public ::testing::Test
{
protected:
    // The grid must be shown and exposed before QTest sends it keys and clicks. The notifier is
    // set here, before any Build, so every change a test makes is counted from zero.
    void SetUp() override
    {
        grid.resize(420, 320);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.SetChangeNotifier(&owner);
    }
    // Builds the rows of a description's "/d" items.
    void Build(const QString& items)
    {
        // Wraps the items in a <d> root so that BuildFromPath("/d") finds them; a malformed
        // fragment fails the assert and ends the test.
        ASSERT_TRUE(grid.LoadDescriptionText(u"<d>"_s + items + u"</d>"_s));
        ASSERT_TRUE(grid.BuildFromPath(u"/d"_s));
    }
    // Returns null when the row at index is not a Row, so callers assert on the result before they
    // use it.
    template <class Row>
    Row* At(int index)
    {
        return dynamic_cast<Row*>(grid.GetProperty(index));
    }
    // Null when the row has no in-place edit or that edit is not a QLineEdit.
    QLineEdit* Editor(CGridProperty* row) { return qobject_cast<QLineEdit*>(row->GetInPlaceEdit()); }

    FakeResourceLookup resources;
    MessageBoxRecorder recorder;
    Owner owner;
    CXmlPropertyGrid grid;
};

} // namespace

TEST(MaskEdit, LettersAdmitTheirCharacters)
{
    struct Case
    {
        char16_t letter;
        const char* admitted;
        const char* refused;
    };
    // Each case pairs a mask letter with characters it must accept and characters it must refuse.
    // For example, 'D' takes digits only, 'd' takes a digit or a space, and '*' has an empty
    // refused list and so refuses nothing.
    const Case cases[] = {
        {u'D', "09", "a +"}, {u'd', "0 ", "a+"},   {u'+', "+- ", "1a"}, {u'C', "aZ", "1 "},
        {u'c', "a ", "1+"},  {u'A', "a1", " +"},   {u'a', "a1 ", "+"},  {u'*', "a1 +", ""},
    };
    for (const Case& c : cases) {
        // Building a std::string makes the loop stop at the terminator; an empty list simply adds
        // no checks.
        for (char ch : std::string(c.admitted))
            EXPECT_TRUE(CMaskEdit::MaskAccepts(QChar(c.letter), QChar::fromLatin1(ch))) << char(c.letter) << " '" << ch << "'";
        for (char ch : std::string(c.refused))
            EXPECT_FALSE(CMaskEdit::MaskAccepts(QChar(c.letter), QChar::fromLatin1(ch))) << char(c.letter) << " '" << ch << "'";
    }
}

TEST(MaskEdit, TypingFillsInputPositionsAndSkipsFixedOnes)
{
    CMaskEdit edit;
    // Per the table above, D positions take digits and c positions take letters or a space; '-' is
    // a fixed character shown as it stands.
    edit.EnableMask(u"DD-cc"_s, u"__-__"_s);
    EXPECT_EQ(edit.text(), u"  -  "_s) << "input positions start blank";
    edit.setCursorPosition(0);
    // Trace: '1' fills position 0; 'a' is refused at position 1; '2' fills position 1; the cursor
    // passes over '-'; 'b' fills position 3. The result is "12-b ".
    QTest::keyClicks(&edit, u"1a2b"_s);
    EXPECT_EQ(edit.text(), u"12-b "_s) << "the letter on a digit position is refused";
    // GetInputText drops the fixed '-' but keeps the blank at the last input position.
    EXPECT_EQ(edit.GetInputText(), u"12b "_s);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), u"12-  "_s);
    // After 'b' is erased the cursor sits just after '-', so this Backspace passes the '-' and
    // erases the '2' at position 1.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), u"1 -  "_s) << "Backspace skips the fixed character";
    // Pasted text that breaks the shape is refused; a fitting one fills in order.
    edit.selectAll();
    // 'x' cannot go on a digit position, so the whole insert is refused and the earlier text
    // stays.
    edit.insert(u"xyz"_s);
    EXPECT_EQ(edit.text(), u"1 -  "_s);
    // SetMaskedText fills the input positions in order: "98" goes on the two D positions and "zz"
    // on the two c positions.
    edit.SetMaskedText(u"98zz"_s);
    EXPECT_EQ(edit.text(), u"98-zz"_s);

    // Valid characters without a mask.
    CMaskEdit digits;
    // Without a mask, each typed character is checked against the valid set, so 'x' is dropped and
    // "4x2" becomes "42".
    digits.SetValidChars(u"0123456789"_s);
    QTest::keyClicks(&digits, u"4x2"_s);
    EXPECT_EQ(digits.text(), u"42"_s);
}

TEST_F(TypedRows, ColourFromPopupAndTyped)
{
    // Both items carry data 1, so a change to either row lands in owner.color. The type 4 item is
    // the colour row with an alpha pair, as its edit text "000000 [00]" shows later.
    Build(uR"(<item type="3" name="c" data="1"/><item type="4" name="a" data="1"/>)"_s);
    auto* color = At<CGridPropertyColor>(0);
    auto* alpha = At<CGridPropertyColor>(1);
    ASSERT_TRUE(color && alpha);

    grid.SetCurSel(color);
    grid.ClickButton(color, QPoint(-1, -1));
    CColorPopup* popup = color->GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetColorCount(), 40);
    EXPECT_EQ(popup->GetColumns(), 5);
    EXPECT_FALSE(popup->OtherRect().isEmpty()) << "\"Other...\" is on";
    EXPECT_TRUE(popup->AutomaticRect().isEmpty()) << "no automatic colour without a default";
    EXPECT_TRUE(color->IsInPlaceEditing()) << "the edit lives on while the popup is open";
    // The release of the opening click lands elsewhere and chooses nothing.
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(popup->isVisible());
    // Index 16 of the default palette holds 0x0000FF. Stored values therefore keep red in the low
    // byte, while the text shows red first, as FF0000.
    const int red = 16;
    ASSERT_EQ(CGridPropertyColor::DefaultColors()[red], 0x0000FFu);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->CellRect(red).center());
    EXPECT_EQ(color->GetColor(), 0xFF0000FFu) << "picked without alpha: top byte 0xFF";
    EXPECT_EQ(owner.calls, 1);
    // The exchange passes the 32-bit colour as a signed int, so 0xFF0000FF arrives as a negative
    // int32_t.
    EXPECT_EQ(owner.color, int32_t(0xFF0000FF));
    EXPECT_EQ(Editor(color)->text(), u"FF0000"_s);

    // The same colour typed: top byte 0, same six digits, a change.
    grid.EndEditItem(false);
    // A new edit is opened on the row, and this time it is the mask edit that takes typed hex
    // digits.
    ASSERT_TRUE(grid.EditItem(color));
    auto* edit = qobject_cast<CMaskEdit*>(color->GetInPlaceEdit());
    ASSERT_NE(edit, nullptr);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, u"ff0000"_s);
    EXPECT_EQ(edit->text(), u"FF0000"_s) << "capitals";
    QTest::keyClick(edit, Qt::Key_Return);
    // Six typed digits give a top byte of 0. The result, 0x0000FF, differs from the picked
    // 0xFF0000FF, so it counts as a second change even though the text is the same.
    EXPECT_EQ(color->GetColor(), 0x0000FFu);
    EXPECT_EQ(color->FormatProperty(), u"FF0000"_s);
    EXPECT_EQ(owner.calls, 2);

    // With alpha: the four pairs FF 00 00 80.
    ASSERT_TRUE(grid.EditItem(alpha));
    edit = qobject_cast<CMaskEdit*>(alpha->GetInPlaceEdit());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), u"000000 [00]"_s);
    edit->setCursorPosition(0);
    // The pairs are read as red, green, blue, then alpha: FF 00 00 80 puts 0x80 in the top byte
    // and 0xFF in the low byte, giving 0x800000FF.
    QTest::keyClicks(edit, u"FF000080"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(alpha->GetColor(), 0x800000FFu);
    EXPECT_EQ(alpha->FormatProperty(), u"FF0000 [80]"_s);

    // The program's colour shows after the exchange.
    owner.color = 0x00FF00;
    // The changed flag is cleared before the exchange is called directly. The checks expect
    // owner.color to reach the row: 0x00FF00 shows as 00FF00, with alpha 00.
    alpha->SetChanged(false);
    owner.DoPropertyExchange(alpha);
    EXPECT_EQ(alpha->GetColor(), 0x00FF00u);
    EXPECT_EQ(alpha->FormatProperty(), u"00FF00 [00]"_s);
}

TEST_F(TypedRows, ColourAutomaticAndOther)
{
    // The default value 0x808080 equals 8421504, the row's value. The row therefore shows the
    // default's name, and its edit is read-only.
    Build(uR"(<item type="3" name="c" data="1"><default name="Automatic" value="0x808080"/>
              <value>8421504</value></item>)"_s);
    auto* color = At<CGridPropertyColor>(0);
    ASSERT_NE(color, nullptr);
    EXPECT_TRUE(color->IsAutomaticShown());
    EXPECT_EQ(color->FormatProperty(), u"Automatic"_s);
    ASSERT_TRUE(grid.EditItem(color));
    EXPECT_TRUE(Editor(color)->isReadOnly());
    grid.EndEditItem(false);

    // "Other..." asks through the colour dialog.
    grid.ClickButton(color, QPoint(-1, -1));
    CColorPopup* popup = color->GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->AutomaticRect().isEmpty());
    // The next colour dialog answers (1, 2, 3), which is stored as 0xFF030201: red in the low byte
    // and 0xFF in the top byte.
    recorder.QueueColor(QColor(1, 2, 3));
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->OtherRect().center());
    ASSERT_EQ(recorder.colorRequests().size(), 1);
    EXPECT_EQ(color->GetColor(), 0xFF030201u);
    EXPECT_FALSE(color->IsAutomaticShown());
    EXPECT_EQ(owner.calls, 1);

    // The automatic button brings the automatic colour back; a cancelled
    // dialog changes nothing.
    grid.ClickButton(color, QPoint(-1, -1));
    popup = color->GetPopup();
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->AutomaticRect().center());
    EXPECT_TRUE(color->IsAutomaticShown());
    EXPECT_EQ(owner.calls, 2);
    grid.ClickButton(color, QPoint(-1, -1));
    popup = color->GetPopup();
    // An invalid QColor is the cancelled answer, so the row keeps showing the automatic colour and
    // no exchange follows.
    recorder.QueueColor(QColor());
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->OtherRect().center());
    EXPECT_TRUE(color->IsAutomaticShown());
    EXPECT_EQ(owner.calls, 2);
}

TEST_F(TypedRows, FontShowsPointsAndTakesTheDialogsChoice)
{
    // At 96 dpi, -13 pixels is 13 × 72 / 96 = 9.75 points, shown as 10. With dpi 0, only the face
    // name is shown.
    WinApi::LOGFONT font;
    font.lfHeight = -13;
    WinApi::setFaceName(font, u"Arial");
    EXPECT_EQ(CGridPropertyFont::FormatFont(font, 96), u"Arial (10)"_s);
    EXPECT_EQ(CGridPropertyFont::FormatFont(font, 0), u"Arial"_s);

    // With data 2, the font's formatted text reaches owner.text through the exchange.
    Build(uR"(<item type="8" name="f" data="2"/>)"_s);
    auto* row = At<CGridPropertyFont>(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(WinApi::faceName(row->GetLogFont()), u"Arial"_s);
    EXPECT_EQ(row->GetColor(), uint32_t(-1)) << "no colour";
    EXPECT_TRUE(row->GetFlags() & CGridProperty::kNoTyping);

    QFont chosen(u"DejaVu Serif"_s);
    // A pixel size of 20 becomes lfHeight -20, the same sign convention as the -13 above.
    chosen.setPixelSize(20);
    recorder.QueueFont(chosen);
    grid.ClickButton(row, QPoint(-1, -1));
    EXPECT_EQ(WinApi::faceName(row->GetLogFont()), u"DejaVu Serif"_s);
    EXPECT_EQ(row->GetLogFont().lfHeight, -20);
    EXPECT_TRUE(row->FormatProperty().startsWith(u"DejaVu Serif ("_s));
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(owner.text, row->FormatProperty());
    EXPECT_TRUE(row->IsValueChanged());

    // Italic alone leaves the text as it was and is reported once all the same.
    chosen.setItalic(true);
    recorder.QueueFont(chosen);
    grid.ClickButton(row, QPoint(-1, -1));
    EXPECT_EQ(row->GetLogFont().lfItalic, 1);
    EXPECT_EQ(owner.calls, 2);
    // An empty optional is the cancelled font dialog, so the count stays at 2.
    recorder.QueueFont(std::nullopt);
    grid.ClickButton(row, QPoint(-1, -1));
    EXPECT_EQ(owner.calls, 2) << "cancelled";
    // ResetOriginalValue restores the font the row was built with, whose face is Arial.
    row->ResetOriginalValue();
    EXPECT_EQ(WinApi::faceName(row->GetLogFont()), u"Arial"_s);
}

TEST_F(TypedRows, FileRowAsksForAPath)
{
    // The first item's filter "#900" is taken from string 900 of the resources, while the second
    // item gives its filter inline.
    resources.strings.insert(900, u"Pages|*.htm;*.html||"_s);
    Build(uR"(<item type="12" name="f" data="2" filter="#900"><value>/old/a.htm</value></item>
              <item type="12" name="g" filter="Text|*.txt||"/>)"_s);
    auto* file = At<CGridPropertyFile>(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetFilter(), u"Pages|*.htm;*.html||"_s);
    EXPECT_EQ(At<CGridPropertyFile>(1)->GetFilter(), u"Text|*.txt||"_s);
    EXPECT_TRUE(file->IsOpenDialog());

    recorder.QueueFileName(u"/new/b.htm"_s);
    grid.ClickButton(file, QPoint(-1, -1));
    ASSERT_EQ(recorder.fileRequests().size(), 1);
    // The dialog is opened at the current value, so the request's file name ends with the old
    // a.htm.
    EXPECT_TRUE(recorder.fileRequests()[0].fileName.endsWith(u"a.htm"_s));
    EXPECT_EQ(file->FormatProperty(), u"/new/b.htm"_s);
    EXPECT_EQ(Editor(file)->text(), u"/new/b.htm"_s);
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(owner.text, u"/new/b.htm"_s);
    // An empty name is the cancelled file dialog: the path and the call count stay as they were.
    recorder.QueueFileName(QString());
    grid.ClickButton(file, QPoint(-1, -1));
    EXPECT_EQ(file->FormatProperty(), u"/new/b.htm"_s);
    EXPECT_EQ(owner.calls, 1) << "cancelled";
}

TEST_F(TypedRows, SpinStepsWithinTheRange)
{
    // The first item spins between 10 and 1000, the second gives its bounds reversed, and the
    // third has no spin element.
    Build(uR"(<item type="0" name="s"><spin min="10" max="1000"/><value>600</value></item>
              <item type="0" name="r"><spin min="5" max="1"/><value>3</value></item>
              <item type="0" name="n"><value>7</value></item>)"_s);
    CGridProperty* spin = grid.GetProperty(0);
    ASSERT_TRUE(grid.EditItem(spin));
    QWidget* buttons = spin->GetSpinControl();
    ASSERT_NE(buttons, nullptr);
    QLineEdit* edit = Editor(spin);
    QTest::mouseClick(buttons->findChild<QToolButton*>(u"up"_s), Qt::LeftButton);
    // 600 plus one step is 601; the two Down keys below then give 599.
    EXPECT_EQ(edit->text(), u"601"_s);
    grid.SetCurSel(spin);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), u"599"_s) << "arrow keys step too";
    edit->setText(u"1000"_s);
    QTest::mouseClick(buttons->findChild<QToolButton*>(u"up"_s), Qt::LeftButton);
    // Up at the maximum, 1000, leaves the text at 1000.
    EXPECT_EQ(edit->text(), u"1000"_s);
    edit->setText(u"12abc"_s);
    // Three steps down from "12abc" end at the minimum, 10, and the check shows no value below it.
    QTest::mouseClick(buttons->findChild<QToolButton*>(u"down"_s), Qt::LeftButton);
    QTest::mouseClick(buttons->findChild<QToolButton*>(u"down"_s), Qt::LeftButton);
    QTest::mouseClick(buttons->findChild<QToolButton*>(u"down"_s), Qt::LeftButton);
    EXPECT_EQ(edit->text(), u"10"_s) << "stops at the minimum";
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(spin->GetValue().lVal, 10);

    // A range given the wrong way round is the same range; no spin, no buttons.
    CGridProperty* reversed = grid.GetProperty(1);
    ASSERT_TRUE(grid.EditItem(reversed));
    grid.SetCurSel(reversed);
    // The reversed bounds 5 and 1 act as 1 to 5. From 3, Up gives 4 and then 5, and the last two
    // presses stay at 5.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(Editor(reversed), Qt::Key_Up);
    EXPECT_EQ(Editor(reversed)->text(), u"5"_s);
    grid.EndEditItem(false);
    ASSERT_TRUE(grid.EditItem(grid.GetProperty(2)));
    // The third item has no spin element, so its edit has no spin control.
    EXPECT_EQ(grid.GetProperty(2)->GetSpinControl(), nullptr);
}

TEST_F(TypedRows, BooleanRowOffersTrueAndFalse)
{
    // The first item holds true and carries data 2; the second has no value and shows False.
    Build(uR"(<item type="1" name="b" data="2"><value>true</value></item><item type="1" name="c"/>)"_s);
    auto* row = At<CGridPropertyBool>(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetValue().vt, VT_BOOL);
    EXPECT_EQ(row->FormatProperty(), u"True"_s);
    EXPECT_EQ(At<CGridPropertyBool>(1)->FormatProperty(), u"False"_s);
    EXPECT_TRUE(row->GetFlags() & CGridProperty::kNoTyping);

    grid.ClickButton(row, QPoint(-1, -1));
    QComboBox* combo = row->GetComboBox();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), u"True"_s);
    EXPECT_EQ(combo->itemText(1), u"False"_s);
    // Choosing index 1 and accepting the drop-down stores VARIANT_FALSE, and the exchange writes
    // the text "False" to owner.text.
    combo->setCurrentIndex(1);
    ASSERT_TRUE(row->AcceptDropDown());
    EXPECT_EQ(row->GetValue().vt, VT_BOOL);
    EXPECT_EQ(row->GetValue().boolVal, VARIANT_FALSE);
    EXPECT_EQ(owner.text, u"False"_s);
    grid.SetCurSel(row);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(row->GetValue().boolVal, VARIANT_TRUE) << "the keys cycle the two";

    // The texts come from the interface language.
    resources.strings.insert(1290, u"Wahr"_s);
    resources.strings.insert(1291, u"Falsch"_s);
    grid.AddProperty(new CGridPropertyBool(u"g"_s, false));
    EXPECT_EQ(grid.GetProperty(2)->FormatProperty(), u"Falsch"_s);
}
