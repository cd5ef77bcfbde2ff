// ctest-label: duzedorivu;frames;webengine
// A save writes the database as its author laid it out: every question shown
// in its forms and saved without an edit gives the same bytes; one edited
// answer changes that answer's line and nothing else.
#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_global.h"
#include "duzedorivu/forms/form_qa.h"
#include "duzedorivu/view_tab_qa.h"
#include "tests/duzedorivu/duzedorivu_fixture.h"

#include <QTreeWidgetItemIterator>

using namespace DuzedorivuTest;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines that differ, as "-old" and "+new" lines, for files of equally
// many lines; CR shown as "\r".
std::string ChangedLines(const QByteArray& before, const QByteArray& after)
{
    const QList<QByteArray> a = before.split('\n');
    const QList<QByteArray> b = after.split('\n');
    if (a.size() != b.size())
        return QStringLiteral("%1 lines became %2:\n%3").arg(a.size()).arg(b.size()).arg(QString::fromUtf8(after)).toStdString();
    QByteArray changed;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            changed += '-' + a[i] + "\n+" + b[i] + '\n';
    }
    return changed.replace("\r", "\\r").toStdString();
}

class SaveLayout : public ProgramFixture
{
protected:
    // Every question of the tree shown in its Question, Logic and Feedback tabs.
    void ShowEveryQuestion()
    {
        CTreeViewEditQA* tree = frame->GetTree();
        CViewTabQA* view = frame->GetMainView();
        QStringList idents;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            idents << tree->IdentOf(*it);
        for (const QString& ident : idents) {
            tree->SelectItemByIdent(ident);
            QApplication::processEvents();
            for (int tab : {CViewTabQA::TabQuestion, CViewTabQA::TabLogic, CViewTabQA::TabFeedback}) {
                if (view->IsTabEnabled(tab))
                    view->ActivateTab(tab);
                QApplication::processEvents();
            }
        }
    }
};

} // namespace

TEST_F(SaveLayout, UneditedQuestionsKeepEveryByteAndAnEditChangesOneLine)
{
    const struct
    {
        QString fixture;
        bool crlf;           // the file's lines end in CR LF
        QString question;    // the question whose answer is edited
        QByteArray answer;   // its second answer's line before ...
        QByteArray edited;   // ... and after
    } cases[] = {
        {QStringLiteral("duzedorivu/layout/layout.qadb"), false, QStringLiteral("QAL000000000000000000000000000001"),
         "      <answer sel=\"1\">Paris</answer>", "      <answer sel=\"1\">Paris on the Seine</answer>"},
        {QStringLiteral("duzedorivu/layout/layout.qadb"), true, QStringLiteral("QAL000000000000000000000000000001"),
         "      <answer sel=\"1\">Paris</answer>\r", "      <answer sel=\"1\">Paris on the Seine</answer>\r"},
        {kFixture, false, kCapital, "      <answer sel=\"1\">Paris</answer>",
         "      <answer sel=\"1\">Paris on the Seine</answer>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.fixture + (c.crlf ? QStringLiteral(" CR LF") : QString())).toStdString());
        QByteArray original = ReadAll(TestSupport::dataPath(c.fixture));
        ASSERT_FALSE(original.isEmpty());
        if (c.crlf)
            original.replace("\n", "\r\n");
        const QString file = folder.filePath(QStringLiteral("case%1.qadb").arg(&c - cases));
        ASSERT_TRUE(TestSupport::writeFile(file, original));
        if (!frame)
            Start({QStringLiteral("/lang"), QStringLiteral("1033"), file});
        else
            ASSERT_NE(app.OpenDocumentFile(file), nullptr);
        // Nothing to save in the file before: its save asked nothing.
        EXPECT_TRUE(recorder.messages().isEmpty());

        ShowEveryQuestion();
        ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
        EXPECT_EQ(ChangedLines(original, ReadAll(file)), "");
        EXPECT_EQ(ReadAll(file).size(), original.size());

        // One answer edited in its form.
        frame->GetTree()->SelectItemByIdent(c.question);
        QApplication::processEvents();
        CViewTabQA* view = frame->GetMainView();
        ASSERT_TRUE(view->ActivateTab(CViewTabQA::TabQuestion));
        auto* form = qobject_cast<CFormQA*>(view->GetTabView(CViewTabQA::TabQuestion));
        ASSERT_NE(form, nullptr);
        CGridView* grid = form->findChild<CGridView*>();
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->GetItemText(2, 1), QStringLiteral("Paris"));
        grid->SetItemText(2, 1, QStringLiteral("Paris on the Seine"));
        grid->SetModified(true, 2, 1);
        ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
        EXPECT_EQ(ChangedLines(original, ReadAll(file)), ChangedLines(c.answer, c.edited));
        EXPECT_TRUE(recorder.messages().isEmpty());
    }
}

// The database-wide feedback texts: an edited text changes its own line, a
// text taken out takes its line with it, and nothing gains an empty class.
TEST_F(SaveLayout, EditedFeedbackTextsChangeTheirOwnLinesOnly)
{
    const QByteArray original = ReadAll(TestSupport::dataPath(QStringLiteral("duzedorivu/layout/layout.qadb")));
    const QByteArray mine = "    <feedback ident=\"mine\">A text of the author's own, without a class.</feedback>\n";
    const QByteArray wrong = "    <feedback ident=\"qafb300\" class=\"qafailed\">Sorry, but this is wrong.</feedback>\n";
    const struct
    {
        const char* what;
        int row;
        int column;
        QString text;
        QByteArray expected;
    } cases[] = {
        {"a text edited", 4, 1, QStringLiteral("My own text."),
         QByteArray(original).replace(mine, "    <feedback ident=\"mine\">My own text.</feedback>\n")},
        {"a text taken out", 2, 0, QString(), QByteArray(original).replace(wrong, "")},
    };
    Start({QStringLiteral("/lang"), QStringLiteral("1033")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = folder.filePath(QStringLiteral("%1.qadb").arg(&c - cases));
        ASSERT_TRUE(TestSupport::writeFile(file, original));
        ASSERT_NE(app.OpenDocumentFile(file), nullptr);
        CViewTabQA* view = frame->GetMainView();
        frame->GetTree()->SelectItemByIdent(QStringLiteral("QAL000000000000000000000000000001"));
        QApplication::processEvents();
        ASSERT_TRUE(view->ActivateTab(CViewTabQA::TabFeedback));
        auto* form = qobject_cast<CFormGlobal*>(view->GetTabView(CViewTabQA::TabFeedback));
        ASSERT_NE(form, nullptr);
        CGridView& grid = *form->GetGrid();
        grid.SetItemText(c.row, c.column, c.text);
        grid.SetModified(true, c.row, c.column);
        ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
        EXPECT_EQ(ReadAll(file).toStdString(), c.expected.toStdString());
    }
    EXPECT_TRUE(recorder.messages().isEmpty());
}
