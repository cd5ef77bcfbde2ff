// ctest-label: ziveraro
// Ziveraro on the fixture installation: the frame and its controls, the
// content tree and the tables it selects, the document's rules, the display
// settings, the grid cells and the export.
#include "controls/grid/grid_cells.h"
#include "controls/widgets/content_tool_bar.h"
#include "framework/core/error_reporter.h"
#include "framework/core/process_start.h"
#include "framework/core/user_message.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/tool_bar.h"
#include "platform/registry/registry.h"
#include "reporter/config_dlg.h"
#include "reporter/content_pane.h"
#include "reporter/core/cell_texts.h"
#include "reporter/grid_cells.h"
#include "reporter/grid_export_dialog.h"
#include "reporter/main_frame.h"
#include "reporter/reporter_ids.h"
#include "reporter/the_app.h"
#include "reporter/the_doc.h"
#include "reporter/view_list.h"
#include "tests/framework/app/program_checks.h"
#include "tests/reporter/reporter_fixture.h"
#include "tests/support/test_environment.h"

#include "controls/widgets/color_control.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace ProgramChecks;

namespace {

// The program started as a user starts it, on a registry where the
// installation is registered and the language chosen.
class ZiveraroOnFixture : public ::testing::Test
{
protected:
    // The language is seeded before InitInstance so the program finds it as a user's choice; the
    // frame, document and tree pointers are only valid after InitInstance succeeds.
    void SetUp() override
    {
        ASSERT_TRUE(installation.ok());
        SeedLanguage(QStringLiteral("Ziveraro"), 1033);
        ASSERT_TRUE(app.InitInstance());
        frame = app.GetMainFrame();
        doc = app.GetTheDoc();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(doc, nullptr);
        tree = frame->GetContentPane()->GetTree();
    }
    void TearDown() override
    {
        // SetUp can stop before frame is set, so the pointer is checked.
        if (frame)
            frame->hide();
        // Puts back the last-then-first naming that texts such as "Adams, Anna" are checked
        // against, after the display settings test changed it.
        SetReporterNameMode(kNameLast | kNameFirst);
    }

    // The index of the tree item of that kind whose data is the object; a
    // course or exam under G1 (the contents of the group "Empty" come first).
    int itemIndex(int kind, const void* data) const
    {
        // For a course or exam the search starts at G1's item, so the Course One under "Empty" is
        // not found first; std::max turns a missing group (-1) into a search from 0.
        int from = 0;
        if (kind == ContentItem::Course || kind == ContentItem::Exam)
            from = std::max(0, itemIndex(ContentItem::Group, doc->FindGroup(QStringLiteral("G1"))));
        for (int i = from; i < tree->GetItemCount(); ++i) {
            const CTouchTreeItem* item = tree->GetItem(i);
            if (item->m_kind == kind && item->m_data == data)
                return i;
        }
        return -1;
    }
    void select(int kind, const void* data)
    {
        const int index = itemIndex(kind, data);
        ASSERT_GE(index, 0);
        tree->SetSelection(index);
    }
    CViewList* summary() const { return frame->GetSummaryList(); }
    CGridCellBar* barOf(const QString& label) const
    {
        // Row 0 is the header, so the search starts at row 1 and looks only at bars in column 0.
        for (int row = 1; row < summary()->GetRowCount(); ++row) {
            auto* bar = dynamic_cast<CGridCellBar*>(summary()->GetCell(row, 0));
            if (bar && bar->m_label == label)
                return bar;
        }
        return nullptr;
    }
    CUserGroup* group(const char16_t* name) const { return doc->FindGroup(QString::fromUtf16(name)); }
    CUser* user(const char16_t* login) const { return doc->Users().FindByLogin(QString::fromUtf16(login)); }

    // Members are built in this order and destroyed in reverse: the registry exists before the
    // installation registers its configuration, and the recorder exists before the app can show a
    // message box.
    SeededRegistry registry;
    ReporterInstallation installation;
    MessageBoxRecorder recorder;
    CTheApp app;
    CMainFrame* frame = nullptr;
    CTheDoc* doc = nullptr;
    CReporterContent* tree = nullptr;
};

TEST_F(ZiveraroOnFixture, StartsWithTheTreeOfCoursesAndTheFixedToolbar)
{
    // The document opened the configuration that the installation registered.
    EXPECT_EQ(doc->GetConfigPath(), installation.configPath());
    EXPECT_TRUE(doc->IsCourseMode());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Ziveraro"));
    // Root, then per group its users (dora's group is written "g1"), courses.
    QStringList texts;
    for (int i = 0; i < tree->GetItemCount(); ++i)
        texts << tree->GetItem(i)->m_text;
    QStringList expected;
    // The "Empty" group still lists a Users heading and its course; dora appears under G1 though
    // her group is written "g1", and users follow last-name order.
    for (const char16_t* text : {u"Groups", u"Empty", u"Users", u"Courses", u"Course One", u"G1", u"Users",
                                 u"Adams, Anna", u"Brown, Ben", u"Clark, Carl", u"Davis, Dora", u"Courses",
                                 u"Course One", u"Course Two"})
        expected << QString::fromUtf16(text);
    EXPECT_EQ(texts, expected);
    // A user without a file shows the "no data" picture; an empty group's
    // users heading can still be expanded.
    EXPECT_EQ(tree->GetItem(itemIndex(ContentItem::User, user(u"carl")))->m_image, 0);
    // carl has no file, so his item shows image 0; anna, who has data, shows image 8.
    EXPECT_EQ(tree->GetItem(itemIndex(ContentItem::User, user(u"anna")))->m_image, 8);
    // Item 2 is the Users heading of "Empty", which has no users yet carries the children flag.
    EXPECT_TRUE(tree->GetItem(2)->m_flags & TTI_HASCHILDREN);

    // The fixed button table: Duzedorivu sits right, Results List drops down menu 14.
    auto* results = qobject_cast<QToolButton*>(frame->GetToolBar()->ButtonOf(int(ID_VIEW_RESULTS_LIST)));
    ASSERT_NE(results, nullptr);
    ASSERT_NE(results->menu(), nullptr);
    ASSERT_EQ(results->menu()->actions().size(), 1);
    EXPECT_EQ(results->menu()->actions().first()->text(), QStringLiteral("&Extended Report"));
    const QWidget* open = frame->GetToolBar()->ButtonOf(int(ID_FILE_OPEN));
    const QWidget* duzedorivu = frame->GetToolBar()->ButtonOf(int(ID_START_DUZEDORIVU));
    const QWidget* next = frame->GetToolBar()->ButtonOf(int(ID_NEXT_ROW));
    ASSERT_TRUE(open && duzedorivu && next);
    // Sized and shown so that the toolbar lays out its buttons; processEvents applies the layout
    // before positions are read.
    frame->resize(1000, 600);
    frame->show();
    QCoreApplication::processEvents();
    EXPECT_LT(open->x(), results->x());
    EXPECT_LT(results->x(), next->x());
    // Duzedorivu must lie within the last three button widths of the toolbar, at its right end.
    EXPECT_GT(duzedorivu->x(), frame->GetToolBar()->width() - 3 * duzedorivu->width());
    EXPECT_EQ(frame->GetContentPane()->windowTitle(), QStringLiteral("Configuration"));
    EXPECT_EQ(frame->dockWidgetArea(frame->GetContentPane()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame->GetContentPane()->GetSearch()->placeholderText(), QStringLiteral("Search..."));
}

TEST_F(ZiveraroOnFixture, UsersHeadingShowsTheMembersWithTheirBars)
{
    select(ContentItem::UsersHeading, group(u"G1"));
    // The header row plus anna, ben, carl and dora, in four columns.
    ASSERT_EQ(summary()->GetRowCount(), 5);
    ASSERT_EQ(summary()->GetColumnCount(), 4);
    EXPECT_EQ(summary()->GetItemText(0, 0), QStringLiteral("Group \"G1\", 4 members, 2 course(s)"));
    EXPECT_EQ(summary()->GetItemText(0, 1), QStringLiteral("Working time HH:MM"));
    // Sorted by the bar labels; the first data row has the focus.
    EXPECT_EQ(summary()->GetItemText(1, 0), QStringLiteral("Adams, Anna"));
    EXPECT_EQ(summary()->GetItemText(4, 0), QStringLiteral("Davis, Dora"));
    EXPECT_EQ(summary()->GetFocusCell().row, 1);
    CGridCellBar* anna = barOf(QStringLiteral("Adams, Anna"));
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->m_values.maximum, 2u);
    EXPECT_EQ(anna->m_values.second, 1u);
    auto* time = dynamic_cast<CGridCellTime*>(summary()->GetCell(1, 1));
    ASSERT_NE(time, nullptr);
    // 61 seconds are anna's three pages of C1 from the fixture.
    EXPECT_EQ(time->m_seconds, 61);
    // Cells outside the bar column ignore a press; the header row is fixed and 34 high.
    EXPECT_TRUE(summary()->GetItemState(1, 2) & CellState::Inactive);
    EXPECT_FALSE(summary()->GetItemState(1, 0) & CellState::Inactive);
    EXPECT_EQ(summary()->GetFixedRowCount(), 1);

    // The row focus makes the user current: the Results List needs a content too.
    EXPECT_EQ(doc->GetCurrentUser(), user(u"anna"));
    // A user alone is not enough; the Results List also needs a current content.
    EXPECT_FALSE(frame->QueryCommandState(ID_VIEW_RESULTS_LIST).enabled());
    // Moving the focus one row down makes ben current and enables the previous-row command.
    summary()->MoveRow(true);
    EXPECT_EQ(doc->GetCurrentUser(), user(u"ben"));
    EXPECT_TRUE(frame->QueryCommandState(ID_PREV_ROW).enabled());
}

TEST_F(ZiveraroOnFixture, SelectionRulesOfTheDocument)
{
    // Selecting a course makes it the content and makes the first learner in its table, anna, the
    // user, which enables both views.
    select(ContentItem::Course, doc->Courses().FindByName(QStringLiteral("C1")));
    // The course's users: the first row's bar carries anna and C1.
    EXPECT_EQ(doc->GetCurrentContent(), doc->Courses().FindByName(QStringLiteral("C1")));
    EXPECT_EQ(doc->GetCurrentUser(), user(u"anna"));
    EXPECT_TRUE(frame->QueryCommandState(ID_VIEW_RESULTS_LIST).enabled());
    EXPECT_TRUE(frame->QueryCommandState(ID_VIEW_COURSE_RATING).enabled());

    // A group clears user and content; both other views are then disabled.
    select(ContentItem::Group, group(u"G1"));
    EXPECT_EQ(doc->GetCurrentUser(), nullptr);
    EXPECT_EQ(doc->GetCurrentContent(), nullptr);
    EXPECT_FALSE(frame->QueryCommandState(ID_VIEW_RESULTS_LIST).enabled());
    EXPECT_FALSE(frame->QueryCommandState(ID_VIEW_COURSE_RATING).enabled());
    EXPECT_EQ(summary()->GetRowCount(), 0);
    EXPECT_EQ(summary()->GetColumnCount(), 0);

    // Exams: the tree is refilled; the selected group stays selected and expanded.
    ASSERT_TRUE(frame->ExecuteCommand(ID_SHOW_EXAMS));
    EXPECT_FALSE(doc->IsCourseMode());
    // The refilled tree's selection still points at G1's item.
    const CTouchTreeItem* selected = tree->GetItem(tree->GetSelection());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->m_data, group(u"G1"));
    EXPECT_TRUE(selected->m_flags & TTI_EXPANDED);
    EXPECT_GE(itemIndex(ContentItem::Exam, doc->Exams().FindByName(QStringLiteral("E1"))), 0);
    EXPECT_TRUE(frame->QueryCommandState(ID_SHOW_EXAMS).checked());

    // Reopening the configuration starts again with courses in the tree and the tables.
    ASSERT_NE(app.OpenDocumentFile(installation.configPath()), nullptr);
    EXPECT_TRUE(doc->IsCourseMode());
    EXPECT_GE(itemIndex(ContentItem::Course, doc->Courses().FindByName(QStringLiteral("C1"))), 0);
    // No exams heading under G1 is left over from the exams mode.
    EXPECT_LT(itemIndex(ContentItem::ExamsHeading, doc->FindGroup(QStringLiteral("G1"))), 0);
    select(ContentItem::UsersHeading, doc->FindGroup(QStringLiteral("G1")));
    EXPECT_EQ(summary()->GetItemText(0, 0), QStringLiteral("Group \"G1\", 4 members, 2 course(s)"));
    // Opening also stores the path as the user's ConfigFile setting.
    EXPECT_EQ(Registry::value(Registry::Hive::CurrentUser, SettingsKey(QStringLiteral("Ziveraro")),
                              QStringLiteral("ConfigFile"))
                  ->text,
              installation.configPath());

    // A file that does not parse: message 153, an empty tree but the root.
    const QString broken = installation.folder() + QStringLiteral("/broken.config");
    // An unclosed tag, so the file cannot be parsed.
    ASSERT_TRUE(TestSupport::writeFile(broken, QByteArray("<Config")));
    app.OpenDocumentFile(broken);
    ASSERT_FALSE(recorder.messages().isEmpty());
    EXPECT_TRUE(recorder.messages().last().text.contains(QStringLiteral("cannot be read")));
    // Only the root is left, and the configuration path is cleared.
    EXPECT_EQ(tree->GetItemCount(), 1);
    EXPECT_TRUE(doc->GetConfigPath().isEmpty());
}

TEST_F(ZiveraroOnFixture, SearchFiltersAndExpandCollapseKeepTheSelection)
{
    select(ContentItem::User, user(u"dora"));
    // The search ignores case: "AN" matches "Adams, Anna" but nothing in "Davis, Dora", and the
    // hidden selection is dropped, which clears the current user.
    frame->GetContentPane()->GetSearch()->setText(QStringLiteral("AN"));
    // Only matches and their ancestors; the selection was dropped.
    EXPECT_EQ(doc->GetCurrentUser(), nullptr);
    EXPECT_TRUE(tree->IsRowShown(itemIndex(ContentItem::User, user(u"anna"))));
    EXPECT_FALSE(tree->IsRowShown(itemIndex(ContentItem::User, user(u"dora"))));
    frame->GetContentPane()->GetSearch()->clear();
    // Clearing the search shows dora again.
    EXPECT_TRUE(tree->GetItem(itemIndex(ContentItem::User, user(u"dora")))->m_flags & TTI_SHOWN);

    select(ContentItem::User, user(u"ben"));
    const int selection = tree->GetSelection();
    // Collapsing keeps the selection index though its row is hidden; expanding everything then
    // shows every item.
    ASSERT_TRUE(frame->ExecuteCommand(ID_COLLAPSE_ALL));
    EXPECT_EQ(tree->GetSelection(), selection);
    EXPECT_FALSE(tree->IsRowShown(selection));
    ASSERT_TRUE(frame->ExecuteCommand(ID_EXPAND_ALL));
    for (int i = 0; i < tree->GetItemCount(); ++i)
        EXPECT_TRUE(tree->IsRowShown(i)) << i;
}

TEST_F(ZiveraroOnFixture, DisplaySettingsStoreTheConfigValueAndRenameTheTree)
{
    // The queued callback fills in the dialog before it is accepted with IDOK: all name parts off
    // and colour 1 set.
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        for (uint32_t id : {CConfigDlg::kName, CConfigDlg::kFirstName, CConfigDlg::kLogin})
            dialog.Item<QCheckBox>(id)->setChecked(false);
        dialog.Item<CColorControl>(CConfigDlg::kColorFirst + 1)->SetColor(0x00123456);
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_DISPLAY_SETTINGS));
    const auto stored = Registry::value(Registry::Hive::CurrentUser, SettingsKey(QStringLiteral("Ziveraro")),
                                        QStringLiteral("Config"));
    ASSERT_TRUE(stored);
    // 21 bytes; colour 1 sits at bytes 8 to 11, low byte first, so 0x00123456 becomes 56 34 12 00.
    EXPECT_EQ(stored->bytes.size(), 21);
    EXPECT_EQ(stored->bytes.mid(8, 4), QByteArray("\x56\x34\x12\x00", 4));
    EXPECT_EQ(uint8_t(stored->bytes.at(20)), 0);
    EXPECT_GE(itemIndex(ContentItem::User, user(u"anna")), 0);
    // With name, first name and login all off, the tree shows the login in brackets; with login
    // alone on, it shows the login plain.
    EXPECT_EQ(tree->GetItem(itemIndex(ContentItem::User, user(u"anna")))->m_text, QStringLiteral("[anna]"));

    recorder.QueueDialog(IDOK, [](CDialog& dialog) { dialog.Item<QCheckBox>(CConfigDlg::kLogin)->setChecked(true); });
    ASSERT_TRUE(frame->ExecuteCommand(ID_DISPLAY_SETTINGS));
    EXPECT_EQ(tree->GetItem(itemIndex(ContentItem::User, user(u"anna")))->m_text, QStringLiteral("anna"));

    // Values that are not the stored form leave the defaults.
    for (int size : {3, 40}) {
        // Lengths of 3 and 40 are not the 21-byte form, so a fresh app refuses the value and keeps
        // the default configuration bytes.
        ASSERT_EQ(Registry::setValue(Registry::Hive::CurrentUser, SettingsKey(QStringLiteral("Ziveraro")),
                                     QStringLiteral("Config"), Registry::Value::fromBinary(QByteArray(size, '\x01'))),
                  Registry::Status::Ok);
        CTheApp other;
        EXPECT_FALSE(other.LoadDisplaySettings()) << size;
        EXPECT_EQ(other.GetReporterConfig().ToBytes(), CReporterConfig().ToBytes());
    }
}

TEST_F(ZiveraroOnFixture, MenuPrintAndPagePreviewPrintTheShownTable)
{
    select(ContentItem::Course, doc->Courses().FindByName(QStringLiteral("C1")));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("table.pdf"));
    // The print dialog is answered OK and the printer is pointed at a PDF file, whose non-zero
    // size shows the table was printed.
    recorder.QueuePrintDialog(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    EXPECT_TRUE(frame->QueryCommandState(ID_FILE_PRINT).enabled());
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_PRINT));
    EXPECT_EQ(recorder.printDialogs(), 1);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The Course Rating prints as well, through its preview.
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_COURSE_RATING));
    // Printing from the rating goes through the preview, whose page count the recorder keeps.
    EXPECT_TRUE(frame->QueryCommandState(ID_FILE_PRINT_PREVIEW).enabled());
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    ASSERT_EQ(recorder.previewPageCounts().size(), 1);
    EXPECT_GE(recorder.previewPageCounts().first(), 1);
}

TEST_F(ZiveraroOnFixture, ExportServesTheRatingAndASortedTable)
{
    select(ContentItem::Course, doc->Courses().FindByName(QStringLiteral("C1")));
    // The summary is sorted by column 2, descending, before the rating is shown; the export must
    // still deliver the rating.
    summary()->SortItems(2, false);
    EXPECT_TRUE(frame->QueryCommandState(ID_FILE_EXPORT).enabled());
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_COURSE_RATING));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rating.txt"));
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        dialog.Item<QRadioButton>(CGridExportDialog::kFile)->click();
        dialog.Item<QLineEdit>(CGridExportDialog::kFileName)->setText(path);
    });
    ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_EXPORT));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The file is read as UTF-16, two bytes per character.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    // The title names the course with 8 points, from its 8 questions of 1 point.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Course One (8 points)\t"))) << text.toStdString();
}

TEST_F(ZiveraroOnFixture, DuzedorivuStartsBesideWithTheDatabase)
{
    QList<QStringList> started;
    // The launcher is replaced so that nothing starts; each command is recorded and must be
    // started without waiting.
    const ProcessLauncher previous = SetProcessLauncher([&](const QStringList& command, bool wait) {
        EXPECT_FALSE(wait);
        started << command;
        return StartedProcess{true, 1, -1};
    });
    // Without a content, the command is only the program's path.
    ASSERT_TRUE(frame->ExecuteCommand(ID_START_DUZEDORIVU));
    select(ContentItem::Course, doc->Courses().FindByName(QStringLiteral("C1")));
    ASSERT_TRUE(frame->ExecuteCommand(ID_START_DUZEDORIVU));
    // The previous launcher is restored before any ASSERT, so a failing one cannot leave the
    // replacement installed.
    SetProcessLauncher(previous);
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0].size(), 1);
    EXPECT_TRUE(started[0][0].endsWith(QStringLiteral("/Duzedorivu")));
    // With C1 current, the command is the program, /lang, the seeded language 1033 and C1's
    // database file in the installation.
    ASSERT_EQ(started[1].size(), 4);
    EXPECT_EQ(started[1][1], QStringLiteral("/lang"));
    EXPECT_EQ(started[1][2], QStringLiteral("1033"));
    EXPECT_EQ(QDir::cleanPath(started[1][3]), QDir::cleanPath(installation.folder() + QStringLiteral("/courses/C1/c1.qadb")));
    EXPECT_TRUE(recorder.messages().isEmpty());

    // Without Duzedorivu beside it, the command says so.
    SetProcessLauncher([](const QStringList&, bool) { return StartedProcess{}; });
    // A default StartedProcess reports a failed start, and the command then shows one message
    // naming the program path beside the application.
    ASSERT_TRUE(frame->ExecuteCommand(ID_START_DUZEDORIVU));
    SetProcessLauncher(previous);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("Duzedorivu could not be started: %1 is not installed.")
                                               .arg(QCoreApplication::applicationDirPath() + QStringLiteral("/Duzedorivu")));
}

TEST_F(ZiveraroOnFixture, RatingViewAndExamScoring)
{
    // Exams mode comes first, since E1 is only in the tree there.
    ASSERT_TRUE(frame->ExecuteCommand(ID_SHOW_EXAMS));
    select(ContentItem::Exam, doc->Exams().FindByName(QStringLiteral("E1")));
    // Column 3 is sized to its widest grade text.
    EXPECT_EQ(summary()->GetItemText(0, 0), QStringLiteral("Exam One (Maximum 10 points)"));
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_COURSE_RATING));
    CViewList* rating = frame->GetRatingView();
    EXPECT_TRUE(rating->isVisible() || frame->GetShownView() == ID_VIEW_COURSE_RATING);
    // The summary title gives the maximum; the rating title gives only the points.
    EXPECT_EQ(rating->GetItemText(0, 0), QStringLiteral("Exam One (10 points)"));
    EXPECT_EQ(rating->GetItemText(1, 0), QStringLiteral("0 (NA)"));
    // The count column is padded to five characters, which ratingCount below trims.
    EXPECT_EQ(rating->GetItemText(1, 2), QStringLiteral("    2"));
    // The rating has no focused row, so the next-row command is disabled.
    EXPECT_EQ(rating->GetFocusCell().row, -1);
    EXPECT_FALSE(frame->QueryCommandState(ID_NEXT_ROW).enabled());
}

// What a person does: clicks G1, then its users heading, in the tree. With
// TESSALY_SCREENSHOT_DIR set the window is saved as "members.png" there.
TEST_F(ZiveraroOnFixture, ClickOnTheUsersHeadingShowsTheMembersTable)
{
    frame->resize(1000, 560);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // An ASSERT inside the lambda returns only from the lambda; the click lands 6 pixels into the
    // text, in the middle of the row.
    auto click = [this](int index) {
        const CTouchTreeItem* item = tree->GetItem(index);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(tree->IsRowShown(index));
        const QPoint point(tree->LayoutRow(*item).textLeft + 6, tree->RowTop(index) + tree->GetLineHeight() / 2);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QCoreApplication::processEvents();
    };
    // The tap on G1's text expands it, which shows its users heading for the second click.
    click(itemIndex(ContentItem::Group, group(u"G1")));
    click(itemIndex(ContentItem::UsersHeading, group(u"G1")));
    EXPECT_EQ(doc->GetSelection().kind, ContentItem::UsersHeading);
    ASSERT_EQ(summary()->GetRowCount(), 5);
    EXPECT_TRUE(summary()->isVisible());
    EXPECT_EQ(frame->GetShownView(), ID_VIEW_SUMMARY_LIST);
    // Gives the window time to repaint before it is grabbed.
    QTest::qWait(100);
    const QImage shot = frame->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    if (const QByteArray folder = qgetenv("TESSALY_SCREENSHOT_DIR"); !folder.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(folder) + QStringLiteral("/members.png")));
    }
}

// ---------------------------------------------------------------- the learners' read

// An installation of 1,000 further learners in G1 on an SQLite store: the
// lists show before the learners are read, which goes on in the background
// with its progress and Cancel in the status bar.
class ZiveraroOverManyLearners : public ZiveraroOnFixture
{
protected:
    void SetUp() override
    {
        // The store is switched before the base SetUp, so the app starts on the SQL installation
        // with 1000 extra learners.
        ASSERT_TRUE(installation.ok());
        ASSERT_TRUE(installation.UseSqlStore(
            QStringLiteral("Provider=SQLite;Data Source=%1/results.db").arg(installation.folder()), 1000));
        ZiveraroOnFixture::SetUp();
    }
    int64_t ratingCount() const
    {
        // Sums the count column over the data rows, where each learner should be counted once.
        int64_t count = 0;
        CViewList* rating = frame->GetRatingView();
        for (int row = 1; row < rating->GetRowCount(); ++row)
            count += rating->GetItemText(row, 2).trimmed().toLongLong();
        return count;
    }
};

TEST_F(ZiveraroOverManyLearners, ListsFirstThenTheTotalsWhenTheReadIsDone)
{
    // The lists exist while the read still runs: progress and Cancel are visible, the maximum is
    // 1000 + 4 fixture learners = 1004, and L0999 is already in the tree.
    ASSERT_TRUE(doc->IsReading());
    EXPECT_FALSE(frame->GetReadProgress()->isHidden());
    EXPECT_FALSE(frame->GetReadCancel()->isHidden());
    EXPECT_EQ(frame->GetReadProgress()->maximum(), 1004);
    EXPECT_GE(itemIndex(ContentItem::User, user(u"L0999")), 0);

    ASSERT_TRUE(frame->ExecuteCommand(ID_SHOW_EXAMS));
    select(ContentItem::User, user(u"anna"));
    select(ContentItem::Exam, doc->Exams().FindByName(QStringLiteral("E1")));
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_COURSE_RATING));
    // The totals wait for the read: the rating has its title and no rows.
    CViewList* rating = frame->GetRatingView();
    EXPECT_EQ(rating->GetItemText(0, 0), QStringLiteral("Exam One (10 points)"));
    // While the read runs, the rating holds only its title row.
    EXPECT_EQ(rating->GetRowCount(), 1);

    // Blocks until the background read ends, which hides the progress and fills the rating.
    doc->WaitForRead();
    EXPECT_FALSE(doc->IsReading());
    EXPECT_TRUE(frame->GetReadProgress()->isHidden());
    EXPECT_TRUE(frame->GetReadCancel()->isHidden());
    EXPECT_EQ(doc->NotReadCount(), 0);
    EXPECT_GT(rating->GetRowCount(), 1);
    // All 1004 learners are counted once.
    EXPECT_EQ(ratingCount(), 1004);
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST_F(ZiveraroOverManyLearners, CancelInTheStatusBarMarksTheRestNotReadInTheListAndItsExport)
{
    select(ContentItem::UsersHeading, group(u"G1"));
    // Cancel comes right after the table is built; since how many were read by then varies, the
    // checks compare against IsRead and NotReadCount.
    frame->GetReadCancel()->click();
    doc->WaitForRead();
    EXPECT_FALSE(doc->IsReading());
    EXPECT_TRUE(frame->GetReadProgress()->isHidden());
    EXPECT_TRUE(recorder.messages().isEmpty());

    // The table was rebuilt when the read ended: each learner as read.
    ASSERT_EQ(summary()->GetRowCount(), 1005);
    for (int row = 1; row < summary()->GetRowCount(); ++row) {
        auto* bar = dynamic_cast<CGridCellBar*>(summary()->GetCell(row, 0));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->m_user, nullptr);
        const bool marked = summary()->GetItemText(row, 2) == QStringLiteral("not read");
        EXPECT_EQ(marked, !doc->IsRead(bar->m_user)) << bar->m_label.toStdString();
    }
    const QString exported = GridExportText(*summary(), QStringLiteral("\t"));
    // The export holds "not read" twice for each learner not read.
    EXPECT_EQ(exported.count(QStringLiteral("not read")), 2 * doc->NotReadCount());

    // Course Rating after the cancel: those not read are counted apart.
    ASSERT_TRUE(frame->ExecuteCommand(ID_SHOW_EXAMS));
    select(ContentItem::User, user(u"anna"));
    select(ContentItem::Exam, doc->Exams().FindByName(QStringLiteral("E1")));
    ASSERT_TRUE(frame->ExecuteCommand(ID_VIEW_COURSE_RATING));
    // Those not read still appear in the rating totals, so the sum stays 1004.
    EXPECT_EQ(ratingCount(), 1004);
}

// ---------------------------------------------------------------- cells

QColor pixel(const QImage& image, int x, int y)
{
    // QImage::pixel gives a QRgb; wrapping it lets EXPECT_EQ compare it with QColor values.
    return QColor(image.pixel(x, y));
}

// A 200 x 45 cell at 96 DPI; with a scale, drawn as a printed page draws
// it: the same units mapped onto scale times as many pixels and dots.
QImage paintBar(BarValues values, int scale = 1, const QString& label = QString())
{
    // 3780 dots per metre is 3780 × 0.0254 ≈ 96 DPI; a scale of 10 gives 960 DPI on an image ten
    // times larger.
    QImage image(200 * scale, 45 * scale, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780 * scale);
    image.setDotsPerMeterY(3780 * scale);
    image.fill(Qt::white);
    CGridModel grid;
    CGridCellBar bar;
    bar.m_values = values;
    bar.m_label = label;
    CCellFormatBar format{CReporterConfig()};
    QPainter painter(&image);
    // The window keeps the cell at 200 × 45 units while the viewport spans the whole image, so
    // each unit covers scale pixels.
    painter.setWindow(0, 0, 200, 45);
    painter.setViewport(0, 0, image.width(), image.height());
    bar.Draw(painter, grid, QRect(0, 0, 200, 45), 1, 0, format);
    painter.end();
    return image;
}

// Where a run of one colour starts at x and how long it is, along row y.
int runLength(const QImage& image, int x, int y)
{
    const QRgb colour = image.pixel(x, y);
    int length = 0;
    // Stops at the first pixel of another colour or at the image's right edge.
    while (x + length < image.width() && image.pixel(x + length, y) == colour)
        ++length;
    return length;
}

TEST(ReporterCells, BarsPaintTheirSegmentsAt96Dpi)
{
    const int y = 38; // inside the bar, below the label
    const QColor box(240, 240, 240);
    {
        // First 3 and second 2 of maximum 4: the maximum rises to 5; the
        // first part is 108 pixels wide, the second starts one pixel left of
        // its right edge and is 72 wide.
        const QImage image = paintBar({4, 0, 3, 2, 0});
        // The bar spans x 10 to 189, 180 pixels, with a 10-pixel white margin on each side.
        EXPECT_EQ(pixel(image, 9, y), QColor(Qt::white));
        EXPECT_EQ(pixel(image, 10, y), QColor(66, 196, 34));
        EXPECT_EQ(runLength(image, 10, y), 107);
        // 10 + 107 = 117, where the second part begins; 117 + 72 = 189, the last bar pixel, which
        // keeps the box colour.
        EXPECT_EQ(pixel(image, 117, y), QColor(249, 169, 62));
        EXPECT_EQ(runLength(image, 117, y), 72);
        EXPECT_EQ(pixel(image, 189, y), box);
        EXPECT_EQ(pixel(image, 190, y), QColor(Qt::white));
    }
    {
        const QImage image = paintBar({400, 500, 0, 0, 0}); // more than the maximum: a full bar
        EXPECT_EQ(pixel(image, 10, y), QColor(192, 192, 192));
        EXPECT_EQ(runLength(image, 10, y), 180);
    }
    {
        // Only the fifth value, equal to the maximum, fills all 180 pixels in its own colour.
        const QImage image = paintBar({100, 0, 0, 0, 100});
        EXPECT_EQ(pixel(image, 10, y), QColor(194, 10, 23));
        EXPECT_EQ(runLength(image, 10, y), 180);
    }
    // With no part to draw, whether the maximum is 0 or 2000, all 180 pixels show the empty box.
    for (const BarValues& empty : {BarValues{0, 0, 0, 0, 0}, BarValues{2000, 0, 0, 0, 0}}) {
        const QImage image = paintBar(empty);
        EXPECT_EQ(pixel(image, 10, y), box);
        EXPECT_EQ(runLength(image, 10, y), 180);
    }
}

// A printed page draws the grid's screen units onto the printer's pixels:
// here 10 pixels per unit at 960 DPI. The bar keeps its place in the cell
// instead of being measured in printer pixels.
TEST(ReporterCells, BarsKeepTheirLayoutOnAMappedPrinterPage)
{
    const QImage image = paintBar({4, 0, 3, 2, 0}, 10, QStringLiteral("Adams, Anna"));
    const int y = 380;
    // The 10-unit margin becomes 100 printer pixels, so 95 is white and 105 green; the first part
    // is about 106.5 units, hence about 1065 pixels, within 10 for rounding.
    EXPECT_EQ(pixel(image, 95, y), QColor(Qt::white));
    EXPECT_EQ(pixel(image, 105, y), QColor(66, 196, 34));
    EXPECT_NEAR(runLength(image, 105, y), 1065, 10);
    // 1880 is unit 188, inside the second part.
    EXPECT_EQ(pixel(image, 1880, y), QColor(249, 169, 62));
    // The label stands in the cell's top part.
    bool labelInked = false;
    // Looks for a dark pixel (grey below 100) in units 10 to 100 across and 4 to 24 down.
    for (int x = 100; x < 1000 && !labelInked; ++x) {
        for (int row = 40; row < 240 && !labelInked; ++row)
            labelInked = qGray(image.pixel(x, row)) < 100;
    }
    EXPECT_TRUE(labelInked);
}

TEST(ReporterCells, TimeCellsShowHoursAndSortByMinutes)
{
    struct Case
    {
        int64_t seconds;
        const char16_t* sorted;
    };
    // The text is the total number of minutes padded to six digits, a form that sorts as text: 61
    // s is 1 minute, 3599 s is 59 and 360000 s is 6000.
    for (const Case& c : {Case{61, u"000001"}, Case{3599, u"000059"}, Case{360000, u"006000"}}) {
        CGridCellTime cell;
        cell.m_seconds = c.seconds;
        EXPECT_EQ(cell.GetText(), QString::fromUtf16(c.sorted)) << c.seconds;
    }
    CViewList list(false);
    CGridCellText nine;
    CGridCellText ten;
    nine.SetText(CountText(9));
    ten.SetText(CountText(10));
    // Counts compare as numbers, so 9 comes before 10, where as text "9" would follow "10".
    EXPECT_LT(list.CompareCells(1, &nine, &ten), 0);
    CGridCellBar lower;
    CGridCellBar upper;
    lower.m_label = QStringLiteral("anna");
    upper.m_label = QStringLiteral("Ben");
    // Bar labels compare without regard to case: "anna" comes before "Ben", though 'a' follows 'B'
    // in character codes.
    EXPECT_LT(list.CompareCells(0, &lower, &upper), 0);
}

// ---------------------------------------------------------------- export

TEST(ReporterExport, SeparatedTextAsUtf16WithoutByteOrderMark)
{
    CGridModel grid(3, 2, 1, 0);
    // The texts hold a tab, quotes, a line break, leading spaces and a non-ASCII letter; how each
    // one is written out is fixed by the golden file, which is compared byte for byte.
    grid.SetItemText(0, 0, QStringLiteral("Title"));
    grid.SetItemText(0, 1, QStringLiteral("  Count "));
    grid.SetItemText(1, 0, QStringLiteral("a\tb"));
    grid.SetItemText(1, 1, QStringLiteral("say \"hi\""));
    grid.SetItemText(2, 0, QStringLiteral("two\nlines"));
    grid.SetItemText(2, 1, QStringLiteral("ä"));
    const QString text = GridExportText(grid, QStringLiteral("\t"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.txt"));
    ASSERT_TRUE(WriteUtf16File(path, text));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile golden(TestSupport::dataPath(QStringLiteral("reporter/export_golden.txt")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());

    // A file that cannot be made is reported with the file error, not written.
    struct Reports : IErrorReporter
    {
        // Collects the user messages instead of showing them; the reporter is unset before the
        // checks so that no later test sees it.
        QStringList texts;
        void Report(const QString& text) override { texts << text; }
    } reports;
    SetUserMessageReporter(&reports);
    const QString blocked = dir.filePath(QStringLiteral("plain/table.txt"));
    // A plain file named "plain" is in the way, so the folder for table.txt cannot exist and the
    // write fails with one message naming the file.
    ASSERT_TRUE(TestSupport::writeFile(dir.filePath(QStringLiteral("plain")), QByteArray("a file, not a folder")));
    EXPECT_FALSE(WriteUtf16File(blocked, text));
    SetUserMessageReporter(nullptr);
    ASSERT_EQ(reports.texts.size(), 1);
    EXPECT_TRUE(reports.texts.first().contains(QStringLiteral("table.txt"))) << reports.texts.first().toStdString();
    EXPECT_FALSE(QFile::exists(blocked));
}

TEST(ReporterExport, DialogChecksTheFileName)
{
    MessageBoxRecorder recorder;
    auto chooseFile = [](const QString& name) {
        return [name](CDialog& dialog) {
            dialog.Item<QRadioButton>(CGridExportDialog::kFile)->setChecked(true);
            dialog.Item<QLineEdit>(CGridExportDialog::kFileName)->setText(name);
        };
    };
    // The four queued answers are taken in order by the four DoModal runs below.
    recorder.QueueDialog(IDOK, chooseFile(QStringLiteral("   ")));
    recorder.QueueDialog(IDOK, chooseFile(QStringLiteral("bad|name.txt")));
    recorder.QueueDialog(IDOK, chooseFile(QStringLiteral(" table.txt ")));
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        // Clipboard: the name is neither needed nor enabled.
        EXPECT_FALSE(dialog.GetDlgItem(CGridExportDialog::kFileName)->isEnabled());
        dialog.Item<QRadioButton>(CGridExportDialog::kList)->setChecked(true);
    });
    for (int run = 0; run < 4; ++run) {
        CGridExportDialog dialog;
        const int result = dialog.DoModal();
        if (run < 2) {
            // The first two runs fail the name check: each shows a message, and the dialog ends
            // with IDCANCEL even though OK was queued.
            EXPECT_EQ(result, IDCANCEL) << run;
        } else if (run == 2) {
            ASSERT_EQ(result, IDOK);
            EXPECT_EQ(dialog.m_destination, 1);
            // The file name is trimmed of its spaces, and a file export uses a tab as separator.
            EXPECT_EQ(dialog.m_fileName, QStringLiteral("table.txt"));
            EXPECT_EQ(dialog.Separator(), QStringLiteral("\t"));
        } else {
            ASSERT_EQ(result, IDOK);
            // Destination 0, chosen through kList, has no separator.
            EXPECT_EQ(dialog.m_destination, 0);
            EXPECT_TRUE(dialog.Separator().isEmpty());
        }
    }
    ASSERT_EQ(recorder.messages().size(), 2);
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("Please enter a filename."));
    EXPECT_EQ(recorder.messages()[1].text, QStringLiteral("Invalid filename."));
}

// A bare name goes into the folder the file dialog shows, never into the
// working folder, and gets ".txt" when it has no extension.
TEST(ReporterExport, BareNameGoesIntoTheShownFolderWithTxt)
{
    QTemporaryDir shown;
    QTemporaryDir working;
    const QString previous = QDir::currentPath();
    // The working folder is switched to an empty one, so any file written there would show.
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    struct Case
    {
        QString typed;
        QString written;
    };
    const QString absolute = shown.filePath(QStringLiteral("elsewhere/abs"));
    // A bare name gets ".txt" in the shown folder; an extension is kept and spaces are trimmed; a
    // relative path resolves under the shown folder; an absolute path keeps its place and gets
    // ".txt".
    for (const Case& c : {Case{QStringLiteral("scores"), shown.filePath(QStringLiteral("scores.txt"))},
                          Case{QStringLiteral(" scores.csv "), shown.filePath(QStringLiteral("scores.csv"))},
                          Case{QStringLiteral("sub/list"), shown.filePath(QStringLiteral("sub/list.txt"))},
                          Case{absolute, absolute + QStringLiteral(".txt")}}) {
        SCOPED_TRACE(c.typed.toStdString());
        CGridExportDialog dialog;
        dialog.m_folder = shown.path();
        dialog.m_destination = 1;
        dialog.m_fileName = c.typed;
        EXPECT_EQ(dialog.FilePath(), c.written);
    }

    // Through the dialog as a person fills it in: the file lies in the shown folder.
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& dialog) {
        dialog.Item<QRadioButton>(CGridExportDialog::kFile)->setChecked(true);
        dialog.Item<QLineEdit>(CGridExportDialog::kFileName)->setText(QStringLiteral("results"));
    });
    CGridExportDialog dialog;
    dialog.m_folder = shown.path();
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Writes to the dialog's file path, so the shown folder gets results.txt and the working
    // folder stays empty.
    EXPECT_TRUE(DeliverExportText(QStringLiteral("a\tb\r\n"), dialog));
    EXPECT_TRUE(QFile::exists(shown.filePath(QStringLiteral("results.txt"))));
    EXPECT_TRUE(QDir(working.path()).entryList(QDir::Files).isEmpty());
    QDir::setCurrent(previous);
}

} // namespace
