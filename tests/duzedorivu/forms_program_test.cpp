// ctest-label: duzedorivu;dzforms;frames;webengine
// The real main window with every question form, the Logic and the
// Feedback tab: questions made, filled through their forms, saved, the file
// opened again, and what the forms show compared.
#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/forms/edit_qa.h"
#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_gap_text.h"
#include "duzedorivu/forms/form_global.h"
#include "duzedorivu/forms/form_logic.h"
#include "duzedorivu/forms/form_matrix.h"
#include "duzedorivu/forms/new_gap_dlg.h"
#include "duzedorivu/main_frame.h"
#include "duzedorivu/the_app.h"
#include "duzedorivu/the_doc.h"
#include "duzedorivu/view_tab_qa.h"
#include "platform/classlib/dialog.h"
#include "tests/duzedorivu/duzedorivu_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

using namespace DuzedorivuTest;

namespace {

class FormsProgram : public ProgramFixture
{
protected:
    // Start puts "/lang" and "1033" before the test's own arguments and hands them to
    // ProgramFixture::Start, then takes the main view from the frame. A failed ASSERT_NE here
    // returns only from Start, and the helpers below use view without checking it.
    void Start(const QStringList& arguments)
    {
        ProgramFixture::Start(QStringList{QStringLiteral("/lang"), QStringLiteral("1033")} + arguments);
        view = frame ? frame->GetMainView() : nullptr;
        ASSERT_NE(view, nullptr);
    }

    // A person's click on the tab: the shown view stores its data first.
    bool ClickTab(int tab)
    {
        QRect place;
        // The tab's rectangle comes from the tab control; without one the result is false and
        // nothing is clicked. The click lands in the rectangle's centre, and processEvents lets
        // the switch run before the active tab is compared, so true means the click really changed
        // the tab.
        if (!view->GetTabControl().GetTabRect(tab, place))
            return false;
        QTest::mouseClick(&view->GetTabControl(), Qt::LeftButton, {}, place.center());
        QApplication::processEvents();
        return view->GetActiveTab() == tab;
    }

    // qobject_cast yields null when the Question tab holds no widget or a widget that is no
    // CFormQA.
    CFormQA* QuestionForm() const { return qobject_cast<CFormQA*>(view->GetTabView(CViewTabQA::TabQuestion)); }
    template<class T>
    static T* Control(QWidget* form, uint32_t id)
    {
        // The control is found by the object name that CDialog::ObjectNameOf gives for the id;
        // findChild returns null when no child of type T carries that name.
        return form->findChild<T*>(CDialog::ObjectNameOf(id));
    }
    // The index-th grid in findChildren order; QList::value returns null past the end, so a form
    // without a grid yields null for index 0.
    static CGridView* Grid(QWidget* form, int index = 0) { return form->findChildren<CGridView*>().value(index); }

    // What a form shows: its text fields and every grid cell below the headings.
    static QStringList Shown(QWidget* form)
    {
        // Each entry is "objectName=text", and each grid row becomes its cells joined by '|'. Two
        // lists compare equal only when the form creates its children in the same order both
        // times, because the order comes from findChildren.
        QStringList shown;
        for (QPlainTextEdit* edit : form->findChildren<QPlainTextEdit*>())
            shown << edit->objectName() + u'=' + edit->toPlainText();
        for (QLineEdit* edit : form->findChildren<QLineEdit*>())
            shown << edit->objectName() + u'=' + edit->text();
        for (QComboBox* list : form->findChildren<QComboBox*>())
            shown << list->objectName() + u'=' + list->currentText();
        for (CGridView* grid : form->findChildren<CGridView*>()) {
            // Row 0 is skipped, so a grid holding only its heading row adds nothing to the list.
            for (int r = 1; r < grid->GetRowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < grid->GetColumnCount(); ++c)
                    cells << grid->GetItemText(r, c);
                shown << cells.join(u'|');
            }
        }
        return shown;
    }

    void SetCell(CGridView& grid, int row, int col, const QString& text)
    {
        // Every value the tests enter goes through here, so each cell's text and its modified flag
        // are always set together, for the same row and column.
        grid.SetItemText(row, col, text);
        grid.SetModified(true, row, col);
    }

    // Null until Start has run.
    CViewTabQA* view = nullptr;
};

TEST_F(FormsProgram, EveryFormFilledSavedAndOpenedAgainShowsTheSame)
{
    // Start opens the fixture's database at path.
    Start({path});
    CTreeViewEditQA* tree = frame->GetTree();
    // Each listed type has its own case in the switch below, so the default branch is not taken
    // for these values.
    const QList<uint32_t> types{1, 2, 3, 4, 5, 6, 9};
    // What each form showed right after it was filled, keyed by the item's ident, to compare once
    // the saved file is opened again.
    QMap<QString, QStringList> entered;
    for (uint32_t type : types) {
        QTreeWidgetItem* entry = tree->NewQuestion(type, QStringLiteral("Type %1").arg(type), false, false);
        ASSERT_NE(entry, nullptr) << type;
        // Selecting the new entry and processing events makes the view show it. The type check
        // after that is what makes the static_casts in cases 3 and 9 fit the form.
        tree->SelectItemByIdent(tree->IdentOf(entry));
        QApplication::processEvents();
        ASSERT_EQ(view->GetShownType(), int(type));
        ASSERT_TRUE(view->ActivateTab(CViewTabQA::TabQuestion));
        CFormQA* form = QuestionForm();
        ASSERT_NE(form, nullptr) << type;
        // Question and hint are set for every type. The other fields depend on the type.
        Control<QPlainTextEdit>(form, CFormQA::kQuestionEdit)->setPlainText(QStringLiteral("Question of type %1").arg(type));
        Control<QPlainTextEdit>(form, CFormQA::kHintEdit)->setPlainText(QStringLiteral("Hint %1").arg(type));
        // May be null for a form without a grid. Only the cases that call SetCell use it.
        CGridView* grid = Grid(form);
        switch (type) {
        case 1:
        case 2:
            SetCell(*grid, 1, 1, QStringLiteral("Paris"));
            SetCell(*grid, 2, 1, QStringLiteral("Rome"));
            SetCell(*grid, 1, 2, QStringLiteral("1"));
            break;
        case 3: {
            auto* gaps = static_cast<CFormGapText*>(form);
            CEditQA& text = *gaps->GetGapTextEdit();
            // The text names gap {1}, and grid row 1 describes that gap: "Seine", "6" and "Text"
            // in columns 1 to 3.
            text.setPlainText(QStringLiteral("Paris lies on the {1}."));
            SetCell(*grid, 1, 1, QStringLiteral("Seine"));
            SetCell(*grid, 1, 2, QStringLiteral("6"));
            SetCell(*grid, 1, 3, QStringLiteral("Text"));
            // The word "Paris" becomes gap 2 through the gap dialog.
            QTextCursor cursor = text.textCursor();
            cursor.setPosition(0);
            // The anchor stays at 0 and the cursor moves to 5, so the selection is the five
            // letters of "Paris".
            cursor.setPosition(5, QTextCursor::KeepAnchor);
            text.setTextCursor(cursor);
            QString title;
            QString edit151;
            // The callback runs on the next dialog that opens, which is queued to end with IDOK.
            // It keeps the title and the text field for the checks after OnNewGap returns.
            recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
                title = dialog.windowTitle();
                edit151 = dialog.Item<QLineEdit>(CNewGapDlg::kText)->text();
                dialog.adjustSize();
                Screenshot(dialog, QStringLiteral("27_gap_dialog.png"));
            });
            // The checks below assume the dialog has already run and closed by the time OnNewGap
            // returns.
            gaps->OnNewGap();
            EXPECT_EQ(title, u"Gap Text");
            EXPECT_EQ(edit151, u"Paris");
            // The selection is replaced by {2}, the number after the {1} that already exists, and
            // a second grid row appears for it.
            EXPECT_EQ(text.toPlainText(), u"{2} lies on the {1}.");
            EXPECT_EQ(grid->GetItemText(2, 3), u"TEXT");
            Screenshot(*frame, QStringLiteral("27_gap_form.png"));
            break;
        }
        case 4:
            // Row 1 gets columns 1 to 3; row 2 gets only column 3.
            SetCell(*grid, 1, 1, QStringLiteral("Capital"));
            SetCell(*grid, 1, 2, QStringLiteral("2"));
            SetCell(*grid, 1, 3, QStringLiteral("Rome"));
            SetCell(*grid, 2, 3, QStringLiteral("Paris"));
            break;
        case 5:
            // This form has no grid, so its controls 153 and 157 are filled through their ids.
            Control<QPlainTextEdit>(form, 153)->setPlainText(QStringLiteral("Water boils at 100 degrees."));
            Control<QLineEdit>(form, 157)->setText(QStringLiteral("3"));
            break;
        case 6:
            // Two rows, each with a path, a shape and its coordinates; only row 2 gets column 4.
            SetCell(*grid, 1, 1, QStringLiteral("images/map.png"));
            SetCell(*grid, 1, 2, QStringLiteral("rect"));
            SetCell(*grid, 1, 3, QStringLiteral("0,0,400,300"));
            SetCell(*grid, 2, 1, QStringLiteral("images/a.png"));
            SetCell(*grid, 2, 2, QStringLiteral("circ"));
            SetCell(*grid, 2, 3, QStringLiteral("50,50,10"));
            SetCell(*grid, 2, 4, QStringLiteral("1"));
            break;
        case 9: {
            auto* matrix = static_cast<CFormMatrix*>(form);
            // The handler is called directly after the index changes, so the grid follows the new
            // count before the loop writes columns 2 to 4.
            matrix->GetColumnCountList()->setCurrentIndex(1);
            matrix->OnColumnCountChanged();
            // For c = 2, 3, 4, row 1 gets 20, 30, 40 and row 2 gets "Column 1" to "Column 3".
            for (int c = 2; c <= 4; ++c) {
                SetCell(*grid, 1, c, QString::number(10 * c));
                SetCell(*grid, 2, c, QStringLiteral("Column %1").arg(c - 1));
            }
            SetCell(*grid, 3, 1, QStringLiteral("Statement"));
            SetCell(*grid, 3, 4, QStringLiteral("1"));
            Screenshot(*frame, QStringLiteral("27_matrix_form.png"));
            break;
        }
        default:
            break;
        }
        // Shown is taken before the save, so it holds what was entered, not what came back from
        // the file.
        entered.insert(tree->IdentOf(entry), Shown(form));
    }
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(recorder.unanswered(), 0);

    // The saved file, opened as another database, shows the same.
    const QString copy = folder.filePath(QStringLiteral("again.qadb"));
    // A copy under another name makes the check read the saved file as a second document, not the
    // one still in memory.
    ASSERT_TRUE(QFile::copy(path, copy));
    ASSERT_NE(app.OpenDocumentFile(copy), nullptr);
    // QMap walks its keys in ident order, not in the order the questions were made. Each item is
    // selected by ident, so the order does not matter.
    for (auto it = entered.cbegin(); it != entered.cend(); ++it) {
        tree->SelectItemByIdent(it.key());
        QApplication::processEvents();
        ASSERT_TRUE(view->ActivateTab(CViewTabQA::TabQuestion));
        CFormQA* form = QuestionForm();
        ASSERT_NE(form, nullptr);
        // The form must show the item just selected and not the one before it.
        EXPECT_EQ(form->GetItemIdent(), it.key());
        EXPECT_EQ(Shown(form), it.value()) << view->GetShownType();
    }
}

TEST_F(FormsProgram, LogicTabKeepsWhatTheOtherTabsChanged)
{
    // The database at path is opened with "/id" and kCapital as arguments before it.
    Start({QStringLiteral("/id"), kCapital, path});
    CDatabaseQA& db = app.GetDatabase();
    ASSERT_TRUE(view->ActivateTab(CViewTabQA::TabQuestion));
    CFormQA* form = QuestionForm();
    ASSERT_NE(form, nullptr);
    // Automatic logic on (answered Yes), then a new right answer.
    recorder.QueueAnswer(IDYES);
    // The click asks one question, answered with the queued IDYES. The checks pin the message's
    // string id and show that automatic logic is on.
    Control<QAbstractButton>(form, CFormQA::kAutoLogic)->click();
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, CFormQA::kAskAutoLogic);
    EXPECT_TRUE(form->IsAutomaticLogic());
    CGridView* grid = Grid(form);
    // The "1" in column 2 moves from row 1 to row 3, so a new right answer is chosen.
    SetCell(*grid, 1, 2, QStringLiteral("0"));
    SetCell(*grid, 3, 2, QStringLiteral("1"));

    // Logic opened and left again: the regenerated conditions stay.
    ASSERT_TRUE(ClickTab(CViewTabQA::TabLogic));
    auto* logic = qobject_cast<CFormLogic*>(view->GetTabView(CViewTabQA::TabLogic));
    ASSERT_NE(logic, nullptr);
    // Read from the database after the Question tab was left, so it holds what that tab stored.
    const auto generated = db.CreateItem(kCapital);
    ASSERT_TRUE(generated->automaticLogic);
    ASSERT_FALSE(generated->conditions.isEmpty());
    // Row 1 of the conditions grid shows the first stored condition's expression in column 1.
    EXPECT_EQ(logic->GetConditionsGrid()->GetItemText(1, 1), generated->conditions[0].expression);
    Screenshot(*frame, QStringLiteral("27_logic_form.png"));
    ASSERT_TRUE(ClickTab(CViewTabQA::TabPreview));
    // Leaving Logic for Preview must leave the stored conditions exactly as they were generated.
    EXPECT_EQ(db.CreateItem(kCapital)->conditions, generated->conditions);

    // A score changed in the Metadata pane: regenerated and shown at once.
    ASSERT_TRUE(ClickTab(CViewTabQA::TabLogic));
    // The score is changed in the database itself and saved. SendHint then tells the open views,
    // as the pane would.
    auto rescored = db.CreateItem(kCapital);
    rescored->score = 9;
    ASSERT_TRUE(db.SaveItem(*rescored));
    app.GetTheDoc()->SendHint(HINT_SCORE_CHANGED);
    const auto regenerated = db.CreateItem(kCapital);
    bool shownNine = false;
    // One row among rows 1 to conditions.size() with "9" in column 3 is enough; the OR keeps true
    // once it has been found.
    for (int i = 0; i < regenerated->conditions.size(); ++i)
        shownNine = shownNine || logic->GetConditionsGrid()->GetItemText(i + 1, 3) == u"9";
    EXPECT_TRUE(shownNine);

    // A hand edit in the Logic tab ends the automatic logic (message 304);
    // the Question tab then saves the item without it.
    SetCell(*logic->GetConditionsGrid(), 1, 3, QStringLiteral("4"));
    // Leaving Logic after the hand edit raises the message, and its string id is the last one
    // recorded.
    ASSERT_TRUE(ClickTab(CViewTabQA::TabQuestion));
    ASSERT_FALSE(recorder.messages().isEmpty());
    EXPECT_EQ(recorder.messages().last().stringId, CFormLogic::kLogicChanged);
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
    const auto saved = db.CreateItem(kCapital);
    EXPECT_FALSE(saved->automaticLogic);
    // The first condition keeps the 4 entered by hand, not a regenerated score.
    EXPECT_EQ(saved->conditions[0].score, 4u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw file is read so the check covers what was written, not only what the database
    // reports.
    EXPECT_FALSE(file.readAll().contains("WizGen=\"Yes\""));
}

TEST_F(FormsProgram, FeedbackTabFollowsTheDatabaseItsContentCameFrom)
{
    // No database is given, so the Feedback grid starts with the template's texts.
    Start({});
    auto* feedback = qobject_cast<CFormGlobal*>(view->GetTabView(CViewTabQA::TabFeedback));
    ASSERT_NE(feedback, nullptr);
    // Counts the feedback nodes of the database the app has open now.
    const auto count = [this] {
        return XmlGetLength(XmlSelectNodes(app.GetDatabase().document, QStringLiteral("//global/feedback")));
    };
    // Loads a separate CDatabaseQA, so the count comes from the file on disk.
    const auto fileCount = [](const QString& file) {
        CDatabaseQA saved;
        EXPECT_TRUE(saved.Load(file));
        return XmlGetLength(XmlSelectNodes(saved.document, QStringLiteral("//global/feedback")));
    };
    // Row 14 holds "qafb700", the last of the template's fourteen texts.
    EXPECT_EQ(feedback->GetGrid()->GetItemText(14, 0), u"qafb700");

    // Save As right after the start keeps the template's fourteen texts.
    const QString saved = folder.filePath(QStringLiteral("fresh.qadb"));
    // The name is queued for the file dialog that Save As opens.
    recorder.QueueFileName(saved);
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(fileCount(saved), 14);

    // Another database: its texts; after Close the template's again.
    ASSERT_NE(app.OpenDocumentFile(path), nullptr);
    EXPECT_EQ(feedback->GetGrid()->GetItemText(3, 0), u"qafb500");
    // The opened database has its own, shorter list: row 3 is its last text and row 4 is empty.
    EXPECT_TRUE(feedback->GetGrid()->GetItemText(4, 0).isEmpty());
    ASSERT_TRUE(frame->ExecuteCommand(ID_DB_CLOSE));
    // After Close the app's database is back to the template's fourteen texts.
    EXPECT_EQ(count(), 14);
    EXPECT_EQ(feedback->GetGrid()->GetItemText(14, 0), u"qafb700");

    // New Database: the new file and the grid hold the template's texts.
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        // Field 152 is expected to exist. Field 151 is filled only when it is there, which
        // findChild allows.
        dialog.Item<QLineEdit>(152)->setText(QStringLiteral("made"));
        if (auto* edit = dialog.findChild<QLineEdit*>(CDialog::ObjectNameOf(151)))
            edit->setText(folder.path());
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_NEW));
    // The dialog's name "made" becomes made.qadb in the test folder.
    const QString made = folder.filePath(QStringLiteral("made.qadb"));
    ASSERT_TRUE(QFileInfo::exists(made));
    EXPECT_EQ(fileCount(made), 14);
    EXPECT_EQ(feedback->GetGrid()->GetItemText(14, 0), u"qafb700");

    // A text edited in the Feedback tab is saved while another tab shows.
    ASSERT_FALSE(view->IsTabEnabled(CViewTabQA::TabFeedback)); // no question selected
    // The edit is made while the Feedback tab is disabled, and the save below must still write it.
    SetCell(*feedback->GetGrid(), 1, 1, QStringLiteral("Choose one!"));
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
    CDatabaseQA reread;
    ASSERT_TRUE(reread.Load(made));
    // The text is looked up by the ident "qafb001" of row 1 in the file read back from disk.
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(reread.document, QStringLiteral("//global/feedback[@ident='qafb001']"))),
              u"Choose one!");
}

} // namespace
