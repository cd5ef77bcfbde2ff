// ctest-label: usertools
#include "framework/core/process_start.h"
#include "framework/core/shell_execute.h"
#include "framework/core/user_tool.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Profile path that KeyPath, LoadState and SaveState take; the store derives the registry key for
// the tool list from it.
const QString kProfile = u"Software\\Orbelin\\Fixture"_s;

// Builds a tool one field at a time. The command goes through SetCommand, and every other field is
// assigned directly.
std::shared_ptr<CUserTool> MakeTool(const QString& label, const QString& command, const QString& arguments,
                                    bool prompt, const QString& folder, uint32_t id)
{
    auto tool = std::make_shared<CUserTool>();
    tool->m_strLabel = label;
    tool->SetCommand(command);
    tool->m_strArguments = arguments;
    tool->m_bPromptForArguments = prompt;
    tool->m_strInitialDirectory = folder;
    tool->m_uiCmdId = id;
    return tool;
}

// Writes Latin-1 text in the form the golden archive uses for a string: three fixed leading bytes,
// a one-byte character count, then each character followed by a zero byte. For example, "Ed" gives
// 3 + 1 + 2 × 2 = 8 bytes. The count is a single byte, so text of 256 characters or more does not
// fit.
QByteArray Utf16String(const char* latin1)
{
    QByteArray bytes("\xFF\xFE\xFF", 3);
    const QByteArray text(latin1);
    bytes.append(char(text.size()));
    for (char c : text) {
        bytes.append(c);
        bytes.append('\0');
    }
    return bytes;
}

// Two tools as the framework's archive lays them out, written by hand: the
// count, a class record before the first tool and the class's index with the
// high bit for the second.
QByteArray GoldenTwoTools()
{
    // Byte positions used by RefusesBrokenLists: the count is at 0-1 and the class header at 2-7,
    // with the schema at 4-5. The class name is at 8-16, and the first tool's label starts at 17.
    QByteArray b;
    b.append("\x02\x00", 2);                                         // count
    b.append("\xFF\xFF\x01\x00\x09\x00", 6).append("CUserTool");   // new class, schema 1, name
    b.append(Utf16String("Ed")).append(Utf16String("/bin/ed")).append(Utf16String("-s"));
    b.append('\x01');                                                // prompt
    b.append(Utf16String("/tmp"));
    b.append("\xE2\x2E\x00\x00", 4);                                 // 12002
    b.append("\x01\x80", 2);                                         // class index 1
    b.append(Utf16String("Doc")).append(Utf16String("")).append(Utf16String(""));
    b.append('\x00');
    b.append(Utf16String(""));
    b.append("\xE3\x2E\x00\x00", 4);                                 // 12003
    return b;
}

// The same two tools as GoldenTwoTools, as objects. The second tool's empty command, arguments and
// folder match its three empty encoded strings.
UserToolList TwoTools()
{
    return {MakeTool(u"Ed"_s, u"/bin/ed"_s, u"-s"_s, true, u"/tmp"_s, 12002),
            MakeTool(u"Doc"_s, QString(), QString(), false, QString(), 12003)};
}

// Compares the tools each pointer refers to, using the tool's operator==, rather than the
// pointers. Lists of different lengths are never equal.
bool SameTools(const UserToolList& a, const UserToolList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) { return *x == *y; });
}

TEST(UserToolStore, WritesAndReadsTheFrameworkArchive)
{
    // Comparing hex text means a mismatch shows the differing bytes in the failure message.
    EXPECT_EQ(UserToolStore::Store(TwoTools()).toHex(' '), GoldenTwoTools().toHex(' '));
    const auto loaded = UserToolStore::Load(GoldenTwoTools());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SameTools(*loaded, TwoTools()));
}

TEST(UserToolStore, RefusesBrokenLists)
{
    const QByteArray golden = GoldenTwoTools();
    // Changes only the last letter of the class name, so the length field still matches.
    QByteArray otherClass = golden;
    otherClass.replace("CUserTool", "CUserTooX");
    QByteArray otherSchema = golden;
    // Index 4 is the low byte of the schema number, which turns schema 1 into 2.
    otherSchema[2 + 2] = '\x02';
    QByteArray tooMany = golden;
    // Byte 0 is the low byte of the count, so the list now claims three tools but holds data for
    // two.
    tooMany[0] = '\x03';
    // Worked cut for "truncated in a string": 17 header bytes plus 8 for "Ed" end at 25, and
    // "/bin/ed" takes 18 bytes, up to 43. left(30) therefore stops inside that string. chopped(2)
    // leaves half of the last id.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"truncated in a string", golden.left(30)},
        {"truncated before the last id", golden.chopped(2)},
        {"another class", otherClass},
        {"another schema", otherSchema},
        {"counts beyond its data", tooMany},
        {"a huge count", QByteArray("\xFF\xFF\xFF\xFF\xFF\x7F", 6)},
    };
    for (const auto& c : cases) {
        QString error;
        // Each case must both fail and fill in the error text.
        EXPECT_FALSE(UserToolStore::Load(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(UserToolStore, KeepsTheFirst49Tools)
{
    UserToolList many;
    // 55 tools with labels "0" to "54" and ids from 12002 up.
    for (int i = 0; i < 55; ++i)
        many.push_back(MakeTool(QString::number(i), u"x"_s, {}, false, {}, 12002 + uint32_t(i)));
    const auto loaded = UserToolStore::Load(UserToolStore::Store(many));
    ASSERT_TRUE(loaded);
    // The last label is "48", so the 49 tools that survive are the first ones, in order, not the
    // last ones.
    ASSERT_EQ(loaded->size(), 49u);
    EXPECT_EQ(loaded->back()->m_strLabel, u"48"_s);
}

TEST(UserToolStore, FallsBackToTheMachineList)
{
    TestSupport::ScopedRegistry registry;
    const QString key = UserToolStore::KeyPath(kProfile);
    // Nothing is stored yet for the profile, so LoadState gives an empty list rather than failing.
    EXPECT_TRUE(UserToolStore::LoadState(kProfile).empty());

    // Only the machine-wide value exists, so LoadState returns it.
    Registry::setValue(Registry::Hive::LocalMachine, key, u"Tools"_s, Registry::Value::fromBinary(GoldenTwoTools()));
    EXPECT_TRUE(SameTools(UserToolStore::LoadState(kProfile), TwoTools()));

    // A user's list that cannot be read counts as none.
    Registry::setValue(Registry::Hive::CurrentUser, key, u"Tools"_s,
                       Registry::Value::fromBinary(GoldenTwoTools().left(12)));
    // left(12) stops inside the class name, which occupies bytes 8-16. The user's copy cannot be
    // read, so the machine list is still returned.
    EXPECT_TRUE(SameTools(UserToolStore::LoadState(kProfile), TwoTools()));

    const UserToolList mine{MakeTool(u"Mine"_s, u"sh"_s, {}, false, {}, 12002)};
    // After a successful SaveState, LoadState returns the saved list instead of the machine-wide
    // one.
    ASSERT_TRUE(UserToolStore::SaveState(kProfile, mine));
    EXPECT_TRUE(SameTools(UserToolStore::LoadState(kProfile), mine));
}

TEST(UserTool, ExpandsEveryMacroAndKeepsPathsWhole)
{
    // The folder name contains a space, which the expansion must keep inside single arguments.
    const QString document = u"/home/u/My Courses/intro.html"_s;
    const auto tool = MakeTool(u"T"_s, u"$(DocDir)/run.sh"_s,
                               u"--in=$(DocDir):$(DocDir) \"$(DocNameExt)\" $(DocNameExt) $(Other)"_s, false,
                               u"$(DocDir)"_s, 12002);
    // $(DocDir) becomes the document's folder without a trailing slash. Both quoted and bare
    // $(DocNameExt) give the full document path. The quotes are removed, and the space in the path
    // does not split an argument. The unknown $(Other) is left as written.
    const CUserTool::Launch launch = tool->Expand(document);
    EXPECT_EQ(launch.command, u"/home/u/My Courses/run.sh"_s);
    EXPECT_EQ(launch.initialFolder, u"/home/u/My Courses"_s);
    EXPECT_EQ(launch.arguments,
              QStringList({u"--in=/home/u/My Courses:/home/u/My Courses"_s, document, document, u"$(Other)"_s}));
}

// A launcher that records instead of starting, and a desktop handler that
// records what it was asked to open.
class ShellExecuteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Swaps in a recording launcher and keeps the previous one for TearDown, so later tests
        // get the real launcher back. Each call records the argument list (program first) and the
        // folder. The wait flag must be false. The launcher reports success from launcherSucceeds.
        previousLauncher = SetFolderProcessLauncher([this](const QStringList& args, bool wait, const QString& folder) {
            started.append(args);
            startedFolder = folder;
            EXPECT_FALSE(wait);
            return StartedProcess{launcherSucceeds, 42, -1};
        });
        // Records each path handed to the desktop opener, and reports success from openerSucceeds.
        previousOpener = SetDesktopFileOpener([this](const QString& path) {
            opened.append(path);
            return openerSucceeds;
        });
    }
    void TearDown() override
    {
        SetFolderProcessLauncher(previousLauncher);
        SetDesktopFileOpener(previousOpener);
    }

    // The permissions choose the path ShellExecuteOpen takes: a file with the owner-execute bit is
    // treated as a program, and one without it as a document.
    QString MakeFile(const QString& name, const QByteArray& bytes, QFile::Permissions permissions)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(TestSupport::writeFile(path, bytes));
        QFile::setPermissions(path, permissions);
        return path;
    }

    QTemporaryDir dir;
    FolderProcessLauncher previousLauncher;
    DesktopFileOpener previousOpener;
    QList<QStringList> started;
    QString startedFolder;
    QStringList opened;
    // Both flags are read at call time, so a test can change them between calls.
    bool launcherSucceeds = true;
    bool openerSucceeds = true;
};

TEST_F(ShellExecuteTest, StartsProgramsAndOpensDocuments)
{
    const auto exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString script = MakeFile(u"tool.sh"_s, "#!/bin/sh\n", exec);
    // Arguments reach the launcher as a list, without shell parsing: "a b" stays one argument and
    // "$(" passes through literally.
    EXPECT_EQ(ShellExecuteOpen(script, {u"a b"_s, u"$("_s}, dir.path()), ShellExecuteResult::Opened);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], QStringList({script, u"a b"_s, u"$("_s}));
    EXPECT_EQ(startedFolder, dir.path());

    // A program named without a folder comes from the search path.
    EXPECT_EQ(ShellExecuteOpen(u"sh"_s, {}, {}), ShellExecuteResult::Opened);
    ASSERT_EQ(started.size(), 2);
    // A bare name is resolved to the same absolute path that ResolveShellFile gives with an empty
    // folder.
    EXPECT_EQ(started[1][0], ResolveShellFile(u"sh"_s, {}));
    EXPECT_TRUE(QFileInfo(started[1][0]).isAbsolute());

    // A document goes to the desktop's handler, without the arguments.
    const QString pdf = MakeFile(u"notes.pdf"_s, "%PDF-1.4\n", QFile::ReadOwner | QFile::WriteOwner);
    // The relative name is resolved against the folder argument, so the opener receives the full
    // path. The launcher count staying at 2 shows that no process was started.
    EXPECT_EQ(ShellExecuteOpen(u"notes.pdf"_s, {u"ignored"_s}, dir.path()), ShellExecuteResult::Opened);
    EXPECT_EQ(opened, QStringList{pdf});
    EXPECT_EQ(started.size(), 2);
}

TEST_F(ShellExecuteTest, GivesTheShellsFailureCodes)
{
    const auto exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The execute bit is set but there is no "#!" line, so this file gives BadFormat.
    const QString text = MakeFile(u"text-with-x"_s, "hello\n", exec);
    const QString doc = MakeFile(u"doc.xyz"_s, "x", QFile::ReadOwner | QFile::WriteOwner);
    const QString script = MakeFile(u"ok.sh"_s, "#!/bin/sh\n", exec);
    // A missing parent folder, or a missing initial folder, gives PathNotFound, while a missing
    // file in an existing folder gives FileNotFound. A refusing opener gives NoAssociation, and a
    // failing launcher gives Unknown.
    const struct
    {
        const char* name;
        QString file;
        QString folder;
        bool launcher;
        bool opener;
        int code;
    } cases[] = {
        {"empty command", QString(), QString(), true, true, ShellExecuteResult::FileNotFound},
        {"no such file", dir.filePath(u"missing"_s), QString(), true, true, ShellExecuteResult::FileNotFound},
        {"no such folder", dir.filePath(u"nofolder/x"_s), QString(), true, true, ShellExecuteResult::PathNotFound},
        {"missing initial folder", script, dir.filePath(u"gone"_s), true, true, ShellExecuteResult::PathNotFound},
        {"not a program", text, QString(), true, true, ShellExecuteResult::BadFormat},
        {"no handler", doc, QString(), true, false, ShellExecuteResult::NoAssociation},
        {"start failed", script, QString(), false, true, ShellExecuteResult::Unknown},
    };
    for (const auto& c : cases) {
        // Both flags are set on every pass, so no case inherits the previous case's values.
        launcherSucceeds = c.launcher;
        openerSucceeds = c.opener;
        EXPECT_EQ(ShellExecuteOpen(c.file, {}, c.folder), c.code) << c.name;
    }
}

} // namespace
