// ctest-label: qmframe;frames;webengine
// The real program object in this process: its start on a moved registry,
// a project opened from the command line with its pools, rows, band and
// preview, a question dragged from the pool tree onto the exam list, and a
// project built through the windows that saves in the documented layout and
// opens again the same.
#include "tests/quizmint/quizmint_fixture.h"

#include "framework/core/user_message.h"
#include "platform/archive/archive.h"
#include "platform/classlib/view_printing.h"
#include "platform/html/html_dom.h"
#include "platform/registry/registry.h"
#include "quizmint/grid_cell_qa.h"
#include "quizmint/main_frame.h"
#include "quizmint/my_preview_qa.h"
#include "quizmint/the_app.h"
#include "quizmint/the_doc.h"
#include "quizmint/tree_view_qa.h"
#include "quizmint/view_list_qa.h"

#include <QApplication>
#include <QMenuBar>
#include <QPrinter>
#include <QDockWidget>
#include <QTest>
#include <QTimer>
#include <QDrag>

using namespace QuizmintTest;

namespace {

// The key SetPoolFolder writes under, in whichever hive a test names.
const QString kSettingsKey = QStringLiteral("Software\\Orbelin\\Quizmint\\Settings");

// The members are destroyed in reverse order, so the app goes before the recorder, folders and
// scoped registry it uses.
class Program : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // ExitInstance runs only after a start that succeeded, so a failed InitInstance is not
        // undone.
        if (started)
            app.ExitInstance();
    }

    // Prepends the program name and /lang 1033 to the arguments. An ASSERT failure here returns
    // from Start only, so callers continue on a null frame unless they check it.
    void Start(const QStringList& arguments)
    {
        app.SetArguments(QStringList{QStringLiteral("Quizmint"), QStringLiteral("/lang"), QStringLiteral("1033")}
                         + arguments);
        ASSERT_TRUE(app.InitInstance());
        started = true;
        frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        // The frame is resized, shown and its pending events processed so the views are laid out
        // before a test reads positions or clicks.
        frame->resize(1200, 720);
        frame->show();
        QApplication::processEvents();
    }
    void SetPoolFolder(Registry::Hive hive, const QString& name, const QString& folder)
    {
        // The folder is stored as a string value. Any status other than Ok fails the test.
        ASSERT_EQ(Registry::setValue(hive, kSettingsKey, name, Registry::Value::fromString(folder)),
                  Registry::Status::Ok);
    }
    // Absolute form, as the document's pool list holds it.
    QString PoolPath(const QString& name) const { return QFileInfo(pools.File(name)).absoluteFilePath(); }
    int MessagesWith(uint32_t stringId, const QString& text) const
    {
        int count = 0;
        for (const MessageBoxRequest& message : recorder.messages())
            count += message.stringId == stringId || message.text.contains(text) ? 1 : 0;
        return count;
    }
    QTreeWidgetItem* Entry(const QString& ident) const
    {
        CTreeViewQA* tree = frame->GetTree();
        // The iterator visits every item, expanded or not. The first one whose tree item's text
        // equals the ident is returned, or nullptr if none does.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // Items without a tree item of their own are skipped.
            if (const CTreeItemQA* item = tree->ItemOf(*it); item && item->GetText() == ident)
                return *it;
        }
        return nullptr;
    }
    // The page the preview shows, as its text.
    QString PreviewText()
    {
        CMyPreviewQA* preview = frame->GetPreview();
        // Returns empty text if the page does not finish loading within 20 seconds. The snapshot
        // of the main world then gets its own 20-second wait.
        if (!preview->WaitForDocumentComplete(20000))
            return {};
        return preview->WaitForSnapshot(CHtmlView::World::Main, 20000).body().innerText();
    }

    TestSupport::ScopedRegistry registry;
    PoolFolder pools;
    QTemporaryDir folder;
    MessageBoxRecorder recorder;
    CTheApp app;
    CMainFrame* frame = nullptr;
    bool started = false;
};

// MessagesWith matches this as a substring alongside string id 712.
const QString kTemplatesMissing = QStringLiteral("The templates for previewing the questions were not found");

} // namespace

TEST_F(Program, EndsWithMessage712WithoutTheTemplatesOrTheirFormatFile)
{
    // No templates folder recorded.
    app.SetArguments({QStringLiteral("Quizmint"), QStringLiteral("/lang"), QStringLiteral("1033")});
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(MessagesWith(712, kTemplatesMissing), 1);

    // A folder without "CourseQA.fmt".
    RegisterTemplates(folder.path());
    // A fresh app object starts with the folder now recorded. The count reaches 2 because the
    // recorder keeps the first message.
    CTheApp second;
    second.SetArguments({QStringLiteral("Quizmint"), QStringLiteral("/lang"), QStringLiteral("1033")});
    EXPECT_FALSE(second.InitInstance());
    EXPECT_EQ(MessagesWith(712, kTemplatesMissing), 2);
    // The failed start leaves no main window.
    EXPECT_EQ(second.GetMainWnd(), nullptr);
}

TEST_F(Program, ABrokenConfigurationIsReportedAtEachRequestNotAtTheStart)
{
    // Only the format file and a broken configuration go into the folder, so the templates check
    // at start passes.
    ASSERT_TRUE(QFile::copy(ShippedTemplatesFolder() + QStringLiteral("/CourseQA.fmt"),
                            folder.filePath(QStringLiteral("CourseQA.fmt"))));
    QFile config(folder.filePath(QStringLiteral("Duzedorivu.config")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // An unclosed element, so the configuration cannot parse.
    config.write("<Config><metadata>");
    config.close();
    RegisterTemplates(folder.path());
    SetPoolFolder(Registry::Hive::CurrentUser, QStringLiteral("DatabasesENU"), pools.Path());
    Start({});
    // The start itself reports nothing. Each IsLoaded call tries to load again and reports once,
    // so two calls give two messages.
    EXPECT_EQ(MessagesWith(712, kTemplatesMissing), 0);
    EXPECT_FALSE(app.GetDuzedorivuConfig().IsLoaded());
    EXPECT_FALSE(app.GetDuzedorivuConfig().IsLoaded());
    EXPECT_EQ(MessagesWith(712, kTemplatesMissing), 2);

    // Without the configuration a single question shows without the table.
    frame->GetTree()->setCurrentItem(Entry(Ident(21)));
    // Previewing question 21 asks for the configuration again, adding a third message, while the
    // question text still shows.
    EXPECT_TRUE(PreviewText().contains(QStringLiteral("Which unit?")));
    EXPECT_EQ(MessagesWith(712, kTemplatesMissing), 3);
}

TEST_F(Program, HelpTopicsAndF1SayThatNoHelpIsInstalled)
{
    RegisterTemplates();
    Start({});
    ASSERT_TRUE(app.GetHelpFilePath().isEmpty());
    // One OK answer is queued for each message box expected, the menu command's and F1's.
    recorder.QueueAnswer(IDOK);
    recorder.QueueAnswer(IDOK);
    const qsizetype before = recorder.messages().size();
    ASSERT_TRUE(frame->ExecuteCommand(ID_HELP_FINDER));
    // F1 is found among the frame's actions by its shortcut, so the key is tested as well as the
    // menu command.
    for (QAction* action : frame->actions()) {
        if (action->shortcut() == QKeySequence(Qt::Key_F1))
            action->trigger();
    }
    ASSERT_EQ(recorder.messages().size(), before + 2);
    EXPECT_EQ(recorder.messages()[before].text, QStringLiteral("No help is installed for Quizmint."));
    EXPECT_EQ(recorder.messages()[before + 1].text, QStringLiteral("No help is installed for Quizmint."));
}

TEST_F(Program, PoolFolderFromTheMachineUnderGermanWithATrailingSeparator)
{
    RegisterTemplates();
    SetPoolFolder(Registry::Hive::LocalMachine, QStringLiteral("DatabasesDEU"), pools.Path());
    // The user value is empty, so the machine value supplies the folder.
    SetPoolFolder(Registry::Hive::CurrentUser, QStringLiteral("DatabasesDEU"), QString());
    app.SetArguments({QStringLiteral("Quizmint"), QStringLiteral("/lang"), QStringLiteral("1031")});
    ASSERT_TRUE(app.InitInstance());
    started = true;
    // The folder comes back with a '/' appended.
    EXPECT_EQ(app.GetPoolFolder(), pools.Path() + u'/');
    EXPECT_EQ(app.GetTheDoc()->GetPools().size(), 3);
    EXPECT_EQ(app.GetMainFrame()->GetTree()->topLevelItemCount(), 3);
}

TEST_F(Program, OpensAProjectShowsItsRowsAndPreviewAndTakesADraggedQuestion)
{
    // No pool folder is set here, so the pools come from the project file.
    RegisterTemplates();
    // The project, written by the exam core: three pools, two rows.
    CExamProject project;
    project.settings.Reset();
    project.pools = {PoolPath(QStringLiteral("alpha.qadb")), PoolPath(QStringLiteral("Beta.qadb")),
                     PoolPath(QStringLiteral("gamma.qadb"))};
    CExamRow ohm;
    ohm.poolPath = ohm.secondLine = project.pools.first();
    ohm.title = QStringLiteral("Ohm");
    ohm.duration = 300;
    ohm.score = 3;
    ohm.severity = 31;
    ohm.image = 5;
    ohm.idents = {Ident(4)};
    // Parallel copies Ohm's pool path, second line and severity and overrides the rest.
    CExamRow parallel = ohm;
    parallel.title = QStringLiteral("Parallel");
    parallel.duration = 3420;
    parallel.score = 5;
    parallel.image = 2;
    parallel.idents = {Ident(9), Ident(10)};
    project.rows = {ohm, parallel};
    const QString path = folder.filePath(QStringLiteral("exam.qmproj"));
    WriteProject(project, path);

    Start({path});
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("exam.qmproj - Quizmint"));
    CTreeViewQA* tree = frame->GetTree();
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Alpha pool"), QStringLiteral("Beta.qadb"), QStringLiteral("Gamma")}));
    CViewListQA* list = frame->GetMainView();
    ASSERT_EQ(list->GetRowCount(), 2);
    // 1 + 2 idents give 3 questions, 3 + 5 give 8 points, and 300 + 3420 = 3720 seconds give
    // 01:02:00.
    EXPECT_EQ(list->BandLeftText(), QStringLiteral("3 questions; 8 points"));
    EXPECT_EQ(list->BandRightText(), QStringLiteral("Total time: 01:02:00"));
    ASSERT_TRUE(list->GetBand()->isVisible());
    // Screenshots are saved only when QUIZMINT_SCREENSHOTS names a folder.
    if (const QString to = qEnvironmentVariable("QUIZMINT_SCREENSHOTS"); !to.isEmpty())
        frame->grab().save(to + QStringLiteral("/32_opened.png"));
    // The band sits directly above the list: its bottom edge in frame coordinates equals the
    // list's top.
    EXPECT_EQ(list->GetBand()->mapTo(frame, QPoint(0, 0)).y() + list->GetBand()->height(),
              list->mapTo(frame, QPoint(0, 0)).y());

    // A click on the first row shows its question in the preview.
    QRect first;
    // GetCellRect returns false if the cell has no rectangle.
    ASSERT_TRUE(list->GetCellRect(0, 0, first));
    QTest::mouseClick(list, Qt::LeftButton, {}, first.center());
    EXPECT_EQ(list->GetFocusCell().row, 0);
    const QString page = PreviewText();
    EXPECT_TRUE(page.contains(QStringLiteral("What is measured in ohm?"))) << page.toStdString();

    if (const QString to = qEnvironmentVariable("QUIZMINT_SCREENSHOTS"); !to.isEmpty()) {
        QTest::qWait(300);
        frame->grab().save(to + QStringLiteral("/32_frame.png"));
    }
}

TEST_F(Program, AProjectBuiltInTheWindowsSavesInTheDocumentedLayoutAndOpensTheSame)
{
    RegisterTemplates();
    SetPoolFolder(Registry::Hive::CurrentUser, QStringLiteral("DatabasesENU"), pools.Path());
    Start({});
    CTreeViewQA* tree = frame->GetTree();
    CViewListQA* list = frame->GetMainView();
    // Question 11 first, then group 1, so the rows are task then units.
    for (const int n : {11, 1}) {
        tree->setCurrentItem(Entry(Ident(n)));
        ASSERT_TRUE(list->DropPoolEntry());
    }
    CExamFilter filter;
    filter.category = 0x0Au;
    filter.severityBand = 0xFEu;
    // Non-default masks so the filter has to round-trip through the file.
    tree->SetFilter(filter);
    const QString path = folder.filePath(QStringLiteral("built.qmproj"));
    // Only the second row's state differs from a plain copy of task, as the expected project below
    // shows.
    ASSERT_TRUE(app.GetTheDoc()->DoSave(path));

    // What the exam core writes for the same project.
    CExamProject expected;
    expected.settings.Reset();
    expected.pools = {PoolPath(QStringLiteral("alpha.qadb")), PoolPath(QStringLiteral("Beta.qadb")),
                      PoolPath(QStringLiteral("gamma.qadb"))};
    CExamRow task;
    task.poolPath = task.secondLine = expected.pools.first();
    task.title = QStringLiteral("Long task");
    task.duration = 3725;
    task.score = 4;
    task.severity = 90;
    task.image = 8;
    // Units is copied from task, so it has the same pool, second line and newPage.
    task.newPage = true;
    task.idents = {Ident(11)};
    CExamRow units = task;
    units.title = QStringLiteral("Units");
    units.duration = 600;
    units.score = 6;
    units.severity = 20;
    units.image = 2;
    units.idents = {Ident(2), Ident(3), Ident(4)};
    units.state = 0x3; // the focused, selected row
    expected.rows = {task, units};
    expected.filter = filter;
    QByteArray golden;
    {
        // The scope closes the archive before golden is compared.
        CArchive ar(&golden);
        expected.Serialize(ar);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The filter section (version and five masks) ends the file; before it
    // the header, pools, settings and rows.
    EXPECT_EQ(saved.chopped(24), golden.chopped(24)) << "header, pools, settings, rows";
    // Comparing in two parts at 24 bytes makes a failure say whether the filter or the rest
    // differs.
    EXPECT_EQ(saved.right(24), golden.right(24)) << "filter";

    // Opened again: the same rows, pools and masks.
    ASSERT_NE(app.OpenDocumentFile(path), nullptr);
    EXPECT_EQ(app.GetTheDoc()->GetPools(), expected.pools);
    EXPECT_EQ(tree->GetFilter(), filter);
    const std::vector<CExamRow> rows = list->GetRows();
    ASSERT_EQ(rows.size(), 2u);
    // The rows come back with state 0, so the expected units row drops its focus and selection
    // bits.
    units.state = 0;
    EXPECT_EQ(rows[0], task);
    EXPECT_EQ(rows[1], units);
    // A freshly opened document is unmodified and titled after its file.
    EXPECT_FALSE(app.GetTheDoc()->IsModified());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("built.qmproj - Quizmint"));
}

// The offscreen platform carries out no drag (its drag returns at once), so
// this test runs in its own ctest entry on a virtual X display, where the
// platform's drag loop takes the mouse events the test sends.
TEST_F(Program, DragsAQuestionFromThePoolTreeOntoTheList)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a platform that carries out drags";
    RegisterTemplates();
    SetPoolFolder(Registry::Hive::CurrentUser, QStringLiteral("DatabasesENU"), pools.Path());
    Start({});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    CTreeViewQA* tree = frame->GetTree();
    CViewListQA* list = frame->GetMainView();
    ASSERT_EQ(list->GetRowCount(), 0);

    // Expanding makes question 2's entry visible so it has an on-screen rectangle to press on.
    tree->expandAll();
    QTreeWidgetItem* volt = Entry(Ident(2));
    ASSERT_NE(volt, nullptr);
    tree->scrollToItem(volt);
    QTest::qWait(50); // the tree lays out its expanded entries
    QWindow* window = frame->windowHandle();
    ASSERT_NE(window, nullptr);
    // Both points are in frame coordinates, because the events go to the frame's window.
    const QPoint from = tree->viewport()->mapTo(frame, tree->visualItemRect(volt).center());
    const QPoint to = list->mapTo(frame, list->rect().center());
    // Each step passes the drag threshold by 10 pixels, so the second move is surely far enough to
    // begin the drag.
    const QPoint step(QApplication::startDragDistance() + 10, 0);

    // The drag's own loop runs inside the press-and-move below; the rest of
    // the gesture comes from a timer once that loop has begun, however long
    // a loaded machine takes to get there.
    bool dragging = false;
    QTimer gesture;
    gesture.setInterval(20);
    QObject::connect(&gesture, &QTimer::timeout, frame, [&] {
        // The tree has a QDrag child only once the drag has begun. The flag keeps the gesture from
        // running twice.
        if (dragging || !tree->findChild<QDrag*>())
            return;
        dragging = true;
        gesture.stop();
        // Moving in stages over the list, then releasing 5 pixels past its centre, lets the drag
        // loop see entry, movement and drop.
        QTest::mouseMove(window, (from + to) / 2);
        QTest::qWait(50);
        QTest::mouseMove(window, to);
        QTest::qWait(50);
        QTest::mouseMove(window, to + QPoint(5, 5));
        QTest::qWait(50);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to + QPoint(5, 5));
    });
    gesture.start();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from + step);
    QTest::mouseMove(window, from + 2 * step);
    // Waits up to 10 seconds, in 50 ms steps, for the drop to add a row.
    for (int waited = 0; waited < 10000 && list->GetRowCount() == 0; waited += 50)
        QTest::qWait(50);
    // Stopped here too in case the drag never began.
    gesture.stop();

    EXPECT_TRUE(dragging);
    ASSERT_EQ(list->GetRowCount(), 1);
    EXPECT_EQ(list->GetRowCell(0)->row.title, QStringLiteral("Volt"));
    EXPECT_EQ(list->GetRowCell(0)->row.idents, QStringList{Ident(2)});
    EXPECT_TRUE(app.GetTheDoc()->IsModified());
}

TEST_F(Program, PrintSetupFromTheFileMenuSetsThePageOfLaterPrints)
{
    RegisterTemplates();
    SetPoolFolder(Registry::Hive::CurrentUser, QStringLiteral("DatabasesENU"), pools.Path());
    Start({});
    // The shared print setup is reset before and after, so no other test inherits a landscape
    // page.
    CPrintSetup::Program().Reset();
    // The File menu's entry carries the class layer's Print Setup number.
    QAction* setup = frame->FindCommandAction(ID_FILE_PRINT_SETUP);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->text(), QStringLiteral("P&rint Setup..."));
    // The entry must sit in the first top-level menu, the File menu.
    EXPECT_TRUE(frame->menuBar()->actions().first()->menu()->actions().contains(setup));
    // The queued dialog is accepted and sets landscape on the printer it is handed.
    recorder.QueuePageSetupDialog(true, [](QPrinter& printer) { printer.setPageOrientation(QPageLayout::Landscape); });
    setup->trigger();
    EXPECT_EQ(recorder.pageSetupDialogs(), 1);
    EXPECT_TRUE(CPrintSetup::Program().IsSet());
    EXPECT_EQ(CPrintSetup::Program().PageLayout().orientation(), QPageLayout::Landscape);
    CPrintSetup::Program().Reset();
}
