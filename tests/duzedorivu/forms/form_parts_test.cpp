// ctest-label: duzedorivu
#include "duzedorivu/forms/button_group.h"
#include "duzedorivu/forms/customize_qa.h"
#include "duzedorivu/forms/edit_qa.h"
#include "duzedorivu/forms/grid_font.h"

#include "controls/grid/grid_cell.h"
#include "controls/grid/grid_view.h"
#include "framework/xml/xml_dom.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/win_app.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct TagCase
{
    // Printed as the case's test name by the generator given to INSTANTIATE_TEST_SUITE_P, so it
    // must be usable as a test-name suffix.
    const char* name;
    // Selection start and end in "abc"; equal values leave only a caret and no selection.
    int selStart;
    int selEnd;
    // Passed unchanged to InsertTag as its second argument.
    bool withArguments;
    QString expected;
    // Caret position expected after the insertion; no selection may remain.
    int caret;
};

class InsertTag : public ::testing::TestWithParam<TagCase>
{
};

// Traced through the cases below: with arguments, a selection "bc" moves inside the tag ("a<font
// bc>", caret 10 at the end), while a bare caret ends up inside the tag before its closing bracket
// (3 + 6 = 9); without arguments, " <font>" replaces the selection ("b" at 1..2 gives "a <font>c",
// caret 1 + 7 = 8).
TEST_P(InsertTag, ReplacesTheSelectionInOneUndoStep)
{
    const TagCase& c = GetParam();
    CEditQA edit;
    // Three characters, so every position from 0 to 3 used by the cases is valid.
    edit.setPlainText(QStringLiteral("abc"));
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(c.selStart);
    cursor.setPosition(c.selEnd, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    edit.InsertTag(QStringLiteral("font"), c.withArguments);
    EXPECT_EQ(edit.toPlainText(), c.expected);
    EXPECT_EQ(edit.textCursor().position(), c.caret);
    EXPECT_FALSE(edit.textCursor().hasSelection());
    // Inserting a tag must mark the edit as modified.
    EXPECT_TRUE(edit.GetModify());
    // A single undo must bring back "abc", so removing the selection and inserting the tag count
    // as one undo step.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), u"abc");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertTag,
    ::testing::Values(TagCase{"ArgumentsNoSelection", 3, 3, true, QStringLiteral("abc<font >"), 9},
                      TagCase{"ArgumentsAroundSelection", 1, 3, true, QStringLiteral("a<font bc>"), 10},
                      TagCase{"NoArgumentsAtCaret", 3, 3, false, QStringLiteral("abc <font>"), 10},
                      TagCase{"NoArgumentsReplacesSelection", 1, 2, false, QStringLiteral("a <font>c"), 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditQA, MarkupCommandsCountTheConfiguredTagsWithATag)
{
    XmlDocument config = XmlDocument::create();
    bool parsed = false;
    // The second format tag has an empty name and tag and serves as a separator; the <tags> list
    // is a separate set read by OnInsertTag.
    config.loadXML(QStringLiteral("<Config><duzedorivu><format>"
                                  "<tag name=\"Bold\" tag=\"b\"/><tag name=\"\" tag=\"\"/>"
                                  "<tag name=\"Font\" tag=\"font\" args=\"0\"/></format>"
                                  "<tags><tag name=\"Break\" tag=\"br\"/></tags></duzedorivu></Config>"),
                   &parsed);
    ASSERT_TRUE(parsed);
    CEditQA edit;
    edit.OnFormatTag(401, config); // the separator does not count: "font", without arguments
    edit.OnInsertTag(500, config);
    edit.OnFormatTag(400, config);
    // Each command inserts at the caret: " <font>" from 401, " <br>" from 500, then "<b >" from
    // 400, so Bold comes with arguments and the other two without.
    EXPECT_EQ(edit.toPlainText(), u" <font> <br><b >");
    // 402 and 501 lie past the configured tags, and an empty node holds no tags, so none of these
    // three calls may change the text.
    edit.OnFormatTag(402, config);
    edit.OnInsertTag(501, config);
    edit.OnFormatTag(400, XmlNode());
    EXPECT_EQ(edit.toPlainText(), u" <font> <br><b >");
}

// Every ready-made layout loads from the program's resources with the
// columns and cells its forms rely on.
struct LayoutCase
{
    // Resource identifier handed to LoadFromResource.
    uint32_t id;
    int columns;
    int fixedRows;
    int fixedColumns;
    int markColumn; // a column of check or radio cells, -1 none
    // CellType expected in that column of the last row; ignored when markColumn is -1.
    int markType;
};

class GridLayouts : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(GridLayouts, LoadFromTheResources)
{
    const LayoutCase& c = GetParam();
    CGridControl grid;
    ASSERT_TRUE(grid.LoadFromResource(c.id));
    EXPECT_EQ(grid.GetColumnCount(), c.columns);
    EXPECT_EQ(grid.GetFixedRowCount(), c.fixedRows);
    EXPECT_EQ(grid.GetFixedColumnCount(), c.fixedColumns);
    // Every layout must bring at least ten rows.
    EXPECT_GE(grid.GetRowCount(), 10);
    if (c.markColumn >= 0) {
        // Checking the last row makes sure the mark cells reach the bottom of the grid.
        EXPECT_EQ(grid.GetCell(grid.GetRowCount() - 1, c.markColumn)->GetCellType(), c.markType);
    }
    if (c.fixedColumns > 0) {
        // A layout with a fixed column numbers its rows in it, starting with "1" just below the
        // fixed row.
        EXPECT_EQ(grid.GetItemText(1, 0), u"1");
    }
    // A zero width would hide a column, so each column must be visible; the index is streamed into
    // any failure message.
    for (int col = 0; col < c.columns; ++col)
        EXPECT_GT(grid.GetColumnWidth(col), 0) << col;
}

// Identifiers 40 to 51 except 48; layout 44 has no fixed column and layout 51 has neither fixed
// rows nor fixed columns.
INSTANTIATE_TEST_SUITE_P(Layouts, GridLayouts,
                         ::testing::Values(LayoutCase{40, 3, 1, 1, 2, CellType::Radio},
                                           LayoutCase{41, 3, 1, 1, 2, CellType::Check},
                                           LayoutCase{42, 4, 1, 1, 3, CellType::List},
                                           LayoutCase{43, 5, 1, 1, 2, CellType::Check},
                                           LayoutCase{44, 3, 1, 0, -1, 0},
                                           LayoutCase{45, 4, 1, 1, -1, 0},
                                           LayoutCase{46, 5, 1, 1, 4, CellType::Radio},
                                           LayoutCase{47, 8, 1, 1, 7, CellType::Radio},
                                           LayoutCase{49, 4, 1, 1, -1, 0},
                                           LayoutCase{50, 1, 1, 0, 0, CellType::File},
                                           LayoutCase{51, 2, 0, 0, 1, CellType::Radio}));

TEST(GridLayouts, MatrixKeepsWidthsAndTitlesInTextRows)
{
    CGridControl grid;
    // In layout 47, rows 1 and 2 hold read-only labels in column 1 and plain text in column 2, and
    // radio cells begin at row 3.
    ASSERT_TRUE(grid.LoadFromResource(47));
    for (int row : {1, 2}) {
        EXPECT_TRUE(grid.GetCell(row, 1)->IsReadOnly());
        EXPECT_EQ(grid.GetCell(row, 2)->GetCellType(), CellType::Text);
    }
    EXPECT_EQ(grid.GetCell(3, 2)->GetCellType(), CellType::Radio);
}

// The font size must lie between 5 and 50.
TEST(Customize, FontSizeIsCheckedAtTheBounds)
{
    // 4 and 51 lie just outside the accepted range, 5 and 50 on its bounds.
    for (int size : {4, 5, 50, 51}) {
        SCOPED_TRACE(size);
        // A fresh recorder for each size, so the messages of one size are not counted for the
        // next.
        MessageBoxRecorder recorder;
        WinApi::LOGFONT font = DefaultGridLogFont();
        CCustomizeQA dialog(font, 1);
        // The queued answer fills the size field and closes the next modal dialog with IDOK.
        recorder.QueueDialog(IDOK, [size](CDialog& d) {
            d.Item<QLineEdit>(CCustomizeQA::kSizeEdit)->setText(QString::number(size));
        });
        const bool accepted = size == 5 || size == 50;
        EXPECT_EQ(dialog.DoModal() == IDOK, accepted);
        if (accepted) {
            // An accepted size lands in lfHeight unchanged, and the face and copy type passed to
            // the constructor come back untouched.
            EXPECT_EQ(dialog.GetFont().lfHeight, size);
            EXPECT_EQ(WinApi::faceName(dialog.GetFont()), WinApi::faceName(font));
            EXPECT_EQ(dialog.GetCopyType(), 1);
            EXPECT_TRUE(recorder.messages().isEmpty());
        } else {
            ASSERT_FALSE(recorder.messages().isEmpty());
            // A refused size shows message 61714, whose text names the upper bound 50, and the
            // dialog does not end with IDOK.
            EXPECT_EQ(recorder.messages().first().stringId, 61714u);
            EXPECT_TRUE(recorder.messages().first().text.contains(u"50"));
        }
    }
}

// A stored font counts only as a whole record; the Customize dialog's
// choice is stored that way and read back.
TEST(GridFont, ProfileRecordOfExactlyItsSize)
{
    // Profile writes go to a registry that is scoped to this test.
    TestSupport::ScopedRegistry registry;
    CWinApp app(QStringLiteral("Duzedorivu"));
    app.SetRegistryKey(QStringLiteral("Orbelin"));
    WinApi::LOGFONT chosen = DefaultGridLogFont();
    chosen.lfHeight = 22;
    WinApi::setFaceName(chosen, u"DejaVu Sans Mono");
    const QByteArray whole = WinApi::toBytes(chosen);
    // The whole record is 92 bytes; the loop below stores one byte too few and then one byte too
    // many.
    ASSERT_EQ(whole.size(), 92);
    for (const QByteArray& stored : {whole.left(91), whole + QByteArray(1, 0)}) {
        app.WriteProfileBinary(QStringLiteral("Settings"), QStringLiteral("GridFont"), stored);
        // Either length falls back to the default font instead of being read as a partial or
        // padded record.
        EXPECT_EQ(ReadGridLogFont(), DefaultGridLogFont()) << stored.size();
    }
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        d.Item<QLineEdit>(CCustomizeQA::kSizeEdit)->setText(QStringLiteral("22"));
        d.Item<QComboBox>(CCustomizeQA::kFaceCombo)->setEditText(QStringLiteral("DejaVu Sans Mono"));
        // Choosing the placeholder radio button shows up as copy type 1.
        d.Item<QRadioButton>(CCustomizeQA::kAsPlaceholder)->setChecked(true);
    });
    int copyType = 0;
    ASSERT_TRUE(RunCustomizeDialog(copyType));
    EXPECT_EQ(copyType, 1);
    // The font kept in memory after the dialog must equal the one read back from the profile.
    EXPECT_EQ(GridLogFont(), ReadGridLogFont());
    EXPECT_EQ(ReadGridLogFont().lfHeight, 22);
    EXPECT_EQ(WinApi::faceName(ReadGridLogFont()), u"DejaVu Sans Mono");
}

TEST(ButtonGroup, ButtonsFollowTheLabelAndCarryTheirTips)
{
    QWidget parent;
    auto* label = new QLabel(QStringLiteral("Options:"), &parent);
    // The label's object name carries the control id that AttachToStatic looks up.
    label->setObjectName(QStringLiteral("id601"));
    label->setGeometry(5, 5, 300, 22);
    auto* group = new CButtonGroup(5, 21, 202, 314);
    // The group takes the label's place: the same object name and the same geometry, 5,5,300,22.
    ASSERT_TRUE(group->AttachToStatic(601, &parent));
    EXPECT_EQ(parent.findChild<QWidget*>(QStringLiteral("id601")), group);
    EXPECT_EQ(group->geometry(), QRect(5, 5, 300, 22));
    // The buttons are laid out after the width of the label's text.
    const int labelWidth = group->fontMetrics().horizontalAdvance(QStringLiteral("Options:"));
    QStringList tips;
    for (int i = 0; i < group->GetButtonCount(); ++i) {
        QToolButton* button = group->GetButton(i);
        // Each button is 20 by 20 at y 1, begins 10 pixels after the label text and sits 23 pixels
        // after the one before; the third one, for example, starts at labelWidth + 56.
        EXPECT_EQ(button->geometry(), QRect(labelWidth + 10 + i * 23, 1, 20, 20)) << i;
        EXPECT_FALSE(button->icon().isNull());
        tips << button->toolTip();
    }
    // Five buttons, whose tooltips come in exactly this order.
    EXPECT_EQ(tips.join(u';'), u"New;Delete;Up;Down;Insert image");
}

} // namespace
