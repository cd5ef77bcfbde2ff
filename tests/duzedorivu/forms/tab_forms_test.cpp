// ctest-label: duzedorivu;dzforms
// The Logic and Feedback forms, and the context menu of the text fields.
#include "duzedorivu/forms/edit_qa.h"
#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_factory.h"
#include "duzedorivu/forms/form_global.h"
#include "duzedorivu/forms/form_logic.h"
#include "duzedorivu/the_doc.h"

#include "framework/xml/xml_helpers.h"
#include "model/questions/choice_qa.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ---- Logic form

class LogicForm : public ::testing::Test
{
protected:
    // Saves one automatic-logic single choice with score 3 and lets BuildConditions generate its
    // conditions. The test then opens the logic form on it. The cleared handler is set before the
    // initial update, and UpdateData(false) fills the grids only after the item ident is known.
    void SetUp() override
    {
        ASSERT_TRUE(db.CreateEmptyDatabase());
        CSingleChoiceQA choice;
        choice.ident = QStringLiteral("QA1");
        choice.type = CItemQA::SingleChoice;
        choice.title = QStringLiteral("Q");
        choice.score = 3;
        choice.automaticLogic = true;
        choice.answers = {{QStringLiteral("Paris"), true}, {QStringLiteral("Rome"), false}};
        choice.BuildConditions();
        choice.feedback = {{QStringLiteral("fb1"), QStringLiteral("Near"), QStringLiteral("qapartial")}};
        ASSERT_TRUE(choice.SaveToDatabase(db.GetRoot()));
        // The test relies on index 3 yielding a CFormLogic; any other type makes the cast null and
        // fails the assert below.
        form.reset(dynamic_cast<CFormLogic*>(CreateTabForm(3, &db)));
        ASSERT_TRUE(form);
        form->SetLogicClearedHandler([this] { ++cleared; });
        form->OnInitialUpdate();
        form->SetItemIdent(QStringLiteral("QA1"));
        form->UpdateData(false);
    }
    // Each call reads a new copy from the database, so checks see what was saved and not the
    // form's copy.
    std::unique_ptr<CItemQA> stored() const { return db.CreateItem(QStringLiteral("QA1")); }

    TestSupport::ScopedRegistry registry;
    // Collects the messages the form raises so tests can count them.
    MessageBoxRecorder recorder;
    CDatabaseQA db;
    std::unique_ptr<CFormLogic> form;
    int cleared = 0;
};

// Grid row 0 is not data: condition i is shown in row i + 1, with the expression in column 1, the
// score in column 3 and the feedback reference in column 4.
TEST_F(LogicForm, ShowsConditionsAndFeedbackAndSavesThemUnchanged)
{
    const auto before = stored();
    ASSERT_GE(before->conditions.size(), 2);
    CExpandableGrid& conditions = *form->GetConditionsGrid();
    // At least one spare row must follow the conditions so a new one can be typed in.
    ASSERT_GE(conditions.GetRowCount(), before->conditions.size() + 1);
    for (int i = 0; i < before->conditions.size(); ++i) {
        EXPECT_EQ(conditions.GetItemText(i + 1, 1), before->conditions[i].expression);
        EXPECT_EQ(conditions.GetItemText(i + 1, 3), QString::number(before->conditions[i].score));
        EXPECT_EQ(conditions.GetItemText(i + 1, 4), before->conditions[i].feedbackRef);
    }
    EXPECT_EQ(form->GetFeedbackGrid()->GetItemText(1, 0), u"fb1");
    EXPECT_EQ(form->GetFeedbackGrid()->GetItemText(1, 2), u"qapartial");

    // Unchanged grids: no message, the flag stays, the lists are the same.
    ASSERT_TRUE(form->UpdateData(true));
    const auto after = stored();
    EXPECT_TRUE(recorder.messages().isEmpty());
    EXPECT_TRUE(after->automaticLogic);
    EXPECT_EQ(after->conditions, before->conditions);
    EXPECT_EQ(after->feedback, before->feedback);
    // An unchanged save must leave the database unmodified.
    EXPECT_FALSE(db.modified);
}

TEST_F(LogicForm, AHandEditEndsTheAutomaticLogicWithOneMessage)
{
    CExpandableGrid& conditions = *form->GetConditionsGrid();
    const int last = int(stored()->conditions.size());
    conditions.SetItemText(1, 3, QStringLiteral("abc")); // a score that is no number
    // Only this cell is flagged as modified; the score typed below goes into a row past the last
    // condition.
    conditions.SetModified(true, 1, 3);
    conditions.SetItemText(last + 1, 3, QStringLiteral("5")); // a score without a condition
    ASSERT_TRUE(form->UpdateData(true));
    // Both edits together produce a single message, and the cleared handler runs once.
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, CFormLogic::kLogicChanged);
    EXPECT_EQ(cleared, 1);
    auto item = stored();
    EXPECT_FALSE(item->automaticLogic);
    // The score with no condition is not stored, and the non-numeric score "abc" is stored as 0.
    ASSERT_EQ(item->conditions.size(), last);
    EXPECT_EQ(item->conditions[0].score, 0u);
    EXPECT_TRUE(db.modified);

    // Later saves do not ask again.
    ASSERT_TRUE(form->UpdateData(true));
    EXPECT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(cleared, 1);
}

TEST_F(LogicForm, AScoreChangedElsewhereRegeneratesAndShowsTheConditions)
{
    auto item = stored();
    item->score = 7;
    ASSERT_TRUE(db.SaveItem(*item));
    // With automatic logic on, a score change signalled from elsewhere regenerates the conditions
    // from the new score and refreshes the grid.
    form->OnUpdate(nullptr, QaHint::ScoreChanged, nullptr);
    const auto regenerated = stored();
    bool sawSeven = false;
    for (int i = 0; i < regenerated->conditions.size(); ++i) {
        sawSeven = sawSeven || regenerated->conditions[i].score == 7;
        EXPECT_EQ(form->GetConditionsGrid()->GetItemText(i + 1, 3), QString::number(regenerated->conditions[i].score));
    }
    // At least one regenerated condition must carry the new score of 7.
    EXPECT_TRUE(sawSeven);

    // Without automatic logic the conditions stay as they are.
    item = stored();
    item->automaticLogic = false;
    item->score = 9;
    const auto conditions = item->conditions;
    ASSERT_TRUE(db.SaveItem(*item));
    // The same hint with automatic logic off must leave the stored conditions untouched.
    form->OnUpdate(nullptr, QaHint::ScoreChanged, nullptr);
    EXPECT_EQ(stored()->conditions, conditions);
}

// 200 rows is more than the grids show at first, so loading must grow them. Both feedback and
// conditions must return in their original order.
TEST_F(LogicForm, TwoHundredConditionsAndFeedbackRowsRoundTrip)
{
    auto item = stored();
    item->automaticLogic = false;
    item->conditions.clear();
    item->feedback.clear();
    for (int i = 0; i < 200; ++i) {
        item->conditions.append(CRespRec::CRespRecInit(QStringLiteral("SEL(%1)").arg(i + 1),
                                                       QStringLiteral("#fb%1").arg(i), uint32_t(i), i % 2 == 0));
        item->feedback.append({QStringLiteral("fb%1").arg(i), QStringLiteral("Text %1").arg(i), QString()});
    }
    ASSERT_TRUE(db.SaveItem(*item));
    // Reloads the grids from the database before saving them back.
    form->UpdateData(false);
    ASSERT_TRUE(form->UpdateData(true));
    const auto back = stored();
    EXPECT_EQ(back->conditions, item->conditions);
    EXPECT_EQ(back->feedback, item->feedback);
}

// ---- Feedback form

class FeedbackForm : public ::testing::Test
{
protected:
    // Starts from the template database and checks that the form created for index 4 is a
    // CFormGlobal.
    void SetUp() override
    {
        ASSERT_TRUE(db.NewFromTemplate(CTheDoc::TemplateText()));
        form.reset(dynamic_cast<CFormGlobal*>(CreateTabForm(4, &db)));
        ASSERT_TRUE(form);
        form->OnInitialUpdate(); // the start: the template's texts
    }
    // Returns the ident attributes of every //global/feedback node in document order, so
    // comparisons check order as well as content.
    QStringList idents() const
    {
        QStringList list;
        const XmlNodeList nodes = XmlSelectNodes(db.document, QStringLiteral("//global/feedback"));
        for (int32_t i = 0; i < XmlGetLength(nodes); ++i)
            list << XmlGetAttribute(XmlGetItem(nodes, i), QStringLiteral("ident"));
        return list;
    }

    TestSupport::ScopedRegistry registry;
    MessageBoxRecorder recorder;
    CDatabaseQA db;
    std::unique_ptr<CFormGlobal> form;
};

// The template holds 14 feedback texts. They fill rows 1 to 14 after the header row, followed by
// at least 10 empty rows.
TEST_F(FeedbackForm, ShowsTheTemplatesTextsFromTheStart)
{
    const QStringList before = idents();
    ASSERT_EQ(before.size(), 14);
    CExpandableGrid& grid = *form->GetGrid();
    EXPECT_GE(grid.GetRowCount(), 1 + 14 + 10);
    EXPECT_EQ(grid.GetItemText(1, 0), before[0]);
    EXPECT_EQ(grid.GetItemText(14, 0), before[13]);
    // Column 1 holds the text exactly as stored, including its markup.
    EXPECT_EQ(grid.GetItemText(11, 1), u"Field {FC} ist wrong.<br>");
    EXPECT_TRUE(grid.GetItemText(15, 0).isEmpty());
    // Saved without a change, the texts stay as they are.
    const QString text = XmlGetText(XmlSelectSingleNode(db.document, QStringLiteral("//global")));
    ASSERT_TRUE(form->UpdateData(true));
    EXPECT_EQ(idents(), before);
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(db.document, QStringLiteral("//global"))), text);
    EXPECT_FALSE(db.modified);
}

TEST_F(FeedbackForm, AnEmptiedIdentDeletesThatFeedbackOnly)
{
    QStringList expected = idents();
    CExpandableGrid& grid = *form->GetGrid();
    grid.SetItemText(3, 0, QString());
    grid.SetModified(true, 3, 0);
    // Row 15 is left empty; the new feedback in row 16 still gets saved past it.
    grid.SetItemText(16, 0, QStringLiteral("qafb900"));
    grid.SetItemText(16, 1, QStringLiteral("New text"));
    ASSERT_TRUE(form->UpdateData(true));
    // The emptied ident in row 3 removes the third feedback, and the new one is appended at the
    // end.
    expected.removeAt(2);
    expected << QStringLiteral("qafb900");
    EXPECT_EQ(idents(), expected);
    const XmlNode added = XmlSelectSingleNode(db.document, QStringLiteral("//global/feedback[@ident='qafb900']"));
    EXPECT_EQ(XmlGetText(added), u"New text");
    EXPECT_TRUE(db.modified);
}

TEST_F(FeedbackForm, ContentReplacedBehindTheFormsBackIsNeverOverwritten)
{
    // Another database's content arrives without the form being told: its
    // texts must survive a save of the form.
    bool parsed = false;
    db.document.loadXML(QStringLiteral("<questestinterop><global><feedback ident='x1' class='c'>Other</feedback>"
                                       "</global></questestinterop>"),
                        &parsed);
    ASSERT_TRUE(parsed);
    // After the document is replaced directly, the form reports that it was not loaded from the
    // current content, and its save writes nothing over x1.
    EXPECT_FALSE(form->IsLoadedFromCurrentContent());
    ASSERT_TRUE(form->UpdateData(true));
    EXPECT_EQ(idents(), QStringList{QStringLiteral("x1")});

    // Told (the content was replaced), it shows the new texts.
    form->OnUpdate(nullptr, QaHint::DatabaseOpened, nullptr);
    EXPECT_EQ(form->GetGrid()->GetItemText(1, 0), u"x1");
    EXPECT_TRUE(form->GetGrid()->GetItemText(2, 0).isEmpty());

    // A database without "global" is left as it is by showing it and
    // storing nothing; a text typed in makes the element.
    db.document.loadXML(QStringLiteral("<questestinterop/>"), &parsed);
    // The form reloads from a document that has no global element, so its grid is empty.
    form->OnUpdate(nullptr, QaHint::DatabaseClosed, nullptr);
    ASSERT_TRUE(form->UpdateData(true));
    // Saving an empty grid must not create a global element; the serialisation stays byte for byte
    // the same.
    EXPECT_EQ(db.document.xml(), QStringLiteral("<questestinterop/>\r\n"));
    form->GetGrid()->SetItemText(1, 0, QStringLiteral("qafb001"));
    form->GetGrid()->SetItemText(1, 1, QStringLiteral("Choose!"));
    form->GetGrid()->SetModified(true, 1, 1);
    // A typed ident and text are enough to create the global element and its feedback.
    ASSERT_TRUE(form->UpdateData(true));
    EXPECT_EQ(idents(), QStringList{QStringLiteral("qafb001")});
}

// ---- The text fields' context menu

class TextFieldMenu : public ::testing::Test
{
protected:
    // The config source is set for the whole class, so it is reset here to keep one test's
    // configuration out of the next.
    void TearDown() override { CEditQA::SetConfigSource({}); }

    // The index counts only actions that own a submenu, skipping plain commands and separators.
    static QMenu* submenu(QMenu& menu, int index)
    {
        int seen = 0;
        for (QAction* action : menu.actions()) {
            if (action->menu() && seen++ == index)
                return action->menu();
        }
        return nullptr;
    }
    // Finds a plain command by the id stored in its data; submenus and separators are never
    // matched.
    static QAction* command(QMenu& menu, uint32_t id)
    {
        for (QAction* action : menu.actions()) {
            if (!action->menu() && !action->isSeparator() && action->data().toUInt() == id)
                return action;
        }
        return nullptr;
    }

    TestSupport::ScopedRegistry registry;
    CEditQA edit;
};

// With no configuration, each of the first two submenus holds a single separator. The six edit
// commands used by the last test are present.
TEST_F(TextFieldMenu, WithoutConfigurationTheSubmenusHoldTheirPlaceholders)
{
    const std::unique_ptr<QMenu> menu = edit.CreateContextMenu();
    for (int i : {0, 1}) {
        QMenu* sub = submenu(*menu, i);
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(sub->actions().size(), 1);
        EXPECT_TRUE(sub->actions()[0]->isSeparator());
    }
    // The last test uses these ids for undo, cut, copy, paste, delete and select all.
    for (uint32_t id : {57659u, 57651u, 57650u, 57653u, 57648u, 57658u})
        EXPECT_NE(command(*menu, id), nullptr) << id;
}

// Format entries are numbered from 400 and tags entries from 500. Only named entries get a number.
TEST_F(TextFieldMenu, ConfigurationEntriesAreNumberedByNameAndInsertTheirOwnTags)
{
    XmlDocument config = XmlDocument::create();
    bool parsed = false;
    config.loadXML(QStringLiteral("<Config><duzedorivu>"
                                  "<format><tag name='Bold' tag='b'/><tag/><tag name='Label only'/>"
                                  "<tag name='Italic' tag='i' args='0'/></format>"
                                  "<tags><tag name='Alpha' tag='alpha'/></tags>"
                                  "</duzedorivu></Config>"),
                   &parsed);
    ASSERT_TRUE(parsed);
    // The lambda captures config by reference, so config must stay alive while the menu is built
    // and its commands run.
    CEditQA::SetConfigSource([&] { return XmlNode(config); });
    const std::unique_ptr<QMenu> menu = edit.CreateContextMenu();
    QMenu* format = submenu(*menu, 0);
    ASSERT_NE(format, nullptr);
    const QList<QAction*> entries = format->actions();
    ASSERT_EQ(entries.size(), 4);
    // The first <tag/> becomes the separator and takes no number, so "Label only" is 401 and
    // "Italic" is 402.
    EXPECT_EQ(entries[0]->data().toUInt(), 400u);
    EXPECT_TRUE(entries[1]->isSeparator()); // takes no number
    EXPECT_EQ(entries[2]->data().toUInt(), 401u);
    EXPECT_EQ(entries[3]->data().toUInt(), 402u);
    EXPECT_EQ(entries[3]->text(), u"Italic");
    ASSERT_EQ(submenu(*menu, 1)->actions().size(), 1);
    EXPECT_EQ(submenu(*menu, 1)->actions()[0]->data().toUInt(), 500u);

    // The entry without a tag inserts nothing; its neighbour its own tag.
    edit.OnCmdMsg(401, CCmdTarget::Route::Execute, nullptr);
    EXPECT_TRUE(edit.toPlainText().isEmpty());
    // Each inserted tag is preceded by a space and added at the cursor, so the text grows as "
    // <i>" and then " <i> <alpha>".
    edit.OnCmdMsg(402, CCmdTarget::Route::Execute, nullptr);
    EXPECT_EQ(edit.toPlainText(), u" <i>");
    edit.OnCmdMsg(500, CCmdTarget::Route::Execute, nullptr);
    EXPECT_EQ(edit.toPlainText(), u" <i> <alpha>");
}

// The states run in order on the same field, so each builds on the previous one. The third state
// types "def" into "abc" and selects it all, while the clipboard still holds "x" from the second
// state.
TEST_F(TextFieldMenu, EditCommandsFollowTheFieldsState)
{
    struct State
    {
        const char* name;
        std::function<void(CEditQA&)> setUp;
        bool cutCopyDelete, paste, selectAll, undo;
    };
    const State states[] = {
        {"empty, clipboard empty", [](CEditQA&) { QApplication::clipboard()->clear(); }, false, false, false, false},
        {"text without selection",
         [](CEditQA& e) {
             e.setPlainText(QStringLiteral("abc"));
             QApplication::clipboard()->setText(QStringLiteral("x"));
         },
         false, true, true, false},
        {"typed and selected",
         [](CEditQA& e) {
             e.insertPlainText(QStringLiteral("def"));
             e.selectAll();
         },
         true, true, true, true},
    };
    // The menu is rebuilt for each state, so its enabled flags reflect the field and clipboard at
    // that moment.
    for (const State& state : states) {
        state.setUp(edit);
        const std::unique_ptr<QMenu> menu = edit.CreateContextMenu();
        for (uint32_t id : {57651u, 57650u, 57648u})
            EXPECT_EQ(command(*menu, id)->isEnabled(), state.cutCopyDelete) << state.name << " " << id;
        // Paste follows the clipboard, not the field: it is off only in the first state, where the
        // clipboard was cleared.
        EXPECT_EQ(command(*menu, 57653)->isEnabled(), state.paste) << state.name;
        EXPECT_EQ(command(*menu, 57658)->isEnabled(), state.selectAll) << state.name;
        EXPECT_EQ(command(*menu, 57659)->isEnabled(), state.undo) << state.name;
    }
}

} // namespace
