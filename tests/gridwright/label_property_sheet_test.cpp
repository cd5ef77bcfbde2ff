// ctest-label: chartview
#include "controls/widgets/color_control.h"
#include "framework/core/lang_resource_manager.h"
#include "gridwright/chart_view_wnd.h"
#include "gridwright/label_ppg.h"
#include "gridwright/label_property_sheet.h"
#include "gridwright/model/chart_label.h"
#include "gridwright/model/chart_view.h"
#include "gridwright/px_font_prop_page.h"
#include "platform/classlib/cmd_target.h"
#include "platform/classlib/document.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/win_app.h"
#include "platform/resources/resource_lookup.h"
#include "tests/support/test_environment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kMono = u"Liberation Mono"_s;

// The chart window on a fresh registry, with one selected label.
struct LabelWindow
{
    LabelWindow()
    {
        app.SetRegistryKey(u"Orbelin"_s);
        document.AddView(&window);
        window.resize(500, 400);
        window.show();
        window.grab(); // the first paint lays the chart out
        label = chart().CreateLabel(200, 150, u"old"_s, false);
        EXPECT_EQ(chart().FindLabel(label->m_rect.left + 1, label->m_rect.bottom - 1), label);
    }
    // The destructor body detaches the view before any member is destroyed. Members then go in
    // reverse declaration order, so window is destroyed before document, and registry is destroyed
    // last.
    ~LabelWindow() { document.RemoveView(&window); }
    CChartView& chart() { return window.GetChart(); }
    // Routes the command through the window as if it were chosen from a menu. The property sheet
    // opens inside this call, and the queued MessageBoxRecorder entry answers it before the call
    // returns.
    void command(int id) { window.OnCmdMsg(CommandId(id), CCmdTarget::Route::Execute, nullptr); }
    // Asks the command's update handler, as a menu would before drawing, whether the command may
    // run. The CCmdUI carries the answer back.
    bool enabled(int id)
    {
        CCmdUI ui{CommandId(id)};
        window.OnCmdMsg(CommandId(id), CCmdTarget::Route::Update, &ui);
        return ui.enabled();
    }

    // Declared first, so it is built before app and torn down after it. Every profile read and
    // write of the app therefore falls inside its scope.
    TestSupport::ScopedRegistry registry;
    CWinApp app{u"Gridwright"_s};
    CDocument document;
    CChartViewWnd window;
    // The label made in the constructor. Tests take its rect for click positions and for the width
    // measured before a change.
    CLabel* label = nullptr;
};

// Types the text on the label page of the sheet the chart opened.
void TypeText(CDialog& dialog, const QString& text)
{
    // The recorder hands over the dialog as a CDialog. The cast yields null if the chart opened
    // any other dialog, and ASSERT_NE then leaves the callback.
    auto* sheet = qobject_cast<CLabelPropertySheet*>(&dialog);
    ASSERT_NE(sheet, nullptr);
    // Writes straight into the edit control without keystrokes, so OK has to read the text from
    // the control itself.
    sheet->LabelPage().Item<QLineEdit>(CLabelPPg::IdText)->setText(text);
}

} // namespace

TEST(LabelPropertySheet, OkTakesTheValuesAndTheNextLabelGetsTheFont)
{
    LabelWindow w;
    MessageBoxRecorder recorder;
    // The callback runs while the sheet is open, and the recorder then closes the sheet with IDOK.
    // Every change made here is what OK applies.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        auto* sheet = qobject_cast<CLabelPropertySheet*>(&dialog);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowTitle(), u"Properties"_s);
        // Index 0 is the label page. The font page is index 1, reached with ShowPage(1) below.
        EXPECT_EQ(sheet->GetCurrentIndex(), 0);
        CLabelPPg& page = sheet->LabelPage();
        EXPECT_EQ(page.Item<QLineEdit>(CLabelPPg::IdText)->text(), u"old"_s);
        EXPECT_EQ(page.Item<QLineEdit>(CLabelPPg::IdText)->selectedText(), u"old"_s); // ready to be typed over
        page.Item<QLineEdit>(CLabelPPg::IdText)->setText(u"Hello"_s);
        // Colours are COLORREF numbers, with red in the low byte: 0x0000FF is red and 0x00FF00 is
        // green. The label must hold exactly these numbers afterwards.
        page.Item<CColorControl>(CLabelPPg::IdTextColor)->SetColor(0x0000FF);
        page.Item<CColorControl>(CLabelPPg::IdBackground)->SetColor(0x00FF00);
        page.Item<QCheckBox>(CLabelPPg::IdFill)->setChecked(true);
        ASSERT_TRUE(sheet->ShowPage(1));
        CPXFontPropPage& font = sheet->FontPage();
        EXPECT_EQ(font.GetDialogId(), CPXFontPropPage::IDD);
        // The font page has no colour control here, so the label's text colour is set only on the
        // label page.
        EXPECT_EQ(font.GetDlgItem(CPXFontPropPage::IdColor), nullptr);
        auto* face = font.Item<QComboBox>(CPXFontPropPage::IdFace);
        face->setCurrentIndex(face->findText(kMono));
        // The size typed as 14 reaches the label as lfHeight -14 below.
        font.Item<QComboBox>(CPXFontPropPage::IdSize)->setEditText(u"14"_s);
    });
    // Taken before the command, so the test can show the rect was measured again for the new text
    // and font.
    const int widthBefore = w.label->m_rect.right - w.label->m_rect.left;
    w.command(CChart::IdLabelProperties);
    // Exactly one dialog: the sheet, with no message box after it.
    ASSERT_EQ(recorder.dialogs().size(), 1);
    ASSERT_EQ(w.chart().m_labels.size(), 1u);
    const CLabel& label = *w.chart().m_labels[0];
    EXPECT_EQ(label.m_strText, u"Hello"_s);
    EXPECT_EQ(label.m_textColor, 0x0000FFu);
    EXPECT_EQ(label.m_background, 0x00FF00u);
    EXPECT_EQ(label.m_bFill, 1);
    EXPECT_EQ(WinApi::faceName(label.m_font), kMono);
    EXPECT_EQ(label.m_font.lfHeight, -14);
    // Shows that the width of the label's rect changed after OK rather than keeping the value from
    // when the label was created.
    EXPECT_GT(label.m_rect.right - label.m_rect.left, widthBefore); // measured again
    EXPECT_TRUE(w.document.IsModified());

    // The font went to the profile: the first 60 bytes and the name.
    QByteArray style;
    ASSERT_TRUE(w.app.GetProfileBinary(u"Label"_s, u"FontStyle"_s, style));
    // The stored blob must equal the leading 60 bytes of the label's font record, no more and no
    // less.
    EXPECT_EQ(style, WinApi::toBytes(label.m_font).left(60));
    EXPECT_EQ(w.app.GetProfileString(u"Label"_s, u"FontName"_s), kMono);

    // A new label, in a new chart window, starts in that font.
    CChartViewWnd other;
    // This window was never shown and never attached to the document. Its new label can only get
    // kMono and size 14 from the profile the first window wrote.
    CLabel* next = other.GetChart().CreateLabel(10, 10, QString(), false);
    EXPECT_EQ(WinApi::faceName(next->m_font), kMono);
    EXPECT_EQ(next->m_font.lfHeight, -14);
}

TEST(LabelPropertySheet, ACourierNewLabelMadeFourteenPointsMakesTheNextOneCourierNewFourteen)
{
    // Courier New is not installed here: the page shows the family drawn in
    // its place, and the label and the profile keep the name.
    LabelWindow w;
    // Set before the command, so the sheet opens on a face its combo does not list.
    WinApi::setFaceName(w.label->m_font, u"Courier New");
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        auto* sheet = qobject_cast<CLabelPropertySheet*>(&dialog);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->ShowPage(1));
        CPXFontPropPage& font = sheet->FontPage();
        EXPECT_EQ(font.Item<QComboBox>(CPXFontPropPage::IdFace)->currentText(), kMono);
        // Only the size changes. The face combo keeps showing kMono, yet OK must keep the label's
        // own face name.
        font.Item<QComboBox>(CPXFontPropPage::IdSize)->setEditText(u"14"_s);
    });
    w.command(CChart::IdLabelProperties);
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(WinApi::faceName(w.chart().m_labels[0]->m_font), u"Courier New"_s);
    EXPECT_EQ(w.app.GetProfileString(u"Label"_s, u"FontName"_s), u"Courier New"_s);
    // Made on the same chart after OK, so it takes the kept face name together with the new size.
    CLabel* next = w.chart().CreateLabel(20, 20, QString(), false);
    EXPECT_EQ(WinApi::faceName(next->m_font), u"Courier New"_s);
    EXPECT_EQ(next->m_font.lfHeight, -14);
}

TEST(LabelPropertySheet, AnEmptiedTextDeletesTheLabelAndCancelChangesNothing)
{
    {
        // The enclosing block destroys the first fixture, its registry included, before this
        // second one is built, so both parts start on an empty profile.
        LabelWindow w;
        MessageBoxRecorder recorder;
        // The text is typed but Cancel is pressed. The label text, the document's modified flag
        // and the profile must all stay as they were.
        recorder.QueueDialog(IDCANCEL, [](CDialog& dialog) { TypeText(dialog, u"changed"_s); });
        w.command(CChart::IdLabelProperties);
        ASSERT_EQ(w.chart().m_labels.size(), 1u);
        EXPECT_EQ(w.chart().m_labels[0]->m_strText, u"old"_s);
        EXPECT_FALSE(w.document.IsModified());
        QByteArray style;
        // Cancel wrote no font: GetProfileBinary reports the missing entry with false.
        EXPECT_FALSE(w.app.GetProfileBinary(u"Label"_s, u"FontStyle"_s, style));
    }
    LabelWindow w;
    MessageBoxRecorder recorder;
    // An empty text with OK removes the label instead of storing an empty string.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) { TypeText(dialog, QString()); });
    w.command(CChart::IdLabelProperties);
    EXPECT_TRUE(w.chart().m_labels.empty());
    EXPECT_EQ(w.chart().GetSelectedLabel(), nullptr);
    EXPECT_TRUE(w.document.IsModified());
    // With no label left, the update handlers disable both label commands.
    EXPECT_FALSE(w.enabled(CChart::IdLabelProperties));
    EXPECT_FALSE(w.enabled(CChart::IdDeleteLabel));
}

TEST(LabelPropertySheet, ALongDroppedTextComesBackWhole)
{
    LabelWindow w;
    // A text of 100000 'x' characters, then a line break and more text. OK with no edit must hand
    // back every character, the line break included.
    const QString text = QString(100000, u'x') + u"\nend"_s;
    w.label->m_strText = text;
    MessageBoxRecorder recorder;
    // No callback: the sheet is closed with OK at once.
    recorder.QueueDialog(IDOK);
    w.command(CChart::IdLabelProperties);
    ASSERT_EQ(w.chart().m_labels.size(), 1u);
    EXPECT_EQ(w.chart().m_labels[0]->m_strText, text);
}

TEST(LabelPropertySheet, DoubleClickOnALabelOpensItsSheet)
{
    LabelWindow w;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& dialog) { TypeText(dialog, u"clicked"_s); });
    // Two pixels inside the label's bottom-left corner, inside the area the constructor's
    // FindLabel check covers.
    QTest::mouseDClick(&w.window, Qt::LeftButton, {}, QPoint(w.label->m_rect.left + 2, w.label->m_rect.bottom - 2));
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(w.chart().m_labels[0]->m_strText, u"clicked"_s);
}

TEST(LabelPropertySheet, TheLabelMenuOffersPropertiesInEnglishAndGerman)
{
    // Language ids 1033 and 1031, each with the text the submenu's last item must show.
    const std::pair<uint16_t, QString> languages[] = {{1033, u"&Properties"_s}, {1031, u"&Eigenschaften"_s}};
    for (const auto& [language, text] : languages) {
        GetLangResourceManager().SetLanguage(language);
        // Menu resource 8 in the current language must have one top-level item. The ids of its
        // submenu items are collected below.
        const auto menu = Resources::ResourceLookup::current().menu(8);
        ASSERT_TRUE(menu.has_value());
        ASSERT_EQ(menu->items.size(), 1);
        QList<uint32_t> ids;
        for (const Resources::MenuItem& item : menu->items[0].children)
            ids << item.id;
        // Both languages give the same command ids in the same order; only the texts differ. The
        // language id is printed on failure.
        EXPECT_EQ(ids, QList<uint32_t>({24853, 24854})) << language;
        EXPECT_EQ(menu->items[0].children.last().text, text);
    }
    // Sets the process-wide language back to 1033, so tests that run later see English.
    GetLangResourceManager().SetLanguage(1033);
}
