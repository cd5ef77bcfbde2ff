// ctest-label: tabstrip
//
// The character palette with a face whose coverage the test gives.

#include "controls/widgets/wnd_palette.h"
#include "framework/xml/xml_dom.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>

namespace {

// Covers Basic Latin and Latin-1 letters, and U+4E00 to U+4FFF.
class TestPalette : public CWndPalette
{
public:
    // The width adds the style's scroll bar extent, so the cell area is 205 x 183 whatever the
    // style. With 10 columns of 20 and 10 rows of 18 that gives 200 <= 205 and 180 <= 183.
    TestPalette()
    {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        resize(205 + bar, 183);
        SetFaceName(QStringLiteral("Test Face"));
    }

protected:
    // The font's real coverage is replaced by fixed ranges, and the face name is ignored. They
    // hold 95 (0x20..0x7E) + 64 (0xC0..0xFF) + 0x200 (0x4E00..0x4FFF) = 671 characters.
    void ComputeCoverage(const QString&, CCharSet& coverage) const override
    {
        coverage.SetRange(0x20, 0x7E);
        coverage.SetRange(0xC0, 0xFF);
        coverage.SetRange(0x4E00, 0x4FFF);
    }
};

// The caller owns the XmlDocument, so the returned group element stays valid after the function
// returns. A parse failure is reported through EXPECT_TRUE and does not stop the test.
XmlNode Ranges(const QString& inner, XmlDocument& document)
{
    bool parsed = false;
    document = XmlDocument::create();
    document.loadXML(QStringLiteral("<group>") + inner + QStringLiteral("</group>"), &parsed);
    EXPECT_TRUE(parsed);
    return document.firstChild();
}

// Both press and release are sent synchronously, so each key has taken effect when Key returns.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

void Mouse(QWidget* widget, QEvent::Type type, QPoint point)
{
    // The button-state argument is NoButton for a release, because the left button is already up
    // then; press and move carry LeftButton.
    QMouseEvent event(type, QPointF(point), QPointF(widget->mapToGlobal(point)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(CharPalette, RangesIntersectTheFontsCoverage)
{
    TestPalette palette;
    XmlDocument document;
    // The two ranges are 'A'..'Z' and 'a'..'z', 26 characters each: 52 in two runs. The second
    // range's leading space and lowercase hex are accepted. Index 26 is 'a', in row 26/10 = 2 and
    // column 6, so its rect starts at (120, 36).
    palette.LoadRanges(Ranges(QStringLiteral("<range first='0041' last='005A'/><range first=' 61' last='7a'/>"),
                              document));
    EXPECT_EQ(palette.GetCharCount(), 52);
    EXPECT_EQ(palette.GetRunCount(), 2);
    EXPECT_EQ(palette.CharAt(26), int('a'));
    EXPECT_EQ(palette.CellRect(26), QRect(6 * 20, 2 * 18, 20, 18)) << "205 x 183 gives 20 x 18 cells";
    EXPECT_TRUE(palette.isEnabled());
    // The first character starts out selected and is written as &#X followed by four uppercase hex
    // digits.
    EXPECT_EQ(palette.GetSelectedCharRef(), QStringLiteral("&#X0041;"));

    // Without ranges every covered character.
    palette.LoadRanges(Ranges(QString(), document));
    EXPECT_EQ(palette.GetCharCount(), 95 + 64 + 0x200);
    // 671 characters fill (671 + 9) / 10 = 68 rows. With 10 rows visible the scroll bar's maximum
    // is 58.
    EXPECT_EQ(palette.ScrollBar()->maximum(), (95 + 64 + 0x200 + 9) / 10 - 10);
}

TEST(CharPalette, BadRangesGiveAnEmptyOrClippedTable)
{
    TestPalette palette;
    XmlDocument document;
    // A range whose first is above its last yields no characters. The palette then disables itself
    // and reports no character reference.
    palette.LoadRanges(Ranges(QStringLiteral("<range first='7A' last='61'/>"), document));
    EXPECT_EQ(palette.GetCharCount(), 0);
    EXPECT_FALSE(palette.isEnabled());
    EXPECT_EQ(palette.GetSelectedCharRef(), QString());

    // 0x4FF0..0x1F600 is cut to 0x4FF0..0xFFFF and meets the coverage only at 0x4FF0..0x4FFF,
    // which is 16 characters. The attribute-less range adds nothing, since U+0000 is not covered.
    palette.LoadRanges(Ranges(QStringLiteral("<range first='4FF0' last='1F600'/><range/>"), document));
    EXPECT_EQ(palette.GetCharCount(), 16) << "clipped at U+FFFF; the empty range is U+0000 alone";
    // A range lying wholly above U+FFFF leaves nothing after clipping.
    palette.LoadRanges(Ranges(QStringLiteral("<range first='10000' last='10FFFF'/>"), document));
    EXPECT_EQ(palette.GetCharCount(), 0);
    // The test expects a first value with trailing non-hex letters still to start the table at
    // U+00E9.
    palette.LoadRanges(Ranges(QStringLiteral("<range first='e9xyz' last='00E9'/>"), document));
    EXPECT_EQ(palette.GetSelectedCharRef(), QStringLiteral("&#X00E9;"));
}

TEST(CharPalette, KeyboardMovesScrollsAndCtrlEndReachesTheLastCharacter)
{
    TestPalette palette;
    // nullopt has the same effect as an empty range list: every covered character is shown.
    palette.SetRanges(std::nullopt); // 671 characters, 68 rows
    QSignalSpy changed(&palette, &CWndPalette::selectionChanged);
    Key(&palette, Qt::Key_Right);
    EXPECT_EQ(palette.GetSelected(), 1);
    Key(&palette, Qt::Key_Left);
    // The second Left at index 0 neither moves nor notifies, so only two notifications are
    // counted.
    Key(&palette, Qt::Key_Left); // the very first character: nothing
    EXPECT_EQ(palette.GetSelected(), 0);
    EXPECT_EQ(changed.count(), 2);
    // End moves to the last column of the current row, index 9 with 10 columns.
    Key(&palette, Qt::Key_End);
    EXPECT_EQ(palette.GetSelected(), 9);
    for (int i = 0; i < 9; ++i)
        Key(&palette, Qt::Key_Down);
    // Nine Down presses from 9 reach 99, the last visible cell of the 10 x 10 page.
    EXPECT_EQ(palette.GetSelected(), 99);
    Key(&palette, Qt::Key_Right); // last cell: the palette scrolls a row
    // GetSelected is relative to GetFirst. After scrolling one row, absolute index 100 shows as 90
    // from a first of 10.
    EXPECT_EQ(palette.GetFirst(), 10);
    EXPECT_EQ(palette.GetSelected(), 90);
    const int before = changed.count();
    Key(&palette, Qt::Key_PageDown);
    // PageDown moves the first visible character by a full page of 100, from 10 to 110.
    EXPECT_EQ(palette.GetFirst(), 110);
    EXPECT_EQ(changed.count(), before) << "paging does not notify";

    Key(&palette, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(palette.GetFirst() + palette.GetSelected(), palette.GetCharCount() - 1);
    // The last index is 670. The first visible character is 58 * 10 = 580, so the selection sits
    // at 90 within the page.
    EXPECT_EQ(palette.GetFirst(), palette.ScrollBar()->maximum() * 10);
    EXPECT_EQ(palette.GetSelectedCharRef(), QStringLiteral("&#X4FFF;"));
    Key(&palette, Qt::Key_Right);
    EXPECT_EQ(palette.GetSelectedCharRef(), QStringLiteral("&#X4FFF;")) << "nothing after the last";
    Key(&palette, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(palette.GetFirst(), 0);
    EXPECT_EQ(palette.GetSelected(), 0);
    Key(&palette, Qt::Key_Space);
    // Four keys were pressed since the page; the test expects exactly three more notifications
    // among them.
    EXPECT_EQ(changed.count(), before + 3);
}

TEST(CharPalette, PressMovingOutAndReleasingKeepsTheEarlierSelection)
{
    TestPalette palette;
    palette.SetRanges(std::nullopt);
    QSignalSpy changed(&palette, &CWndPalette::selectionChanged);
    // Cell centres taken from CellRect make sure each event lands inside the intended cell.
    const QPoint cell5 = palette.CellRect(5).center();
    Mouse(&palette, QEvent::MouseButtonPress, cell5);
    EXPECT_EQ(palette.GetSelected(), 5);
    Mouse(&palette, QEvent::MouseMove, palette.CellRect(40).center());
    // Moving off the pressed cell puts back the earlier selection, 0, instead of following the
    // pointer to cell 40. Releasing there commits nothing and emits nothing.
    EXPECT_EQ(palette.GetSelected(), 0);
    Mouse(&palette, QEvent::MouseButtonRelease, palette.CellRect(40).center());
    EXPECT_EQ(palette.GetSelected(), 0);
    EXPECT_EQ(changed.count(), 0);

    Mouse(&palette, QEvent::MouseButtonPress, cell5);
    // A press and a release on the same cell commit the selection and emit exactly one
    // notification.
    Mouse(&palette, QEvent::MouseButtonRelease, cell5);
    EXPECT_EQ(palette.GetSelected(), 5);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
