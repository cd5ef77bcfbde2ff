// ctest-label: duzedorivu;dzforms
// The matrix, gap-text, selection, image-selection and free-text forms on a
// question of their type: loaded, changed through the grid like a person,
// saved, and compared with the item read back from the database.
#include "duzedorivu/forms/edit_qa.h"
#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_factory.h"
#include "duzedorivu/forms/form_free_text.h"
#include "duzedorivu/forms/form_gap_text.h"
#include "duzedorivu/forms/form_image_sel.h"
#include "duzedorivu/forms/form_match.h"
#include "duzedorivu/forms/form_matrix.h"
#include "duzedorivu/forms/new_gap_dlg.h"

#include "model/questions/combo_box_qa.h"
#include "model/questions/database_qa.h"
#include "model/questions/free_text_qa.h"
#include "model/questions/gap_text_qa.h"
#include "model/questions/image_switch_qa.h"
#include "model/questions/matrix_qa.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/event_guard.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Identifier of the single question that each test stores and reads back.
const QString kIdent = QStringLiteral("QA1");

class QuestionForm : public ::testing::Test
{
protected:
    // Each test gets an empty database whose path lies inside a fresh temporary folder.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(db.CreateEmptyDatabase());
        db.path = folder.filePath(QStringLiteral("forms.qadb"));
    }

    // Stores the item as the database's only question and opens its form.
    template<class Form>
    Form& open(CItemQA& item, uint32_t type)
    {
        // Shared fields, so every form has a question text and a hint to load.
        item.ident = kIdent;
        item.title = QStringLiteral("Q");
        item.type = type;
        item.text = QStringLiteral("Question text");
        item.hint = QStringLiteral("Hint text");
        EXPECT_TRUE(item.SaveToDatabase(db.GetRoot()));
        // The factory chooses the form class from the type; the cast shows whether it chose the
        // one the test expects.
        form.reset(CreateQuestionForm(type, &db));
        auto* typed = dynamic_cast<Form*>(form.get());
        EXPECT_NE(typed, nullptr);
        // The identifier must be set before OnInitialUpdate, which loads that item into the form.
        form->SetItemIdent(kIdent);
        form->OnInitialUpdate();
        return *typed;
    }

    // Reads the question again from the database, so tests see what was saved rather than the
    // form's own copy; the pointer is empty when the stored item is not an Item.
    template<class Item>
    std::unique_ptr<Item> stored() const
    {
        std::unique_ptr<CItemQA> item = db.CreateItem(kIdent);
        return std::unique_ptr<Item>(dynamic_cast<Item*>(item.release()));
    }

    TestSupport::ScopedRegistry registry;
    // Collects the message boxes shown and answers the dialogs and file prompts that the tests
    // queue.
    MessageBoxRecorder recorder;
    QTemporaryDir folder;
    CDatabaseQA db;
    // Owns the form built by open; each call replaces it.
    std::unique_ptr<CFormQA> form;
};

// ---- Matrix

TEST_F(QuestionForm, MatrixShowsItsColumnsAndSavesRowsAndMarks)
{
    // Each column is a title and a width in percent.
    CMatrixQA matrix;
    matrix.columns = {{QStringLiteral("Yes"), QStringLiteral("20")},
                      {QStringLiteral("No"), QStringLiteral("30")},
                      {QStringLiteral("Maybe"), QStringLiteral("40")}};
    // Each row is a statement and the index of its right column; -1 means none.
    matrix.rows = {{QStringLiteral("Sky is blue"), 0}, {QStringLiteral("Grass is red"), 1}, {QStringLiteral("Soon"), -1}};
    auto& f = open<CFormMatrix>(matrix, CItemQA::Matrix);
    CExpandableGrid& grid = *f.GetGrid();

    EXPECT_EQ(f.GetColumnCountList()->currentText(), u"3");
    // Grid columns 2 onwards stand for matrix columns: the three in use share one width, and
    // columns 5 to 7 are hidden with width 0.
    const int width = grid.GetColumnWidth(2);
    EXPECT_GT(width, 0);
    for (int c = 3; c <= 4; ++c)
        EXPECT_EQ(grid.GetColumnWidth(c), width) << c;
    for (int c = 5; c <= 7; ++c)
        EXPECT_EQ(grid.GetColumnWidth(c), 0) << c;
    // Row 1 holds the widths and row 2 the titles; the statements start at row 3.
    EXPECT_EQ(grid.GetItemText(1, 1), u"Width in %:");
    EXPECT_EQ(grid.GetItemText(2, 1), u"Column title:");
    EXPECT_EQ(grid.GetItemText(1, 3), u"30");
    EXPECT_EQ(grid.GetItemText(2, 4), u"Maybe");
    EXPECT_EQ(grid.GetItemText(3, 1), u"Sky is blue");
    // A right column index c puts "1" in grid column c + 2: "Sky is blue" (0) in column 2 and
    // "Grass is red" (1) in column 3.
    EXPECT_EQ(grid.GetItemText(3, 2), u"1");
    EXPECT_EQ(grid.GetItemText(4, 3), u"1");
    EXPECT_EQ(grid.GetItemText(4, 2), u"0");

    // A person moves row 1's mark to column 2, renames row 2, adds a row
    // without a mark and retitles a column.
    grid.SetItemText(3, 2, QStringLiteral("0"));
    // With the "1" now in column 3, the first row saves with right column 1.
    grid.SetItemText(3, 3, QStringLiteral("1"));
    grid.SetItemText(4, 1, QStringLiteral("Grass is green"));
    // Statements fill rows 3 to 5, so writing in row 6 adds a fourth row.
    grid.SetItemText(6, 1, QStringLiteral("Unmarked"));
    grid.SetItemText(2, 2, QStringLiteral("True"));
    // Marks the renamed cell as edited; UpdateData(true) then writes the grid to the database.
    grid.SetModified(true, 4, 1);
    ASSERT_TRUE(f.UpdateData(true));
    auto item = stored<CMatrixQA>();
    ASSERT_TRUE(item);
    ASSERT_EQ(item->columns.size(), 3);
    EXPECT_EQ(item->columns[0], (CColMatrixQA{QStringLiteral("True"), QStringLiteral("20")}));
    EXPECT_EQ(item->columns[2], (CColMatrixQA{QStringLiteral("Maybe"), QStringLiteral("40")}));
    ASSERT_EQ(item->rows.size(), 4);
    EXPECT_EQ(item->rows[0], (CItemMatrixQA{QStringLiteral("Sky is blue"), 1}));
    EXPECT_EQ(item->rows[1], (CItemMatrixQA{QStringLiteral("Grass is green"), 1}));
    // The row nobody touched still has no right column.
    EXPECT_EQ(item->rows[2].rightColumn, -1);
    EXPECT_EQ(item->rows[3], (CItemMatrixQA{QStringLiteral("Unmarked"), -1}));
    EXPECT_TRUE(db.modified);

    // Choosing "6" shows every column and saves at once.
    db.modified = false;
    // Index 4 is the entry "6".
    f.GetColumnCountList()->setCurrentIndex(4);
    // The change saves at once: the stored item grows to six columns, the new ones with empty
    // titles, and every grid column from 2 to 7 gets the shared width.
    f.OnColumnCountChanged();
    for (int c = 2; c <= 7; ++c)
        EXPECT_EQ(grid.GetColumnWidth(c), width) << c;
    item = stored<CMatrixQA>();
    ASSERT_EQ(item->columns.size(), 6);
    EXPECT_TRUE(item->columns[5].title.isEmpty());
    EXPECT_TRUE(db.modified);
}

TEST_F(QuestionForm, MatrixNewRowStaysOutOfTheWidthAndTitleRows)
{
    CMatrixQA matrix;
    matrix.columns = {{QStringLiteral("A"), QString()}, {QStringLiteral("B"), QString()}};
    matrix.rows = {{QStringLiteral("one"), 0}, {QStringLiteral("two"), 1}};
    auto& f = open<CFormMatrix>(matrix, CItemQA::Matrix);
    CExpandableGrid& grid = *f.GetGrid();
    grid.SelectCell(2, 2); // title row: nothing moves
    f.OnNew();
    EXPECT_EQ(grid.GetItemText(3, 1), u"one");
    grid.SelectCell(3, 1);
    // On a statement row OnNew inserts an empty row above it and moves the following rows down
    // together with their marks.
    f.OnNew();
    EXPECT_TRUE(grid.GetItemText(3, 1).isEmpty());
    EXPECT_EQ(grid.GetItemText(4, 1), u"one");
    EXPECT_EQ(grid.GetItemText(4, 2), u"1");
    EXPECT_EQ(grid.GetItemText(5, 1), u"two");
    EXPECT_EQ(grid.GetItemText(5, 3), u"1");
}

// ---- Selection

TEST_F(QuestionForm, SelectionKeepsEmptyCellsBetweenFilledOnes)
{
    CComboBoxQA selection;
    selection.statements = {QStringLiteral("Capital"), QStringLiteral("River"), QStringLiteral("Mountain")};
    // Right numbers count choices from 1, so 4 and 5 name "Seine" and "Alps".
    selection.rightChoices = {1, 4, 5};
    selection.choices = {QStringLiteral("Paris"), QStringLiteral("Rome"), QStringLiteral("Oslo"),
                         QStringLiteral("Seine"), QStringLiteral("Alps")};
    auto& f = open<CFormMatch>(selection, CItemQA::ComboBox);
    // Column 1 shows statements, column 2 right numbers and column 3 choices, row n holding entry
    // n - 1 of each list.
    CExpandableGrid& grid = *f.GetGrid();
    EXPECT_EQ(grid.GetItemText(2, 1), u"River");
    EXPECT_EQ(grid.GetItemText(3, 2), u"5");
    EXPECT_EQ(grid.GetItemText(5, 3), u"Alps");
    // Only three statements, so column 1 is empty in row 4 while column 3 goes on to row 5.
    EXPECT_TRUE(grid.GetItemText(4, 1).isEmpty());

    grid.SetItemText(2, 1, QString()); // an empty label in row 2
    grid.SetItemText(3, 3, QString()); // an empty entry in row 3
    grid.SetItemText(9, 3, QString()); // rows below stay empty
    // Empty cells between filled ones keep their place as empty entries; empty cells after the
    // last filled one add nothing.
    ASSERT_TRUE(f.UpdateData(true));
    auto item = stored<CComboBoxQA>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->statements, (QStringList{QStringLiteral("Capital"), QString(), QStringLiteral("Mountain")}));
    // The right numbers stay 1, 4 and 5 because the emptied choice keeps position 3, leaving
    // "Seine" and "Alps" at 4 and 5.
    EXPECT_EQ(item->rightChoices, (QList<int32_t>{1, 4, 5}));
    EXPECT_EQ(item->choices, (QStringList{QStringLiteral("Paris"), QStringLiteral("Rome"), QString(),
                                          QStringLiteral("Seine"), QStringLiteral("Alps")}));

    // Loaded again, the later field and entries are where they were.
    f.UpdateData(false);
    // After reloading, row 3 still holds "Mountain" with 5, so nothing moved up into the emptied
    // places.
    EXPECT_EQ(grid.GetItemText(3, 1), u"Mountain");
    EXPECT_EQ(grid.GetItemText(3, 2), u"5");
    EXPECT_EQ(grid.GetItemText(4, 3), u"Seine");
}

TEST_F(QuestionForm, SelectionWithARightNumberBeyondItsEntriesSavesWithAutomaticLogic)
{
    CComboBoxQA selection;
    selection.automaticLogic = true;
    selection.statements = {QStringLiteral("Capital")};
    // 9 points past the only choice.
    selection.rightChoices = {9};
    selection.choices = {QStringLiteral("Paris")};
    auto& f = open<CFormMatch>(selection, CItemQA::ComboBox);
    ASSERT_TRUE(f.UpdateData(true));
    auto item = stored<CComboBoxQA>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->rightChoices, QList<int32_t>{9});
    // With automaticLogic the save produces conditions, and the out-of-range number does not stop
    // it.
    EXPECT_FALSE(item->conditions.isEmpty());
}

// ---- Image selection

// A PNG that names a size in its header and holds no picture data: the
// form must read the size without decoding.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    // The CRC that every PNG chunk carries, computed bit by bit over the chunk's type and data.
    const auto crc = [](const QByteArray& data) {
        quint32 c = 0xFFFFFFFFu;
        for (char ch : data) {
            c ^= quint8(ch);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    // Writes a value as four bytes, most significant first.
    const auto be32 = [](quint32 v) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(v >> (24 - 8 * i));
        return bytes;
    };
    // A chunk is the data length (the argument minus its four type bytes), then type and data,
    // then the CRC; for "IEND" that is 0, the type and its CRC, 12 bytes in all.
    const auto chunk = [&](const QByteArray& typeAndData) {
        return be32(quint32(typeAndData.size() - 4)) + typeAndData + be32(crc(typeAndData));
    };
    // The header, a scrap of picture data, the end: far too little for the
    // size named, which only a decoder would notice.
    return QByteArray("\x89PNG\r\n\x1a\n", 8)
        + chunk(QByteArray("IHDR") + be32(width) + be32(height) + QByteArray("\x08\x02\x00\x00\x00", 5))
        + chunk(QByteArray("IDAT") + QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk(QByteArray("IEND"));
}

// Grid row n shows area n - 1, and column 4 holds its right flag: "1" in row 3 for the area with
// right set.
TEST_F(QuestionForm, ImageSelectionTakesTheBasePicturesSizeAndDeletesAreas)
{
    CImageSwitchQA images;
    images.areas = {{QStringLiteral("images/map.png"), QStringLiteral("rect"), QStringLiteral("0,0,10,10"), false},
                    {QStringLiteral("images/a.png"), QStringLiteral("circ"), QStringLiteral("1,1,1"), false},
                    {QStringLiteral("images/b.png"), QStringLiteral("rect"), QStringLiteral("2,2,3,3"), true},
                    {QStringLiteral("images/c.png"), QStringLiteral("poly"), QStringLiteral("1,1,2,2,3,1"), false}};
    auto& f = open<CFormImageSel>(images, CItemQA::ImageSwitch);
    CExpandableGrid& grid = *f.GetGrid();
    EXPECT_EQ(grid.GetItemText(3, 4), u"1");
    EXPECT_EQ(grid.GetItemText(2, 4), u"0");

    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("images")));
    const QString base = folder.filePath(QStringLiteral("images/base.png"));
    // A real 400 by 300 picture inside the database's folder.
    ASSERT_TRUE(QImage(400, 300, QImage::Format_RGB32).save(base));
    struct Pick
    {
        QString file;
        const char* name;   // column 1 afterwards
        const char* shape;  // column 2 afterwards
        const char* coords; // column 3 afterwards
    };
    const QString notAPicture = folder.filePath(QStringLiteral("images/notes.png"));
    // A file with a picture's name but only text in it.
    ASSERT_TRUE(TestSupport::writeFile(notAPicture, "just text"));
    const QString huge = folder.filePath(QStringLiteral("images/huge.png"));
    // The header names 30000 by 30000 while almost no picture data follows.
    ASSERT_TRUE(TestSupport::writeFile(huge, pngHeaderOnly(30000, 30000)));
    // A folder apart from the database's folder.
    const QTemporaryDir outside;
    const QString elsewhere = outside.filePath(QStringLiteral("far.png"));
    ASSERT_TRUE(QImage(8, 6, QImage::Format_RGB32).save(elsewhere));
    // The picks apply in order to row 1, so each expectation builds on the one before: the text
    // file keeps the shape and place left by base.png.
    const Pick picks[] = {
        {base, "images/base.png", "rect", "0,0,400,300"},
        {notAPicture, "images/notes.png", "rect", "0,0,400,300"}, // size unknown: shape and place stay
        {huge, "images/huge.png", "rect", "0,0,30000,30000"},
        {elsewhere, nullptr, "rect", "0,0,8,6"},
    };
    for (const Pick& pick : picks) {
        grid.SelectCell(1, 1);
        recorder.QueueFileName(pick.file);
        f.OnNewImage();
        // A picture inside the database's folder is named relative to it; one outside keeps its
        // full path, with forward slashes.
        EXPECT_EQ(grid.GetItemText(1, 1), pick.name ? QString::fromUtf8(pick.name) : QDir::fromNativeSeparators(pick.file));
        EXPECT_EQ(grid.GetItemText(1, 2), QString::fromUtf8(pick.shape));
        // The place spans the whole picture, from 0,0 to its width and height.
        EXPECT_EQ(grid.GetItemText(1, 3), QString::fromUtf8(pick.coords));
    }
    // An area's picture leaves its shape alone.
    grid.SelectCell(2, 1);
    // In an area's row the new picture sets the file but keeps the area's shape.
    recorder.QueueFileName(base);
    f.OnNewImage();
    EXPECT_EQ(grid.GetItemText(2, 2), u"circ");
    EXPECT_TRUE(db.modified);

    // Deleting area 2 of 4: areas 3 and 4 move up.
    grid.SelectCell(2, 1);
    // Deleting saves at once: the stored areas are read back without calling UpdateData.
    f.OnDeleteImage();
    auto item = stored<CImageSwitchQA>();
    ASSERT_TRUE(item);
    ASSERT_EQ(item->areas.size(), 3);
    // The first area keeps the place set by the last pick, far.png's 0,0,8,6.
    EXPECT_EQ(item->areas[0].coords, QStringLiteral("0,0,8,6"));
    EXPECT_EQ(item->areas[1].source, u"images/b.png");
    EXPECT_TRUE(item->areas[1].right);
    EXPECT_EQ(item->areas[2].source, u"images/c.png");
    EXPECT_EQ(grid.GetItemText(2, 1), u"images/b.png");
    EXPECT_EQ(grid.GetItemText(3, 2), u"poly");
    // Only three areas remain, so row 4 is empty.
    EXPECT_TRUE(grid.GetItemText(4, 1).isEmpty());
}

// ---- Free text

TEST_F(QuestionForm, FreeTextRefusesAFieldSizeThatIsNoNumber)
{
    CFreeTextQA freeText;
    freeText.modelAnswer = QStringLiteral("Water boils at 100 degrees.");
    freeText.height = 4;
    auto& f = open<CFormFreeText>(freeText, CItemQA::FreeText);
    // The stored height appears as text in the size field.
    EXPECT_EQ(f.GetFieldSizeEdit()->text(), u"4");
    EXPECT_EQ(f.GetSolutionEdit()->toPlainText(), freeText.modelAnswer);

    f.GetFieldSizeEdit()->setText(QStringLiteral("5x"));
    f.GetSolutionEdit()->setPlainText(QStringLiteral("changed"));
    // "5x" is refused with message 61712, and nothing is saved, not even the changed model answer.
    EXPECT_FALSE(f.UpdateData(true));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().last().stringId, 61712u);
    EXPECT_EQ(stored<CFreeTextQA>()->modelAnswer, freeText.modelAnswer); // nothing saved

    f.GetFieldSizeEdit()->setText(QStringLiteral("-2"));
    EXPECT_FALSE(f.UpdateData(true));
    // A negative number is refused with a different message, 61714.
    EXPECT_EQ(recorder.messages().last().stringId, 61714u);

    // The size alone does not mark the database modified; it is stored.
    f.UpdateData(false);
    // Cleared, so the next save shows whether it sets the flag.
    db.modified = false;
    f.GetFieldSizeEdit()->setText(QStringLiteral("7"));
    EXPECT_TRUE(f.UpdateData(true));
    EXPECT_EQ(stored<CFreeTextQA>()->height, 7u);
    EXPECT_FALSE(db.modified);
}

// ---- Gap text

class GapForm : public QuestionForm
{
protected:
    // Stores a gap-text question with the given text and gaps, then opens its form.
    CFormGapText& openGaps(const QString& gapTextValue, const QList<CItemGapTextQA>& gaps)
    {
        CGapTextQA gapText;
        gapText.gapText = gapTextValue;
        gapText.gaps = gaps;
        return open<CFormGapText>(gapText, CItemQA::GapText);
    }
    // Builds a gap from its number, kind, answer and field width.
    static CItemGapTextQA gap(uint32_t number, uint32_t kind, const char* answer, uint32_t width)
    {
        CItemGapTextQA g;
        g.ident = number;
        g.kind = kind;
        g.answer = QString::fromUtf8(answer);
        g.width = width;
        return g;
    }
    // Selects the first occurrence of word in the edit; a failed assertion ends only this helper,
    // not the test.
    static void select(CEditQA& edit, const QString& word)
    {
        QTextCursor cursor = edit.textCursor();
        const qsizetype at = edit.toPlainText().indexOf(word);
        ASSERT_GE(at, 0);
        cursor.setPosition(int(at));
        cursor.setPosition(int(at + word.size()), QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
    }
};

TEST_F(GapForm, GapsKeepTheirNumbersAcrossAnEmptyRow)
{
    // Only {1} and {3} appear in the text; gap 2 has kind 0 and an empty answer.
    auto& f = openGaps(QStringLiteral("{1} is the capital, {3} the river."),
                       {gap(1, 1, "Paris", 6), gap(2, 0, "", 3), gap(3, 4, "Seine;Rhine;1", 3)});
    // Row n shows gap n, with the answer in column 1, the width in column 2 and the type name in
    // column 3; kind 1 shows as "TEXT" and kind 4 as "List".
    CExpandableGrid& grid = *f.GetGrid();
    EXPECT_EQ(grid.GetItemText(1, 3), u"TEXT");
    EXPECT_EQ(grid.GetItemText(1, 2), u"6");
    EXPECT_EQ(grid.GetItemText(3, 3), u"List");
    grid.SetItemText(2, 2, QString()); // row 2 has neither text nor width now
    ASSERT_TRUE(f.UpdateData(true));
    auto item = stored<CGapTextQA>();
    ASSERT_TRUE(item);
    // The emptied row still saves as gap 2 with width 3, so the third gap keeps number 3 and its
    // answer.
    ASSERT_EQ(item->gaps.size(), 3);
    EXPECT_EQ(item->gaps[2].answer, u"Seine;Rhine;1");
    EXPECT_EQ(item->gaps[2].ident, 3u);
    EXPECT_EQ(item->gaps[1], gap(2, 0, "", 3));
    f.UpdateData(false);
    // Reloaded, the third gap is still in row 3 and row 2 stays empty.
    EXPECT_EQ(grid.GetItemText(3, 1), u"Seine;Rhine;1");
    EXPECT_TRUE(grid.GetItemText(2, 1).isEmpty());
}

TEST_F(GapForm, NewGapForASelectedWordTakesTheLowestFreePlaceholder)
{
    // Gap 2 is in the list, but {2} is not in the text, so it is the lowest free placeholder.
    auto& f = openGaps(QStringLiteral("{1} lies on the {3} in France."),
                       {gap(1, 1, "Paris", 6), gap(2, 0, "x", 3), gap(3, 0, "Seine", 6)});
    CEditQA& text = *f.GetGapTextEdit();
    select(text, QStringLiteral("France"));
    QString title;
    QString shown;
    // The queued answer records the dialog's title and text field, then confirms with IDOK.
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        title = dialog.windowTitle();
        shown = dialog.Item<QLineEdit>(CNewGapDlg::kText)->text();
    });
    f.OnNewGap();
    EXPECT_EQ(title, u"Gap Text");
    EXPECT_EQ(shown, u"France");
    // The selected word gives way to {2}, and row 2 takes the word, width 6 (equal to the length
    // of "France") and type TEXT.
    EXPECT_EQ(text.toPlainText(), u"{1} lies on the {3} in {2}.");
    CExpandableGrid& grid = *f.GetGrid();
    EXPECT_EQ(grid.GetItemText(2, 1), u"France");
    EXPECT_EQ(grid.GetItemText(2, 2), u"6");
    EXPECT_EQ(grid.GetItemText(2, 3), u"TEXT"); // "Ignore lower/upper case" left on
    EXPECT_TRUE(db.modified);
    // One undo restores the selected word.
    text.undo();
    EXPECT_EQ(text.toPlainText(), u"{1} lies on the {3} in France.");

    // A number: a number comparison with the number as value.
    text.setPlainText(QStringLiteral("Pi is 3.14"));
    // None of {1}, {2} and {3} appears in this text, so the new gap takes placeholder 1.
    select(text, QStringLiteral("3.14"));
    int kind = -1;
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        kind = static_cast<CNewGapDlg&>(dialog).m_values.kind;
        shown = dialog.Item<QLineEdit>(CNewGapDlg::kValue)->text();
        // The value is typed with a decimal comma.
        dialog.Item<QLineEdit>(CNewGapDlg::kValue)->setText(QStringLiteral("3,14"));
    });
    f.OnNewGap();
    EXPECT_EQ(kind, CGapValues::NumberComparison);
    EXPECT_EQ(shown, u"3.14");
    // The comma value is stored with a point as "{1} = 3.14", with width 4 and type "Eval".
    EXPECT_EQ(grid.GetItemText(1, 1), u"{1} = 3.14");
    EXPECT_EQ(grid.GetItemText(1, 2), u"4");
    EXPECT_EQ(grid.GetItemText(1, 3), u"Eval");
}

TEST_F(GapForm, EditingAGapPresetsTheDialogAndRefusesBadWidths)
{
    // Kind 0 shows as "Text", kind 2 holds a NEARLY expression and kind 3 is the "Plain" type.
    auto& f = openGaps(QStringLiteral("{1} {2} {3}"),
                       {gap(1, 0, "Paris", 6), gap(2, 2, "NEARLY(2, 3.5, 5%)", 4), gap(3, 3, "{3}*2 = 4", 3)});
    CExpandableGrid& grid = *f.GetGrid();

    // A "Text" gap: case not ignored, its own width; OK keeps the row.
    grid.SelectCell(1, 1);
    // Starts as true, so the check shows that the dialog presets it to false.
    bool ignoreCase = true;
    QString width;
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        ignoreCase = static_cast<CNewGapDlg&>(dialog).m_values.ignoreCase;
        width = dialog.Item<QLineEdit>(CNewGapDlg::kFieldWidth)->text();
    });
    f.OnEditGap();
    EXPECT_FALSE(ignoreCase);
    EXPECT_EQ(width, u"6");
    EXPECT_EQ(grid.GetItemText(1, 1), u"Paris");
    EXPECT_EQ(grid.GetItemText(1, 3), u"Text");

    // Widths the dialog refuses keep it open; the row stays as it was.
    grid.SelectCell(2, 1);
    // 0 and 201 are refused as widths and "abc" is no number; each refusal shows exactly one
    // message.
    for (const char* bad : {"0", "201", "abc"}) {
        recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
            dialog.Item<QLineEdit>(CNewGapDlg::kFieldWidth)->setText(QString::fromUtf8(bad));
        });
        const qsizetype before = recorder.messages().size();
        f.OnEditGap();
        EXPECT_EQ(recorder.messages().size(), before + 1) << bad;
        EXPECT_EQ(grid.GetItemText(2, 2), u"4") << bad;
    }

    // A tolerance edited with a decimal comma is written with a point.
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        // The tolerance of the stored expression is preset as "5%".
        EXPECT_EQ(dialog.Item<QLineEdit>(CNewGapDlg::kTolerance)->text(), u"5%");
        dialog.Item<QLineEdit>(CNewGapDlg::kTolerance)->setText(QStringLiteral("0,2"));
    });
    f.OnEditGap();
    // Only the tolerance changes, and its decimal comma becomes a point.
    EXPECT_EQ(grid.GetItemText(2, 1), u"NEARLY(2, 3.5, 0.2)");

    // A "Plain" gap has no dialog.
    grid.SelectCell(3, 1);
    // Counts the dialogs shown so far, so a new one would be noticed.
    const qsizetype dialogs = recorder.dialogs().size();
    f.OnEditGap();
    EXPECT_EQ(recorder.dialogs().size(), dialogs);
}

TEST_F(GapForm, AGapOfAnUnknownTypeIsReportedAndTheGapsAreKept)
{
    // Kind 7 is no known gap type.
    auto& f = openGaps(QStringLiteral("{1} {2}"), {gap(1, 0, "Paris", 6), gap(2, 7, "odd", 3)});
    ASSERT_FALSE(recorder.messages().isEmpty());
    // Opening reports it with AFX_IDP_INVALID_ARGUMENT and still shows gap 1.
    EXPECT_EQ(recorder.messages().last().stringId, AFX_IDP_INVALID_ARGUMENT);
    EXPECT_EQ(f.GetGrid()->GetItemText(1, 1), u"Paris");
    // The rest of the question is still edited and saved; the gaps the
    // grid could not show stay as they were.
    auto* question = f.findChild<CEditQA*>(CDialog::ObjectNameOf(CFormQA::kQuestionEdit));
    ASSERT_NE(question, nullptr);
    question->setPlainText(QStringLiteral("Changed"));
    ASSERT_TRUE(f.UpdateData(true));
    auto item = stored<CGapTextQA>();
    EXPECT_EQ(item->text, u"Changed");
    ASSERT_EQ(item->gaps.size(), 2);
    // The unknown gap is saved as it was loaded.
    EXPECT_EQ(item->gaps[1].kind, 7u);
    EXPECT_EQ(item->gaps[1].answer, u"odd");
}

} // namespace
