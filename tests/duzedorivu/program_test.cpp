// ctest-label: duzedorivu;frames;webengine
// The real main window on the fixture database, started as the Editor and
// Quizmint start it: with "/id" and the database's path.
#include "duzedorivu/content_bar_qa.h"
#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_select.h"
#include "platform/classlib/dialog.h"
#include "duzedorivu/my_preview_qa.h"
#include "platform/html/html_dom.h"
#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/main_frame.h"
#include "duzedorivu/the_app.h"
#include "duzedorivu/view_tab_qa.h"
#include "tests/duzedorivu/duzedorivu_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QTest>

using namespace DuzedorivuTest;

namespace {

class Program : public ProgramFixture
{
protected:
    // The Question tab shown, with the question's text field.
    void ShowQuestionForm(CFormSingleSel*& form, QPlainTextEdit*& text)
    {
        CViewTabQA* view = frame->GetMainView();
        ASSERT_TRUE(view->ActivateTab(CViewTabQA::TabQuestion));
        form = qobject_cast<CFormSingleSel*>(view->GetTabView(CViewTabQA::TabQuestion));
        ASSERT_NE(form, nullptr);
        text = form->findChild<QPlainTextEdit*>(CDialog::ObjectNameOf(CFormQA::kQuestionEdit));
        ASSERT_NE(text, nullptr);
    }
};

} // namespace

TEST_F(Program, OpensAtTheQuestionOfTheIdSwitch)
{
    Start({QStringLiteral("/lang"), QStringLiteral("1033"), QStringLiteral("/id"), kCapital.toLower(), path});
    EXPECT_EQ(recorder.messages().size(), 0);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("geography.qadb - Duzedorivu"));
    CTreeViewEditQA* tree = frame->GetTree();
    ASSERT_NE(tree->GetSelectedItem(), nullptr);
    EXPECT_EQ(tree->GetSelectedItem()->text(0), QStringLiteral("Capital"));
    CViewTabQA* view = frame->GetMainView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetShownType(), 1);
    Screenshot(QStringLiteral("26_frame.png"));
}

TEST_F(Program, AMissingIdentLeavesTheFirstEntrySelected)
{
    Start({QStringLiteral("/id"), QStringLiteral("QANOSUCH"), path});
    EXPECT_EQ(frame->GetTree()->GetSelectedItem()->text(0), QStringLiteral("Europe"));
}

TEST_F(Program, CommandsThatNeedAFileFollowTheDatabasePath)
{
    Start({});
    // The tree's own commands go to the tree from its pane's toolbar.
    const auto treeState = [this](CommandId id) {
        CCmdUI ui(id);
        UpdateCommandState(*frame->GetTree(), ui);
        return ui.enabled();
    };
    for (CommandId id : {ID_DB_CLOSE, ID_DB_PROPERTIES, ID_DB_IMPORT})
        EXPECT_FALSE(frame->QueryCommandState(id).enabled()) << id;
    EXPECT_FALSE(treeState(ID_TREE_NEW_QUESTION));
    ASSERT_NE(app.OpenDocumentFile(path), nullptr);
    for (CommandId id : {ID_DB_CLOSE, ID_DB_PROPERTIES, ID_DB_IMPORT})
        EXPECT_TRUE(frame->QueryCommandState(id).enabled()) << id;
    EXPECT_TRUE(treeState(ID_TREE_NEW_QUESTION));

    // Create New Identifiers answered No changes nothing; Yes renews every
    // ident and the tree shows the same entries again.
    recorder.QueueAnswer(IDNO);
    ASSERT_TRUE(frame->ExecuteCommand(ID_OPTIONS_NEW_IDENTS));
    EXPECT_FALSE(app.GetDatabase().SelectItem(kCapital).isNull());
    EXPECT_FALSE(app.GetDatabase().modified);
    recorder.QueueAnswer(IDYES);
    ASSERT_TRUE(frame->ExecuteCommand(ID_OPTIONS_NEW_IDENTS));
    EXPECT_TRUE(app.GetDatabase().SelectItem(kCapital).isNull());
    EXPECT_TRUE(app.GetDatabase().modified);
    EXPECT_EQ(frame->GetTree()->topLevelItemCount(), 3);

    // The panes hide and show again through the View menu.
    QDockWidget* metadata = frame->GetMetadataPane();
    ASSERT_NE(metadata, nullptr);
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_METADATA_PANE));
    EXPECT_FALSE(metadata->isVisible());
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_METADATA_PANE));
    EXPECT_TRUE(metadata->isVisible());
}

TEST_F(Program, EditsTheQuestionSavesItAndPreviewsIt)
{
    Start({QStringLiteral("/id"), kCapital, path});
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("geography.qadb - Duzedorivu"));
    EXPECT_EQ(frame->GetTree()->GetSelectedItem()->text(0), QStringLiteral("Capital"));
    CViewTabQA* view = frame->GetMainView();
    CFormSingleSel* form = nullptr;
    QPlainTextEdit* text = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowQuestionForm(form, text));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Which city is the capital of France?"));

    // A person edits the question and one answer, then saves.
    text->selectAll();
    text->insertPlainText(QStringLiteral("Which city is the French capital?"));
    form->GetGrid()->SetItemText(2, 1, QStringLiteral("Paris on the Seine"));
    form->GetGrid()->SetModified(true, 2, 1);
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(saved.contains("Which city is the French capital?"));
    EXPECT_TRUE(saved.contains("Paris on the Seine"));

    // The preview shows the saved question.
    ASSERT_TRUE(view->ActivateTab(CViewTabQA::TabPreview));
    CMyPreviewQA* preview = view->GetPreviewView();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->WaitForDocumentComplete(20000));
    const HtmlDocument page = preview->WaitForSnapshot(CHtmlView::World::Main, 20000);
    EXPECT_TRUE(page.body().innerText().contains(QStringLiteral("Which city is the French capital?")));
    Screenshot(QStringLiteral("26_preview.png"));
}

// A question typed into the form and not yet saved is what the commands that
// read the questions see: the QTI file and the HTML copied.
TEST_F(Program, CommandsThatReadTheQuestionsTakeTheFormsPendingEdit)
{
    Start({QStringLiteral("/lang"), QStringLiteral("1033"), QStringLiteral("/id"), kCapital, path});
    CFormSingleSel* form = nullptr;
    QPlainTextEdit* text = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowQuestionForm(form, text));
    const struct
    {
        const char* name;
        std::function<void()> run;
        std::function<QString()> result;
    } commands[] = {
        {"QTI export", [this] { ASSERT_TRUE(frame->ExecuteCommand(ID_DB_QTI_EXPORT)); },
         [this] {
             QFile written(folder.filePath(QStringLiteral("QTI.xml")));
             return written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString();
         }},
        {"Copy HTML from the tree",
         [this] { ASSERT_TRUE(frame->GetTree()->OnCmdMsg(ID_TREE_COPY_HTML, CCmdTarget::Route::Execute, nullptr)); },
         [] { return QGuiApplication::clipboard()->text(); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        const QString typed = QStringLiteral("Which city, asked for the %1?").arg(QString::fromLatin1(command.name));
        text->selectAll();
        text->insertPlainText(typed);
        command.run();
        EXPECT_TRUE(command.result().contains(typed)) << command.result().toStdString();
        // The edit is in the database and the document knows it.
        EXPECT_TRUE(app.GetTheDoc()->IsModified());
    }
}
