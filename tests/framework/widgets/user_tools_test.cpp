// ctest-label: usertools
#include "framework/core/process_start.h"
#include "framework/core/shell_execute.h"
#include "framework/widgets/args_dlg.h"
#include "framework/widgets/user_tools_manager.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Profile key handed to CUserToolsManager in the manager test.
const QString kProfile = u"Software\\Orbelin\\Fixture"_s;

// Tools run against a fake launcher and a fake desktop handler; every
// message and dialog goes to the recorder.
class UserToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The launcher hook records each argument list and working folder and reports a started
        // process, so no real program runs; the hook it replaced is kept for TearDown.
        previousLauncher = SetFolderProcessLauncher([this](const QStringList& args, bool, const QString& folder) {
            started.append(args);
            folders.append(folder);
            return StartedProcess{true, 1, -1};
        });
        // Documents sent to the desktop handler are only recorded, and the open is reported as
        // done.
        previousOpener = SetDesktopFileOpener([this](const QString& path) {
            opened.append(path);
            return true;
        });
    }
    // Both hooks are restored so later tests get the launcher and opener they had; the recorder
    // check then fails the test if any queued answer or dialog was never used.
    void TearDown() override
    {
        SetFolderProcessLauncher(previousLauncher);
        SetDesktopFileOpener(previousOpener);
        EXPECT_EQ(recorder.unanswered(), 0);
    }

    // Builds a tool bound to ID_TOOLS_FIRST; the command goes through SetCommand, while the other
    // fields are set directly.
    static CUserTool Tool(const QString& command, const QString& arguments, bool prompt = false)
    {
        CUserTool tool;
        tool.m_strLabel = u"Tool"_s;
        tool.SetCommand(command);
        tool.m_strArguments = arguments;
        tool.m_bPromptForArguments = prompt;
        tool.m_uiCmdId = ID_TOOLS_FIRST;
        return tool;
    }

    TestSupport::ScopedRegistry registry;
    MessageBoxRecorder recorder;
    FolderProcessLauncher previousLauncher;
    DesktopFileOpener previousOpener;
    QList<QStringList> started;
    QStringList folders;
    QStringList opened;
    const QString document = u"/home/u/My Course/page one.html"_s;
};

TEST_F(UserToolsTest, RunsWithTheDocumentsPathParts)
{
    const QString sh = QStandardPaths::findExecutable(u"sh"_s);
    ASSERT_FALSE(sh.isEmpty());
    // $(DocDir) expands to the folder without a trailing slash, so the literal slash between the
    // two gives "//". The quoted part stays one argument despite its spaces, and $(DocNameExt)
    // becomes the whole document path as a single argument.
    CUserTool tool = Tool(u"sh"_s, u"-c \"echo $(DocDir)/$(DocDir)\" $(DocNameExt)"_s);
    tool.m_strInitialDirectory = u"/"_s;
    EXPECT_TRUE(RunUserTool(tool, document));
    ASSERT_EQ(started.size(), 1);
    // The first argument is the program as found on the search path, which is why sh is looked up
    // above.
    EXPECT_EQ(started[0], (QStringList{sh, u"-c"_s, u"echo /home/u/My Course//home/u/My Course"_s, document}));
    EXPECT_EQ(folders[0], u"/"_s);
    EXPECT_TRUE(recorder.messages().isEmpty());

    // Without a command nothing runs.
    EXPECT_FALSE(RunUserTool(Tool(QString(), u"x"_s), document));
    EXPECT_EQ(started.size(), 1);
}

TEST_F(UserToolsTest, PromptShowsTheQuotedArgumentsAndSplitsTheEdit)
{
    // Prompting is on, so the run first shows the arguments dialog, answered here with OK.
    const CUserTool tool = Tool(u"sh"_s, u"$(DocNameExt) -x"_s, true);
    QString shown;
    // The callback reads what the dialog offers and replaces it before OK. The new text is split
    // like a command line: "a b" stays one argument, and the escaped quotes survive as literal
    // characters.
    recorder.QueueDialog(IDOK, [&shown](CDialog& dialog) {
        auto* edit = dialog.Item<QLineEdit>(CArgsDialog::IDC_ARGUMENTS);
        ASSERT_NE(edit, nullptr);
        shown = edit->text();
        edit->setText(u"\"a b\" c \\\"q\\\""_s);
    });
    EXPECT_TRUE(RunUserTool(tool, document));
    // The expanded document path appears in quotes in the editor, followed by the untouched -x.
    EXPECT_EQ(shown, u"\"/home/u/My Course/page one.html\" -x"_s);
    ASSERT_EQ(started.size(), 1);
    // mid(1) skips the program path; the run uses the edited text, not the tool's stored
    // arguments.
    EXPECT_EQ(started[0].mid(1), (QStringList{u"a b"_s, u"c"_s, u"\"q\""_s}));

    // Cancelling the prompt returns false and starts nothing, but the dialog is still recorded
    // under the arguments dialog's id.
    recorder.QueueDialog(IDCANCEL);
    EXPECT_FALSE(RunUserTool(tool, document));
    EXPECT_EQ(started.size(), 1);
    ASSERT_EQ(recorder.dialogs().size(), 2);
    EXPECT_EQ(recorder.dialogs()[1].id, CArgsDialog::IDD);
}

TEST_F(UserToolsTest, FailuresNameTheReasonAndTheCommand)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"guide.pdf"_s);
    ASSERT_TRUE(TestSupport::writeFile(pdf, "%PDF-1.4\n"));
    // A command naming a document rather than a program goes to the desktop handler; its arguments
    // are not passed, and the launcher is never called.
    EXPECT_TRUE(RunUserTool(Tool(pdf, u"ignored"_s), document));
    EXPECT_EQ(opened, QStringList{pdf});
    EXPECT_TRUE(started.isEmpty());

    // One answer for each error box shown by the two failing runs below; TearDown fails if either
    // is left over.
    recorder.QueueAnswer(IDOK);
    recorder.QueueAnswer(IDOK);
    const QString missing = dir.filePath(u"no-such-program"_s);
    EXPECT_FALSE(RunUserTool(Tool(missing, {}), document));
    ASSERT_EQ(recorder.messages().size(), 1);
    // The message is the reason, a blank line, and then the command as the tool holds it.
    EXPECT_EQ(recorder.messages()[0].text,
              u"The specified file or dynamic-link library (DLL) was not found.\n\n"_s + missing);

    CUserTool inFolder = Tool(u"sh"_s, {});
    // A missing working folder fails the run even though sh exists; the message gives the path
    // reason but shows the command.
    inFolder.m_strInitialDirectory = dir.filePath(u"gone"_s);
    EXPECT_FALSE(RunUserTool(inFolder, document));
    ASSERT_EQ(recorder.messages().size(), 2);
    EXPECT_EQ(recorder.messages()[1].text, u"Path not found.\n\nsh"_s);

    // Pins the string ids chosen for a zero result, an unknown result and a missing association.
    EXPECT_EQ(ShellErrorStringId(0), 61475u);
    EXPECT_EQ(ShellErrorStringId(ShellExecuteResult::Unknown), 1281u);
    EXPECT_EQ(ShellErrorStringId(ShellExecuteResult::NoAssociation), 1287u);
}

TEST_F(UserToolsTest, IconComesFromTheProgramFound)
{
    // A bare name is resolved on the search path and an absolute path is used as given. An unknown
    // program yields an empty path, while ToolIcon still returns a non-null icon.
    EXPECT_EQ(ToolIconPath(Tool(u"sh"_s, {}), document), QStandardPaths::findExecutable(u"sh"_s));
    EXPECT_EQ(ToolIconPath(Tool(u"/bin/sh"_s, {}), document), u"/bin/sh"_s);
    EXPECT_TRUE(ToolIconPath(Tool(u"no-such-tool-here"_s, {}), document).isEmpty());
    EXPECT_FALSE(ToolIcon(Tool(u"no-such-tool-here"_s, {}), document).isNull());
}

TEST_F(UserToolsTest, ManagerGivesNewToolsTheLowestFreeId)
{
    // Constructing the manager makes it the instance that Get returns; it starts with no tools.
    CUserToolsManager manager(ID_TOOLS_PLACEHOLDER, ID_TOOLS_FIRST, ID_TOOLS_LAST, kProfile);
    EXPECT_EQ(CUserToolsManager::Get(), &manager);
    EXPECT_TRUE(manager.GetUserTools().empty());
    UserToolList list;
    for (int i = 0; i < 3; ++i)
        list.push_back(manager.CreateNewTool(list));
    // By the ids asserted here, the three new tools get 12002, 12003 and 12004. Erasing the second
    // frees 12003, and the next tool takes it as the lowest id unused in the list passed in.
    EXPECT_EQ(list[2]->m_uiCmdId, 12004u);
    list.erase(list.begin() + 1);
    list.push_back(manager.CreateNewTool(list));
    EXPECT_EQ(list.back()->m_uiCmdId, 12003u);

    list[0]->SetCommand(u"sh"_s);
    // Only list[0], holding 12002, has a command, so exactly one of the three invocations starts a
    // process.
    manager.SetUserTools(list);
    ASSERT_NE(manager.FindTool(12003), nullptr);
    EXPECT_EQ(manager.FindTool(12001), nullptr);
    EXPECT_TRUE(manager.InvokeTool(12002, document));
    EXPECT_FALSE(manager.InvokeTool(12003, document)); // no command
    EXPECT_FALSE(manager.InvokeTool(12040, document)); // not bound
    EXPECT_EQ(started.size(), 1);

    // Once the list holds GetMaxTools tools no id is free, and CreateNewTool returns null.
    while (list.size() < size_t(manager.GetMaxTools()))
        list.push_back(manager.CreateNewTool(list));
    EXPECT_EQ(manager.CreateNewTool(list), nullptr);
}

} // namespace
