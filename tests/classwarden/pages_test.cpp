// ctest-label: classwarden
#include "classwarden/core/classwarden_ids.h"
#include "classwarden/main_frame.h"
#include "classwarden/the_app.h"
#include "classwarden/the_doc.h"
#include "classwarden/view_container.h"
#include "classwarden/view_content.h"
#include "classwarden/view_groups.h"
#include "classwarden/view_users.h"
#include "controls/grid/expandable_grid.h"
#include "platform/classlib/tool_bar.h"
#include "tests/framework/app/program_checks.h"
#include "tests/model/config/settings_fixture.h"
#include "userdata/user_data_storage.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStyleOptionViewItem>
#include <QStatusBar>
#include <QTemporaryDir>

using namespace Classwarden;

namespace {

const QString kProgram = QStringLiteral("Classwarden");

// Returns the file's bytes, or an empty array when it cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the next one-line input dialog with the text (OK).
void QueueLine(MessageBoxRecorder& recorder, const QString& text)
{
    // The text is captured by value, so the queued callback does not depend on the caller's
    // string; the dialog is then closed with IDOK.
    recorder.QueueDialog(IDOK, [text](CDialog& dialog) {
        auto* edit = dialog.Item<QLineEdit>(151);
        // A failed ASSERT returns only from the callback; the test goes on and fails on its later
        // checks.
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
    });
}

// The program started in-process on a copy of the fixture configuration.
class PagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Seeded so the start does not ask for the language and the pages show English texts.
        ProgramChecks::SeedLanguage(kProgram, 1033);
        path = dir.filePath(QStringLiteral("Tessaly.config"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSALY_TEST_DATA_DIR "/classwarden/Tessaly.config"), path));
        // Gives the owner write permission, so saving from a page can replace the copy.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Start(path);
    }

    void Start(const QString& config)
    {
        // The configuration path is passed as the argument after the program path, so the start
        // loads it.
        app.SetArguments({QCoreApplication::applicationFilePath(), config});
        ASSERT_TRUE(app.InitInstance());
        // frame and doc are taken from the application and are not deleted here.
        frame = app.GetMainFrame();
        doc = app.GetTheDoc();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(doc, nullptr);
        // Fails when the fixture did not load, before any page is shown.
        ASSERT_TRUE(doc->HasConfig());
    }

    template<class T>
    T* Show(int page)
    {
        // Returns the page asked for even when the frame refused to leave the current one, so
        // tests check Shown() to see where they are; qobject_cast gives null when the page is not
        // a T.
        EXPECT_TRUE(frame->ExecuteCommand(ID_PAGE_FIRST + uint32_t(page)));
        return qobject_cast<T*>(frame->GetContainer()->GetPage(page));
    }
    int Shown() const { return frame->GetContainer()->GetCurrentIndex(); }
    QStringList Messages() const
    {
        // Ids as strings, so a failure prints a readable list.
        QStringList out;
        for (const MessageBoxRequest& m : recorder.messages())
            out << QString::number(m.stringId);
        return out;
    }
    QStringList Logins() const
    {
        QStringList out;
        for (const CUser* user : doc->GetUsers())
            out << user->m_strLoginName + u'=' + user->m_strMemberOf;
        return out;
    }

    // Built top to bottom: registry, recorder and folder exist before the application starts and
    // outlive it.
    ProgramChecks::SeededRegistry registry;
    MessageBoxRecorder recorder;
    QTemporaryDir dir;
    QString path;
    CTheApp app;
    CMainFrame* frame = nullptr;
    CTheDoc* doc = nullptr;
};

TEST_F(PagesTest, EachPageBringsItsMenuAndToolbar)
{
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(frame->GetNavigationBar()->isEnabled());
    // Counts down from the last page, so every switch, the last back to page 0 included, starts
    // from another page.
    for (int page = kPageCount - 1; page >= 0; --page) {
        SCOPED_TRACE(page);
        Show<CView>(page);
        EXPECT_EQ(Shown(), page);
        EXPECT_EQ(frame->GetCurrentPageCommand(), ID_PAGE_FIRST + uint32_t(page));
        EXPECT_EQ(frame->GetContainer()->GetPage(page)->objectName(), QStringLiteral("id59648"));
        EXPECT_EQ(frame->GetNavigationList()->currentRow(), page);
        QStringList menus;
        for (QAction* action : frame->menuBar()->actions())
            menus << action->text();
        // Relies on the pages from PageGroups to PageExams being numbered next to each other: only
        // those carry the Edit menu.
        EXPECT_EQ(menus.contains(QStringLiteral("&Edit")), page >= PageGroups && page <= PageExams) << menus.join(u' ').toStdString();
        QList<int> buttons;
        // Separators are skipped, so only command ids, read from each action's data, are compared.
        for (QAction* action : frame->GetToolBar()->actions()) {
            if (!action->isSeparator())
                buttons << int(action->data().toUInt());
        }
        QList<int> expected;
        // The table ends at command 0; entries below zero are not expected as buttons.
        for (const ToolBarEntry* entry = CMainFrame::PageButtons(page); entry->command != 0; ++entry) {
            if (entry->command > 0)
                expected << entry->command;
        }
        EXPECT_EQ(buttons, expected);
    }
    EXPECT_TRUE(recorder.messages().isEmpty());
}

// A page whose store refuses keeps the person there, with the focus on the
// row at fault; choosing the page shown does nothing at all (no store).
TEST_F(PagesTest, ARefusedStoreKeepsThePageAndChoosingItAgainDoesNothing)
{
    auto* users = Show<CViewUsers>(PageUsers);
    ASSERT_NE(users, nullptr);
    // As a paste would leave it: a second "anna" in row 5.
    users->GetGrid()->SetItemText(5, 1, QStringLiteral("ANNA"));

    // Choosing the page already shown stores nothing, so the duplicate shows no message yet.
    Show<CView>(PageUsers);
    EXPECT_TRUE(recorder.messages().isEmpty());

    // The refusal's message box is answered with OK.
    recorder.QueueAnswer(IDOK);
    Show<CView>(PageCourses);
    EXPECT_EQ(Shown(), PageUsers);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("215")});
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("ANNA\n\nA user with this login name already exists."));
    // The focus moves to the offending cell, row 5 and column 1.
    EXPECT_EQ(users->GetGrid()->GetFocusCell().row, 5);
    EXPECT_EQ(users->GetGrid()->GetFocusCell().col, 1);
    // The refused store left the document's four users as they were.
    EXPECT_EQ(doc->GetUsers().GetSize(), 4);
    EXPECT_EQ(frame->GetNavigationList()->currentRow(), PageUsers);
}

TEST_F(PagesTest, CoursesAndExamsStoreAndLoadAsOneTable)
{
    // 25 courses in a grid of 10 rows: 35 rows.
    for (int i = 0; i < 22; ++i)
        ASSERT_GE(doc->AddCourse(QStringLiteral("c%1").arg(i, 2, 10, QChar(u'0'))), 0);
    auto* courses = Show<CViewContent>(PageCourses);
    ASSERT_NE(courses, nullptr);
    EXPECT_EQ(courses->GetGrid()->GetRowCount(), 35);

    // A course typed in below the others, one with an empty identifier and
    // a toolset that is no number: stored in name order, the empty one dropped.
    CExpandableGrid* grid = courses->GetGrid();
    // Row 26 is the first empty row; a toolset of "x" is stored as 0.
    grid->SetItemText(26, 1, QStringLiteral("aardvark"));
    grid->SetItemText(26, 4, QStringLiteral("x"));
    // Row 27 gets text only outside the identifier column, so its course is dropped on storing.
    grid->SetItemText(27, 2, QStringLiteral("no identifier"));
    Show<CView>(PageExams);
    ASSERT_EQ(Shown(), PageExams);
    // 25 plus aardvark makes 26; sorting by name puts aardvark first.
    ASSERT_EQ(doc->GetCourses().GetSize(), 26);
    EXPECT_EQ(doc->GetCourses()[0]->m_strName, QStringLiteral("aardvark"));
    EXPECT_EQ(doc->GetCourses()[0]->m_nToolset, 0);

    // Exams keep a moved order.
    auto* exams = qobject_cast<CViewContent*>(frame->GetContainer()->GetPage(PageExams));
    // Row 2 holds midterm; after moving it up and storing, midterm comes before final.
    exams->GetGrid()->SelectCell(2, 1);
    EXPECT_TRUE(frame->ExecuteCommand(ID_EXAM_MOVE_UP));
    Show<CView>(PageCourses);
    ASSERT_EQ(doc->GetExams().GetSize(), 2);
    EXPECT_EQ(doc->GetExams()[0]->m_strName, QStringLiteral("midterm"));
    EXPECT_EQ(doc->GetExams()[1]->m_strName, QStringLiteral("final"));
    EXPECT_TRUE(recorder.messages().isEmpty());

    // A second row with a course's identifier refuses with 211.
    grid->SetItemText(30, 1, QStringLiteral("optics"));
    recorder.QueueAnswer(IDOK);
    Show<CView>(PageExams);
    // The refusal keeps the courses page, focus on row 30, and the document's 26 courses
    // unchanged.
    EXPECT_EQ(Shown(), PageCourses);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("211")});
    EXPECT_EQ(grid->GetFocusCell().row, 30);
    EXPECT_EQ(doc->GetCourses().GetSize(), 26);
}

TEST_F(PagesTest, InsertCopyAsksAgainForTheUnchangedName)
{
    auto* courses = Show<CViewContent>(PageCourses);
    ASSERT_NE(courses, nullptr);
    // Row 1 of the fixture's course grid is algebra.
    courses->GetGrid()->SelectCell(1, 1); // algebra
    // The first name offered is the unchanged one, refused with 211; the OK answers that message
    // and the second line dialog gets "geometry".
    QueueLine(recorder, QStringLiteral("algebra"));
    recorder.QueueAnswer(IDOK); // 211
    QueueLine(recorder, QStringLiteral("geometry"));
    EXPECT_TRUE(frame->ExecuteCommand(ID_COURSE_INSERT_COPY));
    EXPECT_EQ(recorder.dialogs().size(), 2);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("211")});
    const CContent* copy = doc->GetCourses().FindByName(QStringLiteral("geometry"));
    ASSERT_NE(copy, nullptr);
    // The copy takes algebra's title, subject group and toolset; only the name is new.
    EXPECT_EQ(copy->m_strTitle, QStringLiteral("Algebra"));
    EXPECT_EQ(copy->m_strGroup, QStringLiteral("Mathematics"));
    EXPECT_EQ(copy->m_nToolset, 1);
    // algebra, circuits, geometry, optics
    EXPECT_EQ(courses->GetGrid()->GetItemText(3, 1), QStringLiteral("geometry"));
    EXPECT_TRUE(doc->IsModified());

    // Deleting a course registered by two groups asks once.
    courses->GetGrid()->SelectCell(2, 2); // circuits
    recorder.QueueAnswer(IDYES);
    EXPECT_TRUE(frame->ExecuteCommand(ID_COURSE_DELETE));
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("211"), QStringLiteral("212")}));
    EXPECT_EQ(doc->GetCourses().FindByName(QStringLiteral("circuits")), nullptr);
    // The rows close up: geometry moves into row 2 and the focus stays there.
    EXPECT_EQ(courses->GetGrid()->GetItemText(2, 1), QStringLiteral("geometry"));
    EXPECT_EQ(courses->GetGrid()->GetFocusCell().row, 2);
}

TEST_F(PagesTest, UsersGroupsAndTheirChecks)
{
    auto* users = Show<CViewUsers>(PageUsers);
    ASSERT_NE(users, nullptr);
    // An empty group is "ALL"; an unknown one is created.
    QString group;
    // Column 4 holds the group; an empty cell is changed to "ALL" and accepted.
    EXPECT_TRUE(users->ValidateCellText(1, 4, group));
    EXPECT_EQ(group, QStringLiteral("ALL"));
    group = QStringLiteral("Class C");
    // An unknown group is accepted and created in the document and in the page's group names.
    EXPECT_TRUE(users->ValidateCellText(1, 4, group));
    EXPECT_TRUE(doc->GetGroups().Contains(QStringLiteral("Class C")));
    EXPECT_TRUE(users->GetGroupNames().contains(QStringLiteral("Class C")));
    // A login another row has, in any letter case, is refused.
    QString login = QStringLiteral("Dave");
    recorder.QueueAnswer(IDOK);
    // Row 5 is an empty row; "Dave" matches dave ignoring case, so it is refused with 215.
    EXPECT_FALSE(users->ValidateCellText(5, 1, login));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("215")});

    // New user: stored in login order, focus on the new row.
    QueueLine(recorder, QStringLiteral("bert"));
    // bert sorts after anna and ben, so he lands in row 3 with the focus there.
    EXPECT_TRUE(frame->ExecuteCommand(ID_USER_NEW));
    EXPECT_EQ(users->GetGrid()->GetItemText(3, 1), QStringLiteral("bert"));
    EXPECT_EQ(users->GetGrid()->GetFocusCell().row, 3);

    // Unticking a member on the groups page empties his group.
    auto* groups = Show<CViewGroups>(PageGroups);
    ASSERT_NE(groups, nullptr);
    auto* members = groups->Item<QListWidget>(CViewGroups::kUserList);
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->item(0)->text(), QStringLiteral("Maier, Anna"));
    // Item 0 is anna; unchecking takes her out of her group when the groups page stores.
    members->item(0)->setCheckState(Qt::Unchecked);
    Show<CView>(PageUsers);
    // The expectation also shows carla's group stored as "Class A" once the users page has stored
    // its rows.
    EXPECT_EQ(Logins(), (QStringList{QStringLiteral("anna="), QStringLiteral("ben=Class A"), QStringLiteral("bert="),
                                     QStringLiteral("carla=Class A"), QStringLiteral("dave=Class B")}));
    EXPECT_EQ(users->GetGrid()->GetItemText(1, 4), QString());
}

// The "Done when" path in one process: a user added on the users page,
// saved, is there when the file is opened again.
TEST_F(PagesTest, AUserAddedAndSavedIsThereAfterReopening)
{
    Show<CViewUsers>(PageUsers);
    QueueLine(recorder, QStringLiteral("zoe"));
    // The new user is added and marks the document modified before the save.
    EXPECT_TRUE(frame->ExecuteCommand(ID_USER_NEW));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_FALSE(doc->IsModified());
    // Checks the saved attribute text itself, not just the flag.
    EXPECT_TRUE(readAll(path).contains("LoginName=\"zoe\""));

    // Reopens into the same document and must show no message.
    EXPECT_TRUE(doc->OnOpenDocument(path));
    EXPECT_NE(doc->GetUsers().FindByLogin(QStringLiteral("zoe")), nullptr);
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST_F(PagesTest, CsvImportTakesAllOrNothing)
{
    auto* users = Show<CViewUsers>(PageUsers);
    ASSERT_NE(users, nullptr);
    const QStringList before = Logins();
    // The file dialog is answered with this file, and the error message with OK.
    recorder.QueueFileName(QStringLiteral(TESSALY_TEST_DATA_DIR "/classwarden/csv/duplicate.csv"));
    recorder.QueueAnswer(IDOK);
    EXPECT_TRUE(frame->ExecuteCommand(ID_USER_IMPORT));
    // One message, 232, names the duplicate line; nothing from the file is taken.
    ASSERT_EQ(Messages(), QStringList{QStringLiteral("232")});
    EXPECT_TRUE(recorder.messages().first().text.contains(
        QStringLiteral("Line 3: a user with the login name ANNA exists already.")));
    // Storing the grid afterwards still gives the fixture's users and no change.
    EXPECT_TRUE(users->UpdateData(true));
    EXPECT_EQ(Logins(), before);
    EXPECT_FALSE(doc->IsModified());
    // The folder is remembered for the next import.
    EXPECT_EQ(app.GetProfileString(QStringLiteral("Directories"), QStringLiteral("ImportUsers")),
              QStringLiteral(TESSALY_TEST_DATA_DIR "/classwarden/csv"));

    // A file without a mark in UTF-8, separated by semicolons.
    EXPECT_EQ(users->ReadCsvFile(QStringLiteral(TESSALY_TEST_DATA_DIR "/classwarden/csv/semicolon_users.csv")),
              CViewUsers::CsvRead::Read);
    EXPECT_EQ(users->ReadCsvFile(QStringLiteral(TESSALY_TEST_DATA_DIR "/classwarden/csv/utf8_nobom.csv")),
              CViewUsers::CsvRead::Read);
    EXPECT_TRUE(users->UpdateData(true));
    // Four fixture users plus beck, mueller, s1 and s2, in login order, with the umlauts read as
    // UTF-8.
    EXPECT_EQ(Logins(), (QStringList{QStringLiteral("anna=Class A"), QStringLiteral("beck=ALL"),
                                     QStringLiteral("ben=Class A"), QStringLiteral("carla=class a"),
                                     QStringLiteral("dave=Class B"), QStringLiteral("mueller=Klasse \u00C4"),
                                     QStringLiteral("s1=GS"), QStringLiteral("s2=GS")}));
    EXPECT_EQ(doc->GetUsers().FindByLogin(QStringLiteral("mueller"))->m_strLastName, QStringLiteral("M\u00FCller"));

    // A first record of six fields under a header of three ends the
    // reading before it: nothing more, and no message.
    EXPECT_EQ(users->ReadCsvFile(QStringLiteral(TESSALY_TEST_DATA_DIR "/classwarden/csv/header3.csv")),
              CViewUsers::CsvRead::Read);
    EXPECT_TRUE(users->UpdateData(true));
    EXPECT_EQ(doc->GetUsers().GetSize(), 8);
    EXPECT_EQ(recorder.messages().size(), 1);
}

// File New gives an empty configuration whose pages work; its first Save
// asks for the file name and writes a configuration that loads again.
TEST_F(PagesTest, FileNewMakesAConfigurationThatTheFirstSaveNames)
{
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_NEW));
    EXPECT_TRUE(doc->HasConfig());
    EXPECT_TRUE(doc->GetConfigPath().isEmpty());
    EXPECT_TRUE(frame->GetNavigationBar()->isEnabled());
    EXPECT_EQ(doc->GetUsers().GetSize() + doc->GetGroups().GetSize() + doc->GetCourses().GetSize(), 0);
    // Save is enabled for the new, nameless configuration, but registering is not until it has a
    // path.
    EXPECT_TRUE(frame->QueryCommandState(ID_FILE_SAVE).enabled());
    EXPECT_FALSE(frame->QueryCommandState(ID_REGISTER_FILE).enabled());

    auto* users = Show<CViewUsers>(PageUsers);
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(frame->QueryCommandState(ID_USER_NEW).enabled());
    QueueLine(recorder, QStringLiteral("neo"));
    // Pages work on the new configuration: the user comes from the page command, the group and
    // course through the document.
    EXPECT_TRUE(frame->ExecuteCommand(ID_USER_NEW));
    EXPECT_GE(doc->AddGroup(QStringLiteral("Class N")), 0);
    EXPECT_GE(doc->AddCourse(QStringLiteral("intro")), 0);

    const QString made = dir.filePath(QStringLiteral("New.config"));
    // The first save has no path, so it asks for a file name and is answered with this one.
    recorder.QueueFileName(made);
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(doc->GetConfigPath(), made);
    EXPECT_FALSE(doc->IsUntitled());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u',').toStdString();

    ASSERT_TRUE(doc->OnOpenDocument(made));
    EXPECT_EQ(Logins(), QStringList{QStringLiteral("neo=")});
    ASSERT_EQ(doc->GetGroups().GetSize(), 1);
    EXPECT_EQ(doc->GetGroups()[0]->m_strName, QStringLiteral("Class N"));
    ASSERT_EQ(doc->GetCourses().GetSize(), 1);
    // After the named file is reopened, registering is enabled.
    EXPECT_TRUE(frame->QueryCommandState(ID_REGISTER_FILE).enabled());
}

TEST_F(PagesTest, ChangePasswordEmptiesThePasswordOfAUserFile)
{
    // anna's file where her empty folder puts it, made by the store itself.
    const QString file = dir.filePath(QStringLiteral("Users/anna/anna.dat"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    {
        CUserDataStorage storage;
        ASSERT_TRUE(storage.OpenForWriting(file, true));
        ASSERT_FALSE(storage.SetPassword(QStringLiteral("secret"))); // a new file has no record yet
        ASSERT_TRUE(storage.SetPassword(QStringLiteral("secret")));
        storage.Close();
    }
    const QByteArray before = readAll(file);
    auto* users = Show<CViewUsers>(PageUsers);
    ASSERT_NE(users, nullptr);
    // Row 1 is anna; the command is taken from her row.
    users->GetGrid()->SelectCell(1, 2);

    // No leaves the file byte for byte; Yes then empties the password, and both questions are 221.
    recorder.QueueAnswer(IDNO);
    EXPECT_TRUE(frame->ExecuteCommand(ID_USER_CHANGE_PASSWORD));
    EXPECT_EQ(readAll(file), before);

    recorder.QueueAnswer(IDYES);
    EXPECT_TRUE(frame->ExecuteCommand(ID_USER_CHANGE_PASSWORD));
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("221"), QStringLiteral("221")}));
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("Are you sure to remove the password for user \"anna\"?"));
    CUserDataStorage storage;
    ASSERT_TRUE(storage.OpenFile(file, false));
    CUserRecord record;
    ASSERT_TRUE(storage.ReadUserRecord(record));
    EXPECT_TRUE(record.password.isEmpty());
    storage.Close();

    // ben has no file; a text file where dave's would be is left alone.
    const QString text = dir.filePath(QStringLiteral("Users/dave/dave.dat"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(text).path()));
    {
        QFile out(text);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("not a user file");
    }
    // Row 2 is ben, with no file, and row 4 is dave, with a text file; each gets one message,
    // answered with OK.
    for (int row : {2, 4}) {
        users->GetGrid()->SelectCell(row, 1);
        recorder.QueueAnswer(IDOK);
        EXPECT_TRUE(frame->ExecuteCommand(ID_USER_CHANGE_PASSWORD));
    }
    ASSERT_EQ(recorder.messages().size(), 4);
    EXPECT_EQ(recorder.messages()[2].stringId, IDS_NOT_A_USER_DATABASE);
    EXPECT_EQ(recorder.messages()[3].stringId, IDS_NOT_A_USER_DATABASE);
    EXPECT_EQ(recorder.messages()[3].text, QStringLiteral("This file is not a valid user database."));
    // The text file is read but not written.
    EXPECT_EQ(readAll(text), QByteArray("not a user file"));
}

// Lists read from the database's tables are shown read-only: saving writes
// only the file, where nothing would read them.
TEST(ClasswardenSqlLists, ArePagesShownReadOnly)
{
    ProgramChecks::SeededRegistry registry;
    ProgramChecks::SeedLanguage(kProgram, 1033);
    // A SQLite back end seeded with lists in its tables; its configuration file is what the
    // program opens.
    ConfigTest::SeededBackEnd backEnd(ConfigTest::Kind::SQLite);
    ASSERT_TRUE(backEnd.IsReady());
    MessageBoxRecorder recorder;
    CTheApp app;
    app.SetArguments({QCoreApplication::applicationFilePath(), backEnd.ConfigPath()});
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    CTheDoc* doc = app.GetTheDoc();
    ASSERT_TRUE(doc->AreListsInDatabase());
    ASSERT_GT(doc->GetUsers().GetSize(), 0);
    // The status bar names the database back end.
    EXPECT_TRUE(frame->statusBar()->currentMessage().contains(u"Db")) << frame->statusBar()->currentMessage().toStdString();

    ASSERT_TRUE(frame->ExecuteCommand(ID_PAGE_FIRST + PageUsers));
    auto* users = qobject_cast<CViewUsers*>(frame->GetContainer()->GetCurrentPage());
    ASSERT_NE(users, nullptr);
    // The users grid cannot be edited, yet shows the database's first user in row 1.
    EXPECT_EQ(users->GetGrid()->Editable, 0);
    EXPECT_EQ(users->GetGrid()->GetItemText(1, 1), doc->GetUsers()[0]->m_strLoginName);
    users->GetGrid()->SelectCell(1, 1);
    // Commands that would change users are disabled even with a cell selected.
    for (uint32_t command : {ID_USER_NEW, ID_USER_DELETE, ID_USER_IMPORT, ID_USER_CHANGE_PASSWORD})
        EXPECT_FALSE(frame->QueryCommandState(command).enabled()) << command;
    ASSERT_TRUE(frame->ExecuteCommand(ID_PAGE_FIRST + PageGroups));
    // The groups page's member list, "id402", is disabled too.
    EXPECT_FALSE(frame->GetContainer()->GetCurrentPage()->findChild<QListWidget*>(QStringLiteral("id402"))->isEnabled());

    // Saving keeps the file's own lists.
    const QByteArray before = readAll(backEnd.ConfigPath());
    // Forced modified, so the save writes the file even with nothing changed.
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
    const QByteArray after = readAll(backEnd.ConfigPath());
    // The file keeps as many User elements as before: the lists shown, read from the tables, are
    // not written into it.
    EXPECT_EQ(after.count("<User "), before.count("<User "));
    EXPECT_TRUE(recorder.messages().isEmpty());
}

} // namespace

namespace {

// A configuration of 10,000 users shows, stores and takes an import of
// 10,000 more without a step that grows with the square of the rows.
TEST(ClasswardenLargeLists, TenThousandUsersShowStoreAndImport)
{
    ProgramChecks::SeededRegistry registry;
    ProgramChecks::SeedLanguage(kProgram, 1033);
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("Tessaly.config"));
    {
        // Every user belongs to ALL, and Groups is empty.
        QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config Version=\"101\" UserPath=\"\" database=\"0\">\n<Users>\n";
        for (int i = 0; i < 10000; ++i)
            text += "<User LoginName=\"u" + QByteArray::number(i) + "\" FirstName=\"F\" LastName=\"L\" MemberOf=\"ALL\"/>\n";
        text += "</Users>\n<Groups/>\n</Config>\n";
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    const QString csv = dir.filePath(QStringLiteral("more.csv"));
    {
        // Five columns under a header line; the "v" logins differ from every "u" one, so the
        // import takes all 10,000.
        QByteArray text = "Login,First,Last,Group,Folder\n";
        for (int i = 0; i < 10000; ++i)
            text += "v" + QByteArray::number(i) + ",First,Last,ALL,\n";
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    MessageBoxRecorder recorder;
    CTheApp app;
    app.SetArguments({QCoreApplication::applicationFilePath(), config});
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    CTheDoc* doc = app.GetTheDoc();
    ASSERT_EQ(doc->GetUsers().GetSize(), 10000);
    ASSERT_TRUE(frame->ExecuteCommand(ID_PAGE_FIRST + PageUsers));
    auto* users = qobject_cast<CViewUsers*>(frame->GetContainer()->GetCurrentPage());
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->GetGrid()->GetRowCount(), 10005); // 5 rows more than the list and the heading
    // The read only fills the grid; switching pages stores it, which doubles the document's users
    // to 20,000.
    EXPECT_EQ(users->ReadCsvFile(csv), CViewUsers::CsvRead::Read);
    ASSERT_TRUE(frame->ExecuteCommand(ID_PAGE_FIRST + PageCourses));
    EXPECT_EQ(doc->GetUsers().GetSize(), 20000);
    EXPECT_TRUE(recorder.messages().isEmpty());
}

} // namespace

namespace {

// A German Classwarden names a missing configuration in German and leaves
// the navigation bar disabled, with no lists.
TEST(ClasswardenMissingConfiguration, IsReportedInTheInterfaceLanguage)
{
    ProgramChecks::SeededRegistry registry;
    ProgramChecks::SeedLanguage(kProgram, 1031);
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("Tessaly.config"));
    MessageBoxRecorder recorder;
    // OK for the not-found message shown during the start.
    recorder.QueueAnswer(IDOK);
    CTheApp app;
    app.SetArguments({QCoreApplication::applicationFilePath(), missing});
    // The start succeeds even without a configuration.
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(recorder.messages().size(), 1);
    // The message text comes in German, after the path.
    EXPECT_EQ(recorder.messages()[0].text, missing + QStringLiteral(" wurde nicht gefunden."));
    CTheDoc* doc = app.GetTheDoc();
    EXPECT_FALSE(doc->HasConfig());
    EXPECT_EQ(doc->GetUsers().GetSize(), 0);
    // With no configuration the navigation bar, the page commands, Save and the browser emulation
    // option are all disabled.
    EXPECT_FALSE(app.GetMainFrame()->GetNavigationBar()->isEnabled());
    EXPECT_FALSE(app.GetMainFrame()->QueryCommandState(ID_PAGE_FIRST + PageUsers).enabled());
    EXPECT_FALSE(app.GetMainFrame()->QueryCommandState(ID_FILE_SAVE).enabled());
    EXPECT_FALSE(app.GetMainFrame()->QueryCommandState(ID_OPTIONS_BROWSER_EMULATION).enabled());
}

} // namespace

namespace {

// Every label of the German navigation bar shows whole, also in a large
// font: the bar is as wide as its longest label ("Benutzerdateien") needs.
TEST(ClasswardenNavigationBar, FitsItsLongestLabel)
{
    ProgramChecks::SeededRegistry registry;
    ProgramChecks::SeedLanguage(kProgram, 1031);
    const QFont before = QApplication::font();
    QFont large = before;
    // 20 pixels makes the labels wider than usual, so the bar must grow with its longest label.
    large.setPixelSize(20);
    QApplication::setFont(large);
    // Puts the old font back when the test ends, also after a failed ASSERT.
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("Tessaly.config"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSALY_TEST_DATA_DIR "/classwarden/Tessaly.config"), config));
    MessageBoxRecorder recorder;
    CTheApp app;
    app.SetArguments({QCoreApplication::applicationFilePath(), config});
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    frame->show();
    // Lets the shown frame lay out, so the item rectangles are real.
    QCoreApplication::processEvents();
    QListWidget* list = frame->GetNavigationList();
    const QFontMetrics metrics(list->font());
    QStringList labels;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        labels << item->text();
        // The item has the room its delegate asks for, laid out as an icon view does.
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.font = list->font();
        option.decorationSize = list->iconSize();
        option.decorationPosition = QStyleOptionViewItem::Top;
        option.displayAlignment = Qt::AlignCenter;
        const QSize wanted = list->itemDelegate()->sizeHint(option, list->indexFromItem(item));
        const QRect rect = list->visualItemRect(item);
        // Each item must be at least as wide as both its hint and its text's advance in the list's
        // font.
        EXPECT_GE(rect.width(), std::max(wanted.width(), metrics.horizontalAdvance(item->text())))
            << item->text().toStdString();
        EXPECT_GE(rect.height(), wanted.height()) << item->text().toStdString();
        // The item must end inside the viewport, so no label is cut off at the right.
        EXPECT_LE(rect.right(), list->viewport()->width()) << item->text().toStdString();
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("Benutzerdateien")));
}

} // namespace
