// ctest-label: chartview
#include "controls/widgets/color_control.h"
#include "gridwright/area_dialog.h"
#include "gridwright/bar_dialog.h"
#include "gridwright/line_dialog.h"
#include "gridwright/line_style_ctrl.h"
#include "gridwright/sel_mark_dlg.h"
#include "platform/classlib/message_box_recorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(MarkerStyleDialog, OkInCharacterModeStoresAlignmentHeightAndCode)
{
    CMarkerStyle style;
    const CMarkerStyle before = style;
    MessageBoxRecorder recorder;
    // Cancel after switching to characters changes nothing.
    recorder.QueueDialog(IDCANCEL, [](CDialog& dialog) { dialog.Item<QCheckBox>(301)->click(); });
    CSelMarkDlg(style).DoModal();
    EXPECT_EQ(style.m_bCharacter, before.m_bCharacter);
    EXPECT_EQ(style.m_nVAlign, before.m_nVAlign);

    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        // Shape mode hides combo 451 and lists kShapeCount shapes; character mode shows it and
        // lists 223 characters.
        EXPECT_TRUE(dialog.Item<QComboBox>(451)->isHidden());
        EXPECT_EQ(dialog.Item<QListWidget>(401)->count(), CMarkerStyle::kShapeCount);
        dialog.Item<QCheckBox>(301)->click();
        EXPECT_FALSE(dialog.Item<QComboBox>(451)->isHidden());
        EXPECT_EQ(dialog.Item<QListWidget>(401)->count(), 223);
        // Row 0 is code 33, so row 32 is 65 and the last of the 223 rows is 255.
        dialog.Item<QListWidget>(401)->setCurrentRow(32); // 'A'
        // A size of 12 is stored as a font height of -12.
        dialog.Item<QSpinBox>(501)->setValue(12);
    });
    CSelMarkDlg(style).DoModal();
    EXPECT_EQ(recorder.unanswered(), 0);
    EXPECT_EQ(style.m_bCharacter, 1);
    EXPECT_EQ(style.m_nVAlign, 6);
    EXPECT_EQ(style.m_font.lfHeight, -12);
    EXPECT_EQ(style.m_cChar, uint8_t('A'));
    // The shape sizes stay as they were in character mode.
    EXPECT_EQ(style.m_nHalfHeight, before.m_nHalfHeight);
}

TEST(MarkerStyleDialog, SizeTextOutsideTheRangeOrNotANumberResets)
{
    CMarkerStyle style;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        auto* edit = d.Item<QLineEdit>(151);
        auto* spin = d.Item<QSpinBox>(501);
        spin->setValue(5);
        struct Case
        {
            QString text;
            int position;
        };
        // Trace from 5: "4x", "31" and "0" fall back to the last good 5; " \t7 " is trimmed to 7;
        // "30" is accepted; "" keeps 30. The edit text is rewritten to the spin value each time.
        const Case cases[] = {{u"4x"_s, 5}, {u"31"_s, 5}, {u"0"_s, 5}, {u" \t7 "_s, 7}, {u"30"_s, 30}, {u""_s, 30}};
        for (const Case& c : cases) {
            edit->setText(c.text);
            emit edit->editingFinished(); // the edit loses the focus
            EXPECT_EQ(spin->value(), c.position) << c.text.toStdString();
            EXPECT_EQ(edit->text(), QString::number(c.position)) << c.text.toStdString();
        }
    });
    CSelMarkDlg(style).DoModal();
    // Shape mode: half width and height both take the position.
    EXPECT_EQ(style.m_nHalfWidth, 30);
    EXPECT_EQ(style.m_nHalfHeight, 30);
}

TEST(BarStyleDialog, VectorOffOffersPatternsAndResetsTheHatch)
{
    CBarStyle style;
    style.m_fill.lbStyle = CBarDialog::kHatchFill;
    style.m_fill.lbHatch = 4;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDCANCEL, [](CDialog& dialog) {
        // Hatch mode lists kHatchCount hatches and shows the stored hatch 4.
        EXPECT_EQ(dialog.Item<QComboBox>(451)->count(), CBarDialog::kHatchCount);
        EXPECT_EQ(dialog.Item<QComboBox>(451)->currentIndex(), 4);
        dialog.Item<QCheckBox>(301)->click();
    });
    CBarDialog(style).DoModal();
    // Cancel after the click keeps hatch fill and hatch 4.
    EXPECT_EQ(style.m_fill.lbStyle, CBarDialog::kHatchFill);
    EXPECT_EQ(style.m_fill.lbHatch, 4u);

    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        dialog.Item<QCheckBox>(301)->click();
        // The click switches to 26 patterns starting at index 0, which OK stores as pattern fill
        // with hatch 0 and the new colour.
        EXPECT_EQ(dialog.Item<QComboBox>(451)->count(), 26);
        EXPECT_EQ(dialog.Item<QComboBox>(451)->currentIndex(), 0);
        dialog.Item<CColorControl>(903)->SetColor(0x00FF00);
    });
    CBarDialog(style).DoModal();
    EXPECT_EQ(style.m_fill.lbStyle, CBarDialog::kPatternFill);
    EXPECT_EQ(style.m_fill.lbHatch, 0u);
    EXPECT_EQ(style.m_fill.lbColor, 0x00FF00u);
}

TEST(AreaStyleDialog, ListsTheHatchStylesAndKeepsTheFillStyle)
{
    CAreaStyle style;
    const uint32_t fillStyle = style.m_fill.lbStyle;
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        auto* filling = dialog.Item<QComboBox>(451);
        // 53 entries, so 52 is the last; OK stores it as the hatch without touching lbStyle.
        EXPECT_EQ(filling->count(), 53);
        filling->setCurrentIndex(52);
    });
    CAreaDialog(style).DoModal();
    EXPECT_EQ(style.m_fill.lbHatch, 52u);
    EXPECT_EQ(style.m_fill.lbStyle, fillStyle);
}

TEST(LineStyleDialog, OkTakesTheControlsPenAndCancelKeepsTheModels)
{
    WinApi::LOGPEN pen;
    pen.lopnStyle = 2;
    pen.lopnWidth.x = 1;
    pen.lopnColor = 0x0000FF;
    const WinApi::LOGPEN before = pen;
    MessageBoxRecorder recorder;
    for (int result : {IDCANCEL, IDOK}) {
        // Both rounds see the untouched pen, so the cancelled round's width 4 did not reach it;
        // the background passed to the dialog shows in the control.
        recorder.QueueDialog(result, [before](CDialog& dialog) {
            CLineStyleCtrl* control = static_cast<CLineDialog&>(dialog).GetLineStyle();
            EXPECT_EQ(control->pen(), before);
            EXPECT_EQ(control->background(), 0xFFFFFFu);
            control->widthBox()->setValue(4);
        });
        CLineDialog(pen, 0xFFFFFF).DoModal();
    }
    EXPECT_EQ(recorder.unanswered(), 0);
    WinApi::LOGPEN expected = before;
    expected.lopnWidth.x = 4;
    // Only the width changed after OK.
    EXPECT_EQ(pen, expected);
}

// The face list holds the installed families; a stored face that is not
// among them stays the style's until the user chooses another.
TEST(MarkerStyleDialog, FontListChoosesTheFaceAndKeepsAMissingOne)
{
    CMarkerStyle style;
    style.m_bCharacter = 1;
    WinApi::setFaceName(style.m_font, u"No Such Face 7");
    MessageBoxRecorder recorder;
    QString chosen;
    // A face not among the installed families selects no entry, and OK leaves the stored face as
    // it was.
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        auto* fonts = d.Item<QComboBox>(451);
        ASSERT_GT(fonts->count(), 0);
        EXPECT_EQ(fonts->currentIndex(), -1);
    });
    // The second dialog picks the last family, which OK stores cut to at most 31 characters.
    recorder.QueueDialog(IDOK, [&chosen](CDialog& d) {
        auto* fonts = d.Item<QComboBox>(451);
        fonts->setCurrentIndex(fonts->count() - 1);
        chosen = fonts->currentText();
    });
    CSelMarkDlg(style).DoModal();
    EXPECT_EQ(QString::fromUtf16(style.m_font.lfFaceName), u"No Such Face 7"_s);
    CSelMarkDlg(style).DoModal();
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(QString::fromUtf16(style.m_font.lfFaceName), chosen.left(31));
    EXPECT_EQ(recorder.unanswered(), 0);
}
