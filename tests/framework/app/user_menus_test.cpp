// ctest-label: usertools
#include "tests/framework/app/fixture_app.h"

#include "framework/app/app_ids.h"
#include "framework/app/open_main_frame.h"
#include "framework/app/sdi_frame_wnd.h"
#include "framework/core/process_start.h"
#include "framework/core/user_tool.h"
#include "framework/widgets/ini_menu_dlg.h"
#include "framework/widgets/mfc_tools_dialog.h"
#include "framework/widgets/vs_list_box.h"
#include "framework/widgets/user_tools_manager.h"
#include "platform/classlib/document.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;
using Registry::Hive;

namespace {

const QString kProfile = u"Software\\Orbelin\\Fixture"_s;

// Builds a tool from its label, command, arguments and command id. The tests compare the id with
// the values a menu command is later run by, such as 12002 and 12003.
std::shared_ptr<CUserTool> MakeTool(const QString& label, const QString& command, const QString& arguments, uint32_t id)
{
    auto tool = std::make_shared<CUserTool>();
    tool->m_strLabel = label;
    tool->SetCommand(command);
    tool->m_strArguments = arguments;
    tool->m_uiCmdId = id;
    return tool;
}

// What New in the tools dialog does once the user typed the title.
CUserTool* AddTool(CMFCToolsDialog& dialog, const QString& label)
{
    // The steps run in a fixed order: create the item, name it, add it to the list, tell the
    // dialog, then make it current. GetSelectedTool then reads the tool that belongs to the
    // current item.
    CVSListCtrl* list = dialog.GetListBox()->GetListCtrl();
    CVSListCtrlItem* item = dialog.CreateNewItem();
    // CreateNewItem gives null when no tool may be added; At49ToolsNewSaysSo relies on this
    // reaching the caller as nullptr.
    if (!item)
        return nullptr;
    item->SetText(label);
    list->AddItem(item);
    dialog.OnAfterAddItem(item);
    list->SetCurrentItem(item);
    return dialog.GetSelectedTool();
}

// Gives one "label=id command" string per tool, in list order, so a whole list is checked with one
// EXPECT_EQ. For example, tool A with id 12002 and command a gives "A=12002 a".
QStringList Labels(const UserToolList& tools)
{
    QStringList labels;
    for (const auto& tool : tools)
        labels << u"%1=%2 %3"_s.arg(tool->m_strLabel).arg(tool->m_uiCmdId).arg(tool->GetCommand());
    return labels;
}

class UserMenusTest : public StartTest
{
protected:
    void SetUp() override
    {
        StartTest::SetUp();
        // Swaps in a launcher that only appends each argument list to starts and reports a started
        // process, so no tool really runs. The launcher it replaces is kept for TearDown.
        previousLauncher = SetProcessLauncher([this](const QStringList& commandArgs, bool) {
            starts << commandArgs;
            return StartedProcess{true, 1, -1};
        });
    }
    void TearDown() override
    {
        // frame points at a window of the app, so it is cleared before app is destroyed. The
        // launcher is put back before the base teardown runs.
        frame = nullptr;
        app.reset();
        SetProcessLauncher(previousLauncher);
        StartTest::TearDown();
    }

    // Stores ChooseLanguage as 0 before the app starts, then initialises it, opens an SDI main
    // frame and loads IDR_MAINFRAME. A failed ASSERT here leaves only Start, not the calling test.
    void Start()
    {
        FixtureProfile::SetInt(Hive::CurrentUser, u"ChooseLanguage"_s, 0);
        app = std::make_unique<FixtureApp>();
        ASSERT_TRUE(app->InitInstance());
        ASSERT_TRUE(OpenMainFrame(*app, [] { return new CSdiFrameWnd; }));
        frame = qobject_cast<CSdiFrameWnd*>(app->GetMainWnd());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->LoadMenu(IDR_MAINFRAME));
    }

    // Matches the menu-bar text exactly, including the & marker, and gives null when no popup has
    // that title.
    QMenu* Popup(const QString& title) const
    {
        for (QAction* action : frame->menuBar()->actions()) {
            if (action->menu() && action->text() == title)
                return action->menu();
        }
        return nullptr;
    }

    // What the popup shows when it opens: texts of the visible entries, "-"
    // for separators, "*" before a marked entry.
    QStringList Open(QMenu* menu) const
    {
        // Emitting aboutToShow makes the menu rebuild its changing entries the way a real opening
        // does, so each call sees the current tools or lessons.
        emit menu->aboutToShow();
        QStringList shown;
        for (QAction* action : menu->actions()) {
            if (!action->isVisible())
                continue;
            if (action->isSeparator())
                shown << u"-"_s;
            else
                shown << (action->isChecked() ? u"*"_s : QString()) + action->text();
        }
        return shown;
    }

    // Writes the string value User<n> under kProfile\section. For example, n=3 with the default
    // section gives User3 under the UserMenuENU key; the text is "title,target".
    void SetLesson(int n, const QString& text, const QString& section = u"UserMenuENU"_s)
    {
        Registry::setValue(Hive::CurrentUser, kProfile + u'\\' + section, u"User%1"_s.arg(n),
                           Registry::Value::fromString(text));
    }

    std::unique_ptr<FixtureApp> app;
    CSdiFrameWnd* frame = nullptr;
    ProcessLauncher previousLauncher;
    // One argument list per launched process, in launch order; the program path comes first.
    QList<QStringList> starts;
};

// Tools stored for the machine are found at startup, and the manager exists only while the app
// does.
TEST_F(UserMenusTest, StartMakesOneManagerWithTheStoredTools)
{
    Registry::setValue(Hive::LocalMachine, UserToolStore::KeyPath(kProfile), u"Tools"_s,
                       Registry::Value::fromBinary(UserToolStore::Store({MakeTool(u"Machine"_s, u"sh"_s, {}, 12002)})));
    Start();
    EXPECT_TRUE(app->AreUserToolsEnabled());
    ASSERT_NE(CUserToolsManager::Get(), nullptr);
    ASSERT_EQ(CUserToolsManager::Get()->GetUserTools().size(), 1u);
    EXPECT_EQ(CUserToolsManager::Get()->GetUserTools()[0]->m_strLabel, u"Machine"_s);
    // A program's own second request changes nothing.
    EXPECT_FALSE(app->EnableUserTools(ID_TOOLS_PLACEHOLDER, ID_TOOLS_FIRST, ID_TOOLS_LAST));
    // Destroying the app also ends the manager, so Get returns null afterwards.
    app.reset();
    EXPECT_EQ(CUserToolsManager::Get(), nullptr);
}

TEST_F(UserMenusTest, ToolsMenuListsAndRunsTheTools)
{
    Start();
    QMenu* tools = Popup(u"&Tools"_s);
    ASSERT_NE(tools, nullptr);
    // With no tools stored, the popup holds only the Customize entry.
    EXPECT_EQ(Open(tools), QStringList{u"&Customize..."_s});

    CUserToolsManager::Get()->SetUserTools(
        {MakeTool(u"&Shell"_s, u"sh"_s, u"-c \"$(DocDir)\""_s, 12003), MakeTool(u"&Other"_s, u"sh"_s, {}, 12002)});
    EXPECT_EQ(Open(tools), (QStringList{u"&Customize..."_s, u"&Shell"_s, u"&Other"_s}));
    EXPECT_EQ(Open(tools).size(), 3); // opening again rebuilds, adds nothing
    EXPECT_FALSE(frame->FindCommandAction(12003)->icon().isNull());

    // $(DocDir) becomes the document's folder, /courses/my course. The quotes around it keep it as
    // one argument despite the blank. The first element is the full path of sh, as QStandardPaths
    // finds it.
    frame->GetActiveDocument()->SetPathName(u"/courses/my course/page.html"_s, false);
    EXPECT_TRUE(frame->ExecuteCommand(12003));
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0], (QStringList{QStandardPaths::findExecutable(u"sh"_s), u"-c"_s, u"/courses/my course"_s}));

    // Clearing the list removes the tool entries the next time the menu opens.
    CUserToolsManager::Get()->SetUserTools({});
    EXPECT_EQ(Open(tools), QStringList{u"&Customize..."_s});
}

TEST_F(UserMenusTest, LessonsMenuFollowsTheProfile)
{
    Start();
    QMenu* lessons = Popup(u"&Lessons"_s);
    ASSERT_NE(lessons, nullptr);
    // Before any profile entries exist, the popup shows only a separator and Edit Lessons.
    EXPECT_EQ(Open(lessons), (QStringList{u"-"_s, u"&Edit Lessons..."_s}));

    // Of the 34 entries written, only User1 to User33 appear. Those 33 entries plus the separator
    // and Edit Lessons make 35.
    for (int n = 1; n <= 34; ++n)
        SetLesson(n, u"L%1,/courses/l%1.html"_s.arg(n));
    // An entry whose text is "/S," shows as a separator, as shown[1] checks.
    SetLesson(2, u"/S,"_s);
    // The target expands to /courses/x/Page.HTML while the document is /courses/x/page.html. It is
    // still marked "*Current", so the match ignores letter case.
    SetLesson(3, u"Current,$(DocDir)/Page.HTML"_s);
    frame->GetActiveDocument()->SetPathName(u"/courses/x/page.html"_s, false);
    const QStringList shown = Open(lessons);
    ASSERT_EQ(shown.size(), 33 + 2);
    EXPECT_EQ(shown.mid(0, 4), (QStringList{u"L1"_s, u"-"_s, u"*Current"_s, u"L4"_s}));
    EXPECT_EQ(shown[32], u"L33"_s);
    EXPECT_EQ(shown.mid(33), (QStringList{u"-"_s, u"&Edit Lessons..."_s}));
    EXPECT_EQ(Open(lessons), shown);

    // A command line starts without waiting; 25857 opens the editor.
    SetLesson(4, u"Run,/c  prog \"$(DocNameExt)\""_s);
    // Runs the entry stored as User4. Its "/c" target starts prog directly; the doubled blank adds
    // no empty argument, and $(DocNameExt) becomes /courses/x/page.html here.
    EXPECT_TRUE(frame->ExecuteCommand(25857 + 4));
    EXPECT_EQ(starts, (QList<QStringList>{{u"prog"_s, u"/courses/x/page.html"_s}}));
    // The queued IDCANCEL closes the next modal dialog, and the recorder keeps that dialog's id.
    recorder.QueueDialog(IDCANCEL);
    EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_LESSONS));
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(recorder.dialogs()[0].id, CLessonDlg::IDD);

    // Another interface language has its own list.
    GetLangResourceManager().SetLocale(1031);
    SetLesson(1, u"Deutsch,/kurse/a.html"_s, u"UserMenuDEU"_s);
    EXPECT_EQ(Open(lessons), (QStringList{u"Deutsch"_s, u"-"_s, u"&Edit Lessons..."_s}));
}

TEST_F(UserMenusTest, ToolAddedThroughCustomizeRunsFromTheMenu)
{
    // The machine's list shows while the user has none; the first OK stores it for the user.
    Registry::setValue(Hive::LocalMachine, UserToolStore::KeyPath(kProfile), u"Tools"_s,
                       Registry::Value::fromBinary(UserToolStore::Store({MakeTool(u"Machine"_s, u"sh"_s, {}, 12002)})));
    Start();
    // The callback runs while the dialog is open, before the queued IDOK closes it.
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        auto& dialog = static_cast<CMFCToolsDialog&>(d);
        EXPECT_EQ(dialog.GetListBox()->GetListCtrl()->GetItemCount(), 1);
        EXPECT_EQ(dialog.Item<QLineEdit>(CMFCToolsDialog::IDC_COMMAND)->text(), u"sh"_s);
        CUserTool* tool = AddTool(dialog, u"&Echo"_s);
        ASSERT_NE(tool, nullptr);
        // 12002 is taken by the machine's tool, so the new tool gets 12003.
        EXPECT_EQ(tool->m_uiCmdId, 12003u);
        EXPECT_TRUE(dialog.Item<QLineEdit>(CMFCToolsDialog::IDC_COMMAND)->isEnabled());
        // A new tool starts with an empty command field that can be edited.
        EXPECT_TRUE(dialog.Item<QLineEdit>(CMFCToolsDialog::IDC_COMMAND)->text().isEmpty());
        dialog.Item<QLineEdit>(CMFCToolsDialog::IDC_COMMAND)->setText(u"sh"_s);
        dialog.Item<QLineEdit>(CMFCToolsDialog::IDC_ARGUMENTS)->setText(u"-c \"echo $(DocDir)\""_s);
        dialog.Item<QLineEdit>(CMFCToolsDialog::IDC_FOLDER)->setText(u"/"_s);
    });
    EXPECT_TRUE(frame->ExecuteCommand(ID_TOOLS_CUSTOMIZE));
    // After OK, the user's stored list holds the machine's tool followed by the new one.
    EXPECT_EQ(Labels(UserToolStore::LoadState(kProfile)), (QStringList{u"Machine=12002 sh"_s, u"&Echo=12003 sh"_s}));
    EXPECT_TRUE(Registry::value(Hive::CurrentUser, UserToolStore::KeyPath(kProfile), u"Tools"_s).has_value());

    QMenu* tools = Popup(u"&Tools"_s);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(Open(tools), (QStringList{u"&Customize..."_s, u"Machine"_s, u"&Echo"_s}));
    frame->GetActiveDocument()->SetPathName(u"/courses/a b/page.html"_s, false);
    EXPECT_TRUE(frame->ExecuteCommand(12003));
    ASSERT_EQ(starts.size(), 1);
    // mid(1) skips the program path. The quoted "echo $(DocDir)" stays one argument containing the
    // blank folder name.
    EXPECT_EQ(starts[0].mid(1), (QStringList{u"-c"_s, u"echo /courses/a b"_s}));
}

TEST_F(UserMenusTest, CancelKeepsTheStoredTools)
{
    ASSERT_TRUE(UserToolStore::SaveState(kProfile, {MakeTool(u"A"_s, u"a"_s, {}, 12002), MakeTool(u"B"_s, u"b"_s, {}, 12003),
                                                    MakeTool(u"C"_s, u"c"_s, {}, 12004)}));
    // Taken before the dialog opens, so it can be compared byte for byte afterwards.
    const auto stored = Registry::value(Hive::CurrentUser, UserToolStore::KeyPath(kProfile), u"Tools"_s);
    Start();
    recorder.QueueDialog(IDCANCEL, [](CDialog& d) {
        auto& dialog = static_cast<CMFCToolsDialog&>(d);
        CVSListCtrl* list = dialog.GetListBox()->GetListCtrl();
        dialog.Item<QLineEdit>(CMFCToolsDialog::IDC_COMMAND)->setText(u"changed"_s);
        dialog.Item<QCheckBox>(CMFCToolsDialog::IDC_PROMPT)->setChecked(true);
        // Removing B, the item at index 1, frees id 12003.
        list->SelectItem(1);
        list->DeleteItem();
        // The freed id is the one a new tool gets.
        CUserTool* added = AddTool(dialog, u"New"_s);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->m_uiCmdId, 12003u);
        // Inside the dialog, A has the edited command and the new tool has an empty command, which
        // gives the trailing blank.
        EXPECT_EQ(Labels(dialog.GetTools()),
                  (QStringList{u"A=12002 changed"_s, u"C=12004 c"_s, u"New=12003 "_s}));
    });
    EXPECT_TRUE(frame->ExecuteCommand(ID_TOOLS_CUSTOMIZE));
    // After Cancel the manager's list, the prompt flag and the stored value all match the state
    // before the dialog.
    EXPECT_EQ(Labels(CUserToolsManager::Get()->GetUserTools()),
              (QStringList{u"A=12002 a"_s, u"B=12003 b"_s, u"C=12004 c"_s}));
    EXPECT_FALSE(CUserToolsManager::Get()->GetUserTools()[0]->m_bPromptForArguments);
    EXPECT_EQ(Registry::value(Hive::CurrentUser, UserToolStore::KeyPath(kProfile), u"Tools"_s), stored);
}

TEST_F(UserMenusTest, At49ToolsNewSaysSo)
{
    UserToolList many;
    // Fills every id from ID_TOOLS_FIRST to ID_TOOLS_LAST, so no id is left for a new tool.
    for (uint32_t id = ID_TOOLS_FIRST; id <= ID_TOOLS_LAST; ++id)
        many.push_back(MakeTool(u"T"_s, u"t"_s, {}, id));
    ASSERT_TRUE(UserToolStore::SaveState(kProfile, many));
    Start();
    // Answers the message box that the refused New shows.
    recorder.QueueAnswer(IDOK);
    recorder.QueueDialog(IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(AddTool(static_cast<CMFCToolsDialog&>(d), u"Fiftieth"_s), nullptr);
    });
    EXPECT_TRUE(frame->ExecuteCommand(ID_TOOLS_CUSTOMIZE));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].text, u"You may define up to 49 tools."_s);
}

} // namespace
