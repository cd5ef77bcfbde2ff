// ctest-label: framework
#include "framework/widgets/clipboard.h"
#include "framework/widgets/color_picker.h"
#include "framework/widgets/display_dc.h"
#include "framework/widgets/pump_messages.h"
#include "framework/widgets/widget_helpers.h"

#include "platform/classlib/message_box_recorder.h"
#include "platform/winapi/code_page.h"
#include "tests/framework/core/fake_resource_lookup.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(WindowHelpers, InsertMacroAfterTheSelection)
{
    QLineEdit edit(u"abcdefgh"_s);
    edit.setSelection(2, 3);
    // The selection covers "cde" (start 2, length 3), so macro 4 goes in after index 5 and the
    // caret lands after it: 5 + 11 = 16.
    InsertMacroAtCaret(&edit, 4);
    EXPECT_EQ(edit.text(), u"abcde$(AppDrive)fgh"_s);
    EXPECT_EQ(edit.cursorPosition(), 16);

    edit.setCursorPosition(0);
    // Macro index 1 is $(DocDir); with no selection, it goes in at the caret.
    InsertMacroAtCaret(&edit, 1);
    EXPECT_EQ(edit.text(), u"$(DocDir)abcde$(AppDrive)fgh"_s);
    // An index with no macro leaves the text unchanged.
    InsertMacroAtCaret(&edit, 99);
    EXPECT_EQ(edit.text(), u"$(DocDir)abcde$(AppDrive)fgh"_s);
}

TEST(WindowHelpers, FillComboBoxFromAStringResource)
{
    FakeResourceLookup resources;
    // The fake lookup supplies string 500, which FillComboBox splits at each ';'.
    resources.strings.insert(500, u"Red;Green;Blue"_s);
    QComboBox combo;
    combo.addItem(u"old"_s);
    // The existing "old" entry is replaced, not kept.
    FillComboBox(&combo, 500, u';');
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), u"Blue"_s);
    // An id with no string leaves the box empty.
    FillComboBox(&combo, 0, u';');
    EXPECT_EQ(combo.count(), 0);
}

TEST(WindowHelpers, ClipboardText)
{
    QGuiApplication::clipboard()->setText(u"before"_s);
    CClipboard clipboard(nullptr);
    ASSERT_TRUE(clipboard.IsOpen());
    // An empty text is refused, and the clipboard keeps its earlier text.
    EXPECT_FALSE(clipboard.SetText(QString()));
    QString text;
    ASSERT_TRUE(clipboard.GetText(text));
    EXPECT_EQ(text, u"before"_s);

    // With the second argument set, an 8-bit copy is also stored under AnsiMimeType, where the é
    // takes one byte.
    EXPECT_TRUE(clipboard.SetText(u"caf\u00E9"_s, true));
    ASSERT_TRUE(clipboard.GetText(text));
    EXPECT_EQ(text, u"caf\u00E9"_s);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(CClipboard::AnsiMimeType()), QByteArray("caf\xE9"));

    // SetData with false adds the format beside what is already there; with true it replaces
    // everything, so no text remains.
    EXPECT_TRUE(clipboard.SetData(u"application/x-tessaly-item"_s, "item", false));
    data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->data(u"application/x-tessaly-item"_s), QByteArray("item"));
    EXPECT_EQ(data->text(), u"caf\u00E9"_s);
    EXPECT_TRUE(clipboard.SetData(u"application/x-tessaly-item"_s, "only", true));
    EXPECT_FALSE(clipboard.GetText(text));
}

TEST(WindowHelpers, DisplayMeasures)
{
    const CDisplayIC display;
    // The display context reports a positive resolution, and text width grows with the length of
    // the text.
    EXPECT_GT(display.GetDeviceCaps(CDisplayDC::LOGPIXELSY), 0);
    EXPECT_GT(display.GetDeviceCaps(CDisplayDC::HORZRES), 0);
    const QFont font;
    EXPECT_GT(display.GetTextExtent(u"WWWW"_s, font).width(), display.GetTextExtent(u"W"_s, font).width());
}

TEST(WindowHelpers, PickColorAsksThroughThePresenterAndGivesTheStartOnCancel)
{
    MessageBoxRecorder recorder;
    // The recorder answers the first request with an invalid colour, so PickColor returns the
    // start colour; the second request returns red.
    recorder.QueueColor(QColor());
    recorder.QueueColor(Qt::red);
    EXPECT_EQ(PickColor(Qt::blue), QColor(Qt::blue));
    EXPECT_EQ(PickColor(Qt::blue), QColor(Qt::red));
    ASSERT_EQ(recorder.colorRequests().size(), 2);
    EXPECT_EQ(recorder.colorRequests().first().initial, QColor(Qt::blue));
}

TEST(WindowHelpers, PumpHandlesWaitingEventsAndSeesAQuit)
{
    bool delivered = false;
    QTimer::singleShot(0, [&] { delivered = true; });
    // Returns true after handling the waiting timer event, and false once it meets a quit event.
    EXPECT_TRUE(PumpPendingMessages());
    EXPECT_TRUE(delivered);

    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    EXPECT_FALSE(PumpPendingMessages());
}

} // namespace
