// ctest-label: dzimport;webengine
// The real main window imports from the fixture databases through its menu.
#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/import_wizard.h"
#include "duzedorivu/main_frame.h"
#include "duzedorivu/the_app.h"
#include "duzedorivu/tree_ctrl_qa.h"
#include "framework/widgets/browse_edit.h"
#include "tests/duzedorivu/duzedorivu_fixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

using namespace DuzedorivuTest;
using namespace Qt::Literals::StringLiterals;

namespace {

void settle()
{
    // Several rounds let events posted while handling other events run too.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QStringList titlesBelow(QTreeWidgetItem* parent)
{
    QStringList titles;
    for (int i = 0; i < parent->childCount(); ++i)
        titles << parent->child(i)->text(0);
    return titles;
}

// Kept as evidence of what a person sees, when asked for.
void screenshot(QWidget& window, const QString& name)
{
    const QString to = qEnvironmentVariable("DUZEDORIVU_SCREENSHOTS");
    // Without the environment variable nothing is grabbed. With it, a 200 ms wait lets the window
    // paint before the grab.
    if (to.isEmpty())
        return;
    QTest::qWait(200);
    window.grab().save(to + u'/' + name);
}

} // namespace

TEST(ImportProgram, ImportsTheTickedQuestionsThroughTheFileMenu)
{
    TestSupport::ScopedRegistry registry;
    RegisterTestTemplates();
    QTemporaryDir target;
    QTemporaryDir source;
    const QString targetPath = target.filePath(u"target.qadb"_s);
    const QString sourcePath = source.filePath(u"source.qadb"_s);
    ASSERT_TRUE(QFile::copy(TestSupport::dataPath(u"duzedorivu/import/target.qadb"_s), targetPath));
    // The copy is made readable and writable for its owner, so the program can save over it.
    QFile::setPermissions(targetPath, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::copy(TestSupport::dataPath(u"duzedorivu/import/source.qadb"_s), sourcePath));
    ASSERT_TRUE(QDir(source.path()).mkpath(u"img"_s));
    ASSERT_TRUE(QFile::copy(TestSupport::dataPath(u"duzedorivu/import/img/a.png"_s), source.filePath(u"img/a.png"_s)));
    // The project's style sheet is there: opening asks nothing.
    ASSERT_TRUE(TestSupport::writeFile(target.filePath(u"css/Duzedorivu.css"_s), "body {}\n"));

    // Created before the app, so any message raised during start is recorded; the check below
    // expects none.
    MessageBoxRecorder recorder;
    CTheApp app;
    app.SetArguments({u"Duzedorivu"_s, u"/lang"_s, u"1033"_s, targetPath});
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->resize(1100, 700);
    frame->show();
    settle();
    ASSERT_EQ(recorder.messages().size(), 0);

    QAction* import = frame->FindCommandAction(ID_DB_IMPORT);
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->text(), u"&Import..."_s);
    // The action must belong to the first menu of the menu bar.
    EXPECT_TRUE(frame->menuBar()->actions().first()->menu()->actions().contains(import));
    // Updating the command UI first makes the enabled check reflect the current state.
    frame->UpdateCommandUI();
    ASSERT_TRUE(import->isEnabled());

    QString headerTitle;
    QStringList sourceTitles;
    // The callback drives the wizard: page 1, then the source path, then ticking top-level item 0
    // on the question page, then Finish. It runs when the menu action opens the wizard.
    recorder.QueueDialog(ID_WIZFINISH, [&](CDialog& dialog) {
        auto& sheet = dynamic_cast<CWizardSheet&>(dialog);
        sheet.resize(560, 420);
        sheet.show();
        settle();
        screenshot(sheet, u"29_wizard_1.png"_s);
        sheet.PressNext();
        settle();
        auto* database = qobject_cast<CImportSelectQADB*>(sheet.GetActivePage());
        ASSERT_NE(database, nullptr);
        database->GetPathEdit()->setText(sourcePath);
        screenshot(sheet, u"29_wizard_2.png"_s);
        sheet.PressNext();
        settle();
        auto* questions = qobject_cast<CImportSelectQA*>(sheet.GetActivePage());
        ASSERT_NE(questions, nullptr);
        headerTitle = questions->GetHeaderTitle();
        // Kept for checks outside the callback, after the wizard has closed.
        sourceTitles = titlesBelow(questions->m_tree->invisibleRootItem());
        questions->m_tree->ExpandAll();
        questions->m_tree->SetItemChecked(questions->m_tree->topLevelItem(0), true);
        screenshot(sheet, u"29_wizard_3.png"_s);
        sheet.PressNext();
        settle();
        screenshot(sheet, u"29_wizard_4.png"_s);
        sheet.PressFinish();
    });
    import->trigger();
    settle();

    EXPECT_EQ(headerTitle, u"Selection of questions"_s);
    EXPECT_EQ(sourceTitles, (QStringList{u"Rivers and seas"_s, u"Mountains"_s}));
    CTreeViewEditQA* tree = frame->GetTree();
    // The imported group arrives as the third top-level item, after the destination's own two.
    EXPECT_EQ(titlesBelow(tree->invisibleRootItem()),
              (QStringList{u"Europe"_s, u"Mountains"_s, u"Rivers and seas"_s}));
    QTreeWidgetItem* imported = tree->topLevelItem(2);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(titlesBelow(imported), (QStringList{u"Capital"_s, u"Longest river"_s, u"Seas"_s}));
    EXPECT_TRUE(app.GetDatabase().modified);
    EXPECT_TRUE(QFileInfo::exists(target.filePath(u"img/a.png"_s)));
    // The closing message: one renewed ident, what was left out, the files not copied.
    ASSERT_EQ(recorder.messages().size(), 1);
    // The closing message must name one renewed ident as "1 imported entries".
    EXPECT_NE(recorder.messages()[0].text.indexOf(u"1 imported entries"_s), -1) << recorder.messages()[0].text.toStdString();
    screenshot(*frame, u"29_after_import.png"_s);
}
