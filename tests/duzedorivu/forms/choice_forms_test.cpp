// ctest-label: duzedorivu
#include "duzedorivu/forms/button_group.h"
#include "duzedorivu/forms/edit_qa.h"
#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_factory.h"
#include "duzedorivu/forms/form_select.h"

#include "model/questions/choice_qa.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/support/test_environment.h"

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QSet>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ExpandableGrid, EnsureGridRowsGrowsSoThatTheRowAndOneEmptyRowExist)
{
    CDatabaseQA db;
    CFormSingleSel form(&db);
    CExpandableGrid numbered(5, 3, 1, 1); // heading plus four rows
    // Asking for row 6 grows the grid to 8 rows: the heading row 0, rows 1 to 6, and the empty row
    // 7. The new rows 5 to 7 get their number in column 0 and empty text.
    form.EnsureGridRows(numbered, 6);
    ASSERT_EQ(numbered.GetRowCount(), 8);
    for (int r = 5; r <= 7; ++r) {
        EXPECT_EQ(numbered.GetItemText(r, 0), QString::number(r));
        EXPECT_EQ(numbered.GetItemText(r, 1), QString());
    }
    form.EnsureGridRows(numbered, 3); // already there
    EXPECT_EQ(numbered.GetRowCount(), 8);

    CExpandableGrid plain(2, 2, 1, 0);
    // ExpandRows adds two rows, taking the count from 2 to 4.
    EXPECT_TRUE(plain.ExpandRows(2));
    ASSERT_EQ(plain.GetRowCount(), 4);
    EXPECT_EQ(plain.GetItemText(3, 0), QString()); // no heading column, no number
}

struct Answer
{
    QString text;
    bool right;
};

// A database with one choice question of the type and answers.
QString databaseText(int type, const QList<Answer>& answers, const QString& extra = {})
{
    // %1 is the question type. %2 puts the extra XML right after the item's start tag, before the
    // text.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<questestinterop version=\"200\">"
                                 "<item title=\"Q\" ident=\"QA1\" type=\"%1\" score=\"1\" WizGen=\"No\">%2"
                                 "<text>Pick one</text><hint>Think</hint>")
                      .arg(type)
                      .arg(extra);
    for (const Answer& a : answers) {
        // Escaping keeps markup such as "<b>&amp;</b>" as plain answer text, so the grid and the
        // stored answer show the original string.
        QString escaped = a.text.toHtmlEscaped();
        xml += QStringLiteral("<answer sel=\"%1\">%2</answer>").arg(a.right ? 1 : 0).arg(escaped);
    }
    return xml + QStringLiteral("</item></questestinterop>");
}

class ChoiceForm : public ::testing::Test
{
protected:
    // The factory builds a form for the type, and the dynamic_cast gives null when it is not a
    // CFormSelect; the ASSERT catches that. The ident must be set before OnInitialUpdate loads it.
    void open(int type, const QList<Answer>& answers, const QString& extra = {})
    {
        bool parsed = false;
        ASSERT_TRUE(db.CreateDocument());
        db.document.loadXML(databaseText(type, answers, extra), &parsed);
        ASSERT_TRUE(parsed);
        form.reset(dynamic_cast<CFormSelect*>(CreateQuestionForm(uint32_t(type), &db)));
        ASSERT_TRUE(form);
        form->SetItemIdent(QStringLiteral("QA1"));
        form->OnInitialUpdate();
    }
    // The item is read back from the database on each call. The result is null if QA1 is not a
    // choice item.
    std::unique_ptr<CChoiceQA> stored() const
    {
        std::unique_ptr<CItemQA> item = db.CreateItem(QStringLiteral("QA1"));
        return std::unique_ptr<CChoiceQA>(dynamic_cast<CChoiceQA*>(item.release()));
    }
    // Rows start at 1 because row 0 is the heading; column 1 holds the answer text.
    QStringList gridTexts(int rows) const
    {
        QStringList texts;
        for (int r = 1; r <= rows; ++r)
            texts << form->GetGrid()->GetItemText(r, 1);
        return texts;
    }

    MessageBoxRecorder recorder;
    CDatabaseQA db;
    std::unique_ptr<CFormSelect> form;
};

TEST_F(ChoiceForm, SingleChoiceWithMoreAnswersThanTheLayoutLoadsAndSavesWithoutLoss)
{
    QList<Answer> answers;
    for (int i = 1; i <= 25; ++i)
        answers.append({QStringLiteral("Answer %1 <b>&amp;</b>").arg(i), i == 17});
    open(1, answers);
    CExpandableGrid& grid = *form->GetGrid();
    ASSERT_GE(grid.GetRowCount(), 26);
    EXPECT_EQ(grid.GetItemText(25, 1), answers[24].text);
    // Column 2 holds each answer's right flag as "1" or "0". Only answer 17 was made right.
    EXPECT_EQ(grid.GetItemText(17, 2), u"1");
    EXPECT_EQ(grid.GetItemText(16, 2), u"0");
    EXPECT_EQ(grid.GetItemText(26, 1), QString()); // one empty row follows

    form->UpdateData(true);
    const auto item = stored();
    ASSERT_TRUE(item);
    ASSERT_EQ(item->answers.size(), 25);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(item->answers[i].text, answers[i].text);
        EXPECT_EQ(item->answers[i].right, answers[i].right) << i;
    }
    EXPECT_EQ(item->text, u"Pick one");
    EXPECT_EQ(item->hint, u"Think");
    // Saving unchanged data leaves the database unmodified.
    EXPECT_FALSE(db.modified); // nothing was changed by hand
}

TEST_F(ChoiceForm, AnAnswerTypedIntoAGrownRowIsRightOnlyWhenMarked)
{
    QList<Answer> answers;
    for (int i = 1; i <= 20; ++i)
        answers.append({QStringLiteral("Answer %1").arg(i), i == 1});
    open(2, answers);
    CExpandableGrid& grid = *form->GetGrid();
    ASSERT_GE(grid.GetRowCount(), 22); // past the layout's rows: plain text cells
    // Row 21 lies past the 20 loaded answers. Its right cell starts empty, so the typed answer is
    // saved as wrong until "1" is entered.
    grid.SetItemText(21, 1, QStringLiteral("Typed"));
    form->UpdateData(true);
    auto item = stored();
    ASSERT_EQ(item->answers.size(), 21);
    EXPECT_FALSE(item->answers[20].right);
    grid.SetItemText(21, 2, QStringLiteral("1"));
    form->UpdateData(true);
    EXPECT_TRUE(stored()->answers[20].right);
}

// The buttons of the group run the list operations on the focus row.
struct ListStep
{
    const char* name;
    CommandId command;
    int focusRow;
    const char* grid;  // texts of rows 1 to 5 afterwards, joined by ";"
    const char* saved; // the item's answers after the next save, "+" marking a right one
    bool modifies = true;
};

class ChoiceFormSteps : public ChoiceForm, public ::testing::WithParamInterface<ListStep>
{
};

TEST_P(ChoiceFormSteps, ButtonsChangeTheListAndTheDatabase)
{
    const ListStep& step = GetParam();
    open(2, {{QStringLiteral("A"), true}, {QStringLiteral("B"), false}, {QStringLiteral("C"), true},
             {QStringLiteral("D"), false}});
    CButtonGroup* buttons = form->GetButtonGroup();
    ASSERT_TRUE(buttons);
    ASSERT_EQ(buttons->GetButtonCount(), 5);
    form->GetGrid()->SelectCell(step.focusRow, 1);
    // Buttons are indexed by the command's offset from kNew, so the five commands map to the
    // group's five buttons.
    buttons->GetButton(int(step.command - CFormSelect::kNew))->click();

    EXPECT_EQ(gridTexts(5).join(u';'), QLatin1String(step.grid));
    EXPECT_EQ(db.modified, step.modifies);
    form->UpdateData(true);
    const auto item = stored();
    ASSERT_TRUE(item);
    QStringList saved;
    for (const CItemChoiceQA& a : item->answers)
        saved << a.text + QLatin1Char(a.right ? '+' : '-');
    EXPECT_EQ(saved.join(u';'), QLatin1String(step.saved));
}

// Deleting leaves trailing empty rows, which are not saved. Deleting an empty row changes nothing
// and leaves the database unmodified. New inserts a blank row, which the save skips. Up and Down
// swap rows, and each right flag moves with its text.
INSTANTIATE_TEST_SUITE_P(
    Steps, ChoiceFormSteps,
    ::testing::Values(
        ListStep{"DeleteSecondOfFour", CFormSelect::kDelete, 2, "A;C;D;;", "A+;C+;D-"},
        ListStep{"DeleteEmptyRowDoesNothing", CFormSelect::kDelete, 5, "A;B;C;D;", "A+;B-;C+;D-", false},
        ListStep{"NewOnSecondRow", CFormSelect::kNew, 2, "A;;B;C;D", "A+;B-;C+;D-"},
        ListStep{"UpFromThird", CFormSelect::kUp, 3, "A;C;B;D;", "A+;C+;B-;D-"},
        ListStep{"DownFromFirst", CFormSelect::kDown, 1, "B;A;C;D;", "B-;A+;C+;D-"}),
    [](const auto& info) { return std::string(info.param.name); });

class AutomaticLogicAnswer : public ChoiceForm, public ::testing::WithParamInterface<int>
{
};

// Switching automatic logic on asks first: No leaves it off and the
// hand-made conditions stay; Yes regenerates them at the next save.
TEST_P(AutomaticLogicAnswer, DecidesTheFlagAndTheConditions)
{
    const int answer = GetParam();
    // The resprocessing holds a single hand-made condition with score 5. The item is written with
    // WizGen="No", and the box is expected to start unchecked.
    open(1, {{QStringLiteral("Yes"), true}, {QStringLiteral("No"), false}},
         QStringLiteral("<resprocessing><condition score=\"5\" continue=\"No\"><eval>CHECK(1)</eval>"
                        "<ref>#x</ref></condition></resprocessing>"));
    auto* check = form->Item<QCheckBox>(CFormQA::kAutoLogic);
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->isChecked());
    // The queued answer is taken by the question that the click raises.
    recorder.QueueAnswer(answer);
    check->click();
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().last().stringId, 303u);
    EXPECT_EQ(check->isChecked(), answer == IDYES);
    EXPECT_EQ(db.modified, answer == IDYES);
    form->UpdateData(true);
    const auto item = stored();
    EXPECT_EQ(item->automaticLogic, answer == IDYES);
    if (answer == IDNO) {
        ASSERT_EQ(item->conditions.size(), 1);
        EXPECT_EQ(item->conditions[0].score, 5u);
    } else {
        EXPECT_GT(item->conditions.size(), 1); // generated from the answers
    }
    // Switching off asks nothing.
    if (check->isChecked()) {
        check->click();
        EXPECT_FALSE(form->IsAutomaticLogic());
        EXPECT_EQ(recorder.messages().size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, AutomaticLogicAnswer, ::testing::Values(IDNO, IDYES));

TEST_F(ChoiceForm, TextEditsAndHintsReachTheDatabaseOnTheSaveHint)
{
    open(1, {{QStringLiteral("A"), true}});
    auto* question = form->Item<CEditQA>(CFormQA::kQuestionEdit);
    ASSERT_TRUE(question);
    EXPECT_FALSE(question->GetModify());
    question->selectAll();
    question->insertPlainText(QStringLiteral("Changed"));
    // The BeforeSaveOrClose hint writes the edited text to the database and marks it modified.
    form->OnUpdate(nullptr, QaHint::BeforeSaveOrClose, nullptr);
    EXPECT_TRUE(db.modified);
    EXPECT_EQ(stored()->text, u"Changed");

    // The DatabaseClosed hint clears the grid.
    form->OnUpdate(nullptr, QaHint::DatabaseClosed, nullptr);
    EXPECT_EQ(form->GetGrid()->GetItemText(1, 1), QString());
}

TEST_F(ChoiceForm, InsertImageWritesAPathRelativeToTheDatabaseOrTheFullPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString inside = dir.filePath(QStringLiteral("images/pic.png"));
    ASSERT_TRUE(TestSupport::writeFile(inside, "png"));
    QTemporaryDir other;
    const QString outside = other.filePath(QStringLiteral("far.png"));
    ASSERT_TRUE(TestSupport::writeFile(outside, "png"));

    open(1, {{QStringLiteral("A"), true}, {QStringLiteral("B"), false}});
    db.path = dir.filePath(QStringLiteral("db.qadb"));
    form->GetGrid()->SelectCell(1, 1);
    // An image inside the database folder is written as a relative <img> tag after the existing
    // text "A ". One outside it is written as <imga> with its full path, filling the empty row 3.
    // An empty file name counts as cancelled and leaves "B" as it was.
    recorder.QueueFileName(inside);
    form->OnInsertImage();
    form->GetGrid()->SelectCell(3, 1);
    recorder.QueueFileName(outside);
    form->OnInsertImage();
    form->GetGrid()->SelectCell(2, 1);
    recorder.QueueFileName(QString()); // cancelled
    form->OnInsertImage();

    EXPECT_EQ(form->GetGrid()->GetItemText(1, 1), u"A <img images/pic.png>");
    EXPECT_EQ(form->GetGrid()->GetItemText(3, 1), QStringLiteral("<imga %1>").arg(outside));
    EXPECT_EQ(form->GetGrid()->GetItemText(2, 1), u"B");
    ASSERT_EQ(recorder.fileRequests().size(), 3);
    const FileNameRequest& request = recorder.fileRequests().first();
    EXPECT_TRUE(request.open);
    // The first request opens a file, starts in the database's images folder and offers PNG files.
    EXPECT_EQ(QDir::cleanPath(request.startFolder), QDir::cleanPath(dir.filePath(QStringLiteral("images"))));
    EXPECT_TRUE(request.filter.contains(u"*.png")) << request.filter.toStdString();
    form->UpdateData(true);
    EXPECT_TRUE(db.modified);
    // Row 3 received an image tag, so the save stores three answers.
    EXPECT_EQ(stored()->answers.size(), 3);
}

TEST(FormFactory, MakesAFormForEveryTypeThatHasOneAndTheTabForms)
{
    CDatabaseQA db;
    // Only types 1 to 6 and 9 get a question form; 0, 7, 8 and 10 give null. Of the tabs, only 3
    // and 4 get a form.
    const QSet<uint32_t> withForm{1, 2, 3, 4, 5, 6, 9};
    for (uint32_t type = 0; type <= 10; ++type) {
        std::unique_ptr<CFormQA> form(CreateQuestionForm(type, &db));
        EXPECT_EQ(form != nullptr, withForm.contains(type)) << type;
        if (form)
            EXPECT_EQ(form->GetQuestionDatabase(), &db);
    }
    for (int tab : {1, 2, 3, 4, 5}) {
        std::unique_ptr<CFormQA> form(CreateTabForm(tab, &db));
        EXPECT_EQ(form != nullptr, tab == 3 || tab == 4) << tab;
    }
}

} // namespace
