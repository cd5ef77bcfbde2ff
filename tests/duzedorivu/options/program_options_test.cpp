// ctest-label: duzedorivu;dzoptions;frames;webengine
// The Options commands in the real main window: a word list written,
// translated by hand and read back, and the scoring scale.
#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/forms/form_select.h"
#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/main_frame.h"
#include "duzedorivu/rating_dlg.h"
#include "duzedorivu/the_app.h"
#include "duzedorivu/view_tab_qa.h"
#include "model/questions/word_list.h"
#include "tests/duzedorivu/duzedorivu_fixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

using namespace DuzedorivuTest;

namespace {

class ProgramOptions : public ProgramFixture
{
protected:
    // A fatal failure in the base SetUp stops this one, so the window is never started on an
    // incomplete fixture.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A first start asks for the language: the person takes the one offered.
        recorder.QueueDialog(IDOK);
        // The database's path is passed as the only start argument, so it opens as the main
        // window's document.
        Start({path});
    }
};

// Skips the first two bytes, the order mark, and reads the rest as UTF-16 code units; an odd last
// byte is dropped by the halving, and an unreadable file gives an empty string.
QString readUtf16(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll().mid(2);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

} // namespace

TEST_F(ProgramOptions, AWordListTranslatedByHandTranslatesTheDatabase)
{
    ASSERT_TRUE(frame->ExecuteCommand(ID_OPTIONS_WORD_LIST));
    const QString written = readUtf16(path + QStringLiteral(".txt"));
    // The written list starts with a header line, and its lines are split by CR LF.
    ASSERT_TRUE(written.startsWith(QStringLiteral("Source Text;Translated Text\r\n")));

    // The translator fills in the second column of three lines.
    const QHash<QString, QString> german{
        {QStringLiteral("\"Europe\""), QStringLiteral("Europa")},
        {QStringLiteral("\"Capital\""), QStringLiteral("Hauptstadt")},
        {QStringLiteral("\"Which city is the capital of France?\""),
         QStringLiteral("Welche Stadt ist die Hauptstadt Frankreichs?")}};
    // Each source line is a quoted text; joining with the same separator later keeps every line
    // that was not filled exactly as written.
    QStringList lines = written.split(QStringLiteral("\r\n"));
    int filled = 0;
    for (QString& line : lines) {
        if (german.contains(line)) {
            // The translation is added after a semicolon, quoted the way WordList quotes it.
            line += u';' + WordList::QuoteText(german.value(line));
            ++filled;
        }
    }
    // Exactly three lines must match; a text that is missing from the list, or appears twice,
    // changes the count and the list is printed.
    ASSERT_EQ(filled, 3) << written.toStdString();
    const QString translated = folder.filePath(QStringLiteral("german.txt"));
    const QString text = lines.join(QStringLiteral("\r\n"));
    // The file is written in the same form as the program's own list: the order mark followed by
    // the raw UTF-16 code units, two bytes each.
    ASSERT_TRUE(TestSupport::writeFile(
        translated, QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)));

    recorder.QueueFileName(translated);
    ASSERT_TRUE(frame->ExecuteCommand(ID_OPTIONS_TRANSLATE));
    EXPECT_EQ(recorder.unanswered(), 0);
    // Translating changes the open database in memory, so it is marked modified and not saved.
    EXPECT_TRUE(app.GetDatabase().modified);

    CTreeViewEditQA* tree = frame->GetTree();
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Europa"));
    QTreeWidgetItem* capital = tree->FindItemByIdent(kCapital);
    ASSERT_NE(capital, nullptr);
    EXPECT_EQ(capital->text(0), QStringLiteral("Hauptstadt"));
    // No line was filled for this entry, so it keeps its English title.
    EXPECT_EQ(tree->FindItemByIdent(Ident(7))->text(0), QStringLiteral("Mountains"));

    tree->SelectItemByIdent(kCapital);
    CViewTabQA* view = frame->GetMainView();
    ASSERT_TRUE(view->ActivateTab(CViewTabQA::TabQuestion));
    auto* form = qobject_cast<CFormSingleSel*>(view->GetTabView(CViewTabQA::TabQuestion));
    ASSERT_NE(form, nullptr);
    auto* question = form->findChild<QPlainTextEdit*>(CDialog::ObjectNameOf(CFormQA::kQuestionEdit));
    ASSERT_NE(question, nullptr);
    // The question form shows the translated question text too, not only the tree.
    EXPECT_EQ(question->toPlainText(), QStringLiteral("Welche Stadt ist die Hauptstadt Frankreichs?"));
}

TEST_F(ProgramOptions, TheScoringScaleWithTheStandardScale)
{
    bool checked = false;
    // The dialog is answered with IDOK after the callback has pressed the standard-scale button
    // and checked two cells of the grid it fills.
    recorder.QueueDialog(IDOK, [&](CDialog& d) {
        auto& dialog = static_cast<CRatingDlg&>(d);
        dialog.OnStandard();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Scoring"));
        EXPECT_EQ(dialog.GetGrid()->GetItemText(2, 1), QStringLiteral("SCORE% >= 92"));
        EXPECT_EQ(dialog.GetGrid()->GetItemText(7, 2), QStringLiteral("6 (0-29%)"));
        checked = true;
        // Kept as evidence of what a person sees, when asked for.
        const QString to = qEnvironmentVariable("DUZEDORIVU_SCREENSHOTS");
        if (!to.isEmpty()) {
            dialog.resize(520, 460);
            dialog.show();
            QTest::qWait(300);
            dialog.grab().save(to + QStringLiteral("/28_scoring.png"));
            dialog.hide();
        }
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_OPTIONS_SCORING));
    // This shows that the callback ran at all, so the checks inside it took place.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(app.GetDatabase().modified);
    // Confirming the dialog writes the scale into the database as seven outcome elements.
    EXPECT_EQ(XmlGetLength(XmlSelectNodes(app.GetDatabase().document, QStringLiteral("/questestinterop/outcomes/outcome"))), 7);
}

TEST_F(ProgramOptions, PropertiesEditTheDatabasesMetadata)
{
    recorder.QueueDialog(IDCANCEL);
    ASSERT_TRUE(frame->ExecuteCommand(ID_DB_PROPERTIES));
    // The first dialog recorded is the language dialog answered in SetUp; the second is the one
    // the properties command opened.
    ASSERT_EQ(recorder.dialogs().size(), 2);
    EXPECT_EQ(recorder.dialogs()[1].id, 3500u);
    // Cancelling the properties dialog changes nothing, so the database stays unmodified.
    EXPECT_FALSE(app.GetDatabase().modified);
    recorder.QueueDialog(IDOK);
    ASSERT_TRUE(frame->ExecuteCommand(ID_DB_PROPERTIES));
    // With IDOK both the database and the frame's active document are marked modified.
    EXPECT_TRUE(app.GetDatabase().modified);
    EXPECT_TRUE(frame->GetActiveDocument()->IsModified());
}
